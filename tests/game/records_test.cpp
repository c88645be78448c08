// The arena grid, its size and place, wrapping, the sprite groups and the item list.
#include "game_fixture.h"

#include <cstdlib>

namespace {

// One row per arena setting: the size and whether borders are on go in, and the expected columns,
// rows and screen place come out. Each row of the table has two columns and two rows fewer than
// the one before it, and a place 16 further right and 16 further down. For example, size 0 with
// borders is 40×28 at (0,16), and without borders it is 38×26 at (16,32).
struct ArenaCase {
    int size;
    bool borders;
    int columns, rows, x, y;
};

// All five sizes, 0 to 4, each with and without borders, so there are ten cases.
const ArenaCase arenaCases[] = {
    {0, true, 40, 28, 0, 16},    {0, false, 38, 26, 16, 32},   {1, true, 36, 24, 32, 48},  {1, false, 34, 22, 48, 64},
    {2, true, 32, 20, 64, 80},   {2, false, 30, 18, 80, 96},   {3, true, 28, 16, 96, 112}, {3, false, 26, 14, 112, 128},
    {4, true, 24, 12, 128, 144}, {4, false, 22, 10, 144, 160},
};

class ArenaSizeTest : public ::testing::TestWithParam<ArenaCase> {
protected:
    // This suite is not a GameTest, so each case must destroy the arena it created before the next
    // parameter builds its own.
    void TearDown() override { destroyArena(); }
};

TEST_P(ArenaSizeTest, SizeAndPlaceOnThePlayScreen)
{
    const ArenaCase& c = GetParam();
    // The test sets no place by hand, so arenaX and arenaY must come from these two sizes when the
    // arena is created.
    createArena(arenaColumnsFor(c.size, c.borders), arenaRowsFor(c.size, c.borders));
    EXPECT_EQ(arenaWidth, c.columns);
    EXPECT_EQ(arenaHeight, c.rows);
    EXPECT_EQ(arenaX, c.x);
    EXPECT_EQ(arenaY, c.y);
}

INSTANTIATE_TEST_SUITE_P(EverySize, ArenaSizeTest, ::testing::ValuesIn(arenaCases));

TEST(ArenaTest, NewArenaIsFreeAndClean)
{
    createArena(40, 28);
    int free = 0, dirty = 0;
    for (int x = 0; x < arenaWidth; ++x)
        for (int y = 0; y < arenaHeight; ++y) {
            free += arena[x][y].tile == TILE_NONE && !arena[x][y].item;
            dirty += arena[x][y].dirty;
        }
    // 40 × 28 = 1120: every cell of a new arena has no tile and no item.
    EXPECT_EQ(free, 1120);
    EXPECT_EQ(dirty, 0);
    destroyArena();
    // Destroying the arena must leave the grid pointer null, not dangling.
    EXPECT_EQ(arena, nullptr);
}

TEST(ArenaTest, StepsWrapAtEveryEdge)
{
    // A 38×26 arena makes 37 and 25 the last column and row. The first four cases wrap across an
    // edge and the last four step inside the arena, where up lowers y and left lowers x.
    createArena(38, 26);
    struct {
        int x, y;
        Direction d;
        int toX, toY;
    } cases[] = {
        {0, 5, DIR_LEFT, 37, 5},   {37, 5, DIR_RIGHT, 0, 5}, {4, 0, DIR_UP, 4, 25},       {4, 25, DIR_DOWN, 4, 0},
        {10, 10, DIR_LEFT, 9, 10}, {10, 10, DIR_UP, 10, 9},  {10, 10, DIR_RIGHT, 11, 10}, {10, 10, DIR_DOWN, 10, 11},
    };
    for (auto& c : cases) {
        int x = c.x, y = c.y;
        stepCell(x, y, c.d);
        EXPECT_EQ(x, c.toX) << c.x << "," << c.y << " dir " << c.d;
        EXPECT_EQ(y, c.toY) << c.x << "," << c.y << " dir " << c.d;
    }
    destroyArena();
}

TEST(DirectionTest, TurnsAndOpposites)
{
    // Each turn is checked from one starting direction only, together with all four opposites.
    EXPECT_EQ(turnedLeft(DIR_RIGHT), DIR_UP);
    EXPECT_EQ(turnedLeft(DIR_UP), DIR_LEFT);
    EXPECT_EQ(turnedRight(DIR_UP), DIR_RIGHT);
    EXPECT_EQ(turnedRight(DIR_LEFT), DIR_UP);
    EXPECT_EQ(oppositeOf(DIR_UP), DIR_DOWN);
    EXPECT_EQ(oppositeOf(DIR_LEFT), DIR_RIGHT);
    EXPECT_EQ(oppositeOf(DIR_DOWN), DIR_UP);
    EXPECT_EQ(oppositeOf(DIR_RIGHT), DIR_LEFT);
}

TEST(SpriteGroupTest, BodyGroupOfEveryPair)
{
    struct {
        Direction in, out;
        int first;
    } cases[] = {
        {DIR_DOWN, DIR_LEFT, 128},  {DIR_DOWN, DIR_RIGHT, 136}, {DIR_DOWN, DIR_UP, 144},    {DIR_LEFT, DIR_DOWN, 152},
        {DIR_LEFT, DIR_RIGHT, 160}, {DIR_LEFT, DIR_UP, 168},    {DIR_RIGHT, DIR_DOWN, 176}, {DIR_RIGHT, DIR_LEFT, 184},
        {DIR_RIGHT, DIR_UP, 192},   {DIR_UP, DIR_DOWN, 200},    {DIR_UP, DIR_LEFT, 208},    {DIR_UP, DIR_RIGHT, 216},
    };
    // The body groups are eight frames apart from 128 to 216. The entry direction runs DOWN, LEFT,
    // RIGHT, UP, and within each entry direction the exit runs through the other three in that
    // same order.
    for (auto& c : cases)
        EXPECT_EQ(bodyGroup(c.in, c.out), c.first) << c.in << "," << c.out;
}

TEST(SpriteGroupTest, PairsThatNameNoPieceGiveNoTile)
{
    // A body piece whose entry and exit directions are the same names no sprite. The loop steps
    // through the four direction values with ++ on Direction.
    for (Direction d = DIR_UP; d <= DIR_RIGHT; ++d)
        EXPECT_EQ(bodyGroup(d, d), -1) << d;
    // 0 and 5 lie outside DIR_UP..DIR_RIGHT, so neither can name a group.
    EXPECT_EQ(bodyGroup(0, DIR_UP), -1);
    EXPECT_EQ(bodyGroup(DIR_UP, 5), -1);
    EXPECT_EQ(headGroup(0), -1);
    EXPECT_EQ(tailGroup(0), -1);
    // The tail-end rule reaches frame 6 - 7 at the tail step.
    EXPECT_EQ(groupFrame(TILE_BODY_RIGHT_LEFT, -1), -1);
    // A frame is only valid from 0 to 7. Frame 7 of the RIGHT→LEFT body piece is 184 + 7 = 191,
    // the last frame of the group that bodyGroup(RIGHT, LEFT) starts.
    EXPECT_EQ(groupFrame(TILE_BODY_RIGHT_LEFT, 8), -1);
    EXPECT_EQ(groupFrame(-1, 3), -1);
    EXPECT_EQ(groupFrame(TILE_BODY_RIGHT_LEFT, 7), 191);
}

TEST(SpriteGroupTest, HeadAndTailGroups)
{
    EXPECT_EQ(headGroup(DIR_UP), 96);
    EXPECT_EQ(headGroup(DIR_RIGHT), 104);
    EXPECT_EQ(headGroup(DIR_LEFT), 112);
    EXPECT_EQ(headGroup(DIR_DOWN), 120);
    // A tail looks like a head moving away from its neighbour.
    EXPECT_EQ(tailGroup(DIR_UP), 120);
    EXPECT_EQ(tailGroup(DIR_LEFT), 104);
    EXPECT_EQ(tailGroup(DIR_DOWN), 96);
    EXPECT_EQ(tailGroup(DIR_RIGHT), 112);
}

class ItemListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        createArena(10, 10);
        // freeCells is set by hand, so the count that newItem takes off can be read directly: 50
        // becomes 48 after two items.
        freeCells = 50;
    }
    void TearDown() override
    {
        // Items are freed before the arena their cells point into.
        destroyItems();
        destroyArena();
    }
    // The helper sets the position and the cell's link itself; the test code links nothing else.
    Item* add(int x, int y)
    {
        Item* item = newItem();
        item->x = x;
        item->y = y;
        arena[x][y].item = item;
        return item;
    }
};

