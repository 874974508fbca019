// game/scores/score_keeper.h
// The score table in the player's data folder: read at start, and at each game over merged
// with what other copies of the game saved meanwhile and replaced whole, under a lock. Whatever
// goes wrong is told once, through report, and the game plays on with the table in memory.
#pragma once

#include <game/scores/score_table.h>

#include <functional>
#include <string>

class TScoreKeeper
{
public:
    // One line, without "quorveldan: " or a newline.
    using TReport = std::function<void(const std::string&)>;

    static constexpr const char* tableName = "scores.txt";
    static constexpr const char* lockName = "scores.lock";

    // folder as gameDataFolder gives it; empty when there is none, with the reason in
    // noFolderWhy, told at the first save.
    TScoreKeeper(std::string folder, std::string noFolderWhy, TReport report);

    // Reads the table. A missing file is an empty table; a damaged, foreign or newer one is
    // told, kept aside under a name that says damaged, and a new table starts.
    void Load();
    // Enters the game and saves the table when it entered; the place it took, or 0.
    int Record(TScoreEntry entry);
    const TScoreTable& Table() const { return table_; }
    std::string TablePath() const { return folder_ + "/" + tableName; }

private:
    // The table on disk, or table_ once a damaged one is kept aside; false when it can be
    // neither read nor put out of the way, with the reason in why.
    bool ReadCurrent(TScoreTable& table, std::string& why);
    void GiveUpSaving(const std::string& why);

    std::string folder_;
    std::string noFolderWhy_;
    TReport report_;
    TScoreTable table_;
    bool saving_ = true;  // false once a save failed: the rest of the session is in memory
};

// Reads the table at path without changing anything on disk, for --scores and --watch. A
// missing file is an empty table; false with what is wrong in why otherwise.
bool ReadScoreTable(const std::string& path, TScoreTable& table, std::string& why);
