// platform/storage/replace_file.h
// Files replaced whole or not at all: a reader, or a process killed at any instant, finds the
// old contents or the new, never a mix or an empty file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Writes bytes to a temporary file in path's folder (its name path + ".new-XXXXXX"), flushes
// it to the disk, renames it over path and flushes the folder. False with the system's reason
// in why, and its error in errno; path is then as it was and the temporary file is gone.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& why);

// Removes the temporary files replaceFile left behind when it was stopped (killed, the power
// gone). Only for a caller that holds the lock every writer of path takes.
void removeStaleTemporaries(const std::string& path);

enum class TReadResult
{
    read,
    absent,  // no file at path, or no folder on the way to it
    unfit,   // something there, but not a file we would have made: why says what
    failed,  // the system's reason in why
};

// The file at path if it is a regular file of at most maxBytes; a symbolic link there is not
// followed. unfit: "file too large", "not a regular file", "a symbolic link".
TReadResult readOwnFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                        std::string& why);

// Renames path to path + ".damaged" (then ".damaged-2", ... for a name not taken: no file is
// ever replaced) and returns the new name; empty with the reason in why when it cannot.
std::string keepAside(const std::string& path, std::string& why);
