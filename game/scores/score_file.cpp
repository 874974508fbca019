/*
 * Writes the score table as versioned text and reads it back strictly. TLines hands out numbered
 * lines, ReadHeader checks the magic, the version and the entry count, and ReadEntry reads each
 * entry with its optional recording. Each failure found throws TParseError, which ParseScoreTable
 * turns into why, while the table keeps the entries already entered. Reading refuses key letters
 * out of order and runs that Append would join, so these write back just as they were read.
 */
#include <game/scores/score_file.h>

#include <platform/decimal.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace
{

constexpr std::string_view magic = "quorveldan scores ";
constexpr char keyLetters[] = {'A', 'Z', 'U', 'D'};
constexpr std::uint8_t keyBits[] = {heldA, heldZ, heldUp, heldDown};

// Thrown anywhere in reading and caught by ParseScoreTable, which copies why out.
class TParseError
{
public:
    explicit TParseError(std::string why) : why(std::move(why)) {}
    std::string why;
};

// Lines without their newline.
class TLines
{
public:
    explicit TLines(std::string_view text) : text_(text) {}

    // end is npos clamped to size for a last line without its newline. For "a\nb", the first call
    // returns "a" and at_ becomes 2; the second returns "b" and at_ becomes min(4, 3) = 3, so
    // AtEnd holds.
    std::string_view Next()
    {
        // A read past the end names the line it wanted, one past the last line read.
        if (at_ >= text_.size())
            throw TParseError("truncated at line " + std::to_string(number_ + 1));
        // A last line without its newline is whole: an editor may have dropped it.
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        ++number_;
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = std::min(end + 1, text_.size());
        return line;
    }
    // Holds only once every byte is taken, which includes after a final line that lacks its
    // newline.
    bool AtEnd() const { return at_ == text_.size(); }
    // At the line read last.
    TParseError Error(const std::string& what) const
    {
        return TParseError("line " + std::to_string(number_) + ": " + what);
    }
    // For faults about the line not yet read, such as text left after the last entry.
    TParseError ErrorAtNext(const std::string& what) const
    {
        return TParseError("line " + std::to_string(number_ + 1) + ": " + what);
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

// Splits on each single space and keeps empty words: "a  b" gives "a", "", "b", a trailing space
// adds an empty last word, and an empty line gives one empty word. Stray spaces therefore change
// the word count and the line is refused.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at <= line.size())
    {
        const std::size_t space = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    return words;
}

// value is 0 whenever readDecimal gives nothing, so callers use it only after a true return.
bool ReadNumber(std::string_view word, std::int64_t lowest, std::int64_t highest,
                std::int64_t& value)
{
    const std::optional<std::int64_t> read = readDecimal(word, lowest, highest);
    value = read.value_or(0);
    return read.has_value();
}

// Also true for an empty word. IsDateTime passes it only fixed-length, nonempty pieces.
bool IsDigits(std::string_view word)
{
    for (char c : word)
    {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "2026-12-16" and "14:02".
bool IsDateTime(std::string_view date, std::string_view time)
{
    // Only the shape is checked, digits and separators at fixed places; the digit values
    // themselves are not.
    return date.size() == 10 && IsDigits(date.substr(0, 4)) && date[4] == '-' &&
           IsDigits(date.substr(5, 2)) && date[7] == '-' && IsDigits(date.substr(8, 2)) &&
           time.size() == 5 && IsDigits(time.substr(0, 2)) && time[2] == ':' &&
           IsDigits(time.substr(3, 2));
}

// next only moves forward, so a letter that repeats or comes out of order finds no match. "AU"
// gives heldA|heldUp; for "UA", the U leaves next at 3, and the A then runs next to 4 and fails.
bool ReadKeys(std::string_view word, std::uint8_t& keys)
{
    keys = 0;
    if (word == ".")
        return true;
    // The letters as KeyLetters writes them: each once, in the order of keyLetters.
    std::size_t next = 0;
    for (const char c : word)
    {
        while (next < std::size(keyLetters) && keyLetters[next] != c)
            ++next;
        if (next == std::size(keyLetters))
            return false;
        keys |= keyBits[next++];
    }
    // An empty word sets no bit and is refused, so "." is the only spelling of no keys.
    return keys != 0;
}

// Gives letters in keyLetters order, or "." for none, the form ReadKeys accepts: heldA|heldDown
// gives "AD".
std::string KeyLetters(std::uint8_t keys)
{
    std::string letters;
    for (std::size_t k = 0; k < std::size(keyLetters); ++k)
    {
        if ((keys & keyBits[k]) != 0)
            letters += keyLetters[k];
    }
    return letters.empty() ? "." : letters;
}

// The file's version.
int ReadHeader(TLines& lines, std::int64_t& count)
{
    const std::string_view first = lines.Next();
    // A first line shorter than magic compares as its whole self and fails. This error carries no
    // line number.
    if (first.substr(0, magic.size()) != magic)
        throw TParseError("not a score table");
    std::int64_t version = 0;
    if (!ReadNumber(first.substr(magic.size()), 0, std::numeric_limits<std::int32_t>::max(),
                    version))
        throw lines.Error("not a version number");
    // Any version up to the int32 maximum reads as a number first, so a far newer file is reported
    // as newer rather than as garbage.
    if (version > scoreFileVersion)
        throw TParseError("version " + std::to_string(version) +
                          " is newer than this game reads (" + std::to_string(scoreFileVersion) +
                          ")");
    if (version < firstScoreFileVersion)
        throw TParseError("version " + std::to_string(version) + " is not one this game reads");
    const std::vector<std::string_view> words = Words(lines.Next());
    // count is bounded by TScoreTable::places, which caps the number of times ParseScoreTable's
    // entry loop runs.
    if (words.size() != 2 || words[0] != "entries" ||
        !ReadNumber(words[1], 0, TScoreTable::places, count))
        throw lines.Error("not an entry count (0 to 10)");
    return int(version);
}

// "over" or "quit"; false for anything else.
bool ReadEnding(std::string_view word, TEnding& ending)
{
    // Matches against EndingName, so reading and writing share one spelling.
    for (const TEnding known : {TEnding::over, TEnding::quit})
    {
        if (word == EndingName(known))
        {
            ending = known;
            return true;
        }
    }
    return false;
}

// An entry no better than highest, the one before it. Version 1 has no ending: every game it
// kept was over.
TScoreEntry ReadEntry(TLines& lines, int version, std::int64_t highest)
{
    // Version 1 lines have five words and later ones six, the sixth being the ending; for version
    // 1, entry.ending is left as TScoreEntry sets it. The name must come back unchanged from
    // ShownName, or the line is refused.
    const std::vector<std::string_view> words = Words(lines.Next());
    TScoreEntry entry;
    std::int64_t score = 0;
    const std::size_t wordCount = version == 1 ? 5 : 6;
    if (words.size() != wordCount || words[0] != "entry" ||
        !ReadNumber(words[1], 1, std::numeric_limits<std::int32_t>::max(), score) ||
        !IsDateTime(words[2], words[3]) || ShownName(std::string(words[4])) != words[4] ||
        (version > 1 && !ReadEnding(words[5], entry.ending)))
        throw lines.Error("not an entry");
    // A score equal to the one before passes, so ties are accepted.
    if (score > highest)
        throw lines.Error("the entries are not best first");
    entry.score = std::int32_t(score);
    entry.when = std::string(words[2]) + " " + std::string(words[3]);
    entry.name = std::string(words[4]);

    // "end" straight after the entry line means no recording was kept.
    std::vector<std::string_view> next = Words(lines.Next());
    if (next.size() == 1 && next[0] == "end")
        return entry;
    std::int64_t stars = 0, timer = 0;
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    // Both start values must be non-negative and fit in an int32.
    if (next.size() != 3 || next[0] != "start" || !ReadNumber(next[1], 0, most, stars) ||
        !ReadNumber(next[2], 0, most, timer))
        throw lines.Error("not a recording's start");
    TRecording recording;
    recording.bonusStars = std::int32_t(stars);
    recording.bellTimer = std::int32_t(timer);
    // Runs go on until "end". Each run is 1 to maxTicks ticks, and Append refuses once the total
    // ticks or the run count would pass its cap.
    for (;;)
    {
        next = Words(lines.Next());
        if (next.size() == 1 && next[0] == "end")
            break;
        std::int64_t ticks = 0;
        std::uint8_t keys = 0;
        if (next.size() != 2 || !ReadNumber(next[0], 1, TRecording::maxTicks, ticks) ||
            !ReadKeys(next[1], keys))
            throw lines.Error("not a key run");
        // Append would join them, and what is read must write back as it was.
        if (!recording.Runs().empty() && recording.Runs().back().keys == keys)
            throw lines.Error("a key run with the keys of the one before");
        if (!recording.Append(keys, ticks))
            throw lines.Error("the recording is longer than a game can be");
    }
    // A start line followed directly by end is refused.
    if (recording.Ticks() == 0)
        throw lines.Error("a recording without ticks");
    entry.recording = std::move(recording);
    return entry;
}

}  // namespace

// Writes each entry with its ending, in the newest version. An entry without a recording gets only
// its end line after the entry line.
std::string FormatScoreTable(const TScoreTable& table)
{
    std::string text = std::string(magic) + std::to_string(scoreFileVersion) + "\n";
    text += "entries " + std::to_string(table.Entries().size()) + "\n";
    for (const TScoreEntry& entry : table.Entries())
    {
        text += "entry " + std::to_string(entry.score) + " " + entry.when + " " + entry.name + " " +
                std::string(EndingName(entry.ending)) + "\n";
        if (entry.recording)
        {
            const TRecording& recording = *entry.recording;
            text += "start " + std::to_string(recording.bonusStars) + " " +
                    std::to_string(recording.bellTimer) + "\n";
            for (const TKeyRun& run : recording.Runs())
                text += std::to_string(run.ticks) + " " + KeyLetters(run.keys) + "\n";
        }
        text += "end\n";
    }
    return text;
}

std::string_view EndingName(TEnding ending)
{
    // Any ending other than quit is written as over.
    return ending == TEnding::quit ? "quit" : "over";
}

bool ParseScoreTable(std::string_view text, TScoreTable& table, std::string& why)
{
    // Cleared first, so after a failure the table holds only the entries entered before the throw.
    table = {};
    try
    {
        // Checked before any parsing, so oversized input costs nothing to refuse.
        if (text.size() > maxScoreFileBytes)
            throw TParseError("larger than a score table can be");
        TLines lines(text);
        std::int64_t count = 0;
        const int version = ReadHeader(lines, count);
        for (std::int64_t i = 0; i < count; ++i)
        {
            // Each entry may score at most what the entry entered before it did; the first is
            // bounded only by the int32 range.
            const std::int64_t highest = table.Entries().empty()
                                             ? std::numeric_limits<std::int32_t>::max()
                                             : table.Entries().back().score;
            table.Enter(ReadEntry(lines, version, highest));
        }
        // Even one extra newline after the last entry's end counts as text that follows.
        if (!lines.AtEnd())
            throw lines.ErrorAtNext("more follows the last entry");
        return true;
    }
    catch (const TParseError& e)
    {
        why = e.why;
        return false;
    }
}