TEST_F(ItemListTest, NewItemsAppendInAgeOrder)
{
    Item* first = add(1, 1);
    EXPECT_EQ(items, first);
    EXPECT_EQ(first->prev, nullptr);
    Item* second = add(2, 2);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->prev, first);
    EXPECT_EQ(freeCells, 48);
}

TEST_F(ItemListTest, RemovingTheFirstMakesItsSuccessorTheHead)
{
    Item* first = add(1, 1);
    Item* second = add(2, 2);
    removeItem(first);
    EXPECT_EQ(items, second);
    EXPECT_EQ(second->prev, nullptr);
    // Removing an item clears the cell's link when that link points to the removed item.
    EXPECT_EQ(arena[1][1].item, nullptr);
    removeItem(second);
    EXPECT_EQ(items, nullptr);
}

TEST_F(ItemListTest, RemovingLeavesAnotherItemsLinkToTheCell)
{
    Item* old = add(3, 3);
    // The second add overwrites the cell's link, so the cell now points to the newer item.
    Item* replacement = add(3, 3);  // links itself from the same cell
    removeItem(old);
    // removeItem only clears a cell link that points at the item being removed, so the
    // replacement's link survives.
    EXPECT_EQ(arena[3][3].item, replacement);
}

TEST_F(ItemListTest, RandomFreeCellEndsOnAFullArena)
{
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            arena[x][y].tile = TILE_GREY_WALL;
    int x = -1, y = -1;
    // A full arena is known for full before a single draw.
    srand(9);
    const int firstDraw = rand();
    srand(9);
    EXPECT_FALSE(randomFreeCell(x, y));
    // The next draw after reseeding still equals the first, which proves randomFreeCell returned
    // false without calling rand.
    EXPECT_EQ(rand(), firstDraw);
    arena[7][4].tile = TILE_NONE;
    // With exactly one cell free, the search must return that cell and no other.
    EXPECT_TRUE(randomFreeCell(x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 4);
}

TEST_F(ItemListTest, RandomFreeCellDrawsColumnThenRow)
{
    srand(42);
    // The column is drawn first and the row second, each as rand() % 10. On an empty 10×10 arena
    // the first pair drawn is already free, so it is returned as it is.
    const int wantX = rand() % 10;
    const int wantY = rand() % 10;
    srand(42);
    int x, y;
    ASSERT_TRUE(randomFreeCell(x, y));
    EXPECT_EQ(x, wantX);
    EXPECT_EQ(y, wantY);
}

}  // namespace
