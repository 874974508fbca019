// platform/sdl/gpu_probe.h
// Whether OpenGL runs on a graphics processor, asked of OpenGL itself once the device nodes
// (gpu_nodes.h) have said that there may be one.
#pragma once

#include <string_view>

// Whether an OpenGL renderer's name (GL_RENDERER) is one of Mesa's software rasterisers
// ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer"), in any case.
bool isSoftwareRasteriser(std::string_view glRenderer);

// Whether SDL's OpenGL has a hardware renderer: asked of a hidden throwaway window, so the
// game's own window never has to be recreated for OpenGL and then let go again. SDL's video
// must be running. False when no OpenGL context can be made.
bool hasHardwareOpenGl();
