// Whole-game scenarios: scripts fed to the real replay program, checked against the figures
// the game is built to (ticks, positions, sounds, score).
#include <tests/support/replay_harness.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

// Lifts the bar at its resting tilt, so the ball sits on the right rail and rises into the
// plain hole at (683, 377), three times.
constexpr const char* threePlainDrops = "S\n1000 AU\n";
// Tilts the ball to the left, lets it roll, then lifts: it drops into the one-star hole at
// (299, 358).
constexpr const char* oneStarDrop = "S\n30 .\n100 U\n12 .\n300 AU\n";

// The ticks that played sound, in order. The tick of a capture depends on the generated
// masks, so the tests find it here and check what the rules give relative to it.
std::vector<long long> ticksWithSound(const TReplayResult& r, const std::string& sound)
{
    std::vector<long long> ticks;
    for (long long tick = 1; tick <= static_cast<long long>(r.rows.size()); ++tick)
    {
        const std::string sounds = ";" + r.at(tick).at("sounds") + ";";
        if (sounds.find(";" + sound + ";") != std::string::npos)
            ticks.push_back(tick);
    }
    return ticks;
}

// The bar's point at x = 300 stays on screen line 500 whatever the bar's height.
void expectBarInView(const TReplayResult& r, long long tick)
{
    const float left = r.real(tick, "leftY"), right = r.real(tick, "rightY");
    const float screenY = left + (right - left) / 3.0f + r.real(tick, "scrollY");
    EXPECT_GE(screenY, 499.0f);
    EXPECT_LT(screenY, 501.0f);
}

}  // namespace

