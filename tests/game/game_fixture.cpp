/*
 * Gives the play tests a GameTest fixture that starts a real game in a chosen mode and puts items
 * and snake chains straight into the arena, keeping the game's counters in step. It runs single
 * moves or whole logic ticks and reads back sounds, tiles, items and chain length. SetUp clears
 * the fakes and seeds rand with 1, so random draws repeat from run to run; TearDown frees the
 * game, the modes and the hiscore lists. checkInvariants cross-checks the item list, the arena
 * cells, the counters and the chain, returning every mismatch as text.
 */
#include "game_fixture.h"

#include <algorithm>
#include <sstream>

#include "hiscore/lists.h"
#include "main/settings.h"

// The tile each kind of item shows, shared by putItem and checkInvariants. Food and wall seeds
// offset their value, an exploding wall uses its value as the tile, and any other kind shows as a
// box, wandering or still.
int tileOf(int kind, int value, int wander)
{
    switch (kind) {
    case ItemKind::Food: return value + TILE_FOOD_OFFSET;
    case ItemKind::CandyCane: return TILE_CANDY_CANE;
    case ItemKind::BlueWall: return TILE_BLUE_WALL;
    case ItemKind::GreyWall: return TILE_GREY_WALL;
    case ItemKind::ExplodingWall: return value;
    case ItemKind::Megafood: return TILE_MEGAFOOD;
    case ItemKind::WallSeed: return TILE_WALL_SEED_BASE + value;
    case ItemKind::MushroomGenerator: return TILE_MUSHROOM_GENERATOR;
    default: return wander ? TILE_BOX_WANDERING : TILE_BOX_STILL;
    }
}

void GameTest::SetUp()
{
    resetFakes();
    srand(1);
    initGameState();
    useDefaultKeys();
    settings.device = 0;
    settings.steering = false;
    lastTurnKey = -1;
    lastActionKey = -1;
}

void GameTest::TearDown()
{
    tearDownGame();
    destroyGameModes();
    freeHiscoreLists(hiscoreLists);
    hiscoreLists = nullptr;
    currentHiscoreList = nullptr;
}

void GameTest::startGame(int modeId, int size, bool withBorders, int livesSetting)
{
    // Tearing down first lets one test start several games in turn, as the loop in
    // ALifeLostKeepsTheOtherPowerUps does.
    tearDownGame();
    // Selects the mode by id; with no match, gameMode keeps its earlier value.
    for (GameMode* mode = gameModes; mode; mode = mode->next)
        if (mode->id == modeId)
            gameMode = mode;
    arenaSize = size;
    borders = withBorders;
    lives = livesSetting;
    gameSpeed = 2;
    setUpGame();
    // Discards sounds made while setting up, so tests hear only what follows.
    soundsPlayed.clear();
}

Item* GameTest::putItem(int x, int y, int kind, int value, int lifetime, int wander)
{
    // Besides placing the item, it updates the counters the game keeps: foodCount for food and
    // megafood, wallCount for walls only in a Deluxe mode, seedCount, and the generator flag.
    // checkInvariants expects the same.
    Item* item = putItemAt(x, y, kind, lifetime, tileOf(kind, value, wander));
    item->value = value;
    item->wander = wander;
    switch (kind) {
    case ItemKind::Food:
    case ItemKind::Megafood: ++foodCount; break;
    case ItemKind::BlueWall:
    case ItemKind::GreyWall:
        if (isDeluxeMode())
            ++wallCount;
        break;
    case ItemKind::WallSeed: ++seedCount; break;
    case ItemKind::MushroomGenerator: generatorActive = true; break;
    default: break;
    }
    return item;
}

// The cell one step from the head in nextDirection; aheadY repeats the step for the other
// coordinate.
int GameTest::aheadX() const
{
    int x = snakeHead->x, y = snakeHead->y;
    stepCell(x, y, nextDirection);
    return x;
}

int GameTest::aheadY() const
{
    int x = snakeHead->x, y = snakeHead->y;
    stepCell(x, y, nextDirection);
    return y;
}

bool GameTest::tick()
{
    // Whether the tick asked to quit is discarded; only the tick's result is returned.
    bool quit = false;
    return runLogicTick(quit);
}

bool GameTest::ticks(int n)
{
    for (int i = 0; i < n; ++i)
        if (!tick())
            return false;
    return true;
}

bool GameTest::moveOnce()
{
    // The free-cell count is refreshed first, so moveSnake works from the arena as the test left
    // it by hand.
    countFreeCells();
    return moveSnake();
}

