// tools/replay/trace.h
// The replay's output: one CSV line per pass of the main loop.
#pragma once

#include <game/game.h>

#include <platform/headless/headless_services.h>

#include <string>
#include <vector>

extern const char* const traceHeader;

// Reals are the record's floats as double, printed "%.9g" exactly; sounds are joined by ';'
// as bell, enter or edge@VOLUME/PAN.
std::string TraceLine(long long tick, const TGame& game,
                      const std::vector<THeadlessServices::TPlayedSound>& sounds);
