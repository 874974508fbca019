// tests/temp_folder.h
// A private folder for files a test makes, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

class TTempFolder
{
public:
    TTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorveldan_test_XXXXXX").string();
        // mkdtemp replaces the six trailing X characters in place and creates a folder with a name
        // no other run holds, so the pattern must be a writable buffer, which is why the local
        // string's data() is passed.
        path_ = mkdtemp(pattern.data());
    }
    // Removes the folder and every file written into it. Copying is deleted so two objects never
    // remove the same folder.
    ~TTempFolder() { std::filesystem::remove_all(path_); }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // Opening without append truncates any earlier file of that name. The full path is returned so
    // a test can hand it straight to a loader.
    std::string write(const std::string& name, const TBytes& bytes) const
    {
        const std::string path = (path_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    std::string folder() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
