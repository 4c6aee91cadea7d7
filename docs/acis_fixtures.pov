// The hand-made ACIS fixtures of tests/acis side by side (docs/acis_fixtures.png):
// convert each with +f into this folder, then povray +Iacis_fixtures.pov +W800 +H500 +A
//   for n in BOX CYLINDER CONE PLATE TORUS HALF_CYLINDER DOME CUT_SPHERE FRUSTUM; do
//     trivex ../tests/acis/$n.DXF $n.INC +f; done
#version 3.7;
global_settings { assumed_gamma 1.0 }
background { color rgb <0.9,0.92,0.95> }
#declare Solids = texture { pigment { color rgb <0.8,0.6,0.4> } finish { specular 0.3 } }
camera { location <16,-34,30> sky <0,0,1> right -x*image_width/image_height angle 48 look_at <16,6,0> }
light_source { <30,-40,60> color rgb 1 }
light_source { <-20,-10,30> color rgb 0.4 shadowless }
object { #include "BOX.INC" translate <0,0,0> }
object { #include "CYLINDER.INC" translate <10,0,0> }
object { #include "CONE.INC" translate <16,0,0> }
object { #include "PLATE.INC" translate <22,-2,0> }
object { #include "TORUS.INC" translate <6,14,0> }
object { #include "HALF_CYLINDER.INC" translate <18,12,0> }
object { #include "DOME.INC" translate <26,12,0> }
object { #include "CUT_SPHERE.INC" translate <-2,10,3> }
object { #include "FRUSTUM.INC" translate <32,4,0> }
