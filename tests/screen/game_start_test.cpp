// The start of a game on the play screen: the background texture each game
// is tiled with.
#include "game/loop.h"

#include "playscreen.h"

#include "game/layout.h"
#include "game/modes.h"
#include "main/datafiles.h"
#include "main/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The texture tiled over the background, or -1 when it is none of them.
int tiledTexture()
{
    for (int t = 0; t < TEXTURES_COUNT; ++t) {
        bool all = true;
        for (int y = 0; y < 480 && all; y += 7)
            for (int x = 0; x < 640 && all; x += 5)
                all = getpixel(bmp_bg, x, y) == textureColour(t, x % TEXTURE_W, y % TEXTURE_H);
        if (all)
            return t;
    }
    return -1;
}

} // namespace

// With Random, each game takes the next texture of the order drawn at start-
// up, and the sixth game begins it again.
TEST(GameStart, RandomTexturesFollowTheirOrderRoundAndRound)
{
    PlayScreen play(32, 0, true, MODE_BASIC, 1);
    const int order[TEXTURE_ORDER_SIZE] = {3, 0, 4, 1, 2};
    std::copy(order, order + TEXTURE_ORDER_SIZE, textureOrder);
    textureCycle = 0;
    settings.backgroundTexture = -1;

    std::vector<int> shown, wanted;
    for (int game = 0; game < 2 * TEXTURE_ORDER_SIZE + 1; ++game) {
        tearDownGame();
        startGame();
        endGameTimers();
        shown.push_back(tiledTexture());
        wanted.push_back(order[game % TEXTURE_ORDER_SIZE]);
        tileBackground(TEXTURE_BACKGROUND_FIRST);
    }
    EXPECT_EQ(shown, wanted);
}
