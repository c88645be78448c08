// The items' life: expiry, wandering boxes, new food and boxes, seeds and
// generators; the power-up timers; the hiscore place and the message.
#include "game_fixture.h"

#include <cstdlib>
#include <initializer_list>

#include "hiscore/lists.h"
#include "main/datafiles.h"
#include "main/graphics.h"

namespace {

// The lifetime of 1 runs out in this single updateItems. The free-cell count of 100 keeps the
// arena from counting as full, and the roll of 39 or less turns the food into a blue wall. The
// wall keeps its place in the item list and in the cell, never expires (-1), and moves from the
// food count to the wall count.
TEST_F(GameTest, ExpiredFoodBecomesABlueWallThatStaysLinked)
{
    startGame(MODE_DELUXE);
    putItem(5, 5, ItemKind::Food, 4, 1);
    freeCells = 100;
    seedFor(100, [](int r) { return r <= 39; });
    updateItems();
    ASSERT_NE(arena[5][5].item, nullptr);
    EXPECT_EQ(arena[5][5].item->kind, ItemKind::BlueWall);
    EXPECT_EQ(arena[5][5].item->lifetime, -1);
    EXPECT_EQ(arena[5][5].tile, TILE_BLUE_WALL);
    EXPECT_EQ(foodCount, 0);
    EXPECT_EQ(wallCount, 1);
    EXPECT_TRUE(heard(SFX_WALL_CREATED));
    EXPECT_EQ(checkInvariants(), "");
}

TEST_F(GameTest, ExpiredFoodByModeAndRoll)
{
    // Each row is a mode and a predicate on the seeded roll; tileKind tells which outcome to
    // check, walls the wall count expected.
    struct {
        const char* name;
        int mode;
        bool (*roll)(int);
        int tileKind;  // 0 gone, 1 wall, 2 mushroom
        int walls;
    } cases[] = {
        {"Deluxe wall", MODE_DELUXE, [](int r) { return r <= 39; }, 1, 1},
        {"Deluxe mushroom", MODE_DELUXE, [](int r) { return r >= 40 && r <= 69; }, 2, 0},
        {"Deluxe gone", MODE_DELUXE, [](int r) { return r >= 70; }, 0, 0},
        {"Basic wall, not counted", MODE_BASIC, [](int r) { return r <= 39; }, 1, 0},
        {"Basic gone where Deluxe grows a mushroom", MODE_BASIC, [](int r) { return r >= 40 && r <= 69; }, 0, 0},
    };
    // In Basic a roll of 39 or less still makes a blue wall but leaves the wall count at 0. A roll
    // of 40 to 69, which grows a mushroom in Deluxe, makes the food simply vanish.
    for (auto& c : cases) {
        startGame(c.mode);
        putItem(5, 5, ItemKind::Food, 4, 1);
        freeCells = 100;
        seedFor(100, c.roll);
        updateItems();
        const int tile = arena[5][5].tile;
        switch (c.tileKind) {
        case 0: EXPECT_EQ(tile, TILE_NONE) << c.name; break;
        case 1: EXPECT_EQ(tile, TILE_BLUE_WALL) << c.name; break;
        case 2:
            EXPECT_TRUE(tile == TILE_SURPRISE_MUSHROOM || tile == TILE_POISON_MUSHROOM) << c.name;
            EXPECT_EQ(mushroomCount, 1) << c.name;
            break;
        }
        EXPECT_EQ(wallCount, c.walls) << c.name;
        EXPECT_EQ(foodCount, 0) << c.name;
    }
}

// With no free cells counted, expiring food turns into nothing: the cell is empty and the item
// list is empty.
TEST_F(GameTest, ExpiredFoodOnAFullArenaIsSimplyGone)
{
    startGame(MODE_DELUXE);
    putItem(5, 5, ItemKind::Megafood, 20, 1);
    freeCells = 0;
    updateItems();
    EXPECT_EQ(arena[5][5].tile, TILE_NONE);
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(foodCount, 0);
}

// Over 3000 calls with plenty of free cells, UltraBasic never holds more than one food, and every
// item keeps lifetime -1; by the end the one food has come.
TEST_F(GameTest, UltraBasicFoodNeverExpiresAndComesOneAtATime)
{
    startGame(MODE_ULTRABASIC, 1);
    for (int i = 0; i < 3000; ++i) {
        freeCells = 500;
        updateItems();
        ASSERT_LE(foodCount, 1);
        for (Item* item = items; item; item = item->next)
            ASSERT_EQ(item->lifetime, -1);
    }
    EXPECT_EQ(foodCount, 1);
}

// Three foods are the cap: the cooldown is set to 0 before each of the 500 calls and still none is
// added.
TEST_F(GameTest, NoNewFoodWithThreeOnTheArena)
{
    startGame(MODE_BASIC);
    for (int i = 0; i < 3; ++i)
        putItem(3 + i, 3, ItemKind::Food, 1, -1);
    for (int step = 0; step < 500; ++step) {
        freeCells = 500;
        foodCooldown = 0;
        updateItems();
        ASSERT_EQ(foodCount, 3);
    }
}

// The draws are replayed in the order the rules make them, and the results are then checked
// against a real call made from the same seed.
TEST_F(GameTest, NewFoodDrawsChanceCellLifetimeMegafoodValueCooldown)
{
    startGame(MODE_DELUXE);
    freeCells = 500;
    foodCooldown = 0;
    boxCountdown = 50;
    // Replay the draws: chance roll, cell, lifetime (sign first), megafood roll, value, cooldown.
    unsigned seed = 0;
    // Finds the first seed whose first rand() % 100 is below 9, the roll that lets new food come.
    for (unsigned s = 1; s < 100000 && !seed; ++s) {
        srand(s);
        if (rand() % 100 < 9)
            seed = s;
    }
    srand(seed);
    // Skips the chance roll, which was already checked.
    rand();
    int x, y;
    // The cell search draws x then y, and draws again until it finds a cell with no tile.
    do {
        x = rand() % arenaWidth;
        y = rand() % arenaHeight;
    } while (arena[x][y].tile != TILE_NONE);
    // The sign is -1, 0 or 1, so the lifetime spans 70 to 100; a sign of -1 with a draw of 15
    // gives 85 - 15 = 70.
    const int sign = 1 - rand() % 3;
    const int lifetime = 85 + sign * (rand() % 16);
    // Megafood on a roll of 0 to 2 is worth 15 to 25; plain food is worth 1 to 9. The cooldown
    // that follows is 5 to 14.
    const bool mega = rand() % 100 <= 2;
    const int value = mega ? rand() % 11 + 15 : rand() % 9 + 1;
    const int cooldown = rand() % 10 + 5;
    srand(seed);
    updateItems();
    ASSERT_NE(arena[x][y].item, nullptr);
    Item* food = arena[x][y].item;
    EXPECT_EQ(food->lifetime, lifetime);
    EXPECT_EQ(food->kind, mega ? ItemKind::Megafood : ItemKind::Food);
    EXPECT_EQ(food->value, value);
    EXPECT_EQ(foodCooldown, cooldown);
    // With no diet pill running, plain food shows its value plus TILE_FOOD_OFFSET.
    EXPECT_EQ(arena[x][y].tile, mega ? TILE_MEGAFOOD : value + TILE_FOOD_OFFSET);
    EXPECT_TRUE(heard(SFX_FOOD_PLACED));
}

// Grey wall tiles on all four neighbours leave the box no open way. The lifetime of 70 outlasts
// the 60 calls, so the box is never removed while it is checked.
TEST_F(GameTest, WalledInBoxStaysWhereItIs)
{
    startGame(MODE_DELUXE);
    Item* box = putItem(6, 6, ItemKind::Shield, 0, 70, DIR_LEFT);
    for (auto d : {DIR_UP, DIR_LEFT, DIR_DOWN, DIR_RIGHT}) {
        int x = 6, y = 6;
        stepCell(x, y, d);
        arena[x][y].tile = TILE_GREY_WALL;
    }
    for (int i = 0; i < 60; ++i) {
        freeCells = 0;  // nothing new comes
        updateItems();
        ASSERT_EQ(box->x, 6);
        ASSERT_EQ(box->y, 6);
    }
    EXPECT_FALSE(heard(SFX_BOX_MOVES));
}

// A box with lifetime 1 is gone after one call, its cell emptied and the list left empty.
TEST_F(GameTest, BoxesExpireAfterTheirLifetime)
{
    startGame(MODE_DELUXE);
    putItem(6, 6, ItemKind::Coin, 0, 1, 0);
    freeCells = 0;
    updateItems();
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(arena[6][6].tile, TILE_NONE);
}

// With five shields, the bomb whole and the reverse power held, those three box kinds must never
// be drawn. Each kind up to Multiplier counts as a box here. Every box placed is removed again
// right away, so new ones keep coming and the arena never fills; over 3000 calls more than 100
// must come.
TEST_F(GameTest, BoxKindsThatAreFullAreNeverDrawn)
{
    startGame(MODE_DELUXE);
    shields = 5;
    bombParts = 3;
    reversePower = 1;
    int placed = 0;
    for (int i = 0; i < 3000; ++i) {
        freeCells = 500;
        foodCooldown = 50;  // no food: the box roll is reached
        boxCountdown = 0;
        updateItems();
        for (Item* item = items; item;) {
            Item* next = item->next;
            if (item->kind <= ItemKind::Multiplier) {
                ++placed;
                EXPECT_NE(item->kind, ItemKind::Shield);
                EXPECT_NE(item->kind, ItemKind::BombPart);
                EXPECT_NE(item->kind, ItemKind::ReversePower);
                EXPECT_EQ(item->lifetime, 70);
                arena[item->x][item->y].tile = TILE_NONE;
                removeItem(item);
            }
            item = next;
        }
    }
    EXPECT_GT(placed, 100);
}

// Loops until the first box comes. In Deluxe Cash it is a coin, and the next countdown lies
// between 85 and 184.
TEST_F(GameTest, DeluxeCashBoxesAreCoins)
{
    startGame(MODE_DELUXE_CASH);
    for (int i = 0; i < 200 && !items; ++i) {
        freeCells = 500;
        foodCooldown = 50;
        boxCountdown = 0;
        updateItems();
    }
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->kind, ItemKind::Coin);
    EXPECT_GE(boxCountdown, 85);
    EXPECT_LE(boxCountdown, 184);
}

