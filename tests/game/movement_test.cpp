// The snake's movement: cell steps, growth and the tail, lives and the
// respawn, the tail bite, reversal, detonation and the arena-full bonus.
#include "game_fixture.h"

#include <utility>
#include <vector>

#include "main/datafiles.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

TEST_F(GameTest, StartLayoutInTheMiddleRowHeadingLeft)
{
    startGame(MODE_DELUXE);
    const int hx = arenaWidth / 2, hy = arenaHeight / 2;
    const int tiles[5] = {119, 167, 167, 167, 111};
    int i = 0;
    for (Segment* s = snakeHead; s; s = s->next, ++i) {
        EXPECT_EQ(s->x, hx + i);
        EXPECT_EQ(s->y, hy);
        EXPECT_EQ(arena[s->x][s->y].tile, tiles[i]);
        EXPECT_TRUE(arena[s->x][s->y].dirty);
    }
    EXPECT_EQ(i, 5);
    // The border ring, 132 cells, and the snake; three cells are kept back.
    countFreeCells();
    EXPECT_EQ(freeCells, 1120 - 132 - 5 - 3);
    EXPECT_EQ(checkInvariants(), "");
    // Without the ring the arena is smaller, and every cell of it counts,
    // the edge rows and columns too.
    startGame(MODE_DELUXE, 0, false);
    countFreeCells();
    EXPECT_EQ(freeCells, arenaWidth * arenaHeight - 5 - 3);
}

TEST_F(GameTest, OneCellStepPerEightTicksWithTheTailFollowing)
{
    startGame(MODE_BASIC);
    const int hx = snakeHead->x, tailX = snakeTail->x, y = snakeHead->y;
    ASSERT_TRUE(moveOnce());
    EXPECT_EQ(snakeHead->x, hx - 1);
    EXPECT_EQ(arena[hx - 1][y].tile, TILE_HEAD_LEFT + 0);
    EXPECT_EQ(chainLength(), 6);
    for (int i = 1; i < 8; ++i) {
        ASSERT_TRUE(moveOnce());
        EXPECT_EQ(arena[snakeHead->x][y].tile, TILE_HEAD_LEFT + i);
        EXPECT_EQ(checkInvariants(), "") << "tick " << i;
    }
    EXPECT_EQ(chainLength(), 5);
    EXPECT_EQ(arena[tailX][y].tile, TILE_NONE);
    EXPECT_EQ(arena[snakeTail->x][y].tile, TILE_HEAD_RIGHT + 7);
    EXPECT_EQ(subStep, 0);
}

