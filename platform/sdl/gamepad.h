// platform/sdl/gamepad.h
// Game controllers as more keyboards: each open pad is a key source of its own and holds the
// same virtual keys the keyboard does. Left stick up/down and the D-pad up/down: A/Z; right
// stick up/down: Up/Down; the south face button: Space; Start: keyPlay (the game reads it as
// Space in its panels and as the pause during play); Back: Escape. A stick
// counts past a quarter of its travel and the keys stay digital, so the bar moves exactly as
// it does from the keyboard. SDL's mapping database names the controls, with whatever
// SDL_GAMECONTROLLERCONFIG adds.
#pragma once

#include <platform/services/keyboard.h>

#include <chrono>
#include <vector>

union SDL_Event;

class TGamepads
{
public:
    // Starts SDL's game controller support; pads present now arrive as events like pads
    // plugged in later. Without that support the keyboard serves alone.
    TGamepads();
    ~TGamepads();
    TGamepads(const TGamepads&) = delete;
    TGamepads& operator=(const TGamepads&) = delete;

    // Before the events are read: the open pads' sticks and buttons become events, each time,
    // and pads plugged in or pulled out, at most every lookInterval while none is open. (SDL
    // would do both on every read of the events, and the look for new pads is two system
    // calls and a round of locks that a still title panel pays on every tick.)
    void update(std::chrono::steady_clock::time_point now);
    static constexpr std::chrono::milliseconds lookInterval{250};

    // A pad added, removed, or one of its sticks or buttons moved: the keys it holds in
    // keyboard follow. A pulled pad releases everything it held. Other events are ignored.
    void handle(const SDL_Event& event, TKeyboard& keyboard);
    // After keyboard.clearAll(): the pads hold nothing any more either, until their next
    // event presses again whatever is still held.
    void forgetHeldKeys();

private:
    struct TPad;

    TPad* find(int instanceId);
    void open(int deviceIndex, TKeyboard& keyboard);
    void close(int instanceId, TKeyboard& keyboard);

    bool started_ = false;
    std::vector<TPad> pads_;
    std::chrono::steady_clock::time_point nextLook_;
};