// Ten walls and twenty mushrooms would be enough for a seed or a generator in Deluxe. In Basic
// nothing comes in 3000 calls, and the box countdown stays at -1.
TEST_F(GameTest, NoBoxSeedOrGeneratorInTheBasicModes)
{
    startGame(MODE_BASIC);
    wallCount = 10;
    mushroomCount = 20;
    for (int i = 0; i < 3000; ++i) {
        freeCells = 500;
        foodCooldown = 50;
        updateItems();
    }
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(boxCountdown, -1);
}

// A seed placed at stage 1 with a lifetime of 15 moves up one stage each 15 calls and shows tile
// 227 plus its stage. Each step plays one sound whose second value, 48, is six times the seed's
// column 8.
TEST_F(GameTest, WallSeedGrowsThroughNineStagesIntoAGreyWall)
{
    // Each stage is heard from the seed's column.
    startGame(MODE_DELUXE);
    Item* seed = putItem(8, 3, ItemKind::WallSeed, 1, 15);
    for (int stage = 2; stage <= 9; ++stage) {
        soundsPlayed.clear();
        arena[8][3].dirty = 0;
        for (int i = 0; i < 15; ++i) {
            freeCells = 0;
            updateItems();
        }
        ASSERT_EQ(seed->value, stage);
        ASSERT_EQ(arena[8][3].tile, 227 + stage);
        EXPECT_TRUE(arena[8][3].dirty);  // so the new stage is drawn
        EXPECT_EQ(soundsPlayed, (std::vector<std::pair<int, int>>{{SFX_WALL_SEED_GROWS, 48}}));
    }
    soundsPlayed.clear();
    arena[8][3].dirty = 0;
    for (int i = 0; i < 15; ++i) {
        freeCells = 0;
        updateItems();
    }
    // Fifteen calls past stage 9 the seed becomes a grey wall, leaving the seed count for the wall
    // count.
    EXPECT_EQ(seed->kind, ItemKind::GreyWall);
    EXPECT_EQ(arena[8][3].tile, TILE_GREY_WALL);
    EXPECT_TRUE(arena[8][3].dirty);
    EXPECT_EQ(seedCount, 0);
    EXPECT_EQ(wallCount, 1);
    EXPECT_EQ(soundsPlayed, (std::vector<std::pair<int, int>>{{SFX_WALL_CREATED, 48}}));
}

