// tests/support/game_fixture.h
// The game on headless services with the real assets, for the tests and benchmarks that
// drive TGame directly.
#pragma once

#include <game/assets.h>
#include <game/game.h>

#include <platform/headless/headless_services.h>

#include <filesystem>

struct TTestGame
{
    TTestGame() : assets(loadFromBuild(services)), game(services, assets) { game.NewGame(); }

    static TAssets loadFromBuild(TServices& services)
    {
        std::filesystem::current_path(QUORVELDAN_BUILD_DIR);
        return LoadAssets(services);
    }

    THeadlessServices services;
    TAssets assets;
    TGame game;
};
