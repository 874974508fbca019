// game/run_game.h
// The program's start-up and main loop.
#pragma once

#include <game/game.h>

#include <platform/services.h>

#include <functional>

// Called after every pass of the main loop, for the replay's trace.
using TPassObserver = std::function<void(const TGame&)>;

// One game record in the title state, then one Update and one Draw per timer tick until
// Escape; Space starts a game from the title or game-over panel.
void RunGame(TServices& services, const TAssets& assets, const TPassObserver& afterPass = {});

// Loads every asset, opens the display, creates the tick timer, then runs the game.
// Throws TStartupError when an asset or the display cannot be had.
void RunProgram(TServices& services, const TPassObserver& afterPass = {});
