// tools/asset_generator/asset_files.h
// The generator's files: PNG pictures, WAV sounds and plain bytes. Each is written whole or
// not at all: a failure removes what it began and puts the reason in error.
#pragma once

#include <platform/image.h>

#include <cstddef>
#include <string>
#include <vector>

bool writeFile(const std::string& path, const void* data, std::size_t size, std::string& error);
// 16-bit mono PCM at rate frames a second; samples in -1 .. 1, clamped beyond.
bool writeWav(const std::string& path, const std::vector<double>& samples, int rate,
              std::string& error);
// An 8-bit RGBA PNG.
bool writeImage(const std::string& path, const TImage& image, std::string& error);
