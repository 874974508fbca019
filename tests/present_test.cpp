// tests/present_test.cpp
// The present path's own work: where the picture goes, which source pixels each screen pixel
// shows, how rows are streamed and how a 16-bit screen's pixels are packed.
#include <platform/present/box_scaler.h>
#include <platform/present/nearest_scaler.h>
#include <platform/present/pixel_stream.h>
#include <platform/present/rgb565.h>
#include <platform/present/screen_rect.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

constexpr int frameWidth = 800;
constexpr int frameHeight = 600;

// Every pixel different: its own position, so a wrong sample cannot go unseen.
std::vector<std::uint32_t> numberedFrame(int width, int height)
{
    std::vector<std::uint32_t> frame(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = std::uint32_t(i);
    return frame;
}

// Channels that differ from pixel to pixel, unlike a numbered frame's, so that a wrong weight
// shows in every channel.
std::vector<std::uint32_t> noisyFrame(int width, int height, std::uint32_t seed = 1)
{
    std::vector<std::uint32_t> frame(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = (std::uint32_t(i + seed) * 2654435761u >> 5) & 0xFFFFFF;
    return frame;
}

// A target of rows with guard pixels either side, which a scaler must leave alone. The rows'
// pitch is odd, so that they start at each of the eight places a row can start from a 32-byte
// boundary.
struct TGuardedTarget
{
    static constexpr int left = 2;
    static constexpr std::uint32_t guardValue = 0xDEADBEEF;

    TGuardedTarget(int width, int height)
        : width(width),
          right(3 - width % 2),
          pitch(width + left + right),
          pixels(std::size_t(pitch) * std::size_t(height), guardValue)
    {
    }
    std::uint32_t* origin() { return pixels.data() + left; }
    std::ptrdiff_t pitchBytes() const { return std::ptrdiff_t(pitch) * 4; }
    const std::uint32_t* row(int y) const { return pixels.data() + std::size_t(y) * pitch + left; }
    int spoiltGuards(int y) const
    {
        int spoilt = 0;
        for (int g = 1; g <= left; ++g)
            spoilt += row(y)[-g] != guardValue;
        for (int g = 0; g < right; ++g)
            spoilt += row(y)[width + g] != guardValue;
        return spoilt;
    }

    int width;
    int right;
    int pitch;
    std::vector<std::uint32_t> pixels;
};

// Each channel's exact mean over the area target pixel (x, y) covers, in doubles.
void exactMeans(const std::vector<std::uint32_t>& frame, int width, int height, int targetWidth,
                int targetHeight, int x, int y, double means[3])
{
    const double left = double(x) * width / targetWidth,
                 right = double(x + 1) * width / targetWidth;
    const double top = double(y) * height / targetHeight,
                 bottom = double(y + 1) * height / targetHeight;
    std::fill(means, means + 3, 0.0);
    for (int sy = int(top); sy < height && sy < bottom; ++sy)
    {
        const double h = std::min(bottom, sy + 1.0) - std::max(top, double(sy));
        for (int sx = int(left); sx < width && sx < right; ++sx)
        {
            const double area = h * (std::min(right, sx + 1.0) - std::max(left, double(sx)));
            const std::uint32_t pixel = frame[std::size_t(sy) * std::size_t(width) + sx];
            for (int c = 0; c < 3; ++c)
                means[c] += area * double((pixel >> (8 * c)) & 0xFF);
        }
    }
    const double whole = (right - left) * (bottom - top);
    for (int c = 0; c < 3; ++c)
        means[c] /= whole;
}

}  // namespace

TEST(Letterbox, AspectKeptAndCentred)
{
    struct Case
    {
        int screenWidth, screenHeight;
        TScreenRect want;
        const char* what;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}, "the picture's own size"},
        {1920, 1080, {240, 0, 1440, 1080}, "wide: bars left and right"},
        {1080, 1920, {0, 555, 1080, 810}, "portrait: bars above and below"},
        {1366, 768, {171, 0, 1024, 768}, "odd margin: the extra pixel goes right"},
        {640, 480, {0, 0, 640, 480}, "smaller than the picture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(letterbox(c.screenWidth, c.screenHeight, frameWidth, frameHeight), c.want);
    }
}

