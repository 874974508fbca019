// game/assets.h
// The program-wide fonts, images, sounds and channels, loaded once at start-up.
#pragma once

#include <platform/font.h>
#include <platform/image.h>
#include <platform/services.h>
#include <platform/sound.h>

#include <array>
#include <memory>

// The game's font at these sizes, in pixels per em: the score line, the controls line and
// "Press Space to Play", the credit line, the title.
constexpr std::array<int, 4> fontSizesPx = {32, 18, 12, 54};

struct TAssets
{
    std::array<std::shared_ptr<TFont>, fontSizesPx.size()> fonts;  // one for each size
    TImagePtr ballImage;
    TImagePtr holeImage;
    TImagePtr starImage;
    TImagePtr ballMask;
    TImagePtr holeMask;
    TSoundPtr bellSound;
    TSoundPtr enterSound;
    TSoundPtr edgeSound;
    TChannel bellChannel = noChannel;
    TChannel edgeChannel = noChannel;
};

// Fonts, images (each centred on its handle), sounds and channels, in that order, from
// data/ in the working directory. Throws TStartupError naming the first file that is missing
// or damaged by its full path ("cannot load /usr/lib/quorveldan/data/ball.png: not a PNG
// file"): the game does not start without all. Needs no display, only the sound output.
TAssets LoadAssets(TServices& services);
