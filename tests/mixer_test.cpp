#include <platform/services/mixer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
// frames of the same left, right pair.
TSoundPtr constantSound(int frames, int left, int right)
{
    auto sound = std::make_shared<TSound>();
    sound->rate = 48000;
    for (int i = 0; i < frames; ++i)
    {
        sound->samples.push_back(std::int16_t(left));
        sound->samples.push_back(std::int16_t(right));
    }
    return sound;
}

// Frame i is (step * (i + 1), -step * (i + 1)), so a frame's value tells where it came from.
TSoundPtr rampSound(int frames, int step)
{
    auto sound = std::make_shared<TSound>();
    sound->rate = 48000;
    for (int i = 1; i <= frames; ++i)
    {
        sound->samples.push_back(std::int16_t(step * i));
        sound->samples.push_back(std::int16_t(-step * i));
    }
    return sound;
}

std::vector<std::int16_t> mix(TMixer& mixer, int frames)
{
    std::vector<std::int16_t> out(std::size_t(frames) * 2, 12345);  // mixInto must overwrite
    mixer.mixInto(out.data(), frames);
    return out;
}

std::vector<std::int16_t> frames(std::initializer_list<int> leftRight)
{
    return std::vector<std::int16_t>(leftRight.begin(), leftRight.end());
}
}  // namespace

TEST(Mixer, VolumeAndPanLaw)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float volume, pan;
        int wantLeft, wantRight;
        const char* what;
    };
    // The sound is (10000, -8000): different sides, so a swapped side shows.
    const Case cases[] = {
        {0.5f, 0.0f, 5000, -4000, "half volume"},
        {-0.5f, 0.0f, 5000, -4000, "a negative volume as loud as its magnitude"},
        {-0.0123f, 0.0f, 123, -98, "a knock's small negative volume"},
        {2.0f, 0.0f, 20000, -16000, "above 1 amplifies"},
        {1.0f, 0.4f, 6000, -8000, "pan +0.4: left at 60 %, right at the volume"},
        {1.0f, -0.4f, 10000, -4800, "pan -0.4: the mirror"},
        {-0.5f, 0.4f, 3000, -4000, "negative volume and pan together"},
        {1.0f, 1.0f, 0, -8000, "full right"},
        {1.0f, 3.0f, 0, -8000, "pan beyond 1 clamped for the law only"},
        {1.0f, -7.0f, 10000, 0, "pan beyond -1 clamped for the law only"},
        {nan, 0.0f, 0, 0, "NaN volume silent"},
        {-inf, 0.0f, 0, 0, "infinite volume silent"},
        {1.0f, nan, 10000, -8000, "NaN pan centred"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TMixer mixer;
        const TChannel channel = mixer.allocateChannel();
        mixer.setChannelVolume(channel, c.volume);
        mixer.setChannelPan(channel, c.pan);
        mixer.playSound(constantSound(4, 10000, -8000), channel);
        EXPECT_EQ(mix(mixer, 2), frames({c.wantLeft, c.wantRight, c.wantLeft, c.wantRight}));
        // The replay's trace prints what the channel holds, so the getters give it back raw.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mixer.channelVolume(channel)),
                  std::bit_cast<std::uint32_t>(c.volume));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mixer.channelPan(channel)),
                  std::bit_cast<std::uint32_t>(c.pan));
    }
}

TEST(Mixer, NewChannelsAndUnknownHandles)
{
    TMixer mixer;
    EXPECT_EQ(mix(mixer, 2), frames({0, 0, 0, 0}));  // nothing allocated yet
    EXPECT_EQ(mixer.allocateChannel(), 1);
    const TChannel second = mixer.allocateChannel();
    EXPECT_EQ(second, 2);
    EXPECT_EQ(mixer.channelVolume(second), 1.0f);
    EXPECT_EQ(mixer.channelPan(second), 0.0f);
    EXPECT_EQ(mix(mixer, 2), frames({0, 0, 0, 0}));  // idle

    const TSoundPtr sound = constantSound(4, 100, 100);
    for (TChannel unknown : {-1, 3, 1000})
    {
        SCOPED_TRACE(unknown);
        mixer.setChannelVolume(unknown, 5.0f);
        mixer.setChannelPan(unknown, 0.5f);
        mixer.playSound(sound, unknown);
        EXPECT_EQ(mixer.channelVolume(unknown), 0.0f);
        EXPECT_EQ(mixer.channelPan(unknown), 0.0f);
    }
    mixer.setChannelVolume(noChannel, 5.0f);  // not a channel to set
    mixer.playSound(nullptr, second);
    mixer.playSound(nullptr, noChannel);
    EXPECT_EQ(mix(mixer, 2), frames({0, 0, 0, 0}));
    EXPECT_EQ(mixer.channelVolume(1), 1.0f);
}

