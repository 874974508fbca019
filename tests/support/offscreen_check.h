// tests/support/offscreen_check.h
// The recording check the game makes, on headless services with the build's data/, for the
// tests and benchmarks that read tables.
#pragma once

#include <game/scores/recording_check.h>

#include <platform/headless/headless_services.h>

#include <filesystem>
#include <string>

inline bool CheckOffscreen(const TScoreEntry& entry, std::string& why)
{
    std::filesystem::current_path(QUORVELDAN_BUILD_DIR);
    THeadlessServices headless;
    headless.beginPass = [](TKeyboard&) { return true; };
    return CheckRecording(headless, entry, why);
}
