// platform/sdl/audio_device.h
// The sound output: SDL's default audio device fed by our mixer from SDL's audio thread, which
// sleeps while nothing sounds where the driver allows it.
#pragma once

#include <platform/services/mixer.h>

#include <cstdint>
#include <memory>

class TAudioDevice
{
public:
    // Opens the default output device, or leaves sound off when there is none: the mixer
    // exists either way, so channels and loaded sounds stay valid in a silent game. Without a
    // device, "quorveldan: no sound device (SDL's reason): playing without sound" goes to
    // standard error ahead of whatever the sound libraries wrote while they looked for one,
    // libasound's error messages left out, then and later.
    TAudioDevice();
    ~TAudioDevice();
    TAudioDevice(const TAudioDevice&) = delete;
    TAudioDevice& operator=(const TAudioDevice&) = delete;

    // At the device's rate once a device is open.
    TMixer& mixer() { return *mixer_; }
    bool isOpen() const { return device_ != 0; }
    // Stops the device's output where it is, or lets it go on; nothing without a device.
    void pause(bool paused);
    // SDL reported device deviceId gone: sound goes off for the rest of the run.
    void deviceRemoved(std::uint32_t deviceId);

private:
    void close();

    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while sound is off
    bool waitsWhileSilent_ = false;
    std::unique_ptr<TMixer> mixer_;
};
