/*
 * Two key filters over an inner service: TBarKeyWatch notes in seen_ the bar keys found down each
 * tick, and TRecordedKeys steps a recording one keys_ state per tick, answering an Escape once it
 * runs out.
 */
#include <game/scores/recorded_keys.h>

#include <platform/virtual_keys.h>

std::uint8_t BarKeyBit(int key)
{
    switch (key)
    {
    case keyA: return heldA;
    case keyZ: return heldZ;
    case keyUp: return heldUp;
    case keyDown: return heldDown;
    default: return 0;
    }
}

bool TBarKeyWatch::isKeyDown(int key)
{
    const bool down = inner_.isKeyDown(key);
    if (down)
        seen_ |= BarKeyBit(key);
    return down;
}

int TBarKeyWatch::waitFrameTimer()
{
    seen_ = 0;
    return inner_.waitFrameTimer();
}

int TRecordedKeys::keyHitCount(int key)
{
    if (key != keyEscape)
        return 0;
    return inner_.keyHitCount(keyEscape) + (ended_ ? 1 : 0);
}

int TRecordedKeys::waitFrameTimer()
{
    const int ticks = inner_.waitFrameTimer();
    // ended_ is tested first, so Next is never called again after it fails.
    if (!ended_ && !cursor_.Next(keys_))
    {
        ended_ = true;
        keys_ = 0;
    }
    return ticks;
}
