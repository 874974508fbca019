// game/pause.h
// The game waits while its player is away. During play (states 1 and 2) the game pauses when
// its window loses the focus or is minimised, and on P, Pause or a gamepad's Start; paused, a
// pass neither updates nor draws: the frame holds with a "Paused" caption over it and the
// sound stands still. It goes on at a key pressed with the window back.
#pragma once

#include <game/game.h>

#include <platform/services.h>

class TPause
{
public:
    // Once a pass, before Update: true while the game is paused, when the pass must do no
    // more. The presses that pause and resume are used up here.
    bool Hold(TServices& services, TGame& game);

private:
    bool paused_ = false;
};
