// platform/services.h
// What the game asks of its platform: display, drawing, sound, keys and time. The desktop
// (platform/sdl) and the headless replay (platform/headless) implement it; the game never
// sees which one it runs on.
#pragma once

#include <platform/canvas.h>
#include <platform/sound.h>

#include <stdexcept>
#include <string>

// A start-up failure that ends the program with one line naming the file or device.
class TStartupError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TServices
{
public:
    virtual ~TServices() = default;

    // Full screen at width x height; depth and rate are asked for and fallen back from.
    // Throws TStartupError when there is no display at all.
    virtual void openDisplay(int width, int height, int depth, int rate) = 0;
    virtual void hideCursor() = 0;
    // The frame and its drawing state.
    virtual TCanvas& canvas() = 0;
    // synchronised: shown at the next vertical retrace where the display has one.
    virtual void presentFrame(bool synchronised) = 0;

    // Converted to the output format; null with a reason in error when it cannot load.
    virtual TSoundPtr loadSound(const std::string& path, std::string& error) = 0;
    virtual TChannel allocateChannel() = 0;
    virtual void setChannelVolume(TChannel channel, float volume) = 0;
    virtual void setChannelPan(TChannel channel, float pan) = 0;
    virtual void playSound(const TSoundPtr& sound, TChannel channel) = 0;

    // Both first handle all pending messages without waiting.
    virtual bool isKeyDown(int key) = 0;
    virtual int keyHitCount(int key) = 0;

    // One program-wide tick timer.
    virtual void createFrameTimer(int rate) = 0;
    virtual int waitFrameTimer() = 0;
    virtual void sleepMs(int ms) = 0;
};
