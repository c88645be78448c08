// The search for a free cell against a random generator that never reaches
// it. This program's own rand() stands in for the C library's: it always
// gives 0, so every draw lands on the arena's first cell.
#include "game/records.h"
#include "game/tiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
int drawsTaken = 0;
} // namespace

extern "C" int rand(void)
{
    ++drawsTaken;
    return 0;
}

// Once its draws run out, the search still ends on a free cell: the first
// in reading order, row by row.
TEST(StuckGenerator, TheSearchForAFreeCellStillEndsOnOne)
{
    createArena(10, 8);
    for (int x = 0; x < arenaWidth; ++x)
        for (int y = 0; y < arenaHeight; ++y)
            arena[x][y].tile = TILE_GREY_WALL;
    arena[7][4].tile = TILE_NONE;
    arena[3][6].tile = TILE_NONE;
    int x = -1, y = -1;
    drawsTaken = 0;
    EXPECT_TRUE(randomFreeCell(x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 4);
    // Two draws a try, 64 tries a cell, before the search gives up on them.
    EXPECT_EQ(drawsTaken, 2 * 64 * 10 * 8);
    destroyArena();
}
