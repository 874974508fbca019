// game/game.h
// The game record: bar, ball, score, state and the holes of the current game, and the
// operations that run one tick of it and draw it.
#pragma once

#include <game/assets.h>
#include <game/hole_field.h>

#include <platform/services.h>
#include <platform/virtual_keys.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int stateTitle = 0;      // title panel shown; bar input ignored; ball not drawn
constexpr int statePlaying = 1;    // bar under player control; the ball can drop into holes
constexpr int stateReturning = 2;  // after a drop: the bar sinks back, then play resumes
constexpr int stateGameOver = 3;   // last ball lost: bar sinks back, game-over panel shown

// World heights of the bar ends at the start of a game; the return after a drop ends once
// both are below them.
constexpr float leftStartY = 460.0f;
constexpr float rightStartY = 540.0f;
// Ticks from a capture to the settled drop, the capture tick included.
constexpr int sinkTicks = 15;
// Ticks between two rings of a star bonus, and from the settled drop to the first.
constexpr int bellTicks = 10;

class TGame
{
public:
    // The services and assets must outlive the game.
    TGame(TServices& services, const TAssets& assets) : services_(services), assets_(assets) {}

    // World y grows downward; the bar runs from (100, leftY) to (700, rightY).
    float leftY = 0.0f;
    float rightY = 0.0f;
    float ballX = 0.0f;
    float ballY = 0.0f;
    float ballSpeed = 0.0f;  // pixels per tick along x, positive to the right
    std::int32_t score = 0;
    std::int32_t balls = 0;
    std::unique_ptr<THoleList> holes;  // null until the first NewGame
    std::int32_t state = stateTitle;
    std::int32_t holeCount = 0;
    float scrollY = 0.0f;  // screen y = world y + scrollY
    std::int32_t sinkTimer = 0;
    THolePtr sinkHole;  // the hole the ball sinks into: set whenever sinkTimer > 0
    std::int32_t bonusStars = 0;
    std::int32_t bellTimer = 0;
    // A line of its own in the title and game-over panels (the best score, the place a game
    // took); empty draws nothing.
    std::string panelNote;
    // The help card's best scores, best first, one "PLACE SCORE DATE TIME NAME" line an entry.
    std::vector<std::string> scoreLines;

    // Three balls, score 0, bar and ball at their start, a fresh field, and play begins.
    void NewGame();
    // Puts the ball back at its start; its height follows the bar the next time it rolls.
    void ResetBall();
    // One tick: the star bonus, the bar, the ball, in that order, in every state.
    void Update();
    // The knock of the ball on a rail, panned to its side and as loud as it is fast.
    void PlayEdgeHit();
    // Rolls the ball along the bar, or once a hole has caught it counts its sinking down.
    void UpdateBall();
    // Paints and presents the frame; also sinks the ball one step while it drops.
    void Draw();
    // Draws a "Paused" caption over the frame shown and presents it again.
    void DrawPaused();
    // Draws the help card over the frame shown and presents it again.
    void DrawHelpCard();

private:
    void DrawPanelNote(TCanvas& canvas);
    void CountBonus();
    void UpdateBar();
    void CaptureBall();
    void SettleDrop();

    TServices& services_;
    const TAssets& assets_;
};
