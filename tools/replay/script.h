// tools/replay/script.h
// The replay's input: one line per group of ticks, "[COUNT] KEYS", read lazily so that
// nothing after the tick that an Escape ends is read.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>

struct TTickKeys
{
    bool a = false;       // A held
    bool z = false;       // Z held
    bool up = false;      // Up arrow held
    bool down = false;    // Down arrow held
    bool space = false;   // Space pressed before this tick
    bool escape = false;  // Escape pressed before this tick
};

// A line that is not a comment, not blank and not "[COUNT] KEYS".
class TScriptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TScript
{
public:
    static constexpr long long maxCount = 1000000000;

    explicit TScript(std::istream& in) : in_(in) {}

    // The keys of the next tick; false once the script has no more. Throws TScriptError
    // naming the line's number and text.
    bool next(TTickKeys& keys);

private:
    bool readLine();

    std::istream& in_;
    int lineNumber_ = 0;
    long long remaining_ = 0;  // ticks left of the current line
    TTickKeys held_;           // the current line's keys, presses included
    bool firstTick_ = false;
};
