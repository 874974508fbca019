// platform/storage/user_record.h
// Who plays and when: what a score table entry says besides the score.
#pragma once

#include <string>

// The login name of the process's user from the system's user record (not $USER, which
// anyone can set); "?" when there is none.
std::string loginName();

// The local time now, to the minute: "2026-12-16 14:02".
std::string localMinute();
