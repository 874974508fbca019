// platform/services.h
// What the game asks of its platform: display, drawing, sound, keys and time. The desktop
// (platform/sdl) and the headless replay (platform/headless) implement it; the game never
// sees which one it runs on. Every operation runs on the game thread, the one that created
// the services.
//
// What throws: openDisplay, TStartupError when there is no display or no window on it (the
// constructors of the services throw it too, for their own start-up). On the desktop the key,
// window and timer operations (isKeyDown, keyHitCount, windowAway, waitFrameTimer) handle the
// pending events first, and throw there when the display is lost (TDisplayLost,
// platform/sdl/lost_display.h) or another process sent a fault signal (TFaultSignal,
// platform/sdl/signal_handlers.h); the desktop's presentFrame throws TDisplayLost when the
// window has had nothing to draw in for two seconds. The headless waitFrameTimer lets through
// what its caller's pass callback throws (the replay's TScriptError for a bad script line).
// Nothing else throws.
//
// Images and fonts load through free functions (platform/png_file.h, platform/font.h): they
// become the canvas's own format, the same whoever shows the frame. Sounds load through the
// services, because they are converted to the rate of the sound output, which only the
// services know (the desktop's device may give another rate than the one asked for).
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
    // fallen back from. Throws TStartupError when there is no display at all, or the window
    // or its frame cannot be made.
    virtual void openDisplay(int width, int height, int depth, int rate) = 0;
    // Hides the mouse pointer over the display; nothing before openDisplay.
    virtual void hideCursor() = 0;
    // The frame and its drawing state: the same object for the services' whole life, sized by
    // openDisplay (which moves its pixels: take pixels() again afterwards). Before that its
    // size is the implementation's: 0 x 0 on the desktop, 800 x 600 headless, where the game
    // tests draw without opening a display.
    virtual TCanvas& canvas() = 0;
    // Shows the frame as it is now; synchronised: at the next vertical retrace where the
    // display has one. Nothing before openDisplay. May throw TDisplayLost on the desktop
    // (above).
    virtual void presentFrame(bool synchronised) = 0;

    // Reads a WAV file and converts it once to the output's rate; null with a short reason in
    // error when the file cannot be loaded ("not a WAV file", the system's reason for a
    // missing file). Never throws.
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
    // looks for new ones at most once a millisecond), and may throw what that finds (above).
    virtual bool isKeyDown(int key) = 0;
    // Presses since the previous call for that key (auto-repeats not counted); the call
    // resets the count. The desktop counts closing the window and the stop signals (SIGINT,
    // SIGTERM, SIGHUP, SIGQUIT) as an Escape press; the headless services press it on every
    // wait once their caller has no more passes.
    virtual int keyHitCount(int key) = 0;

    // True while the display's window has lost the keyboard focus or is minimised; handles
    // the pending messages first. Never where there is no window.
    virtual bool windowAway() = 0;

    // One program-wide tick timer at rate ticks a second (a period of trunc(1000 / rate) ms).
    virtual void createFrameTimer(int rate) = 0;
    // Handles pending messages (and may throw what they bring, above), then takes the next
    // tick and returns how many came since it last returned (1 or more). Nothing the player
    // sees or hears happens before that tick: the desktop may return before it has come and
    // owe the wait to whatever the caller does next, so that the tick and a sleepMs after it
    // cost one wake-up; a late tick is then counted as 1. The desktop returns 0 at once when
    // no timer was created; the headless services never wait and return 1.
    virtual int waitFrameTimer() = 0;
    // Sleeps ms milliseconds of real time (after any wait waitFrameTimer owes); 0 or less
    // returns at once.
    virtual void sleepMs(int ms) = 0;
};
