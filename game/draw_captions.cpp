// The texts drawn over the field besides the frame's own: the panels' note line and the
// pause caption.
#include <game/framed_box.h>
#include <game/game.h>

#include <cmath>
#include <string>

namespace
{

// The note's line, in the panel's small font, below "Press Space to Play" and above the
// panel's bottom edge (y 350).
constexpr float noteTop = 327.0f;
constexpr float screenCentreX = 400.0f;
// The pause caption's two lines inside its box (y 260 .. 320).
constexpr float pausedTop = 262.0f;
constexpr float pausedHintTop = 301.0f;

}  // namespace

void TGame::DrawPanelNote(TCanvas& canvas)
{
    if (panelNote.empty())
        return;
    const TFont* font = assets_.fonts[2].get();
    canvas.setTextFont(font);
    const float width = float(font->textWidth(panelNote));
    canvas.drawText(panelNote, screenCentreX - std::floor(width / 2.0f), noteTop);
}

void TGame::DrawPaused()
{
    TCanvas& canvas = services_.canvas();
    // Drawn over what the last frame left. Only during play, so after a Draw, which leaves
    // alpha blending on for the next frame's star markers; so does this.
    canvas.setBlendMode(TBlendMode::alpha);
    DrawFramedBox(canvas, 320.0f, 260.0f, 160.0f, 60.0f);
    const TFont* font = assets_.fonts[0].get();
    canvas.setTextFont(font);
    const std::string caption = "Paused";
    canvas.drawText(caption, screenCentreX - std::floor(float(font->textWidth(caption)) / 2.0f),
                    pausedTop);
    const TFont* small = assets_.fonts[2].get();
    canvas.setTextFont(small);
    const std::string hint = "Press any key to go on";
    canvas.drawText(hint, screenCentreX - std::floor(float(small->textWidth(hint)) / 2.0f),
                    pausedHintTop);
    services_.presentFrame(true);
}
