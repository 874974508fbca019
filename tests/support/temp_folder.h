// tests/support/temp_folder.h
// A private folder for files a test makes, removed with everything in it afterwards.
#pragma once

#include <tests/support/bytes.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class TTempFolder
{
public:
    TTempFolder()
    {
        // mkdtemp swaps the trailing XXXXXX in place for unique characters and creates the folder,
        // so pattern then holds its path.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorveldan_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a folder from " + pattern);
        path_ = pattern;
    }
    // Deletes the folder and everything in it.
    ~TTempFolder() { std::filesystem::remove_all(path_); }
    // Copies are deleted so the folder is removed once only.
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // Creates or overwrites name in the folder and returns its full path; empty bytes give an
    // empty file.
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
