// platform/services/mixer.h
// Our own mixer: channels with a linear, unclamped volume and a pan, over sounds already at the
// mixer's rate. All methods but mixInto() and waitForSound() run on the game thread; those two
// run on the audio thread. They share one mutex, held only while voices are stepped.
#pragma once

#include <platform/sound.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// The rate the desktop asks the sound device for, and so the rate sounds are converted to
// as they load; the headless services mix (on paper) at it too.
constexpr int defaultMixRate = 48000;

class TMixer
{
public:
    explicit TMixer(int rate = defaultMixRate) : rate_(rate) {}

    int rate() const { return rate_; }

    // An idle channel, volume 1, pan 0.
    TChannel allocateChannel();
    // Linear gain, not clamped: 0 is silent (the sound runs on); a negative volume sounds as
    // loud as its magnitude.
    void setChannelVolume(TChannel channel, float volume);
    // -1 .. +1: a positive pan scales the left side by 1 - pan, a negative one the right side
    // by 1 + pan.
    void setChannelPan(TChannel channel, float pan);
    // The values as set, unclamped and unrounded; 0 for an unknown channel. A volume or pan
    // that is not finite is kept here but mixes as 0.
    float channelVolume(TChannel channel) const;
    float channelPan(TChannel channel) const;
    // On a channel: what plays there stops and the sound starts from its beginning; later
    // volume and pan changes apply as it plays. On noChannel: a fresh channel (volume 1,
    // pan 0) that frees itself when the sound ends, so plays overlap (at most 32 at once, the
    // oldest giving way). A null sound or an unknown channel does nothing.
    void playSound(const TSoundPtr& sound, TChannel channel);

    // Muted, the voices step on as they would and the output is silence.
    void setMuted(bool muted);
    bool muted() const;

    // Fills frames * 2 samples (left, right); the sum saturates at the int16_t range.
    void mixInto(std::int16_t* out, int frames);

    // Returns once a sound plays on some channel, at once while waits are not allowed (the
    // default) or when they stop being allowed, and after longestWait in any case: SDL holds
    // its device lock around the callback this waits in, and a path that takes that lock
    // without letting us know first (SDL_Quit in the fault handler, restoring the desktop's
    // mode) then waits that long at most. An output fed through it stops being fed, but for
    // a buffer of silence four times a second, while nothing sounds.
    void waitForSound();
    static constexpr std::chrono::milliseconds longestWait{250};
    // Whether waitForSound may block; disallowing it releases a waiting thread.
    void allowWaiting(bool allowed);

private:
    // Plays on noChannel beyond this many at once drop the oldest one.
    static constexpr int maxOneShots = 32;

    struct TVoice
    {
        TSoundPtr sound;   // null when idle
        int position = 0;  // next frame
        float volume = 1.0f;
        float pan = 0.0f;
        std::uint64_t started = 0;  // a one-shot's play order, to find the oldest
    };
    static void mixVoice(TVoice& voice, double* sum, int frames);
    bool sounding() const;  // under mutex_

    int rate_;
    mutable std::mutex mutex_;
    std::condition_variable soundStarted_;
    bool waitsAllowed_ = false;
    std::vector<TVoice> channels_;              // channel n is channels_[n - 1]
    std::array<TVoice, maxOneShots> oneShots_;  // the fresh channels of noChannel plays
    std::uint64_t plays_ = 0;
    bool muted_ = false;
};
