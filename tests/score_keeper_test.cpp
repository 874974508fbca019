// The score table on disk: where it lives, how it is saved, and what happens to a table the
// game cannot read or a folder it cannot write.
#include <tests/support/offscreen_check.h>
#include <tests/support/temp_folder.h>

#include <game/scores/recording_check.h>
#include <game/scores/score_file.h>
#include <game/scores/score_keeper.h>
#include <game/scores/score_recorder.h>

#include <platform/headless/headless_services.h>
#include <platform/storage/data_folder.h>
#include <platform/storage/file_lock.h>
#include <platform/storage/replace_file.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

TScoreEntry game(std::int32_t score, const std::string& name = "alice")
{
    return {score, "2026-12-16 14:02", name, std::nullopt};
}

std::string fileText(const fs::path& path)
{
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// A keeper on folder whose reports are collected.
struct TKeeperRig
{
    explicit TKeeperRig(const std::string& folder, const std::string& noFolderWhy = "")
        : keeper(
              folder, noFolderWhy, [this](const std::string& line) { reports.push_back(line); },
              CheckOffscreen)
    {
    }
    std::vector<std::string> reports;
    TScoreKeeper keeper;
};

std::vector<std::string> folderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The replay's star drop, then the bar lifted at its rest tilt until the game ends: played
// again offscreen to find its score, and entered as over at its game over or as quit at tick
// quitAt. A bonus still ringing at its start (bonusStars) adds to its score.
TScoreEntry playedGame(std::int32_t bonusStars, std::int64_t quitAt = 0)
{
    TRecording recording;
    recording.bonusStars = bonusStars;
    recording.bellTimer = bonusStars == 0 ? 0 : 3;
    recording.Append(0, 30);
    recording.Append(heldUp, 100);
    recording.Append(0, 12);
    recording.Append(heldA | heldUp, quitAt == 0 ? 5000 : quitAt - 142);
    std::filesystem::current_path(QUORVELDAN_BUILD_DIR);
    THeadlessServices headless;
    headless.beginPass = [](TKeyboard&) { return true; };
    const TPlayedAgain played = PlayAgain(headless, recording);
    TScoreEntry entry = game(played.score);
    entry.ending = quitAt == 0 ? TEnding::over : TEnding::quit;
    if (quitAt == 0)
    {
        // Cut at the game over.
        recording = TRecording();
        recording.Append(0, 30);
        recording.Append(heldUp, 100);
        recording.Append(0, 12);
        recording.Append(heldA | heldUp, played.overAt - 142);
    }
    entry.recording = recording;
    return entry;
}

}  // namespace

TEST(DataFolder, FollowsTheBaseDirectoryRules)
{
    struct Case
    {
        const char* dataHome;
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/data", "/home/a", "/data/quorveldan"},
        {nullptr, "/home/a", "/home/a/.local/share/quorveldan"},
        {"", "/home/a", "/home/a/.local/share/quorveldan"},
        {"relative/path", "/home/a", "/home/a/.local/share/quorveldan"},
        {nullptr, nullptr, ""},
        {"data", "home", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + ", " +
                     (c.home ? c.home : "(unset)"));
        std::string why;
        EXPECT_EQ(gameDataFolder(c.dataHome, c.home, why), c.want);
        EXPECT_EQ(why.empty(), *c.want != '\0') << why;
    }
}

