#include <game/scores/score_keeper.h>

#include <game/scores/score_file.h>

#include <platform/storage/data_folder.h>
#include <platform/storage/file_lock.h>
#include <platform/storage/replace_file.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

namespace
{

// A save's failure as the player would put it.
std::string PlainWhy(int error)
{
    switch (error)
    {
    case EROFS:
    case EACCES:
    case EPERM: return "the data folder is read-only";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "the disk is full";
    case ENOTDIR:
    case EEXIST: return "a file stands where the data folder should be";
    case EWOULDBLOCK: return "another copy of the game was saving";
    default: return "the data folder cannot be written";
    }
}

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The entries of salvaged missing from table, entered into it.
void EnterMissing(TScoreTable& table, const TScoreTable& salvaged)
{
    for (const TScoreEntry& entry : salvaged.Entries())
    {
        const auto& had = table.Entries();
        if (std::find(had.begin(), had.end(), entry) == had.end())
            table.Enter(entry);
    }
}

}  // namespace

TScoreTable SalvageScoreTable(const TScoreTable& read, const TRecordingCheck& check)
{
    TScoreTable kept;
    for (const TScoreEntry& entry : read.Entries())
    {
        std::string why;
        if (!entry.recording || check(entry, why))
            kept.Enter(entry);
    }
    return kept;
}

bool ReadScoreTable(const std::string& path, TScoreTable& table, std::string& why,
                    const TRecordingCheck& check)
{
    table = {};
    std::string text;
    switch (readOwnFile(path, maxScoreFileBytes, text, why))
    {
    case TReadResult::absent: return true;
    case TReadResult::unfit:
    case TReadResult::failed: return false;
    case TReadResult::read: break;
    }
    if (ParseScoreTable(text, table, why))
        return true;
    table = check ? SalvageScoreTable(table, check) : TScoreTable();
    return false;
}

TScoreKeeper::TScoreKeeper(std::string folder, std::string noFolderWhy, TReport report,
                           TRecordingCheck check)
    : folder_(std::move(folder)),
      noFolderWhy_(std::move(noFolderWhy)),
      report_(std::move(report)),
      check_(std::move(check))
{
}

void TScoreKeeper::Load()
{
    if (folder_.empty())
        return;
    // Under the lock when the folder is there to hold it, so that a damaged table is kept
    // aside and its salvage saved before another copy's save can come between. Reading alone
    // needs none: a folder that cannot take the lock file cannot be saved to either.
    std::optional<TFileLock> lock;
    std::error_code noFolder;
    if (std::filesystem::is_directory(folder_, noFolder))
        lock.emplace(folder_ + "/" + lockName, briefLockWait);
    std::string why;
    int error = 0;
    TScoreTable table;
    bool setAside = false;
    if (ReadCurrent(table, why, error, setAside, check_))
        table_ = std::move(table);
    else
        GiveUpSaving(why, error);
    // The entries saved from a damaged table are the new one's from the start: a game that
    // ends before its first save loses none of them.
    if (setAside && !table_.Entries().empty() && lock && lock->held() &&
        !replaceFile(TablePath(), FormatScoreTable(table_), why))
    {
        error = errno;
        GiveUpSaving("cannot save the scores: " + why, error);
    }
    if (!notSavedWhy_.empty())
        notice_ = "The scores are not saved: " + notSavedWhy_;
}

std::string TScoreKeeper::TakeNotice()
{
    std::string notice;
    notice.swap(notice_);
    return notice;
}

bool TScoreKeeper::ReadCurrent(TScoreTable& table, std::string& why, int& error, bool& setAside,
                               const TRecordingCheck& check)
{
    const std::string path = TablePath();
    std::string text;
    std::string wrong;
    TScoreTable salvaged;
    switch (readOwnFile(path, maxScoreFileBytes, text, wrong))
    {
    case TReadResult::absent: table = {}; return true;
    case TReadResult::read:
        if (ParseScoreTable(text, table, wrong))
            return true;
        salvaged = SalvageScoreTable(table, check);
        break;
    case TReadResult::unfit: break;
    case TReadResult::failed:
        error = errno;
        why = path + ": " + wrong;
        return false;
    }
    // Not a table we read: moved out of the way of the new one, never overwritten.
    const std::string aside = keepAside(path, why);
    if (aside.empty())
    {
        error = errno;
        why = path + ": " + wrong + "; " + why;
        return false;
    }
    const std::size_t kept = salvaged.Entries().size();
    report_(path + ": " + wrong + "; kept as " + aside + ", a new table starts" +
            (kept == 0   ? std::string()
             : kept == 1 ? " with the game read whole before it"
                         : " with the " + std::to_string(kept) + " games read whole before it"));
    notice_ = "The old score table was damaged: kept as " + FileName(aside);
    setAside = true;
    table = table_;
    EnterMissing(table, salvaged);
    return true;
}

void TScoreKeeper::GiveUpSaving(const std::string& why, int error)
{
    if (notSavedWhy_.empty())
        report_(why + "; the scores are kept until the game ends");
    notSavedWhy_ = PlainWhy(error);
}

int TScoreKeeper::Record(TScoreEntry entry)
{
    if (entry.score <= 0)
        return 0;
    std::string why;
    if (notSavedWhy_.empty() && folder_.empty())
    {
        GiveUpSaving("cannot save the scores: " + noFolderWhy_, 0);
        notSavedWhy_ = "the game has no data folder";
    }
    if (notSavedWhy_.empty() && !makeFolders(folder_, why))
    {
        const int error = errno;
        GiveUpSaving("cannot save the scores: " + why, error);
    }
    if (!notSavedWhy_.empty())
        return table_.Enter(std::move(entry));

    // Read, merge and write under one lock, so a game ending in another copy at the same
    // time loses neither its score nor ours.
    const std::optional<std::chrono::milliseconds> wait =
        entry.ending == TEnding::quit ? std::optional(briefLockWait) : std::nullopt;
    const TFileLock lock(folder_ + "/" + lockName, wait);
    if (!lock.held())
    {
        const int error = errno;
        GiveUpSaving("cannot save the scores: " + lock.why(), error);
        return table_.Enter(std::move(entry));
    }
    removeStaleTemporaries(TablePath());
    TScoreTable merged;
    int error = 0;
    bool setAside = false;
    // A quit does not wait for games played again: of a table damaged since it was read, it
    // keeps the entries this session knows already (all of them stay in the damaged file).
    const TRecordingCheck known = [this](const TScoreEntry& salvaged, std::string&)
    {
        const auto& had = table_.Entries();
        return std::find(had.begin(), had.end(), salvaged) != had.end();
    };
    if (!ReadCurrent(merged, why, error, setAside, entry.ending == TEnding::quit ? known : check_))
    {
        GiveUpSaving(why, error);
        return table_.Enter(std::move(entry));
    }
    const int place = merged.Enter(std::move(entry));
    if (place != 0 && !replaceFile(TablePath(), FormatScoreTable(merged), why))
    {
        error = errno;
        GiveUpSaving("cannot save the scores: " + why, error);
    }
    table_ = std::move(merged);
    return place;
}
