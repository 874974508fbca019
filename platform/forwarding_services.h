// platform/forwarding_services.h
// Services that pass every call on to other services: a base for the ones that change a few.
#pragma once

#include <platform/services.h>

// Every override hands its arguments to inner_ unchanged and returns what inner_ returns. A
// subclass overrides only the calls it alters and can still reach the wrapped services through
// inner_ for everything else.
class TForwardingServices : public TServices
{
public:
    // inner must outlive this.
    explicit TForwardingServices(TServices& inner) : inner_(inner) {}

    void openDisplay(int width, int height, int depth, int rate) override
    {
        inner_.openDisplay(width, height, depth, rate);
    }
    void hideCursor() override { inner_.hideCursor(); }
    // Returns inner_'s canvas by reference, so drawing through the wrapper draws on the wrapped
    // services' frame.
    TCanvas& canvas() override { return inner_.canvas(); }
    void presentFrame(bool synchronised) override { inner_.presentFrame(synchronised); }

    // error is filled only by inner_; this layer neither sets nor clears it.
    TSoundPtr loadSound(const std::string& path, std::string& error) override
    {
        return inner_.loadSound(path, error);
    }
    TChannel allocateChannel() override { return inner_.allocateChannel(); }
    void setChannelVolume(TChannel channel, float volume) override
    {
        inner_.setChannelVolume(channel, volume);
    }
    void setChannelPan(TChannel channel, float pan) override { inner_.setChannelPan(channel, pan); }
    void playSound(const TSoundPtr& sound, TChannel channel) override
    {
        inner_.playSound(sound, channel);
    }
    void pauseSound(bool paused) override { inner_.pauseSound(paused); }
    void setMuted(bool muted) override { inner_.setMuted(muted); }
    bool muted() override { return inner_.muted(); }

    bool isKeyDown(int key) override { return inner_.isKeyDown(key); }
    int keyHitCount(int key) override { return inner_.keyHitCount(key); }
    bool windowAway() override { return inner_.windowAway(); }

    void createFrameTimer(int rate) override { inner_.createFrameTimer(rate); }
    int waitFrameTimer() override { return inner_.waitFrameTimer(); }
    void sleepMs(int ms) override { inner_.sleepMs(ms); }

protected:
    // Being a reference, this member makes the class impossible to copy-assign or reseat. It is
    // protected so subclasses can call the wrapped services directly.
    TServices& inner_;
};
