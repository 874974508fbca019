#include <game/pause.h>

#include <platform/virtual_keys.h>

namespace
{

// Counts and clears every key's presses but Escape's, which ends the game whenever it comes.
int TakePresses(TServices& services)
{
    int presses = 0;
    for (int key = 1; key < 256; ++key)
    {
        if (key != keyEscape)
            presses += services.keyHitCount(key);
    }
    return presses;
}

}  // namespace

bool TPause::Hold(TServices& services, TGame& game)
{
    // P and Pause are used up in the panels too, so that one pressed there does not pause the
    // next game; Start is Space there, and stays for the loop to read.
    int toggles = services.keyHitCount(keyP) + services.keyHitCount(keyPause);
    const bool inPlay = game.state == statePlaying || game.state == stateReturning;
    if (!inPlay)
        return false;
    toggles += services.keyHitCount(keyPlay);
    const bool away = services.windowAway();
    if (!paused_)
    {
        if (!away && toggles == 0)
            return false;
        paused_ = true;
        TakePresses(services);  // made before the pause: none of them resumes it
        services.pauseSound(true);
        game.DrawPaused();
        return true;
    }
    if (!away && toggles + TakePresses(services) != 0)
    {
        paused_ = false;
        services.pauseSound(false);
        return false;
    }
    // The same frame again: the display shows only what keeps the window alive.
    services.presentFrame(true);
    return true;
}
