// What a new game starts from, whatever the game before it left behind:
// every part of the per-game state is set afresh, in every mode and with
// either Lives setting, while the few things meant to last from one game to
// the next (the latches, the frame-rate counter, the texture cycle) do.
#include "game_fixture.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "hiscore/lists.h"
#include "main/datafiles.h"

namespace {

class NewGameTest : public GameTest {
protected:
    void startIn(int mode, int livesSetting) { startGame(mode, mode == MODE_ULTRABASIC ? 1 : 0, true, livesSetting); }

    void hold(std::initializer_list<int> keys)
    {
        std::fill(std::begin(fakeKeys), std::end(fakeKeys), false);
        for (int k : keys)
            fakeKeys[k] = true;
    }

    // Every per-game value away from where a game starts, as a game played
    // long enough could leave it.
    static void leaveEverythingChanged()
    {
        score = 4321;
        playSeconds = 77;
        hiscorePlace = 7;
        snakeLength = 23;
        pendingGrowth = 6;
        direction = DIR_UP;
        nextDirection = DIR_RIGHT;
        subStep = 5;
        stepCounter = 6;
        dying = true;
        extraLives = 1;
        invulnerableTimer = 300;
        antidoteTimer = 200;
        poisonTimer = 100;
        multiplierTimer = 400;
        dietPillTimer = 500;
        multiplier = 3;
        growthFactor = 2.0f;
        bombParts = 2;
        reversePower = 1;
        shields = 4;
        cash = 5;
        reverseRequested = true;
        foodCount = 3;
        foodCooldown = 12;
        wallCount = 7;
        seedCount = 2;
        mushroomCount = 11;
        generatorActive = true;
        boxCountdown = 3;
        message = MSG_TAIL_BITE;
        messageFresh = true;
        messageTimer = 20;
        youShown = true;
        tickCounter = 9;
        frameTicks = 500;
        lastFrameTicks = 490;
    }

