// The pause during play, and the panels' note line: what they draw over the game's frames,
// and that with neither the frames stay as they were.
#include <tests/support/game_fixture.h>

#include <game/run_game.h>

#include <platform/virtual_keys.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Headless services with a window that can be away, and a sound that can be paused.
class TWindowedServices : public THeadlessServices
{
public:
    bool away = false;
    std::vector<bool> soundPauses;
    int presents = 0;

    bool windowAway() override { return away; }
    void pauseSound(bool paused) override { soundPauses.push_back(paused); }
    void presentFrame(bool synchronised) override
    {
        ++presents;
        THeadlessServices::presentFrame(synchronised);
    }
    void tap(int key) { keyboard().tap(key); }
};

// The main loop on those services, from a game just begun (or put in state). step(pass) runs
// as pass (from 1) begins, before the loop reads its keys: it sets them and the window, looks
// at what the passes before did, and ends the run by returning false.
struct TPauseRig
{
    void run(const std::function<bool(long long pass)>& step, int state = statePlaying)
    {
        services.beginPass = [this, &step](TKeyboard&) { return step(services.pass() + 1); };
        TRunHooks hooks;
        hooks.begin = [this, state](TGame& begun)
        {
            begun.state = state;
            game = &begun;
        };
        hooks.afterUpdate = [this](TGame&) { updated.push_back(services.pass()); };
        hooks.afterNewGame = [this](TGame&) { ++newGames; };
        RunGame(services, TTestGame::loadFromBuild(services), hooks, TGameStart{});
    }

    TWindowedServices services;
    const TGame* game = nullptr;     // while run() runs
    std::vector<long long> updated;  // the passes that ran Update
    int newGames = 0;                // started by Space or Start on a panel
};

std::vector<std::uint32_t> framePixels(const TCanvas& canvas)
{
    return {canvas.pixels(), canvas.pixels() + std::size_t(canvas.width()) * canvas.height()};
}

// The pixels that differ between two frames all lie in x0..x1 x y0..y1; and how many differ.
int differingInside(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                    int x0, int y0, int x1, int y1)
{
    int inside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            if (a[std::size_t(y) * 800 + x] == b[std::size_t(y) * 800 + x])
                continue;
            EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << x << "," << y;
            ++inside;
        }
    return inside;
}

}  // namespace

TEST(Pause, FocusLostDuringPlayHoldsTheGameUntilAKeyWithTheWindowBack)
{
    TPauseRig rig;
    TWindowedServices& services = rig.services;
    std::vector<std::uint32_t> playing;
    float rightY = 0.0f, ballX = 0.0f;
    int presentsBefore = 0;
    rig.run(
        [&](long long pass)
        {
            switch (pass)
            {
            case 1: services.keyboard().press(keyUp); break;  // held, as when the focus went
            case 2:
                playing = framePixels(services.canvas());
                rightY = rig.game->rightY;
                ballX = rig.game->ballX;
                services.away = true;
                services.tap(keySpace);  // a press from before the pause does not resume it
                presentsBefore = services.presents;
                break;
            case 32:  // after 30 passes away
            {
                EXPECT_EQ(rig.game->rightY, rightY);  // no Update
                EXPECT_EQ(rig.game->ballX, ballX);
                EXPECT_EQ(services.soundPauses, std::vector<bool>{true});
                EXPECT_EQ(services.presents, presentsBefore + 30);  // the same frame, kept alive
                // The caption over the held frame, in its own box, and nothing else changed.
                const std::vector<std::uint32_t> paused = framePixels(services.canvas());
                EXPECT_GT(differingInside(playing, paused, 319, 259, 480, 320), 1000);
                EXPECT_EQ(paused[std::size_t(259) * 800 + 400] & 0xffffff, 0u);  // its frame
                services.away = false;  // the window back is not enough
                break;
            }
            case 33: services.tap(keyZ); break;
            case 34:
                EXPECT_EQ(rig.game->rightY, rightY - 1.5f);  // Up still held: play goes on
                return false;
            default: break;
            }
            return true;
        });
    EXPECT_EQ(rig.updated, (std::vector<long long>{1, 33}));
    EXPECT_EQ(services.soundPauses, (std::vector<bool>{true, false}));
}

