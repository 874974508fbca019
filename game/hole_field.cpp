#include <game/hole_field.h>

#include <game/layout.h>

void THoleList::DrawHoles(TCanvas& canvas, const TImage* starImage, const TImage* holeImage,
                          int scroll) const
{
    // Nothing is culled: holes far above the screen are drawn too, and the canvas clips them.
    for (const THolePtr& hole : holes_)
        if (hole && hole->stars > 0)
            canvas.drawImage(starImage, float(hole->x), float(hole->y + scroll - starRaise));

    canvas.setDrawScale(imageScale, imageScale);
    canvas.setBlendMode(TBlendMode::alpha);
    for (const THolePtr& hole : holes_)
        if (hole)
            canvas.drawImage(holeImage, float(hole->x), float(hole->y + scroll));
    canvas.setDrawScale(1.0f, 1.0f);
}
