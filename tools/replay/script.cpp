/*
 * Turns a script of "[COUNT] KEYS" lines into one key set per tick. readLine parses a single line
 * into held_ and remaining_, and it skips blank and '#' lines. next hands out held_ once for each
 * of the remaining_ ticks, keeping Space and Escape only on the line's first tick. A new line is
 * read only after the current one is used up, so input is consumed lazily as passes ask for it.
 */
#include <tools/replay/script.h>

#include <platform/decimal.h>

#include <cctype>
#include <string_view>

namespace
{

constexpr std::string_view blanks = " \t";

bool isCommentOrBlank(std::string_view line)
{
    const auto first = line.find_first_not_of(blanks);
    return first == std::string_view::npos || line[first] == '#';
}

// From 1 to TScript::maxCount; -1 when the word is not one.
long long parseCount(std::string_view word)
{
    // "0", "-3" and "x" all give -1, which readLine rejects as a bad line.
    return readDecimal(word, 1, TScript::maxCount).value_or(-1);
}

// "." means no keys. The letters match in either case and may repeat, so "au" and "AUA" both set a
// and up. Any other character fails, and keys is cleared first so that earlier values do not carry
// over.
bool parseKeys(std::string_view word, TTickKeys& keys)
{
    keys = {};
    if (word == ".")
        return true;
    if (word.empty())
        return false;
    for (char c : word)
    {
        switch (std::toupper(static_cast<unsigned char>(c)))
        {
        case 'A': keys.a = true; break;
        case 'Z': keys.z = true; break;
        case 'U': keys.up = true; break;
        case 'D': keys.down = true; break;
        case 'S': keys.space = true; break;
        case 'E': keys.escape = true; break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

bool TScript::next(TTickKeys& keys)
{
    // This is a loop because a comment or blank line returns true but leaves remaining_ at 0.
    while (remaining_ == 0)
        if (!readLine())
            return false;
    keys = held_;
    // For example, "3 AS" gives a and space on the first tick, and only a on the second and third
    // ticks.
    if (!firstTick_)
        keys.space = keys.escape = false;  // presses come before the line's first tick only
    firstTick_ = false;
    --remaining_;
    return true;
}

bool TScript::readLine()
{
    std::string text;
    if (!std::getline(in_, text))
        return false;
    ++lineNumber_;
    // Dropping the trailing '\r' lets scripts with CRLF line endings parse the same way.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();

    std::string_view line = text;
    if (isCommentOrBlank(line))
        return true;
    // Both ends are trimmed so that the first blank found next is the separator between count and
    // keys. The line is known to be non-blank here.
    line.remove_prefix(line.find_first_not_of(blanks));
    line.remove_suffix(line.size() - 1 - line.find_last_not_of(blanks));

    // "5 A" means five ticks of A, and a single word such as "A" means one tick. A lone "5" is
    // read as keys and fails.
    const auto gap = line.find_first_of(blanks);
    long long count = 1;
    std::string_view keysWord = line;
    if (gap != std::string_view::npos)
    {
        count = parseCount(line.substr(0, gap));
        keysWord = line.substr(line.find_first_not_of(blanks, gap));
    }
    if (count < 0 || !parseKeys(keysWord, held_))
        throw TScriptError("line " + std::to_string(lineNumber_) + ": bad script line: " + text);
    remaining_ = count;
    firstTick_ = true;
    return true;
}
