// tests/gpu_nodes_test.cpp
// Whether the display may ask OpenGL for a GPU, from the device nodes found.
#include <platform/sdl/gpu_nodes.h>

#include <tests/support/temp_folder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// In these cases, a DRI render node or an nvidia node gives true; an empty list, a bare dri
// folder, a card0 node alone, or names that merely resemble these give false.
TEST(GpuNodes, RenderNodeOrNvidiaNodeMayCarryAGpu)
{
    struct Case
    {
        std::vector<std::string> nodes;
        bool want;
        const char* what;
    };
    const Case cases[] = {
        {{}, false, "no /dev at all (a sandbox)"},
        {{"null", "tty0", "shm", "dri"}, false, "a virtual machine or container without a GPU"},
        {{"dri", "dri/card0"}, false, "a display controller that renders nothing"},
        {{"dri", "dri/card0", "dri/renderD128"}, true, "a DRI render node"},
        {{"nvidia0", "nvidiactl"}, true, "NVIDIA's driver without DRM"},
        {{"rendered", "dri/by-path"}, false, "names that only look alike"},
    };
    for (const Case& c : cases)
    {
        // Tags any failing expectation with the case's description, so the loop's failures say
        // which node list broke.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mayHaveGpu(c.nodes), c.want);
    }
}

TEST(GpuNodes, ListsTheFolderAndItsDriFolder)
{
    TTempFolder dev;
    std::filesystem::create_directory(dev.folder() + "/dri");
    dev.write("null", {});
    dev.write("dri/renderD128", {});
    // Names come back relative to the given folder, with one level into its dri folder included,
    // in no set order, hence the sort before comparing.
    std::vector<std::string> nodes = listDeviceNodes(dev.folder());
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(nodes, (std::vector<std::string>{"dri", "dri/renderD128", "null"}));
    // A folder that does not exist yields an empty list rather than an error.
    EXPECT_TRUE(listDeviceNodes(dev.folder() + "/missing").empty());
}
