// The score table's rules, its file format and the recordings it holds.
#include <game/scores/recording.h>
#include <game/scores/score_file.h>
#include <game/scores/score_table.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// The entry has a fixed date and no recording; its ending is left at the type's default, which the
// format test below writes as "over".
TScoreEntry entry(std::int32_t score, const std::string& name)
{
    return {score, "2026-12-16 14:02", name, std::nullopt};
}

// Lists the table in table order as name=score pairs joined by single spaces, so each case can
// state the expected order as one string; an empty table gives "".
std::string names(const TScoreTable& table)
{
    std::string text;
    for (const TScoreEntry& e : table.Entries())
        text += (text.empty() ? "" : " ") + e.name + "=" + std::to_string(e.score);
    return text;
}

// Two entries, the first with a recording, the second quit.
TScoreTable twoEntries()
{
    // This table is reused by the round-trip test and as the source of the truncated texts in the
    // refusal test, so changing it changes the expected text and line numbers there.
    TScoreTable table;
    TScoreEntry first = entry(2300, "alice");
    TRecording recording;
    // bonusStars and bellTimer come out as the recording's "start 1 4" line.
    recording.bonusStars = 1;
    recording.bellTimer = 4;
    recording.Append(0, 30);
    recording.Append(heldUp, 100);
    // Four keys held together for 2 ticks are written as "2 AZUD", which fixes the letter order
    // that the reader insists on.
    recording.Append(heldA | heldZ | heldUp | heldDown, 2);
    first.recording = recording;
    table.Enter(first);
    TScoreEntry second = entry(900, "bob");
    // A quit entry without a recording is written as its entry line followed directly by "end".
    second.ending = TEnding::quit;
    table.Enter(second);
    return table;
}

}  // namespace

