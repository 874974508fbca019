// tests/headless_services_test.cpp
// What the replay and the game tests rely on from the headless services: the end of a script
// ends the game however it waits, and every sound is recorded as it started.
#include <platform/headless/headless_services.h>

#include <platform/virtual_keys.h>

#include <gtest/gtest.h>

#include <string>

TEST(HeadlessServices, EveryWaitAfterTheLastPassPressesEscape)
{
    THeadlessServices services;
    int asked = 0;
    services.beginPass = [&asked](TKeyboard&) { return ++asked <= 2; };
    for (int pass = 1; pass <= 2; ++pass)
    {
        EXPECT_EQ(services.waitFrameTimer(), 1);
        EXPECT_EQ(services.pass(), pass);
        EXPECT_EQ(services.keyHitCount(keyEscape), 0);
    }
    // A game that reads the press and waits again, or waits without reading it, is still
    // told to stop, and the caller is not asked for passes it has said it does not have.
    for (int wait = 0; wait < 3; ++wait)
    {
        EXPECT_EQ(services.waitFrameTimer(), 1);
        EXPECT_EQ(services.keyHitCount(keyEscape), 1) << wait;
        EXPECT_FALSE(services.isKeyDown(keyEscape));  // a tap, not a hold
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(services.pass(), 2);
}

TEST(HeadlessServices, SoundsAreRecordedByStemWithTheChannelAsTheyStart)
{
    THeadlessServices services;
    std::string error;
    const TSoundPtr bell = services.loadSound(QUORVELDAN_DATA_DIR "/bell.wav", error);
    ASSERT_TRUE(bell) << error;
    const TSoundPtr knock = services.loadSound(QUORVELDAN_DATA_DIR "/hit_edge.wav", error);
    ASSERT_TRUE(knock) << error;

    const TChannel channel = services.allocateChannel();
    services.setChannelVolume(channel, -0.25f);
    services.setChannelPan(channel, 0.4f);
    services.playSound(knock, channel);
    // Later changes leave a recorded sound as it was.
    services.setChannelVolume(channel, 0.75f);
    services.setChannelPan(channel, -0.4f);
    services.playSound(bell, noChannel);
    services.playSound(knock, channel);
    services.playSound(nullptr, channel);  // a sound that failed to load plays nothing

    const auto played = services.takePlayedSounds();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "hit_edge");
    EXPECT_EQ(played[0].channel, channel);
    EXPECT_EQ(played[0].volume, -0.25f);
    EXPECT_EQ(played[0].pan, 0.4f);
    EXPECT_EQ(played[1].name, "bell");
    EXPECT_EQ(played[1].channel, noChannel);
    EXPECT_EQ(played[1].volume, 1.0f);  // a fresh channel
    EXPECT_EQ(played[1].pan, 0.0f);
    EXPECT_EQ(played[2].name, "hit_edge");
    EXPECT_EQ(played[2].volume, 0.75f);
    EXPECT_EQ(played[2].pan, -0.4f);
    EXPECT_TRUE(services.takePlayedSounds().empty());  // taken means gone
}

TEST(HeadlessServices, OpenDisplaySizesTheFrameAsTheDesktopDoes)
{
    struct Case
    {
        int width, height, wantWidth, wantHeight;
        const char* what;
    };
    const Case cases[] = {
        {320, 200, 320, 200, "the size asked for"},
        {-5, 10, 0, 10, "a negative side counts as 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        THeadlessServices services;
        EXPECT_EQ(services.canvas().width(), 800);  // before any display
        EXPECT_EQ(services.canvas().height(), 600);
        TCanvas& frame = services.canvas();
        frame.setClearColor(255, 255, 255);
        frame.clearFrame();
        services.openDisplay(c.width, c.height, 16, 60);
        EXPECT_EQ(&services.canvas(), &frame);  // the same object, resized
        EXPECT_EQ(frame.width(), c.wantWidth);
        EXPECT_EQ(frame.height(), c.wantHeight);
        if (frame.width() > 0 && frame.height() > 0)
        {
            EXPECT_EQ(frame.pixel(0, 0), 0u);  // cleared to black
        }
    }
}
