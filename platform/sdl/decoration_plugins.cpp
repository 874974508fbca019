/*
 * Tells whether an installed libdecor has any plugin to draw with. The plugin folder comes from
 * LIBDECOR_PLUGIN_DIR when that is set and not empty. Otherwise it is the folder of the library
 * file that dlopen actually resolved, plus the plugins subfolder. libdecorDrawsNothing then looks
 * in that folder for a .so file.
 */
#include <platform/sdl/decoration_plugins.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{

constexpr const char* library = "libdecor-0.so.0";
// The plugins of libdecor's first plugin interface, beside the library unless told otherwise.
constexpr const char* pluginsBeside = "libdecor/plugins-1";

// Empty without libdecor.
std::filesystem::path pluginFolder()
{
    if (const char* folder = std::getenv("LIBDECOR_PLUGIN_DIR"); folder != nullptr && *folder)
        return folder;
    // The library is loaded here only to learn its file path, and is closed again once the path
    // has been read.
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
        return {};
    std::filesystem::path folder;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr)
        folder = std::filesystem::path(map->l_name).parent_path() / pluginsBeside;
    dlclose(handle);
    return folder;
}

}  // namespace

bool libdecorDrawsNothing()
{
    const std::filesystem::path folder = pluginFolder();
    if (folder.empty())
        return false;
    std::error_code error;
    // A missing or unreadable folder sets error and yields an empty loop, so it counts as holding
    // no plugin and the result is true.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".so")
            return false;
    return true;
}
