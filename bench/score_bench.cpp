// The score table with ten long games in it: what a save at game over costs (lock, read and
// merge, write, flush, rename, flush the folder) and how big the file is.
#include <tests/support/offscreen_check.h>
#include <tests/support/temp_folder.h>

#include <game/scores/score_file.h>
#include <game/scores/score_keeper.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace
{

// A 30-minute game (108000 ticks at 60 a second) of a busy player: the bar keys change every
// 1 to 23 ticks, 12 on average, five times a second.
TRecording longGame(std::mt19937& random)
{
    TRecording recording;
    for (std::int64_t ticks = 0; ticks < 108'000;)
    {
        const std::int64_t run = 1 + std::int64_t(random() % 23);
        recording.Append(std::uint8_t(random() % 16), run);
        ticks += run;
    }
    return recording;
}

TScoreEntry entry(std::int32_t score, std::mt19937& random)
{
    return {score, "2026-12-17 10:00", "tester", longGame(random)};
}

// Ten long games in the table, then a game that is a new best each time, so that every save
// writes the whole table; ending is how the game ended.
void saveTable(benchmark::State& state, TEnding ending)
{
    const TTempFolder temp;
    TScoreKeeper keeper(
        temp.folder(), "", [](const std::string&) {}, CheckOffscreen);
    std::mt19937 random(16);
    std::int32_t score = 1000;
    for (int e = 0; e < 10; ++e)
        keeper.Record(entry(score++, random));
    TScoreEntry game = entry(0, random);
    game.ending = ending;
    for (auto _ : state)
    {
        TScoreEntry best = game;
        best.score = score++;
        benchmark::DoNotOptimize(keeper.Record(std::move(best)));
    }
    state.counters["file_bytes"] = double(FormatScoreTable(keeper.Table()).size());
}

void saveAtGameOver(benchmark::State& state)
{
    saveTable(state, TEnding::over);
}

// The same save for a game quit during play: what a stop signal or the window's close waits for
// before the program ends.
void saveOnQuit(benchmark::State& state)
{
    saveTable(state, TEnding::quit);
}

// A start that finds the table cut short inside its last entry: the nine games before it are
// each played again offscreen before the new table is saved.
void salvageAtStart(benchmark::State& state)
{
    const TTempFolder temp;
    std::mt19937 random(16);
    TScoreTable table;
    for (int e = 0; e < 10; ++e)
        table.Enter(entry(1000 + e, random));
    const std::string text = FormatScoreTable(table);
    const std::string cut = text.substr(0, text.size() - 10);
    const std::string path = temp.folder() + "/scores.txt";
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove(path + ".damaged");
        std::ofstream(path) << cut;
        state.ResumeTiming();
        TScoreKeeper keeper(
            temp.folder(), "", [](const std::string&) {}, CheckOffscreen);
        keeper.Load();
    }
}

void readAtStart(benchmark::State& state)
{
    const TTempFolder temp;
    TScoreKeeper keeper(
        temp.folder(), "", [](const std::string&) {}, CheckOffscreen);
    std::mt19937 random(16);
    for (int e = 0; e < 10; ++e)
        keeper.Record(entry(1000 + e, random));
    for (auto _ : state)
    {
        TScoreTable table;
        std::string why;
        benchmark::DoNotOptimize(ReadScoreTable(keeper.TablePath(), table, why));
    }
}

}  // namespace

BENCHMARK(saveAtGameOver)->Unit(benchmark::kMillisecond);
BENCHMARK(saveOnQuit)->Unit(benchmark::kMillisecond);
BENCHMARK(salvageAtStart)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(readAtStart)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
