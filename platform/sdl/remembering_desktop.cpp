#include <platform/sdl/remembering_desktop.h>

#include <cstdlib>
#include <exception>

TRememberingDesktop::TRememberingDesktop(std::optional<bool> fullScreen,
                                         std::function<void(const std::string&)> report)
    : folder_(gameStateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"))),
      started_(LoadRememberedState(folder_)),
      report_(std::move(report))
{
    TDisplayPlace start = started_.display;
    start.fullScreen = fullScreen.value_or(start.fullScreen);
    startDisplayAt(start);
    setMuted(started_.muted);
}

TRememberingDesktop::~TRememberingDesktop()
{
    // Ended by an error (a lost display, a fault) the display may not answer: what the last
    // good run left stays.
    if (folder_.empty() || std::uncaught_exceptions() > 0)
        return;
    TRememberedState now;
    now.display = displayPlace();
    now.muted = muted();
    std::string why;
    if (now != started_ && !SaveRememberedState(folder_, now, why))
        report_("cannot keep the window and the sound as they are for the next run: " + why);
}
