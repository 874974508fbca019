// Games recorded as they are played and entered in the table, played again from the table by
// the check the game makes and by the replay program.
#include <tests/support/game_fixture.h>
#include <tests/support/offscreen_check.h>
#include <tests/support/replay_harness.h>
#include <tests/support/temp_folder.h>

#include <game/assets.h>
#include <game/run_game.h>
#include <game/scores/recorded_keys.h>
#include <game/scores/recording_check.h>
#include <game/scores/score_file.h>
#include <game/scores/score_keeper.h>
#include <game/scores/score_recorder.h>

#include <platform/headless/headless_services.h>
#include <platform/virtual_keys.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

struct TLine
{
    long long ticks;
    std::uint8_t held;
    bool space = false;  // pressed before the line's first tick
};

// The replay's oneStarDrop and then the bar lifted at its rest tilt into the plain hole at
// (683, 377) until the third ball is lost: a game over on 100 points. Then a second game
// that is quit before its game over.
const std::vector<TLine> starThenGameOver = {
    {1, 0, true}, {30, 0}, {100, heldUp}, {12, 0}, {2000, heldA | heldUp}, {10, 0, true}};
const char* starThenGameOverScript = "S\n30 .\n100 U\n12 .\n2000 AU\n";

// Feeds lines to the headless keyboard as the replay program feeds its script.
std::function<bool(TKeyboard&)> feed(const std::vector<TLine>& lines)
{
    auto line = std::make_shared<std::size_t>(0);
    auto given = std::make_shared<long long>(0);
    return [&lines, line, given](TKeyboard& keyboard)
    {
        if (*line < lines.size() && *given == lines[*line].ticks)
        {
            ++*line;
            *given = 0;
        }
        if (*line == lines.size())
            return false;
        const TLine& now = lines[*line];
        for (int key : {keyA, keyZ, keyUp, keyDown})
            keyboard.setHeld(key, (now.held & BarKeyBit(key)) != 0);
        if (now.space && *given == 0)
            keyboard.tap(keySpace);
        ++*given;
        return true;
    };
}

// The panel's note line: rows 322 to 348 inside the panel's frame.
using TNoteRows = std::vector<std::uint32_t>;
TNoteRows noteRows(const TCanvas& canvas)
{
    TNoteRows rows;
    for (int y = 322; y <= 348; ++y)
        for (int x = 201; x <= 598; ++x)
            rows.push_back(canvas.pixel(x, y));
    return rows;
}

struct TRecordedRun
{
    TScoreTable table;
    std::vector<std::string> notes;     // the panel note after every pass
    std::vector<TNoteRows> noteFrames;  // the note's rows of every frame shown, from pass 1
    std::vector<std::string> reports;
};

// The lines played on headless services the way the desktop game runs, recorder and all, with
// the table kept in folder (noFolderWhy as TableFolder gives it when there is none).
TRecordedRun recordGames(const std::vector<TLine>& lines, const std::string& folder,
                         const std::string& noFolderWhy = "")
{
    TRecordedRun run;
    TScoreKeeper keeper(
        folder, noFolderWhy, [&run](const std::string& line) { run.reports.push_back(line); },
        CheckOffscreen);
    keeper.Load();
    std::filesystem::current_path(QUORVELDAN_BUILD_DIR);
    THeadlessServices headless;
    headless.beginPass = feed(lines);
    headless.onPresent = [&run](const TCanvas& canvas, long long)
    { run.noteFrames.push_back(noteRows(canvas)); };
    TBarKeyWatch services(headless);
    TScoreRecorder recorder(keeper, services, "tester",
                            [] { return std::string("2026-12-17 10:00"); });
    TRunHooks hooks = recorder.Hooks();
    hooks.afterPass = [&run](const TGame& game) { run.notes.push_back(game.panelNote); };
    RunProgram(services, hooks);
    run.table = keeper.Table();
    return run;
}

