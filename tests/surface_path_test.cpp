// tests/surface_path_test.cpp
// A surface path whose window has no surface for a while: the frames left out, the next one
// sent whole, and two seconds of none taken for a lost display. Which of its presents wait
// for the refresh.
#include <platform/sdl/lost_display.h>
#include <platform/sdl/surface_path.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

constexpr int frameWidth = 8;
constexpr int frameHeight = 6;
constexpr int framesInTwoSeconds = 125;

// A window whose surface comes and goes as the test says; what went out is counted.
class TFakeSurfacePath : public TSurfacePath
{
public:
    explicit TFakeSurfacePath(const TCanvas& frame, TRetracePacer::TRetrace* retrace = nullptr)
        : TSurfacePath(frame, retrace),
          screen_(SDL_CreateRGBSurfaceWithFormat(0, frameWidth, frameHeight, 32,
                                                 SDL_PIXELFORMAT_RGB888),
                  SDL_FreeSurface)
    {
    }

    bool hasSurface = true;
    int wholeSends = 0;
    int areaSends = 0;

private:
    SDL_Surface* surface() override { return hasSurface ? screen_.get() : nullptr; }
    void send(const SDL_Surface&, const SDL_Rect* rects, int) override
    {
        ++(rects == nullptr ? wholeSends : areaSends);
    }

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> screen_;
};

// Answers at once; counts the waits.
class TCountingRetrace : public TRetracePacer::TRetrace
{
public:
    int waits = 0;

    bool ask() override { return true; }
    TAnswer waitUntil(std::int64_t) override
    {
        ++waits;
        return TAnswer::came;
    }
};

}  // namespace

TEST(SurfacePath, FramesWithoutASurfaceAreLeftOutAndTheNextGoesOutWhole)
{
    TCanvas frame{frameWidth, frameHeight};
    TFakeSurfacePath path(frame);
    path.present(frame.takeChangedAreas(), true, true);
    path.present({}, false, true);
    ASSERT_EQ(path.wholeSends, 1);
    ASSERT_EQ(path.areaSends, 1);

    path.hasSurface = false;
    for (int i = 0; i < framesInTwoSeconds; ++i)
        path.present({{{1, 2}, 0, 4}}, false, true);
    EXPECT_EQ(path.wholeSends + path.areaSends, 2) << "nothing goes out without a surface";
    path.hasSurface = true;
    path.present({}, false, true);
    EXPECT_EQ(path.wholeSends, 2) << "the areas the frames left out changed, so all of it";
    path.present({}, false, true);
    EXPECT_EQ(path.wholeSends, 2);
    EXPECT_EQ(path.areaSends, 2);
}

TEST(SurfacePath, TwoSecondsWithoutASurfaceLoseTheDisplay)
{
    TCanvas frame{frameWidth, frameHeight};
    TFakeSurfacePath path(frame);
    path.hasSurface = false;
    for (int i = 0; i < framesInTwoSeconds; ++i)
        ASSERT_NO_THROW(path.present({}, false, true)) << "frame " << i + 1;
    EXPECT_THROW(path.present({}, false, true), TDisplayLost);
}

TEST(SurfacePath, WhatGoesOutWaitsForTheRefreshAndAStillFrameLeftOutDoesNot)
{
    TCanvas frame{frameWidth, frameHeight};
    TCountingRetrace retrace;
    TFakeSurfacePath path(frame, &retrace);
    path.present(frame.takeChangedAreas(), true, true);  // the first waits for nothing
    path.present({{{1, 2}, 0, 4}}, false, true);
    // A second of a still picture: the presents of no rows, then the throttle's.
    for (int i = 0; i < 60; ++i)
        path.present({}, false, true);
    const int sends = path.wholeSends + path.areaSends;
    ASSERT_LT(sends, 62) << "the throttle left some out";
    EXPECT_EQ(retrace.waits, sends - 1) << "each that went out after the first, no other";
    path.present({{{1, 2}, 0, 4}}, false, false);
    EXPECT_EQ(retrace.waits, sends - 1) << "unsynchronised";
}
