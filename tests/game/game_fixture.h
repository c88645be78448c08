// A headless game for the play tests: the game settings chosen, the state of
// a new game built without a screen or a timer, and helpers that lay out the
// arena and step ticks the way the loop does.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fakes.h"
#include "game/input.h"
#include "game/items.h"
#include "game/loop.h"
#include "game/modes.h"
#include "game/movement.h"
#include "game/records.h"

// The tile an item of this kind and value shows (food as without a diet pill).
int tileOf(int kind, int value, int wander);

// A game of the given settings, ready for its first tick (a cell step).
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    void startGame(int modeId, int size = 0, bool withBorders = true, int livesSetting = 1);

    // An item placed on (x, y) the way the rules place one.
    Item* putItem(int x, int y, int kind, int value = 0, int lifetime = -1, int wander = 0);
    // The cell the head enters at the next cell step while heading left.
    int aheadX() const;
    int aheadY() const;

    // One logic tick as the loop runs it; false when the game is over.
    bool tick();
    // n ticks; stops at the end of the game. False when it ended.
    bool ticks(int n);
    // Only the snake's part of a tick: the free-cell count, then moveSnake.
    bool moveOnce();

    // Replaces the snake by a chain over `cells`, head first, each cell next
    // to the one before it (with wrap). snakeLength becomes its length.
    void layChain(const std::vector<std::pair<int, int>>& cells);
    // Fills every free cell with a bare tile (like the border ring).
    void fillFreeCells(int tile = TILE_BLUE_WALL);

    bool heard(int sound) const;
    int countSound(int sound) const;
    int chainLength() const;
    int countItems(int kind) const;
    int countTiles(int tile) const;

    // Seeds the generator so that its next rand() % n satisfies `accept`.
    template <typename Accept>
    static void seedFor(int n, Accept accept)
    {
        seedForDraws(n, 1, [&accept](const int* draws) { return accept(draws[0]); });
    }

    // Seeds the generator so that its next `count` draws of rand() % n, all
    // of them together, satisfy `accept`.
    template <typename Accept>
    static void seedForDraws(int n, int count, Accept accept)
    {
        std::vector<int> draws(count);
        for (unsigned seed = 1; seed < 200000; ++seed) {
            srand(seed);
            for (int& draw : draws)
                draw = rand() % n;
            if (accept(draws.data())) {
                srand(seed);
                return;
            }
        }
        FAIL() << "no seed found";
    }

    // The cell the rules' random free-cell search finds next, drawing as it
    // does, where neither the arena nor `taken` holds anything yet; the cell
    // is added to `taken`.
    static std::pair<int, int> drawFreeCell(std::vector<std::pair<int, int>>& taken);
};

// Every invariant of the play state; "" when all hold, else what failed.
std::string checkInvariants();

// The name of a game mode, as a table row or a trace names it.
inline const char* modeName(int mode)
{
    switch (mode) {
    case MODE_DELUXE: return "Deluxe";
    case MODE_DELUXE_CASH: return "Deluxe Cash";
    case MODE_BASIC: return "Basic";
    default: return "UltraBasic";
    }
}

// A table row's name made fit for a test's name: gtest takes letters,
// digits and underscores only.
template <class Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}
