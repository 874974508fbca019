// platform/headless/headless_services.h
// The game's services with no window, no sound device and no clock: keys are set by the
// caller before every pass, played sounds are recorded, the frame is drawn offscreen and the
// timer never waits. The replay program and the game tests run on these.
#pragma once

#include <platform/services.h>
#include <platform/services/keyboard.h>
#include <platform/services/mixer.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class THeadlessServices : public TServices
{
public:
    // A sound started during a pass, with the channel's volume and pan at that moment.
    struct TPlayedSound
    {
        std::string name;  // the file's stem: "bell" for data/bell.wav
        TChannel channel;
        float volume;
        float pan;
    };

    // Called by waitFrameTimer at the start of every pass to set that pass's keys; returning
    // false ends the run as an Escape press does.
    std::function<bool(TKeyboard&)> beginPass;
    // Called by presentFrame with the finished frame and the number of the pass (from 1).
    std::function<void(const TCanvas&, long long pass)> onPresent;

    // The sounds started since the last call.
    std::vector<TPlayedSound> takePlayedSounds();
    TKeyboard& keyboard() { return keyboard_; }
    // The passes begun so far; the current one while a pass runs.
    long long pass() const { return pass_; }

    // Sizes the frame as the desktop does; depth and rate mean nothing offscreen.
    void openDisplay(int width, int height, int, int) override { canvas_ = TCanvas(width, height); }
    void hideCursor() override {}
    // 800 x 600 from the start, so the game tests draw without opening a display.
    TCanvas& canvas() override { return canvas_; }
    void presentFrame(bool synchronised) override;

    TSoundPtr loadSound(const std::string& path, std::string& error) override;
    TChannel allocateChannel() override { return mixer_.allocateChannel(); }
    void setChannelVolume(TChannel channel, float volume) override;
    void setChannelPan(TChannel channel, float pan) override;
    void playSound(const TSoundPtr& sound, TChannel channel) override;

    void pauseSound(bool) override {}
    // Only remembered: nothing is heard here anyway, and the played sounds are recorded alike.
    void setMuted(bool muted) override { muted_ = muted; }
    bool muted() override { return muted_; }

    bool isKeyDown(int key) override { return keyboard_.isKeyDown(key); }
    int keyHitCount(int key) override { return keyboard_.keyHitCount(key); }

    bool windowAway() override { return false; }

    void createFrameTimer(int) override {}
    int waitFrameTimer() override;
    void sleepMs(int) override {}

private:
    TCanvas canvas_;
    TMixer mixer_;  // holds channel volumes and pans; never mixed
    TKeyboard keyboard_;
    std::vector<TPlayedSound> played_;
    std::map<const TSound*, std::string> soundNames_;
    long long pass_ = 0;
    bool ended_ = false;
    bool muted_ = false;
};
