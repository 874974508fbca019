#include <tests/support/game_fixture.h>

#include <game/level_table.h>
#include <game/truncate.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::vector<std::string> soundNames(THeadlessServices& services)
{
    std::vector<std::string> names;
    for (const auto& sound : services.takePlayedSounds())
        names.push_back(sound.name);
    return names;
}

// The first and last of columns x0..x1 that hold a pixel other than white in rows y0..y1;
// {-1, -1} when there is none.
std::pair<int, int> inkColumns(const TCanvas& frame, int x0, int x1, int y0, int y1)
{
    std::pair<int, int> span{-1, -1};
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (frame.pixel(x, y) != 0xffffffu)
            {
                span.first = span.first < 0 ? x : span.first;
                span.second = x;
                break;
            }
    return span;
}

}  // namespace

TEST(LevelTable, HolesStarsAndBounds)
{
    THoleList list;
    EXPECT_EQ(ReadLevelTable(list), 95);
    ASSERT_EQ(list.holes().size(), 95u);
    int starHoles = 0, stars = 0;
    for (const THolePtr& hole : list.holes())
    {
        starHoles += hole->stars > 0;
        stars += hole->stars;
        EXPECT_GE(hole->x, 116);
        EXPECT_LE(hole->x, 684);
        EXPECT_GE(hole->y, -605);
        EXPECT_LE(hole->y, 456);
    }
    EXPECT_EQ(starHoles, 9);
    EXPECT_EQ(stars, 61);
    EXPECT_EQ(list.holes()[29]->stars, 20);  // hole 30, the top of the climb
    EXPECT_EQ(list.holes()[29]->y, -545);
}

TEST(Truncate, TowardZeroAndSaturating)
{
    struct Case
    {
        float value;
        std::int32_t want;
    };
    const Case cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {-0.5f, 0},
        {1e20f, std::numeric_limits<std::int32_t>::max()},
        {-1e20f, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Truncate(c.value), c.want) << c.value;
}

TEST(Game, NewGameRestoresStarsAndKeepsTheBonusRunning)
{
    TTestGame t;
    for (const THolePtr& hole : t.game.holes->holes())
        hole->stars = 0;
    t.game.bonusStars = 2;
    t.game.bellTimer = 4;
    t.game.state = stateGameOver;
    t.game.NewGame();

    int stars = 0;
    for (const THolePtr& hole : t.game.holes->holes())
        stars += hole->stars;
    EXPECT_EQ(stars, 61);
    EXPECT_EQ(t.game.holeCount, 95);
    EXPECT_EQ(t.game.state, statePlaying);
    EXPECT_EQ(t.game.leftY, 460.0f);
    EXPECT_EQ(t.game.rightY, 540.0f);
    EXPECT_EQ(t.game.ballX, 650.0f);
    EXPECT_EQ(t.game.bonusStars, 2);  // a bonus still ringing counts into the new game
    EXPECT_EQ(t.game.bellTimer, 4);
}

