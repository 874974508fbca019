// A game of the table played again to be watched: the mark drawn over its frames and nothing
// else changed, the pause and the fast play that leave the game as it was recorded, and the
// last frame held at the end.
#include <tests/support/game_fixture.h>

#include <game/run_game.h>
#include <game/scores/recorded_keys.h>
#include <game/scores/recording_check.h>
#include <game/scores/watch_services.h>

#include <platform/virtual_keys.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using TFrame = std::vector<std::uint32_t>;

// The mark's box with its frame: the only pixels the mark may change.
constexpr int markLeft = 3, markTop = 3, markRight = 94, markBottom = 104;
// The progress bar's inside, one row of it.
constexpr int barRow = 95, barLeft = 10, barRight = 87;

TScoreEntry recordedEntry()
{
    TScoreEntry entry;
    entry.score = 2300;
    entry.when = "2026-12-16 14:02";
    entry.name = "alice";
    entry.recording.emplace();
    entry.recording->Append(0, 30);
    entry.recording->Append(heldUp, 100);
    entry.recording->Append(0, 12);
    entry.recording->Append(heldA | heldUp, 400);
    return entry;
}

TFrame pixelsOf(const TCanvas& canvas)
{
    return {canvas.pixels(), canvas.pixels() + std::size_t(canvas.width()) * canvas.height()};
}

bool inMark(int x, int y)
{
    return x >= markLeft && x <= markRight && y >= markTop && y <= markBottom;
}

// What one run showed: the frames of the passes asked for, and every present's pass.
struct TShown
{
    std::map<long long, TFrame> frames;
    std::vector<long long> presents;
    std::int64_t played = 0;
    float leftY = 0, rightY = 0;
    std::int32_t score = 0;
};

struct TWatchRig
{
    TWatchRig() : entry(recordedEntry())
    {
        std::filesystem::current_path(QUORVELDAN_BUILD_DIR);
        std::string why;
        const int sizes[] = {18, 12};
        fonts = loadFonts("data/gothic.ttf", sizes, why);
        EXPECT_EQ(fonts.size(), 2u) << why;
    }

    // The entry played on headless services, through the watch or as the check plays it;
    // keysAt(pass, keyboard) sets the keys before that pass (a pass of the headless services,
    // which begins with a real wait), and passes past limit end the run.
    TShown run(bool watched, const std::set<long long>& keep,
               const std::function<void(long long, TKeyboard&)>& keysAt = {},
               long long limit = 100000)
    {
        TShown shown;
        THeadlessServices headless;
        headless.beginPass = [&](TKeyboard& keyboard)
        {
            const long long pass = headless.pass() + 1;  // the pass about to begin
            if (keysAt)
                keysAt(pass, keyboard);
            return pass <= limit;
        };
        headless.onPresent = [&](const TCanvas& canvas, long long pass)
        {
            shown.presents.push_back(pass);
            if (keep.count(pass) != 0)
                shown.frames[pass] = pixelsOf(canvas);
        };
        TRunHooks hooks;
        auto note = [&shown](TGame& game)
        {
            shown.leftY = game.leftY;
            shown.rightY = game.rightY;
            shown.score = game.score;
        };
        if (watched)
        {
            TWatchServices services(headless, entry, 3, fonts[0].get(), fonts[1].get());
            hooks.afterUpdate = [&](TGame& game)
            {
                services.TickPlayed();
                shown.played = services.Played();
                note(game);
            };
            RunProgram(services, hooks, StartOf(*entry.recording));
        }
        else
        {
            TRecordedKeys services(headless, *entry.recording);
            hooks.afterUpdate = [&](TGame& game)
            {
                ++shown.played;
                note(game);
            };
            RunProgram(services, hooks, StartOf(*entry.recording));
        }
        return shown;
    }

    TScoreEntry entry;
    std::vector<std::shared_ptr<TFont>> fonts;
};

int barFill(const TFrame& frame)
{
    int filled = 0;
    for (int x = barLeft; x <= barRight; ++x)
        filled += (frame[std::size_t(barRow) * 800 + x] & 0xffffff) == 0x606060u ? 1 : 0;
    return filled;
}

}  // namespace

