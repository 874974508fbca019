/*
 * Formats one pass of game state as a CSV line whose columns follow traceHeader's order. Integer
 * fields are printed with std::to_string, float fields with "%.9g" after widening to double, and
 * the pass's sounds are joined with ';' into the final column.
 */
#include <tools/replay/trace.h>

#include <cstdio>

const char* const traceHeader =
    "tick,state,leftY,rightY,ballX,ballY,ballSpeed,scrollY,score,balls,sinkTimer,bonusStars,"
    "bellTimer,sounds";

namespace
{

std::string real(float value)
{
    char text[32];
    // Nine significant digits are enough to tell any two distinct floats apart, so the trace shows
    // every difference between runs.
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

std::string soundName(const THeadlessServices::TPlayedSound& sound)
{
    if (sound.name == "hit_edge")
        return "edge@" + real(sound.volume) + "/" + real(sound.pan);
    return sound.name;
}

}  // namespace

std::string TraceLine(long long tick, const TGame& game,
                      const std::vector<THeadlessServices::TPlayedSound>& sounds)
{
    std::string line = std::to_string(tick);
    auto add = [&line](const std::string& field) { line += ',' + field; };
    add(std::to_string(game.state));
    add(real(game.leftY));
    add(real(game.rightY));
    add(real(game.ballX));
    add(real(game.ballY));
    add(real(game.ballSpeed));
    add(real(game.scrollY));
    add(std::to_string(game.score));
    add(std::to_string(game.balls));
    add(std::to_string(game.sinkTimer));
    add(std::to_string(game.bonusStars));
    add(std::to_string(game.bellTimer));
    // A pass with no sounds leaves the last field empty, so the line ends with a comma.
    std::string joined;
    for (const auto& sound : sounds)
    {
        if (!joined.empty())
            joined += ';';
        joined += soundName(sound);
    }
    add(joined);
    return line;
}
