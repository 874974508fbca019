#include <tools/replay/script.h>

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

// Positive decimal, at most TScript::maxCount; -1 when the word is not one.
long long parseCount(std::string_view word)
{
    if (word.empty() || word.size() > 10)
        return -1;
    long long value = 0;
    for (char c : word)
    {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= TScript::maxCount ? value : -1;
}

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
    while (remaining_ == 0)
        if (!readLine())
            return false;
    keys = held_;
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
    if (!text.empty() && text.back() == '\r')
        text.pop_back();

    std::string_view line = text;
    if (isCommentOrBlank(line))
        return true;
    line.remove_prefix(line.find_first_not_of(blanks));
    line.remove_suffix(line.size() - 1 - line.find_last_not_of(blanks));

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
