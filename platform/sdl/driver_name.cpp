/*
 * Compares SDL video driver names one letter at a time, folding only ASCII A to Z to lower case.
 */
#include <platform/sdl/driver_name.h>

#include <algorithm>

namespace
{

char lowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

bool isDriver(std::string_view name, std::string_view driver)
{
    // Views of unequal length never match; two empty views do.
    return std::equal(name.begin(), name.end(), driver.begin(), driver.end(),
                      [](char a, char b) { return lowerCase(a) == lowerCase(b); });
}
