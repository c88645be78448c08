// The search for a free cell against a random generator that is stuck. This
// program's own rand() stands in for the C library's: it gives 0, so every
// draw lands on the arena's first cell, until it comes unstuck (if it does)
// and gives the draws a case asks for.
#include "game/records.h"
#include "game/tiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
long stuckFor = 0;         // draws of 0 still to come; -1 for ever
std::vector<int> unstuck;  // the draws after those
std::size_t nextDraw = 0;
}  // namespace

extern "C" int rand(void)
{
    if (stuckFor < 0)
        return 0;
    if (stuckFor > 0) {
        --stuckFor;
        return 0;
    }
    return nextDraw < unstuck.size() ? unstuck[nextDraw++] : 0;
}

// A generator stuck for a while does not keep an item from where its draws
// land once it comes unstuck; one stuck for ever still gets a free cell: the
// first in reading order, row by row.
TEST(StuckGenerator, TheSearchForAFreeCellStillEndsOnOne)
{
    const struct {
        const char* name;
        long stuckFor;
        std::vector<int> unstuck;
        int x, y;
    } cases[] = {
        {"stuck for a hundred draws", 100, {3, 6}, 3, 6},
        {"stuck for ever", -1, {}, 7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        createArena(10, 8);
        for (int x = 0; x < arenaWidth; ++x)
            for (int y = 0; y < arenaHeight; ++y)
                arena[x][y].tile = TILE_GREY_WALL;
        arena[7][4].tile = TILE_NONE;
        arena[3][6].tile = TILE_NONE;
        arena[5][7].tile = TILE_NONE;
        stuckFor = c.stuckFor;
        unstuck = c.unstuck;
        nextDraw = 0;
        int x = -1, y = -1;
        EXPECT_TRUE(randomFreeCell(x, y));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        destroyArena();
    }
}
