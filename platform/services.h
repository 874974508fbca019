// platform/services.h
// What the game asks of its platform: display, drawing, sound, keys and time. The desktop
// (platform/sdl) and the headless replay (platform/headless) implement it; the game never
// sees which one it runs on. Every operation runs on the game thread, the one that created
// the services; only openDisplay throws (TStartupError).
#pragma once

#include <platform/canvas.h>
#include <platform/sound.h>
#include <platform/startup_error.h>

#include <string>

class TServices
{
public:
    virtual ~TServices() = default;

    // The frame becomes width x height pixels (negative counts as 0), cleared to black, shown
    // full screen where there is a screen; depth (bits a pixel) and rate (Hz) are asked for and
    // fallen back from. Throws TStartupError when there is no display at all.
    virtual void openDisplay(int width, int height, int depth, int rate) = 0;
    // Hides the mouse pointer over the display; nothing before openDisplay.
    virtual void hideCursor() = 0;
    // The frame and its drawing state: the same object for the services' whole life, 800 x 600
    // until openDisplay sizes it (which moves its pixels: take pixels() again afterwards).
    virtual TCanvas& canvas() = 0;
    // Shows the frame as it is now; synchronised: at the next vertical retrace where the
    // display has one. Nothing before openDisplay.
    virtual void presentFrame(bool synchronised) = 0;

    // Converted once to the output's rate; null with a short reason in error when the file
    // cannot be loaded ("not a WAV file", the system's reason for a missing file).
    virtual TSoundPtr loadSound(const std::string& path, std::string& error) = 0;
    // A new channel (never noChannel): volume 1, pan 0, nothing playing.
    virtual TChannel allocateChannel() = 0;
    // Linear gain, not clamped: a negative volume sounds as loud as its magnitude. Applies to
    // what plays there now and later.
    virtual void setChannelVolume(TChannel channel, float volume) = 0;
    // -1 (left only) .. +1 (right only); 0 is both sides at full volume.
    virtual void setChannelPan(TChannel channel, float pan) = 0;
    // On a channel: cuts what plays there and starts sound from its beginning. On noChannel:
    // a fresh one-shot channel at volume 1, pan 0, so plays overlap. A null sound does
    // nothing; without a sound device nothing is heard.
    virtual void playSound(const TSoundPtr& sound, TChannel channel) = 0;

    // Every channel stops where it is while paused, and goes on from there after.
    virtual void pauseSound(bool paused) = 0;

    // Keys by the codes of platform/virtual_keys.h; a code outside 0 .. 255 is never down
    // and never pressed. Both first handle the pending messages without waiting (the desktop
    // looks for new ones at most once a millisecond).
    virtual bool isKeyDown(int key) = 0;
    // Presses since the previous call for that key (auto-repeats not counted); the call
    // resets the count. The desktop counts closing the window, SIGINT and SIGTERM as an
    // Escape press; the headless services press it once their script has ended.
    virtual int keyHitCount(int key) = 0;

    // True while the display's window has lost the keyboard focus or is minimised; handles
    // the pending messages first. Never where there is no window.
    virtual bool windowAway() = 0;

    // One program-wide tick timer at rate ticks a second (a period of trunc(1000 / rate) ms).
    virtual void createFrameTimer(int rate) = 0;
    // Handles pending messages, then blocks until a tick has come since it last returned and
    // returns how many came (1 or more). The desktop returns 0 at once when no timer was
    // created; the headless services never wait.
    virtual int waitFrameTimer() = 0;
    // Sleeps ms milliseconds of real time; 0 or less returns at once.
    virtual void sleepMs(int ms) = 0;
};
