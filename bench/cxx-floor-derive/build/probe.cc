// The build script's probe for clang++, read where the script looks for it: plome-derive's own.
#include "../../../plome-derive/build/probe.cc"