// Ten poison mushrooms are enough for a generator; the loop runs until the roll lets one come, up
// to 5000 calls. Removing one mushroom, tile and count together, leaves nine, and the very next
// call takes the generator away and empties its cell.
TEST_F(GameTest, GeneratorComesWithManyMushroomsAndGoesWithFew)
{
    startGame(MODE_DELUXE);
    for (int i = 0; i < 10; ++i) {
        arena[2 + i][2].tile = TILE_POISON_MUSHROOM;
        ++mushroomCount;
    }
    int steps = 0;
    while (!generatorActive && steps < 5000) {
        freeCells = 500;
        foodCooldown = 50;
        boxCountdown = 50;
        updateItems();
        ++steps;
    }
    ASSERT_TRUE(generatorActive);
    EXPECT_EQ(countItems(ItemKind::MushroomGenerator), 1);
    EXPECT_EQ(message, MSG_NEW_GENERATOR);
    const Item* generator = items;
    while (generator->kind != ItemKind::MushroomGenerator)
        generator = generator->next;
    const int x = generator->x, y = generator->y;
    arena[2][2].tile = TILE_NONE;
    --mushroomCount;
    freeCells = 500;
    foodCooldown = 50;
    updateItems();
    EXPECT_FALSE(generatorActive);
    EXPECT_EQ(countItems(ItemKind::MushroomGenerator), 0);
    EXPECT_EQ(arena[x][y].tile, TILE_NONE);
    EXPECT_TRUE(heard(SFX_GENERATOR_GONE));
}

// The generator of lifetime 1 renews itself to 50 in this call and drops one poison mushroom.
// Seeding with 7 twice lets drawFreeCell predict the cell first and then lets updateItems draw the
// same one. A count of 1 free cell still allows the drop; a count of 0 allows none.
TEST_F(GameTest, GeneratorDropsAPoisonMushroomWhenItRenews)
{
    // The last free cell still takes a mushroom; none is dropped without one.
    for (int free : {500, 1, 0}) {
        SCOPED_TRACE(std::to_string(free) + " free cells");
        startGame(MODE_DELUXE);
        mushroomCount = 12;
        Item* generator = putItem(9, 9, ItemKind::MushroomGenerator, 40, 1);
        freeCells = free;
        foodCooldown = 50;
        boxCountdown = 50;
        srand(7);
        std::vector<std::pair<int, int>> cells;
        const auto cell = drawFreeCell(cells);
        srand(7);
        updateItems();
        EXPECT_EQ(generator->lifetime, 50);
        EXPECT_EQ(mushroomCount, free > 0 ? 13 : 12);
        EXPECT_EQ(countTiles(TILE_POISON_MUSHROOM), free > 0 ? 1 : 0);
        EXPECT_EQ(heard(SFX_POISON_DROPPED), free > 0);
        if (free > 0) {
            // On the free cell the search drew, heard from its column.
            EXPECT_EQ(arena[cell.first][cell.second].tile, TILE_POISON_MUSHROOM);
            EXPECT_EQ(soundsPlayed.back(), std::make_pair(SFX_POISON_DROPPED, 6 * cell.first));
        }
    }
}

// Three cells are kept back: with the count at 0 no food or box comes,
// though the arena still has cells without anything on them.
TEST_F(GameTest, NoFoodOrBoxComesOnceTheFreeCellsAreCountedOut)
{
    // The count is forced to 0 before each of the 400 calls while the arena still has empty cells,
    // so the count alone keeps food and boxes away in both Basic modes: no item comes and no sound
    // plays.
    for (int mode : {MODE_BASIC, MODE_ULTRABASIC}) {
        startGame(mode, 0, true, 3);
        for (int step = 0; step < 400; ++step) {
            freeCells = 0;
            foodCooldown = 0;
            boxCountdown = 0;
            updateItems();
        }
        EXPECT_EQ(items, nullptr) << mode;
        EXPECT_TRUE(soundsPlayed.empty()) << mode;
    }
}

// A detonated wall shows the explosion's frames one per tick in its own
// cell, and its cell is free after the last.
TEST_F(GameTest, AnExplosionRunsItsFramesInItsOwnCell)
{
    // The explosion advances in updateTimers, one frame a call. countTiles checks that no other
    // cell shows the frame. After the last frame the next call frees the cell and removes the
    // item.
    startGame(MODE_DELUXE);
    const int x = 3, y = 7;
    putItem(x, y, ItemKind::ExplodingWall, TILE_EXPLOSION_FIRST);
    for (int frame = TILE_EXPLOSION_FIRST + 1; frame <= TILE_EXPLOSION_LAST; ++frame) {
        updateTimers();
        ASSERT_EQ(arena[x][y].tile, frame);
        ASSERT_EQ(countTiles(frame), 1) << frame;
    }
    updateTimers();
    EXPECT_EQ(arena[x][y].tile, TILE_NONE);
    EXPECT_EQ(arena[x][y].item, nullptr);
    EXPECT_EQ(countItems(ItemKind::ExplodingWall), 0);
    EXPECT_EQ(checkInvariants(), "");
}

