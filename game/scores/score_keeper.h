// game/scores/score_keeper.h
// The score table in the player's data folder: read at start, and at each game's end merged
// with what other copies of the game saved meanwhile and replaced whole, under a lock. Whatever
// goes wrong is told once, through report, and the game plays on with the table in memory;
// what the player must see on screen is kept for the panels (NotSavedWhy, TakeNotice).
#pragma once

#include <game/scores/recording_check.h>
#include <game/scores/score_table.h>

#include <chrono>
#include <functional>
#include <string>

class TScoreKeeper
{
public:
    // One line, without "quorveldan: " or a newline.
    using TReport = std::function<void(const std::string&)>;

    static constexpr const char* tableName = "scores.txt";
    static constexpr const char* lockName = "scores.lock";
    // The longest a game ended by a quit, or the start, waits for another copy's save: a
    // session that ends gives its programs a few seconds before it kills them, and a copy
    // stopped in the middle of its save holds the lock until it goes on.
    static constexpr std::chrono::milliseconds briefLockWait{1000};

    // folder as gameDataFolder gives it; empty when there is none, with the reason in
    // noFolderWhy, told at the first save. check plays a damaged table's recordings again.
    TScoreKeeper(std::string folder, std::string noFolderWhy, TReport report,
                 TRecordingCheck check);

    // Reads the table. A missing file is an empty table; a damaged, foreign or newer one is
    // told, kept aside under a name that says damaged, and a new table starts with what
    // SalvageScoreTable keeps of it, saved at once under the lock (when it comes within
    // briefLockWait; the table is read all the same).
    void Load();
    // Enters the game and saves the table when it entered; the place it took, or 0. A game
    // that ended by a quit takes no longer than a save at its game over, and a lock held
    // elsewhere: it waits at most briefLockWait for that, then gives up and the table on disk
    // stays as it was; of a table damaged since Load it keeps only the entries this session
    // knows, without playing any again.
    int Record(TScoreEntry entry);
    const TScoreTable& Table() const { return table_; }
    std::string TablePath() const { return folder_ + "/" + tableName; }
    // Why the games of this session are not saved, in a player's words ("the data folder is
    // read-only"); empty while they are.
    const std::string& NotSavedWhy() const { return notSavedWhy_; }
    // What the title panel should tell of the table Load found, once ("The old score table was
    // damaged: kept as scores.txt.damaged"); empty when there is nothing, or it was taken.
    std::string TakeNotice();

private:
    // The table on disk, merged with table_ once a damaged one is kept aside; false when it can
    // be neither read nor put out of the way, with the reason in why and the system's error.
    // setAside tells that a damaged one was; check passes its entries worth keeping.
    bool ReadCurrent(TScoreTable& table, std::string& why, int& error, bool& setAside,
                     const TRecordingCheck& check);
    // error: the system's error that stopped the save, 0 for one it does not say.
    void GiveUpSaving(const std::string& why, int error);

    std::string folder_;
    std::string noFolderWhy_;
    TReport report_;
    TRecordingCheck check_;
    TScoreTable table_;
    std::string notSavedWhy_;  // set once a save failed: the rest of the session is in memory
    std::string notice_;
};

// The entries of a damaged table worth keeping: those ParseScoreTable read whole before the
// damage, less any whose recording check refuses (an entry without a recording has nothing to
// refuse). Best first, as they were.
TScoreTable SalvageScoreTable(const TScoreTable& read, const TRecordingCheck& check);

// Reads the table at path without changing anything on disk, for --scores, --watch and the
// replay. A missing file is an empty table. False with what is wrong in why otherwise; for a
// damaged table, table then holds what SalvageScoreTable keeps of it with check (nothing
// without one).
bool ReadScoreTable(const std::string& path, TScoreTable& table, std::string& why,
                    const TRecordingCheck& check = {});
