// tests/present_test.cpp
// The present path's own work: where the picture goes, which source pixel each screen pixel
// shows, and how a 16-bit screen's pixels are packed.
#include <platform/nearest_scaler.h>
#include <platform/rgb565.h>
#include <platform/screen_rect.h>

#include <gtest/gtest.h>

#include <cstdint>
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
            // Two guard pixels either side of every row, which the scaler must leave alone.
            constexpr int guard = 2;
            constexpr std::uint32_t guardValue = 0xDEADBEEF;
            const int pitch = picture.w + 2 * guard;
            std::vector<std::uint32_t> target(std::size_t(pitch) * std::size_t(picture.h),
                                              guardValue);
            const TNearestScaler scaler(frameWidth, frameHeight, picture.w, picture.h, vectorised);
            scaler.scaleRows(frame.data(), target.data() + guard, pitch * 4, 0, picture.h);

            int wrong = 0;
            for (int y = 0; y < picture.h; ++y)
            {
                const int sourceY = int((2 * std::int64_t(y) + 1) * frameHeight / (2 * picture.h));
                const std::uint32_t* row = target.data() + std::size_t(y) * std::size_t(pitch);
                for (int x = 0; x < picture.w; ++x)
                {
                    const int sourceX =
                        int((2 * std::int64_t(x) + 1) * frameWidth / (2 * picture.w));
                    wrong += row[guard + x] != frame[std::size_t(sourceY) * frameWidth + sourceX];
                }
                for (int g = 0; g < guard; ++g)
                    wrong += (row[g] != guardValue) + (row[guard + picture.w + g] != guardValue);
            }
            EXPECT_EQ(wrong, 0);
        }
}

TEST(NearestScaler, SourceRowsToTargetRows)
{
    // 1080 rows from 600: source row 0 is seen in target rows 0-1 (centres 0.28 and 0.83).
    const TNearestScaler up(frameWidth, frameHeight, 1440, 1080);
    EXPECT_EQ(up.firstTargetRow(0), 0);
    EXPECT_EQ(up.firstTargetRow(1), 2);
    EXPECT_EQ(up.firstTargetRow(frameHeight), 1080);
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
