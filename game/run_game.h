// game/run_game.h
// The program's start-up and main loop.
#pragma once

#include <game/game.h>

#include <platform/services.h>

#include <cstdint>
#include <functional>
#include <optional>

// Called after every pass of the main loop that updated the game, for the replay's trace. A
// paused pass neither updates nor draws, and calls no hook: neither this one nor those below.
using TPassObserver = std::function<void(const TGame&)>;

// What else the loop tells, for the score table; each may be empty.
struct TRunHooks
{
    TPassObserver afterPass;
    std::function<void(TGame&)> begin;         // the game record made, before the first pass
    std::function<void(TGame&)> afterUpdate;   // every Update, before that pass's Draw
    std::function<void(TGame&)> afterNewGame;  // a game that Space started
    // The loop left, on Escape or by what the services threw, which goes on once this returns.
    std::function<void(TGame&)> end;
};

// A game played again from its recording: what NewGame leaves from the game before.
struct TGameStart
{
    std::int32_t bonusStars = 0;
    std::int32_t bellTimer = 0;
};

// One game record in the title state (or, given a start, in a game begun from it), then one
// Update and one Draw per timer tick until Escape; Space starts a game from the title or
// game-over panel. During play the game pauses while its window is away and on P, Pause or a
// gamepad's Start (TPause); F1 or H on a panel shows the help card (THelpCard); M mutes and
// unmutes the sound. Lets through whatever the services (platform/services.h) and the hooks
// throw.
void RunGame(TServices& services, const TAssets& assets, const TRunHooks& hooks = {},
             const std::optional<TGameStart>& start = {});

// Creates the tick timer, loads every asset, opens the display and hides the cursor, then runs
// the game. The timer comes first so that its first tick falls due while the rest starts and
// the first frame is drawn at once; the assets before the display, so that a missing or
// damaged file stops the game before the screen shows anything or changes its mode. Throws
// TStartupError when an asset or the display cannot be had, and lets through what RunGame
// does.
void RunProgram(TServices& services, const TRunHooks& hooks = {},
                const std::optional<TGameStart>& start = {});
