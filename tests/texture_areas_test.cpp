// tests/texture_areas_test.cpp
// The GPU path sends the texture only the areas that changed: through SDL's software renderer
// (no GPU is needed), the picture must be the one a whole upload gives.
#include <platform/sdl/texture_areas.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// The size of the streaming texture. Every window below scales this frame to its own size.
constexpr int frameWidth = 800;
constexpr int frameHeight = 600;

// Multiplying index plus seed by a large odd constant and keeping 24 bits gives neighbouring
// pixels unrelated colours, so a misplaced or missed area changes many pixels. The top byte stays
// zero, as RGB888 leaves it unused.
std::vector<std::uint32_t> noisyFrame(std::uint32_t seed)
{
    std::vector<std::uint32_t> frame(std::size_t(frameWidth) * frameHeight);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = (std::uint32_t(i + seed) * 2654435761u >> 5) & 0xFFFFFF;
    return frame;
}

// A window-sized surface drawn by the software renderer from a texture of the frame's size,
// scaled as the display's renderer scales it.
class TSoftwareWindow
{
public:
    // The members are declared in this order, and each one is created only if the one before it
    // exists. A failure therefore leaves the later pointers null, ready() false and SDL_GetError()
    // set.
    TSoftwareWindow(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr),
          texture_(renderer_
                       ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight)
                       : nullptr)
    {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // With a logical size the renderer scales the 800 x 600 texture to the window's surface,
        // as the display's renderer scales the game.
        if (renderer_ != nullptr)
            SDL_RenderSetLogicalSize(renderer_, frameWidth, frameHeight);
    }
    ~TSoftwareWindow()
    {
        if (texture_ != nullptr)
            SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr)
            SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    bool ready() const { return texture_ != nullptr; }
    SDL_Texture* texture() const { return texture_; }

    // Clears, draws the whole texture over the logical area and presents it onto the surface, then
    // reads the pixels back.
    std::vector<std::uint32_t> drawn()
    {
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        // The surface's pitch may exceed width * 4, so rows are copied one at a time into a
        // tightly packed vector.
        std::vector<std::uint32_t> pixels(std::size_t(surface_->w) * std::size_t(surface_->h));
        for (int y = 0; y < surface_->h; ++y)
        {
            const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                              std::ptrdiff_t(y) * surface_->pitch;
            std::memcpy(pixels.data() + std::size_t(y) * std::size_t(surface_->w), row,
                        std::size_t(surface_->w) * 4);
        }
        return pixels;
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
};

}  // namespace

TEST(TextureAreas, ChangedAreasGiveTheWholeUploadsPicture)
{
    const std::vector<std::uint32_t> before = noisyFrame(1);
    std::vector<std::uint32_t> after = before;
    // Whole rows, a corner, an odd narrow box, the last pixel.
    const std::vector<TArea> changed = {
        {{0, 2}, 0, frameWidth}, {{17, 18}, 0, 8}, {{300, 420}, 333, 517}, {{599, 600}, 799, 800}};
    // Areas are half-open: rows first up to end, columns left up to right. So {{599, 600}, 799,
    // 800} is only the bottom-right pixel. Each area's pixels in the after frame are taken from a
    // second noisy frame.
    const std::vector<std::uint32_t> other = noisyFrame(2);
    for (const TArea& area : changed)
        for (int y = area.rows.first; y < area.rows.end; ++y)
            std::copy(other.begin() + y * frameWidth + area.left,
                      other.begin() + y * frameWidth + area.right,
                      after.begin() + y * frameWidth + area.left);
    // One area covering the frame is the whole upload that the partial uploads are measured
    // against.
    const std::vector<TArea> everyRow = {{{0, frameHeight}, 0, frameWidth}};

    // The windows are unscaled, scaled up and scaled down.
    const int windows[][2] = {{frameWidth, frameHeight}, {1920, 1080}, {640, 480}};
    for (const auto& size : windows)
    {
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        // Two separate windows, so the partial and the whole upload never share a texture.
        TSoftwareWindow partly(size[0], size[1]), wholly(size[0], size[1]);
        ASSERT_TRUE(partly.ready() && wholly.ready()) << SDL_GetError();
        // The partial window first holds the before frame and draws it once. The next upload sends
        // only the changed areas, so every other pixel must survive from this first upload.
        ASSERT_TRUE(uploadAreas(partly.texture(), before.data(), frameWidth, everyRow));
        partly.drawn();
        ASSERT_TRUE(uploadAreas(partly.texture(), after.data(), frameWidth, changed));
        ASSERT_TRUE(uploadAreas(wholly.texture(), after.data(), frameWidth, everyRow));
        const std::vector<std::uint32_t> picture = partly.drawn();
        // At scaled sizes the exact pixels depend on the renderer's scaling, so the partial
        // picture is compared with the whole upload drawn the same way.
        EXPECT_TRUE(picture == wholly.drawn());
        if (size[0] == frameWidth)
        {
            // At 800 x 600 each window pixel is one texel, so the picture must equal the after
            // frame itself.
            EXPECT_TRUE(picture == after) << "unscaled, the frame itself";
        }
    }
}
