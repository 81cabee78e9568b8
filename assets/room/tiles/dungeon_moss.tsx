<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="dungeon_moss" tilewidth="256" tileheight="384" tilecount="20" columns="0">
 <grid orientation="isometric" width="256" height="128"/>
 <tile id="0">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="moss/floor_a.png"/>
 </tile>
 <tile id="1">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="moss/floor_b.png"/>
 </tile>
 <tile id="2">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="moss/floor_c.png"/>
 </tile>
 <tile id="3">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="moss/floor_rug.png"/>
 </tile>
 <tile id="4">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="moss/wall.png"/>
 </tile>
 <tile id="5">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="moss/wall_brick.png"/>
 </tile>
 <tile id="6">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="moss/wall_torch.png"/>
 </tile>
 <tile id="7">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="384" source="moss/pillar.png"/>
 </tile>
 <tile id="8">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="176" source="moss/wall_low.png"/>
 </tile>
 <tile id="9">
  <properties>
   <property name="kind" value="spike"/>
  </properties>
  <image width="256" height="152" source="moss/spike.png"/>
 </tile>
 <tile id="10">
  <properties>
   <property name="kind" value="spike"/>
  </properties>
  <image width="256" height="152" source="moss/spike_bones.png"/>
 </tile>
 <tile id="11">
  <properties>
   <property name="kind" value="slow"/>
  </properties>
  <image width="256" height="128" source="moss/slow.png"/>
 </tile>
 <tile id="12">
  <properties>
   <property name="kind" value="slow"/>
  </properties>
  <image width="256" height="128" source="moss/slow_b.png"/>
 </tile>
 <tile id="13">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="moss/decor_bones.png"/>
 </tile>
 <tile id="14">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="moss/decor_cracks.png"/>
 </tile>
 <tile id="15">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="moss/decor_cobweb.png"/>
 </tile>
 <tile id="16">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="224" source="moss/candles.png"/>
 </tile>
 <tile id="17">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="208" source="moss/pumpkins.png"/>
 </tile>
 <tile id="18">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="240" source="moss/grave.png"/>
 </tile>
 <tile id="19">
  <properties>
   <property name="kind" value="collision"/>
  </properties>
  <image width="256" height="128" source="moss/collision.png"/>
 </tile>
</tileset>