// The tail's step frees its cell wherever the head is, in the tail's column
// or row as well: only a head in the very cell keeps it.
TEST_F(GameTest, TheTailStepFreesItsCellWithTheHeadInItsColumnOrRow)
{
    const struct {
        const char* name;
        Cells chain;
        Direction turn;
        std::pair<int, int> tail, newTail;
    } cases[] = {
        {"head two rows above", {{10, 5}, {11, 5}, {11, 6}, {11, 7}, {10, 7}}, DIR_UP, {10, 7}, {11, 7}},
        {"head two columns left", {{10, 5}, {10, 6}, {11, 6}, {12, 6}, {12, 5}}, DIR_LEFT, {12, 5}, {12, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startGame(MODE_BASIC);
        layChain(c.chain);
        nextDirection = c.turn;
        for (int t = 0; t < 8; ++t)
            ASSERT_TRUE(moveOnce());
        EXPECT_EQ(arena[c.tail.first][c.tail.second].tile, TILE_NONE);
        EXPECT_EQ(std::make_pair(snakeTail->x, snakeTail->y), c.newTail);
        EXPECT_EQ(checkInvariants(), "");
    }
}

TEST_F(GameTest, GrowthTakesOneSegmentPerCellStepWhileTheTailStandsStill)
{
    startGame(MODE_BASIC);
    putItem(aheadX(), aheadY(), ItemKind::Food, 3, 50);
    const int tailX = snakeTail->x;
    for (int step = 1; step <= 4; ++step) {
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(moveOnce());
            ASSERT_EQ(checkInvariants(), "") << "step " << step << " tick " << i;
        }
    }
    EXPECT_EQ(snakeLength, 8);
    EXPECT_EQ(chainLength(), 8);
    EXPECT_EQ(snakeTail->x, tailX - 1);  // stood still for three steps, then moved once
}

TEST_F(GameTest, LifeLostAtLengthFiveRespawnsInTheSameTick)
{
    startGame(MODE_DELUXE, 0, true, 3);
    // Move the snake away from the start first so the respawn moves it.
    nextDirection = DIR_UP;
    ASSERT_TRUE(ticks(16));
    nextDirection = DIR_LEFT;
    ASSERT_TRUE(ticks(8));
    Cells before;
    for (Segment* s = snakeHead; s; s = s->next)
        before.emplace_back(s->x, s->y);
    // Put a wall ahead now and walk into it.
    putItem(aheadX(), aheadY(), ItemKind::GreyWall);
    soundsPlayed.clear();
    ASSERT_TRUE(tick());
    EXPECT_FALSE(dying);
    EXPECT_EQ(extraLives, 1);
    EXPECT_EQ(invulnerableTimer, 525);
    EXPECT_EQ(subStep, 0);
    EXPECT_EQ(direction, DIR_LEFT);
    EXPECT_TRUE(heard(SFX_LIFE_LOST));
    EXPECT_TRUE(heard(SFX_GAME_START));
    EXPECT_EQ(message, MSG_LIFE_LOST);
    EXPECT_EQ(snakeHead->x, arenaWidth / 2);
    EXPECT_EQ(snakeHead->y, arenaHeight / 2);
    const int tiles[5] = {119, 167, 167, 167, 111};
    int i = 0;
    for (Segment* s = snakeHead; s; s = s->next, ++i) {
        EXPECT_EQ(arena[s->x][s->y].tile, tiles[i]);
    }
    for (auto& c : before)
        if (c.second != arenaHeight / 2) {
            EXPECT_EQ(arena[c.first][c.second].tile, TILE_NONE);
        }
    EXPECT_EQ(checkInvariants(), "");
    // The next tick is a cell step to the left.
    ASSERT_TRUE(tick());
    EXPECT_EQ(snakeHead->x, arenaWidth / 2 - 1);
}

TEST_F(GameTest, LifeLostAtLengthNineRetractsThenRespawns)
{
    startGame(MODE_BASIC, 0, true, 3);
    Cells cells;
    for (int x = 10; x < 19; ++x)
        cells.emplace_back(x, 5);
    layChain(cells);
    putItem(9, 5, ItemKind::GreyWall);
    ASSERT_TRUE(moveOnce());
    EXPECT_TRUE(dying);
    EXPECT_EQ(snakeLength, 9);
    EXPECT_EQ(arena[9][5].item->kind, ItemKind::GreyWall);  // whatever the cell held stays
    int ticksUntilBack = 1;
    while (dying && ticksUntilBack < 100) {
        ASSERT_TRUE(moveOnce());
        ASSERT_EQ(checkInvariants(), "") << "tick " << ticksUntilBack;
        ++ticksUntilBack;
        if (dying) {
            EXPECT_EQ(snakeHead->x, 10);  // no cell step while dying
        }
    }
    // Four tail steps (the first after 7 ticks) and the respawn on the next tick.
    EXPECT_EQ(ticksUntilBack, 8 + 8 * 3 + 1);
    EXPECT_EQ(snakeLength, 5);
    EXPECT_EQ(invulnerableTimer, 525);
}

TEST_F(GameTest, LifeLostInAGrowingStepStillLeavesFiveForTheRespawn)
{
    startGame(MODE_BASIC, 0, true, 3);
    ASSERT_TRUE(ticks(3));
    pendingGrowth = 2;       // as food eaten: the tail stands still first
    ASSERT_TRUE(ticks(13));  // one cell step takes a segment: length 6
    ASSERT_EQ(snakeLength, 6);
    putItem(aheadX(), aheadY(), ItemKind::GreyWall);
    for (int i = 0; i < 100 && (dying || invulnerableTimer != 525); ++i) {
        ASSERT_TRUE(moveOnce());
        ASSERT_EQ(checkInvariants(), "") << "tick " << i;
    }
    EXPECT_EQ(invulnerableTimer, 525);
    EXPECT_EQ(chainLength(), 5);
}

TEST_F(GameTest, RespawnClearsItemsAndMushroomsFromTheStartCells)
{
    for (int mushroom : {TILE_POISON_MUSHROOM, TILE_SURPRISE_MUSHROOM}) {
        SCOPED_TRACE(mushroom == TILE_POISON_MUSHROOM ? "poison mushroom" : "surprise mushroom");
        startGame(MODE_DELUXE, 0, true, 3);
        nextDirection = DIR_UP;
        ASSERT_TRUE(ticks(48));
        const int y = arenaHeight / 2, x = arenaWidth / 2;
        putItem(x, y, ItemKind::Food, 5, 50);
        putItem(x + 1, y, ItemKind::BlueWall);
        putItem(x + 2, y, ItemKind::WallSeed, 2, 10);
        putItem(x + 3, y, ItemKind::MushroomGenerator, 40, 50);
        arena[x + 4][y].tile = mushroom;
        ++mushroomCount;
        // Past the five start cells, a mushroom stays.
        arena[x + 5][y].tile = mushroom;
        ++mushroomCount;
        putItem(aheadX(), aheadY(), ItemKind::GreyWall);
        ASSERT_TRUE(tick());
        EXPECT_EQ(invulnerableTimer, 525);
        EXPECT_EQ(foodCount, 0);
        EXPECT_EQ(wallCount, 1);  // the grey wall the snake died on
        EXPECT_EQ(seedCount, 0);
        EXPECT_FALSE(generatorActive);
        EXPECT_EQ(mushroomCount, 1);
        EXPECT_EQ(arena[x + 5][y].tile, mushroom);
        EXPECT_EQ(checkInvariants(), "");
    }
}

TEST_F(GameTest, TailCellInTheBasicModesCostsALife)
{
    for (int mode : {MODE_BASIC, MODE_ULTRABASIC}) {
        startGame(mode, mode == MODE_ULTRABASIC ? 1 : 0, true, 1);
        // Head at (10,10) heading left into the tail's cell (9,10).
        layChain({{10, 10}, {10, 11}, {9, 11}, {8, 11}, {8, 10}, {9, 10}});
        nextDirection = direction = DIR_LEFT;
        EXPECT_FALSE(moveOnce()) << mode;
    }
}

// Only the tail's own cell is a bite: the body in the tail's column or row,
// apart from it, costs a life in the Deluxe modes as well.
TEST_F(GameTest, TheBodyInTheTailsColumnOrRowIsNoTailBite)
{
    const struct {
        const char* name;
        Cells chain;  // the head at (10,10) heading left into the body at (9,10)
    } cases[] = {
        {"tail two rows below", {{10, 10}, {11, 10}, {11, 9}, {10, 9}, {9, 9}, {9, 10}, {9, 11}, {9, 12}}},
        {"tail two columns left", {{10, 10}, {11, 10}, {11, 9}, {10, 9}, {9, 9}, {9, 10}, {8, 10}, {7, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startGame(MODE_DELUXE, 0, true, 1);
        layChain(c.chain);
        nextDirection = direction = DIR_LEFT;
        const int length = snakeLength;
        EXPECT_FALSE(moveOnce());
        EXPECT_NE(message, MSG_TAIL_BITE);
        EXPECT_FALSE(heard(SFX_TAIL_BITE));
        EXPECT_EQ(snakeLength, length);
    }
}

TEST_F(GameTest, TailBiteShrinksWithoutFreeingTheCellUnderTheHead)
{
    startGame(MODE_DELUXE);
    layChain({{10, 10}, {10, 11}, {9, 11}, {8, 11}, {8, 10}, {9, 10}});
    nextDirection = direction = DIR_LEFT;
    putItem(3, 3, ItemKind::BlueWall);
    fillFreeCells();
    // The counter says there is room, the arena has none: the burst may only
    // find a cell that the shrink wrongly freed, the one under the head.
    countFreeCells();
    freeCells = 5;
    const unsigned before = score;
    ASSERT_TRUE(moveSnake());
    EXPECT_EQ(score - before, 6u);
    EXPECT_EQ(messagePoints, 6);
    EXPECT_EQ(snakeLength, 5);
    EXPECT_EQ(mushroomCount, 0);
    EXPECT_NE(arena[9][10].tile, TILE_NONE);
    EXPECT_EQ(arena[3][3].tile, TILE_GREY_WALL);
    EXPECT_EQ(arena[3][3].item->kind, ItemKind::GreyWall);
    EXPECT_TRUE(heard(SFX_TAIL_BITE));
    EXPECT_EQ(message, MSG_TAIL_BITE);
}

// A long snake shows the share a bite takes, which the start length hides
// in a short one: half of it goes at once.
TEST_F(GameTest, TailBiteTakesHalfOfALongSnake)
{
    struct Case {
        int width, height;  // the ring of cells the snake lies in
        int length, after;
        int multiplier;  // the points are the length times this
    };
    for (const Case& c : {Case{4, 4, 12, 6, 1}, Case{6, 6, 20, 10, 2}, Case{6, 7, 22, 11, 3}}) {
        startGame(MODE_DELUXE);
        multiplier = c.multiplier;
        multiplierTimer = c.multiplier > 1 ? 500 : -1;
        // Head at the ring's bottom right corner, heading left into the tail
        // beside it; the body runs up, left, down and right along the ring.
        const int left = 5, top = 5, right = left + c.width - 1, bottom = top + c.height - 1;
        Cells ring;
        for (int y = bottom; y > top; --y)
            ring.push_back({right, y});
        for (int x = right; x > left; --x)
            ring.push_back({x, top});
        for (int y = top; y < bottom; ++y)
            ring.push_back({left, y});
        for (int x = left; x < right; ++x)
            ring.push_back({x, bottom});
        SCOPED_TRACE(std::to_string(c.length) + " segments");
        ASSERT_EQ(static_cast<int>(ring.size()), c.length);
        layChain(ring);
        nextDirection = direction = DIR_LEFT;
        const unsigned before = score;
        ASSERT_TRUE(moveSnake());
        ASSERT_EQ(message, MSG_TAIL_BITE);
        EXPECT_EQ(score - before, unsigned(c.length * c.multiplier));
        EXPECT_EQ(messagePoints, c.length * c.multiplier);
        EXPECT_EQ(snakeLength, c.after);
        EXPECT_EQ(checkInvariants(), "");
    }
}

TEST_F(GameTest, ReversalAcrossTheEdgeLeadsAwayFromTheNeighbour)
{
    startGame(MODE_DELUXE, 0, false);
    // Heading right with the tail across the left edge.
    layChain({{3, 5}, {2, 5}, {1, 5}, {0, 5}, {37, 5}});
    ASSERT_EQ(direction, DIR_RIGHT);
    reverseRequested = true;
    reversePower = 1;
    soundsPlayed.clear();
    ASSERT_TRUE(moveOnce());
    EXPECT_EQ(reversePower, 0);
    EXPECT_FALSE(reverseRequested);
    EXPECT_EQ(direction, DIR_LEFT);
    EXPECT_EQ(snakeHead->x, 36);
    EXPECT_EQ(snakeHead->y, 5);
    EXPECT_FALSE(dying);
    EXPECT_TRUE(heard(SFX_REVERSE));
    EXPECT_EQ(checkInvariants(), "");
}

TEST_F(GameTest, DetonatingGreyWallsTurnsTheFourOldest)
{
    startGame(MODE_DELUXE);
    bombParts = 3;
    Item* walls[6];
    for (int i = 0; i < 6; ++i)
        walls[i] = putItem(2 + i, 2, ItemKind::GreyWall);
    detonateWalls(ItemKind::GreyWall);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(walls[i]->kind, i < 4 ? ItemKind::ExplodingWall : ItemKind::GreyWall) << i;
    }
    EXPECT_EQ(arena[2][2].tile, TILE_EXPLOSION_FIRST);
    EXPECT_EQ(wallCount, 2);
    EXPECT_EQ(bombParts, 0);
    EXPECT_TRUE(heard(SFX_EXPLOSION));
}

TEST_F(GameTest, DetonatingWithoutWallsCostsNothing)
{
    struct {
        int mode, kind;
    } cases[] = {{MODE_DELUXE, ItemKind::GreyWall},
                 {MODE_DELUXE_CASH, ItemKind::GreyWall},
                 {MODE_DELUXE_CASH, ItemKind::BlueWall}};
    for (auto& c : cases) {
        startGame(c.mode);
        bombParts = 3;
        cash = 4;
        detonateWalls(c.kind);
        EXPECT_EQ(bombParts, 3);
        EXPECT_EQ(cash, 4);
        EXPECT_TRUE(heard(SFX_REFUSED));
        EXPECT_FALSE(heard(SFX_EXPLOSION));
    }
}

TEST_F(GameTest, ExplosionRunsItsFramesThenFreesTheCell)
{
    startGame(MODE_DELUXE_CASH);
    cash = 5;
    putItem(4, 4, ItemKind::BlueWall);
    detonateWalls(ItemKind::BlueWall);
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(wallCount, 0);
    for (int frame = 11; frame <= 84; ++frame) {
        updateTimers();
        ASSERT_EQ(arena[4][4].tile, frame);
    }
    updateTimers();
    EXPECT_EQ(arena[4][4].tile, TILE_NONE);
    EXPECT_EQ(arena[4][4].item, nullptr);
    EXPECT_EQ(items, nullptr);
}

TEST_F(GameTest, SurvivalScoreByLengthAndMultiplier)
{
    struct {
        int length, mult;
        unsigned points;
    } cases[] = {{5, 1, 1}, {49, 1, 1}, {50, 1, 2}, {50, 3, 6}, {100, 2, 6}, {49, 2, 2}};
    startGame(MODE_DELUXE);
    for (auto& c : cases) {
        snakeLength = c.length;
        multiplier = c.mult;
        score = 0;
        addSurvivalScore();
        EXPECT_EQ(score, c.points) << c.length << " x" << c.mult;
    }
}

TEST_F(GameTest, CandyShowerWithoutRoomStillSoundsAndShowsItsMessage)
{
    startGame(MODE_DELUXE);
    freeCells = 0;
    spawnCandyCanes(7);
    EXPECT_EQ(items, nullptr);
    ASSERT_FALSE(soundsPlayed.empty());
    EXPECT_EQ(soundsPlayed.back(), std::make_pair(SFX_CANDY_CANES, 42));
    EXPECT_EQ(message, MSG_CANDY_CANES);
}

TEST_F(GameTest, CandyShowerTakesNoMoreCellsThanFreeCellsAllows)
{
    startGame(MODE_DELUXE);
    freeCells = 2;
    spawnCandyCanes(0);
    EXPECT_EQ(countItems(ItemKind::CandyCane), 2);
    for (Item* i = items; i; i = i->next) {
        EXPECT_TRUE(i->lifetime >= 140 && i->lifetime <= 160) << i->lifetime;
    }
}

TEST_F(GameTest, ArenaFullBonusLeavesAWholeChain)
{
    // A borderless Microscopic row of 22 cells with the snake covering 19.
    startGame(MODE_DELUXE, 4, false);
    Cells cells;
    for (int x = 2; x < 21; ++x)
        cells.emplace_back(x, 4);
    layChain(cells);
    fillFreeCells();
    for (int x : {0, 1, 21})
        arena[x][4].tile = TILE_NONE;
    ASSERT_EQ(subStep, 0);
    soundsPlayed.clear();
    ASSERT_TRUE(tick());
    // Not on a tick whose cell step would take the first segment at once.
    EXPECT_EQ(pendingGrowth, 0);
    ASSERT_TRUE(tick());
    EXPECT_EQ(pendingGrowth, 9);
    EXPECT_TRUE(heard(SFX_EAT));
    for (int i = 0; i < 400; ++i) {
        if (!tick())
            break;
        ASSERT_EQ(checkInvariants(), "") << "tick " << i;
    }
}

// Three empty cells are kept back from the count: with three left the arena
// is full, with four it is not.
TEST_F(GameTest, ArenaFullBonusComesWithThreeEmptyCellsLeft)
{
    for (int empty : {3, 4}) {
        SCOPED_TRACE(std::to_string(empty) + " empty cells");
        startGame(MODE_DELUXE);
        fillFreeCells();
        for (int i = 0; i < empty; ++i)
            arena[2 + i][2].tile = TILE_NONE;
        subStep = 3;
        countFreeCells();
        EXPECT_EQ(pendingGrowth, empty == 3 ? 9 : 0);
        EXPECT_EQ(score, empty == 3 ? 90u : 0u);
    }
}

TEST_F(GameTest, ArenaFullBonusComesAgainWhileTheArenaStaysFull)
{
    startGame(MODE_DELUXE);
    fillFreeCells();
    subStep = 3;
    countFreeCells();
    EXPECT_EQ(pendingGrowth, 9);
    EXPECT_EQ(score, 90u);
    countFreeCells();
    EXPECT_EQ(score, 90u);  // growth still running
    pendingGrowth = 0;
    multiplier = 2;
    countFreeCells();
    EXPECT_EQ(score, 270u);
    dying = true;
    pendingGrowth = 0;
    countFreeCells();
    EXPECT_EQ(pendingGrowth, 0);  // not while dying
}

}  // namespace

namespace {

// A cell whose tile runs through a sprite group during one cell step:
// first + step * subStep on the ticks before the tail step.
struct FrameTrack {
    int x, y;
    int first, step;
};

struct CellStepCase {
    const char* name;
    Cells chain;           // head first; empty for the start layout
    Direction turn;        // asked for before the step
    FrameTrack tracks[4];  // new head, the segment behind it, the one before the tail, the tail
    int newTailTile;       // what the segment before the tail shows once it is the tail
};

const CellStepCase cellStepCases[] = {
    {"straight on from the start",
     {},
     DIR_LEFT,
     {{19, 14, 112, 1}, {20, 14, 160, 1}, {23, 14, 190, -1}, {24, 14, 110, -1}},
     111},
    {"turning up", {}, DIR_UP, {{20, 13, 96, 1}, {20, 14, 216, 1}, {23, 14, 190, -1}, {24, 14, 110, -1}}, 111},
    {"turning down", {}, DIR_DOWN, {{20, 15, 120, 1}, {20, 14, 136, 1}, {23, 14, 190, -1}, {24, 14, 110, -1}}, 111},
    {"heading right",
     {{10, 5}, {9, 5}, {8, 5}, {7, 5}, {6, 5}},
     DIR_RIGHT,
     {{11, 5, 104, 1}, {10, 5, 184, 1}, {7, 5, 166, -1}, {6, 5, 118, -1}},
     119},
    {"a corner before the tail",
     {{10, 5}, {11, 5}, {12, 5}, {13, 5}, {13, 6}},
     DIR_LEFT,
     {{9, 5, 112, 1}, {10, 5, 160, 1}, {13, 5, 134, -1}, {13, 6, 126, -1}},
     111},
    {"the tail above a corner heading up",
     {{10, 5}, {10, 6}, {10, 7}, {11, 7}, {11, 6}},
     DIR_UP,
     {{10, 4, 96, 1}, {10, 5, 200, 1}, {11, 7, 214, -1}, {11, 6, 102, -1}},
     111},
};

void PrintTo(const CellStepCase& c, std::ostream* os) { *os << c.name; }

class CellStepTest : public GameTest, public ::testing::WithParamInterface<CellStepCase> {};

// Each tick of a cell step shows the next frame at both ends of the snake,
// and the tail step leaves the old tail's cell free.
TEST_P(CellStepTest, BothEndsShowTheirFrames)
{
    const CellStepCase& c = GetParam();
    startGame(MODE_BASIC);
    if (!c.chain.empty())
        layChain(c.chain);
    nextDirection = c.turn;
    for (int t = 0; t < 7; ++t) {
        ASSERT_TRUE(moveOnce());
        for (const FrameTrack& track : c.tracks) {
            EXPECT_EQ(arena[track.x][track.y].tile, track.first + track.step * t)
                << "cell " << track.x << "," << track.y << " tick " << t;
            EXPECT_TRUE(arena[track.x][track.y].dirty);
        }
    }
    ASSERT_TRUE(moveOnce());
    const FrameTrack &head = c.tracks[0], &behind = c.tracks[1], &before = c.tracks[2], &tail = c.tracks[3];
    EXPECT_EQ(arena[head.x][head.y].tile, head.first + 7);
    EXPECT_EQ(arena[behind.x][behind.y].tile, behind.first + 7);
    EXPECT_EQ(arena[before.x][before.y].tile, c.newTailTile);
    EXPECT_EQ(arena[tail.x][tail.y].tile, TILE_NONE);
    EXPECT_EQ(snakeTail->x, before.x);
    EXPECT_EQ(snakeTail->y, before.y);
    EXPECT_EQ(checkInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, CellStepTest, ::testing::ValuesIn(cellStepCases), rowName<CellStepCase>);

}  // namespace

namespace {

// A shower draws its number of canes first, then each cane's cell and its
// lifetime, the sign of the spread before its size. Over enough seeds every
// number of the mode's range comes up.
TEST_F(GameTest, CandyShowerDrawsItsCountThenEachCaneInTurn)
{
    const struct {
        int mode;
        int fewest, most;
    } cases[] = {{MODE_DELUXE, 4, 8}, {MODE_DELUXE_CASH, 3, 6}, {MODE_BASIC, 3, 6}};
    for (const auto& c : cases) {
        int fewest = 100, most = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + " seed " + std::to_string(seed));
            startGame(c.mode);
            countFreeCells();
            srand(seed);
            const int n = rand() % (c.most - c.fewest + 1) + c.fewest;
            Cells cells;
            std::vector<int> lifetimes;
            for (int i = 0; i < n; ++i) {
                drawFreeCell(cells);
                const int sign = 1 - rand() % 3;
                lifetimes.push_back(150 + sign * (rand() % 11));
            }
            srand(seed);
            spawnCandyCanes(3);
            int i = 0;
            for (Item* cane = items; cane; cane = cane->next, ++i) {
                ASSERT_LT(i, n);
                EXPECT_EQ(cane->kind, ItemKind::CandyCane);
                EXPECT_EQ(std::make_pair(cane->x, cane->y), cells[i]);
                EXPECT_EQ(cane->lifetime, lifetimes[i]);
                EXPECT_EQ(cane->wander, 0);
                EXPECT_EQ(arena[cane->x][cane->y].tile, TILE_CANDY_CANE);
                EXPECT_TRUE(arena[cane->x][cane->y].dirty);
            }
            EXPECT_EQ(i, n);
            fewest = std::min(fewest, i);
            most = std::max(most, i);
            EXPECT_EQ(soundsPlayed.back(), std::make_pair(SFX_CANDY_CANES, 18));
        }
        EXPECT_EQ(fewest, c.fewest);
        EXPECT_EQ(most, c.most);
    }
}

}  // namespace
