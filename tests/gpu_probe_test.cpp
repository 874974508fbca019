// tests/gpu_probe_test.cpp
// Which OpenGL renderers are software rasterisers, by the names their drivers give.
#include <platform/sdl/gpu_probe.h>

#include <gtest/gtest.h>

TEST(GpuProbe, SoftwareRasterisersAreKnownByNameInAnyCase)
{
    struct Case
    {
        const char* renderer;
        bool software;
    };
    // The software names appear in lower, title and mixed case, and the hardware ones contain
    // words like LLVM or Mesa, so a match must ignore case and not key on those words alone.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}
