#include <platform/headless/headless_services.h>

#include <platform/formats/wav_file.h>
#include <platform/virtual_keys.h>

#include <filesystem>

std::vector<THeadlessServices::TPlayedSound> THeadlessServices::takePlayedSounds()
{
    std::vector<TPlayedSound> played;
    played.swap(played_);
    return played;
}

void THeadlessServices::presentFrame(bool)
{
    // Drawn as a display would show it, so a replay pays for every frame the game draws.
    canvas_.takeChangedAreas();
    if (onPresent)
        onPresent(canvas_, pass_);
}

TSoundPtr THeadlessServices::loadSound(const std::string& path, std::string& error)
{
    TSoundPtr sound = readWavFile(path, mixer_.rate(), error);
    if (sound)
        soundNames_[sound.get()] = std::filesystem::path(path).stem().string();
    return sound;
}

void THeadlessServices::setChannelVolume(TChannel channel, float volume)
{
    mixer_.setChannelVolume(channel, volume);
}

void THeadlessServices::setChannelPan(TChannel channel, float pan)
{
    mixer_.setChannelPan(channel, pan);
}

void THeadlessServices::playSound(const TSoundPtr& sound, TChannel channel)
{
    if (!sound)
        return;
    const bool onChannel = channel != noChannel;
    played_.push_back({soundNames_[sound.get()], channel,
                       onChannel ? mixer_.channelVolume(channel) : 1.0f,
                       onChannel ? mixer_.channelPan(channel) : 0.0f});
}

int THeadlessServices::waitFrameTimer()
{
    // Once the caller has no more passes, every later wait presses Escape again, so the
    // game's loop ends however it asks.
    if (!ended_ && beginPass && beginPass(keyboard_))
    {
        ++pass_;
        return 1;
    }
    ended_ = true;
    keyboard_.tap(keyEscape);
    return 1;
}
