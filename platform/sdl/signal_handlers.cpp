// platform/sdl/signal_handlers.cpp
#include <platform/sdl/signal_handlers.h>

#include <platform/exit_status.h>

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>
#include <unistd.h>

namespace
{

constexpr std::size_t faultStackBytes = 256 * 1024;  // room for SDL_Quit after a stack overflow

// Set by SIGINT, SIGTERM, SIGHUP and SIGQUIT, read by the event pump: all a handler may
// safely do.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onStopSignal(int)
{
    stopRequested.store(true);
}

void installHandler(int signal, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// abort() is no memory fault: glibc's heap checks and std::terminate have printed their own
// reason above this line.
std::string_view faultMessage(int signal)
{
    return signal == SIGABRT ? "quorveldan: aborted" : faultLine;
}

void writeLine(std::string_view line)
{
    if (write(STDERR_FILENO, line.data(), line.size()) < 0 || write(STDERR_FILENO, "\n", 1) < 0)
    {
        // Nowhere left to report it; exit all the same.
    }
}

// A fault signal another process sent (kill -SEGV, kill -ABRT): nothing here is broken, and
// the game may be waiting inside a round trip to the X server, where SDL_Quit from the
// handler would wait for ever. Set by the handler, read by the event pump, which ends the
// game the orderly way.
std::atomic<int> sentFault{0};
static_assert(std::atomic<int>::is_always_lock_free);

void onFaultTimeout(int)
{
    // A game too stuck to reach its event pump still leaves with its line.
    if (const int signal = sentFault.load(); signal != 0)
        writeLine(faultMessage(signal));
    _exit(exitFault);
}

void onFault(int signal, siginfo_t* info, void*)
{
    installHandler(SIGALRM, onFaultTimeout, 0);
    if (info != nullptr && info->si_code == SI_USER && info->si_pid != getpid())
    {
        sentFault.store(signal);
        alarm(2);
        return;
    }
    writeLine(faultMessage(signal));
    // Not async-signal-safe, but the process is lost anyway, and leaving the desktop in the
    // game's exclusive mode is the worse outcome. SDL_Quit may wait for a lock the faulting
    // code held, so it gets a second before the process goes regardless.
    alarm(1);
    SDL_Quit();
    _exit(exitFault);
}

}  // namespace

void installStopHandlers()
{
    // SIGHUP: the terminal or the session closed; SIGQUIT: Ctrl+\ at the terminal.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        installHandler(signal, onStopSignal, SA_RESTART);
    // A write to an X server that has gone (the session ended) would end the game at once,
    // unsaved, before Xlib reads of the broken connection: ignored, the write fails instead
    // and the lost display takes its own way out.
    std::signal(SIGPIPE, SIG_IGN);
}

bool takeStopRequest()
{
    return stopRequested.exchange(false);
}

void throwIfFaultSent()
{
    if (const int signal = sentFault.exchange(0); signal != 0)
    {
        alarm(0);  // the way out is taken; closing the display may take its time
        throw TFaultSignal(std::string(faultMessage(signal)));
    }
}

void installFaultHandlers()
{
    // A stack overflow faults with no stack left to run the handler on.
    static char faultStack[faultStackBytes];
    stack_t stack = {};
    stack.ss_sp = faultStack;
    stack.ss_size = sizeof faultStack;
    sigaltstack(&stack, nullptr);
    // SA_RESETHAND: a second fault inside the handler ends the process instead of looping.
    struct sigaction action = {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(signal, &action, nullptr);
}
