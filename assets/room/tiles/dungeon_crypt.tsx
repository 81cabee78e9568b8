<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="dungeon_crypt" tilewidth="256" tileheight="384" tilecount="20" columns="0">
 <grid orientation="isometric" width="256" height="128"/>
 <tile id="0">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="crypt/floor_a.png"/>
 </tile>
 <tile id="1">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="crypt/floor_b.png"/>
 </tile>
 <tile id="2">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="crypt/floor_c.png"/>
 </tile>
 <tile id="3">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="crypt/floor_rug.png"/>
 </tile>
 <tile id="4">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="crypt/wall.png"/>
 </tile>
 <tile id="5">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="crypt/wall_brick.png"/>
 </tile>
 <tile id="6">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="crypt/wall_torch.png"/>
 </tile>
 <tile id="7">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="384" source="crypt/pillar.png"/>
 </tile>
 <tile id="8">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="176" source="crypt/wall_low.png"/>
 </tile>
 <tile id="9">
  <properties>
   <property name="kind" value="spike"/>
  </properties>
  <image width="256" height="152" source="crypt/spike.png"/>
 </tile>
 <tile id="10">
  <properties>
   <property name="kind" value="spike"/>
  </properties>
  <image width="256" height="152" source="crypt/spike_bones.png"/>
 </tile>
 <tile id="11">
  <properties>
   <property name="kind" value="slow"/>
  </properties>
  <image width="256" height="128" source="crypt/slow.png"/>
 </tile>
 <tile id="12">
  <properties>
   <property name="kind" value="slow"/>
  </properties>
  <image width="256" height="128" source="crypt/slow_b.png"/>
 </tile>
 <tile id="13">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="crypt/decor_bones.png"/>
 </tile>
 <tile id="14">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="crypt/decor_cracks.png"/>
 </tile>
 <tile id="15">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="crypt/decor_cobweb.png"/>
 </tile>
 <tile id="16">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="224" source="crypt/candles.png"/>
 </tile>
 <tile id="17">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="208" source="crypt/pumpkins.png"/>
 </tile>
 <tile id="18">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="240" source="crypt/grave.png"/>
 </tile>
 <tile id="19">
  <properties>
   <property name="kind" value="collision"/>
  </properties>
  <image width="256" height="128" source="crypt/collision.png"/>
 </tile>
</tileset>