TEST(ScoreTable, EntersByTheRules)
{
    struct Case
    {
        std::vector<std::int32_t> before;  // entered in this order, named a, b, c, ...
        std::int32_t score;                // then this one, named "new"
        // place is what Enter returns: the 1-based position taken, or 0 when the score does not
        // enter.
        int place;
        const char* after;
        const char* what;
    };
    const Case cases[] = {
        {{}, 100, 1, "new=100", "the first game"},
        {{}, 0, 0, "", "a score of 0 never enters"},
        {{}, -5, 0, "", "nor a negative one"},
        {{300, 100}, 200, 2, "a=300 new=200 b=100", "best first"},
        {{300, 200}, 300, 2, "a=300 new=300 b=200", "a tie goes below the earlier game"},
        {{300}, 400, 1, "new=400 a=300", "a new best"},
        {{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
         150,
         10,
         "a=1000 b=900 c=800 d=700 e=600 f=500 g=400 h=300 i=200 new=150",
         "the eleventh score drops out"},
        {{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
         100,
         0,
         "a=1000 b=900 c=800 d=700 e=600 f=500 g=400 h=300 i=200 j=100",
         "equal to the tenth: the earlier game keeps its place"},
        {{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
         5000,
         1,
         "new=5000 a=1000 b=900 c=800 d=700 e=600 f=500 g=400 h=300 i=200",
         "a full table"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TScoreTable table;
        // Earlier entries are named a, b, c, … in entry order, so a full table runs a to j.
        char name = 'a';
        for (std::int32_t score : c.before)
            table.Enter(entry(score, std::string(1, name++)));
        EXPECT_EQ(table.Enter(entry(c.score, "new")), c.place);
        EXPECT_EQ(names(table), c.after);
        // Whichever case runs, the table must not grow past places entries.
        EXPECT_LE(table.Entries().size(), TScoreTable::places);
    }
}

TEST(ScoreTable, NamesArePlainText)
{
    EXPECT_EQ(ShownName("alice"), "alice");
    // The space, the newline and the control byte each become one "?", and the printable bytes
    // stay as they are.
    EXPECT_EQ(ShownName("a b\n\x1b[31m"), "a?b??[31m");
    // An empty name is shown as a single "?" so that it still takes up a place.
    EXPECT_EQ(ShownName(""), "?");
    EXPECT_EQ(ShownName("\xc3\xa9t\xc3\xa9"), "??t??");
    // Names are cut to 32 bytes.
    EXPECT_EQ(ShownName(std::string(40, 'x')), std::string(32, 'x'));
}

TEST(Recording, RunsAndTicks)
{
    TRecording recording;
    // With one argument, Append adds a single tick, and equal keys in a row lengthen the last run.
    for (std::uint8_t keys : std::vector<std::uint8_t>{0, 0, heldUp, heldUp, heldUp, 0})
        ASSERT_TRUE(recording.Append(keys));
    // Each run is {ticks, keys}: 2 ticks with no key, 3 with up, then 1 with no key.
    const std::vector<TKeyRun> want = {{2, 0}, {3, heldUp}, {1, 0}};
    EXPECT_EQ(recording.Runs(), want);
    EXPECT_EQ(recording.Ticks(), 6);

    std::vector<std::uint8_t> given;
    // The cursor replays the runs one tick at a time, and Next returns false after the last tick.
    TRecordingCursor cursor(recording);
    for (std::uint8_t keys = 0; cursor.Next(keys);)
        given.push_back(keys);
    EXPECT_EQ(given, (std::vector<std::uint8_t>{0, 0, heldUp, heldUp, heldUp, 0}));

    // No more than a game can hold, and no empty runs.
    EXPECT_FALSE(recording.Append(heldA, TRecording::maxTicks));
    EXPECT_FALSE(recording.Append(heldA, 0));
    // With 6 ticks already in, maxTicks - 6 fills the recording exactly to maxTicks. The check
    // that follows also shows that the refused appends above added nothing.
    EXPECT_TRUE(recording.Append(heldA, TRecording::maxTicks - 6));
    EXPECT_FALSE(recording.Append(heldA));
    EXPECT_EQ(recording.Ticks(), TRecording::maxTicks);

    // maxRuns runs of alternating keys reach the run limit. A new keys value is then refused, but
    // the same keys as the last run still fit by lengthening that run.
    TRecording changing;
    for (std::size_t run = 0; run < TRecording::maxRuns; ++run)
        ASSERT_TRUE(changing.Append(run % 2 == 0 ? heldUp : heldDown, 99));
    EXPECT_FALSE(changing.Append(heldA));
    EXPECT_TRUE(changing.Append(heldDown));  // the last run grows
}

// The largest table the format allows: ten entries at the top int32 score, each with a 32-byte
// name and a recording at maxRuns runs. Its text must fit maxScoreFileBytes and parse back.
TEST(ScoreFile, TenOfTheLongestRecordingsFitTheCap)
{
    TScoreTable table;
    for (int e = 0; e < 10; ++e)
    {
        // 2147483647 is the largest int32; the refusal test shows that 2147483648 is not an entry.
        TScoreEntry longest = {2147483647, "2026-12-16 14:02", std::string(32, 'x'), TRecording()};
        for (std::size_t run = 0; run < TRecording::maxRuns; ++run)
            longest.recording->Append(run % 2 == 0 ? heldAll : heldA | heldZ | heldUp,
                                      run == 0 ? 9'000'001 : 1);
        table.Enter(longest);
    }
    const std::string text = FormatScoreTable(table);
    EXPECT_LE(text.size(), maxScoreFileBytes);
    TScoreTable read;
    std::string why;
    EXPECT_TRUE(ParseScoreTable(text, read, why)) << why;
}

TEST(ScoreFile, WritesAndReadsBack)
{
    const TScoreTable table = twoEntries();
    const std::string text = FormatScoreTable(table);
    // Version 2 layout: a header, an entry count, and for each entry an "entry score date time
    // name ending" line, then an optional "start" line with one "ticks keys" line per run ("." for
    // no keys), then "end".
    EXPECT_EQ(text, "quorveldan scores 2\n"
                    "entries 2\n"
                    "entry 2300 2026-12-16 14:02 alice over\n"
                    "start 1 4\n"
                    "30 .\n"
                    "100 U\n"
                    "2 AZUD\n"
                    "end\n"
                    "entry 900 2026-12-16 14:02 bob quit\n"
                    "end\n");
    TScoreTable read;
    std::string why;
    ASSERT_TRUE(ParseScoreTable(text, read, why)) << why;
    EXPECT_EQ(read, table);
    // An editor that dropped the last newline damaged nothing.
    ASSERT_TRUE(ParseScoreTable(text.substr(0, text.size() - 1), read, why)) << why;
    EXPECT_EQ(read, table);
    // An empty table also round-trips, as "entries 0" with nothing after it.
    ASSERT_TRUE(ParseScoreTable(FormatScoreTable(TScoreTable()), read, why)) << why;
    EXPECT_TRUE(read.Entries().empty());

    // A version 1 table, from before quits were kept: every game in it was over.
    ASSERT_TRUE(ParseScoreTable("quorveldan scores 1\nentries 1\nentry 5 2026-01-02 03:04 x\n"
                                "start 0 0\n2 AU\nend\n",
                                read, why))
        << why;
    // Version 1 entry lines have no ending word, and they read as over.
    ASSERT_EQ(read.Entries().size(), 1u);
    EXPECT_EQ(read.Entries()[0].ending, TEnding::over);
    // "2 AU" is one run of 2 ticks with A and up held.
    EXPECT_EQ(read.Entries()[0].recording->Runs(), (std::vector<TKeyRun>{{2, heldA | heldUp}}));
}

// What the reader refuses, and the entries it read whole before the damage.
TEST(ScoreFile, RefusesWhatItDidNotWrite)
{
    const std::string good = FormatScoreTable(twoEntries());
    const std::string v2 = "quorveldan scores 2\nentries 1\nentry 5 2026-01-02 03:04 x over\n";
    struct Case
    {
        std::string text;
        const char* why;
        // kept is the number of entries the reader kept whole before the damage.
        std::size_t kept;
    };
    const Case cases[] = {
        {"", "truncated at line 1", 0},
        {good.substr(0, good.size() - 2), "line 10: not a recording's start", 1},
        {good.substr(0, good.find("30 .")), "truncated at line 5", 0},
        {good.substr(0, good.find("100 U") + 2), "line 6: not a key run", 0},
        {good.substr(0, good.find("entry 900")), "truncated at line 9", 1},
        {good.substr(0, good.find(" quit")), "line 9: not an entry", 1},
        {good + "end\n", "line 11: more follows the last entry", 2},
        {"\x89PNG\r\n\x1a\n", "not a score table", 0},
        {"quorveldan scores 3\nentries 0\n", "version 3 is newer than this game reads (2)", 0},
        {"quorveldan scores 0\nentries 0\n", "version 0 is not one this game reads", 0},
        {"quorveldan scores one\n", "line 1: not a version number", 0},
        {"quorveldan scores 02\n", "line 1: not a version number", 0},
        {"quorveldan scores 2\nentries 11\n", "line 2: not an entry count (0 to 10)", 0},
        {"quorveldan scores 2\nentries 0\nentry 5 2026-01-02 03:04 x over\nend\n",
         "line 3: more follows the last entry", 0},
        {"quorveldan scores 2\nentries 1\nentry 0 2026-01-02 03:04 x over\nend\n",
         "line 3: not an entry", 0},
        {"quorveldan scores 2\nentries 1\nentry 5 2026-1-02 03:04 x over\nend\n",
         "line 3: not an entry", 0},
        {"quorveldan scores 2\nentries 1\nentry 5 2026-01-02 03:04 a\x1b over\nend\n",
         "line 3: not an entry", 0},
        {"quorveldan scores 2\nentries 1\nentry 2147483648 2026-01-02 03:04 x over\nend\n",
         "line 3: not an entry", 0},
        {"quorveldan scores 2\nentries 1\nentry 5 2026-01-02 03:04 x\nend\n",
         "line 3: not an entry", 0},
        {"quorveldan scores 2\nentries 1\nentry 5 2026-01-02 03:04 x won\nend\n",
         "line 3: not an entry", 0},
        {"quorveldan scores 1\nentries 1\nentry 5 2026-01-02 03:04 x over\nend\n",
         "line 3: not an entry", 0},
        {"quorveldan scores 2\nentries 2\nentry 5 2026-01-02 03:04 x over\nend\n"
         "entry 6 2026-01-02 03:04 y over\nend\n",
         "line 5: the entries are not best first", 1},
        {v2 + "start -1 0\nend\n", "line 4: not a recording's start", 0},
        {v2 + "start 0 0\nend\n", "line 5: a recording without ticks", 0},
        {v2 + "start 0 0\n3 AA\nend\n", "line 5: not a key run", 0},
        {v2 + "start 0 0\n3 UA\nend\n", "line 5: not a key run", 0},
        {v2 + "start 0 0\n03 A\nend\n", "line 5: not a key run", 0},
        {v2 + "start 0 0\n3 Q\nend\n", "line 5: not a key run", 0},
        {v2 + "start 0 0\n3 \nend\n", "line 5: not a key run", 0},
        {v2 + "start 0 0\n2 U\n3 U\nend\n", "line 6: a key run with the keys of the one before", 0},
        {v2 + "start 0 0\n9000000 A\n9000000 .\nend\n",
         "line 6: the recording is longer than a game can be", 0},
        {"quorveldan scores 2\r\nentries 0\r\n", "line 1: not a version number", 0},
        {v2 + "start 0 0\n" +
             []
             {
                 // maxRuns + 1 one-tick runs alternating A and Z keep the tick total small, so
                 // only the run count goes over. The error names the line of the first run past
                 // the limit.
                 std::string runs;
                 for (std::size_t run = 0; run <= TRecording::maxRuns; ++run)
                     runs += run % 2 == 0 ? "1 A\n" : "1 Z\n";
                 return runs;
             }() +
             "end\n",
         "line 100005: the recording is longer than a game can be", 0},
    };
    const TScoreTable whole = twoEntries();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 200));
        TScoreTable table;
        std::string why;
        // On failure, the reader sets why and leaves in the table only the entries it read whole
        // before the damage.
        EXPECT_FALSE(ParseScoreTable(c.text, table, why));
        EXPECT_EQ(why, c.why);
        ASSERT_EQ(table.Entries().size(), c.kept);
        // Of the two entries' table cut short, its own first entries.
        if (c.text.rfind(good.substr(0, 40), 0) == 0)
        {
            // For texts that begin like good, the kept entries must be good's first entries,
            // unchanged.
            EXPECT_TRUE(std::equal(table.Entries().begin(), table.Entries().end(),
                                   whole.Entries().begin()));
        }
    }
}
