// game/scores/table_commands.cpp
#include <game/scores/table_commands.h>

#include <game/scores/recorded_keys.h>
#include <game/scores/recording_check.h>

#include <platform/exit_status.h>
#include <platform/program_folder.h>
#include <platform/storage/data_folder.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

// The table as it is on disk. False after telling why.
bool readTable(TScoreTable& table, std::string& path, const TScoreKeeper::TReport& report)
{
    std::string why;
    const std::string folder = TableFolder(why);
    if (folder.empty())
        return true;  // nowhere a table could be: an empty one
    path = folder + "/" + TScoreKeeper::tableName;
    if (ReadScoreTable(path, table, why))
        return true;
    report(path + ": " + why);
    return false;
}

}  // namespace

std::string TableFolder(std::string& why)
{
    return gameDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), why);
}

int PrintScores(const TScoreKeeper::TReport& report)
{
    TScoreTable table;
    std::string path;
    if (!readTable(table, path, report))
        return exitCannotRun;
    int place = 0;
    for (const TScoreEntry& entry : table.Entries())
        std::printf("%d %d %s %s\n", ++place, int(entry.score), entry.when.c_str(),
                    entry.name.c_str());
    return exitDone;
}

int WatchGame(int place, const std::function<std::unique_ptr<TServices>()>& openServices,
              const TScoreKeeper::TReport& report)
{
    TScoreTable table;
    std::string path;
    if (!readTable(table, path, report))
        return exitCannotRun;
    if (std::size_t(place) > table.Entries().size())
    {
        report("no game at place " + std::to_string(place) + " of the score table (it holds " +
               std::to_string(table.Entries().size()) + ")");
        return exitBadInput;
    }
    const TScoreEntry& entry = table.Entries()[std::size_t(place - 1)];
    enterProgramFolder();
    std::string why;
    if (!CheckRecording(entry, why))
    {
        report("the game at place " + std::to_string(place) + " in " + path +
               " is not shown: " + why);
        return exitCannotRun;
    }
    std::int64_t ticks = 0;
    std::int32_t score = 0;
    {
        const std::unique_ptr<TServices> desktop = openServices();
        TRecordedKeys services(*desktop, *entry.recording);
        TRunHooks hooks;
        hooks.afterPass = [&](const TGame& game)
        {
            ++ticks;
            score = game.score;
        };
        RunProgram(services, hooks, StartOf(*entry.recording));
    }
    // Escape may end it sooner; played to its end, it is the game the check played.
    if (ticks == entry.recording->Ticks() && score != entry.score)
    {
        report("the game at place " + std::to_string(place) + " ended on " + std::to_string(score) +
               ", not " + std::to_string(entry.score));
        return exitCannotRun;
    }
    return exitDone;
}
