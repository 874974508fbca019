// tests/headless_services_test.cpp
// What the headless services promise beyond the game's own use of them.
#include <platform/headless/headless_services.h>

#include <gtest/gtest.h>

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