TEST(Watch, TheMarkIsAllThatDiffersFromTheGamesOwnFrames)
{
    TWatchRig rig;
    const std::int64_t ticks = rig.entry.recording->Ticks();
    const std::set<long long> keep = {1, 2, 130, 300, ticks};
    const TShown plain = rig.run(false, keep);
    const TShown watched = rig.run(true, keep);
    for (long long pass : keep)
    {
        SCOPED_TRACE(pass);
        const TFrame& a = plain.frames.at(pass);
        const TFrame& b = watched.frames.at(pass);
        int inside = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
            {
                if (a[std::size_t(y) * 800 + x] == b[std::size_t(y) * 800 + x])
                    continue;
                ASSERT_TRUE(inMark(x, y)) << x << "," << y;
                ++inside;
            }
        EXPECT_GT(inside, 800) << "no mark";
        EXPECT_EQ(b[std::size_t(markTop) * 800 + 50] & 0xffffff, 0u) << "the mark's frame";
    }
    // The bar fills with the ticks played, the whole of it on the last.
    const int width = barRight - barLeft + 1;
    EXPECT_LE(barFill(watched.frames.at(2)), 1);
    EXPECT_NEAR(barFill(watched.frames.at(300)), width * 300 / ticks, 2);
    EXPECT_EQ(barFill(watched.frames.at(ticks)), width);
    EXPECT_EQ(watched.played, ticks);
    EXPECT_EQ(watched.score, plain.score);
}

TEST(Watch, TheLastFrameStaysFiveSecondsOrUntilAKey)
{
    TWatchRig rig;
    const std::int64_t ticks = rig.entry.recording->Ticks();
    const TShown held = rig.run(true, {ticks, ticks + TWatchServices::endHoldTicks});
    // Every tick of the hold shows the last frame again, then Escape ends the run.
    ASSERT_EQ(held.presents.size(), std::size_t(ticks + TWatchServices::endHoldTicks));
    EXPECT_EQ(held.frames.at(ticks), held.frames.at(ticks + TWatchServices::endHoldTicks));

    const TShown cut = rig.run(true, {},
                               [ticks](long long pass, TKeyboard& keyboard)
                               {
                                   if (pass == ticks + 10)
                                       keyboard.tap(keyZ);
                               });
    EXPECT_EQ(cut.presents.size(), std::size_t(ticks + 9)) << "a key ends the hold at once";
}

TEST(Watch, PauseAndFastPlayLeaveTheRecordedGame)
{
    TWatchRig rig;
    const std::int64_t ticks = rig.entry.recording->Ticks();
    const TShown plain = rig.run(false, {});

    // P at pass 50 pauses; the passes while paused play no tick; a key at 80 goes on.
    const TShown paused = rig.run(true, {},
                                  [](long long pass, TKeyboard& keyboard)
                                  {
                                      if (pass == 50)
                                          keyboard.tap(keyP);
                                      if (pass == 80)
                                          keyboard.tap(keyA);
                                  });
    EXPECT_EQ(paused.played, ticks);
    EXPECT_EQ(paused.leftY, plain.leftY);
    EXPECT_EQ(paused.rightY, plain.rightY);
    EXPECT_EQ(paused.presents.size(), std::size_t(ticks + 30 + TWatchServices::endHoldTicks))
        << "30 passes paused";

    // Right held from pass 100 to 199: four ticks a pass there, one frame shown of the four.
    const TShown fast = rig.run(true, {},
                                [](long long pass, TKeyboard& keyboard)
                                {
                                    if (pass == 100)
                                        keyboard.press(keyRight);
                                    if (pass == 200)
                                        keyboard.release(keyRight);
                                });
    EXPECT_EQ(fast.played, ticks);
    EXPECT_EQ(fast.leftY, plain.leftY);
    EXPECT_EQ(fast.rightY, plain.rightY);
    EXPECT_EQ(fast.presents.size(), std::size_t(ticks - 300 + TWatchServices::endHoldTicks))
        << "the 100 waits with Right held played 400 ticks and showed 100 frames";
}