// Every timer at 1 reaches 0 in one call, and the multiplier falls back to 1 as its timer ends;
// the protection and poison ends each play their sound.
TEST_F(GameTest, PowerUpTimersCountDownAndSoundTheirEnd)
{
    startGame(MODE_DELUXE);
    dietPillTimer = 1;
    antidoteTimer = 1;
    poisonTimer = 1;
    multiplierTimer = 1;
    multiplier = 3;
    updateTimers();
    EXPECT_EQ(dietPillTimer, 0);
    EXPECT_EQ(antidoteTimer, 0);
    EXPECT_EQ(poisonTimer, 0);
    EXPECT_EQ(multiplierTimer, 0);
    EXPECT_EQ(multiplier, 1);
    EXPECT_TRUE(heard(SFX_PROTECTION_ENDS));
    EXPECT_TRUE(heard(SFX_POISON_ENDS));
    updateTimers();
    EXPECT_EQ(antidoteTimer, 0);  // stays until the screen erases its bar
}

// While the dying flag is set, the invulnerability timer stays where it is; it counts down again
// once dying is cleared.
TEST_F(GameTest, InvulnerabilityWaitsWhileDying)
{
    startGame(MODE_DELUXE);
    invulnerableTimer = 1;
    dying = true;
    updateTimers();
    EXPECT_EQ(invulnerableTimer, 1);
    dying = false;
    updateTimers();
    EXPECT_EQ(invulnerableTimer, 0);
}

// While the diet pill runs (its timer still 1 after the first call), the food shows its bare value
// 7. When the timer reaches 0 the food is drawn again with TILE_FOOD_OFFSET added.
TEST_F(GameTest, FoodTilesFollowTheDietPill)
{
    startGame(MODE_DELUXE);
    putItem(4, 4, ItemKind::Food, 7, 50);
    dietPillTimer = 2;
    updateTimers();
    EXPECT_EQ(arena[4][4].tile, 7);
    updateTimers();
    EXPECT_EQ(arena[4][4].tile, 7 + TILE_FOOD_OFFSET);
}

class StatusLineTest : public GameTest {
protected:
    // The list of the game's settings (Deluxe, the fixture's defaults) stands
    // between lists of other settings whose scores would show if they were
    // read instead.
    void SetUp() override
    {
        // Each row is passed to addHiscoreList as its key. The middle row has the settings
        // startGame uses by default and stays empty; the two around it are filled with 5000, 4900,
        // and so on, which would show up as places if they were read instead.
        GameTest::SetUp();
        const int others[][5] = {
            {MODE_DELUXE, 0, true, 3, 2}, {MODE_DELUXE, 0, true, 1, 2}, {MODE_BASIC, 0, true, 1, 2}};
        for (int k = 0; k < 3; ++k) {
            const int* key = others[k];
            HiscoreList* list = addHiscoreList(key[0], key[1], key[2] != 0, key[3], key[4], hiscoreLists);
            // The first list added becomes the head of hiscoreLists when there was none.
            if (!hiscoreLists)
                hiscoreLists = list;
            if (k != 1)
                for (int i = 0; i < HISCORE_ROWS; ++i)
                    list->entries[i].score = 5000u - 100u * i;
        }
    }
    // Writes the scores into the top rows of the game's own list and sets the place to the first
    // row after them, where a game with that list starts.
    void fillList(std::initializer_list<unsigned> scores)
    {
        int i = 0;
        for (unsigned s : scores)
            currentHiscoreList->entries[i++].score = s;
        hiscorePlace = i;
    }
};

// A score of 350 beats 300 and 200 at once: the place jumps from 4 to 2 with a single sound.
TEST_F(StatusLineTest, PlaceMovesUpPastEveryBeatenEntryAtOnce)
{
    startGame(MODE_DELUXE);
    fillList({500, 400, 300, 200});
    score = 350;
    updateStatusLine();
    EXPECT_EQ(hiscorePlace, 2);
    EXPECT_EQ(countSound(SFX_HISCORE_PASSED), 1);
    EXPECT_EQ(message, MSG_NEW_PLACE);
    soundsPlayed.clear();
    score = 400;  // equal does not pass
    updateStatusLine();
    EXPECT_EQ(hiscorePlace, 2);
    EXPECT_TRUE(soundsPlayed.empty());
    score = 501;
    updateStatusLine();
    EXPECT_EQ(hiscorePlace, 0);
    EXPECT_TRUE(heard(SFX_FIRST_PLACE));
}

// The scores 1000 down to 981 fill all 20 rows; building the game again works out its start place
// from this full list.
TEST_F(StatusLineTest, FullListStartsOutsideIt)
{
    startGame(MODE_DELUXE);
    for (int i = 0; i < 20; ++i)
        currentHiscoreList->entries[i].score = 1000 - i;
    tearDownGame();
    setUpGame();
    EXPECT_EQ(hiscorePlace, 20);
    score = 981;  // the 20th entry holds 981
    updateStatusLine();
    EXPECT_EQ(hiscorePlace, 20);
    score = 982;
    updateStatusLine();
    EXPECT_EQ(hiscorePlace, 19);
}

// The place to beat at the start is the list's first empty row; only a full
// list leaves the player outside it.
TEST_F(StatusLineTest, AGameStartsAtTheFirstEmptyRowOfItsList)
{
    struct Case {
        int filled, place;
    };
    // One filled row starts at place 1, one short of full at the last row, and a full list at
    // HISCORE_ROWS, outside it.
    const Case cases[] = {{1, 1}, {HISCORE_ROWS - 1, HISCORE_ROWS - 1}, {HISCORE_ROWS, HISCORE_ROWS}};
    for (const Case& c : cases) {
        startGame(MODE_DELUXE);
        for (int i = 0; i < HISCORE_ROWS; ++i)
            currentHiscoreList->entries[i].score = i < c.filled ? 1000 - i : 0;
        tearDownGame();
        setUpGame();
        EXPECT_EQ(hiscorePlace, c.place) << c.filled << " rows";
    }
}

