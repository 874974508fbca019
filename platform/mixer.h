// platform/mixer.h
// Our own mixer: channels with a linear, unclamped volume and a pan.
// All methods but mixInto() run on the game thread; mixInto() runs on the audio thread.
// They share one mutex, held only while voices are stepped.
#pragma once

#include <platform/sound.h>

#include <cstdint>
#include <mutex>
#include <vector>

class TMixer
{
public:
    explicit TMixer(int rate = 48000) : rate_(rate) {}

    int rate() const { return rate_; }

    // An idle channel, volume 1, pan 0.
    TChannel allocateChannel();
    // Linear gain, not clamped: 0 is silent (the sound runs on); a negative volume sounds as
    // loud as its magnitude.
    void setChannelVolume(TChannel channel, float volume);
    // -1 .. +1: a positive pan scales the left side by 1 - pan, a negative one the right side
    // by 1 + pan.
    void setChannelPan(TChannel channel, float pan);
    float channelVolume(TChannel channel) const;
    float channelPan(TChannel channel) const;
    // On a channel: what plays there stops and the sound starts from its beginning. On
    // noChannel: a fresh channel (volume 1, pan 0) that frees itself when the sound ends, so
    // plays overlap. A null sound or an unknown channel does nothing.
    void playSound(const TSoundPtr& sound, TChannel channel);

    // Fills frames * 2 samples (left, right); the sum saturates at the int16_t range.
    void mixInto(std::int16_t* out, int frames);

private:
    struct TVoice
    {
        TSoundPtr sound;   // null when idle
        int position = 0;  // next frame
        float volume = 1.0f;
        float pan = 0.0f;
        bool oneShot = false;  // a fresh channel of playSound(sound, noChannel)
    };
    int rate_;
    mutable std::mutex mutex_;
    std::vector<TVoice> voices_;  // channel n is voices_[n - 1]
};
