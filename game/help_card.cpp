#include <game/help_card.h>

#include <platform/virtual_keys.h>

bool THelpCard::Hold(TServices& services, TGame& game)
{
    const int toggles = services.keyHitCount(keyF1) + services.keyHitCount(keyH);
    if (!shown_)
    {
        const bool inPanel = game.state == stateTitle || game.state == stateGameOver;
        if (!inPanel || toggles == 0)
            return false;
        shown_ = true;
        game.DrawHelpCard();
        return true;
    }
    // Space goes back to the panel, not on to a game: it is used up here.
    if (toggles + services.keyHitCount(keySpace) + services.keyHitCount(keyPlay) != 0)
    {
        shown_ = false;
        return false;
    }
    // The same card again: the display shows only what keeps the window alive.
    services.presentFrame(true);
    return true;
}
