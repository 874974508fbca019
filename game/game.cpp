#include <game/game.h>

#include <game/layout.h>
#include <game/level_table.h>

void TGame::NewGame()
{
    leftY = leftStartY;
    rightY = rightStartY;
    balls = 3;
    score = 0;
    state = statePlaying;
    ResetBall();
    holes = std::make_unique<THoleList>();
    holeCount = ReadLevelTable(*holes);
    // bonusStars and bellTimer are left alone on purpose: a bonus still ringing when a new
    // game starts goes on counting into the new score.
}

void TGame::ResetBall()
{
    ballX = ballStartX;
    ballSpeed = 0.0f;
}

void TGame::Update()
{
    CountBonus();
    UpdateBar();
    UpdateBall();
}

void TGame::CountBonus()
{
    if (bonusStars <= 0)
        return;
    --bellTimer;
    if (bellTimer != 0)
        return;
    services_.playSound(assets_.bellSound, assets_.bellChannel);
    score += 100;
    --bonusStars;
    if (bonusStars > 0)
        bellTimer = bellTicks;
}
