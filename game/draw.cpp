#include <game/game.h>

#include <game/framed_box.h>
#include <game/layout.h>
#include <game/truncate.h>

#include <cmath>
#include <string>

namespace
{

constexpr const char* creditLine = "Copyright (c) 2026 The Quorveldan Team";
constexpr float knobRadius = 5.0f;  // the round knob on each end of the bar
constexpr float sinkDrop = 0.75f;   // pixels a sinking ball drops a frame

}  // namespace

void TGame::Draw()
{
    TCanvas& canvas = services_.canvas();
    const TImage* ballImage = assets_.ballImage.get();

    canvas.setClearColor(255, 255, 255);
    canvas.clearFrame();
    canvas.setDrawColor(255, 255, 255);

    // The star markers inherit the state the last frame left (alpha blending); the very first
    // frame still has the display's initial masked mode.
    if (holes)
        holes->DrawHoles(canvas, assets_.starImage.get(), assets_.holeImage.get(),
                         Truncate(scrollY));

    // Screen heights of the bar ends, rounded down to whole world pixels before scrolling.
    const float yl = std::floor(leftY) + scrollY;
    const float yr = std::floor(rightY) + scrollY;

    canvas.setDrawColor(128, 128, 128);
    canvas.setLineWidth(4.0f);
    canvas.drawLine(barLeftX, yl, barRightX, yr);
    canvas.setDrawColor(216, 216, 216);
    canvas.setLineWidth(1.0f);
    canvas.drawLine(barLeftX, yl - 1.0f, barRightX, yr - 1.0f);

    // Rails from the top of the screen down to the bar ends.
    canvas.setLineWidth(2.0f);
    canvas.setDrawColor(168, 168, 168);
    canvas.drawLine(barLeftX, 0.0f, barLeftX, yl);
    canvas.drawLine(barRightX, 0.0f, barRightX, yr);

    canvas.setDrawColor(96, 96, 96);
    constexpr float knob = 2.0f * knobRadius;
    canvas.drawOval(barLeftX - knobRadius, yl - knobRadius, knob, knob);
    canvas.drawOval(barRightX - knobRadius, yr - knobRadius, knob, knob);

    canvas.setDrawScale(imageScale, imageScale);
    canvas.setDrawColor(255, 255, 255);
    canvas.setBlendMode(TBlendMode::alpha);
    if (sinkTimer > 0)
    {
        // Shrinks from 0.7 toward 0.05 and drops while it sinks.
        const float scale = float(sinkTimer) / float(sinkTicks) * imageScale;
        canvas.setDrawScale(scale, scale);
        ballY += sinkDrop;
    }
    canvas.setDrawColor(192, 192, 192);
    if (state == statePlaying)
        canvas.drawImage(ballImage, ballX, scrollY + ballY);

    canvas.setDrawScale(1.0f, 1.0f);
    canvas.setDrawColor(0, 0, 0);
    canvas.setTextFont(assets_.fonts[0].get());
    canvas.drawText("Balls: " + std::to_string(balls), 100.0f, 550.0f);
    canvas.drawText("Score: " + std::to_string(score), 250.0f, 550.0f);
    canvas.setTextFont(assets_.fonts[1].get());
    canvas.drawText("Controls: A/Z and Up/Down", 460.0f, 560.0f);

    if (state == stateTitle || state == stateGameOver)
    {
        DrawFramedBox(canvas, 200.0f, 200.0f, 400.0f, 150.0f);
        canvas.setTextFont(assets_.fonts[2].get());
        canvas.drawText(creditLine, 296.0f, 220.0f);
        canvas.setTextFont(assets_.fonts[3].get());
        canvas.drawText("QUORVELDAN", 253.0f, 233.0f);
        canvas.setTextFont(assets_.fonts[1].get());
        canvas.drawText("Press Space to Play", 320.0f, 300.0f);
        DrawPanelNote(canvas);
    }

    canvas.setDrawScale(1.0f, 1.0f);
    services_.presentFrame(true);
}
