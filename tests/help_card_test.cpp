// The main loop's keys beside the bar's: F1 and H for the help card on the panels, M for the
// sound. What the card draws over the panel, that the panel comes back as it was, and that
// neither key does anything else.
#include <tests/support/game_fixture.h>

#include <game/run_game.h>

#include <platform/virtual_keys.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

using TFrame = std::vector<std::uint32_t>;
// The keys tapped before a pass, by the pass.
using TTaps = std::map<long long, std::vector<int>>;

// The card with its frame.
constexpr int cardLeft = 99, cardTop = 69, cardRight = 700, cardBottom = 530;

// Runs the loop on headless services, tapping taps[pass] before that pass, until the last
// tapped pass and a few more; notes each pass's frame, state, mute, and whether it updated.
struct TLoopRun
{
    std::map<long long, TFrame> frames;
    std::map<long long, int> states;
    std::map<long long, bool> muted;
    std::vector<long long> updated;  // the passes that ran Update
    std::vector<std::string> scoreLines;

    explicit TLoopRun(const TTaps& taps, std::vector<std::string> lines = {})
        : scoreLines(std::move(lines))
    {
        THeadlessServices services;
        const TAssets assets = TTestGame::loadFromBuild(services);
        const long long last = taps.empty() ? 5 : taps.rbegin()->first + 3;
        services.beginPass = [&](TKeyboard& keyboard)
        {
            const long long pass = services.pass() + 1;
            if (const auto keys = taps.find(pass); keys != taps.end())
                for (int key : keys->second)
                    keyboard.tap(key);
            return pass <= last;
        };
        services.onPresent = [&](const TCanvas& canvas, long long pass)
        {
            frames[pass] = {canvas.pixels(),
                            canvas.pixels() + std::size_t(canvas.width()) * canvas.height()};
            muted[pass] = services.muted();
        };
        TRunHooks hooks;
        hooks.begin = [this](TGame& game) { game.scoreLines = scoreLines; };
        hooks.afterUpdate = [&](TGame&) { updated.push_back(services.pass()); };
        hooks.afterPass = [&](const TGame& game) { states[services.pass()] = game.state; };
        RunGame(services, assets, hooks);
    }
};

bool updatedOn(const TLoopRun& run, long long pass)
{
    return std::find(run.updated.begin(), run.updated.end(), pass) != run.updated.end();
}

// Pixels that differ, failing for one outside the card.
int differingInCard(const TFrame& a, const TFrame& b)
{
    int inside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            if (a[std::size_t(y) * 800 + x] == b[std::size_t(y) * 800 + x])
                continue;
            EXPECT_TRUE(x >= cardLeft && x <= cardRight && y >= cardTop && y <= cardBottom)
                << x << "," << y;
            ++inside;
        }
    return inside;
}

}  // namespace

TEST(HelpCard, OverThePanelUntilF1HOrSpaceAndThePanelComesBackAsItWas)
{
    for (const auto& [open, close] :
         std::vector<std::pair<int, int>>{{keyF1, keyF1}, {keyH, keySpace}, {keyF1, keyH}})
    {
        SCOPED_TRACE(std::to_string(open) + " then " + std::to_string(close));
        const TLoopRun run(TTaps{{4, {open}}, {10, {close}}});
        // The card over the title frame, held without an update while it shows.
        EXPECT_GT(differingInCard(run.frames.at(3), run.frames.at(4)), 20000);
        for (long long pass = 4; pass < 10; ++pass)
        {
            EXPECT_FALSE(updatedOn(run, pass)) << pass;
            EXPECT_EQ(run.frames.at(pass), run.frames.at(4)) << pass;
        }
        // Closed, the pass goes on: the title panel as before, and no game started.
        EXPECT_TRUE(updatedOn(run, 10));
        EXPECT_EQ(run.frames.at(10), run.frames.at(3));
        EXPECT_EQ(run.states.at(12), stateTitle);
    }
}

TEST(HelpCard, ItsTableAndWhereItOpens)
{
    // The table's lines are drawn: the card differs between an empty table and a full one.
    const std::vector<std::string> ten(
        10, "10 99999 2026-12-16 14:02 abcdefghijklmnopqrstuvwxyz012345");
    const TLoopRun empty(TTaps{{4, {keyF1}}});
    const TLoopRun full(TTaps{{4, {keyF1}}}, ten);
    EXPECT_GT(differingInCard(empty.frames.at(4), full.frames.at(4)), 1000);
    // Ten rows of the widest names end clear of the footer line: white rows between.
    const TFrame& card = full.frames.at(4);
    int blankRows = 0;
    for (int y = 480; y < 506 && blankRows < 8; ++y)
    {
        bool blank = true;
        for (int x = cardLeft + 2; x < cardRight - 1; ++x)
            blank = blank && (card[std::size_t(y) * 800 + x] & 0xffffff) == 0xffffffu;
        blankRows = blank ? blankRows + 1 : 0;
    }
    EXPECT_EQ(blankRows, 8) << "the table runs into the footer";

    // During play F1 and H do nothing, and are not kept for the game over.
    const TLoopRun playing(TTaps{{2, {keySpace}}, {5, {keyF1, keyH}}});
    EXPECT_EQ(playing.states.at(5), statePlaying);
    for (long long pass = 5; pass <= 8; ++pass)
        EXPECT_TRUE(updatedOn(playing, pass)) << pass;
}

TEST(Mute, MTogglesTheSoundInEveryStateAndGoesOnWithNothingElse)
{
    // On the title, over the card, during play and while paused: each M turns the sound off or
    // on, and M does not end the pause.
    const TLoopRun run(TTaps{{3, {keyM}},
                             {5, {keyF1}},
                             {6, {keyM}},
                             {7, {keySpace}},
                             {8, {keySpace}},
                             {10, {keyM}},
                             {12, {keyP}},
                             {14, {keyM}},
                             {16, {keyZ}}});
    EXPECT_FALSE(run.muted.at(2));
    EXPECT_TRUE(run.muted.at(3));
    EXPECT_FALSE(run.muted.at(6)) << "over the card";
    EXPECT_EQ(run.states.at(8), statePlaying);
    EXPECT_TRUE(run.muted.at(10)) << "during play";
    EXPECT_FALSE(run.muted.at(14)) << "while paused";
    EXPECT_FALSE(updatedOn(run, 14)) << "M is no key that goes on from the pause";
    EXPECT_TRUE(updatedOn(run, 16));
    // The title frame is the same muted or not.
    EXPECT_EQ(run.frames.at(2), run.frames.at(3));
}
