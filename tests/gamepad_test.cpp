// A gamepad on the desktop services: SDL's virtual joystick stands in for a real pad, so no
// device is needed. Each check pumps the services' events through isKeyDown or keyHitCount.
#include <platform/sdl/desktop_services.h>
#include <platform/virtual_keys.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace
{

constexpr int padKeys[] = {keyA, keyZ, keyUp, keyDown, keySpace, keyPlay, keyEscape};

constexpr Sint16 fullUp = -32768;
constexpr Sint16 fullDown = 32767;

// One virtual pad with every standard button and axis, as SDL maps such a joystick itself.
class TVirtualPad
{
public:
    TVirtualPad()
    {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    }
    ~TVirtualPad()
    {
        unplug();
        SDL_JoystickClose(joystick_);
    }

    void axis(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void unplug()
    {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
        {
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
        }
    }
    SDL_JoystickID id() const { return SDL_JoystickInstanceID(joystick_); }

private:
    SDL_Joystick* joystick_ = nullptr;
};

// The desktop services without a window, on SDL's dummy drivers.
struct TRig
{
    TRig()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        services = std::make_unique<TDesktopServices>();
    }

    // Pumps the events and names every pad key held, as "A Up" (or "" for none). The services
    // look for new events at most once a millisecond: the wait lets this look see what the pad
    // and the pushed events did just before.
    std::string held()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::string names;
        for (const int key : padKeys)
        {
            if (!services->isKeyDown(key))
                continue;
            if (!names.empty())
                names += ' ';
            names += name(key);
        }
        return names;
    }
    static std::string name(int key)
    {
        switch (key)
        {
        case keyEscape: return "Escape";
        case keySpace: return "Space";
        case keyPlay: return "Start";
        case keyUp: return "Up";
        case keyDown: return "Down";
        default: return std::string(1, char(key));
        }
    }
    void pushKey(SDL_Keycode sym, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = sym;
        SDL_PushEvent(&event);
    }
    void pushFocusLost()
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<TDesktopServices> services;
};

}  // namespace

TEST(Gamepad, SticksAndButtonsHoldTheKeyboardsKeys)
{
    struct Case
    {
        bool isAxis;
        int control;  // an SDL_GameControllerAxis or SDL_GameControllerButton
        Sint16 value;
        const char* wantHeld;
    };
    const Case cases[] = {
        {true, SDL_CONTROLLER_AXIS_LEFTY, fullUp, "A"},
        {true, SDL_CONTROLLER_AXIS_LEFTY, fullDown, "Z"},
        {true, SDL_CONTROLLER_AXIS_LEFTY, -12000, "A"},  // past a quarter of the travel
        {true, SDL_CONTROLLER_AXIS_LEFTY, -6000, ""},    // inside the dead zone
        {true, SDL_CONTROLLER_AXIS_LEFTY, 6000, ""},
        {true, SDL_CONTROLLER_AXIS_RIGHTY, fullUp, "Up"},
        {true, SDL_CONTROLLER_AXIS_RIGHTY, 12000, "Down"},
        {true, SDL_CONTROLLER_AXIS_LEFTX, fullUp, ""},  // sideways drives nothing
        {true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, fullDown, ""},
        {false, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, "A"},
        {false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, "Z"},
        {false, SDL_CONTROLLER_BUTTON_START, 1, "Start"},
        {false, SDL_CONTROLLER_BUTTON_A, 1, "Space"},
        {false, SDL_CONTROLLER_BUTTON_BACK, 1, "Escape"},
        {false, SDL_CONTROLLER_BUTTON_B, 1, ""},
    };
    TRig rig;
    TVirtualPad pad;
    EXPECT_EQ(rig.held(), "");  // the pad arrives
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.isAxis ? "axis " : "button ") + std::to_string(c.control) +
                     " at " + std::to_string(c.value));
        if (c.isAxis)
            pad.axis(SDL_GameControllerAxis(c.control), c.value);
        else
            pad.button(SDL_GameControllerButton(c.control), true);
        EXPECT_EQ(rig.held(), c.wantHeld);
        for (const int key : padKeys)
            EXPECT_EQ(rig.services->keyHitCount(key), rig.name(key) == c.wantHeld ? 1 : 0);

        if (c.isAxis)
            pad.axis(SDL_GameControllerAxis(c.control), 0);
        else
            pad.button(SDL_GameControllerButton(c.control), false);
        EXPECT_EQ(rig.held(), "");
        for (const int key : padKeys)
            EXPECT_EQ(rig.services->keyHitCount(key), 0);  // a release is no press
    }
}