TEST_F(StatusLineTest, MessageHeldThenFadedThenCleared)
{
    startGame(MODE_DELUXE);
    // Entry i gets green and blue of i * 63 / 254, so entry 254 holds the brightest, 63.
    for (int i = 0; i < 256; ++i)
        cyanPalette[i] = RGB{0, static_cast<unsigned char>(i * 63 / 254), static_cast<unsigned char>(i * 63 / 254), 0};
    // The hold is 24 ticks. With frameDelta 2, the first call copies the colours back and takes 2
    // off the hold, leaving 22.
    showMessage(MSG_SHIELD);
    frameDelta = 2;
    updateStatusLine();
    EXPECT_FALSE(messageFresh);
    EXPECT_EQ(messagePalette[254].g, cyanPalette[254].g);
    EXPECT_EQ(messageTimer, 22);
    // Counts the first call, which was made above.
    int ticksToClear = 1;
    while (message != 0 && ticksToClear < 1000) {
        updateStatusLine();
        ++ticksToClear;
    }
    // Twelve calls end the 24-tick hold at two a call (the last already fades
    // once), 31 more fade the brightest green of 63 out, one more clears.
    EXPECT_EQ(ticksToClear, 12 + 31 + 1);
    EXPECT_EQ(message, 0);
}

// A lost life holds its message for 72 ticks, other messages for 24, and each new message marks
// itself fresh.
TEST_F(StatusLineTest, LifeLostMessageHoldsLonger)
{
    showMessage(MSG_LIFE_LOST);
    EXPECT_EQ(messageTimer, 72);
    showMessage(MSG_TAIL_BITE);
    EXPECT_EQ(messageTimer, 24);
    EXPECT_TRUE(messageFresh);
}

}  // namespace

namespace {

// Food that runs out at column 7: the roll exactly at each bound of its
// three fates, then, for a mushroom, the kind's roll at its bound.
TEST_F(GameTest, ExpiredFoodAtEachBoundOfTheRoll)
{
    // A megafood at column 7 with lifetime 1 expires in this call. The food cooldown and box
    // countdown at 50 keep new food and boxes out of it, so the only sound is the expiry's, given
    // as 42, six times the column.
    const int GONE = TILE_NONE;
    const struct {
        int mode;
        int roll, kindRoll;
        int tile;
        int sound;  // at the food's column; -1 for none
    } cases[] = {
        {MODE_DELUXE, 39, 0, TILE_BLUE_WALL, SFX_WALL_CREATED},
        {MODE_DELUXE, 40, 34, TILE_SURPRISE_MUSHROOM, SFX_FOOD_TO_MUSHROOM},
        {MODE_DELUXE_CASH, 69, 35, TILE_POISON_MUSHROOM, SFX_FOOD_TO_MUSHROOM},
        {MODE_DELUXE, 70, 0, GONE, -1},
        {MODE_BASIC, 39, 0, TILE_BLUE_WALL, SFX_WALL_CREATED},
        {MODE_BASIC, 40, 0, GONE, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " roll " + std::to_string(c.roll));
        startGame(c.mode);
        putItem(7, 5, ItemKind::Megafood, 20, 1);
        freeCells = 100;
        foodCooldown = 50;
        boxCountdown = 50;
        const int roll = c.roll, kindRoll = c.kindRoll;
        // Fixes both draws: the fate roll and the mushroom-kind roll after it. The rows put the
        // kind's bound between 34 (surprise) and 35 (poison), and show that Deluxe Cash grows
        // mushrooms as Deluxe does.
        seedForDraws(100, 2, [=](const int* d) { return d[0] == roll && d[1] == kindRoll; });
        updateItems();
        EXPECT_EQ(arena[7][5].tile, c.tile);
        EXPECT_TRUE(arena[7][5].dirty);
        EXPECT_EQ(foodCount, 0);
        if (c.sound >= 0) {
            ASSERT_EQ(soundsPlayed.size(), 1u);
            EXPECT_EQ(soundsPlayed[0], std::make_pair(c.sound, 42));
        } else {
            EXPECT_TRUE(soundsPlayed.empty());
        }
        EXPECT_EQ(checkInvariants(), "");
    }
}

// With the box countdown at its end and no food due: the box roll, the
// cell, the kind (drawn again while the snake has it full), whether it
// stands still, its direction and the next countdown, in that order.
TEST_F(GameTest, NewBoxDrawsChanceCellKindStillnessDirectionCountdown)
{
    // In the full rows the three kinds the snake already holds to the full must be drawn again.
    const struct {
        int mode;
        bool full;  // five shields, the bomb assembled, reverse power held
    } cases[] = {{MODE_DELUXE, false}, {MODE_DELUXE, true}, {MODE_DELUXE_CASH, false}};
    for (const auto& c : cases) {
        int placed = 0, still = 0;
        for (unsigned seed = 1; seed <= 400; ++seed) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + " seed " + std::to_string(seed));
            startGame(c.mode);
            if (c.full) {
                shields = 5;
                bombParts = 3;
                reversePower = 1;
            }
            freeCells = 500;
            foodCooldown = 50;
            // A countdown of 1 runs out in this very call, so the box roll is reached.
            boxCountdown = 1;
            srand(seed);
            // A first roll above 14 brings no box, and the seed is then only checked to leave the
            // list empty.
            if (rand() % 100 > 14) {
                srand(seed);
                updateItems();
                EXPECT_EQ(items, nullptr);
                continue;
            }
            std::vector<std::pair<int, int>> cells;
            // After the box roll, the cell is drawn as the rules' free-cell search draws it.
            const auto cell = drawFreeCell(cells);
            int kind = ItemKind::Coin;
            // Only Deluxe draws a kind (0 to 6); Deluxe Cash always places a coin and draws no
            // kind.
            if (c.mode == MODE_DELUXE) {
                do
                    kind = rand() % 7;
                while (c.full &&
                       (kind == ItemKind::Shield || kind == ItemKind::BombPart || kind == ItemKind::ReversePower));
            }
            // A roll of 6 or less makes a still box with wander 0; otherwise the wander is a
            // direction from 1 to 4. The next countdown is 85 to 184.
            const bool isStill = rand() % 100 <= 6;
            const int wander = isStill ? 0 : rand() % 4 + 1;
            const int countdown = rand() % 100 + 85;
            srand(seed);
            soundsPlayed.clear();
            updateItems();
            ASSERT_NE(items, nullptr);
            ++placed;
            still += isStill;
            EXPECT_EQ(std::make_pair(items->x, items->y), cell);
            EXPECT_EQ(items->kind, kind);
            EXPECT_EQ(items->lifetime, 70);
            EXPECT_EQ(items->wander, wander);
            EXPECT_EQ(arena[cell.first][cell.second].item, items);
            EXPECT_EQ(arena[cell.first][cell.second].tile, isStill ? TILE_BOX_STILL : TILE_BOX_WANDERING);
            EXPECT_EQ(boxCountdown, countdown);
            ASSERT_EQ(soundsPlayed.size(), 1u);
            EXPECT_EQ(soundsPlayed[0],
                      std::make_pair(isStill ? SFX_STILL_BOX_PLACED : SFX_WANDERING_BOX_PLACED, 6 * cell.first));
        }
        // Over 400 seeds more than 30 boxes must come, and at least one must be still.
        EXPECT_GT(placed, 30);
        EXPECT_GT(still, 0);
    }
}

