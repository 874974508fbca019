// platform/sdl/audio_device.cpp
#include "audio_device.h"

#include <SDL.h>

namespace
{

constexpr int preferredRate = 48000;
// 512 frames at 48 kHz: about 10 ms from a playSound to its first sample, against the
// several tens of ms of SDL's default buffer.
constexpr int bufferFrames = 512;
constexpr int outputChannels = 2;

void SDLCALL fillBuffer(void* userdata, Uint8* stream, int bytes)
{
    // Only the rate may differ from what was asked for: SDL converts anything else behind
    // our back, so the buffer always holds interleaved int16_t pairs.
    constexpr int bytesPerFrame = outputChannels * int(sizeof(std::int16_t));
    static_cast<TAudioDevice*>(userdata)->mixer().mixInto(
        reinterpret_cast<std::int16_t*>(stream), bytes / bytesPerFrame);
}

}  // namespace

TAudioDevice::TAudioDevice()
{
    // No audio subsystem or no device is no error: the game plays on silently, its mixer at
    // the rate a device would most likely have had.
    int rate = preferredRate;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        SDL_AudioSpec desired{};
        desired.freq = preferredRate;
        desired.format = AUDIO_S16SYS;
        desired.channels = outputChannels;
        desired.samples = bufferFrames;
        desired.callback = fillBuffer;
        desired.userdata = this;
        SDL_AudioSpec obtained{};
        // Opened paused: the callback must not run before the mixer exists at the device's
        // rate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ != 0)
            rate = obtained.freq;
    }
    mixer_ = std::make_unique<TMixer>(rate);
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, 0);
}

TAudioDevice::~TAudioDevice()
{
    // Closing waits for a running callback, so the mixer is not destroyed under it.
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
}

void TAudioDevice::deviceRemoved(std::uint32_t deviceId)
{
    if (device_ == 0 || deviceId != device_)
        return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}
