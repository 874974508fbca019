// platform/present/retrace_pacer.h
// Paces a present path that has no waiting present of its own by the display's refresh: a
// picture goes out once the refresh after the last one has begun, so the screen gets one new
// picture a refresh and the game's loop runs at the slower of its timer and the refresh.
//
// The path tells of its refresh through TRetrace (X11: the Present extension's vertical-blank
// clock; Wayland: the compositor's frame callbacks). Its answers may never come (a window
// nobody shows): a wait is bounded, and after one that ran out the pictures go out at the
// timer's pace, unwaited, until the answer comes. A path that fails is never asked again.
// Game thread.
#pragma once

#include <platform/services/frame_timer.h>

#include <cstdint>

class TRetracePacer
{
public:
    class TRetrace
    {
    public:
        enum class TAnswer
        {
            came,    // the refresh asked about has begun
            notYet,  // the deadline passed first
            failed,  // the path cannot tell its refresh (a broken connection, an error)
        };

        virtual ~TRetrace() = default;
        // Asks to be told when the refresh after the picture about to go out begins; false
        // when the request cannot be made.
        virtual bool ask() = 0;
        // Waits for the answer to the last ask(), at most until deadlineNs on the pacer's
        // clock; a deadline already past only looks whether it has come.
        virtual TAnswer waitUntil(std::int64_t deadlineNs) = 0;
    };

    // How long a picture waits for an answer before the path is taken to get none: three
    // refreshes at 60 Hz, more than any display takes between two.
    static constexpr std::int64_t boundNs = 50'000'000;

    // retrace and clock must outlive the pacer; no retrace: nothing ever waits.
    TRetracePacer(TRetrace* retrace, TFrameTimer::TClock& clock);

    // Called just before a present: sending is whether anything goes out to the server (a
    // still frame a path leaves out does not, and so waits for nothing), synchronised whether
    // the game asked for the retrace. Waits, where the last picture's refresh is still to
    // come, then asks about this one's.
    void beforePresent(bool sending, bool synchronised);

private:
    TRetrace* retrace_;
    TFrameTimer::TClock& clock_;
    bool asked_ = false;       // an answer is still to come
    bool unanswered_ = false;  // the last wait ran out: the path gets no answers for now
};
