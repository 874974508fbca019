#include <game/level_table.h>

#include <array>
#include <cstdint>

namespace
{

// Each hole as x, y, stars: five holes to a row. clang-format would pack the numbers into
// columns that start rows with a hole's stars.
// clang-format off
constexpr std::array<std::int32_t, 1 + 95 * 3> levelTable = {
    95,
    595,  239,  0,    567,  116,  0,    187,  324,  0,    534,  319,  0,    391,  383,  0,
    155,  413,  0,    535,  403,  0,    361,  456,  0,    683,  377,  0,    601,  359,  0,
    634,  167,  0,    299,  358,  1,    515,  238,  2,    320,  145,  3,    584,   -8,  0,
    452,  -50,  0,    550,  -67,  0,    172, -147,  0,    265, -135,  0,    509,   -2,  4,
    401, -241,  0,    684,  221,  0,    123,   50,  0,    122,  343,  0,    175,  221,  0,
    119, -210,  0,    116, -306,  0,    624, -216,  0,    681, -308,  0,    400, -545, 20,
    336, -495, 10,    468, -495, 10,    502, -448,  0,    523, -513,  0,    463, -555,  0,
    402, -605,  0,    337, -554,  0,    279, -505,  0,    298, -446,  0,    365, -443,  0,
    428, -443,  0,    401, -485,  0,    644, -430,  0,    432, -186,  6,    311,   55,  0,
    429,  324,  0,    133,  256,  0,    555,   80,  0,    361,  206,  0,    397,  203,  0,
    586,  295,  0,    275,  213,  0,    118,  -77,  0,    299,  -59,  5,    484,  359,  0,
    633,   37,  0,    630,   71,  0,    663,   53,  0,    529,  106,  0,    380,  234,  0,
    160,   37,  0,    152,   75,  0,    226,  145,  0,    381,   80,  0,    425,   13,  0,
    455,   28,  0,    422,   50,  0,    467,  119,  0,    370,  158,  0,    236,  268,  0,
    322,  269,  0,    377,  -41,  0,    191,  -40,  0,    237,   48,  0,    300,  -16,  0,
    257,  -48,  0,    392, -175,  0,    473, -174,  0,    433, -114,  0,    679,  -56,  0,
    638, -252,  0,    600, -249,  0,    589, -136,  0,    676, -174,  0,    506, -276,  0,
    350, -307,  0,    263, -249,  0,    227, -259,  0,    236, -221,  0,    566, -341,  0,
    233, -347,  0,    449, -331,  0,    165, -415,  0,    118, -504,  0,    681, -511,  0,
};
// clang-format on

}  // namespace

int ReadLevelTable(THoleList& list)
{
    // The read position starts over for every game, so every game gets the same field.
    std::size_t at = 0;
    const int count = levelTable[at++];
    for (int i = 0; i < count; ++i)
    {
        auto hole = std::make_shared<THole>();
        hole->x = levelTable[at++];
        hole->y = levelTable[at++];
        hole->stars = levelTable[at++];
        list.Append(std::move(hole));
    }
    return count;
}
