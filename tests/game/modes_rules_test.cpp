// Rules that only some game modes have, each tried in every mode that has
// it and in the modes that do not: what passes a blue wall, what pays for a
// reversal and a detonation, the shop, what expired food becomes, and where
// boxes, wall seeds and mushroom generators come.
#include "game_fixture.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "main/datafiles.h"
#include "main/settings.h"

namespace {

class ModeRulesTest : public GameTest {
protected:
    // UltraBasic is played on the "Medium" arena only.
    void startIn(int mode, int livesSetting = 1)
    {
        startGame(mode, mode == MODE_ULTRABASIC ? 1 : 0, true, livesSetting);
    }
    bool press(std::initializer_list<int> keys)
    {
        std::fill(std::begin(fakeKeys), std::end(fakeKeys), false);
        for (int k : keys)
            fakeKeys[k] = true;
        return handleInput();
    }
};

// A shield passes a blue wall in Deluxe only, a coin in Deluxe Cash only;
// the other currency, or either one in the basic modes, does not help.
TEST_F(ModeRulesTest, WhatPassesABlueWall)
{
    const struct {
        int mode;
        int shields, cash;
        bool passed;
        int shieldsAfter, cashAfter;
    } cases[] = {
        {MODE_DELUXE, 1, 0, true, 0, 0},       {MODE_DELUXE, 0, 2, false, 0, 2}, {MODE_DELUXE_CASH, 0, 1, true, 0, 0},
        {MODE_DELUXE_CASH, 1, 0, false, 1, 0}, {MODE_BASIC, 1, 1, false, 1, 1},  {MODE_ULTRABASIC, 1, 1, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + ", " + std::to_string(c.shields) + " shields, " +
                     std::to_string(c.cash) + " coins");
        startIn(c.mode, 3);
        shields = c.shields;
        cash = c.cash;
        putItem(aheadX(), aheadY(), ItemKind::BlueWall);
        soundsPlayed.clear();
        ASSERT_TRUE(moveOnce());
        EXPECT_EQ(heard(SFX_BUMP), c.passed);
        EXPECT_EQ(heard(SFX_LIFE_LOST), !c.passed);
        EXPECT_EQ(extraLives, c.passed ? 2 : 1);
        EXPECT_EQ(countItems(ItemKind::BlueWall), c.passed ? 0 : 1);
        EXPECT_EQ(shields, c.shieldsAfter);
        EXPECT_EQ(cash, c.cashAfter);
    }
}

// Reversing takes the reverse power in Deluxe and two coins in Deluxe
// Cash; the other mode's resource is no use, and the basic modes have no
// reversal at all.
TEST_F(ModeRulesTest, WhatPaysForAReversal)
{
    const struct {
        int mode;
        int power, cash;
        bool accepted, refused;
        int cashAfter;
    } cases[] = {
        {MODE_DELUXE, 1, 6, true, false, 6},      {MODE_DELUXE, 0, 6, false, true, 6},
        {MODE_DELUXE_CASH, 0, 2, true, false, 0}, {MODE_DELUXE_CASH, 1, 1, false, true, 1},
        {MODE_BASIC, 1, 6, false, false, 6},      {MODE_ULTRABASIC, 1, 6, false, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + ", power " + std::to_string(c.power) + ", " +
                     std::to_string(c.cash) + " coins");
        startIn(c.mode);
        reversePower = c.power;
        cash = c.cash;
        lastActionKey = -1;
        soundsPlayed.clear();
        press({KEY_LCONTROL});
        EXPECT_EQ(reverseRequested, c.accepted);
        EXPECT_EQ(heard(SFX_REFUSED), c.refused);
        EXPECT_EQ(cash, c.cashAfter);
        const int tailX = snakeTail->x;
        press({});
        ASSERT_TRUE(tick());
        EXPECT_EQ(direction, c.accepted ? DIR_RIGHT : DIR_LEFT);
        EXPECT_EQ(snakeHead->x, c.accepted ? tailX + 1 : arenaWidth / 2 - 1);
        if (c.accepted) {
            EXPECT_EQ(reversePower, 0);
        }
    }
}

// Detonating takes the whole bomb in Deluxe and four coins in Deluxe Cash,
// and pays with that alone; the basic modes have no detonation.
TEST_F(ModeRulesTest, WhatPaysForADetonation)
{
    const struct {
        int mode;
        int key;
        int bomb, cash;
        bool exploded, refused;
        int bombAfter, cashAfter;
    } cases[] = {
        {MODE_DELUXE, KEY_SPACE, 3, 6, true, false, 0, 6},       {MODE_DELUXE, KEY_LSHIFT, 3, 6, true, false, 0, 6},
        {MODE_DELUXE, KEY_SPACE, 2, 6, false, true, 2, 6},       {MODE_DELUXE_CASH, KEY_SPACE, 0, 4, true, false, 0, 0},
        {MODE_DELUXE_CASH, KEY_LSHIFT, 3, 5, true, false, 3, 1}, {MODE_DELUXE_CASH, KEY_SPACE, 3, 3, false, true, 3, 3},
        {MODE_DELUXE_CASH, KEY_LSHIFT, 3, 3, false, true, 3, 3}, {MODE_BASIC, KEY_SPACE, 3, 6, false, false, 3, 6},
        {MODE_ULTRABASIC, KEY_LSHIFT, 3, 6, false, false, 3, 6},
    };
    for (const auto& c : cases) {
        const bool blue = c.key == KEY_SPACE;
        SCOPED_TRACE(std::string(modeName(c.mode)) + (blue ? ", blue" : ", grey") + ", bomb " + std::to_string(c.bomb) +
                     ", " + std::to_string(c.cash) + " coins");
        startIn(c.mode);
        putItem(3, 3, blue ? ItemKind::BlueWall : ItemKind::GreyWall);
        bombParts = c.bomb;
        cash = c.cash;
        lastActionKey = -1;
        soundsPlayed.clear();
        press({c.key});
        EXPECT_EQ(arena[3][3].item->kind,
                  c.exploded ? ItemKind::ExplodingWall : (blue ? ItemKind::BlueWall : ItemKind::GreyWall));
        EXPECT_EQ(heard(SFX_EXPLOSION), c.exploded);
        EXPECT_EQ(heard(SFX_REFUSED), c.refused);
        EXPECT_EQ(bombParts, c.bombAfter);
        EXPECT_EQ(cash, c.cashAfter);
        EXPECT_EQ(checkInvariants(), "");
    }
}

// The shop is Deluxe Cash's: in the other modes its keys buy nothing with
// any number of coins, and make no sound.
TEST_F(ModeRulesTest, TheShopIsOpenInDeluxeCashOnly)
{
    const int keys[] = {KEY_A, KEY_D, KEY_X, KEY_ENTER};
    for (int mode : {MODE_DELUXE_CASH, MODE_DELUXE, MODE_BASIC, MODE_ULTRABASIC}) {
        for (int key : keys) {
            SCOPED_TRACE(std::string(modeName(mode)) + ", key " + std::to_string(key));
            const bool open = mode == MODE_DELUXE_CASH;
            startIn(mode, 3);
            extraLives = 1;
            cash = 6;
            lastActionKey = -1;
            soundsPlayed.clear();
            press({key});
            EXPECT_EQ(cash, open ? (key == KEY_ENTER ? 0 : 4) : 6);
            EXPECT_EQ(soundsPlayed.empty(), !open);
            EXPECT_EQ(antidoteTimer, open && key == KEY_A ? 1050 : -1);
            EXPECT_EQ(dietPillTimer, open && key == KEY_D ? 1050 : 0);
            EXPECT_EQ(multiplierTimer, open && key == KEY_X ? 1050 : -1);
            EXPECT_EQ(extraLives, open && key == KEY_ENTER ? 2 : 1);
            EXPECT_EQ(message != 0, open);
        }
    }
}

// Expired food becomes a counted blue wall or a mushroom in both Deluxe
// modes; in the basic modes an uncounted wall or nothing.
TEST_F(ModeRulesTest, WhatExpiredFoodBecomes)
{
    enum { GONE, WALL, MUSHROOM };
    const struct {
        int mode;
        int roll;
        int becomes;
        int walls;
    } cases[] = {
        {MODE_DELUXE, 39, WALL, 1},          {MODE_DELUXE, 40, MUSHROOM, 0},      {MODE_DELUXE, 69, MUSHROOM, 0},
        {MODE_DELUXE, 70, GONE, 0},          {MODE_DELUXE_CASH, 0, WALL, 1},      {MODE_DELUXE_CASH, 39, WALL, 1},
        {MODE_DELUXE_CASH, 40, MUSHROOM, 0}, {MODE_DELUXE_CASH, 69, MUSHROOM, 0}, {MODE_DELUXE_CASH, 70, GONE, 0},
        {MODE_BASIC, 39, WALL, 0},           {MODE_BASIC, 40, GONE, 0},           {MODE_ULTRABASIC, 39, WALL, 0},
        {MODE_ULTRABASIC, 69, GONE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + ", roll " + std::to_string(c.roll));
        startIn(c.mode);
        // UltraBasic's own food never expires; an item that does still
        // follows the rule of its mode.
        putItem(5, 5, ItemKind::Food, 4, 1);
        freeCells = 100;
        foodCooldown = 50;
        seedFor(100, [&c](int r) { return r == c.roll; });
        soundsPlayed.clear();
        updateItems();
        const int tile = arena[5][5].tile;
        switch (c.becomes) {
        case GONE:
            EXPECT_EQ(tile, TILE_NONE);
            EXPECT_TRUE(soundsPlayed.empty());
            break;
        case WALL:
            EXPECT_EQ(tile, TILE_BLUE_WALL);
            ASSERT_NE(arena[5][5].item, nullptr);
            EXPECT_EQ(arena[5][5].item->kind, ItemKind::BlueWall);
            EXPECT_TRUE(heard(SFX_WALL_CREATED));
            break;
        case MUSHROOM:
            EXPECT_TRUE(tile == TILE_SURPRISE_MUSHROOM || tile == TILE_POISON_MUSHROOM) << tile;
            EXPECT_EQ(mushroomCount, 1);
            EXPECT_TRUE(heard(SFX_FOOD_TO_MUSHROOM));
            break;
        }
        EXPECT_EQ(wallCount, c.walls);
        EXPECT_EQ(foodCount, 0);
        EXPECT_EQ(checkInvariants(), "");
    }
}

// Wall seeds and mushroom generators come in both Deluxe modes, with their
// counts past the bounds and the rolls at 0; never in the basic modes.
TEST_F(ModeRulesTest, SeedsAndGeneratorsComeInTheDeluxeModesOnly)
{
    for (int mode : {MODE_DELUXE, MODE_DELUXE_CASH, MODE_BASIC, MODE_ULTRABASIC}) {
        for (bool generator : {false, true}) {
            SCOPED_TRACE(std::string(modeName(mode)) + (generator ? ", generator" : ", seed"));
            const bool deluxe = mode == MODE_DELUXE || mode == MODE_DELUXE_CASH;
            startIn(mode);
            if (generator) {
                for (int i = 0; i < 10; ++i)
                    setCellTile(2 + i, 4, TILE_POISON_MUSHROOM);
                mushroomCount = 10;
            } else {
                for (int i = 0; i < 4; ++i)
                    putItem(2 + i, 2, ItemKind::BlueWall);
                wallCount = 4;  // as the Deluxe modes would count them
            }
            freeCells = 500;
            foodCooldown = 50;
            boxCountdown = 50;
            seedFor(100, [](int r) { return r == 0; });
            updateItems();
            EXPECT_EQ(countItems(ItemKind::WallSeed), deluxe && !generator ? 1 : 0);
            EXPECT_EQ(seedCount, deluxe && !generator ? 1 : 0);
            EXPECT_EQ(countItems(ItemKind::MushroomGenerator), deluxe && generator ? 1 : 0);
            EXPECT_EQ(generatorActive, deluxe && generator);
        }
    }
}

// A generator goes once the mushrooms fall below ten, in Deluxe Cash as in
// Deluxe.
TEST_F(ModeRulesTest, AGeneratorGoesWithTooFewMushroomsInBothDeluxeModes)
{
    for (int mode : {MODE_DELUXE, MODE_DELUXE_CASH}) {
        for (int mushrooms : {9, 10}) {
            SCOPED_TRACE(std::string(modeName(mode)) + ", " + std::to_string(mushrooms) + " mushrooms");
            startIn(mode);
            putItem(20, 20, ItemKind::MushroomGenerator, 40, 30);
            for (int i = 0; i < mushrooms; ++i)
                setCellTile(2 + i, 4, TILE_POISON_MUSHROOM);
            mushroomCount = mushrooms;
            freeCells = 500;
            foodCooldown = 50;
            boxCountdown = 50;
            soundsPlayed.clear();
            updateItems();
            const bool gone = mushrooms < 10;
            EXPECT_EQ(countItems(ItemKind::MushroomGenerator), gone ? 0 : 1);
            EXPECT_EQ(generatorActive, !gone);
            EXPECT_EQ(arena[20][20].tile, gone ? TILE_NONE : TILE_MUSHROOM_GENERATOR);
            EXPECT_EQ(heard(SFX_GENERATOR_GONE), gone);
        }
    }
}

// Boxes come in both Deluxe modes, coins in Deluxe Cash, whatever the
// snake holds; the basic modes never count down to a box.
TEST_F(ModeRulesTest, BoxesByMode)
{
    for (int mode : {MODE_DELUXE, MODE_DELUXE_CASH, MODE_BASIC, MODE_ULTRABASIC}) {
        SCOPED_TRACE(modeName(mode));
        const bool boxes = mode == MODE_DELUXE || mode == MODE_DELUXE_CASH;
        startIn(mode);
        EXPECT_EQ(boxCountdown >= 85 && boxCountdown <= 184, boxes) << boxCountdown;
        if (!boxes) {
            EXPECT_EQ(boxCountdown, -1);
        }
        // Everything a Deluxe box could hold is full.
        shields = 5;
        bombParts = 3;
        reversePower = 1;
        int seen = 0;
        for (int i = 0; i < 400; ++i) {
            freeCells = 500;
            foodCooldown = 50;
            if (boxes)
                boxCountdown = 0;
            updateItems();
            // Each box is looked at and taken away, so that the next one
            // comes on an empty arena.
            while (Item* box = items) {
                ++seen;
                if (mode == MODE_DELUXE_CASH) {
                    EXPECT_EQ(box->kind, ItemKind::Coin);
                } else {
                    EXPECT_NE(box->kind, ItemKind::Coin);
                    EXPECT_NE(box->kind, ItemKind::Shield);
                    EXPECT_NE(box->kind, ItemKind::BombPart);
                    EXPECT_NE(box->kind, ItemKind::ReversePower);
                }
                setCellTile(box->x, box->y, TILE_NONE);
                removeItem(box);
            }
        }
        EXPECT_EQ(seen > 0, boxes);
        if (!boxes) {
            EXPECT_EQ(items, nullptr);
        }
    }
}

// Food comes beside food already on the arena, up to three, in every mode
// but UltraBasic, which has one at a time.
TEST_F(ModeRulesTest, FoodBesideFoodInEveryModeButUltraBasic)
{
    for (int mode : {MODE_DELUXE, MODE_DELUXE_CASH, MODE_BASIC, MODE_ULTRABASIC}) {
        for (int onArena : {1, 2}) {
            SCOPED_TRACE(std::string(modeName(mode)) + ", " + std::to_string(onArena) + " on the arena");
            startIn(mode);
            for (int i = 0; i < onArena; ++i)
                putItem(3 + i, 3, ItemKind::Food, 2, -1);
            freeCells = 500;
            foodCooldown = 0;
            boxCountdown = 50;
            seedFor(100, [](int r) { return r == 0; });  // within every chance but the last
            updateItems();
            const bool more = mode != MODE_ULTRABASIC;
            EXPECT_EQ(foodCount, onArena + (more ? 1 : 0));
            EXPECT_EQ(countItems(ItemKind::Food) + countItems(ItemKind::Megafood), foodCount);
        }
    }
}

// The survival score runs every second in every mode but UltraBasic, and
// is removed again at the end only where it was installed.
TEST_F(ModeRulesTest, SurvivalScoreInEveryModeButUltraBasic)
{
    for (int mode : {MODE_DELUXE, MODE_DELUXE_CASH, MODE_BASIC, MODE_ULTRABASIC}) {
        SCOPED_TRACE(modeName(mode));
        const bool survival = mode != MODE_ULTRABASIC;
        startIn(mode);
        showFps = false;
        installGameTimers();
        EXPECT_EQ(installedTimers.count(addSurvivalScore), survival ? 1u : 0u);
        if (survival) {
            EXPECT_EQ(installedTimers[addSurvivalScore], 1193181);
        }
        timerEvents.clear();
        removeGameTimers();
        const bool removed = std::any_of(timerEvents.begin(), timerEvents.end(),
                                         [](const auto& e) { return e.second == addSurvivalScore; });
        EXPECT_EQ(removed, survival);
        EXPECT_TRUE(installedTimers.empty());
    }
}

}  // namespace
