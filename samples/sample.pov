// Renders the converted sample: povray +Isample.pov +W640 +H480
// (after "trivex samples/SAMPLE build/SAMPLE", run from the build folder
// or point the include below at the converted file).
#version 3.7;
global_settings { assumed_gamma 1.0 }
background { color rgb <0.75, 0.85, 1.0> }
light_source { <-20, -30, 40> color rgb 1 }
light_source { <30, 20, 30> color rgb 0.5 }

#declare Wall_Paint = texture { pigment { color rgb <0.9, 0.85, 0.7> } finish { diffuse 0.8 } }
#declare Pipes = texture { pigment { color rgb <0.6, 0.6, 0.65> } finish { specular 0.6 } }
#declare Table_Top = texture { pigment { color rgb <0.55, 0.35, 0.2> } }
#declare Meshes = texture { pigment { color rgb <0.2, 0.5, 0.8> } finish { specular 0.3 } }

#include "SAMPLE.INC"
