// platform/storage/remembered_state.h
// What the game remembers of how the player left it: full screen or the window (and where),
// the sound on or muted. Kept in the XDG state folder; never a setting the player writes, and
// a file the game would not have written is ignored as if there were none.
#pragma once

#include <platform/storage/display_place.h>

#include <string>
#include <string_view>

struct TRememberedState
{
    TDisplayPlace display;
    bool muted = false;
    bool operator==(const TRememberedState&) const = default;
};

// stateHome/quorveldan when stateHome ($XDG_STATE_HOME) is an absolute path, else
// home/.local/state/quorveldan when home ($HOME) is one; either may be null. Empty when
// neither is.
std::string gameStateFolder(const char* stateHome, const char* home);

// The file's text:
//   quorveldan state 1
//   display full | window
//   window X Y WIDTH HEIGHT      (only once there has been a window)
//   sound on | muted
std::string FormatRememberedState(const TRememberedState& state);
// The state the text holds; anything but what FormatRememberedState writes (a damaged or cut
// file, another program's, another version's, a window of an absurd size) gives the defaults:
// full screen, no window yet, the sound on.
TRememberedState ParseRememberedState(std::string_view text);

// The state in folder's file, or the defaults when there is none or it is unfit.
TRememberedState LoadRememberedState(const std::string& folder);
// Replaces the file whole (making the folder), so a kill or a second copy of the game leaves
// the old state or the new. False with the reason in why.
bool SaveRememberedState(const std::string& folder, const TRememberedState& state,
                         std::string& why);
