// platform/sdl/signal_handlers.h
// The game's own signal handlers: stop signals become an Escape press, fault signals a line
// on standard error and status 255 with the display mode put back first. The handlers only set
// flags that the event pump reads, except for a real fault, after which nothing can wait.
#pragma once

#include <stdexcept>

// A fault signal sent by another process (kill -SEGV, kill -ABRT): nothing in this one is
// broken, so it ends the orderly way, the display closed and its mode put back first; thrown
// by the key and timer operations, what() is the fault's line. A game that does not reach
// them within 2 s goes with the line and status 255 regardless (an alarm).
class TFaultSignal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// For a fault nothing can handle (SIGSEGV, SIGBUS, SIGFPE, SIGILL): prints
// "Unhandled Memory Exception Error" on standard error, puts the desktop's display mode
// back and exits with status 255. SIGABRT (abort(), std::terminate, glibc's heap checks)
// takes the same way out with "quorveldan: aborted". The handler runs on a stack of its own,
// so a stack overflow is caught too. A fault signal another process sent only sets a flag.
void installFaultHandlers();

// SIGINT, SIGTERM, SIGHUP and SIGQUIT each set a flag, for takeStopRequest; SIGPIPE is
// ignored, so that a write to a display that has gone fails instead of ending the process.
void installStopHandlers();
// Whether a stop signal came since the last call.
bool takeStopRequest();
// Throws TFaultSignal when another process sent a fault signal since the last call.
void throwIfFaultSent();
