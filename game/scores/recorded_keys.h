// game/scores/recorded_keys.h
// The bar keys between the game and its services: noted as the game saw them, for a
// recording, or given from one, to play it again.
#pragma once

#include <game/scores/recording.h>

#include <platform/forwarding_services.h>

#include <cstdint>

// The bit of a bar key (A, Z, Up, Down); 0 for any other key.
std::uint8_t BarKeyBit(int key);

// Notes the bar keys the game found held during the current pass, which starts with
// waitFrameTimer.
class TBarKeyWatch : public TForwardingServices
{
public:
    using TForwardingServices::TForwardingServices;

    bool isKeyDown(int key) override;
    int waitFrameTimer() override;
    std::uint8_t Seen() const { return seen_; }

private:
    std::uint8_t seen_ = 0;
};

// Gives a recording's keys, one tick each pass from the first waitFrameTimer on; when it has
// none left, Escape is pressed. Of the inner services' keys only Escape comes through, and the
// window is never away: a game played again neither pauses nor starts another.
class TRecordedKeys : public TForwardingServices
{
public:
    // recording must outlive this.
    TRecordedKeys(TServices& inner, const TRecording& recording)
        : TForwardingServices(inner), cursor_(recording)
    {
    }

    bool isKeyDown(int key) override { return (keys_ & BarKeyBit(key)) != 0; }
    int keyHitCount(int key) override;
    bool windowAway() override { return false; }
    int waitFrameTimer() override;

private:
    TRecordingCursor cursor_;
    std::uint8_t keys_ = 0;
    bool ended_ = false;
};
