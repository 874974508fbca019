// tests/fuzz/score_fuzz.cpp
// Any bytes through the score table's reader. What it takes must write back as a table it
// reads to the same entries, as the game's next save will.
#include <game/scores/score_file.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
// A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "score_fuzz: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TScoreTable table;
    std::string why;
    if (!ParseScoreTable(text, table, why))
    {
        require(!why.empty(), "refused without a reason");
        require(table.Entries().empty(), "refused but kept entries");
        return 0;
    }
    require(table.Entries().size() <= TScoreTable::places, "more than ten entries");
    for (const TScoreEntry& entry : table.Entries())
    {
        require(entry.score > 0, "an entry of no score");
        require(ShownName(entry.name) == entry.name, "a name that is not plain text");
        require(!entry.recording || (entry.recording->Ticks() > 0 &&
                                     entry.recording->Ticks() <= TRecording::maxTicks),
                "a recording of no ticks or too many");
    }
    TScoreTable again;
    require(ParseScoreTable(FormatScoreTable(table), again, why), "cannot read what it writes");
    require(again == table, "reads back other entries");
    return 0;
}
