// platform/sdl/desktop_services.cpp
#include <platform/sdl/desktop_services.h>

#include <platform/sdl/audio_device.h>
#include <platform/sdl/display.h>
#include <platform/sdl/gamepad.h>
#include <platform/sdl/key_codes.h>
#include <platform/sdl/lost_display.h>
#include <platform/sdl/session_bus.h>
#include <platform/sdl/signal_handlers.h>
#include <platform/sdl/video_subsystem.h>

#include <platform/formats/wav_file.h>
#include <platform/program_folder.h>
#include <platform/services/frame_timer.h>
#include <platform/services/keyboard.h>
#include <platform/virtual_keys.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace
{

constexpr std::chrono::milliseconds pumpInterval{1};

// SDL from its event subsystem up. Its SDL_Quit, when the services go, closes whatever is
// still open and puts back a display mode the game changed.
class TSdlLibrary
{
public:
    TSdlLibrary()
    {
        // Our own handlers turn SIGINT, SIGTERM, SIGHUP and SIGQUIT into Escape; SDL's would
        // post SDL_QUIT for the first two, which comes to the same, but only once SDL is up.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        keepDbusFromLaunchingABus();
        if (SDL_Init(SDL_INIT_EVENTS) != 0)
            throw TStartupError(std::string("cannot start SDL: ") + SDL_GetError());
    }
    ~TSdlLibrary() { SDL_Quit(); }
    TSdlLibrary(const TSdlLibrary&) = delete;
    TSdlLibrary& operator=(const TSdlLibrary&) = delete;
};

}  // namespace

// Declared in the order they must start; they close in reverse, SDL itself last. The display
// is tried before the sound: without one the game ends with that one line alone.
struct TDesktopServices::TImpl
{
    TSdlLibrary sdl;
    TVideoSubsystem video;
    TAudioDevice audio;
    TKeyboard keyboard;
    TGamepads gamepads;
    TCanvas canvas{0, 0};  // openDisplay gives it its size: 2 MB not to fault in twice
    std::unique_ptr<TDisplay> display;
    std::unique_ptr<TFrameTimer> timer;

    std::chrono::steady_clock::time_point lastPump;
    // Told by the window's events; a window never told otherwise has the focus.
    bool focused = true;
    bool minimised = false;

    // What the timer owes (TFrameTimer::claim) is slept before anything the player can see
    // or hear happens.
    void keepTime();
    void pumpEvents();
    void handleSdlEvents(std::chrono::steady_clock::time_point now);
    void pressEscape();
    void noteWindowPresence(std::uint8_t windowEvent);
};

void TDesktopServices::TImpl::noteWindowPresence(std::uint8_t windowEvent)
{
    switch (windowEvent)
    {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
    default: break;
    }
}

// A tap, not a hold: the game only counts Escape presses.
void TDesktopServices::TImpl::pressEscape()
{
    keyboard.tap(keyEscape);
}

void TDesktopServices::TImpl::keepTime()
{
    if (timer)
        timer->keepTime();
}

void TDesktopServices::TImpl::pumpEvents()
{
    keepTime();
    // SDL's pump is half a dozen system calls (the X socket read twice and polled, the device
    // monitor polled), and a pass of the game asks for keys several times within microseconds:
    // one pump a millisecond is enough. What arrives in between is handled by the next pump,
    // as if it had come a moment later, and a pass sees one picture of the keys.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump >= pumpInterval)
    {
        lastPump = now;
        handleSdlEvents(now);
    }
    if (takeStopRequest())
        pressEscape();
    throwIfFaultSent();
    if (const std::string reason = lostDisplayReason(); !reason.empty())
        throw TDisplayLost(reason);
}

