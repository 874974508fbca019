// platform/sdl/remembering_desktop.h
// The desktop services as the player left them: the display opens full screen or in its window,
// where the window was, as the last run ended (unless the command line chose), and the sound
// is muted if it was. How they stand when they close is kept for the next run.
#pragma once

#include <platform/sdl/desktop_services.h>

#include <platform/storage/remembered_state.h>

#include <functional>
#include <optional>
#include <string>

class TRememberingDesktop : public TDesktopServices
{
public:
    // fullScreen: --fullscreen (true) or --window (false) when one was given. The state lives
    // in the XDG state folder ($XDG_STATE_HOME or $HOME, else nowhere); report gets the one
    // line that says it could not be kept. Throws what TDesktopServices' constructor throws.
    TRememberingDesktop(std::optional<bool> fullScreen,
                        std::function<void(const std::string&)> report);
    // Keeps the state when it changed, unless the services close for an error.
    ~TRememberingDesktop() override;

private:
    std::string folder_;
    TRememberedState started_;
    std::function<void(const std::string&)> report_;
};
