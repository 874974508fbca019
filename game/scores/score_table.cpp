/*
 * Enters games in the table, keeping it best first and at most ten long, and turns names into a
 * form that can be shown.
 */
#include <game/scores/score_table.h>

#include <algorithm>

namespace
{

constexpr std::size_t maxNameLength = 32;

}  // namespace

int TScoreTable::Enter(TScoreEntry entry)
{
    if (entry.score <= 0)
        return 0;
    // The first entry scoring strictly less marks the insertion point, so equal scores stay
    // earlier first: with 500, 300, 300 a new 300 goes in at index 3, place 4.
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const TScoreEntry& e) { return e.score < entry.score; });
    const std::size_t place = std::size_t(at - entries_.begin());
    if (place >= places)
        return 0;
    entries_.insert(at, std::move(entry));
    // The insert may have made eleven entries, and the lowest one drops out.
    if (entries_.size() > places)
        entries_.pop_back();
    return int(place) + 1;
}

std::string ShownName(const std::string& name)
{
    std::string shown = name.substr(0, maxNameLength);
    for (char& c : shown)
    {
        if (c < '!' || c > '~')
            c = '?';
    }
    // An empty name is shown as "?".
    return shown.empty() ? "?" : shown;
}
