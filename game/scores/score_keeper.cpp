#include <game/scores/score_keeper.h>

#include <game/scores/score_file.h>

#include <platform/storage/data_folder.h>
#include <platform/storage/file_lock.h>
#include <platform/storage/replace_file.h>

namespace
{

// A file there that is not a table we read: told, and moved out of the way of the new one.
bool KeepDamagedAside(const std::string& path, const std::string& wrong,
                      const TScoreKeeper::TReport& report, std::string& why)
{
    const std::string aside = keepAside(path, why);
    if (aside.empty())
        return false;
    report(path + ": " + wrong + "; kept as " + aside + ", a new table starts");
    return true;
}

}  // namespace

bool ReadScoreTable(const std::string& path, TScoreTable& table, std::string& why)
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
    return ParseScoreTable(text, table, why);
}

TScoreKeeper::TScoreKeeper(std::string folder, std::string noFolderWhy, TReport report)
    : folder_(std::move(folder)), noFolderWhy_(std::move(noFolderWhy)), report_(std::move(report))
{
}

void TScoreKeeper::Load()
{
    if (folder_.empty())
        return;
    std::string why;
    TScoreTable table;
    if (ReadCurrent(table, why))
        table_ = std::move(table);
    else
        GiveUpSaving(why);
}

bool TScoreKeeper::ReadCurrent(TScoreTable& table, std::string& why)
{
    const std::string path = TablePath();
    std::string text;
    std::string wrong;
    switch (readOwnFile(path, maxScoreFileBytes, text, wrong))
    {
    case TReadResult::absent: table = {}; return true;
    case TReadResult::read:
        if (ParseScoreTable(text, table, wrong))
            return true;
        break;
    case TReadResult::unfit: break;
    case TReadResult::failed: why = path + ": " + wrong; return false;
    }
    if (!KeepDamagedAside(path, wrong, report_, why))
    {
        why = path + ": " + wrong + "; " + why;
        return false;
    }
    table = table_;
    return true;
}

void TScoreKeeper::GiveUpSaving(const std::string& why)
{
    if (saving_)
        report_(why + "; the scores are kept until the game ends");
    saving_ = false;
}

int TScoreKeeper::Record(TScoreEntry entry)
{
    if (entry.score <= 0)
        return 0;
    std::string why;
    if (saving_ && folder_.empty())
        GiveUpSaving("cannot save the scores: " + noFolderWhy_);
    if (saving_ && !makeFolders(folder_, why))
        GiveUpSaving("cannot save the scores: " + why);
    if (!saving_)
        return table_.Enter(std::move(entry));

    // Read, merge and write under one lock, so a game ending in another copy at the same
    // time loses neither its score nor ours.
    const TFileLock lock(folder_ + "/" + lockName);
    if (!lock.held())
    {
        GiveUpSaving("cannot save the scores: " + lock.why());
        return table_.Enter(std::move(entry));
    }
    removeStaleTemporaries(TablePath());
    TScoreTable merged;
    if (!ReadCurrent(merged, why))
    {
        GiveUpSaving(why);
        return table_.Enter(std::move(entry));
    }
    const int place = merged.Enter(std::move(entry));
    if (place != 0 && !replaceFile(TablePath(), FormatScoreTable(merged), why))
        GiveUpSaving("cannot save the scores: " + why);
    table_ = std::move(merged);
    return place;
}
