#include <game/assets.h>

#include <platform/png_file.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{

// data/ by its full path, so a message names a file the player can find whatever folder the
// game was started from. Without a working directory to resolve against, the relative path
// still loads the same files.
std::filesystem::path dataFolder()
{
    std::error_code failure;
    std::filesystem::path folder = std::filesystem::absolute("data", failure);
    return failure ? std::filesystem::path("data") : folder;
}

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
    std::shared_ptr<TImage> image = loadImage(path, why);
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
    const std::filesystem::path data = dataFolder();
    auto file = [&data](const char* name) { return (data / name).string(); };

    TAssets assets;
    const std::string fontPath = file("gothic.ttf");
    std::string why;
    const std::vector<std::shared_ptr<TFont>> fonts = loadFonts(fontPath, fontSizesPx, why);
    if (fonts.empty())
        cannotLoad(fontPath, why);
    std::copy(fonts.begin(), fonts.end(), assets.fonts.begin());

    assets.ballImage = loadCentredImage(file("ball.png"), false);
    assets.holeImage = loadCentredImage(file("hole.png"), false);
    assets.starImage = loadCentredImage(file("star.png"), false);
    assets.ballMask = loadCentredImage(file("ball_collide.png"), true);
    assets.holeMask = loadCentredImage(file("hole_collide.png"), true);

    assets.bellSound = loadGameSound(services, file("bell.wav"));
    assets.bellChannel = services.allocateChannel();
    services.setChannelVolume(assets.bellChannel, 0.8f);
    assets.enterSound = loadGameSound(services, file("enter.wav"));
    assets.edgeSound = loadGameSound(services, file("hit_edge.wav"));
    assets.edgeChannel = services.allocateChannel();
    return assets;
}
