/*
 * Reads an unsigned decimal into an int64, refusing empty text, leading zeros, other characters,
 * overflow and values outside lowest .. highest.
 */
#include <platform/decimal.h>

#include <limits>

std::optional<std::int64_t> readDecimal(std::string_view text, std::int64_t lowest,
                                        std::int64_t highest)
{
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Refuses overflow before it happens: after 922337203685477580, digit 7 still fits and
        // gives the maximum, but 8 is refused.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}
