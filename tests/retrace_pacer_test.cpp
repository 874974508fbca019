/*
 * Tests TRetracePacer against a fake clock and a fake retrace that log each request and wait, so
 * every case is judged by the exact log string. Each present moves the clock 16 ms. A logged wait
 * shows how far its deadline lies past the current time, in whole milliseconds, so "wait50" allows
 * 50 ms and "look" is a zero-length wait. Answers are scripted one per wait, and once they run out
 * each wait reports came.
 */
#include <platform/present/retrace_pacer.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace
{

// Nanoseconds in a millisecond, the unit of nowNs and of the pacer's deadlines.
constexpr std::int64_t ms = 1'000'000;
using TAnswer = TRetracePacer::TRetrace::TAnswer;

// Time moves only when the test says so.
class TFakeClock : public TFrameTimer::TClock
{
public:
    std::int64_t now = 5'000 * ms;

    std::int64_t nowNs() override { return now; }
    // A sleep fails the test, so any waiting the pacer does has to go through the retrace's
    // waitUntil.
    void sleepUntilNs(std::int64_t) override { ADD_FAILURE() << "the pacer never sleeps"; }
};

// Answers as scripted and writes down what it was asked, the waits as how far they may go:
// "ask wait50 ask look".
class TFakeRetrace : public TRetracePacer::TRetrace
{
public:
    explicit TFakeRetrace(TFakeClock& clock) : clock_(clock) {}

    std::deque<TAnswer> answers;  // one for each wait, came when none are left
    bool askFails = false;
    std::string log;

    bool ask() override
    {
        log += "ask ";
        return !askFails;
    }
    TAnswer waitUntil(std::int64_t deadlineNs) override
    {
        // Integer division below turns a 50'000'000 ns allowance into "wait50".
        const std::int64_t allowed = deadlineNs - clock_.now;
        log += allowed == 0 ? "look " : "wait" + std::to_string(allowed / ms) + " ";
        if (answers.empty())
            return TAnswer::came;
        const TAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

private:
    TFakeClock& clock_;
};

struct TPresent
{
    bool sending = true, synchronised = true;
};

}  // namespace

TEST(RetracePacer, WaitsForTheRefreshAfterTheLastPictureSent)
{
    struct Case
    {
        std::vector<TPresent> presents;
        std::deque<TAnswer> answers;
        const char* wantLog;
        const char* what;
    };
    // With no scripted answers, three presents log "ask wait50 ask wait50 ask ": the first only
    // asks, and each later one waits for its request and then asks again.
    const Case cases[] = {
        {{{}, {}, {}}, {}, "ask wait50 ask wait50 ask ", "each picture after the first waits"},
        {{{}, {false, true}, {false, true}, {}},
         {},
         "ask wait50 ask ",
         "a still frame sends nothing, waits for nothing and asks nothing"},
        {{{}, {true, false}, {}},
         {},
         "ask wait50 ask ",
         "an unsynchronised present neither waits nor asks"},
        {{{}, {}, {}, {}, {}},
         {TAnswer::notYet, TAnswer::notYet},
         "ask wait50 look look ask wait50 ask ",
         "no answer within the bound: only a look, no new request, until one comes"},
        {{{}, {}, {}, {}},
         {TAnswer::failed},
         "ask wait50 ",
         "a failed wait: the timer's pace for good"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TFakeClock clock;
        TFakeRetrace retrace(clock);
        retrace.answers = c.answers;
        TRetracePacer pacer(&retrace, clock);
        for (const TPresent& p : c.presents)
        {
            pacer.beforePresent(p.sending, p.synchronised);
            clock.now += 16 * ms;
        }
        EXPECT_EQ(retrace.log, c.wantLog);
    }
}

TEST(RetracePacer, PathThatCannotAskIsNeverWaitedFor)
{
    TFakeClock clock;
    TFakeRetrace retrace(clock);
    retrace.askFails = true;
    TRetracePacer pacer(&retrace, clock);
    for (int i = 0; i < 3; ++i)
        pacer.beforePresent(true, true);
    // The request fails on the first present, and the next two presents neither wait nor ask
    // again.
    EXPECT_EQ(retrace.log, "ask ");
}
