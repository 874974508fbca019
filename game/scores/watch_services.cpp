#include <game/scores/watch_services.h>

#include <game/framed_box.h>
#include <game/scores/recorded_keys.h>

#include <platform/virtual_keys.h>

#include <algorithm>
#include <string>

namespace
{

// The mark stands in the white margin left of the left rail (x 100), clear of every hole.
constexpr float markX = 4.0f;
constexpr float markY = 4.0f;
constexpr float markWidth = 90.0f;
constexpr float markHeight = 100.0f;
constexpr float textX = markX + 5.0f;
constexpr float textWidth = markWidth - 10.0f;
constexpr float headingY = markY + 3.0f;
constexpr float firstLineY = markY + 27.0f;
constexpr float lineStep = 14.0f;
constexpr float barY = markY + markHeight - 12.0f;
constexpr float barHeight = 6.0f;

// text cut short until it fits in width pixels.
std::string fitted(std::string text, const TFont& font, float width)
{
    while (!text.empty() && float(font.textWidth(text)) > width)
        text.pop_back();
    return text;
}

}  // namespace

TWatchServices::TWatchServices(TServices& inner, const TScoreEntry& entry, int place,
                               const TFont* heading, const TFont* text)
    : TForwardingServices(inner),
      entry_(entry),
      recording_(*entry.recording),
      place_(place),
      heading_(heading),
      text_(text),
      cursor_(recording_)
{
    if (!cursor_.Next(keys_))
        keys_ = 0;
}

bool TWatchServices::isKeyDown(int key)
{
    return (keys_ & BarKeyBit(key)) != 0;
}

int TWatchServices::keyHitCount(int key)
{
    return inner_.keyHitCount(key) + (key == keyEscape && ended_ ? 1 : 0);
}

void TWatchServices::presentFrame(bool synchronised)
{
    if (passesLeft_ > 0)
        return;
    DrawMark(inner_.canvas());
    inner_.presentFrame(synchronised);
}

int TWatchServices::waitFrameTimer()
{
    if (ended_)
        return inner_.waitFrameTimer();
    if (Over())
    {
        HoldLastFrame();
        ended_ = true;
        return 1;
    }
    if (passesLeft_ > 0)
    {
        --passesLeft_;
        return 1;
    }
    const int ticks = inner_.waitFrameTimer();
    if (inner_.isKeyDown(keyRight))
        passesLeft_ = fastPasses - 1;
    return ticks;
}

void TWatchServices::sleepMs(int ms)
{
    if (passesLeft_ == 0)
        inner_.sleepMs(ms);
}

void TWatchServices::TickPlayed()
{
    ++played_;
    if (!cursor_.Next(keys_))
        keys_ = 0;
}

int TWatchServices::TakePresses()
{
    int presses = 0;
    for (int key = 1; key < 256; ++key)
    {
        if (key != keyEscape)
            presses += inner_.keyHitCount(key);
    }
    return presses;
}

void TWatchServices::HoldLastFrame()
{
    passesLeft_ = 0;
    // Made while the game played (Right's for the fast play, say): none of them ends the hold,
    // but for Escape, which ends the program whenever it comes.
    TakePresses();
    for (int tick = 0; tick < endHoldTicks; ++tick)
    {
        if (inner_.keyHitCount(keyEscape) != 0)
            return;
        inner_.waitFrameTimer();
        if (TakePresses() + inner_.keyHitCount(keyEscape) != 0)
            return;
        // The same frame again: the display shows only what keeps the window alive.
        inner_.presentFrame(true);
    }
}

void TWatchServices::DrawMark(TCanvas& canvas)
{
    // Opaque throughout, so a frame shown again (the pause's) gets the same pixels; alpha
    // blending is what every frame after the first leaves for the next one's stars anyway.
    canvas.setBlendMode(TBlendMode::alpha);
    canvas.setDrawScale(1.0f, 1.0f);
    DrawFramedBox(canvas, markX, markY, markWidth, markHeight);
    canvas.setTextFont(heading_);
    canvas.drawText("Replay", textX, headingY);
    const TFont& font = text_ != nullptr ? *text_ : TFont::builtin();
    canvas.setTextFont(&font);
    const std::string lines[] = {
        "Place " + std::to_string(place_),
        std::to_string(entry_.score) + " points",
        entry_.name,
        entry_.when.substr(0, entry_.when.find(' ')),
    };
    float y = firstLineY;
    for (const std::string& line : lines)
    {
        canvas.drawText(fitted(line, font, textWidth), textX, y);
        y += lineStep;
    }

    // Ticks played against the recording's length, in a one-pixel frame.
    canvas.drawRect(textX, barY, textWidth, barHeight);
    canvas.setDrawColor(255, 255, 255);
    canvas.drawRect(textX + 1.0f, barY + 1.0f, textWidth - 2.0f, barHeight - 2.0f);
    const double done = recording_.Ticks() > 0 ? double(std::min(played_, recording_.Ticks())) /
                                                     double(recording_.Ticks())
                                               : 1.0;
    canvas.setDrawColor(96, 96, 96);
    canvas.drawRect(textX + 1.0f, barY + 1.0f, float((textWidth - 2.0f) * done), barHeight - 2.0f);
}