// New food in each mode: the chance roll, the cell, the lifetime (none in
// UltraBasic), the megafood roll of the Deluxe modes, the value and the
// cooldown. Over the seeds some megafood comes in the Deluxe modes.
TEST_F(GameTest, NewFoodDrawsInEveryMode)
{
    // The dietPill rows check that new food shows its bare value while the pill runs.
    const struct {
        int mode;
        bool dietPill;
    } cases[] = {{MODE_DELUXE, false}, {MODE_DELUXE_CASH, true}, {MODE_BASIC, false}, {MODE_ULTRABASIC, true}};
    for (const auto& c : cases) {
        const bool deluxe = c.mode == MODE_DELUXE || c.mode == MODE_DELUXE_CASH;
        const bool ultra = c.mode == MODE_ULTRABASIC;
        int placed = 0, mega = 0;
        for (unsigned seed = 1; seed <= 1500; ++seed) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + " seed " + std::to_string(seed));
            srand(seed);
            // Seeds whose chance roll fails are skipped before a game is built for them.
            if (rand() % 100 >= 9)
                continue;
            startGame(c.mode, ultra ? 1 : 0);
            dietPillTimer = c.dietPill ? 100 : 0;
            freeCells = 500;
            foodCooldown = 0;
            boxCountdown = 50;
            // Reseeded after startGame so the call starts from the seed's first draw, and the
            // chance roll is then skipped in the replay.
            srand(seed);
            rand();
            std::vector<std::pair<int, int>> cells;
            const auto cell = drawFreeCell(cells);
            int lifetime = -1;
            // UltraBasic draws no lifetime and keeps -1; only the Deluxe modes draw the megafood
            // roll.
            if (!ultra) {
                const int sign = 1 - rand() % 3;
                lifetime = 85 + sign * (rand() % 16);
            }
            const bool isMega = deluxe && rand() % 100 <= 2;
            const int value = isMega ? rand() % 11 + 15 : rand() % 9 + 1;
            const int cooldown = rand() % 10 + 5;
            srand(seed);
            soundsPlayed.clear();
            updateItems();
            Item* food = arena[cell.first][cell.second].item;
            ASSERT_NE(food, nullptr);
            ++placed;
            mega += isMega;
            EXPECT_EQ(food->kind, isMega ? ItemKind::Megafood : ItemKind::Food);
            EXPECT_EQ(food->value, value);
            EXPECT_EQ(food->lifetime, lifetime);
            EXPECT_EQ(food->wander, 0);
            const int tile = isMega ? TILE_MEGAFOOD : c.dietPill ? value : value + TILE_FOOD_OFFSET;
            EXPECT_EQ(arena[cell.first][cell.second].tile, tile);
            EXPECT_EQ(foodCount, 1);
            EXPECT_EQ(foodCooldown, cooldown);
            ASSERT_FALSE(soundsPlayed.empty());
            EXPECT_EQ(soundsPlayed[0], std::make_pair(SFX_FOOD_PLACED, 6 * cell.first));
        }
        // Over 1500 seeds more than 60 foods must come, with some megafood in the Deluxe modes.
        EXPECT_GT(placed, 60);
        if (deluxe) {
            EXPECT_GT(mega, 0);
        }
    }
}

}  // namespace