TEST(Mixer, PlayOnAChannelRestartsIt)
{
    TMixer mixer;
    const TChannel channel = mixer.allocateChannel();
    const TSoundPtr sound = rampSound(4, 100);
    mixer.playSound(sound, channel);
    EXPECT_EQ(mix(mixer, 3), frames({100, -100, 200, -200, 300, -300}));
    mixer.playSound(sound, channel);  // from the start, and not on top of the old play
    EXPECT_EQ(mix(mixer, 5), frames({100, -100, 200, -200, 300, -300, 400, -400, 0, 0}));
    EXPECT_EQ(mix(mixer, 1), frames({0, 0}));  // ended: idle until played again
    mixer.playSound(sound, channel);
    EXPECT_EQ(mix(mixer, 1), frames({100, -100}));
}

TEST(Mixer, ChangesApplyWhilePlayingAndSilenceRunsOn)
{
    TMixer mixer;
    const TChannel channel = mixer.allocateChannel();
    mixer.setChannelVolume(channel, 0.0f);
    mixer.playSound(rampSound(6, 100), channel);
    EXPECT_EQ(mix(mixer, 2), frames({0, 0, 0, 0}));
    mixer.setChannelVolume(channel, 1.0f);  // the sound went on at volume 0
    EXPECT_EQ(mix(mixer, 2), frames({300, -300, 400, -400}));
    mixer.setChannelPan(channel, 1.0f);
    EXPECT_EQ(mix(mixer, 2), frames({0, -500, 0, -600}));
}

TEST(Mixer, MutedTheSoundsRunOnUnheard)
{
    TMixer mixer;
    const TChannel channel = mixer.allocateChannel();
    mixer.playSound(rampSound(6, 100), channel);
    mixer.setMuted(true);
    mixer.playSound(rampSound(6, 10), noChannel);  // a one-shot started while muted
    EXPECT_EQ(mix(mixer, 2), frames({0, 0, 0, 0}));
    mixer.setMuted(false);
    EXPECT_EQ(mix(mixer, 2), frames({330, -330, 440, -440}));
    EXPECT_FALSE(mixer.muted());
}

TEST(Mixer, NullChannelPlaysOverlapAndFreeThemselves)
{
    TMixer mixer;
    const TSoundPtr sound = rampSound(4, 100);
    mixer.playSound(sound, noChannel);
    EXPECT_EQ(mix(mixer, 2), frames({100, -100, 200, -200}));
    mixer.playSound(sound, noChannel);
    EXPECT_EQ(mix(mixer, 4), frames({300 + 100, -300 - 100, 400 + 200, -400 - 200,  //
                                     300, -300, 400, -400}));
    EXPECT_EQ(mix(mixer, 1), frames({0, 0}));
    // Slots freed by ended plays are used again: far more plays than the cap, one by one.
    for (int i = 0; i < 100; ++i)
    {
        mixer.playSound(sound, noChannel);
        ASSERT_EQ(mix(mixer, 4), frames({100, -100, 200, -200, 300, -300, 400, -400}));
    }
}

TEST(Mixer, PlaysBeyondTheCapDropTheOldest)
{
    TMixer mixer;
    // The oldest still playing, and the loudest, sits in the second slot: the first is freed.
    mixer.playSound(constantSound(1, 0, 0), noChannel);
    mixer.playSound(constantSound(10, 1000, 1000), noChannel);
    EXPECT_EQ(mix(mixer, 1), frames({1000, 1000}));
    const TSoundPtr quiet = constantSound(10, 1, -1);
    for (int i = 0; i < 32; ++i)
        mixer.playSound(quiet, noChannel);
    EXPECT_EQ(mix(mixer, 1), frames({32, -32}));
}