TEST(WindowOnResizedScreen, WholeScreenFollowsOneMonitorIsCut)
{
    struct Case
    {
        TScreenRect window;
        int oldW, oldH, newW, newH;
        TScreenRect want;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 1920, 1080, 1024, 768, {0, 0, 1024, 768}, "whole screen shrinks"},
        {{0, 0, 1024, 768}, 1024, 768, 2560, 1440, {0, 0, 2560, 1440}, "whole screen grows"},
        {{1920, 0, 1280, 1024},
         3200,
         1080,
         3200,
         1080,
         {1920, 0, 1280, 1024},
         "other monitor changed"},
        {{0, 0, 1920, 1080}, 3200, 1080, 1600, 900, {0, 0, 1600, 900}, "cut to the new screen"},
        {{1920, 0, 1280, 1024},
         3200,
         1080,
         1920,
         1080,
         {0, 0, 1920, 1080},
         "its monitor unplugged"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(windowOnResizedScreen(c.window, c.oldW, c.oldH, c.newW, c.newH), c.want);
    }
}

// Against the plain loop the game has always scaled with: the texel under each target
// pixel's centre.
TEST(NearestScaler, SamePixelAsThePlainLoopAtEveryScreenSize)
{
    const std::vector<std::uint32_t> frame = numberedFrame(frameWidth, frameHeight);
    const int screens[][2] = {{1024, 768},  {1366, 768}, {1920, 1080}, {2560, 1440},
                              {1080, 1920}, {640, 480},  {5120, 2880}, {801, 601}};
    for (const bool vectorised : {true, false})
        for (const auto& screen : screens)
        {
            const TScreenRect picture = letterbox(screen[0], screen[1], frameWidth, frameHeight);
            SCOPED_TRACE(testing::Message() << screen[0] << "x" << screen[1]
                                            << (vectorised ? "" : ", the baseline's way"));
            TGuardedTarget target(picture.w, picture.h);
            const TNearestScaler scaler(frameWidth, frameHeight, picture.w, picture.h, vectorised);
            scaler.scaleRows(frame.data(), target.origin(), target.pitchBytes(), 0, picture.h);

            int wrong = 0;
            for (int y = 0; y < picture.h; ++y)
            {
                const int sourceY = int((2 * std::int64_t(y) + 1) * frameHeight / (2 * picture.h));
                for (int x = 0; x < picture.w; ++x)
                {
                    const int sourceX =
                        int((2 * std::int64_t(x) + 1) * frameWidth / (2 * picture.w));
                    wrong += target.row(y)[x] != frame[std::size_t(sourceY) * frameWidth + sourceX];
                }
                wrong += target.spoiltGuards(y);
            }
            EXPECT_EQ(wrong, 0);
        }
}

// Against the mean worked out in doubles, at the sizes a small screen or window gives; the
// vectors and the plain loop to the bit.
TEST(BoxScaler, AreaMeanOfEveryTargetPixel)
{
    const std::vector<std::uint32_t> frame = noisyFrame(frameWidth, frameHeight);
    const int targets[][2] = {{640, 480}, {533, 400}, {400, 300}, {320, 240},
                              {799, 599}, {641, 481}, {640, 600}};
    for (const auto& size : targets)
    {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        TGuardedTarget vectors(w, h), plain(w, h);
        TBoxScaler(frameWidth, frameHeight, w, h, true)
            .scaleRows(frame.data(), vectors.origin(), vectors.pitchBytes(), 0, h);
        TBoxScaler(frameWidth, frameHeight, w, h, false)
            .scaleRows(frame.data(), plain.origin(), plain.pitchBytes(), 0, h);
        EXPECT_EQ(vectors.pixels, plain.pixels);
        int wrong = 0;
        double worst = 0.0;
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                double means[3];
                exactMeans(frame, frameWidth, frameHeight, w, h, x, y, means);
                const std::uint32_t got = plain.row(y)[x];
                wrong += got >> 24 != 0;
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(double((got >> (8 * c)) & 0xFF) - means[c]));
            }
            wrong += plain.spoiltGuards(y);
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_LE(worst, 0.55);
    }
}