TEST(Pause, KeysThatPauseAndWhereTheyDo)
{
    struct Case
    {
        int state;
        int key;
        bool pauses;
        const char* what;
    };
    const Case cases[] = {
        {statePlaying, keyP, true, "P during play"},
        {stateReturning, keyPause, true, "Pause while the bar returns"},
        {statePlaying, keyPlay, true, "a gamepad's Start during play"},
        {stateTitle, keyP, false, "P on the title panel"},
        {stateGameOver, keyPause, false, "Pause on the game-over panel"},
        {stateTitle, keyPlay, false, "Start on the title panel, which is Space there"},
        {statePlaying, keySpace, false, "Space during play"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TPauseRig rig;
        int pending = 0;
        rig.run(
            [&](long long pass)
            {
                // The same key resumes.
                if (pass == 1 || (pass == 2 && c.pauses))
                    rig.services.tap(c.key);
                if (pass < 3)
                    return true;
                pending = rig.services.keyHitCount(keySpace) + rig.services.keyHitCount(keyPlay);
                return false;
            },
            c.state);
        const std::vector<long long> updates =
            c.pauses ? std::vector<long long>{2} : std::vector<long long>{1, 2};
        EXPECT_EQ(rig.updated, updates);
        // Space stays pending during play; Start is the panel's Space, which starts a game.
        EXPECT_EQ(pending, c.key == keySpace ? 1 : 0);
        EXPECT_EQ(rig.newGames, c.key == keyPlay && !c.pauses ? 1 : 0);
    }
}

TEST(Pause, StartIsSpaceInThePanelsAndThePauseDuringPlay)
{
    // Start on the title panel, Start twice during play (pause, resume), then Escape.
    THeadlessServices services;
    services.beginPass = [&services](TKeyboard& keyboard)
    {
        const long long pass = services.pass() + 1;
        if (pass == 2 || pass == 10 || pass == 20)
            keyboard.tap(keyPlay);
        return pass <= 30;
    };
    std::vector<int> states;
    std::vector<long long> passesRun;
    TRunHooks hooks;
    hooks.afterUpdate = [&](TGame&) { passesRun.push_back(services.pass()); };
    hooks.afterPass = [&](const TGame& game) { states.push_back(game.state); };
    RunGame(services, TTestGame::loadFromBuild(services), hooks);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0], stateTitle);
    EXPECT_EQ(states[1], statePlaying);
    // Passes 10 to 19 paused: no Update, and the pass ends before its trace.
    EXPECT_EQ(passesRun.size(), 20u);
    EXPECT_EQ(std::count(passesRun.begin(), passesRun.end(), 15), 0);
    EXPECT_EQ(std::count(passesRun.begin(), passesRun.end(), 20), 1);
}

TEST(Pause, AwayOutsidePlayDoesNotPause)
{
    for (const int state : {stateTitle, stateGameOver})
    {
        TPauseRig rig;
        rig.services.away = true;
        rig.run([](long long pass) { return pass <= 2; }, state);
        EXPECT_EQ(rig.updated, (std::vector<long long>{1, 2}));
        EXPECT_TRUE(rig.services.soundPauses.empty());
    }
}

TEST(PanelNote, DrawnInsideThePanelClearOfItsTexts)
{
    for (const int state : {stateTitle, stateGameOver})
    {
        SCOPED_TRACE(state);
        TTestGame t;
        t.game.state = state;
        t.game.Draw();
        t.game.Draw();  // past the first frame's masked stars
        const std::vector<std::uint32_t> without = framePixels(t.services.canvas());
        t.game.panelNote =
            "Your 12345 took place 10 - Best: 99999 by abcdefghijklmnopqrstuvwxyz012345";
        t.game.Draw();
        const std::vector<std::uint32_t> with = framePixels(t.services.canvas());
        // Only the note's own rows inside the panel's white change, and they were all white.
        EXPECT_GT(differingInside(without, with, 201, 322, 598, 348), 300);
        for (int y = 322; y <= 348; ++y)
            for (int x = 201; x <= 598; ++x)
                ASSERT_EQ(without[std::size_t(y) * 800 + x] & 0xffffff, 0xffffffu) << x << "," << y;

        // An empty note draws the frame exactly as before.
        t.game.panelNote.clear();
        t.game.Draw();
        EXPECT_EQ(framePixels(t.services.canvas()), without);
    }
}