void TDesktopServices::TImpl::handleSdlEvents(std::chrono::steady_clock::time_point now)
{
    gamepads.update(now);
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_KEYDOWN:
            // Alt+Enter is the window's, not the game's: its Return is no key press.
            if ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                (event.key.keysym.mod & KMOD_ALT) != 0)
            {
                if (display && event.key.repeat == 0)
                    display->toggleFullScreen();
                break;
            }
            [[fallthrough]];
        case SDL_KEYUP:
        {
            const int key = virtualKeyFromSdl(event.key.keysym.sym);
            if (key < 0)
                break;
            if (event.type == SDL_KEYDOWN && event.key.repeat != 0)
                keyboard.repeat(key);
            else if (event.type == SDL_KEYDOWN)
                keyboard.press(key);
            else
                keyboard.release(key);
            break;
        }
        case SDL_WINDOWEVENT:
            // The keys let go in another application would otherwise stay held here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            {
                keyboard.clearAll();
                gamepads.forgetHeldKeys();
            }
            noteWindowPresence(event.window.event);
            [[fallthrough]];
        case SDL_SYSWMEVENT:
            if (display)
                display->handleEvent(event);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: gamepads.handle(event, keyboard); break;
        case SDL_AUDIODEVICEREMOVED:
            if (event.adevice.iscapture == 0)
                audio.deviceRemoved(event.adevice.which);
            break;
        case SDL_QUIT:  // the window manager's close, Alt+F4; or the compositor gone
        {
            const std::string broken = display ? display->brokenConnection() : std::string();
            if (!broken.empty())
                throw TDisplayLost(broken);
            pressEscape();
            break;
        }
        default: break;
        }
    }
}

TDesktopServices::TDesktopServices()
{
    installStopHandlers();
    watchDisplay();
    enterProgramFolder();
    impl_ = std::make_unique<TImpl>();
}

TDesktopServices::~TDesktopServices() = default;

void TDesktopServices::openDisplay(int width, int height, int depth, int rate)
{
    impl_->keepTime();
    impl_->display.reset();  // it shows the canvas about to be replaced
    impl_->canvas = TCanvas(width, height);
    impl_->display = std::make_unique<TDisplay>(impl_->canvas, depth, rate);
}

void TDesktopServices::hideCursor()
{
    impl_->keepTime();
    if (impl_->display)
        impl_->display->hideCursor();
}

TCanvas& TDesktopServices::canvas()
{
    return impl_->canvas;
}

void TDesktopServices::presentFrame(bool synchronised)
{
    impl_->keepTime();
    if (impl_->display)
        impl_->display->present(synchronised);
}

TSoundPtr TDesktopServices::loadSound(const std::string& path, std::string& error)
{
    return readWavFile(path, impl_->audio.mixer().rate(), error);
}

TChannel TDesktopServices::allocateChannel()
{
    return impl_->audio.mixer().allocateChannel();
}

void TDesktopServices::setChannelVolume(TChannel channel, float volume)
{
    impl_->keepTime();
    impl_->audio.mixer().setChannelVolume(channel, volume);
}

void TDesktopServices::setChannelPan(TChannel channel, float pan)
{
    impl_->keepTime();
    impl_->audio.mixer().setChannelPan(channel, pan);
}

void TDesktopServices::playSound(const TSoundPtr& sound, TChannel channel)
{
    impl_->keepTime();
    // Without a device nothing mixes, so a one-shot channel would never end and free itself.
    if (impl_->audio.isOpen())
        impl_->audio.mixer().playSound(sound, channel);
}

void TDesktopServices::pauseSound(bool paused)
{
    impl_->keepTime();
    impl_->audio.pause(paused);
}

bool TDesktopServices::isKeyDown(int key)
{
    impl_->pumpEvents();
    return impl_->keyboard.isKeyDown(key);
}

int TDesktopServices::keyHitCount(int key)
{
    impl_->pumpEvents();
    return impl_->keyboard.keyHitCount(key);
}

bool TDesktopServices::windowAway()
{
    impl_->pumpEvents();
    return !impl_->focused || impl_->minimised;
}

void TDesktopServices::createFrameTimer(int rate)
{
    impl_->timer = std::make_unique<TFrameTimer>(rate);
}

// The game sleeps 2 ms after every tick: the tick's sleep is left to that sleepMs, so the
// thread wakes once a tick, not twice. Whatever else comes first sleeps until the tick.
int TDesktopServices::waitFrameTimer()
{
    impl_->pumpEvents();
    return impl_->timer ? impl_->timer->claim() : 0;
}

void TDesktopServices::sleepMs(int ms)
{
    if (impl_->timer)
        impl_->timer->sleepPastMs(ms);
    else if (ms > 0)
        SDL_Delay(Uint32(ms));
}
