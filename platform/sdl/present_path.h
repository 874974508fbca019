// platform/sdl/present_path.h
// One way the finished frame reaches the game's window (present_choice.h chooses which), and
// the one place each way is opened.
#pragma once

#include <platform/area.h>
#include <platform/canvas.h>
#include <platform/sdl/present_choice.h>

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

class TPresentPath
{
public:
    virtual ~TPresentPath() = default;

    // Shows the frame, of which changed are the areas that changed since the last present;
    // whole: the window lost its picture (exposed, resized), so all of it goes out, the bars
    // beside it too. synchronised waits for the vertical retrace where the path has one.
    // Throws TDisplayLost (lost_display.h) when the window has had nothing to draw in for
    // two seconds: the game would run on unseen.
    virtual void present(const std::vector<TArea>& changed, bool whole, bool synchronised) = 0;
};

// The path of kind presenting frame in window; both must outlive it. Null, with the reason
// in why, when that way cannot be had here. Throws TStartupError when the frame cannot be
// wrapped for it.
std::unique_ptr<TPresentPath> openPresentPath(TPresentKind kind, SDL_Window* window,
                                              const TCanvas& frame, std::string& why);
