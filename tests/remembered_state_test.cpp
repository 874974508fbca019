// What the game remembers between runs: the file read back as written, anything else taken for
// no file at all, and a window from another desktop fitted to this one.
#include <tests/support/temp_folder.h>

#include <platform/storage/display_place.h>
#include <platform/storage/remembered_state.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Differs from the default in its display and sound settings; the negative x leaves the window
// partly off the desktop's left edge, and the format must carry it back as "-20".
TRememberedState windowedAndMuted()
{
    TRememberedState state;
    state.display.fullScreen = false;
    state.display.window = TWindowRect{-20, 35, 640, 400};
    state.muted = true;
    return state;
}

}  // namespace

TEST(RememberedState, WrittenAndReadBack)
{
    TRememberedState fullWithWindow;
    fullWithWindow.display.window = TWindowRect{0, 0, 800, 600};
    // The default state, this one, and a full-screen state that still keeps a window must each
    // come back equal after formatting and parsing, so a full-screen state keeps its window
    // rectangle.
    for (const TRememberedState& state : {TRememberedState{}, windowedAndMuted(), fullWithWindow})
    {
        const std::string text = FormatRememberedState(state);
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseRememberedState(text), state);
    }
    // The exact text fixes the layout: a header naming version 1, then display, window and sound
    // lines in that order, each ending in a newline.
    EXPECT_EQ(FormatRememberedState(windowedAndMuted()),
              "quorveldan state 1\ndisplay window\nwindow -20 35 640 400\nsound muted\n");
}

TEST(RememberedState, AnythingElseIsNoStateAtAll)
{
    // Each text must parse to the default state as a whole, never to part of one: a wrong header
    // or version, a missing field, a bad number (too few, zero, huge, signed, trailing letters),
    // lines out of order or repeated, a misspelt word, a doubled space, CRLF endings, or no final
    // newline.
    const char* damaged[] = {
        "",
        "quorveldan state 1\n",
        "quorveldan state 2\ndisplay window\nsound muted\n",  // a later version's
        "quorveldan scores 1\nentries 0\n",                   // another file of ours
        "[Window]\nFullscreen=false\n",                       // another program's
        "quorveldan state 1\ndisplay window\nsound muted",    // cut short
        "quorveldan state 1\ndisplay window\nwindow 1 2 640\nsound muted\n",
        "quorveldan state 1\ndisplay window\nwindow 1 2 0 400\nsound muted\n",
        "quorveldan state 1\ndisplay window\nwindow 1 2 640 99999999\nsound muted\n",
        "quorveldan state 1\ndisplay window\nwindow 1 2 +640 400\nsound muted\n",
        "quorveldan state 1\ndisplay window\nwindow 1 2 640 400x\nsound muted\n",
        "quorveldan state 1\ndisplay window\nsound muted\nwindow 1 2 640 400\n",  // out of order
        "quorveldan state 1\ndisplay window\ndisplay window\nsound muted\n",
        "quorveldan state 1\ndisplay windowed\nsound muted\n",
        "quorveldan state 1\ndisplay window\nsound  muted\n",
        "quorveldan state 1\r\ndisplay window\r\nsound muted\r\n",
        "quorveldan state 1\ndisplay window\nsound muted\nsound muted\n",
    };
    for (const char* text : damaged)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseRememberedState(text), TRememberedState{});
    }
}

TEST(RememberedState, KeptInTheStateFolder)
{
    EXPECT_EQ(gameStateFolder("/s", "/h"), "/s/quorveldan");
    // A relative base is passed over, and the folder is placed under the home folder's
    // .local/state.
    EXPECT_EQ(gameStateFolder("relative", "/h"), "/h/.local/state/quorveldan");
    // With neither base known there is no folder: an empty string.
    EXPECT_EQ(gameStateFolder(nullptr, nullptr), "");

    const TTempFolder temp;
    const std::string folder = temp.folder() + "/state/quorveldan";
    // A folder not yet made reads as the default state, just as a damaged file does.
    EXPECT_EQ(LoadRememberedState(folder), TRememberedState{}) << "no folder yet";
    std::string why;
    ASSERT_TRUE(SaveRememberedState(folder, windowedAndMuted(), why)) << why;
    EXPECT_EQ(LoadRememberedState(folder), windowedAndMuted());
    // A file grown past anything the game writes is not read.
    std::ofstream(folder + "/state.txt", std::ios::app) << std::string(5000, '#');
    EXPECT_EQ(LoadRememberedState(folder), TRememberedState{});

    // A folder that cannot be made tells why.
    std::ofstream(temp.folder() + "/file") << "x";
    // A plain file stands where a folder is needed, so the save returns false and fills why.
    EXPECT_FALSE(SaveRememberedState(temp.folder() + "/file/quorveldan", TRememberedState{}, why));
    EXPECT_FALSE(why.empty());
}

TEST(FitWindow, OnTheDesktopAsItIsNow)
{
    struct Case
    {
        TWindowRect window, want;
        const char* what;
    };
    const Case cases[] = {
        {{100, 80, 640, 400}, {100, 80, 640, 400}, "on the desktop: as it was"},
        {{1500, 900, 640, 400}, {640, 368, 640, 400}, "on a monitor since unplugged: moved back"},
        {{-50, -30, 640, 400}, {0, 0, 640, 400}, "above and left of the desktop"},
        {{10, 10, 2560, 1440}, {0, 0, 1280, 768}, "larger than the desktop: cut to it"},
        {{10, 10, 100, 50}, {10, 10, 320, 240}, "smaller than the least window"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // On a 1280 by 768 desktop with a least window of 320 by 240, a window past the far edges
        // is moved back until its edge meets the desktop's (x 1500 becomes 1280 - 640 = 640, y 900
        // becomes 768 - 400 = 368). Negative corners go to 0, an oversized window is cut to the
        // desktop at 0,0, and a small one grows to the least size while keeping its corner.
        EXPECT_EQ(fitWindow(c.window, 1280, 768, 320, 240), c.want);
    }
}