void GameTest::layChain(const std::vector<std::pair<int, int>>& cells)
{
    // Clears the old snake's tiles before freeing it, so no stale body is left in the arena.
    for (Segment* s = snakeHead; s; s = s->next)
        arena[s->x][s->y].tile = TILE_NONE;
    destroySnake();
    auto dirTo = [](std::pair<int, int> from, std::pair<int, int> to) {
        for (Direction d = DIR_UP; d <= DIR_RIGHT; ++d) {
            int x = from.first, y = from.second;
            stepCell(x, y, d);
            if (x == to.first && y == to.second)
                return d;
        }
        // Cells that do not touch fail the test and fall back to DIR_LEFT so the chain is still
        // built.
        ADD_FAILURE() << "cells not adjacent";
        return DIR_LEFT;
    };
    Segment* prev = nullptr;
    // Links the cells head first. Each pair gives the earlier segment a dirOut toward the later
    // one and the later one a dirIn back, which is the agreement checkInvariants tests.
    for (size_t i = 0; i < cells.size(); ++i) {
        Segment* s = new Segment{cells[i].first, cells[i].second, 0, 0, nullptr, prev};
        if (prev) {
            prev->next = s;
            prev->dirOut = dirTo(cells[i - 1], cells[i]);
            s->dirIn = dirTo(cells[i], cells[i - 1]);
        } else {
            snakeHead = s;
        }
        arena[s->x][s->y].tile = i == 0 ? TILE_HEAD_LEFT + 7 : TILE_BODY_LEFT_RIGHT + 7;
        prev = s;
    }
    snakeTail = prev;
    snakeLength = static_cast<int>(cells.size());
    // Heading away from the neighbour, as a snake that got there would.
    direction = nextDirection = oppositeOf(snakeHead->dirOut);
}

// Draws random cells until one is free and not yet in taken, then adds it to taken. It needs at
// least one such cell; otherwise the loop does not end.
std::pair<int, int> GameTest::drawFreeCell(std::vector<std::pair<int, int>>& taken)
{
    for (;;) {
        const int x = rand() % arenaWidth;
        const int y = rand() % arenaHeight;
        if (arena[x][y].tile == TILE_NONE &&
            std::find(taken.begin(), taken.end(), std::make_pair(x, y)) == taken.end()) {
            taken.emplace_back(x, y);
            return taken.back();
        }
    }
}

void GameTest::fillFreeCells(int tile)
{
    for (int x = 0; x < arenaWidth; ++x)
        for (int y = 0; y < arenaHeight; ++y)
            if (arena[x][y].tile == TILE_NONE)
                arena[x][y].tile = tile;
}

bool GameTest::heard(int sound) const { return countSound(sound) > 0; }

// Counts by sample only; the pan is ignored.
int GameTest::countSound(int sound) const
{
    int n = 0;
    for (auto& s : soundsPlayed)
        n += s.first == sound;
    return n;
}

// Walks the chain itself rather than trusting snakeLength, so the two can be compared.
int GameTest::chainLength() const
{
    int n = 0;
    for (Segment* s = snakeHead; s; s = s->next)
        ++n;
    return n;
}

int GameTest::countItems(int kind) const
{
    int n = 0;
    for (Item* i = items; i; i = i->next)
        n += i->kind == kind;
    return n;
}

int GameTest::countTiles(int tile) const
{
    int n = 0;
    for (int x = 0; x < arenaWidth; ++x)
        for (int y = 0; y < arenaHeight; ++y)
            n += arena[x][y].tile == tile;
    return n;
}

