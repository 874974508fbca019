// platform/formats/file_closer.h
// A C stream that closes itself on every way out. A writer that must know whether its last
// bytes went out closes it by hand instead: std::fclose(file.release()).
#pragma once

#include <cstdio>
#include <memory>

struct TFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;
