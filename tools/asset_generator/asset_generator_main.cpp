// tools/asset_generator/asset_generator_main.cpp
// quorveldan-assets DATA_DIR ICON_DIR SIZE...: draws the game's five pictures, its window icon
// and synthesises its three sounds into DATA_DIR, and writes the desktop icons into ICON_DIR,
// quorveldan-SIZE.png for each SIZE in pixels and quorveldan.svg. Everything comes from fixed
// numbers (the noise has a fixed seed), so every run writes the same bytes.
#include <tools/asset_generator/asset_files.h>
#include <tools/asset_generator/icon.h>
#include <tools/asset_generator/pictures.h>
#include <tools/asset_generator/sounds.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: quorveldan-assets DATA_DIR ICON_DIR SIZE...\n");
        return EXIT_FAILURE;
    }
    const std::string dataDir = std::string(argv[1]) + "/";
    const std::string iconDir = std::string(argv[2]) + "/";

    struct TPicture
    {
        std::string path;
        TImage image;
    };
    std::vector<TPicture> pictures = {
        {dataDir + "ball.png", renderImage(ballImageSize, ballImageSize, shadeBall)},
        {dataDir + "hole.png", renderImage(holeImageSize, holeImageSize, shadeHole)},
        {dataDir + "star.png", renderImage(starImageSize, starImageSize, shadeStar)},
        {dataDir + "ball_collide.png", solidDisc(ballMaskSize)},
        {dataDir + "hole_collide.png", solidDisc(holeMaskSize)},
        // The window's icon: the size window managers ask for most.
        {dataDir + "icon.png", renderIcon(64)},
    };
    for (int i = 3; i < argc; ++i)
    {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024)
        {
            std::fprintf(stderr, "quorveldan-assets: icon size '%s' is not 1 to 1024\n", argv[i]);
            return EXIT_FAILURE;
        }
        pictures.push_back(
            {iconDir + "quorveldan-" + std::to_string(size) + ".png", renderIcon(size)});
    }
    struct TRecording
    {
        const char* name;
        std::vector<double> samples;
    };
    const TRecording recordings[] = {
        {"bell.wav", synthesiseBell()},
        {"enter.wav", synthesiseEnter()},
        {"hit_edge.wav", synthesiseEdgeHit()},
    };

    std::string error;
    for (const TPicture& p : pictures)
    {
        if (!writeImage(p.path, p.image, error))
        {
            std::fprintf(stderr, "quorveldan-assets: %s: %s\n", p.path.c_str(), error.c_str());
            return EXIT_FAILURE;
        }
    }
    for (const TRecording& r : recordings)
    {
        if (!writeWav(dataDir + r.name, r.samples, sampleRate, error))
        {
            std::fprintf(stderr, "quorveldan-assets: %s%s: %s\n", dataDir.c_str(), r.name,
                         error.c_str());
            return EXIT_FAILURE;
        }
    }
    const std::string svgPath = iconDir + "quorveldan.svg";
    const std::string svg = iconSvg();
    if (!writeFile(svgPath, svg.data(), svg.size(), error))
    {
        std::fprintf(stderr, "quorveldan-assets: %s: %s\n", svgPath.c_str(), error.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
