#include <game/assets.h>

#include <platform/png_file.h>

#include <string>

namespace
{

constexpr const char* fontPath = "data/gothic.ttf";
constexpr int fontSizes[] = {32, 18, 12, 54};

[[noreturn]] void cannotLoad(const std::string& path, const std::string& why)
{
    throw TStartupError("cannot load " + path + ": " + why);
}

bool hasSolidPixel(const TImage& image)
{
    for (std::uint32_t pixel : image.pixels)
        if ((pixel >> 24) >= 128)
            return true;
    return false;
}

// A mask without a single solid pixel would make every hole harmless: refuse it.
TImagePtr loadCentredImage(const std::string& path, bool isMask)
{
    std::string why;
    TImagePtr image = loadImage(path, why);
    if (!image)
        cannotLoad(path, why);
    if (isMask && !hasSolidPixel(*image))
        cannotLoad(path, "mask has no solid pixel");
    centreImageHandle(*image);
    return image;
}

TSoundPtr loadGameSound(TServices& services, const std::string& path)
{
    std::string why;
    TSoundPtr sound = services.loadSound(path, why);
    if (!sound)
        cannotLoad(path, why);
    return sound;
}

}  // namespace

TAssets LoadAssets(TServices& services)
{
    TAssets assets;
    for (std::size_t i = 0; i < assets.fonts.size(); ++i)
    {
        std::string why;
        assets.fonts[i] = TFont::load(fontPath, fontSizes[i], why);
        if (!assets.fonts[i])
            cannotLoad(fontPath, why);
    }

    assets.ballImage = loadCentredImage("data/ball.png", false);
    assets.holeImage = loadCentredImage("data/hole.png", false);
    assets.starImage = loadCentredImage("data/star.png", false);
    assets.ballMask = loadCentredImage("data/ball_collide.png", true);
    assets.holeMask = loadCentredImage("data/hole_collide.png", true);

    assets.bellSound = loadGameSound(services, "data/bell.wav");
    assets.bellChannel = services.allocateChannel();
    services.setChannelVolume(assets.bellChannel, 0.8f);
    assets.enterSound = loadGameSound(services, "data/enter.wav");
    assets.edgeSound = loadGameSound(services, "data/hit_edge.wav");
    assets.edgeChannel = services.allocateChannel();
    return assets;
}