TEST(ScoreKeeper, FirstSaveMakesTheFolderAndLaterGamesMerge)
{
    const TTempFolder temp;
    const std::string folder = temp.folder() + "/share/quorveldan";
    TKeeperRig rig(folder);
    rig.keeper.Load();
    EXPECT_TRUE(rig.keeper.Table().Entries().empty());
    EXPECT_FALSE(fs::exists(folder));  // nothing made before there is a score

    EXPECT_EQ(rig.keeper.Record(game(0)), 0);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(rig.keeper.Record(game(500)), 1);
    EXPECT_EQ(rig.keeper.Record(game(700)), 1);
    EXPECT_EQ(rig.keeper.Record(game(600)), 2);
    EXPECT_EQ(folderNames(folder), (std::vector<std::string>{"scores.lock", "scores.txt"}));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    // Another copy of the game, started before these games, merges with them.
    TKeeperRig other(folder);
    EXPECT_EQ(other.keeper.Record(game(650, "bob")), 2);
    TScoreTable onDisk;
    std::string why;
    ASSERT_TRUE(ReadScoreTable(folder + "/scores.txt", onDisk, why)) << why;
    ASSERT_EQ(onDisk.Entries().size(), 4u);
    EXPECT_EQ(onDisk.Entries()[1].name, "bob");
    EXPECT_EQ(onDisk, other.keeper.Table());
    EXPECT_TRUE(rig.reports.empty() && other.reports.empty());
}

TEST(ScoreKeeper, DamagedTablesAreKeptAsideAndANewOneStarts)
{
    struct Case
    {
        std::string content;
        const char* wrong;
    };
    const std::string good = FormatScoreTable(
        []
        {
            TScoreTable t;
            t.Enter(game(900));
            return t;
        }());
    const Case cases[] = {
        {good.substr(0, good.size() - 3), "line 4: not a recording's start"},
        {"GIF89a\n", "not a score table"},
        {"quorveldan scores 7\nentries 0\n", "version 7 is newer than this game reads (2)"},
        {"", "truncated at line 1"},
        {std::string(maxScoreFileBytes + 1, 'x'), "file too large"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wrong);
        const TTempFolder temp;
        const std::string table = temp.folder() + "/scores.txt";
        std::ofstream(table) << c.content;
        // A copy damaged before is never overwritten.
        std::ofstream(table + ".damaged") << "older";
        TKeeperRig rig(temp.folder());
        rig.keeper.Load();
        ASSERT_EQ(rig.reports.size(), 1u);
        EXPECT_EQ(rig.reports[0],
                  table + ": " + c.wrong + "; kept as " + table + ".damaged-2, a new table starts");
        EXPECT_TRUE(rig.keeper.Table().Entries().empty());
        EXPECT_EQ(fileText(table + ".damaged-2"), c.content);
        EXPECT_EQ(fileText(table + ".damaged"), "older");
        EXPECT_FALSE(fs::exists(table));

        EXPECT_EQ(rig.keeper.Record(game(300)), 1);
        EXPECT_EQ(rig.reports.size(), 1u);
        TScoreTable onDisk;
        std::string why;
        ASSERT_TRUE(ReadScoreTable(table, onDisk, why)) << why;
        EXPECT_EQ(onDisk.Entries().size(), 1u);
    }
}