TEST(Game, StarBonusRingsEveryTenTicks)
{
    TTestGame t;
    t.game.state = stateTitle;  // no capture, no knocks
    t.game.bonusStars = 3;
    t.game.bellTimer = 10;
    std::vector<int> ringTicks;
    for (int tick = 1; tick <= 40; ++tick)
    {
        t.game.Update();
        if (!soundNames(t.services).empty())
            ringTicks.push_back(tick);
    }
    EXPECT_EQ(ringTicks, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(t.game.score, 300);
    EXPECT_EQ(t.game.bonusStars, 0);
}

TEST(Game, EdgeKnockOnlyWhenFastAndPlaying)
{
    // A tenth of the incoming speed, negative on the left rail.
    struct Case
    {
        int state;
        float speed;
        float x;
        bool knock;
        float pan;
        float volume;
    };
    const Case cases[] = {
        {statePlaying, 3.0f, 690.0f, true, 0.4f, 0.3f},
        {statePlaying, -2.5f, 110.0f, true, -0.4f, -0.25f},
        {statePlaying, 0.2f, 690.0f, false, 0.0f, 0.0f},  // 0.2 or less is silent
        {stateReturning, 3.0f, 690.0f, false, 0.0f, 0.0f},
        {stateTitle, 3.0f, 690.0f, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        TTestGame t;
        t.game.state = c.state;
        t.game.ballSpeed = c.speed;
        t.game.ballX = c.x;
        t.game.PlayEdgeHit();
        const auto played = t.services.takePlayedSounds();
        ASSERT_EQ(played.size(), c.knock ? 1u : 0u) << c.speed;
        if (!c.knock)
            continue;
        EXPECT_EQ(played[0].name, "hit_edge");
        EXPECT_EQ(played[0].pan, c.pan);
        EXPECT_EQ(played[0].volume, c.volume);
    }
}

TEST(Game, SettlingADrop)
{
    struct Case
    {
        int stars;
        int balls;
        int bonusBefore;
        int wantState;
        int wantBalls;
        int wantBonus;
        const char* what;
    };
    const Case cases[] = {
        {0, 3, 0, stateReturning, 2, 0, "a plain hole costs a ball"},
        {0, 1, 0, stateGameOver, 0, 0, "the last ball ends the game"},
        {4, 1, 0, stateReturning, 1, 4, "a star hole starts its bonus and costs nothing"},
        {2, 3, 5, stateReturning, 3, 2, "a second star hole replaces the count in progress"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TTestGame t;
        auto hole = std::make_shared<THole>();
        hole->x = 400;
        hole->y = -2000;  // far from the ball: no new capture
        hole->stars = c.stars;
        t.game.sinkHole = hole;
        t.game.sinkTimer = 1;
        t.game.balls = c.balls;
        t.game.bonusStars = c.bonusBefore;
        t.game.bellTimer = 5;
        t.game.Update();
        EXPECT_EQ(t.game.state, c.wantState);
        EXPECT_EQ(t.game.balls, c.wantBalls);
        EXPECT_EQ(t.game.bonusStars, c.wantBonus);
        if (c.stars > 0)
        {
            EXPECT_EQ(t.game.bellTimer, 10);
        }
        EXPECT_EQ(hole->stars, 0);  // from now on a plain hole
    }
}

// The texts stand at fixed positions; whether they fit there is up to the font. Measured on the
// title frame with the widest score a game is likely to reach.
TEST(Draw, TextsKeepClearOfThePanelTheRailAndEachOther)
{
    TTestGame t;
    t.game.state = stateTitle;
    t.game.score = 99999;
    t.game.Update();  // the title frame's view scroll: the right knob ends on row 559
    t.game.Draw();
    const TCanvas& frame = t.services.canvas();

    // Inside the panel's frame, columns 200..599; the title's rows run from below the credit
    // line to the top of "Press Space to Play".
    const int creditBottom = 220 + t.assets.fonts[2]->lineHeight();
    const auto [titleLeft, titleRight] = inkColumns(frame, 200, 599, creditBottom, 299);
    ASSERT_GE(titleLeft, 0) << "no title in the panel";
    EXPECT_GE(titleLeft - 200, 30) << "white left of the title";
    EXPECT_GE(599 - titleRight, 30) << "white right of the title";

    const auto [creditLeft, creditRight] = inkColumns(frame, 200, 599, 220, creditBottom - 1);
    ASSERT_GE(creditLeft, 0) << "no credit line";
    EXPECT_NEAR((creditLeft + creditRight + 1) / 2.0, 400.0, 3.0) << "credit line off centre";

    const auto [pressLeft, pressRight] = inkColumns(frame, 200, 599, 300, 349);
    ASSERT_GE(pressLeft, 0);
    EXPECT_NEAR((pressLeft + pressRight + 1) / 2.0, 400.0, 25.0)
        << "\"Press Space to Play\" off centre";

    // The right rail is columns 699 and 700.
    EXPECT_GE(inkColumns(frame, 460, 698, 560, 599).first, 460) << "no controls line";
    EXPECT_LT(inkColumns(frame, 699, 799, 560, 599).first, 0) << "controls line reaches the rail";

    // At least 10 px of white between one text of the bottom line and the next.
    const auto [scoreLeft, scoreRight] = inkColumns(frame, 250, 459, 550, 599);
    EXPECT_LE(scoreRight, 460 - 11) << "\"Score: 99999\" runs into the controls line";
    EXPECT_LE(inkColumns(frame, 100, 249, 550, 599).second, 250 - 11)
        << "\"Balls: 3\" runs into the score";
    EXPECT_GE(scoreLeft, 250);
}

TEST(BarControl, LowerLimitsAndTiltLimit)
{
    struct Case
    {
        float leftY, rightY, wantLeftY, wantRightY;
        const char* what;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {400.0f, 550.0f, 470.0f, 550.0f, "higher left end pulled down to 80 above the right"},
        {300.0f, 200.0f, 300.0f, 220.0f, "higher right end pulled down to 80 above the left"},
        {480.0f, 560.0f, 470.0f, 550.0f, "both ends held at their lower limits"},
        {390.0f, 470.0f, 390.0f, 470.0f, "exactly 80 apart: left alone"},
        {nan, 550.0f, 470.0f, 550.0f, "a NaN end is pulled back to its limit"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TTestGame t;
        t.game.state = stateTitle;  // keys ignored, no return to the bottom
        t.game.leftY = c.leftY;
        t.game.rightY = c.rightY;
        t.game.Update();
        EXPECT_EQ(t.game.leftY, c.wantLeftY);  // exact, not FLOAT_EQ: traces match bit for bit
        EXPECT_EQ(t.game.rightY, c.wantRightY);
    }
}

namespace
{

// Holes every 8 px round the resting ball: wherever one tick takes it, some hole's mask
// covers the ball's.
std::unique_ptr<THoleList> holesAroundTheBall()
{
    auto list = std::make_unique<THoleList>();
    for (int y = 480; y <= 560; y += 8)
        for (int x = 600; x <= 700; x += 8)
        {
            auto hole = std::make_shared<THole>();
            hole->x = x;
            hole->y = y;
            list->Append(std::move(hole));
        }
    return list;
}

}  // namespace

TEST(Capture, OnlyWhilePlaying)
{
    struct Case
    {
        int state;
        bool captured;
        const char* what;
    };
    const Case cases[] = {
        {statePlaying, true, "playing: the ball drops"},
        {stateTitle, false, "the title panel"},
        {stateReturning, false, "the bar sinking back after a drop"},
        {stateGameOver, false, "the game-over panel"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TTestGame t;
        t.game.holes = holesAroundTheBall();
        t.game.state = c.state;
        t.game.Update();
        EXPECT_EQ(t.game.sinkTimer > 0, c.captured);
        EXPECT_EQ(soundNames(t.services),
                  c.captured ? std::vector<std::string>{"enter"} : std::vector<std::string>{});
    }
}

TEST(Capture, TheEarlierHoleInTheTableWins)
{
    // Both holes lie under the ball after the first tick (its mask is wider than 2 px), so
    // only their order can decide.
    struct Case
    {
        int firstX, secondX;
        const char* what;
    };
    const Case cases[] = {
        {652, 650, "the nearer hole second"},
        {650, 652, "the nearer hole first"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TTestGame t;
        t.game.holes = std::make_unique<THoleList>();
        for (int x : {c.firstX, c.secondX})
        {
            auto hole = std::make_shared<THole>();
            hole->x = x;
            hole->y = 521;  // the resting ball's centre row after one tick: 521.35
            t.game.holes->Append(std::move(hole));
        }
        t.game.Update();
        ASSERT_GT(t.game.sinkTimer, 0);
        EXPECT_EQ(t.game.ballX, float(c.firstX));
        EXPECT_EQ(t.game.sinkHole, t.game.holes->holes()[0]);
    }
}
