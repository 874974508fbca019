// tools/asset_generator/sounds.h
// The game's three sounds, synthesised: 16-bit mono PCM at 44100 Hz, peaks at -3 dBFS, the
// ends faded so nothing clicks. The game's mixer converts them to its own rate as they load.
#pragma once

#include <vector>

constexpr int sampleRate = 44100;

// The star bonus bell, rung once per 100 points. The partials keep the ratios of a struck free
// bar (1, 2.76, 5.40, 8.93), so it rings like metal instead of singing like a note; higher
// partials die faster. Each has a weaker twin a few hertz above it, as a real bell's slightly
// uneven modes do: the pair beats into a gentle shimmer that never cancels to silence.
std::vector<double> synthesiseBell();
// The ball falling into a hole: a click as it catches the lip, a hollow plunk whose pitch
// drops as the ball goes down, then a little rattle at the bottom, bounces coming quicker and
// softer.
std::vector<double> synthesiseEnter();
// The ball knocking against a rail: a dry knock of a few quickly damped modes over a click.
std::vector<double> synthesiseEdgeHit();