// A table damaged in one place: every entry read whole before the damage whose recording gives
// its score starts the new table, saved at once; the file is kept aside as it was.
TEST(ScoreKeeper, ADamagedTableKeepsItsWholeEntriesBeforeTheDamage)
{
    TScoreTable table;
    const TScoreEntry entries[] = {playedGame(2, 400), playedGame(0), playedGame(0, 300)};
    for (const TScoreEntry& e : entries)
        table.Enter(e);
    ASSERT_EQ(table.Entries().size(), 3u);
    ASSERT_EQ(table.Entries()[0].score, 300);
    ASSERT_EQ(table.Entries()[1].ending, TEnding::over);
    const std::string text = FormatScoreTable(table);
    const std::size_t last = text.rfind("\nentry ") + 1;
    const std::size_t lastStart = text.find("start", last);
    const std::size_t middle = text.find("\nentry ") + 1;
    const std::size_t middleSecond = text.find("\nentry ", middle) + 1;
    std::string badMiddle = text, wrongScore = text.substr(0, text.size() - 4);
    badMiddle.replace(middleSecond + 6, 3, "1O0");
    wrongScore.replace(wrongScore.find("entry 300 ") + 6, 3, "400");
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<std::size_t> kept;  // places of the table, from 0
    };
    const Case cases[] = {
        {"cut inside the last entry's line", text.substr(0, last + 8), {0, 1}},
        {"cut after that line", text.substr(0, text.find('\n', last) + 1), {0, 1}},
        {"cut inside its start", text.substr(0, lastStart + 7), {0, 1}},
        {"cut inside a key run", text.substr(0, text.find('\n', lastStart) + 3), {0, 1}},
        {"cut before its end", text.substr(0, text.size() - 4), {0, 1}},
        {"cut inside its end", text.substr(0, text.size() - 2), {0, 1}},
        {"a bad middle entry", badMiddle, {0}},
        {"a recording that does not give its score", wrongScore, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TTempFolder temp;
        const std::string path = temp.folder() + "/scores.txt";
        std::ofstream(path) << c.text;
        TKeeperRig rig(temp.folder());
        rig.keeper.Load();
        ASSERT_EQ(rig.reports.size(), 1u);
        const std::string with =
            c.kept.size() == 1 ? "the game" : "the " + std::to_string(c.kept.size()) + " games";
        EXPECT_NE(rig.reports[0].find("a new table starts with " + with + " read whole"),
                  std::string::npos)
            << rig.reports[0];
        std::vector<TScoreEntry> want;
        for (const std::size_t place : c.kept)
            want.push_back(table.Entries()[place]);
        EXPECT_EQ(rig.keeper.Table().Entries(), want);
        EXPECT_EQ(rig.keeper.TakeNotice(),
                  "The old score table was damaged: kept as scores.txt.damaged");
        EXPECT_EQ(rig.keeper.TakeNotice(), "");
        EXPECT_EQ(fileText(path + ".damaged"), c.text);
        TScoreTable onDisk;
        std::string why;
        ASSERT_TRUE(ReadScoreTable(path, onDisk, why)) << why;
        EXPECT_EQ(onDisk, rig.keeper.Table());
    }

    // Without its final newline the table is whole.
    const TTempFolder temp;
    std::ofstream(temp.folder() + "/scores.txt") << text.substr(0, text.size() - 1);
    TKeeperRig rig(temp.folder());
    rig.keeper.Load();
    EXPECT_TRUE(rig.reports.empty());
    EXPECT_EQ(rig.keeper.Table(), table);
    EXPECT_EQ(folderNames(temp.folder()), (std::vector<std::string>{"scores.lock", "scores.txt"}));
}

TEST(ScoreKeeper, TableDamagedDuringPlayIsKeptAsideAtTheSave)
{
    const TTempFolder temp;
    TKeeperRig rig(temp.folder());
    rig.keeper.Load();
    EXPECT_EQ(rig.keeper.Record(game(300)), 1);
    std::ofstream(temp.folder() + "/scores.txt") << "quorveldan scores 1\nentr";
    EXPECT_EQ(rig.keeper.Record(game(200)), 2);  // the table of the session goes on
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_NE(rig.reports[0].find("line 2: not an entry count"), std::string::npos)
        << rig.reports[0];
    EXPECT_EQ(fileText(temp.folder() + "/scores.txt.damaged"), "quorveldan scores 1\nentr");
    EXPECT_EQ(rig.keeper.Table().Entries().size(), 2u);
}

TEST(ScoreKeeper, UnwritableFolderIsToldOnceAndTheSessionKeepsItsTable)
{
    const TTempFolder temp;
    std::ofstream(temp.folder() + "/file") << "a file, not a folder";
    struct Case
    {
        std::string folder;
        std::string noFolderWhy;
        const char* told;
    };
    std::vector<Case> cases = {
        {temp.folder() + "/file/quorveldan", "", "cannot save the scores: cannot make "},
        {"", "neither $XDG_DATA_HOME nor $HOME is an absolute path",
         "cannot save the scores: neither $XDG_DATA_HOME nor $HOME is an absolute path; the "
         "scores are kept until the game ends"},
    };
    // Permissions hold back everyone but root.
    if (geteuid() != 0)
    {
        fs::create_directory(temp.folder() + "/readonly");
        fs::permissions(temp.folder() + "/readonly", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({temp.folder() + "/readonly", "", "cannot save the scores: cannot open "});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.folder);
        TKeeperRig rig(c.folder, c.noFolderWhy);
        rig.keeper.Load();
        EXPECT_EQ(rig.keeper.Record(game(100)), 1);
        EXPECT_EQ(rig.keeper.Record(game(300)), 1);
        EXPECT_EQ(rig.keeper.Record(game(200)), 2);
        ASSERT_EQ(rig.reports.size(), 1u);
        EXPECT_EQ(rig.reports[0].rfind(c.told, 0), 0u) << rig.reports[0];
        EXPECT_EQ(rig.keeper.Table().Entries().size(), 3u);
    }
}