TEST(Replay, FirstRailKnockAfterANewGame)
{
    const TReplayResult r = RunReplay("S\n40 .\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(r.rows.size(), 41u);
    for (long long tick = 1; tick < 25; ++tick)
        EXPECT_EQ(r.at(tick).at("sounds"), "") << tick;

    // 0.12 px/tick/tick from rest at x 650: the right rail (685) on the 24th roll.
    const std::string knock = r.at(25).at("sounds");
    ASSERT_EQ(knock.rfind("edge@", 0), 0u) << knock;
    const float volume = std::stof(knock.substr(5, knock.find('/') - 5));
    EXPECT_NEAR(volume, 0.288f, 1e-5f);  // incoming speed 2.88, a tenth of it
    EXPECT_EQ(std::stof(knock.substr(knock.find('/') + 1)), 0.4f);  // heard on the right
    EXPECT_EQ(r.real(25, "ballX"), 685.0f);
    EXPECT_NEAR(r.real(25, "ballSpeed"), -1.44f, 1e-5f);  // back at half the speed
}

TEST(Replay, BarKeysLimitsAndTilt)
{
    struct Case
    {
        const char* script;
        float left, right;
        const char* what;
    };
    const Case cases[] = {
        {"S\n10 A\n", 460.0f, 540.0f, "at the largest tilt the left end cannot rise"},
        {"S\n10 U\n", 460.0f, 525.0f, "Up lifts the right end 1.5 px a tick"},
        {"S\n200 U\n", 460.0f, 380.0f, "the right end stops 80 above the left"},
        {"S\n20 D\n", 470.0f, 550.0f, "lower limits: the left end is pushed down by the tilt"},
        {"S\n10 UD\n10 AZ\n", 460.0f, 540.0f, "opposite keys cancel"},
        {"S\n100 AU\n", 310.0f, 390.0f, "both ends lift together"},
        {"50 U\n", 460.0f, 540.0f, "keys are ignored on the title panel"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TReplayResult r = RunReplay(c.script);
        ASSERT_EQ(r.status, 0) << r.errors;
        const long long last = r.rows.size();
        EXPECT_EQ(r.real(last, "leftY"), c.left);
        EXPECT_EQ(r.real(last, "rightY"), c.right);
        expectBarInView(r, last);
    }
}

TEST(Replay, DropIntoAPlainHoleCostsABallAndTheBarReturns)
{
    const TReplayResult r = RunReplay(threePlainDrops);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_GT(r.rows.size(), 200u);

    // Capture: the enter sound, the ball on the hole's centre, 14 frames of sinking, each
    // drawn 0.75 px lower, the capture's own frame included.
    const std::vector<long long> captures = ticksWithSound(r, "enter");
    ASSERT_FALSE(captures.empty());
    const long long capture = captures[0];
    EXPECT_EQ(r.real(capture, "ballX"), 683.0f);
    for (long long k = 0; k < 14; ++k)
    {
        EXPECT_EQ(r.whole(capture + k, "sinkTimer"), 14 - k);
        EXPECT_EQ(r.whole(capture + k, "state"), 1);
        EXPECT_EQ(r.real(capture + k, "ballY"), 377.0f + 0.75f * float(k + 1)) << k;
    }
    // Settled on the 15th tick counting the capture.
    const long long settled = capture + 14;
    EXPECT_EQ(r.whole(settled, "state"), 2);
    EXPECT_EQ(r.whole(settled, "balls"), 2);
    EXPECT_EQ(r.whole(settled, "score"), 0);

    // Keys are ignored while the bar sinks 3 px a tick; the return ends on the first tick
    // that finds both ends below their rest heights, without moving the bar on that tick.
    long long tick = settled + 1;
    while (r.whole(tick, "state") == 2)
    {
        EXPECT_EQ(r.real(tick, "leftY"), r.real(tick - 1, "leftY") + 3.0f) << tick;
        ++tick;
    }
    EXPECT_EQ(r.whole(tick, "state"), 1);
    EXPECT_EQ(r.real(tick, "leftY"), r.real(tick - 1, "leftY"));
    EXPECT_GT(r.real(tick, "leftY"), 460.0f);
    EXPECT_GT(r.real(tick, "rightY"), 540.0f);
    EXPECT_EQ(r.real(tick, "ballX"), 650.0f + r.real(tick, "ballSpeed"));  // reset, then rolled
}

TEST(Replay, DropIntoAStarHoleRingsTheBonus)
{
    const std::vector<long long> captures = ticksWithSound(RunReplay(oneStarDrop), "enter");
    ASSERT_FALSE(captures.empty());
    const long long capture = captures[0];
    // Shots one tick before the capture and well after the bonus.
    const long long before = capture - 1, after = capture + 39;
    const TReplayResult r =
        RunReplay(oneStarDrop, "--shot " + std::to_string(before) + ":star-before.png --shot " +
                                   std::to_string(after) + ":star-after.png");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.real(capture, "ballX"), 299.0f);
    // Settled 14 ticks after the capture, the bell 10 ticks after that.
    const long long settled = capture + 14, bell = settled + 10;
    EXPECT_EQ(r.whole(settled, "state"), 2);
    EXPECT_EQ(r.whole(settled, "bonusStars"), 1);
    EXPECT_EQ(r.whole(settled, "bellTimer"), 10);
    EXPECT_EQ(r.whole(settled, "balls"), 3);  // a star hole costs no ball
    for (long long tick = settled + 1; tick < bell; ++tick)
        EXPECT_EQ(r.at(tick).at("sounds"), "") << tick;
    EXPECT_EQ(r.at(bell).at("sounds"), "bell");
    EXPECT_EQ(r.whole(bell, "score"), 100);
    EXPECT_EQ(r.whole(bell, "bonusStars"), 0);

    // The hole's star marker is gone once it has scored.
    auto goldPixels = [&](const char* file, long long tick)
    {
        TImagePtr shot = LoadShot(file);
        if (!shot)
            return -1;
        const int scroll = int(r.real(tick, "scrollY"));
        int count = 0;
        for (int y = 358 + scroll - 25; y <= 358 + scroll + 19; ++y)
            for (int x = 299 - 22; x <= 299 + 22; ++x)
            {
                if (y < 0 || y >= shot->height)
                    continue;
                const std::uint32_t p = shot->pixels[std::size_t(y) * shot->width + x];
                const int red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
                count += red > 150 && green > 90 && blue < 90;
            }
        return count;
    };
    EXPECT_GT(goldPixels("star-before.png", before), 20);
    EXPECT_EQ(goldPixels("star-after.png", after), 0);
}

TEST(Replay, GameOverAfterTheThirdBallAndThePendingSpace)
{
    const TReplayResult over = RunReplay(threePlainDrops);
    ASSERT_EQ(over.status, 0) << over.errors;
    const std::vector<long long> captures = ticksWithSound(over, "enter");
    ASSERT_EQ(captures.size(), 3u);
    // The third drop settles 14 ticks after its capture.
    const long long gameOver = captures[2] + 14;
    EXPECT_EQ(over.whole(gameOver, "state"), 3);
    EXPECT_EQ(over.whole(gameOver, "balls"), 0);
    EXPECT_EQ(over.whole(gameOver - 1, "state"), 1);
    const long long last = over.rows.size();
    EXPECT_EQ(over.whole(last, "state"), 3);  // stays over, never a negative ball count
    EXPECT_EQ(over.whole(last, "balls"), 0);

    // A Space pressed during play (on tick 302, after the second drop and well before the
    // third) is still pending at game over: the panel shows for that one frame and a new game
    // starts on the same pass.
    ASSERT_LT(captures[1] + 14, 302);
    const std::string frame = std::to_string(gameOver);
    const TReplayResult again =
        RunReplay("S\n300 AU\nSAU\n" + std::to_string(gameOver - 302) + " AU\n",
                  "--shot " + frame + ":game-over.png");
    ASSERT_EQ(again.status, 0) << again.errors;
    ASSERT_EQ(again.rows.size(), std::size_t(gameOver));
    EXPECT_EQ(again.whole(gameOver, "state"), 1);
    EXPECT_EQ(again.whole(gameOver, "balls"), 3);
    EXPECT_EQ(again.real(gameOver, "leftY"), 460.0f);
    TImagePtr shot = LoadShot("game-over.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixels[250 * 800 + 199] & 0xffffff, 0u);  // the panel's frame
}

TEST(Replay, FrameElements)
{
    const TReplayResult r = RunReplay("S\n2 .\n", "--shot 1:title.png --shot 3:playing.png");
    ASSERT_EQ(r.status, 0) << r.errors;
    TImagePtr title = LoadShot("title.png");
    TImagePtr playing = LoadShot("playing.png");
    ASSERT_TRUE(title && playing);
    auto rgb = [](const TImagePtr& image, int x, int y)
    { return image->pixels[std::size_t(y) * image->width + x] & 0xffffff; };

    // The panel: a one-pixel black frame round 199..600 x 199..350, white inside.
    for (int x = 199; x <= 600; ++x)
    {
        EXPECT_EQ(rgb(title, x, 199), 0u) << x;
        EXPECT_EQ(rgb(title, x, 350), 0u) << x;
    }
    for (int y = 199; y <= 350; ++y)
    {
        EXPECT_EQ(rgb(title, 199, y), 0u) << y;
        EXPECT_EQ(rgb(title, 600, y), 0u) << y;
    }
    EXPECT_EQ(rgb(title, 201, 201), 0xffffffu);
    EXPECT_NE(rgb(playing, 199, 250), 0u);  // no panel while playing

    // At rest the bar ends sit on screen rows 474 and 554 (scroll 14).
    EXPECT_EQ(r.real(3, "scrollY"), 14.0f);
    EXPECT_EQ(rgb(playing, 97, 474), 0x606060u);   // left knob, over the rail
    EXPECT_EQ(rgb(playing, 703, 554), 0x606060u);  // right knob
    EXPECT_EQ(rgb(playing, 99, 100), 0xa8a8a8u);   // rails: two columns from the top ...
    EXPECT_EQ(rgb(playing, 700, 100), 0xa8a8a8u);
    EXPECT_EQ(rgb(playing, 100, 490), 0xffffffu);  // ... ending at the bar
    EXPECT_EQ(rgb(playing, 400, 10), 0xffffffu);

    // The score line is there, in black, and the ball only while playing.
    auto darkIn = [](const TImagePtr& image, int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += (image->pixels[std::size_t(y) * image->width + x] & 0xff) < 64;
        return count;
    };
    EXPECT_GT(darkIn(playing, 250, 550, 400, 590), 150);  // "Score: 0"
    EXPECT_GT(darkIn(playing, 100, 550, 230, 590), 150);  // "Balls: 3"
    const int ballX = int(r.real(3, "ballX")), ballY = int(r.real(3, "ballY")) + 14;
    auto greyIn = [&](const TImagePtr& image)
    {
        int count = 0;
        for (int y = ballY - 8; y <= ballY + 8; ++y)
            for (int x = ballX - 8; x <= ballX + 8; ++x)
                count += rgb(image, x, y) != 0xffffffu;
        return count;
    };
    EXPECT_GT(greyIn(playing), 150);
    EXPECT_LT(greyIn(title), 20);  // only the bar line crosses that box
}

TEST(Replay, CommandLineAndScriptErrors)
{
    struct Case
    {
        const char* script;
        const char* arguments;
        int status;
        std::size_t rows;
        const char* message;
    };
    const Case cases[] = {
        {"# comment\n\n 3\t. \r\n2 aZ\n", "", 0, 5, ""},
        {"5 .\nbogus\n1 .\n", "", 2, 5, "line 2"},
        {"0 .\n", "", 2, 0, "line 1"},
        {"03 .\n", "", 2, 0, "line 1"},  // one number, one spelling
        {"1000000001 .\n", "", 2, 0, "line 1"},
        {"2 . .\n", "", 2, 0, "line 1"},
        {"3 .\nE\nnot read after Escape\n", "", 0, 3, ""},
        {"3 .\n", "--shot 9:never.png", 1, 3, "9"},
        {"3 .\n", "--shot nine:x.png", 2, 0, "--shot"},
        {"3 .\n", "--shot 01:x.png", 2, 0, "--shot"},
        {"3 .\n", "--frames", 2, 0, "--frames"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        const TReplayResult r = RunReplay(c.script, c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.rows.size(), c.rows);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        if (c.status != 0)
        {
            EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        }
    }
}

TEST(Replay, FirstFrameDrawsTheStarsMasked)
{
    // The display starts in masked mode and Draw only turns alpha blending on after the star
    // markers, so the first frame's stars have hard edges and every later frame's are blended.
    const TReplayResult r = RunReplay("2 .\n", "--shot 1:first.png --shot 2:second.png");
    ASSERT_EQ(r.status, 0) << r.errors;
    TImagePtr first = LoadShot("first.png");
    TImagePtr second = LoadShot("second.png");
    ASSERT_TRUE(first && second);
    auto differing = [&](int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += first->pixels[std::size_t(y) * 800 + x] !=
                         second->pixels[std::size_t(y) * 800 + x];
        return count;
    };
    // The one-star hole at (299, 358), scroll 14 on the title panel; its marker 3 px higher.
    EXPECT_GT(differing(299 - 22, 358 + 14 - 3 - 22, 299 + 22, 358 + 14 - 3 + 22), 0);
    // A plain hole far from any star looks the same in both frames.
    EXPECT_EQ(differing(155 - 14, 413 + 14 - 14, 155 + 14, 413 + 14 + 14), 0);
}