void writeTable(const std::string& path, const TScoreTable& table)
{
    std::ofstream(path) << FormatScoreTable(table);
}

}  // namespace

TEST(Recording, AGameOverEntersTheTableWithItsRecording)
{
    const TTempFolder temp;
    const TRecordedRun run = recordGames(starThenGameOver, temp.folder());
    EXPECT_TRUE(run.reports.empty());
    // The second game, quit before it scored, is not in.
    ASSERT_EQ(run.table.Entries().size(), 1u);
    const TScoreEntry& entry = run.table.Entries()[0];
    EXPECT_EQ(entry.score, 100);
    EXPECT_EQ(entry.name, "tester");
    EXPECT_EQ(entry.when, "2026-12-17 10:00");
    ASSERT_TRUE(entry.recording);

    // The replay of the same keys: the game over is the first tick in state 3, and the
    // recording holds every tick from the one after Space to it.
    const TReplayResult script = RunReplay(starThenGameOverScript);
    ASSERT_EQ(script.status, 0) << script.errors;
    long long over = 1;
    while (script.whole(over, "state") != 3)
        ++over;
    EXPECT_EQ(entry.recording->Ticks(), over - 1);
    EXPECT_EQ(script.whole(over, "score"), 100);
    // The keys as the game saw them: none while the bar sinks back, when it asks for none.
    const std::vector<TKeyRun> start = {{30, 0}, {100, heldUp}, {12, 0}};
    ASSERT_GT(entry.recording->Runs().size(), 4u);
    EXPECT_EQ(
        std::vector<TKeyRun>(entry.recording->Runs().begin(), entry.recording->Runs().begin() + 3),
        start);
    EXPECT_EQ(entry.recording->Runs()[3].keys, heldA | heldUp);
    EXPECT_EQ(entry.recording->Runs()[4].keys, 0);

    // The panels: nothing on the title panel of a first start, the place on the game-over one.
    EXPECT_EQ(run.notes.front(), "");
    EXPECT_EQ(run.notes[std::size_t(over - 1)], "Your 100 took place 1 - Best: 100 by tester");
    EXPECT_EQ(run.notes.back(), "Best: 100 by tester");  // in the next game

    // The table on disk is the one kept.
    TScoreTable onDisk;
    std::string why;
    ASSERT_TRUE(ReadScoreTable(temp.folder() + "/scores.txt", onDisk, why)) << why;
    EXPECT_EQ(onDisk, run.table);
}

// What the panels tell of the table, drawn as the note line: the place a game took, a save that
// could not be made, a damaged table found at the start and kept aside.
TEST(Recording, ThePanelsTellWhatBecameOfTheTable)
{
    const TTempFolder temp;
    std::ofstream(temp.folder() + "/file") << "a file, not a folder";
    std::filesystem::create_directory(temp.folder() + "/damaged");
    std::ofstream(temp.folder() + "/damaged/scores.txt") << "quorveldan scores 2\nentries 1\n";
    struct Case
    {
        const char* what;
        std::string folder;
        std::string noFolderWhy;
        const char* title;     // the note of the first frame, the title's
        const char* gameOver;  // the game-over panel's
    };
    std::vector<Case> cases = {
        {"saved", temp.folder() + "/saved", "", "", "Your 100 took place 1 - Best: 100 by tester"},
        {"a file in the folder's place", temp.folder() + "/file/quorveldan", "", "",
         "Your 100 is not saved: a file stands where the data folder should be"},
        {"no folder", "", "neither $XDG_DATA_HOME nor $HOME is an absolute path", "",
         "Your 100 is not saved: the game has no data folder"},
        {"set aside", temp.folder() + "/damaged", "",
         "The old score table was damaged: kept as scores.txt.damaged",
         "Your 100 took place 1 - Best: 100 by tester"},
    };
    // Permissions hold back everyone but root.
    if (geteuid() != 0)
    {
        std::filesystem::create_directory(temp.folder() + "/readonly");
        std::filesystem::permissions(temp.folder() + "/readonly",
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_exec);
        cases.push_back({"read-only", temp.folder() + "/readonly", "", "",
                         "Your 100 is not saved: the data folder is read-only"});
    }
    const TReplayResult script = RunReplay(starThenGameOverScript);
    long long over = 1;
    while (script.whole(over, "state") != 3)
        ++over;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TRecordedRun run = recordGames(starThenGameOver, c.folder, c.noFolderWhy);
        EXPECT_EQ(run.reports.size(), std::string(c.what) == "saved" ? 0u : 1u);
        ASSERT_GT(run.notes.size(), std::size_t(over));
        // Told once: the Space of the first pass starts a game, which shows the best.
        EXPECT_EQ(run.notes[0], "");
        EXPECT_EQ(run.notes[std::size_t(over - 1)], c.gameOver);
        // On screen: the note's rows as the same line draws them, in the same panel.
        for (const auto& [pass, note] : {std::pair{1LL, c.title}, {over, c.gameOver}})
        {
            TTestGame drawn;
            drawn.game.state = pass == 1 ? stateTitle : stateGameOver;
            drawn.game.panelNote = note;
            drawn.game.Draw();
            EXPECT_EQ(run.noteFrames[std::size_t(pass - 1)], noteRows(drawn.services.canvas()))
                << "pass " << pass;
        }
    }
}

