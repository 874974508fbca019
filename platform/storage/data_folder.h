// platform/storage/data_folder.h
// The folder the game keeps the player's files in, by the XDG base directory rules. The
// environment only says where the folder is: the files in it are named by the game.
#pragma once

#include <string>

// dataHome/quorveldan when dataHome ($XDG_DATA_HOME) is an absolute path, else
// home/.local/share/quorveldan when home ($HOME) is one; either may be null. Empty, with the
// reason in why, when neither is.
std::string gameDataFolder(const char* dataHome, const char* home, std::string& why);

// Makes folder and the folders above it that are missing, each readable by the player alone.
// False with the folder and the system's reason in why, and its error in errno (ENOTDIR when
// something else has the folder's name).
bool makeFolders(const std::string& folder, std::string& why);
