#include <platform/services/mixer.h>

#include <algorithm>
#include <cmath>

namespace
{
// Frames summed per pass of mixInto; the sums live on the audio thread's stack.
constexpr int blockFrames = 256;

// A volume or pan that is not finite (a NaN from a bad division upstream) mixes as 0 rather
// than turning the whole output into noise.
double finiteOrZero(float value)
{
    return std::isfinite(value) ? double(value) : 0.0;
}

bool isKnown(TChannel channel, std::size_t channelCount)
{
    return channel >= 1 && std::size_t(channel) <= channelCount;
}
}  // namespace

TChannel TMixer::allocateChannel()
{
    std::lock_guard lock(mutex_);
    channels_.emplace_back();
    return TChannel(channels_.size());
}

void TMixer::setChannelVolume(TChannel channel, float volume)
{
    std::lock_guard lock(mutex_);
    if (isKnown(channel, channels_.size()))
        channels_[channel - 1].volume = volume;
}

void TMixer::setChannelPan(TChannel channel, float pan)
{
    std::lock_guard lock(mutex_);
    if (isKnown(channel, channels_.size()))
        channels_[channel - 1].pan = pan;
}

float TMixer::channelVolume(TChannel channel) const
{
    std::lock_guard lock(mutex_);
    if (isKnown(channel, channels_.size()))
        return channels_[channel - 1].volume;
    return 0.0f;
}

float TMixer::channelPan(TChannel channel) const
{
    std::lock_guard lock(mutex_);
    if (isKnown(channel, channels_.size()))
        return channels_[channel - 1].pan;
    return 0.0f;
}

void TMixer::playSound(const TSoundPtr& sound, TChannel channel)
{
    if (!sound)
        return;
    {
        std::lock_guard lock(mutex_);
        if (channel == noChannel)
        {
            // A free slot, else the one that has played longest.
            const auto age = [](const TVoice& v) { return v.sound ? v.started : 0; };
            TVoice& voice = *std::min_element(oneShots_.begin(), oneShots_.end(),
                                              [&](const TVoice& a, const TVoice& b)
                                              { return age(a) < age(b); });
            voice = TVoice{};
            voice.sound = sound;
            voice.started = ++plays_;
        }
        else if (isKnown(channel, channels_.size()))
        {
            TVoice& voice = channels_[channel - 1];
            voice.sound = sound;
            voice.position = 0;
        }
    }
    soundStarted_.notify_one();
}

void TMixer::mixVoice(TVoice& voice, double* sum, int frames)
{
    if (!voice.sound)
        return;
    const double gain = std::fabs(finiteOrZero(voice.volume));
    const double pan = std::clamp(finiteOrZero(voice.pan), -1.0, 1.0);
    const double left = pan > 0.0 ? gain * (1.0 - pan) : gain;
    const double right = pan < 0.0 ? gain * (1.0 + pan) : gain;

    const int count = std::min(frames, voice.sound->frames() - voice.position);
    const std::int16_t* in = voice.sound->samples.data() + std::size_t(voice.position) * 2;
    for (int i = 0; i < count; ++i)
    {
        sum[2 * i] += in[2 * i] * left;
        sum[2 * i + 1] += in[2 * i + 1] * right;
    }
    voice.position += count;
    if (voice.position >= voice.sound->frames())
    {
        voice.sound.reset();
        voice.position = 0;
    }
}

void TMixer::mixInto(std::int16_t* out, int frames)
{
    std::lock_guard lock(mutex_);
    // Between sounds, where the output is fed all the same: silence without summing it.
    if (!sounding())
    {
        std::fill_n(out, std::size_t(std::max(frames, 0)) * 2, std::int16_t(0));
        return;
    }
    for (int done = 0; done < frames; done += blockFrames)
    {
        const int count = std::min(blockFrames, frames - done);
        // Summed in double: a finite float gain times any sample, added over every voice,
        // stays finite, so an unclamped volume can only saturate, never overflow.
        double sum[blockFrames * 2] = {};
        for (TVoice& voice : channels_)
            mixVoice(voice, sum, count);
        for (TVoice& voice : oneShots_)
            mixVoice(voice, sum, count);
        std::int16_t* block = out + std::size_t(done) * 2;
        for (int i = 0; i < count * 2; ++i)
            block[i] = muted_ ? std::int16_t(0)
                              : std::int16_t(std::lrint(std::clamp(sum[i], -32768.0, 32767.0)));
    }
}

void TMixer::setMuted(bool muted)
{
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool TMixer::muted() const
{
    std::lock_guard lock(mutex_);
    return muted_;
}

bool TMixer::sounding() const
{
    const auto plays = [](const TVoice& voice) { return voice.sound != nullptr; };
    return std::any_of(channels_.begin(), channels_.end(), plays) ||
           std::any_of(oneShots_.begin(), oneShots_.end(), plays);
}

void TMixer::waitForSound()
{
    std::unique_lock lock(mutex_);
    soundStarted_.wait_for(lock, longestWait, [this] { return !waitsAllowed_ || sounding(); });
}

void TMixer::allowWaiting(bool allowed)
{
    {
        std::lock_guard lock(mutex_);
        waitsAllowed_ = allowed;
    }
    soundStarted_.notify_all();
}