TEST(Recording, APendingSpaceSavesTheGameAndStartsTheNextOnTheSamePass)
{
    const TTempFolder temp;
    const TScoreEntry alone = recordGames(starThenGameOver, temp.folder()).table.Entries()[0];
    const long long over = alone.recording->Ticks() + 1;  // the tick of the game over
    // Space pressed during play, 20 ticks before the game over, is still pending then.
    const std::vector<TLine> pendingSpace = {{1, 0, true},
                                             {30, 0},
                                             {100, heldUp},
                                             {12, 0},
                                             {over - 163, heldA | heldUp},
                                             {2000, heldA | heldUp, true}};
    const TTempFolder other;
    const TRecordedRun run = recordGames(pendingSpace, other.folder());
    ASSERT_EQ(run.table.Entries().size(), 1u);
    EXPECT_EQ(run.table.Entries()[0].score, 100);
    EXPECT_EQ(run.table.Entries()[0].recording->Ticks(), over - 1);
    std::string why;
    EXPECT_TRUE(CheckOffscreen(run.table.Entries()[0], why)) << why;
    // The new game began at once and is under way: its note is the best line.
    EXPECT_EQ(run.notes[std::size_t(over - 1)], "Best: 100 by tester");

    // The next start shows the table's best on its title panel.
    EXPECT_EQ(recordGames({{10, 0}}, other.folder()).notes.front(), "Best: 100 by tester");
}

