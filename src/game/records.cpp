// The arena grid, the snake chain and the item list.
#include "game/records.h"

#include <cstdlib>

#include "main/graphics.h"

Cell** arena = nullptr;
int arenaWidth = 0;
int arenaHeight = 0;
int arenaX = 0;
int arenaY = 0;

Segment* snakeHead = nullptr;
Segment* snakeTail = nullptr;
std::atomic<int> snakeLength{5};

Item* items = nullptr;

int foodCount = 0;
int wallCount = 0;
int seedCount = 0;
int mushroomCount = 0;
bool generatorActive = false;
int freeCells = 0;

// The game sets no other mode than 640 x 480, so the arena is laid out on that
// screen; taking the size from the constants keeps the layout the same in
// tests that run without a graphics mode.
static constexpr int PLAY_COLUMNS = RES_W / 16;
static constexpr int PLAY_ROWS = (RES_H - 32) / 16;

int arenaColumnsFor(int size, bool withBorders) { return PLAY_COLUMNS - 4 * size - (withBorders ? 0 : 2); }

int arenaRowsFor(int size, bool withBorders) { return PLAY_ROWS - 4 * size - (withBorders ? 0 : 2); }

void createArena(int width, int height)
{
    arena = new Cell*[width];
    for (int x = 0; x < width; ++x) {
        arena[x] = new Cell[height];
        for (int y = 0; y < height; ++y)
            arena[x][y] = Cell{0, TILE_NONE, nullptr};
    }
    arenaWidth = width;
    arenaHeight = height;
    arenaX = ((PLAY_COLUMNS - width) / 2) * 16;
    arenaY = ((PLAY_ROWS - height) / 2) * 16 + 16;
}

void destroyArena()
{
    if (!arena)
        return;
    for (int x = 0; x < arenaWidth; ++x)
        delete[] arena[x];
    delete[] arena;
    arena = nullptr;
}

Item* newItem()
{
    Item* item = new Item{0, 0, 0, -1, 0, 0, nullptr, nullptr};
    if (!items) {
        items = item;
    } else {
        Item* last = items;
        while (last->next)
            last = last->next;
        last->next = item;
        item->prev = last;
    }
    --freeCells;
    return item;
}

Item* putItemAt(int x, int y, int kind, int lifetime, int tile)
{
    Item* item = newItem();
    item->x = x;
    item->y = y;
    item->kind = kind;
    item->lifetime = lifetime;
    arena[x][y].item = item;
    setCellTile(x, y, tile);
    return item;
}

Item* putItemOnFreeCell(int kind, int lifetime, int tile)
{
    int x, y;
    if (!randomFreeCell(x, y))
        return nullptr;
    return putItemAt(x, y, kind, lifetime, tile);
}

void setCellTile(int x, int y, int tile)
{
    arena[x][y].tile = tile;
    arena[x][y].dirty = 1;
}

void removeItem(Item* item)
{
    // A rule may already have put a new item into the cell (expired food that
    // became a wall): only our own link is cleared.
    Cell& cell = arena[item->x][item->y];
    if (cell.item == item)
        cell.item = nullptr;
    if (item->prev)
        item->prev->next = item->next;
    else
        items = item->next;
    if (item->next)
        item->next->prev = item->prev;
    delete item;
}

void destroyItems()
{
    while (items) {
        Item* next = items->next;
        delete items;
        items = next;
    }
}

void destroySnake()
{
    snakeTail = nullptr;
    Segment* segment = snakeHead;
    while (segment) {
        Segment* next = segment->next;
        delete segment;
        segment = next;
    }
    snakeHead = nullptr;
}

bool randomFreeCell(int& x, int& y)
{
    // The rules place only while freeCells says there is room, but that count
    // can run ahead of the arena within a tick. Without a free cell the search
    // would never end, so it is not started; with one, the draws find it.
    bool anyFree = false;
    for (int cx = 0; cx < arenaWidth && !anyFree; ++cx)
        for (int cy = 0; cy < arenaHeight && !anyFree; ++cy)
            anyFree = arena[cx][cy].tile == TILE_NONE;
    if (!anyFree)
        return false;
    // A bound all the same, against a generator that never reaches the cell.
    const long maxDraws = 64L * arenaWidth * arenaHeight;
    for (long i = 0; i < maxDraws; ++i) {
        x = rand() % arenaWidth;
        y = rand() % arenaHeight;
        if (arena[x][y].tile == TILE_NONE)
            return true;
    }
    for (y = 0; y < arenaHeight; ++y)
        for (x = 0; x < arenaWidth; ++x)
            if (arena[x][y].tile == TILE_NONE)
                return true;
    return false;
}

void stepCell(int& x, int& y, Direction d)
{
    switch (d) {
    case DIR_UP: y = y > 0 ? y - 1 : arenaHeight - 1; break;
    case DIR_LEFT: x = x > 0 ? x - 1 : arenaWidth - 1; break;
    case DIR_DOWN: y = y < arenaHeight - 1 ? y + 1 : 0; break;
    case DIR_RIGHT: x = x < arenaWidth - 1 ? x + 1 : 0; break;
    default: break;
    }
}

int headGroup(Direction d)
{
    switch (d) {
    case DIR_UP: return TILE_HEAD_UP;
    case DIR_LEFT: return TILE_HEAD_LEFT;
    case DIR_DOWN: return TILE_HEAD_DOWN;
    case DIR_RIGHT: return TILE_HEAD_RIGHT;
    default: return -1;
    }
}

int bodyGroup(Direction dirIn, Direction dirOut)
{
    // [dirIn - 1][dirOut - 1]; a pair of equal directions names no piece.
    static const int groups[4][4] = {
        /* up    */ {-1, TILE_BODY_UP_LEFT, TILE_BODY_UP_DOWN, TILE_BODY_UP_RIGHT},
        /* left  */ {TILE_BODY_LEFT_UP, -1, TILE_BODY_LEFT_DOWN, TILE_BODY_LEFT_RIGHT},
        /* down  */ {TILE_BODY_DOWN_UP, TILE_BODY_DOWN_LEFT, -1, TILE_BODY_DOWN_RIGHT},
        /* right */ {TILE_BODY_RIGHT_UP, TILE_BODY_RIGHT_LEFT, TILE_BODY_RIGHT_DOWN, -1},
    };
    if (!isDirection(dirIn) || !isDirection(dirOut))
        return -1;
    return groups[dirIn - 1][dirOut - 1];
}

int tailGroup(Direction dirIn)
{
    // The tail end looks like a head moving away from its neighbour.
    if (!isDirection(dirIn))
        return -1;
    return headGroup(oppositeOf(dirIn));
}

int groupFrame(int group, int frame)
{
    if (group < 0 || frame < 0 || frame > TILE_LAST_FRAME)
        return -1;
    return group + frame;
}
