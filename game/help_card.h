// game/help_card.h
// How to play, in the game: F1 or H on the title or game-over panel shows a card over the
// field with the keys, what a star hole is worth by where it is, and the best scores. While it
// is shown a pass neither updates nor draws; F1, H or Space (or a gamepad's Start) goes back to
// the panel. Escape is the loop's and quits as ever.
#pragma once

#include <game/game.h>

#include <platform/services.h>

class THelpCard
{
public:
    // Once a pass, before Update: true while the card is shown, when the pass must do no more.
    // F1 and H are used up in every state, so that one pressed during play does not open the
    // card at the game over.
    bool Hold(TServices& services, TGame& game);
    bool Shown() const { return shown_; }

private:
    bool shown_ = false;
};
