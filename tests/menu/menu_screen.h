// The back buffer, the screen and the background as memory bitmaps, with the
// fake datafiles: what the menus and the hall of fame draw into in tests.
#pragma once

#include "screen/headless.h"
#include "screen/media.h"

#include "game/layout.h"
#include "game/modes.h"
#include "main/graphics.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>

// The game mode of that name; the first one, and a failure, when there is none.
inline GameMode* modeNamed(const char* name)
{
    for (GameMode* m = gameModes; m; m = m->next)
        if (std::strcmp(m->name, name) == 0)
            return m;
    ADD_FAILURE() << "no game mode " << name;
    return gameModes;
}

// The game settings at the start of a program run.
inline void resetGameSettings()
{
    if (!gameModes)
        createGameModes();
    gameMode = gameModes;
    arenaSize = 0;
    borders = true;
    lives = 1;
    gameSpeed = 2;
}

class MenuScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startHeadlessAllegro();
        media = new FakeMedia(32);
        screenBitmap = create_bitmap(640, 480);
        clear_bitmap(screenBitmap);
        realScreen = screen;
        screen = create_bitmap(640, 480);
        bmp_bg = create_bitmap(640, 480);
        clear_to_color(bmp_bg, makecol(10, 20, 30));
    }
    void TearDown() override
    {
        destroy_bitmap(bmp_bg);
        bmp_bg = nullptr;
        destroy_bitmap(screen);
        screen = realScreen;
        destroy_bitmap(screenBitmap);
        screenBitmap = nullptr;
        delete media;
    }

    FakeMedia* media = nullptr;
    BITMAP* realScreen = nullptr;
};