// What a nearest texel drops at 640 x 480: one source column or row in five.
TEST(BoxScaler, EveryOnePixelStrokeShows)
{
    constexpr int across = 8;  // the other way, where nothing is scaled away
    constexpr std::uint32_t white = 0xFFFFFF;
    // A stroke covers 0.8 of the target pixels it falls in, at least 0.4 of one of them.
    constexpr std::uint32_t faintest = 0x66;
    auto brightest = [](const std::vector<std::uint32_t>& pixels)
    {
        std::uint32_t blue = 0;
        for (const std::uint32_t p : pixels)
            blue = std::max(blue, p & 0xFF);
        return blue;
    };
    const std::unique_ptr<TScaler> columns = makeScaler(frameWidth, across, 640, across);
    const std::unique_ptr<TScaler> rows = makeScaler(across, frameHeight, across, 480);
    int lost = 0;
    for (int stroke = 0; stroke < frameWidth; ++stroke)
    {
        std::vector<std::uint32_t> frame(std::size_t(frameWidth) * across, 0);
        for (int y = 0; y < across; ++y)
            frame[std::size_t(y) * frameWidth + stroke] = white;
        std::vector<std::uint32_t> target(std::size_t(640) * across);
        columns->scaleRows(frame.data(), target.data(), 640 * 4, 0, across);
        lost += brightest(target) < faintest;
    }
    for (int stroke = 0; stroke < frameHeight; ++stroke)
    {
        std::vector<std::uint32_t> frame(std::size_t(frameHeight) * across, 0);
        std::fill_n(frame.begin() + stroke * across, across, white);
        std::vector<std::uint32_t> target(std::size_t(480) * across);
        rows->scaleRows(frame.data(), target.data(), across * 4, 0, 480);
        lost += brightest(target) < faintest;
    }
    EXPECT_EQ(lost, 0);
}

// The display rescales only the target areas a frame's changed areas show in: the picture
// must come out as if all of it had been scaled again, scaling up or down, by vectors or not,
// whichever of the eight ways a row starts from a 32-byte boundary, and nothing beside it.
TEST(Scaler, ChangedAreasGiveTheWholePicture)
{
    const std::vector<std::uint32_t> before = noisyFrame(frameWidth, frameHeight, 1);
    const std::vector<std::uint32_t> after = noisyFrame(frameWidth, frameHeight, 2);
    // Whole rows, single pixels at the corners, boxes of odd sizes and places, the game's
    // boxes of whole chunks.
    const TArea areas[] = {{{0, 1}, 0, frameWidth}, {{7, 9}, 0, 1},       {{7, 9}, 799, 800},
                           {{123, 124}, 3, 4},      {{130, 170}, 5, 37},  {{130, 170}, 40, 48},
                           {{299, 350}, 333, 517},  {{400, 401}, 0, 800}, {{599, 600}, 792, 800}};
    struct TCase
    {
        int w, h;
        bool vectorised;
    };
    const TCase cases[] = {{1440, 1080, true}, {1440, 1080, false}, {1366, 768, true},
                           {1024, 768, true},  {640, 480, true},    {533, 400, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.vectorised ? "" : ", plain"));
        std::unique_ptr<TScaler> scaler;
        if (c.w >= frameWidth)
            scaler =
                std::make_unique<TNearestScaler>(frameWidth, frameHeight, c.w, c.h, c.vectorised);
        else
            scaler = std::make_unique<TBoxScaler>(frameWidth, frameHeight, c.w, c.h, c.vectorised);
        std::vector<std::uint32_t> frame = before;
        for (const TArea& area : areas)
            for (int y = area.rows.first; y < area.rows.end; ++y)
                std::copy(after.begin() + y * frameWidth + area.left,
                          after.begin() + y * frameWidth + area.right,
                          frame.begin() + y * frameWidth + area.left);
        TGuardedTarget shown(c.w, c.h), whole(c.w, c.h);
        scaler->scaleRows(before.data(), shown.origin(), shown.pitchBytes(), 0, c.h);
        for (const TArea& area : areas)
            scaler->scaleArea(frame.data(), shown.origin(), shown.pitchBytes(),
                              scaler->targetArea(area));
        scaler->scaleRows(frame.data(), whole.origin(), whole.pitchBytes(), 0, c.h);
        EXPECT_EQ(shown.pixels, whole.pixels);
        int spoilt = 0;
        for (int y = 0; y < c.h; ++y)
            spoilt += shown.spoiltGuards(y);
        EXPECT_EQ(spoilt, 0);
    }
}

TEST(NearestScaler, SourceRowsToTargetRows)
{
    // 1080 rows from 600: source row 0 is seen in target rows 0-1 (centres 0.28 and 0.83).
    const TNearestScaler up(frameWidth, frameHeight, 1440, 1080);
    EXPECT_EQ(up.firstTargetRow(0), 0);
    EXPECT_EQ(up.firstTargetRow(1), 2);
    EXPECT_EQ(up.firstTargetRow(frameHeight), 1080);
    EXPECT_EQ(up.firstTargetColumn(1), 2) << "the same along a row";
    EXPECT_EQ(up.firstTargetColumn(frameWidth), 1440);
    // 480 from 600: row 2 is skipped (target rows 1 and 2 sample source rows 1 and 3).
    const TNearestScaler down(frameWidth, frameHeight, 640, 480);
    EXPECT_EQ(down.firstTargetRow(2), down.firstTargetRow(3));
    EXPECT_EQ(down.firstTargetRow(frameHeight), 480);
}

