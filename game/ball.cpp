#include <game/game.h>

#include <game/layout.h>
#include <game/truncate.h>

#include <cmath>

namespace
{

constexpr float rollFactor = 0.0015f;  // speed gained a tick per pixel of tilt
constexpr float railGap = 15.0f;       // the ball's centre stays this far inside either rail
constexpr float rightRail = barRightX - railGap;
constexpr float leftRail = barLeftX + railGap;
constexpr float bounce = -0.5f;      // a rail sends the ball back at half its speed
constexpr float rideHeight = 12.0f;  // ball centre above the bar line
constexpr float quietKnock = 0.2f;   // slower knocks make no sound

}  // namespace

void TGame::UpdateBall()
{
    if (sinkTimer == 0)
    {
        // No friction and no speed limit.
        ballSpeed = ballSpeed - (leftY - rightY) * rollFactor;
        ballX = ballX + ballSpeed;
        // The knock is played while ballX is still beyond the rail and ballSpeed is the
        // incoming speed.
        if (!(ballX <= rightRail))
        {
            PlayEdgeHit();
            ballX = rightRail;
            ballSpeed = bounce * ballSpeed;
        }
        if (!(ballX >= leftRail))
        {
            PlayEdgeHit();
            ballX = leftRail;
            ballSpeed = bounce * ballSpeed;
        }
        ballY = leftY + (rightY - leftY) / barLength * (ballX - barLeftX) - rideHeight;
    }

    if (state == statePlaying && sinkTimer == 0)
        CaptureBall();

    if (sinkTimer > 0)
    {
        // The capture tick counts too: the ball is seen sinking for 14 frames and the drop
        // is settled on the 15th tick.
        --sinkTimer;
        if (sinkTimer == 0)
            SettleDrop();
    }
}

void TGame::CaptureBall()
{
    if (!holes)
        return;
    const TCanvas& canvas = services_.canvas();
    const std::int32_t x = Truncate(ballX);
    const std::int32_t y = Truncate(ballY);
    // Table order decides when the ball's mask covers two holes at once.
    for (const THolePtr& hole : holes->holes())
    {
        if (!hole ||
            !canvas.imagesOverlap(*assets_.ballMask, x, y, *assets_.holeMask, hole->x, hole->y))
            continue;
        // A fresh channel, so drops in quick succession may overlap.
        services_.playSound(assets_.enterSound, noChannel);
        ballY = float(hole->y);
        ballX = float(hole->x);
        sinkTimer = sinkTicks;
        sinkHole = hole;
        return;
    }
}

void TGame::SettleDrop()
{
    state = stateReturning;
    if (sinkHole->stars > 0)
    {
        // Replaces a count still in progress; the first ring comes bellTicks from now.
        bonusStars = sinkHole->stars;
        bellTimer = bellTicks;
    }
    else
    {
        --balls;
        if (balls == 0)
            state = stateGameOver;
    }
    // Each star hole scores once a game; after that it is a plain hole.
    sinkHole->stars = 0;
}

void TGame::PlayEdgeHit()
{
    if (!(std::fabs(ballSpeed) > quietKnock) || state != statePlaying)
        return;
    services_.setChannelPan(assets_.edgeChannel, ballX >= 400.0f ? 0.4f : -0.4f);
    // Negative on the left rail: a negative volume sounds as loud as its magnitude.
    services_.setChannelVolume(assets_.edgeChannel, ballSpeed / 10.0f);
    // Cuts a knock still sounding on that channel.
    services_.playSound(assets_.edgeSound, assets_.edgeChannel);
}
