// platform/decimal.h
// Whole numbers as the command lines, the replay's scripts and the score table write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The number text spells when it lies in lowest .. highest: decimal digits only, no sign, no
// blanks, and no leading zero ("0" alone is zero), so that one number has one spelling.
// Nothing otherwise.
std::optional<std::int64_t> readDecimal(std::string_view text, std::int64_t lowest,
                                        std::int64_t highest);
