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

// The entries a table holds: as the file's rules allow, and written back they read the same.
void requireSound(const TScoreTable& table)
{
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
    std::string why;
    require(ParseScoreTable(FormatScoreTable(table), again, why), "cannot read what it writes");
    require(again == table, "reads back other entries");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TScoreTable table;
    std::string why;
    const bool whole = ParseScoreTable(text, table, why);
    require(whole || !why.empty(), "refused without a reason");
    // What a damaged table keeps is a table of its own, saved as the new one.
    requireSound(table);
    // Of the newest version, the reader takes only what the writer writes, less at most the
    // last newline.
    if (whole && text.substr(0, 20) == "quorveldan scores 2\n")
    {
        const std::string written = FormatScoreTable(table);
        require(written == text || written == std::string(text) + "\n",
                "takes a text the writer would not write");
    }
    return 0;
}
