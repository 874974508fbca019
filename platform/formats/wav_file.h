// platform/formats/wav_file.h
// PCM WAV reading: 8-bit unsigned or 16-bit signed, mono or stereo, any rate, converted to
// 16-bit stereo at the mixer's rate.
#pragma once

#include <platform/sound.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Null with a short reason in error ("not a WAV file", "truncated file", "unsupported
// format: 24-bit", "sound too long"; the system's reason for a file that cannot be read) when
// the file is missing, empty, damaged, cut short or longer than 60 s. Sizes claimed by headers
// are checked against the real length before anything is allocated. Resampling is linear, in
// integers, so every machine gets the same samples. error is cleared on success.
TSoundPtr readWavFile(const std::string& path, int mixRate, std::string& error);
TSoundPtr decodeWav(const std::uint8_t* data, std::size_t size, int mixRate, std::string& error);