TEST(Mixer, SumSaturatesInsteadOfWrapping)
{
    struct Case
    {
        int left, right;  // of each of two overlapping plays
        float volume;     // of a channel playing the same sound too
        int wantLeft, wantRight;
        const char* what;
    };
    const Case cases[] = {
        {30000, -30000, 0.0f, 32767, -32768, "two loud plays"},
        {20000, -20000, 1.0f, 32767, -32768, "three plays"},
        {10000, -10000, 1e30f, 32767, -32768, "a huge volume"},
        {-32768, 32767, -std::numeric_limits<float>::max(), -32768, 32767, "the largest volume"},
        {10000, -5000, 0.5f, 25000, -12500, "in range, untouched"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TMixer mixer;
        const TChannel channel = mixer.allocateChannel();
        const TSoundPtr sound = constantSound(2, c.left, c.right);
        mixer.setChannelVolume(channel, c.volume);
        mixer.playSound(sound, channel);
        mixer.playSound(sound, noChannel);
        mixer.playSound(sound, noChannel);
        EXPECT_EQ(mix(mixer, 1), frames({c.wantLeft, c.wantRight}));
    }
}

TEST(Mixer, LongMixSpansSeveralBlocksInOrder)
{
    TMixer mixer;
    mixer.playSound(rampSound(700, 1), noChannel);
    const std::vector<std::int16_t> out = mix(mixer, 1000);
    for (int i = 0; i < 1000; ++i)
    {
        const int want = i < 700 ? i + 1 : 0;
        ASSERT_EQ(out[2 * i], want) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], -want) << "frame " << i;
    }
}

// Built with -DQUORVELDAN_TSAN=ON this shows the audio and game threads share safely.
TEST(Mixer, AudioThreadMixesWhileTheGameChangesChannels)
{
    TMixer mixer;
    const TChannel channel = mixer.allocateChannel();
    const TSoundPtr sound = rampSound(64, 10);
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            std::vector<std::int16_t> out(2 * 48);
            while (!done.load())
                mixer.mixInto(out.data(), 48);
        });
    for (int i = 0; i < 2000; ++i)
    {
        mixer.setChannelVolume(channel, float(i % 7) - 3.0f);
        mixer.setChannelPan(channel, float(i % 5) / 2.0f - 1.0f);
        mixer.playSound(sound, i % 3 ? channel : noChannel);
        if (i % 500 == 0)
            mixer.allocateChannel();
        EXPECT_EQ(mixer.channelVolume(channel), float(i % 7) - 3.0f);
    }
    done = true;
    audio.join();
}

// The audio thread's wait ends with the first sound after it began, or when waits stop being
// allowed; while they are not, it does not wait at all; and no wait lasts for ever.
TEST(Mixer, WaitForSoundEndsOnAPlayOrWhenWaitsStop)
{
    TMixer mixer;
    mixer.waitForSound();  // not allowed yet: returns at once
    mixer.allowWaiting(true);
    mixer.waitForSound();  // nothing sounds and nobody lets it go: back after the longest wait
    const TChannel channel = mixer.allocateChannel();
    const TSoundPtr sound = constantSound(48, 100, 100);
    std::atomic<int> mixes{0};
    std::thread audio(
        [&]
        {
            for (int wait = 0; wait < 3; ++wait)
            {
                mixer.waitForSound();
                mix(mixer, 48);  // the whole sound: nothing sounds afterwards
                ++mixes;
            }
        });
    // A play on a channel, then a one-shot, each ends one wait; the third ends when waits stop.
    const auto waitUntil = [&](int done)
    {
        while (mixes.load() < done)
            std::this_thread::yield();
    };
    mixer.playSound(sound, channel);
    waitUntil(1);
    mixer.playSound(sound, noChannel);
    waitUntil(2);
    mixer.allowWaiting(false);
    audio.join();
    EXPECT_EQ(mixes.load(), 3);
}
