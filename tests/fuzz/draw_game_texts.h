// tests/fuzz/draw_game_texts.h
// The game's texts drawn with a font that just loaded, partly off a small canvas, in both
// blend modes: a stray write shows up under the sanitizers.
#pragma once

#include <platform/canvas.h>
#include <platform/font.h>

inline void drawGameTexts(const TFont& font)
{
    TCanvas canvas(64, 32);
    canvas.setTextFont(&font);
    canvas.setBlendMode(TBlendMode::alpha);
    canvas.drawText("Balls: 3", 2.0f, 2.0f);
    canvas.setBlendMode(TBlendMode::masked);
    canvas.drawText("Score: 6100", -7.0f, 14.0f);
    // Wider than the canvas at the game's sizes: centred, it runs off both sides and the bottom.
    const float titleX = float(canvas.width() - font.textWidth("QUORVELDAN")) / 2.0f;
    canvas.drawText("QUORVELDAN", titleX, float(canvas.height() - font.lineHeight() / 2));
}
