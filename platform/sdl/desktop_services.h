// platform/sdl/desktop_services.h
// The game's services on a Linux desktop: an SDL2 window, audio device, events and timer.
// No SDL type appears here, so game/ can create one without knowing SDL exists.
#pragma once

#include <platform/services.h>

#include <memory>
#include <stdexcept>

// The X server reported an error nothing expected, most likely the game's window destroyed
// by another client; thrown by the key and timer operations. The display still answers, so
// closing the services puts its mode back as ever.
class TDisplayLost : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TDesktopServices : public TServices
{
public:
    // Makes the program's own folder (through the resolved executable path) the working
    // directory, connects to the display (TStartupError "no display: ..." without one) and
    // opens sound output; without a sound device every sound operation does nothing and the
    // game plays silently. SIGINT, SIGTERM, SIGHUP and SIGQUIT count as an
    // Escape press. A broken connection to the X server ends the process with one line and
    // status 255.
    TDesktopServices();
    // Closes display and sound; a display mode the game changed is put back.
    ~TDesktopServices() override;

    void openDisplay(int width, int height, int depth, int rate) override;
    void hideCursor() override;
    TCanvas& canvas() override;
    void presentFrame(bool synchronised) override;

    TSoundPtr loadSound(const std::string& path, std::string& error) override;
    TChannel allocateChannel() override;
    void setChannelVolume(TChannel channel, float volume) override;
    void setChannelPan(TChannel channel, float pan) override;
    void playSound(const TSoundPtr& sound, TChannel channel) override;

    bool isKeyDown(int key) override;
    int keyHitCount(int key) override;

    void createFrameTimer(int rate) override;
    int waitFrameTimer() override;
    void sleepMs(int ms) override;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// A fault signal sent by another process (kill -SEGV, kill -ABRT): nothing in this one is
// broken, so it ends the orderly way, the display closed and its mode put back first; thrown
// by the key and timer operations, what() is the fault's line. A game that does not reach
// them within 2 s goes with the line and status 255 regardless.
class TFaultSignal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// For a fault nothing can handle (SIGSEGV, SIGBUS, SIGFPE, SIGILL): prints
// "Unhandled Memory Exception Error" on standard error, puts the desktop's display mode
// back and exits with status 255. SIGABRT (abort(), std::terminate, glibc's heap checks)
// takes the same way out with "quorveldan: aborted".
void installFaultHandlers();
