// platform/sdl/gpu_nodes.cpp
#include <platform/sdl/gpu_nodes.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace
{

void addNames(const std::filesystem::path& folder, const std::string& prefix,
              std::vector<std::string>& names)
{
    // An unreadable folder or an error mid-listing ends that folder quietly; names gathered before
    // stay.
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure))
        names.push_back(prefix + entry->path().filename().string());
}

}  // namespace

std::vector<std::string> listDeviceNodes(const std::string& devFolder)
{
    std::vector<std::string> names;
    addNames(devFolder, "", names);
    // The prefix keeps dri's nodes apart from same-named top-level ones, so only dri/renderD*
    // counts in mayHaveGpu.
    addNames(std::filesystem::path(devFolder) / "dri", "dri/", names);
    return names;
}

bool mayHaveGpu(const std::vector<std::string>& deviceNodes)
{
    // An empty list returns false.
    for (const std::string_view name : deviceNodes)
    {
        // card* alone is a display controller (simpledrm, a virtual KMS device): it scans out
        // but renders nothing.
        if (name.starts_with("dri/renderD") || name.starts_with("nvidia"))
            return true;
    }
    return false;
}
