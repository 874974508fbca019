// platform/sdl/audio_device.cpp
#include <platform/sdl/audio_device.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

constexpr int preferredRate = defaultMixRate;
// 1024 frames at 48 kHz: about 21 ms from a playSound to its first sample, against the
// several tens of ms of SDL's default buffer. Every buffer wakes the audio thread, and on a
// still title panel those wake-ups were a large share of the game's CPU at 512 frames.
constexpr int bufferFrames = 1024;
constexpr int outputChannels = 2;

void SDLCALL fillBuffer(void* userdata, Uint8* stream, int bytes)
{
    // Only the rate may differ from what was asked for: SDL converts anything else behind
    // our back, so the buffer always holds interleaved int16_t pairs.
    constexpr int bytesPerFrame = outputChannels * int(sizeof(std::int16_t));
    TMixer& mixer = static_cast<TAudioDevice*>(userdata)->mixer();
    mixer.waitForSound();
    mixer.mixInto(reinterpret_cast<std::int16_t*>(stream), bytes / bytesPerFrame);
}

// Where SDL's own audio thread asks for the buffers, it may wait in the callback while nothing
// sounds: the output runs dry and plays again from the next sound, which then has no queued
// silence ahead of it, so it starts no later than it would have. On a still title panel that
// thread sleeps instead of waking for every buffer. PipeWire asks from its own loop thread,
// which must not be held up, and a driver not known here may too: those are fed silence.
bool mayWaitWhileSilent(const char* driver)
{
    if (driver == nullptr)
        return false;
    for (const char* own : {"pulseaudio", "alsa", "disk", "dummy"})
    {
        if (std::strcmp(driver, own) == 0)
            return true;
    }
    return false;
}

// What the sound libraries write on standard error while the device opens is held in memory,
// so that the player reads our one line about it first; their lines follow it unchanged. Without a
// standard error or a memory file to hold it in, nothing is held and the order is theirs.
class THeldErrors
{
public:
    THeldErrors()
    {
        if (fcntl(STDERR_FILENO, F_GETFD) < 0)
            return;
        std::fflush(stderr);
        held_ = memfd_create("quorveldan-sound-messages", MFD_CLOEXEC);
        if (held_ < 0)
            return;
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ < 0 || dup2(held_, STDERR_FILENO) < 0)
            forget();
    }
    ~THeldErrors() { release(""); }
    THeldErrors(const THeldErrors&) = delete;
    THeldErrors& operator=(const THeldErrors&) = delete;

    // Standard error back as it was, then line, then what was held.
    void release(const std::string& line)
    {
        std::fflush(stderr);
        if (saved_ >= 0)
            dup2(saved_, STDERR_FILENO);
        writeAll(line.data(), line.size());
        if (saved_ >= 0 && lseek(held_, 0, SEEK_SET) == 0)
        {
            char buffer[4096];
            ssize_t got;
            while ((got = read(held_, buffer, sizeof buffer)) > 0)
                writeAll(buffer, std::size_t(got));
        }
        forget();
    }

private:
    static void writeAll(const char* bytes, std::size_t size)
    {
        while (size > 0)
        {
            const ssize_t put = write(STDERR_FILENO, bytes, size);
            if (put <= 0)
                return;  // standard error is gone: nothing left to tell
            bytes += put;
            size -= std::size_t(put);
        }
    }

    void forget()
    {
        if (saved_ >= 0)
            close(saved_);
        if (held_ >= 0)
            close(held_);
        saved_ = held_ = -1;
    }

    int held_ = -1;
    int saved_ = -1;
};

// snd_lib_error_handler_t: file, line, function, error number, printf format and values.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// libasound reports each step of its configuration that found no card (a dozen lines a player
// cannot act on, again each time SDL's device watcher looks) through an error handler that
// prints them; ours drops them. SDL loads the same library, so it is loaded here first to reach
// the handler, and kept, as SDL keeps its own. Without libasound there is nothing to quiet.
void quietAlsa()
{
    using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return;
    if (auto setHandler =
            reinterpret_cast<int (*)(THandler)>(dlsym(library, "snd_lib_error_set_handler")))
        setHandler(dropAlsaMessage);
}

}  // namespace

TAudioDevice::TAudioDevice()
{
    // No audio subsystem or no device is no error: the game plays on silently, its mixer at
    // the rate a device would most likely have had, and says so in one line.
    int rate = preferredRate;
    quietAlsa();
    THeldErrors held;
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
        device_ =
            SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ != 0)
            rate = obtained.freq;
    }
    held.release(device_ != 0 ? std::string()
                              : std::string("quorveldan: no sound device (") + SDL_GetError() +
                                    "): playing without sound\n");
    mixer_ = std::make_unique<TMixer>(rate);
    if (device_ == 0)
        return;
    waitsWhileSilent_ = mayWaitWhileSilent(SDL_GetCurrentAudioDriver());
    mixer_->allowWaiting(waitsWhileSilent_);
    SDL_PauseAudioDevice(device_, 0);
}

TAudioDevice::~TAudioDevice()
{
    // Closing waits for a running callback, so the mixer is not destroyed under it.
    if (device_ != 0)
        close();
}

void TAudioDevice::deviceRemoved(std::uint32_t deviceId)
{
    if (device_ == 0 || deviceId != device_)
        return;
    close();
    device_ = 0;
}

// SDL pauses and closes a device under the lock it holds around the callback: a callback
// waiting for a sound is let go first.
void TAudioDevice::pause(bool paused)
{
    if (device_ == 0)
        return;
    if (paused)
        mixer_->allowWaiting(false);
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    if (!paused)
        mixer_->allowWaiting(waitsWhileSilent_);
}

void TAudioDevice::close()
{
    mixer_->allowWaiting(false);
    SDL_CloseAudioDevice(device_);
}
