// The one reader of whole numbers: places, counts, ticks and the table's fields.
#include <platform/decimal.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

TEST(Decimal, OneSpellingForEachNumber)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    struct Case
    {
        const char* text;
        std::int64_t lowest, highest;
        std::optional<std::int64_t> want;
    };
    const Case cases[] = {
        {"1", 1, 10, 1},
        {"10", 1, 10, 10},
        {"0", 0, 10, 0},
        {"0", 1, 10, std::nullopt},   // below the range
        {"11", 1, 10, std::nullopt},  // above it
        {"01", 1, 10, std::nullopt},  // a leading zero
        {"00", 0, 10, std::nullopt},
        {"", 0, 10, std::nullopt},
        {"+1", 0, 10, std::nullopt},
        {"-1", -5, 10, std::nullopt},
        {" 1", 0, 10, std::nullopt},
        {"1 ", 0, 10, std::nullopt},
        {"1x", 0, 10, std::nullopt},
        {"9223372036854775807", 0, most, most},
        {"9223372036854775808", 0, most, std::nullopt},  // past int64: no wrap
        {"99999999999999999999", 0, most, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(readDecimal(c.text, c.lowest, c.highest), c.want);
    }
}