TEST(NearestScaler, RowsOutsideTheSpanUntouched)
{
    const std::vector<std::uint32_t> frame = numberedFrame(frameWidth, frameHeight);
    const TNearestScaler scaler(frameWidth, frameHeight, 1440, 1080);
    std::vector<std::uint32_t> target(std::size_t(1440) * 1080, 0);
    scaler.scaleRows(frame.data(), target.data(), 1440 * 4, 100, 103);
    for (int y = 0; y < 1080; ++y)
    {
        const bool written = target[std::size_t(y) * 1440 + 1439] != 0;
        EXPECT_EQ(written, y >= 100 && y < 103) << "row " << y;
    }
}

// Columns widened to the cache lines they fall in, wherever the row starts, and never past
// its ends.
TEST(StreamPixels, ColumnsWidenToWholeLinesWithinTheRow)
{
    alignas(64) static std::uint32_t row[64 + 100];
    struct TCase
    {
        int offset, left, right, width;
        TColumns want;
    };
    const TCase cases[] = {
        {0, 0, 100, 100, {0, 100}},  {0, 3, 5, 100, {0, 16}},  {0, 16, 32, 100, {16, 32}},
        {0, 15, 17, 100, {0, 32}},   {5, 0, 1, 100, {0, 11}},  {5, 11, 12, 100, {11, 27}},
        {5, 90, 95, 100, {75, 100}}, {15, 1, 2, 100, {1, 17}}, {0, 97, 98, 98, {96, 98}},
    };
    for (const TCase& c : cases)
    {
        const TColumns got = wholeLines(row + c.offset, c.left, c.right, c.width);
        EXPECT_TRUE(got.left == c.want.left && got.right == c.want.right)
            << "row at " << c.offset << ", columns " << c.left << "-" << c.right << ": got "
            << got.left << "-" << got.right;
    }
}

// Every start from a 16-byte boundary and every length around a vector's, and a row's.
TEST(StreamPixels, SameAsACopyAndNothingBeside)
{
    const std::vector<std::uint32_t> source = numberedFrame(frameWidth, 1);
    int wrong = 0;
    for (int offset = 0; offset < 4; ++offset)
        for (const int count : {0, 1, 3, 4, 5, 7, 8, 9, 31, 33, frameWidth})
        {
            std::vector<std::uint32_t> target(std::size_t(frameWidth) + 8, 0xDEADBEEF);
            streamPixels(source.data(), count, target.data() + 1 + offset);
            finishStreaming();
            for (int i = 0; i < int(target.size()); ++i)
            {
                const int at = i - 1 - offset;
                const std::uint32_t want =
                    at >= 0 && at < count ? source[std::size_t(at)] : 0xDEADBEEF;
                wrong += target[std::size_t(i)] != want;
            }
        }
    EXPECT_EQ(wrong, 0);
}

TEST(Rgb565, KeepsTheHighBitsOfEachChannel)
{
    struct Case
    {
        std::uint32_t pixel;
        std::uint16_t want;
        const char* what;
    };
    const Case cases[] = {
        {0x000000, 0x0000, "black"},
        {0xFFFFFF, 0xFFFF, "white"},
        {0xD8D8D8, 0xDEDB, "the bar's highlight grey: 27, 54, 27"},
        {0xFF0000, 0xF800, "red alone"},
        {0x00FF00, 0x07E0, "green alone, six bits"},
        {0x0000FF, 0x001F, "blue alone"},
        {0x070307, 0x0000, "below one step of every channel"},
        {0x080408, 0x0821, "one step of every channel"},
    };
    // Eight at a time and the rest one by one: the cases, and the first three again.
    std::vector<std::uint32_t> source;
    for (std::size_t i = 0; i < std::size(cases) + 3; ++i)
        source.push_back(cases[i % std::size(cases)].pixel);
    std::vector<std::uint16_t> packed(source.size() + 1, 0x5555);  // one guard past the end
    packRgb565(source.data(), int(source.size()), packed.data());
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        SCOPED_TRACE(cases[i % std::size(cases)].what);
        EXPECT_EQ(packed[i], cases[i % std::size(cases)].want);
    }
    EXPECT_EQ(packed.back(), 0x5555) << "wrote past the count";
}
