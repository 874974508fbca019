// platform/sdl/gamepad.cpp
#include <platform/sdl/gamepad.h>

#include <platform/virtual_keys.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>

namespace
{

// A quarter of a stick's travel from the centre, in SDL's axis units (-32768 .. 32767).
constexpr int deadZone = 32768 / 4;

struct TButtonKey
{
    SDL_GameControllerButton button;
    int key;
};
constexpr TButtonKey buttonKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, keyA},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, keyZ},
    {SDL_CONTROLLER_BUTTON_START, keyPlay},  {SDL_CONTROLLER_BUTTON_A, keySpace},
    {SDL_CONTROLLER_BUTTON_BACK, keyEscape},
};

// SDL's y axes grow downward: pushed up is negative.
struct TAxisKey
{
    SDL_GameControllerAxis axis;
    bool up;
    int key;
};
constexpr TAxisKey axisKeys[] = {
    {SDL_CONTROLLER_AXIS_LEFTY, true, keyA},
    {SDL_CONTROLLER_AXIS_LEFTY, false, keyZ},
    {SDL_CONTROLLER_AXIS_RIGHTY, true, keyUp},
    {SDL_CONTROLLER_AXIS_RIGHTY, false, keyDown},
};

constexpr int padKeys[] = {keyA, keyZ, keyUp, keyDown, keySpace, keyPlay, keyEscape};

using TKeySet = std::bitset<TKeyboard::keyCount>;

}  // namespace

struct TGamepads::TPad
{
    SDL_GameController* controller = nullptr;
    int instanceId = -1;
    int source = 0;  // its own key source in the keyboard
    std::array<int, SDL_CONTROLLER_AXIS_MAX> axes{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    TKeySet held;  // what it has pressed in the keyboard and not yet released

    // The keys its sticks and buttons hold now. Two controls on one key (a stick and the
    // D-pad) hold it until both let go.
    TKeySet wanted() const
    {
        TKeySet keys;
        for (const TButtonKey& b : buttonKeys)
        {
            if (buttons[b.button])
                keys.set(std::size_t(b.key));
        }
        for (const TAxisKey& a : axisKeys)
        {
            const int value = axes[a.axis];
            if (a.up ? value < -deadZone : value > deadZone)
                keys.set(std::size_t(a.key));
        }
        return keys;
    }

    void hold(const TKeySet& keys, TKeyboard& keyboard)
    {
        for (const int key : padKeys)
        {
            const std::size_t k = std::size_t(key);
            if (keys[k] && !held[k])
                keyboard.press(key, source);
            else if (!keys[k] && held[k])
                keyboard.release(key, source);
        }
        held = keys;
    }
};

TGamepads::TGamepads()
{
    // Pads are a convenience beside the keyboard: without SDL's controller support (it
    // fails only when the joystick layer cannot start) the game plays on from the keys.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void TGamepads::update(std::chrono::steady_clock::time_point now)
{
    if (!started_ || (pads_.empty() && now < nextLook_))
        return;
    nextLook_ = now + lookInterval;
    SDL_GameControllerUpdate();
}

TGamepads::~TGamepads()
{
    for (const TPad& pad : pads_)
        SDL_GameControllerClose(pad.controller);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TGamepads::TPad* TGamepads::find(int instanceId)
{
    const auto pad =
        std::find_if(pads_.begin(), pads_.end(),
                     [instanceId](const TPad& p) { return p.instanceId == instanceId; });
    return pad == pads_.end() ? nullptr : &*pad;
}

void TGamepads::open(int deviceIndex, TKeyboard& keyboard)
{
    // SDL may announce a pad a second time (one present at start-up, for one).
    if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr)
        return;
    int source = 1;  // the keyboard is source 0
    while (source < TKeyboard::sourceCount &&
           std::any_of(pads_.begin(), pads_.end(),
                       [source](const TPad& p) { return p.source == source; }))
        ++source;
    if (source == TKeyboard::sourceCount)
        return;  // an eighth pad at once: nobody plays with it
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr)
        return;  // gone again already, or no longer a controller SDL can map
    TPad pad;
    pad.controller = controller;
    pad.instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pad.source = source;
    // A stick already pushed when the pad arrives counts at once; its events start only
    // with the next change. Some drivers (SDL's virtual pads) show a pad's state only from
    // its first update, which the next read of the events would otherwise wait for.
    SDL_GameControllerUpdate();
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
        pad.axes[std::size_t(axis)] =
            SDL_GameControllerGetAxis(controller, SDL_GameControllerAxis(axis));
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        pad.buttons[std::size_t(button)] =
            SDL_GameControllerGetButton(controller, SDL_GameControllerButton(button)) != 0;
    pad.hold(pad.wanted(), keyboard);
    pads_.push_back(pad);
}

void TGamepads::close(int instanceId, TKeyboard& keyboard)
{
    TPad* pad = find(instanceId);
    if (pad == nullptr)
        return;
    pad->hold(TKeySet(), keyboard);
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

void TGamepads::handle(const SDL_Event& event, TKeyboard& keyboard)
{
    switch (event.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        open(event.cdevice.which, keyboard);  // which: a device index here
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(event.cdevice.which, keyboard);  // and an instance id here
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (TPad* pad = find(event.caxis.which);
            pad != nullptr && event.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
        {
            pad->axes[event.caxis.axis] = event.caxis.value;
            pad->hold(pad->wanted(), keyboard);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Each event carries its own state, so a tap between two pumps still counts.
        if (TPad* pad = find(event.cbutton.which);
            pad != nullptr && event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
        {
            pad->buttons[event.cbutton.button] = event.cbutton.state == SDL_PRESSED;
            pad->hold(pad->wanted(), keyboard);
        }
        break;
    default: break;
    }
}

void TGamepads::forgetHeldKeys()
{
    for (TPad& pad : pads_)
        pad.held.reset();
}
