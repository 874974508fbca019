// platform/exit_status.h
// How the game and the replay end: the statuses the manual page lists, and the line a fault
// leaves on standard error.
#pragma once

constexpr int exitDone = 0;       // played to its end, or the question answered
constexpr int exitCannotRun = 1;  // a file, device or recording it needs is missing or bad
constexpr int exitBadInput = 2;   // a bad command line (the replay's: or a bad script line)
constexpr int exitFault = 255;    // a fault, a lost display, an exception nothing handled

// A memory fault's line, and an allocation's that failed.
constexpr const char* faultLine = "Unhandled Memory Exception Error";
