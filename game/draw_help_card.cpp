// The help card: the keys, the star holes' values by where they are, and the best scores, in a
// white card over the field.
#include <game/framed_box.h>
#include <game/game.h>

#include <cmath>
#include <string>

namespace
{

// One line of a two-column list: left is drawn at the list's x, and right at that list's value
// column.
struct TRow
{
    const char* left;
    const char* right;
};

constexpr TRow keyRows[] = {
    {"A / Z", "raise / lower the bar's left end"},
    {"Up / Down", "raise / lower its right end"},
    {"Space", "start a game"},
    {"P, Pause", "pause, and any key goes on"},
    {"M", "sound off and on"},
    {"Alt+Enter", "full screen or a window"},
    {"F1, H", "this card, and back"},
    {"Escape", "quit"},
};

constexpr TRow starRows[] = {
    {"1, 2, 3", "the three lowest, lowest first"},
    {"4, 5, 6", "the next three up"},
    {"10", "each of the two near the top"},
    {"20", "the top hole, ringed by plain ones"},
};

constexpr float cardX = 100.0f;
constexpr float cardY = 70.0f;
constexpr float cardWidth = 600.0f;
constexpr float cardHeight = 460.0f;
constexpr float leftX = cardX + 20.0f;
constexpr float leftValueX = leftX + 70.0f;
constexpr float rightX = cardX + 320.0f;
constexpr float rightValueX = rightX + 50.0f;
// With cardY 70, the headings sit at 130 and the rows start at 156.
constexpr float headingY = cardY + 60.0f;
constexpr float rowsY = headingY + 26.0f;
constexpr float rowStep = 16.0f;
// This is 302. The eight key rows run from 156 to 268, so this heading clears them; more keyRows
// would run into the table.
constexpr float tableHeadingY = cardY + 232.0f;
constexpr float tableY = tableHeadingY + 26.0f;
// The table's columns: place, score, date and time, name.
constexpr float columnX[] = {leftX, leftX + 30.0f, leftX + 90.0f, leftX + 200.0f};
// 70 + 460 - 24 = 506, inside the card's bottom edge at 530.
constexpr float footerY = cardY + cardHeight - 24.0f;
// The middle of the 800-pixel-wide display, and of the card, which runs from 100 to 700.
constexpr float screenCentreX = 400.0f;

// Leaves font as the current text font. The measured width is halved and floored, so a width of
// 151 starts at 400 - 75 = 325.
void drawCentred(TCanvas& canvas, const TFont& font, const std::string& text, float y)
{
    canvas.setTextFont(&font);
    canvas.drawText(text, screenCentreX - std::floor(float(font.textWidth(text)) / 2.0f), y);
}

}  // namespace

void TGame::DrawHelpCard()
{
    TCanvas& canvas = services_.canvas();
    const TFont& large = *assets_.fonts[0];
    const TFont& medium = *assets_.fonts[1];
    const TFont& small = *assets_.fonts[2];
    // Over what the last frame left, which leaves alpha blending on for the next frame's star
    // markers; so does this.
    canvas.setBlendMode(TBlendMode::alpha);
    canvas.setDrawScale(1.0f, 1.0f);
    // Leaves the draw colour black for every text below.
    DrawFramedBox(canvas, cardX, cardY, cardWidth, cardHeight);
    drawCentred(canvas, large, "How to play", cardY + 12.0f);

    canvas.setTextFont(&medium);
    canvas.drawText("Keys", leftX, headingY);
    canvas.drawText("Stars, 100 points each", rightX, headingY);
    canvas.setTextFont(&small);
    float y = rowsY;
    for (const TRow& row : keyRows)
    {
        canvas.drawText(row.left, leftX, y);
        canvas.drawText(row.right, leftValueX, y);
        y += rowStep;
    }
    // The star list starts level with the key list, in the right column.
    y = rowsY;
    for (const TRow& row : starRows)
    {
        canvas.drawText(row.left, rightX, y);
        canvas.drawText(row.right, rightValueX, y);
        y += rowStep;
    }
    // After four star rows y is 220, so the two note lines fall at 228 and 244.
    canvas.drawText("A star hole's value is where it is; it", rightX, y + rowStep / 2.0f);
    canvas.drawText("scores once a game, then is a plain hole.", rightX, y + rowStep * 1.5f);

    canvas.setTextFont(&medium);
    canvas.drawText("Best scores", leftX, tableHeadingY);
    canvas.setTextFont(&small);
    y = tableY;
    // With no lines the loop below draws nothing, so this is the table's only row.
    if (scoreLines.empty())
        canvas.drawText("No games yet", leftX, y);
    for (const std::string& line : scoreLines)
    {
        // "PLACE SCORE DATE TIME NAME": the date and time share a column.
        std::size_t start = 0;
        // For "3 900 d t my name", the columns get "3", "900", "d t" and "my name". A line with
        // fewer fields stops once start passes its end.
        for (int column = 0; column < 4 && start <= line.size(); ++column)
        {
            std::size_t end = line.find(' ', start);
            // Column 2 skips one more space, so it takes two fields.
            if (column == 2 && end != std::string::npos)
                end = line.find(' ', end + 1);
            // Column 3 runs to the end of the line, so a name with spaces stays whole.
            if (column == 3 || end == std::string::npos)
                end = line.size();
            canvas.drawText(line.substr(start, end - start), columnX[column], y);
            start = end + 1;
        }
        // Rows start at 328, so a tenth row lands at 472, above the footer.
        y += rowStep;
    }
    drawCentred(canvas, small, "F1, H or Space: back to the panel      Escape: quit", footerY);
    // Presented once here. THelpCard::Hold presents the frame again each pass while the card is
    // shown.
    services_.presentFrame(true);
}
