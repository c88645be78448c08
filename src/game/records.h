// The arena, the snake and the items of one game: plain per-game globals that
// startGame builds and playGame frees. The rules change them; drawing reads them.
#pragma once

#include <atomic>

#include "game/tiles.h"

// A direction of travel. Adding one turns left (4 becomes 1), subtracting one
// turns right (1 becomes 4).
using Direction = int;
constexpr Direction DIR_UP = 1;
constexpr Direction DIR_LEFT = 2;
constexpr Direction DIR_DOWN = 3;
constexpr Direction DIR_RIGHT = 4;

struct Item;

// One arena square. A cell is free when its tile is TILE_NONE.
struct Cell {
    unsigned char dirty;  // must be redrawn and copied to the screen
    int tile;             // object of spritesdat shown, or TILE_NONE
    Item* item;           // the item occupying the cell, or null
};

// One snake cell, in a chain from the head (prev null) to the tail (next null).
struct Segment {
    int x, y;
    Direction dirIn;   // toward the neighbour on the head side; meaningless at the head
    Direction dirOut;  // toward the neighbour on the tail side; meaningless at the tail
    Segment* next;     // toward the tail
    Segment* prev;     // toward the head
};

// The sixteen kinds of item.
namespace ItemKind {
enum Value : int {
    DietPill = 0,
    BombPart = 1,
    CandySurprise = 2,
    Antidote = 3,
    Shield = 4,
    ReversePower = 5,
    Multiplier = 6,
    Food = 7,
    CandyCane = 8,
    BlueWall = 9,
    GreyWall = 10,
    ExplodingWall = 11,
    Megafood = 12,
    WallSeed = 13,
    MushroomGenerator = 14,
    Coin = 15,
};
constexpr int Count = 16;
}  // namespace ItemKind

// One object on the arena, in the item list from the oldest to the newest.
struct Item {
    int x, y;
    int kind;      // an ItemKind
    int lifetime;  // cell steps before it expires, -1 for never
    int value;     // food value, megafood value, seed stage, explosion frame, generator points
    int wander;    // 0 still; 1-4 the Direction a wandering box moves in
    Item *prev, *next;
};

// arena[x][y], column 0 at the left, row 0 at the top.
extern Cell** arena;
extern int arenaWidth, arenaHeight;
// Screen pixel position of cell (0, 0).
extern int arenaX, arenaY;

extern Segment* snakeHead;
extern Segment* snakeTail;
// The snake's length, never below 5. The survival score reads it on the
// timer thread, hence atomic; read it with .load() where a plain int is needed.
extern std::atomic<int> snakeLength;

// Head of the item list (the oldest item), null when empty.
extern Item* items;

// Counters the rules keep so that spawning needs no walk over the list.
extern int foodCount;      // Food and Megafood items
extern int wallCount;      // blue and grey walls (counted in the Deluxe modes)
extern int seedCount;      // wall seeds
extern int mushroomCount;  // mushroom tiles
extern bool generatorActive;
// Free cells less 3, recounted every tick and lowered for each cell filled since.
extern int freeCells;

// The arena size for an arena-size setting (0 Large .. 4 Microscopic) and the
// borders setting, on the game's 640 x 480 play screen.
int arenaColumnsFor(int size, bool withBorders);
int arenaRowsFor(int size, bool withBorders);

// Allocates a width x height grid of free, clean cells and centres it.
void createArena(int width, int height);
void destroyArena();

// A new item appended at the end of the list; lowers freeCells by one. The
// caller fills it in, links it from its cell and sets the cell's tile.
Item* newItem();
// A new item of `kind` in cell (x, y) (value 0, still), appended to the list
// and linked from the cell, which shows `tile` and is marked dirty.
Item* putItemAt(int x, int y, int kind, int lifetime, int tile);
// The same on a random free cell (randomFreeCell); null when there is none.
Item* putItemOnFreeCell(int kind, int lifetime, int tile);
// Sets the cell's tile and marks it dirty.
void setCellTile(int x, int y, int tile);

// Clears the item's cell link (when it still points at it), unlinks it from
// the list and frees it. The cell's tile is left to the caller.
void removeItem(Item* item);
// Frees every item from the head of the list on; the list is empty after.
void destroyItems();
// Frees every segment from the head on.
void destroySnake();

// A random free cell: x = rand() % arenaWidth, then y = rand() % arenaHeight,
// drawn again until the cell is free. False, with nothing drawn, when the
// arena has no free cell at all.
bool randomFreeCell(int& x, int& y);

// Directions and steps, every step wrapping around the arena.
inline Direction oppositeOf(Direction d) { return d > 2 ? d - 2 : d + 2; }
inline Direction turnedLeft(Direction d) { return d == DIR_RIGHT ? DIR_UP : d + 1; }
inline Direction turnedRight(Direction d) { return d == DIR_UP ? DIR_RIGHT : d - 1; }
inline bool isDirection(int d) { return d >= DIR_UP && d <= DIR_RIGHT; }
// The neighbour of (x, y) in direction d, wrapping at the edges.
void stepCell(int& x, int& y, Direction d);

// First object of the head group of a direction; -1 for no direction.
int headGroup(Direction d);
// First object of the body group of the pair (dirIn, dirOut); -1 for a pair
// that names no piece (equal directions or no direction).
int bodyGroup(Direction dirIn, Direction dirOut);
// First object of the group a tail shows for its dirIn; -1 for no direction.
int tailGroup(Direction dirIn);
// group + frame when both are valid (frame 0-7), else -1.
int groupFrame(int group, int frame);