std::string checkInvariants()
{
    std::ostringstream out;
    int listed = 0;
    int food = 0, walls = 0, seeds = 0, generators = 0;
    // Items outside the arena are counted but skipped for the cell checks, which would index past
    // the arena.
    for (Item* item = items; item; item = item->next) {
        ++listed;
        if (item->x < 0 || item->x >= arenaWidth || item->y < 0 || item->y >= arenaHeight) {
            out << "item outside the arena; ";
            continue;
        }
        const Cell& cell = arena[item->x][item->y];
        if (cell.item != item)
            out << "item kind " << item->kind << " at " << item->x << "," << item->y << " not linked; ";
        int expected = tileOf(item->kind, item->value, item->wander);
        bool tileOk = cell.tile == expected;
        // Food may show its raw value or the value plus the offset, so either tile passes.
        if (item->kind == ItemKind::Food)
            tileOk = cell.tile == item->value || cell.tile == item->value + TILE_FOOD_OFFSET;
        if (!tileOk)
            out << "item kind " << item->kind << " shows tile " << cell.tile << "; ";
        if (item->next && item->next->prev != item)
            out << "item list back link broken; ";
        switch (item->kind) {
        case ItemKind::Food:
        case ItemKind::Megafood: ++food; break;
        case ItemKind::BlueWall:
        case ItemKind::GreyWall: ++walls; break;
        case ItemKind::WallSeed: ++seeds; break;
        case ItemKind::MushroomGenerator: ++generators; break;
        default: break;
        }
    }
    if (items && items->prev)
        out << "list head has a predecessor; ";
    int linkedCells = 0, mushrooms = 0;
    for (int x = 0; x < arenaWidth; ++x) {
        for (int y = 0; y < arenaHeight; ++y) {
            const Cell& cell = arena[x][y];
            linkedCells += cell.item != nullptr;
            mushrooms += cell.tile == TILE_SURPRISE_MUSHROOM || cell.tile == TILE_POISON_MUSHROOM;
            if (cell.tile < TILE_NONE || cell.tile >= TILE_COUNT)
                out << "tile " << cell.tile << " out of range; ";
        }
    }
    // Every cell that links an item must match one listed item; a mismatch means an item was
    // unlinked from one side only.
    if (linkedCells != listed)
        out << linkedCells << " cells link items, list has " << listed << "; ";
    if (foodCount != food)
        out << "foodCount " << foodCount << " vs " << food << "; ";
    // Outside the Deluxe modes the game keeps wallCount at 0, matching putItem.
    if (wallCount != (isDeluxeMode() ? walls : 0))
        out << "wallCount " << wallCount << " vs " << walls << "; ";
    if (seedCount != seeds)
        out << "seedCount " << seedCount << " vs " << seeds << "; ";
    if (mushroomCount != mushrooms)
        out << "mushroomCount " << mushroomCount << " vs " << mushrooms << "; ";
    if (generatorActive != (generators > 0) || generators > 1)
        out << "generatorActive " << generatorActive << " with " << generators << "; ";

    int segments = 0;
    for (Segment* s = snakeHead; s; s = s->next) {
        ++segments;
        const Cell& cell = arena[s->x][s->y];
        if (cell.tile == TILE_NONE)
            out << "segment " << segments << " on a free cell; ";
        if (cell.item)
            out << "segment " << segments << " on an item; ";
        if (s->next) {
            int x = s->x, y = s->y;
            stepCell(x, y, s->dirOut);
            if (x != s->next->x || y != s->next->y)
                out << "chain broken after segment " << segments << "; ";
            if (s->next->prev != s)
                out << "chain back link broken; ";
            if (s->next->dirIn != oppositeOf(s->dirOut))
                out << "dirIn/dirOut disagree at " << segments << "; ";
        } else if (s != snakeTail) {
            out << "snakeTail is not the last segment; ";
        }
        // Guards against a cycle in the next links, which would otherwise never end the walk.
        if (segments > 2000)
            break;
    }
    // While the snake is mid-step or still growing, and not dying, the chain holds one segment
    // more than snakeLength. For example, a snakeLength of 5 with subStep 3 expects 6 segments.
    const int expectedSegments = snakeLength + ((!dying && (subStep != 0 || pendingGrowth > 0)) ? 1 : 0);
    if (segments != expectedSegments)
        out << segments << " segments for snakeLength " << snakeLength << " (subStep " << subStep << ", growth "
            << pendingGrowth << ", dying " << dying << "); ";
    if (snakeLength < START_LENGTH)
        out << "snakeLength below 5; ";
    if (pendingGrowth < 0)
        out << "pendingGrowth negative; ";
    // Records any value outside its closed range [lo, hi].
    auto range = [&out](const char* name, int v, int lo, int hi) {
        if (v < lo || v > hi)
            out << name << " = " << v << "; ";
    };
    range("shields", shields, 0, MAX_SHIELDS);
    range("bombParts", bombParts, 0, BOMB_PARTS);
    range("reversePower", reversePower, 0, 1);
    range("cash", cash, 0, MAX_CASH);
    range("extraLives", extraLives, 0, 2);
    range("multiplier", multiplier, 1, 3);
    range("message", message, 0, 23);
    range("subStep", subStep, 0, 7);
    range("dietPillTimer", dietPillTimer, 0, POWER_UP_TICKS);
    range("antidoteTimer", antidoteTimer, -1, POWER_UP_TICKS);
    range("invulnerableTimer", invulnerableTimer, -1, POWER_UP_TICKS);
    range("poisonTimer", poisonTimer, -1, POWER_UP_TICKS);
    range("multiplierTimer", multiplierTimer, -1, POWER_UP_TICKS);
    range("hiscorePlace", hiscorePlace, 0, 20);
    range("direction", direction, 1, 4);
    range("nextDirection", nextDirection, 1, 4);
    range("foodCount", foodCount, 0, 3);
    return out.str();
}
