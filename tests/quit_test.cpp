// Every way a game can be quit during play: it enters the score table as quit, with the score
// of its last tick, and its recording plays back to that tick.
#include <tests/support/offscreen_check.h>
#include <tests/support/temp_folder.h>

#include <game/run_game.h>
#include <game/scores/recorded_keys.h>
#include <game/scores/score_keeper.h>
#include <game/scores/score_recorder.h>

#include <platform/forwarding_services.h>
#include <platform/headless/headless_services.h>
#include <platform/sdl/desktop_services.h>
#include <platform/virtual_keys.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Space, then the replay's star drop (100 points by tick 170), then the bar lifted on: at tick
// 400 the game is under way with its first ball or its second.
bool playStarDrop(TKeyboard& keyboard, long long pass)
{
    const long long tick = pass - 1;  // the first pass shows the title
    if (pass == 1)
        keyboard.tap(keySpace);
    const bool up = (tick > 30 && tick <= 130) || tick > 142;
    const bool a = tick > 142;
    for (const auto& [key, down] : {std::pair{keyUp, up}, {keyA, a}})
    {
        if (!down)
            keyboard.release(key);
        else if (!keyboard.isKeyDown(key))
            keyboard.press(key);
    }
    return true;
}

// The game as the desktop runs it, but headless and as fast as it goes: only Escape is asked
// of the desktop's services (on SDL's dummy drivers), which turn the stop signals and the
// window's close into it. On pass quitAt, quit() happens.
class TQuitServices : public TForwardingServices
{
public:
    TQuitServices(THeadlessServices& headless, TDesktopServices& desktop, long long quitAt,
                  std::function<void()> quit)
        : TForwardingServices(headless),
          headless_(headless),
          desktop_(desktop),
          quitAt_(quitAt),
          quit_(std::move(quit))
    {
        headless_.beginPass = [this](TKeyboard& keyboard)
        { return playStarDrop(keyboard, headless_.pass() + 1); };
    }

    int keyHitCount(int key) override
    {
        if (key == keyEscape && desktop_.keyHitCount(keyEscape) != 0)
            return 1;
        return inner_.keyHitCount(key);
    }
    int waitFrameTimer() override
    {
        const int ticks = inner_.waitFrameTimer();
        if (headless_.pass() == quitAt_)
        {
            quit_();
            // The desktop looks for events once a millisecond at most.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return ticks;
    }

private:
    THeadlessServices& headless_;
    TDesktopServices& desktop_;
    long long quitAt_;
    std::function<void()> quit_;
};

void pushEvent(Uint32 type, SDL_Keycode sym = 0)
{
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.sym = sym;
    SDL_PushEvent(&event);
}

}  // namespace

TEST(Quit, EveryWayOutDuringPlayEntersTheGame)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Whatever the desktop's services keep for the player stays out of the tester's own.
    const TTempFolder home;
    setenv("XDG_DATA_HOME", (home.folder() + "/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home.folder() + "/state").c_str(), 1);
    TDesktopServices desktop;
    struct Case
    {
        const char* what;
        std::function<void()> quit;
        bool throws;
    };
    const Case cases[] = {
        {"Escape", [] { pushEvent(SDL_KEYDOWN, SDLK_ESCAPE); }, false},
        {"the window closed", [] { pushEvent(SDL_QUIT); }, false},
        {"SIGINT", [] { std::raise(SIGINT); }, false},
        {"SIGTERM", [] { std::raise(SIGTERM); }, false},
        {"SIGHUP", [] { std::raise(SIGHUP); }, false},
        {"SIGQUIT", [] { std::raise(SIGQUIT); }, false},
        // As the desktop's services throw it once another program destroyed the window.
        {"the display lost", [] { throw TDisplayLost("X error BadWindow on request 3.0"); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TTempFolder temp;
        TScoreKeeper keeper(
            temp.folder(), "", [](const std::string& line) { ADD_FAILURE() << line; },
            CheckOffscreen);
        keeper.Load();
        THeadlessServices headless;
        TQuitServices services(headless, desktop, 400, c.quit);
        TBarKeyWatch tap(services);
        TScoreRecorder recorder(keeper, tap, "tester",
                                [] { return std::string("2026-12-17 10:00"); });
        TRunHooks hooks = recorder.Hooks();
        std::int32_t score = 0;
        long long updates = 0;
        const auto updated = hooks.afterUpdate;
        hooks.afterUpdate = [&](TGame& game)
        {
            updated(game);
            score = game.score;
            updates += game.state != stateTitle;
        };
        std::filesystem::current_path(QUORVELDAN_BUILD_DIR);
        if (c.throws)
            EXPECT_THROW(RunProgram(tap, hooks), TDisplayLost);
        else
            RunProgram(tap, hooks);
        EXPECT_LE(headless.pass(), 420) << "the quit was not seen";

        ASSERT_EQ(keeper.Table().Entries().size(), 1u);
        const TScoreEntry& entry = keeper.Table().Entries()[0];
        EXPECT_EQ(entry.ending, TEnding::quit);
        EXPECT_EQ(entry.score, score);
        EXPECT_GE(entry.score, 100);
        ASSERT_TRUE(entry.recording);
        // Every tick played, the title's first pass not among them.
        EXPECT_EQ(entry.recording->Ticks(), updates);
        std::string why;
        EXPECT_TRUE(CheckOffscreen(entry, why)) << why;
        TScoreTable onDisk;
        ASSERT_TRUE(ReadScoreTable(keeper.TablePath(), onDisk, why)) << why;
        EXPECT_EQ(onDisk, keeper.Table());
    }
}
