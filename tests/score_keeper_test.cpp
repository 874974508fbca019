// The score table on disk: where it lives, how it is saved, and what happens to a table the
// game cannot read or a folder it cannot write.
#include <tests/support/offscreen_check.h>
#include <tests/support/temp_folder.h>

#include <game/scores/score_file.h>
#include <game/scores/score_keeper.h>

#include <platform/storage/data_folder.h>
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
        : keeper(folder, noFolderWhy, [this](const std::string& line) { reports.push_back(line); },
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

TEST(ScoreKeeper, TableDamagedDuringPlayIsKeptAsideAtTheSave)
{
    const TTempFolder temp;
    TKeeperRig rig(temp.folder());
    rig.keeper.Load();
    EXPECT_EQ(rig.keeper.Record(game(300)), 1);
    std::ofstream(temp.folder() + "/scores.txt") << "quorveldan scores 1\nentr";
    EXPECT_EQ(rig.keeper.Record(game(200)), 2);  // the table of the session goes on
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_NE(rig.reports[0].find("line 2: not an entry count"), std::string::npos) << rig.reports[0];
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
            TScoreKeeper keeper(temp.folder(), "", [](const std::string&) { _exit(3); },
                                CheckOffscreen);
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