// Two holds on one key, from the keyboard and two controls of the pad: each release lets go
// of its own hold only.
TEST(Gamepad, KeyboardAndPadHoldsAreSeparate)
{
    TRig rig;
    TVirtualPad pad;
    EXPECT_EQ(rig.held(), "");

    rig.pushKey(SDLK_a, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, fullUp);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    EXPECT_EQ(rig.held(), "A");
    EXPECT_EQ(rig.services->keyHitCount(keyA), 2);  // the keyboard's press and the pad's
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    EXPECT_EQ(rig.held(), "A");
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(rig.held(), "A");  // the keyboard's hold
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, fullUp);
    rig.pushKey(SDLK_a, false);
    EXPECT_EQ(rig.held(), "A");  // the pad's hold
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(rig.held(), "");

    // Start is a key of its own, not Space: the game's panels take it for Space, play for
    // the pause.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(rig.held(), "Space Start");
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(rig.held(), "Start");
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(rig.held(), "");
    EXPECT_EQ(rig.services->keyHitCount(keySpace), 1);
    EXPECT_EQ(rig.services->keyHitCount(keyPlay), 1);

    // A tap on Back that begins and ends between two pumps still counts.
    for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP})
    {
        SDL_Event event = {};
        event.type = type;
        event.cbutton.which = pad.id();
        event.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
        event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
    EXPECT_EQ(rig.held(), "");
    EXPECT_EQ(rig.services->keyHitCount(keyEscape), 1);
}

TEST(Gamepad, PulledPadReleasesWhatItHeld)
{
    TRig rig;
    auto pad = std::make_unique<TVirtualPad>();
    TVirtualPad otherPad;
    EXPECT_EQ(rig.held(), "");
    rig.pushKey(SDLK_UP, true);
    pad->axis(SDL_CONTROLLER_AXIS_LEFTY, fullDown);
    pad->axis(SDL_CONTROLLER_AXIS_RIGHTY, fullUp);
    pad->button(SDL_CONTROLLER_BUTTON_START, true);
    otherPad.button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(rig.held(), "Z Up Start Escape");
    pad->unplug();
    EXPECT_EQ(rig.held(), "Up Escape");  // the keyboard's Up and the other pad's Back
    pad.reset();
    otherPad.unplug();
    EXPECT_EQ(rig.held(), "Up");

    // Plugged in again with a stick already pushed: it counts at once.
    TVirtualPad again;
    again.axis(SDL_CONTROLLER_AXIS_RIGHTY, fullDown);
    EXPECT_EQ(rig.held(), "Up Down");
}

TEST(Gamepad, FocusLostClearsThePadsKeysToo)
{
    TRig rig;
    TVirtualPad pad;
    EXPECT_EQ(rig.held(), "");
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, fullUp);
    pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(rig.held(), "A Escape");
    rig.pushFocusLost();
    EXPECT_EQ(rig.held(), "");
    EXPECT_EQ(rig.services->keyHitCount(keyA), 0);
    EXPECT_EQ(rig.services->keyHitCount(keyEscape), 0);
    // The stick's next move presses A anew, as the keyboard's next press would.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);
    EXPECT_EQ(rig.held(), "A Escape");
    EXPECT_EQ(rig.services->keyHitCount(keyA), 1);
    pad.button(SDL_CONTROLLER_BUTTON_BACK, false);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(rig.held(), "");
}