// Another copy holding the lock, stuck: a quit gives up after a second and the table on disk
// stays as it was.
TEST(ScoreKeeper, AQuitWaitsASecondAtMostForTheLock)
{
    const TTempFolder temp;
    TKeeperRig rig(temp.folder());
    ASSERT_EQ(rig.keeper.Record(game(100)), 1);
    const std::string before = fileText(rig.keeper.TablePath());
    const TFileLock stuck(temp.folder() + "/scores.lock");
    ASSERT_TRUE(stuck.held());
    TScoreEntry quit = game(200);
    quit.ending = TEnding::quit;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(rig.keeper.Record(quit), 1);  // in the table the session keeps
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, TScoreKeeper::briefLockWait);
    EXPECT_LT(waited, TScoreKeeper::briefLockWait + std::chrono::milliseconds(500));
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_EQ(rig.reports[0], "cannot save the scores: " + temp.folder() +
                                  "/scores.lock is held by another process; the scores are kept "
                                  "until the game ends");
    EXPECT_EQ(rig.keeper.NotSavedWhy(), "another copy of the game was saving");
    EXPECT_EQ(fileText(rig.keeper.TablePath()), before);
}

// A disk that fills up during the write, as a limit on the size of a file: the old table stays
// whole, the temporary file goes, and the game keeps its scores.
TEST(ScoreKeeper, AFullDiskLeavesTheOldTable)
{
    const TTempFolder temp;
    const std::string table = temp.folder() + "/scores.txt";
    TKeeperRig(temp.folder()).keeper.Record(game(100));
    const std::string before = fileText(table);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Writes past the limit fail with EFBIG instead of raising SIGXFSZ.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {rlim_t(before.size() + 40), rlim_t(before.size() + 40)};
        setrlimit(RLIMIT_FSIZE, &limit);
        TKeeperRig rig(temp.folder());
        TScoreEntry big = game(300);
        big.recording = TRecording();
        big.recording->Append(heldUp, 1000);
        const bool told = rig.keeper.Record(big) == 1 && rig.keeper.Record(game(200)) == 2 &&
                          rig.reports.size() == 1 &&
                          rig.reports[0].rfind(
                              "cannot save the scores: cannot write " + table + ".new-", 0) == 0 &&
                          rig.reports[0].find("File too large") != std::string::npos &&
                          rig.keeper.Table().Entries().size() == 3;
        if (!told)
            std::fprintf(stderr, "%s\n",
                         rig.reports.empty() ? "no report" : rig.reports[0].c_str());
        _exit(told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(fileText(table), before);
    EXPECT_EQ(folderNames(temp.folder()), (std::vector<std::string>{"scores.lock", "scores.txt"}));
}

TEST(ScoreKeeper, ALinkInPlaceOfTheTableIsNotFollowed)
{
    const TTempFolder temp;
    std::ofstream(temp.folder() + "/elsewhere") << "not ours";
    fs::create_symlink(temp.folder() + "/elsewhere", temp.folder() + "/scores.txt");
    TKeeperRig rig(temp.folder());
    rig.keeper.Load();
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_NE(rig.reports[0].find("a symbolic link"), std::string::npos);
    EXPECT_EQ(rig.keeper.Record(game(100)), 1);
    EXPECT_EQ(fileText(temp.folder() + "/elsewhere"), "not ours");
    EXPECT_TRUE(fs::is_symlink(temp.folder() + "/scores.txt.damaged"));
}

// Writers in processes of their own, let go at once: every score that belongs in the ten best
// is there, none lost to a save that read the table before the other's save.
TEST(ScoreKeeper, TwoWritersBothGetTheirScoresIn)
{
    const TTempFolder temp;
    constexpr int writers = 2, gamesEach = 20;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(gate[1]);
            char none;
            if (read(gate[0], &none, 1) != 0)  // returns once the parent closes its end
                _exit(4);
            TScoreKeeper keeper(
                temp.folder(), "", [](const std::string&) { _exit(3); }, CheckOffscreen);
            for (int g = 1; g <= gamesEach; ++g)
                keeper.Record(game(1000 * g + w, "writer" + std::to_string(w)));
            _exit(0);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TScoreTable table;
    std::string why;
    ASSERT_TRUE(ReadScoreTable(temp.folder() + "/scores.txt", table, why)) << why;
    // The best ten of both: the last five games of each writer.
    std::vector<std::int32_t> scores, want;
    for (const TScoreEntry& e : table.Entries())
        scores.push_back(e.score);
    for (int g = gamesEach; g > gamesEach - 5; --g)
        for (int w = writers - 1; w >= 0; --w)
            want.push_back(1000 * g + w);
    EXPECT_EQ(scores, want);
}

// A process replacing the table over and over, killed at many different moments: what is on
// disk after each kill is always one whole table, the old or the new.
TEST(ScoreKeeper, KilledWhileSavingLeavesTheOldTableOrTheNew)
{
    const TTempFolder temp;
    const std::string path = temp.folder() + "/scores.txt";
    // Tables big enough for a write to be caught half done.
    std::vector<std::string> versions;
    for (int v = 0; v < 3; ++v)
    {
        TScoreTable table;
        TScoreEntry entry = game(100 + v);
        TRecording recording;
        for (int run = 0; run < 20000; ++run)
            recording.Append(std::uint8_t(run % 2 == 0 ? heldUp : heldA), 1 + (run + v) % 7);
        entry.recording = recording;
        table.Enter(entry);
        versions.push_back(FormatScoreTable(table));
    }
    std::string why;
    ASSERT_TRUE(replaceFile(path, versions[0], why)) << why;

    constexpr int tries = 300;
    std::mt19937 random(16);
    int caughtMidway = 0;
    for (int attempt = 0; attempt < tries; ++attempt)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (int n = 1;; ++n)
            {
                std::string childWhy;
                if (!replaceFile(path, versions[std::size_t(n % 3)], childWhy))
                    _exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process failed on its own";

        std::string bytes;
        ASSERT_EQ(readOwnFile(path, maxScoreFileBytes, bytes, why), TReadResult::read) << why;
        ASSERT_TRUE(bytes == versions[0] || bytes == versions[1] || bytes == versions[2])
            << "after try " << attempt << ": " << bytes.size() << " bytes, no whole table";
        TScoreTable table;
        ASSERT_TRUE(ParseScoreTable(bytes, table, why)) << why;
        // The temporary file of the write that was cut short, if any.
        caughtMidway += folderNames(temp.folder()).size() > 1;
        removeStaleTemporaries(path);
        ASSERT_EQ(folderNames(temp.folder()), std::vector<std::string>{"scores.txt"});
    }
    // Most kills land inside a write: the loop tests what it means to.
    EXPECT_GT(caughtMidway, tries / 4);
    std::printf("%d kills, %d of them during a write\n", tries, caughtMidway);
}

// The desktop game's quit path on headless services: a game started, one tick played on score,
// and the run ended, as by Escape, a stop signal or the window closed.
struct TQuitter
{
    explicit TQuitter(const std::string& folder)
        : keeper(
              folder, "", [](const std::string&) { _exit(3); }, CheckOffscreen),
          tap(headless),
          assets((std::filesystem::current_path(QUORVELDAN_BUILD_DIR), LoadAssets(headless))),
          recorder(keeper, tap, "quitter", [] { return std::string("2026-12-17 10:00"); }),
          hooks(recorder.Hooks())
    {
        keeper.Load();
    }
    void QuitAGame(std::int32_t score)
    {
        TGame played(tap, assets);
        played.NewGame();
        hooks.afterNewGame(played);
        played.Update();
        played.score = score;
        hooks.afterUpdate(played);
        hooks.end(played);
    }

    TScoreKeeper keeper;
    THeadlessServices headless;
    TBarKeyWatch tap;
    TAssets assets;
    TScoreRecorder recorder;
    TRunHooks hooks;
};

// The game's quit path, killed at random moments while it saves: nine long games at the top of
// the table, and a game quit over and over, each better than the last and so the new tenth,
// so that every quit rewrites the whole table. What is on disk after each kill is one whole
// table, the one before the quit or the one after.
TEST(ScoreKeeper, KilledWhileSavingAQuitLeavesTheOldTableOrTheNew)
{
    const TTempFolder temp;
    const std::string path = temp.folder() + "/scores.txt";
    std::vector<TScoreEntry> longGames;
    {
        TKeeperRig rig(temp.folder());
        std::mt19937 random(16);
        for (int e = 0; e < 9; ++e)
        {
            TScoreEntry entry = game(1'000'000 + e);
            entry.recording = TRecording();
            for (std::int64_t ticks = 0; ticks < 108'000;)
            {
                const std::int64_t run = 1 + std::int64_t(random() % 23);
                entry.recording->Append(std::uint8_t(random() % 16), run);
                ticks += run;
            }
            rig.keeper.Record(entry);
        }
        longGames = rig.keeper.Table().Entries();
    }
    // How long one quit's save takes here, to kill the others within a few of those.
    std::int32_t best = 1010;
    TQuitter timed(temp.folder());
    const auto start = std::chrono::steady_clock::now();
    timed.QuitAGame(best);
    const auto saveMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();

    // 150 tries, or as many as a minute takes past the first 20 on a slow (sanitizer) build.
    constexpr int tries = 150;
    constexpr int fewestTries = 20;
    const auto enough = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::mt19937 random(17);
    int caughtMidway = 0;
    int attempt = 0;
    for (; attempt < tries && (attempt < fewestTries || std::chrono::steady_clock::now() < enough);
         ++attempt)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(ready[0]);
            TQuitter quitter(temp.folder());
            // The kill's moment counts from here, however long the start took.
            if (write(ready[1], "!", 1) != 1)
                _exit(4);
            for (std::int32_t score = quitter.keeper.Table().Entries()[9].score + 1;; ++score)
                quitter.QuitAGame(score);
        }
        close(ready[1]);
        char started = 0;
        ASSERT_EQ(read(ready[0], &started, 1), 1) << "the quitting process did not start";
        close(ready[0]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::int64_t(random()) % (4 * saveMicroseconds + 1)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the quitting process failed on its own";

        std::string bytes, why;
        ASSERT_EQ(readOwnFile(path, maxScoreFileBytes, bytes, why), TReadResult::read) << why;
        TScoreTable table;
        ASSERT_TRUE(ParseScoreTable(bytes, table, why)) << "after try " << attempt << ": " << why;
        ASSERT_EQ(table.Entries().size(), 10u);
        EXPECT_TRUE(std::equal(longGames.begin(), longGames.end(), table.Entries().begin()));
        // Each quit saved is one better than the one before.
        EXPECT_GE(table.Entries()[9].score, best);
        best = table.Entries()[9].score;
        caughtMidway += folderNames(temp.folder()).size() > 2;
    }
    EXPECT_GT(best, 1010) << "no quit was ever saved";
    // The kills land all over the save, mostly in the read and the merge; the test above makes
    // sure of kills inside the write itself.
    std::printf("%d kills, %d of them during a write, %d quits saved, %lld us a save\n", attempt,
                caughtMidway, best - 1010, static_cast<long long>(saveMicroseconds));
}