namespace {

// Each power-up timer on its own: one tick before its end it only counts;
// on its last tick it reaches 0 with its own sound at the centre, and there
// it stays.
TEST_F(GameTest, EachTimerSoundsItsOwnEnd)
{
    // The multiplier is set to 2 in every row, so only the multiplier's own timer may bring it
    // back to 1. Sounds are checked at 128, the value used for the centre.
    const struct {
        const char* name;
        int* timer;
        int sound;  // -1: ends without a sound
    } cases[] = {
        {"diet pill", &dietPillTimer, -1},
        {"antidote", &antidoteTimer, SFX_PROTECTION_ENDS},
        {"invulnerability", &invulnerableTimer, SFX_PROTECTION_ENDS},
        {"poison", &poisonTimer, SFX_POISON_ENDS},
        {"multiplier", &multiplierTimer, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startGame(MODE_DELUXE);
        multiplier = 2;
        *c.timer = 2;
        updateTimers();
        EXPECT_EQ(*c.timer, 1);
        EXPECT_TRUE(soundsPlayed.empty());
        EXPECT_EQ(multiplier, 2);
        updateTimers();
        EXPECT_EQ(*c.timer, 0);
        if (c.sound >= 0) {
            ASSERT_EQ(soundsPlayed.size(), 1u);
            EXPECT_EQ(soundsPlayed[0], std::make_pair(c.sound, 128));
        } else {
            EXPECT_TRUE(soundsPlayed.empty());
        }
        EXPECT_EQ(multiplier, c.timer == &multiplierTimer ? 1 : 2);
        // Ended, it waits at 0 for the status line to erase its bar, however
        // many ticks run before the next frame.
        updateTimers();
        EXPECT_EQ(*c.timer, 0);
        EXPECT_EQ(soundsPlayed.size(), c.sound >= 0 ? 1u : 0u);
    }
}

// Every entry of the message colours, not only the brightest, is restored
// in green and blue and then fades in both to black; red and the two ends
// stay.
TEST_F(StatusLineTest, EveryEntryOfTheMessageColoursIsRestoredAndFades)
{
    // The cyan entries run from green and blue 10 at entry 0 to 63 at entry 254 with red 5. The
    // message colours start at red 7, green 1 and blue 1, with 9 in both ends, so a copy from cyan
    // shows in green and blue and could not hide in red or the ends.
    startGame(MODE_DELUXE);
    for (int i = 0; i < 256; ++i) {
        const auto g = static_cast<unsigned char>(10 + i * 53 / 254);
        cyanPalette[i] = RGB{5, g, g, 0};
        messagePalette[i] = RGB{7, 1, 1, 0};
    }
    messagePalette[0] = RGB{9, 9, 9, 0};
    messagePalette[255] = RGB{9, 9, 9, 0};
    showMessage(MSG_SHIELD);
    // A hold of 1 with frameDelta 3: this call copies the colours back, ends the hold and already
    // fades each entry by 3.
    messageTimer = 1;
    frameDelta = 3;
    updateStatusLine();  // restores, and the hold ends
    for (int i = 1; i <= 254; ++i) {
        const int g = std::max(cyanPalette[i].g - 3, 0);
        ASSERT_EQ(messagePalette[i].g, g) << "entry " << i;
        ASSERT_EQ(messagePalette[i].b, g) << "entry " << i;
        ASSERT_EQ(messagePalette[i].r, 7) << "entry " << i;
    }
    updateStatusLine();
    for (int i = 1; i <= 254; ++i) {
        const int g = std::max(cyanPalette[i].g - 6, 0);
        ASSERT_EQ(messagePalette[i].g, g) << "entry " << i;
        ASSERT_EQ(messagePalette[i].b, g) << "entry " << i;
    }
    for (int i : {0, 255}) {
        EXPECT_EQ(messagePalette[i].g, 9);
        EXPECT_EQ(messagePalette[i].b, 9);
    }
    EXPECT_EQ(message, MSG_SHIELD);
    // One step a frame, the fade runs down to black and the message then
    // ends, one frame after the brightest entry has gone out.
    frameDelta = 1;
    // What is left of the brightest green is the number of one-step frames the fade still needs.
    const int left = messagePalette[254].g;
    for (int frame = 0; frame < left; ++frame)
        updateStatusLine();
    for (int i = 1; i <= 254; ++i) {
        ASSERT_EQ(messagePalette[i].g, 0) << "entry " << i;
        ASSERT_EQ(messagePalette[i].b, 0) << "entry " << i;
    }
    EXPECT_EQ(message, MSG_SHIELD);
    updateStatusLine();
    EXPECT_EQ(message, 0);
}

}  // namespace

namespace {

// A wall seed needs more than three walls and fewer than two seeds; a
// generator more than nine mushrooms. Each comes on a roll of 0.
TEST_F(GameTest, SeedsAndGeneratorsComeOnlyPastTheirCounts)
{
    // The rows sit on each side of the counts: 4 walls against 3, 2 seeds against 1, and 10
    // mushrooms against 9.
    const struct {
        int walls, seeds, mushrooms;
        bool seed, generator;
    } cases[] = {
        {4, 0, 0, true, false},  {4, 1, 0, true, false},  {3, 0, 0, false, false},
        {4, 2, 0, false, false}, {0, 0, 10, false, true}, {0, 0, 9, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.walls) + " walls, " + std::to_string(c.seeds) + " seeds, " +
                     std::to_string(c.mushrooms) + " mushrooms");
        startGame(MODE_DELUXE);
        for (int i = 0; i < c.walls; ++i)
            putItem(2 + i, 2, ItemKind::BlueWall);
        for (int i = 0; i < c.seeds; ++i)
            putItem(2 + i, 3, ItemKind::WallSeed, 1, 100);
        for (int i = 0; i < c.mushrooms; ++i)
            setCellTile(2 + i, 4, TILE_POISON_MUSHROOM);
        // Set by hand so the count matches the mushroom tiles laid with setCellTile.
        mushroomCount = c.mushrooms;
        freeCells = 500;
        foodCooldown = 50;
        boxCountdown = 50;
        // Forces the roll to 0, the roll on which a seed or generator comes.
        seedFor(100, [](int r) { return r == 0; });
        updateItems();
        EXPECT_EQ(countItems(ItemKind::WallSeed), c.seeds + (c.seed ? 1 : 0));
        EXPECT_EQ(countItems(ItemKind::MushroomGenerator), c.generator ? 1 : 0);
        // A new seed or generator goes at the end of the item list, so the last item is the one
        // that came.
        Item* last = items;
        while (last && last->next)
            last = last->next;
        if (c.seed) {
            ASSERT_EQ(last->kind, ItemKind::WallSeed);
            EXPECT_EQ(last->value, 1);
            EXPECT_EQ(last->lifetime, 15);
            EXPECT_EQ(arena[last->x][last->y].tile, 228);
            EXPECT_EQ(seedCount, c.seeds + 1);
            EXPECT_EQ(soundsPlayed.back(), std::make_pair(SFX_WALL_SEED_PLACED, 6 * last->x));
        }
        if (c.generator) {
            ASSERT_EQ(last->kind, ItemKind::MushroomGenerator);
            EXPECT_EQ(last->value, 40);
            EXPECT_EQ(last->lifetime, 50);
            EXPECT_EQ(arena[last->x][last->y].tile, TILE_MUSHROOM_GENERATOR);
            EXPECT_TRUE(generatorActive);
            EXPECT_EQ(message, MSG_NEW_GENERATOR);
            EXPECT_EQ(soundsPlayed.back(), std::make_pair(SFX_GENERATOR_PLACED, 6 * last->x));
        }
        if (!c.seed && !c.generator) {
            EXPECT_TRUE(soundsPlayed.empty());
        }
        EXPECT_EQ(checkInvariants(), "");
    }
}

}  // namespace

