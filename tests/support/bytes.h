// tests/support/bytes.h
// Files as bytes, for the tests that build, cut or damage them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// The whole file; empty when it cannot be read.
inline TBytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
