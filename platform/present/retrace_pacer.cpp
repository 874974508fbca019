#include <platform/present/retrace_pacer.h>

TRetracePacer::TRetracePacer(TRetrace* retrace, TFrameTimer::TClock& clock)
    : retrace_(retrace), clock_(clock)
{
}

void TRetracePacer::beforePresent(bool sending, bool synchronised)
{
    if (retrace_ == nullptr || !sending || !synchronised)
        return;
    if (asked_)
    {
        // Once a wait has run out, only a look: the loop goes on at the timer's pace, which
        // sleeps between the passes, until the path answers again.
        const std::int64_t now = clock_.nowNs();
        switch (retrace_->waitUntil(unanswered_ ? now : now + boundNs))
        {
        case TRetrace::TAnswer::came:
            asked_ = false;
            unanswered_ = false;
            break;
        case TRetrace::TAnswer::notYet:
            // Still waiting for the one asked: asking again would only pile up requests that
            // a hidden window never answers.
            unanswered_ = true;
            return;
        case TRetrace::TAnswer::failed: retrace_ = nullptr; return;
        }
    }
    // The timer's pace from now on, as where the path had no refresh to tell.
    if (!retrace_->ask())
        retrace_ = nullptr;
    else
        asked_ = true;
}
