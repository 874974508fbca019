// platform/formats/whole_file.h
// A whole file read into memory, for the loaders that decode from bytes and the player's own
// files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class TWholeRead
{
    read,
    tooLarge,  // more than maxBytes came: error is "file too large"
    failed,    // the system's reason in error
};

// Reads the open file fd from where it stands to its end, rather than trusting a size from the
// file system, so a pipe or a file still growing cannot make it read past what it holds. bytes
// holds what was read, and is empty unless the result is read. fd stays open.
TWholeRead readToEnd(int fd, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     std::string& error);
TWholeRead readToEnd(int fd, std::size_t maxBytes, std::string& bytes, std::string& error);

// The file at path, read to its end as readToEnd does. False with the system's reason in error
// ("No such file or directory", "Is a directory") or "file too large" once more than maxBytes
// have come; bytes is then empty.
bool readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error);
