// platform/sdl/gpu_nodes.h
// Whether the machine can have a graphics processor at all, told by its device nodes, so the
// display need not load OpenGL (Mesa and LLVM: a third of a second, tens of MB) only to learn
// that there is none.
#pragma once

#include <string>
#include <vector>

// The names in devFolder and its dri/ folder, relative to devFolder ("null", "dri/card0",
// "dri/renderD128"). A folder that cannot be read adds nothing.
std::vector<std::string> listDeviceNodes(const std::string& devFolder = "/dev");

// True when deviceNodes holds a DRI render node (dri/renderD*) or an NVIDIA node (nvidia*):
// without either, OpenGL can only be a software rasteriser.
bool mayHaveGpu(const std::vector<std::string>& deviceNodes);
