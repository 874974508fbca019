#include <game/game.h>

#include <game/layout.h>

#include <cmath>

namespace
{

constexpr float keyStep = 1.5f;     // pixels a tick an end moves while its key is held
constexpr float returnStep = 3.0f;  // pixels a tick both ends sink after a drop
constexpr float leftLowest = 470.0f;
constexpr float rightLowest = 550.0f;
constexpr float maxTilt = 80.0f;

}  // namespace

void TGame::UpdateBar()
{
    if (state == statePlaying)
    {
        // Tested one by one, so opposite keys held together cancel.
        if (services_.isKeyDown(keyUp))
            rightY -= keyStep;
        if (services_.isKeyDown(keyDown))
            rightY += keyStep;
        if (services_.isKeyDown(keyA))
            leftY -= keyStep;
        if (services_.isKeyDown(keyZ))
            leftY += keyStep;
    }

    if (state == stateReturning || state == stateGameOver)
    {
        // The bar does not move on the tick that ends the return. After game over it stays
        // down and the ball is put back on every tick.
        if (leftY > leftStartY && rightY > rightStartY)
        {
            ResetBall();
            if (state == stateReturning)
                state = statePlaying;
        }
        else
        {
            leftY += returnStep;
            rightY += returnStep;
        }
    }

    // Written as "not at most" so that a NaN end is pulled back too.
    if (!(leftY <= leftLowest))
        leftY = leftLowest;
    if (!(rightY <= rightLowest))
        rightY = rightLowest;

    // The higher end is pulled down; the lower end never moves for this.
    if (rightY - leftY > maxTilt)
        leftY = rightY - maxTilt;
    if (leftY - rightY > maxTilt)
        rightY = leftY - maxTilt;

    // Keeps the bar's point at x = 300 on screen line 500. Worked out in double and stored as
    // float: the store is part of the result.
    scrollY = static_cast<float>(
        500.0 - std::floor(double(leftY) + (double(rightY) - double(leftY)) / double(barLength) *
                                               (300.0 - double(barLeftX))));
}
