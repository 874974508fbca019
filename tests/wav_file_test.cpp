/*
 * Tests the WAV decoder and file reader against RIFF files assembled byte by byte, so each case
 * varies one feature of the format. The helpers build little-endian chunk ids, sizes, format
 * bodies and 16-bit samples, and the expected output is interleaved stereo 16-bit samples at the
 * mix rate. Global operator new and delete are replaced so that largestAllocation records the
 * biggest single request. The bad-file test resets it before each read and requires it to stay
 * under 1 MiB. A fixture gives the on-disk tests a temporary folder that is removed with its files
 * afterwards.
 */
#include <platform/formats/wav_file.h>

#include <tests/support/temp_folder.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

// Every allocation through new is measured, so a loader that sizes a buffer from a lying
// header shows up even where the allocation itself would succeed.
namespace
{
std::atomic<std::size_t> largestAllocation{0};

// Out of line, like operator delete below: once inlined into operator new, GCC pairs the
// malloc() it sees there with the delete and warns of a mismatch.
[[gnu::noinline]] void* measuredAllocation(std::size_t size) noexcept
{
    // compare_exchange_weak reloads seen when it fails, spuriously or because another thread
    // raised the value. The loop therefore stops only once the recorded maximum is at least size.
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size))
    {
    }
    // malloc(0) may return null, which operator new would turn into bad_alloc. Asking for one byte
    // keeps zero-size requests succeeding.
    return std::malloc(size ? size : 1);
}
}  // namespace

