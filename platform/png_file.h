// platform/png_file.h
// PNG reading and writing over libpng; no libpng type leaves png_read.cpp and png_write.cpp
// (and png_errors.h, which they share).
#pragma once

#include <platform/image.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Decodes to 8-bit ARGB: 16-bit samples reduced, palettes, low-bit grey and tRNS expanded.
// An image without alpha gets alpha 0 on exactly black pixels and 255 elsewhere. The file
// is read through our own stream by a libpng read callback. On any failure (missing,
// empty, truncated, damaged, absurd size) returns null and puts a short reason in error,
// such as "not a PNG file" or "truncated file"; never throws, never aborts. The image is the
// caller's alone, to set up (its handle) before it is drawn or shared as a TImagePtr.
std::shared_ptr<TImage> loadImage(const std::string& path, std::string& error);
std::shared_ptr<TImage> decodeImage(const std::uint8_t* data, std::size_t size, std::string& error);

// Writes width x height pixels of 0xAARRGGBB as an 8-bit RGBA (withAlpha) or RGB PNG.
bool writePng(const std::string& path, int width, int height, const std::uint32_t* argb,
              bool withAlpha, std::string& error);
