// The sample with textures of its own. After the Quick start, from the
// repository's folder: povray +Isamples/sample.pov +W640 +H480
// Each texture declared here takes the place of the one that the ready
// scene build/SAMPLE.pov (trivex samples/SAMPLE build/SAMPLE +r) gives the
// layer; it brings the camera, the lights and the include.
#version 3.7;
#declare Wall_Paint = texture { pigment { color rgb <0.9, 0.85, 0.7> } finish { diffuse 0.8 } }
#declare Pipes = texture { pigment { color rgb <0.6, 0.6, 0.65> } finish { specular 0.6 } }
#declare Meshes = texture { pigment { color rgb <0.2, 0.5, 0.8> } finish { specular 0.3 } }

#include "build/SAMPLE.pov"
