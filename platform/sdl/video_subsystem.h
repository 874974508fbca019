// platform/sdl/video_subsystem.h
// SDL's video: the connection to the X server or the Wayland compositor. It starts before the
// sound, so that a machine without a display says so in one line and nothing about sound.
#pragma once

class TVideoSubsystem
{
public:
    // Throws TStartupError "no display: ..." in a player's words when no X server, Wayland
    // compositor or console display answers. SDL's offscreen and dummy drivers, which show
    // nothing, are only taken when SDL_VIDEODRIVER asks for them.
    TVideoSubsystem();
    // Also puts back the desktop's mode if an exclusive one was set.
    ~TVideoSubsystem();
    TVideoSubsystem(const TVideoSubsystem&) = delete;
    TVideoSubsystem& operator=(const TVideoSubsystem&) = delete;
};
