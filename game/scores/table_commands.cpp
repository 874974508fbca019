// game/scores/table_commands.cpp
#include <game/scores/table_commands.h>

#include <game/scores/recording_check.h>
#include <game/scores/score_file.h>
#include <game/scores/watch_services.h>

#include <platform/exit_status.h>
#include <platform/font.h>
#include <platform/program_folder.h>
#include <platform/storage/data_folder.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

constexpr const char* markFontPath = "data/gothic.ttf";
constexpr int markFontSizes[] = {18, 12};  // the mark's heading, its lines

// The table as it is on disk, or what is whole of a damaged one. False after telling why.
bool readTable(TScoreTable& table, std::string& path, const TRecordingCheck& check,
               const TScoreKeeper::TReport& report)
{
    std::string why;
    const std::string folder = TableFolder(why);
    if (folder.empty())
        return true;  // nowhere a table could be: an empty one
    path = folder + "/" + TScoreKeeper::tableName;
    // The check plays the games, salvaged or watched, from data/ beside the program.
    enterProgramFolder();
    if (ReadScoreTable(path, table, why, check))
        return true;
    const std::size_t kept = table.Entries().size();
    report(path + ": " + why +
           (kept == 0   ? ""
            : kept == 1 ? "; 1 game is whole, the rest is damaged"
                        : "; " + std::to_string(kept) + " games are whole, the rest is damaged"));
    return false;
}

}  // namespace

std::string TableFolder(std::string& why)
{
    return gameDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), why);
}

int PrintScores(const TRecordingCheck& check, const TScoreKeeper::TReport& report)
{
    TScoreTable table;
    std::string path;
    const bool whole = readTable(table, path, check, report);
    if (whole && table.Entries().empty())
        std::puts("No games in the table yet: a game with a score above 0 enters it.");
    int place = 0;
    for (const TScoreEntry& entry : table.Entries())
        std::printf("%d %d %s %s %s\n", ++place, int(entry.score), entry.when.c_str(),
                    entry.name.c_str(), EndingName(entry.ending).data());
    return whole ? exitDone : exitCannotRun;
}

int WatchGame(int place, const std::function<std::unique_ptr<TServices>()>& openServices,
              const TRecordingCheck& check, const TScoreKeeper::TReport& report)
{
    TScoreTable table;
    std::string path;
    if (!readTable(table, path, check, report) && table.Entries().empty())
        return exitCannotRun;
    if (std::size_t(place) > table.Entries().size())
    {
        report("no game at place " + std::to_string(place) + " of the score table (it holds " +
               std::to_string(table.Entries().size()) + ")");
        return exitBadInput;
    }
    const TScoreEntry& entry = table.Entries()[std::size_t(place - 1)];
    std::string why;
    if (!check(entry, why))
    {
        report("the game at place " + std::to_string(place) + " in " + path +
               " is not shown: " + why);
        return exitCannotRun;
    }
    // The mark's fonts; without them (the check loaded the same file) the built-in one.
    const std::vector<std::shared_ptr<TFont>> fonts = loadFonts(markFontPath, markFontSizes, why);
    std::int64_t ticks = 0;
    std::int32_t score = 0;
    {
        const std::unique_ptr<TServices> desktop = openServices();
        TWatchServices services(*desktop, entry, place, fonts.empty() ? nullptr : fonts[0].get(),
                                fonts.empty() ? nullptr : fonts[1].get());
        TRunHooks hooks;
        hooks.afterUpdate = [&](TGame& game)
        {
            services.TickPlayed();
            ticks = services.Played();
            score = game.score;
            // The last frame stays a while: its panel says what the game came to.
            if (services.Over() && game.state == stateGameOver)
                game.panelNote = "Game over on " + std::to_string(score) + " points, place " +
                                 std::to_string(place) + " of the table";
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