namespace {

// A wandering box's move on one cell step, the rolls chosen by seed: the
// roll that lets it try (24 or less), the roll that makes it choose anew
// when its way is open (9 or less), and then the direction it starts from
// and the roll that turns it right (even) or left (odd).
TEST_F(GameTest, AWanderingBoxStepsOnOrTurnsToTheFirstOpenWay)
{
    // tryRoll lets the box try to move when it is 24 or less. keepRoll is drawn only while its way
    // is open, and 9 or less makes it choose anew. start is a draw of rand() % 4 + 1, and an even
    // draw makes it turn right. The first way tried is start turned once, then each further turn.
    // Blocked at left and down, starting right and turning right, it tries down and left before
    // taking up. Walled in, four turns bring the wander back to its start, right.
    const struct {
        const char* name;
        int wander;
        std::vector<int> blocked;
        int tryRoll, keepRoll;  // keepRoll -1: not drawn, the way is blocked
        int start, turnRight;   // -1: not drawn
        int wanderAfter;
        bool moves;
    } cases[] = {
        {"its way is open", DIR_LEFT, {}, 24, 10, -1, -1, DIR_LEFT, true},
        {"a roll of 25 keeps it in place", DIR_LEFT, {}, 25, -1, -1, -1, DIR_LEFT, false},
        {"a roll of 9 turns it right", DIR_LEFT, {}, 24, 9, DIR_UP, 1, DIR_RIGHT, true},
        {"a roll of 9 turns it left", DIR_LEFT, {}, 0, 0, DIR_UP, 0, DIR_LEFT, true},
        {"blocked, it turns right to the first open way",
         DIR_LEFT,
         {DIR_LEFT, DIR_DOWN},
         7,
         -1,
         DIR_RIGHT,
         1,
         DIR_UP,
         true},
        {"blocked, it turns left to the first open way",
         DIR_LEFT,
         {DIR_LEFT, DIR_UP, DIR_RIGHT},
         7,
         -1,
         DIR_LEFT,
         0,
         DIR_DOWN,
         true},
        {"walled in, it stays",
         DIR_DOWN,
         {DIR_UP, DIR_LEFT, DIR_DOWN, DIR_RIGHT},
         3,
         -1,
         DIR_RIGHT,
         1,
         DIR_RIGHT,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startGame(MODE_BASIC);
        const int x = 10, y = 10;
        Item* box = putItem(x, y, ItemKind::Coin, 0, 50, c.wander);
        for (int d : c.blocked) {
            int bx = x, by = y;
            stepCell(bx, by, d);
            putItem(bx, by, ItemKind::BlueWall);
        }
        foodCooldown = 50;
        boxCountdown = 50;
        bool seeded = false;
        // Draws in the order the box uses them and stops at the first seed where every draw
        // matches the row, then reseeds with it so updateItems draws the same.
        for (unsigned seed = 1; seed < 400000 && !seeded; ++seed) {
            srand(seed);
            bool fits = rand() % 100 == c.tryRoll;
            if (fits && c.keepRoll >= 0)
                fits = rand() % 100 == c.keepRoll;
            if (fits && c.start >= 0)
                fits = rand() % 4 + 1 == c.start && (rand() % 2 == 0) == (c.turnRight == 1);
            if (fits) {
                srand(seed);
                seeded = true;
            }
        }
        ASSERT_TRUE(seeded);
        updateItems();
        // The box loses one tick of life on this call whether or not it moves.
        EXPECT_EQ(box->lifetime, 49);
        EXPECT_EQ(box->wander, c.wanderAfter);
        int nx = x, ny = y;
        if (c.moves)
            stepCell(nx, ny, c.wanderAfter);
        EXPECT_EQ(box->x, nx);
        EXPECT_EQ(box->y, ny);
        EXPECT_EQ(arena[nx][ny].item, box);
        EXPECT_EQ(arena[nx][ny].tile, TILE_BOX_WANDERING);
        if (c.moves) {
            EXPECT_EQ(arena[x][y].item, nullptr);
            EXPECT_EQ(arena[x][y].tile, TILE_NONE);
            EXPECT_TRUE(arena[x][y].dirty);
            EXPECT_TRUE(arena[nx][ny].dirty);
            EXPECT_EQ(soundsPlayed, (std::vector<std::pair<int, int>>{{SFX_BOX_MOVES, 6 * nx}}));
        } else {
            EXPECT_TRUE(soundsPlayed.empty());
        }
        EXPECT_EQ(checkInvariants(), "");
    }
}

}  // namespace
