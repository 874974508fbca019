// tests/surface_presenter_test.cpp
// The frame onto a window surface, on plain SDL surfaces in memory: which areas are written and
// sent, the bars, each surface format's way, and the still-frame throttle.
#include <platform/sdl/surface_presenter.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int frameWidth = 8;
constexpr int frameHeight = 6;
constexpr std::uint32_t garbage = 0xA5A5A5A5;  // what a surface SDL made anew may hold

using TSurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

TSurfacePtr makeSurface(int width, int height, std::uint32_t format)
{
    TSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format),
                        SDL_FreeSurface);
    if (surface)
        std::memset(surface->pixels, int(garbage & 0xFF), std::size_t(surface->pitch) * height);
    return surface;
}

std::uint32_t surfacePixel(const SDL_Surface& surface, int x, int y)
{
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
    if (surface.format->BytesPerPixel == 2)
        return reinterpret_cast<const std::uint16_t*>(row)[x];
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// Its colour bits alone: nobody reads a 32-bit pixel's padding, which SDL's blits leave as
// they find it.
std::uint32_t surfaceColour(const SDL_Surface& surface, int x, int y)
{
    const SDL_PixelFormat& f = *surface.format;
    return surfacePixel(surface, x, y) & (f.Rmask | f.Gmask | f.Bmask);
}

// The frame's pixel as the surface's format holds it.
std::uint32_t inFormat(const SDL_Surface& surface, std::uint32_t pixel)
{
    return SDL_MapRGB(surface.format, std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8),
                      std::uint8_t(pixel));
}

// Every pixel its own colour, so a pixel out of place cannot go unseen.
void paintNumbered(TCanvas& frame, int shift = 0)
{
    for (int y = 0; y < frameHeight; ++y)
    {
        for (int x = 0; x < frameWidth; ++x)
        {
            frame.setDrawColor(40 * x + shift, 40 * y + 3, 200 - 20 * x - shift);
            frame.drawRect(float(x), float(y), 1, 1);
        }
    }
}

struct TPresenterTest : ::testing::Test
{
    TCanvas frame{frameWidth, frameHeight};
    TSurfacePresenter presenter{frame};

    TSurfacePresenter::TSend draw(SDL_Surface& screen, bool whole = false)
    {
        return presenter.draw(screen, frame.takeChangedAreas(), whole);
    }
};

using TSend = TSurfacePresenter::TSend;

}  // namespace

TEST_F(TPresenterTest, FirstDrawSendsAllThenWholeRowsForAChangeAcross)
{
    paintNumbered(frame);
    const TSurfacePtr screen = makeSurface(12, frameHeight, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(screen);
    ASSERT_EQ(draw(*screen), TSend::wholeSurface);
    for (int y = 0; y < frameHeight; ++y)
    {
        for (int x = 0; x < 12; ++x)
        {
            const bool bar = x < 2 || x >= 10;
            EXPECT_EQ(surfaceColour(*screen, x, y), bar ? 0 : frame.pixel(x - 2, y))
                << x << "," << y;
        }
    }

    // Rows 2 and 3 change; a mark in row 0 shows whether rows that did not are written again.
    static_cast<std::uint32_t*>(screen->pixels)[3] = garbage;
    frame.setDrawColor(255, 255, 255);
    frame.drawRect(0, 2, frameWidth, 2);
    const std::vector<TArea> changed = frame.takeChangedAreas();
    std::vector<SDL_Rect> want;
    for (const TArea& area : changed)
        want.push_back({0, area.rows.first, 12, area.rows.end - area.rows.first});
    ASSERT_EQ(presenter.draw(*screen, changed, false), TSend::changedAreas);
    ASSERT_EQ(presenter.rects().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_EQ(presenter.rects()[i].y, want[i].y);
        EXPECT_EQ(presenter.rects()[i].h, want[i].h);
        EXPECT_EQ(presenter.rects()[i].x, 0);
        EXPECT_EQ(presenter.rects()[i].w, 12) << "whole rows of the surface, bars included";
    }
    EXPECT_EQ(surfacePixel(*screen, 3, 0), garbage);
    EXPECT_EQ(surfaceColour(*screen, 5, 2), 0xFFFFFFu);
    EXPECT_EQ(surfaceColour(*screen, 5, 3), 0xFFFFFFu);
}

// A change in a few columns is written and sent as a rectangle about them, unscaled or
// scaled up, by our copy, our packer or SDL's blit; the rest of the surface is left alone.
TEST(SurfacePresenter, AChangeInAFewColumnsIsWrittenAndSentAlone)
{
    constexpr int width = 32, height = 4;
    TCanvas frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            frame.setDrawColor(8 * x, 60 * y, 100);
            frame.drawRect(float(x), float(y), 1, 1);
        }
    struct Case
    {
        std::uint32_t format;
        int scale;
        SDL_Rect sent;
    };
    // Columns 21 and 22 of rows 1 and 2 change: the columns' chunk of four, 20 to 24.
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, 1, {20, 1, 4, 2}},
        {SDL_PIXELFORMAT_RGB565, 1, {20, 1, 4, 2}},
        {SDL_PIXELFORMAT_BGR888, 1, {20, 1, 4, 2}},
        {SDL_PIXELFORMAT_RGB888, 2, {40, 2, 8, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(c.format) << " x" << c.scale);
        TSurfacePresenter presenter(frame);
        const TSurfacePtr screen = makeSurface(width * c.scale, height * c.scale, c.format);
        ASSERT_TRUE(screen);
        frame.takeChangedAreas();
        ASSERT_EQ(presenter.draw(*screen, {}, true), TSend::wholeSurface);
        for (int y = 0; y < screen->h; ++y)
            std::memset(static_cast<std::uint8_t*>(screen->pixels) + y * screen->pitch, 0x5A,
                        std::size_t(screen->w) * screen->format->BytesPerPixel);
        const std::uint32_t untouched = surfacePixel(*screen, 0, 0);

        frame.setDrawColor(255, 255, 255);
        frame.drawRect(21, 1, 2, 2);
        ASSERT_EQ(presenter.draw(*screen, frame.takeChangedAreas(), false), TSend::changedAreas);
        ASSERT_EQ(presenter.rects().size(), 1u);
        const SDL_Rect sent = presenter.rects()[0];
        EXPECT_TRUE(sent.x == c.sent.x && sent.y == c.sent.y && sent.w == c.sent.w &&
                    sent.h == c.sent.h)
            << sent.x << "," << sent.y << " " << sent.w << "x" << sent.h;
        int wrong = 0;
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x)
            {
                const bool rows = y >= sent.y && y < sent.y + sent.h;
                const bool inside = rows && x >= sent.x && x < sent.x + sent.w;
                const bool shown = surfaceColour(*screen, x, y) ==
                                   inFormat(*screen, frame.pixel(x / c.scale, y / c.scale));
                // A scaler may write more of the rows, as the picture shows them.
                if (inside)
                    wrong += !shown;
                else
                    wrong += surfacePixel(*screen, x, y) != untouched && !(rows && shown);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Ours where we can (streamed copy, 5-6-5 packing, our scaler), SDL's blits elsewhere: the
// same picture either way.
TEST_F(TPresenterTest, EachFormatAndScaleShowsTheFrame)
{
    paintNumbered(frame, 7);
    struct Case
    {
        std::uint32_t format;
        int scale;
        const char* what;
    };
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, 1, "the canvas's format, unscaled"},
        {SDL_PIXELFORMAT_RGB565, 1, "a 16-bit screen"},
        {SDL_PIXELFORMAT_BGR888, 1, "another format: SDL's converting blit"},
        {SDL_PIXELFORMAT_RGB888, 2, "the canvas's format, scaled"},
        {SDL_PIXELFORMAT_BGR888, 2, "another format, scaled: SDL's scaled blit"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TSurfacePtr screen =
            makeSurface(frameWidth * c.scale, frameHeight * c.scale, c.format);
        ASSERT_TRUE(screen);
        ASSERT_EQ(presenter.draw(*screen, {}, true), TSend::wholeSurface);
        for (int y = 0; y < screen->h; ++y)
        {
            for (int x = 0; x < screen->w; ++x)
                ASSERT_EQ(surfaceColour(*screen, x, y),
                          inFormat(*screen, frame.pixel(x / c.scale, y / c.scale)))
                    << x << "," << y;
        }
    }
}