// The throwing form must throw on failure rather than return null.
void* operator new(std::size_t size)
{
    if (void* p = measuredAllocation(size))
        return p;
    throw std::bad_alloc();
}
// Forwarding the array form means array allocations are measured as well.
void* operator new[](std::size_t size)
{
    return operator new(size);
}
// The nothrow forms return null on failure, as callers of these overloads expect.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return measuredAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return measuredAllocation(size);
}
// Kept out of line so the compiler does not pair an inlined free() with operator new.
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
// The array and sized forms all free through the one operator delete, as every block came from
// malloc.
void operator delete[](void* p) noexcept
{
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace
{

// Writes the low byte first, keeping only 16 bits of v.
void putU16(TBytes& out, unsigned v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// Writes the low half, then the high half. For example, 0x80000000 becomes 00 00 00 80.
void putU32(TBytes& out, std::uint32_t v)
{
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

void putId(TBytes& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(id[i]));
}

// A 16-byte format body. For 1 channel at 48000 Hz and 16 bits it gives a byte rate of 96000 and a
// block size of 2.
TBytes fmtBody(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits)
{
    TBytes b;
    putU16(b, tag);
    putU16(b, channels);
    putU32(b, rate);
    putU32(b, rate * channels * bits / 8);
    putU16(b, channels * bits / 8);
    putU16(b, bits);
    return b;
}

// The extensible form of the same format, with the PCM sub-format.
TBytes extensibleFmtBody(unsigned channels, std::uint32_t rate, unsigned bits)
{
    // Format tag 0xFFFE, then an extension of 22 bytes: the valid bits, a channel mask and the
    // 16-byte sub-format.
    TBytes b = fmtBody(0xFFFE, channels, rate, bits);
    putU16(b, 22);
    putU16(b, bits);
    putU32(b, channels == 2 ? 3 : 4);
    const std::uint8_t pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                  0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), pcm, pcm + 16);
    return b;
}

// Values are wrapped to 16 bits, so negatives come out in two's complement. For example, -1000
// becomes 0xFC18.
TBytes samples16(std::initializer_list<int> values)
{
    TBytes b;
    for (int v : values)
        putU16(b, unsigned(v) & 0xFFFF);
    return b;
}

struct TChunkSpec
{
    const char* id;
    TBytes body;
};

// A RIFF/WAVE file of these chunks, each padded to an even length as writers do.
TBytes wavFile(const std::vector<TChunkSpec>& chunks)
{
    TBytes body;
    putId(body, "WAVE");
    for (const TChunkSpec& c : chunks)
    {
        putId(body, c.id);
        // The size field holds the unpadded length; the pad byte follows it uncounted.
        putU32(body, std::uint32_t(c.body.size()));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.body.size() % 2)
            body.push_back(0);
    }
    TBytes file;
    putId(file, "RIFF");
    // The RIFF size counts everything after its own field, "WAVE" included.
    putU32(file, std::uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TBytes wav16(unsigned channels, std::uint32_t rate, TBytes data)
{
    return wavFile({{"fmt ", fmtBody(1, channels, rate, 16)}, {"data", std::move(data)}});
}

// Left, right pairs as the mixer gets them.
std::vector<std::int16_t> stereo(std::initializer_list<int> leftRight)
{
    return std::vector<std::int16_t>(leftRight.begin(), leftRight.end());
}

// The stereo a mono file should decode to: each sample is copied to both channels.
std::vector<std::int16_t> duplicated(std::initializer_list<int> mono)
{
    std::vector<std::int16_t> out;
    for (int v : mono)
    {
        out.push_back(std::int16_t(v));
        out.push_back(std::int16_t(v));
    }
    return out;
}

// temp_ is declared before dir_, so the folder already exists when dir_ is initialised from it.
class WavFileOnDisk : public testing::Test
{
protected:
    std::string write(const std::string& name, const TBytes& bytes) const
    {
        return temp_.write(name, bytes);
    }

    TTempFolder temp_;
    const std::filesystem::path dir_ = temp_.folder();
};
}  // namespace

TEST(WavFile, DecodesToStereoAtTheMixRate)
{
    // Four frames of a ramp at 22050 Hz: output frame j sits at input j * 147 / 320, so a step
    // of 320 a frame comes out as 147 a frame until the last input frame is held.
    const TBytes ramp22050 = wav16(1, 22050, samples16({0, 320, 640, 960}));
    struct Case
    {
        const char* what;
        TBytes file;
        int mixRate;
        std::vector<std::int16_t> want;
    };
    // 8-bit samples are unsigned, centred and scaled by 256. So 0 gives -32768, 128 gives 0, 255
    // gives 32512 and 1 gives -32512. Downsampling 48000 to 24000 puts output frame j at input
    // frame 2j. Going from 1 Hz to 3 Hz interpolates from -10 to 0 in thirds: -6.67 rounds to -7
    // and -3.33 to -3, then the last frame is held for the remaining output.
    const Case cases[] = {
        {"8-bit unsigned mono, centred and duplicated",
         wavFile({{"fmt ", fmtBody(1, 1, 48000, 8)}, {"data", {0, 128, 255, 1}}}), 48000,
         duplicated({-32768, 0, 32512, -32512})},
        {"16-bit stereo kept as it is", wav16(2, 48000, samples16({1000, -1000, 32767, -32768})),
         48000, stereo({1000, -1000, 32767, -32768})},
        {"odd-sized chunk before data, with its pad byte",
         wavFile({{"fmt ", fmtBody(1, 1, 44100, 16)},
                  {"LIST", {'a', 'b', 'c'}},
                  {"data", samples16({7, -7})}}),
         44100, duplicated({7, -7})},
        {"data before fmt", wavFile({{"data", samples16({5})}, {"fmt ", fmtBody(1, 1, 8000, 16)}}),
         8000, duplicated({5})},
        {"extensible header with the PCM sub-format",
         wavFile({{"fmt ", extensibleFmtBody(2, 48000, 16)}, {"data", samples16({3, -3})}}), 48000,
         stereo({3, -3})},
        {"trailing partial frame dropped", wav16(2, 48000, samples16({1, 2, 3})), 48000,
         stereo({1, 2})},
        {"22050 up to 48000", ramp22050, 48000,
         duplicated({0, 147, 294, 441, 588, 735, 882, 960, 960})},
        {"48000 down to 24000 takes every other frame",
         wav16(2, 48000, samples16({0, 0, 100, -100, 200, -200, 300, -300, 400, -400})), 24000,
         stereo({0, 0, 200, -200, 400, -400})},
        {"1 Hz up to 3 Hz rounds to nearest on both sides of zero",
         wav16(2, 1, samples16({-10, 10, 0, 0})), 3,
         stereo({-10, 10, -7, 7, -3, 3, 0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        const TSoundPtr sound = decodeWav(c.file.data(), c.file.size(), c.mixRate, error);
        ASSERT_NE(sound, nullptr) << error;
        EXPECT_EQ(sound->rate, c.mixRate);
        EXPECT_EQ(sound->samples, c.want);
    }
}

TEST(WavFile, ResampledLengthKeepsTheDuration)
{
    // 44100 zero bytes are 22050 16-bit mono frames, one second. At 48000 Hz that must become
    // exactly 48000 frames.
    TBytes data(22050 * 2);  // one second of 16-bit mono silence
    const TBytes file = wav16(1, 22050, data);
    std::string error;
    const TSoundPtr sound = decodeWav(file.data(), file.size(), 48000, error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_EQ(sound->frames(), 48000);
}

TEST_F(WavFileOnDisk, BadFilesFailWithTheirReason)
{
    const TBytes good = wav16(2, 48000, TBytes(4000));
    // A format chunk, then a data header claiming 0x80000000 bytes, then zeros up to 100 bytes.
    // The RIFF size was 28, so only its low byte needs setting to 92.
    TBytes hugeClaim = wavFile({{"fmt ", fmtBody(1, 1, 48000, 16)}});
    putId(hugeClaim, "data");
    putU32(hugeClaim, 0x80000000u);
    hugeClaim.resize(100);
    hugeClaim[4] = 100 - 8;  // the RIFF size agrees with the file; only data lies

    struct Case
    {
        const char* what;
        const char* name;
        TBytes file;
        std::string reason;
    };
    // A null name writes nothing, so the path names a file that does not exist. The 12-byte header
    // has no chunks after WAVE while its RIFF size claims more. At 1 kHz, 61000 frames resample to
    // 2928000 frames at 48 kHz. As stereo 16-bit that is about 11.7 MB, so the length must be
    // refused before any buffer is sized.
    const Case cases[] = {
        {"missing", nullptr, {}, "No such file or directory"},
        {"empty", "empty.wav", {}, "empty file"},
        {"text", "text.wav", {'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd', '\n'}, "not a WAV file"},
        {"RIFF header only", "header.wav", TBytes(good.begin(), good.begin() + 12),
         "truncated file"},
        {"data chunk claiming 2 GB in a 100-byte file", "huge.wav", hugeClaim, "truncated file"},
        {"cut in half", "half.wav", TBytes(good.begin(), good.begin() + good.size() / 2),
         "truncated file"},
        {"24-bit", "24bit.wav", wavFile({{"fmt ", fmtBody(1, 1, 48000, 24)}, {"data", TBytes(6)}}),
         "unsupported format: 24-bit"},
        {"3 channels", "3ch.wav",
         wavFile({{"fmt ", fmtBody(1, 3, 48000, 16)}, {"data", TBytes(6)}}),
         "unsupported format: 3 channels"},
        {"float samples", "float.wav",
         wavFile({{"fmt ", fmtBody(3, 1, 48000, 32)}, {"data", TBytes(8)}}),
         "unsupported format: not PCM (format 3)"},
        {"rate 0", "rate0.wav", wavFile({{"fmt ", fmtBody(1, 1, 0, 16)}, {"data", TBytes(2)}}),
         "unsupported format: 0 Hz"},
        {"no data chunk", "nodata.wav", wavFile({{"fmt ", fmtBody(1, 1, 48000, 16)}}),
         "no data chunk"},
        {"no fmt chunk", "nofmt.wav", wavFile({{"data", TBytes(2)}}), "no format chunk"},
        {"61 s at 1 kHz is over a minute once at 48 kHz", "long.wav",
         wavFile({{"fmt ", fmtBody(1, 1, 1000, 8)}, {"data", TBytes(61000)}}), "sound too long"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = c.name ? write(c.name, c.file) : (dir_ / "missing.wav").string();
        // Reset for each case so the limit below measures only this read.
        largestAllocation = 0;
        std::string error;
        EXPECT_EQ(readWavFile(path, 48000, error), nullptr);
        EXPECT_EQ(error, c.reason);
        // One MiB is far below what the lying data size or the over-long resample would need. A
        // loader that sized a buffer from either would exceed it even if the allocation succeeded.
        EXPECT_LT(largestAllocation.load(), std::size_t(1) << 20);
    }

    std::string error;
    // A directory opens but cannot be read as a file, and the reader reports the system's reason.
    EXPECT_EQ(readWavFile(dir_.string(), 48000, error), nullptr);
    EXPECT_EQ(error, "Is a directory");
}

TEST_F(WavFileOnDisk, LoadsAFileAndClearsTheError)
{
    const std::string path = write("ok.wav", wav16(1, 48000, samples16({100, -100})));
    // A stale message is left in error so the test shows that a successful load clears it.
    std::string error = "left from before";
    const TSoundPtr sound = readWavFile(path, 48000, error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_EQ(sound->samples, duplicated({100, -100}));
    EXPECT_EQ(error, "");
}
