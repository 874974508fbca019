#include <platform/formats/wav_file.h>

#include <platform/formats/whole_file.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int maxRate = 384000;
constexpr int maxSeconds = 60;
// Well above the longest sound the cap allows at the highest rate (60 s of 384 kHz stereo is
// 92 MB), so only a file that could never load is refused before it is read.
constexpr std::size_t maxFileBytes = std::size_t(128) << 20;

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;
// The PCM sub-format GUID of an extensible 'fmt ' chunk, as stored (little-endian fields).
constexpr std::uint8_t pcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                           0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t readU16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

bool hasId(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

struct TChunk
{
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

struct TFormat
{
    int channels = 0;
    int bits = 0;
    int rate = 0;
};

// Empty error when the format is one we read.
std::string readFormat(const TChunk& chunk, TFormat& format)
{
    if (chunk.size < 16)
        return "damaged format chunk";
    const std::uint8_t* p = chunk.data;
    const std::uint16_t tag = readU16(p);
    format.channels = readU16(p + 2);
    const std::uint32_t rate = readU32(p + 4);
    const int blockAlign = readU16(p + 12);
    format.bits = readU16(p + 14);
    if (tag == formatExtensible)
    {
        if (chunk.size < 40 || readU16(p + 16) < 22)
            return "damaged format chunk";
        if (std::memcmp(p + 24, pcmSubFormat, sizeof pcmSubFormat) != 0)
            return "unsupported format: not PCM";
    }
    else if (tag != formatPcm)
    {
        return "unsupported format: not PCM (format " + std::to_string(tag) + ")";
    }
    if (format.bits != 8 && format.bits != 16)
        return "unsupported format: " + std::to_string(format.bits) + "-bit";
    if (format.channels != 1 && format.channels != 2)
        return "unsupported format: " + std::to_string(format.channels) + " channels";
    if (rate < 1 || rate > std::uint32_t(maxRate))
        return "unsupported format: " + std::to_string(rate) + " Hz";
    format.rate = int(rate);
    if (blockAlign != format.channels * format.bits / 8)
        return "damaged format chunk";
    return {};
}

std::int16_t sampleAt(const std::uint8_t* frame, int channel, int bits)
{
    if (bits == 8)
        return std::int16_t((frame[channel] - 128) * 256);
    return std::int16_t(readU16(frame + 2 * channel));
}

// Linear interpolation in integers, so every machine gets the same samples. Output frame j
// sits at input position j * inRate / outRate; past the last input frame it holds that frame.
void resample(const std::vector<std::int16_t>& in, std::int64_t inRate, std::int64_t outRate,
              std::vector<std::int16_t>& out)
{
    const std::int64_t inFrames = std::int64_t(in.size() / 2);
    const std::int64_t outFrames = std::int64_t(out.size() / 2);
    for (std::int64_t j = 0; j < outFrames; ++j)
    {
        const std::int64_t at = j * inRate;
        const std::int64_t i = at / outRate;
        const std::int64_t frac = at % outRate;
        const std::int64_t next = std::min(i + 1, inFrames - 1);
        for (int c = 0; c < 2; ++c)
        {
            const std::int64_t a = in[std::size_t(2 * i + c)];
            const std::int64_t b = in[std::size_t(2 * next + c)];
            // Shifted up by 32768 so the division rounds to nearest for negative samples too.
            const std::int64_t sum = a * (outRate - frac) + b * frac + 32768 * outRate;
            out[std::size_t(2 * j + c)] = std::int16_t((sum + outRate / 2) / outRate - 32768);
        }
    }
}
}  // namespace

TSoundPtr decodeWav(const std::uint8_t* data, std::size_t size, int mixRate, std::string& error)
{
    if (mixRate < 1 || mixRate > maxRate)
    {
        error = "unsupported mix rate";
        return nullptr;
    }
    if (size == 0)
    {
        error = "empty file";
        return nullptr;
    }
    if (size < 12)
    {
        const bool riffPrefix = std::memcmp(data, "RIFF", std::min<std::size_t>(size, 4)) == 0;
        error = riffPrefix ? "truncated file" : "not a WAV file";
        return nullptr;
    }
    if (!hasId(data, "RIFF") || !hasId(data + 8, "WAVE"))
    {
        error = "not a WAV file";
        return nullptr;
    }
    // Bytes past the RIFF chunk are not ours to read; a RIFF chunk longer than the file means
    // the file was cut short.
    const std::uint64_t riffEnd = std::uint64_t(readU32(data + 4)) + 8;
    if (riffEnd > size)
    {
        error = "truncated file";
        return nullptr;
    }
    TChunk fmt;
    TChunk samples;
    bool haveFmt = false;
    bool haveData = false;
    std::uint64_t at = 12;
    while (at < riffEnd)
    {
        if (riffEnd - at < 8)
        {
            error = "truncated file";
            return nullptr;
        }
        const TChunk chunk{data + at + 8, readU32(data + at + 4)};
        if (chunk.size > riffEnd - at - 8)
        {
            error = "truncated file";
            return nullptr;
        }
        if (!haveFmt && hasId(data + at, "fmt "))
        {
            fmt = chunk;
            haveFmt = true;
        }
        else if (!haveData && hasId(data + at, "data"))
        {
            samples = chunk;
            haveData = true;
        }
        // Chunks are padded to an even length; a missing pad after the last one is forgiven.
        at += 8 + std::uint64_t(chunk.size) + (chunk.size & 1);
    }
    if (!haveFmt)
    {
        error = "no format chunk";
        return nullptr;
    }
    TFormat format;
    error = readFormat(fmt, format);
    if (!error.empty())
        return nullptr;
    if (!haveData)
    {
        error = "no data chunk";
        return nullptr;
    }

    // A trailing partial frame is dropped.
    const int frameBytes = format.channels * format.bits / 8;
    const std::uint64_t inFrames = samples.size / frameBytes;
    const std::uint64_t outFrames =
        (inFrames * std::uint64_t(mixRate) + std::uint64_t(format.rate) - 1) /
        std::uint64_t(format.rate);
    if (outFrames > std::uint64_t(maxSeconds) * std::uint64_t(mixRate))
    {
        error = "sound too long";
        return nullptr;
    }

    std::vector<std::int16_t> stereo(std::size_t(inFrames) * 2);
    for (std::size_t i = 0; i < inFrames; ++i)
    {
        const std::uint8_t* frame = samples.data + i * frameBytes;
        stereo[2 * i] = sampleAt(frame, 0, format.bits);
        stereo[2 * i + 1] = sampleAt(frame, format.channels - 1, format.bits);
    }
    auto sound = std::make_shared<TSound>();
    sound->rate = mixRate;
    if (format.rate == mixRate)
    {
        sound->samples = std::move(stereo);
    }
    else
    {
        sound->samples.resize(std::size_t(outFrames) * 2);
        resample(stereo, format.rate, mixRate, sound->samples);
    }
    error.clear();
    return sound;
}

TSoundPtr readWavFile(const std::string& path, int mixRate, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, maxFileBytes, bytes, error))
        return nullptr;
    return decodeWav(bytes.data(), bytes.size(), mixRate, error);
}