// The area average writes whole rows: areas side by side or in rows next to each other give
// each target row once.
TEST_F(TPresenterTest, ARowSharedWhenScalingDownIsWrittenAndSentOnce)
{
    const TSurfacePtr screen = makeSurface(frameWidth / 2, frameHeight / 2, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(screen);
    ASSERT_EQ(draw(*screen), TSend::wholeSurface);
    const std::vector<TArea> changed = {
        {{0, 1}, 0, frameWidth}, {{1, 2}, 0, 4}, {{1, 2}, 4, frameWidth}, {{4, 6}, 0, 1}};
    ASSERT_EQ(presenter.draw(*screen, changed, false), TSend::changedAreas);
    ASSERT_EQ(presenter.rects().size(), 2u);
    EXPECT_EQ(presenter.rects()[0].y, 0);
    EXPECT_EQ(presenter.rects()[0].h, 1);
    EXPECT_EQ(presenter.rects()[1].y, 2);
    EXPECT_EQ(presenter.rects()[1].h, 1);
}

TEST_F(TPresenterTest, ANewSurfaceOrALostPictureIsDrawnWhole)
{
    const TSurfacePtr first = makeSurface(12, frameHeight, SDL_PIXELFORMAT_RGB888);
    const TSurfacePtr second = makeSurface(12, frameHeight, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(draw(*first), TSend::wholeSurface);
    EXPECT_EQ(presenter.draw(*first, {}, false), TSend::changedAreas);
    EXPECT_EQ(presenter.draw(*first, {}, true), TSend::wholeSurface) << "the picture lost";
    EXPECT_EQ(presenter.draw(*second, {}, false), TSend::wholeSurface) << "another surface";
    EXPECT_EQ(surfaceColour(*second, 0, 0), 0u) << "its bars filled";
    EXPECT_EQ(surfaceColour(*second, 3, 4), frame.pixel(1, 4)) << "its picture drawn";
}

// A still picture's frames go out, as no rows, for half a second; then one in thirty.
TEST_F(TPresenterTest, StillFramesGoOutAtFirstThenEveryThirtieth)
{
    const TSurfacePtr screen = makeSurface(frameWidth, frameHeight, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(screen);
    ASSERT_EQ(draw(*screen), TSend::wholeSurface);
    std::vector<int> sent;
    for (int still = 1; still <= 150; ++still)
    {
        const TSend send = presenter.draw(*screen, {}, false);
        if (send != TSend::nothing)
        {
            EXPECT_EQ(send, TSend::changedAreas);
            EXPECT_TRUE(presenter.rects().empty());
            sent.push_back(still);
        }
    }
    std::vector<int> want;
    for (int still = 1; still <= 30; ++still)
        want.push_back(still);
    for (int still : {60, 90, 120, 150})
        want.push_back(still);
    EXPECT_EQ(sent, want);

    // A change ends the stillness: the frames after it go out again.
    EXPECT_EQ(presenter.draw(*screen, {{{2, 3}, 0, 4}}, false), TSend::changedAreas);
    EXPECT_EQ(presenter.draw(*screen, {}, false), TSend::changedAreas);
}