    // The state of a game just set up for `mode` and the Lives setting.
    static void expectFreshGame(int mode, int livesSetting)
    {
        const bool deluxe = mode == MODE_DELUXE || mode == MODE_DELUXE_CASH;
        EXPECT_EQ(score, 0u);
        EXPECT_EQ(playSeconds, 0);
        EXPECT_EQ(snakeLength, 5);
        EXPECT_EQ(pendingGrowth, 0);
        EXPECT_EQ(direction, DIR_LEFT);
        EXPECT_EQ(nextDirection, DIR_LEFT);
        EXPECT_EQ(subStep, 0);
        EXPECT_EQ(stepCounter, 0);
        EXPECT_FALSE(dying);
        EXPECT_EQ(extraLives, livesSetting == 3 ? 2 : 0);
        EXPECT_EQ(invulnerableTimer, -1);
        EXPECT_EQ(antidoteTimer, -1);
        EXPECT_EQ(poisonTimer, -1);
        EXPECT_EQ(multiplierTimer, -1);
        EXPECT_EQ(dietPillTimer, 0);
        EXPECT_EQ(multiplier, 1);
        EXPECT_EQ(bombParts, 0);
        EXPECT_EQ(reversePower, 0);
        EXPECT_EQ(shields, mode == MODE_DELUXE ? 1 : 0);
        if (mode == MODE_DELUXE_CASH) {
            EXPECT_EQ(cash, 1);
        } else {
            // Unused there; a coin that stayed would still pass a blue wall
            // should the rule ever look at it.
            EXPECT_EQ(cash, 0);
        }
        EXPECT_FALSE(reverseRequested);
        EXPECT_EQ(items, nullptr);
        EXPECT_EQ(foodCount, 0);
        EXPECT_EQ(foodCooldown, 0);
        EXPECT_EQ(wallCount, 0);
        EXPECT_EQ(seedCount, 0);
        EXPECT_EQ(mushroomCount, 0);
        EXPECT_FALSE(generatorActive);
        if (deluxe) {
            EXPECT_GE(boxCountdown, 85);
            EXPECT_LE(boxCountdown, 184);
        } else {
            EXPECT_EQ(boxCountdown, -1);
        }
        EXPECT_EQ(message, 0);
        EXPECT_FALSE(messageFresh);
        EXPECT_FALSE(youShown);
        EXPECT_EQ(tickCounter, 0);
        EXPECT_EQ(frameTicks, 0);
        EXPECT_EQ(lastFrameTicks, 0);
        ASSERT_NE(currentHiscoreList, nullptr);
        EXPECT_EQ(hiscorePlace, 0);  // every list of these tests is empty
        EXPECT_EQ(currentHiscoreList->modeId, mode);
        EXPECT_EQ(currentHiscoreList->lives, livesSetting);
        // Only the border ring and the five start cells hold anything.
        int taken = 0;
        for (int x = 0; x < arenaWidth; ++x)
            for (int y = 0; y < arenaHeight; ++y)
                taken += arena[x][y].tile != TILE_NONE;
        EXPECT_EQ(taken, 2 * (arenaWidth + arenaHeight) - 4 + 5);
        EXPECT_EQ(checkInvariants(), "");
    }
};

TEST_F(NewGameTest, EveryLeftoverIsSetAfresh)
{
    for (int mode : {MODE_DELUXE, MODE_DELUXE_CASH, MODE_BASIC, MODE_ULTRABASIC}) {
        for (int livesSetting : {1, 3}) {
            SCOPED_TRACE(std::string(modeName(mode)) + ", lives " + std::to_string(livesSetting));
            startIn(mode, livesSetting);
            leaveEverythingChanged();
            startIn(mode, livesSetting);
            expectFreshGame(mode, livesSetting);
        }
    }
}

// The leftovers show in play: a game set up after another starts its first
// tick with a cell step to the left, brings the first food by the odds of
// an empty arena, and scores nothing twice.
TEST_F(NewGameTest, TheFirstTicksOfTheNextGamePlayAsTheFirstGamesDid)
{
    const auto firstTicks = [this](bool leftovers) {
        srand(5);
        startIn(MODE_DELUXE, 3);
        if (leftovers)
            leaveEverythingChanged();
        startIn(MODE_DELUXE, 3);
        srand(99);
        hold({});
        std::string trace;
        for (int i = 0; i < 8 * 60; ++i) {
            if (!tick())
                break;
            if (i % 8 == 0)
                trace += std::to_string(snakeHead->x) + "," + std::to_string(snakeHead->y) + ":" +
                         std::to_string(score) + ":" + std::to_string(snakeLength) + ":" + std::to_string(foodCount) +
                         ":" + std::to_string(message) + " ";
        }
        return trace;
    };
    const std::string first = firstTicks(false);
    EXPECT_EQ(firstTicks(true), first);
}

// A whole game played to a changed state, then a new one in each mode.
TEST_F(NewGameTest, AfterAPlayedGameEachModeStartsAfresh)
{
    for (int next : {MODE_DELUXE, MODE_DELUXE_CASH, MODE_BASIC, MODE_ULTRABASIC}) {
        SCOPED_TRACE(std::string("then ") + modeName(next));
        startIn(MODE_DELUXE_CASH, 3);
        // Coins, then the shop: an antidote, a diet pill and a multiplier.
        cash = 6;
        hold({KEY_A});
        ASSERT_TRUE(tick());
        hold({KEY_D});
        ASSERT_TRUE(tick());
        hold({KEY_X});
        ASSERT_TRUE(tick());
        hold({});
        // Food and a wall ahead of the snake; then a few cell steps later a
        // life lost to a grey wall.
        int x = snakeHead->x - 1, y = snakeHead->y;
        putItem(x - 1, y, ItemKind::Food, 6, 50);
        putItem(x - 3, y, ItemKind::GreyWall);
        arena[10][3].tile = TILE_POISON_MUSHROOM;
        ++mushroomCount;
        putItem(12, 3, ItemKind::WallSeed, 2, 10);
        for (int i = 0; i < 8 * 5 + 3; ++i)
            ASSERT_TRUE(tick());
        ASSERT_NE(score, 0u);
        ASSERT_NE(extraLives, 2);
        ASSERT_NE(dietPillTimer, 0);
        ASSERT_NE(stepCounter, 0);
        ASSERT_NE(subStep, 0);
        ASSERT_NE(items, nullptr);
        startIn(next, 1);
        expectFreshGame(next, 1);
    }
}

// The latches, the frame-rate counter and the texture cycle belong to the
// program run, not to one game.
TEST_F(NewGameTest, WhatLastsFromOneGameToTheNext)
{
    startIn(MODE_DELUXE, 1);
    lastTurnKey = 4;
    lastActionKey = CONTROL_BUY_LIFE;
    showFps = true;
    textureCycle = 3;
    startIn(MODE_BASIC, 1);
    EXPECT_EQ(lastTurnKey, 4);
    EXPECT_EQ(lastActionKey, CONTROL_BUY_LIFE);
    EXPECT_TRUE(showFps);
    EXPECT_EQ(textureCycle, 3);
    showFps = false;
}

}  // namespace
