// tinygltf's code, compiled here rather than linked from Debian's shared build of it: that
// build carries its own image decoder (stb_image) and its own file access, and Lumora wants
// neither. With the switches set for lumora_core in CMakeLists.txt, tinygltf decodes no image,
// writes none, loads no external image and touches no file but through GltfReader's hooks; and
// it is built with the same sanitizers and fuzzing instrumentation as the readers around it.
//
// Its writer to files needs <fstream> even with its file access off (2.7.0 forgets to include
// it then); Lumora never calls that writer.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
