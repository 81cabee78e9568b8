<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="dungeon_ember" tilewidth="256" tileheight="384" tilecount="20" columns="0">
 <grid orientation="isometric" width="256" height="128"/>
 <tile id="0">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="ember/floor_a.png"/>
 </tile>
 <tile id="1">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="ember/floor_b.png"/>
 </tile>
 <tile id="2">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="ember/floor_c.png"/>
 </tile>
 <tile id="3">
  <properties>
   <property name="kind" value="floor"/>
  </properties>
  <image width="256" height="128" source="ember/floor_rug.png"/>
 </tile>
 <tile id="4">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="ember/wall.png"/>
 </tile>
 <tile id="5">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="ember/wall_brick.png"/>
 </tile>
 <tile id="6">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="320" source="ember/wall_torch.png"/>
 </tile>
 <tile id="7">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="384" source="ember/pillar.png"/>
 </tile>
 <tile id="8">
  <properties>
   <property name="kind" value="wall"/>
  </properties>
  <image width="256" height="176" source="ember/wall_low.png"/>
 </tile>
 <tile id="9">
  <properties>
   <property name="kind" value="spike"/>
  </properties>
  <image width="256" height="152" source="ember/spike.png"/>
 </tile>
 <tile id="10">
  <properties>
   <property name="kind" value="spike"/>
  </properties>
  <image width="256" height="152" source="ember/spike_bones.png"/>
 </tile>
 <tile id="11">
  <properties>
   <property name="kind" value="slow"/>
  </properties>
  <image width="256" height="128" source="ember/slow.png"/>
 </tile>
 <tile id="12">
  <properties>
   <property name="kind" value="slow"/>
  </properties>
  <image width="256" height="128" source="ember/slow_b.png"/>
 </tile>
 <tile id="13">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="ember/decor_bones.png"/>
 </tile>
 <tile id="14">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="ember/decor_cracks.png"/>
 </tile>
 <tile id="15">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="128" source="ember/decor_cobweb.png"/>
 </tile>
 <tile id="16">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="224" source="ember/candles.png"/>
 </tile>
 <tile id="17">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="208" source="ember/pumpkins.png"/>
 </tile>
 <tile id="18">
  <properties>
   <property name="kind" value="decor"/>
  </properties>
  <image width="256" height="240" source="ember/grave.png"/>
 </tile>
 <tile id="19">
  <properties>
   <property name="kind" value="collision"/>
  </properties>
  <image width="256" height="128" source="ember/collision.png"/>
 </tile>
</tileset>
