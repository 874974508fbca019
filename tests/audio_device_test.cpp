// The sound output on SDL's disk driver, which writes every buffer it is given to a file at the
// pace a real device would take them: what the file holds is what a player would hear.
#include <platform/sdl/audio_device.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;

constexpr int soundFrames = 4800;
constexpr std::ptrdiff_t bufferSamples = 1024 * 2;  // the device's buffer, as the game opens it

TSoundPtr steadySound(int rate, std::int16_t level)
{
    auto sound = std::make_shared<TSound>();
    sound->rate = rate;
    sound->samples.assign(std::size_t(soundFrames) * 2, level);
    return sound;
}

class AudioDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file_ =
            std::filesystem::path(::testing::TempDir()) /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        // A buffer every millisecond: a device still fed while silent fills the file fast.
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        device_ = std::make_unique<TAudioDevice>();
        ASSERT_TRUE(device_->isOpen()) << SDL_GetError();
    }
    void TearDown() override
    {
        device_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::filesystem::remove(file_);
    }

    // What the device was fed so far; its last buffer may not be in the file before it closes.
    std::vector<std::int16_t> written() const
    {
        std::ifstream in(file_, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
        if (!samples.empty())
            std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
        return samples;
    }

    // Plays a sound at level and waits (at most 10 s, for a busy machine) until all of it but
    // the last buffer is in the file.
    void play(std::int16_t level)
    {
        TMixer& mixer = device_->mixer();
        mixer.playSound(steadySound(mixer.rate(), level), noChannel);
        for (auto until = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms))
        {
            const auto samples = written();
            if (std::count(samples.begin(), samples.end(), level) >=
                soundFrames * 2 - bufferSamples)
                return;
        }
        ADD_FAILURE() << "the sound at " << level << " never came out";
    }

    std::filesystem::path file_;
    std::unique_ptr<TAudioDevice> device_;
};

TEST_F(AudioDevice, FedOnlyWhileSomethingSounds)
{
    constexpr auto gap = 300ms;
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(gap);
    play(1000);
    const auto firstOut = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(gap);
    play(2000);
    const auto secondOut = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(gap);
    device_.reset();
    const auto closed = std::chrono::steady_clock::now();

    // Fed a buffer a millisecond, each 300 ms of silence would be some 300 buffers; without
    // the feeding, only the silence SDL writes while the device opens paused, the rest of each
    // sound's last buffer, a buffer each time the callback's wait runs out, and the one buffer
    // the callback let go at closing fills. The waits that ran out are counted over the spans
    // as they really lasted: a busy machine sleeps longer than it was asked to.
    const auto waitsOut = [](std::chrono::steady_clock::duration span)
    { return std::ptrdiff_t(span / TMixer::longestWait) + 1; };
    const auto samples = written();
    const auto first = std::find(samples.begin(), samples.end(), 1000);
    const auto lastOfFirst = std::find(first, samples.end(), 0);
    const auto second = std::find(lastOfFirst, samples.end(), 2000);
    const auto lastOfSecond = std::find(second, samples.end(), 0);
    ASSERT_NE(lastOfSecond, samples.end());
    EXPECT_EQ(lastOfFirst - first, soundFrames * 2);
    EXPECT_EQ(lastOfSecond - second, soundFrames * 2);
    EXPECT_LE(first - samples.begin(), (2 + waitsOut(firstOut - start)) * bufferSamples);
    EXPECT_LT(second - lastOfFirst, (1 + waitsOut(secondOut - firstOut)) * bufferSamples);
    EXPECT_LT(samples.end() - lastOfSecond, (2 + waitsOut(closed - secondOut)) * bufferSamples);
}

TEST_F(AudioDevice, PausesAndClosesWhileWaitingForASound)
{
    // Each step would hang on a callback left waiting under SDL's device lock.
    std::this_thread::sleep_for(50ms);
    device_->pause(true);
    std::this_thread::sleep_for(50ms);
    device_->pause(false);
    play(1000);
    std::this_thread::sleep_for(50ms);
    device_.reset();
    const auto samples = written();
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 1000), soundFrames * 2);
}

}  // namespace
