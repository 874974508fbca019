// platform/sdl/desktop_services.h
// The game's services on a Linux desktop: an SDL2 window, audio device, events and timer.
// No SDL type appears here, so game/ can create one without knowing SDL exists.
#pragma once

#include <platform/sdl/lost_display.h>     // TDisplayLost, TLastWords
#include <platform/sdl/signal_handlers.h>  // TFaultSignal, installFaultHandlers

#include <platform/services.h>
#include <platform/storage/display_place.h>

#include <memory>

class TDesktopServices : public TServices
{
public:
    // Makes the program's own folder (through the resolved executable path) the working
    // directory, connects to the display (TStartupError "no display: ..." without one) and
    // opens sound output; without a sound device every sound operation does nothing and the
    // game plays silently. SIGINT, SIGTERM, SIGHUP and SIGQUIT count as an
    // Escape press. A broken connection to the X server ends the process with one line and
    // status 255, once TLastWords' call has run; the Wayland compositor gone is TDisplayLost
    // from the operations that handle the pending events.
    TDesktopServices();
    // Closes display and sound; a display mode the game changed is put back.
    ~TDesktopServices() override;

    // Where openDisplay puts the display: full screen (as it is unless told) or in its window,
    // and the window Alt+Enter brings back.
    void startDisplayAt(const TDisplayPlace& place);
    // How the display stands now; before openDisplay, where it will open.
    TDisplayPlace displayPlace() const;

    void openDisplay(int width, int height, int depth, int rate) override;
    void hideCursor() override;
    TCanvas& canvas() override;
    void presentFrame(bool synchronised) override;

    TSoundPtr loadSound(const std::string& path, std::string& error) override;
    TChannel allocateChannel() override;
    void setChannelVolume(TChannel channel, float volume) override;
    void setChannelPan(TChannel channel, float pan) override;
    void playSound(const TSoundPtr& sound, TChannel channel) override;
    void pauseSound(bool paused) override;
    void setMuted(bool muted) override;
    bool muted() override;

    bool isKeyDown(int key) override;
    int keyHitCount(int key) override;
    bool windowAway() override;

    void createFrameTimer(int rate) override;
    int waitFrameTimer() override;
    void sleepMs(int ms) override;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};