TEST(Recording, TheCheckRefusesAGameThatIsNotTheOneEntered)
{
    const TTempFolder temp;
    const TScoreEntry recorded = recordGames(starThenGameOver, temp.folder()).table.Entries()[0];
    std::string why;
    EXPECT_TRUE(CheckOffscreen(recorded, why)) << why;

    struct Case
    {
        std::function<void(TScoreEntry&)> edit;
        bool passes;
        const char* why;
    };
    const Case cases[] = {
        {[](TScoreEntry& e) { e.score = 200; }, false, "it ends on 100, not 200"},
        {[](TScoreEntry& e) { e.recording->Append(0, 5); }, false,
         "its game is over before its last tick"},
        {[](TScoreEntry& e)
         {
             TRecording shorter;
             shorter.Append(0, 30);
             e.recording = shorter;
         },
         false, "its game is not over by its last tick"},
        {[](TScoreEntry& e) { e.recording.reset(); }, false, "it has no recording"},
        // A bonus still ringing from the game before rings into this one: two stars more.
        {[](TScoreEntry& e)
         {
             e.recording->bonusStars = 2;
             e.recording->bellTimer = 3;
             e.score = 300;
         },
         true, ""},
        {[](TScoreEntry& e)
         {
             e.recording->bonusStars = 2;
             e.recording->bellTimer = 3;
         },
         false, "it ends on 300, not 100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        TScoreEntry entry = recorded;
        c.edit(entry);
        why.clear();
        EXPECT_EQ(CheckOffscreen(entry, why), c.passes);
        EXPECT_EQ(why, c.why);
    }
}

TEST(Recording, AGameStartedDuringARingingBonusKeepsItsStart)
{
    TScoreKeeper keeper(
        "", "no folder", [](const std::string&) {}, CheckOffscreen);
    THeadlessServices headless;
    TBarKeyWatch watch(headless);
    std::filesystem::current_path(QUORVELDAN_BUILD_DIR);
    const TAssets assets = LoadAssets(headless);
    TGame game(watch, assets);
    TScoreRecorder recorder(keeper, watch, "tester",
                            [] { return std::string("2026-12-17 10:00"); });
    const TRunHooks hooks = recorder.Hooks();
    game.bonusStars = 2;
    game.bellTimer = 7;
    game.NewGame();
    hooks.afterNewGame(game);
    game.Update();
    game.score = 250;
    game.state = stateGameOver;
    hooks.afterUpdate(game);
    ASSERT_EQ(keeper.Table().Entries().size(), 1u);
    const TRecording& recording = *keeper.Table().Entries()[0].recording;
    EXPECT_EQ(recording.bonusStars, 2);
    EXPECT_EQ(recording.bellTimer, 7);
    EXPECT_EQ(recording.Ticks(), 1);
}

TEST(Recording, TheReplayPlaysATablesGameAndEndsOnItsScore)
{
    const TTempFolder temp;
    const TScoreTable table = recordGames(starThenGameOver, temp.folder()).table;
    const std::string path = temp.folder() + "/scores.txt";

    const TReplayResult script = RunReplay(starThenGameOverScript);
    const TReplayResult replayed = RunReplay("", "--recording '1:" + path + "'");
    ASSERT_EQ(replayed.status, 0) << replayed.errors;
    const long long ticks = table.Entries()[0].recording->Ticks();
    ASSERT_EQ(replayed.rows.size(), std::size_t(ticks));
    EXPECT_EQ(replayed.whole(ticks, "score"), 100);
    EXPECT_EQ(replayed.whole(ticks, "state"), 3);
    // Tick for tick the game the script plays, one tick on: the script's first is the title's.
    for (long long tick = 1; tick <= ticks; ++tick)
    {
        std::map<std::string, std::string> want = script.at(tick + 1), got = replayed.at(tick);
        want.erase("tick");
        got.erase("tick");
        ASSERT_EQ(got, want) << "tick " << tick;
    }

    // A place the table does not have, and a score the recording does not reach.
    struct Case
    {
        std::string arguments;
        int status;
        const char* message;
    };
    TScoreTable edited = table;
    TScoreEntry better = table.Entries()[0];
    better.score = 5000;
    edited.Enter(better);
    writeTable(temp.folder() + "/edited.txt", edited);
    std::ofstream(temp.folder() + "/damaged.txt") << "quorveldan scores 1\n";
    const Case cases[] = {
        {"--recording '2:" + path + "'", 1, "no game at place 2 (the table holds 1)"},
        {"--recording '1:" + temp.folder() + "/edited.txt'", 1,
         "the game at place 1 is refused: it ends on 100, not 5000"},
        {"--recording '1:" + temp.folder() + "/damaged.txt'", 1, "truncated at line 2"},
        {"--recording '11:" + path + "'", 2, "bad --recording"},
        {"--recording '01:" + path + "'", 2, "bad --recording"},
        {"--recording", 2, "--recording needs PLACE:SCORES"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const TReplayResult r = RunReplay("", c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.rows.empty());
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    }
    // The second place of the edited table is the game as it was.
    EXPECT_EQ(RunReplay("", "--recording '2:" + temp.folder() + "/edited.txt'").status, 0);
}
