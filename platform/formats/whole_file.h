// platform/formats/whole_file.h
// A whole file read into memory, for the loaders that decode from bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads to the end rather than trusting a size from the file system, so a pipe or a file still
// growing cannot make it read past what it holds. False with the system's reason in error
// ("No such file or directory", "Is a directory") or "file too large" once more than maxBytes
// have come; bytes is then empty.
bool readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error);
