<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="dungeon_bone" tilewidth="256" tileheight="384" tilecount="20" columns="0">
 <grid orientation="isometric" width="256" height="128"/>
 <tile id="0">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="bone/floor_a.png"/>
 </tile>
 <tile id="1">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="bone/floor_b.png"/>
 </tile>
 <tile id="2">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="bone/floor_c.png"/>
 </tile>
 <tile id="3">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="bone/floor_rug.png"/>
 </tile>
 <tile id="4">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="bone/wall.png"/>
 </tile>
 <tile id="5">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="bone/wall_brick.png"/>
 </tile>
 <tile id="6">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="bone/wall_torch.png"/>
 </tile>
 <tile id="7">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="384" source="bone/pillar.png"/>
 </tile>
 <tile id="8">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="176" source="bone/wall_low.png"/>
 </tile>
 <tile id="9">
  <properties>
   <property name="kind" value="spike"/>
  </properties>
  <image width="256" height="152" source="bone/spike.png"/>
 </tile>
 <tile id="10">
  <properties>
   <property name="kind" value="spike"/>
  </properties>
  <image width="256" height="152" source="bone/spike_bones.png"/>
 </tile>
 <tile id="11">
  <properties>
   <property name="kind" value="slow"/>
  </properties>
  <image width="256" height="128" source="bone/slow.png"/>
 </tile>
 <tile id="12">
  <properties>
   <property name="kind" value="slow"/>
  </properties>
  <image width="256" height="128" source="bone/slow_b.png"/>
 </tile>
 <tile id="13">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="bone/decor_bones.png"/>
 </tile>
 <tile id="14">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="bone/decor_cracks.png"/>
 </tile>
 <tile id="15">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="bone/decor_cobweb.png"/>
 </tile>
 <tile id="16">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="224" source="bone/candles.png"/>
 </tile>
 <tile id="17">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="208" source="bone/pumpkins.png"/>
 </tile>
 <tile id="18">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="240" source="bone/grave.png"/>
 </tile>
 <tile id="19">
  <properties>
   <property name="kind" value="collision"/>
  </properties>
  <image width="256" height="128" source="bone/collision.png"/>
 </tile>
</tileset>
