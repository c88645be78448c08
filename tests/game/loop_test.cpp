// The start of a game, the order of a logic tick, and the game's timers.
#include "game_fixture.h"
#include "LogFile.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "hiscore/lists.h"

namespace {

TEST_F(GameTest, StartValuesOfEveryMode)
{
    struct {
        int mode, livesSetting;
        int shields, cash, extraLives;
        bool boxes;
    } cases[] = {
        {MODE_DELUXE, 1, 1, 0, 0, true},
        {MODE_DELUXE_CASH, 3, 0, 1, 2, true},
        {MODE_BASIC, 3, 0, 0, 2, false},
        {MODE_ULTRABASIC, 1, 0, 0, 0, false},
    };
    for (auto& c : cases) {
        // Leftovers of a previous game must not survive the start.
        score = 77;
        multiplier = 3;
        growthFactor = 2.0f;
        pendingGrowth = 4;
        message = 5;
        messagePoints = 9;
        reverseRequested = true;
        // The first box is 85 cell steps away, and as many more as the game's first roll.
        srand(1234);
        const int firstRoll = rand() % 100;
        srand(1234);
        startGame(c.mode, c.mode == MODE_ULTRABASIC ? 1 : 0, true, c.livesSetting);
        EXPECT_EQ(shields, c.shields) << c.mode;
        EXPECT_EQ(cash, c.cash) << c.mode;
        EXPECT_EQ(extraLives, c.extraLives) << c.mode;
        if (c.boxes) {
            EXPECT_EQ(boxCountdown, 85 + firstRoll) << c.mode;
        } else {
            EXPECT_EQ(boxCountdown, -1) << c.mode;
        }
        EXPECT_EQ(score, 0u);
        EXPECT_EQ(snakeLength, 5);
        EXPECT_EQ(pendingGrowth, 0);
        EXPECT_EQ(direction, DIR_LEFT);
        EXPECT_EQ(nextDirection, DIR_LEFT);
        EXPECT_EQ(multiplier, 1);
        EXPECT_EQ(growthFactor, 1.0f);
        EXPECT_EQ(dietPillTimer, 0);
        EXPECT_EQ(antidoteTimer, -1);
        EXPECT_EQ(invulnerableTimer, -1);
        EXPECT_EQ(poisonTimer, -1);
        EXPECT_EQ(multiplierTimer, -1);
        EXPECT_EQ(bombParts, 0);
        EXPECT_EQ(reversePower, 0);
        EXPECT_FALSE(reverseRequested);
        EXPECT_FALSE(dying);
        EXPECT_EQ(message, 0);
        EXPECT_EQ(messagePoints, 0);
        EXPECT_EQ(items, nullptr);
        EXPECT_EQ(subStep, 0);
        EXPECT_EQ(stepCounter, 0);
        EXPECT_EQ(hiscorePlace, 0);
        ASSERT_NE(currentHiscoreList, nullptr);
        EXPECT_EQ(currentHiscoreList->modeId, c.mode);
        EXPECT_EQ(checkInvariants(), "");
    }
}

TEST_F(GameTest, BorderRingHoldsTheWallOnlyWithBorders)
{
    startGame(MODE_DELUXE, 2, true);
    EXPECT_EQ(countTiles(TILE_BLUE_WALL), 2 * 32 + 2 * 18);
    EXPECT_EQ(items, nullptr);
    startGame(MODE_DELUXE, 2, false);
    EXPECT_EQ(countTiles(TILE_BLUE_WALL), 0);
    EXPECT_TRUE(arena[0][0].dirty);
    EXPECT_TRUE(arena[arenaWidth - 1][arenaHeight - 1].dirty);
    EXPECT_FALSE(arena[1][1].dirty);
}

TEST_F(GameTest, HiscoreListOfTheSettingsIsFoundOrAdded)
{
    startGame(MODE_BASIC, 0, false, 3);
    HiscoreList* first = currentHiscoreList;
    EXPECT_EQ(hiscoreLists, first);
    first->entries[0].score = 10;
    startGame(MODE_BASIC, 0, false, 3);
    EXPECT_EQ(currentHiscoreList, first);
    EXPECT_EQ(hiscorePlace, 1);
    startGame(MODE_DELUXE, 0, false, 3);
    EXPECT_NE(currentHiscoreList, first);
    EXPECT_EQ(first->next, currentHiscoreList);
}

// Among lists that differ from the game's settings in one field each, and a
// second list of its own settings further on, the game plays for the first
// of its settings: the place it starts from is that list's.
TEST_F(GameTest, TheListPlayedIsTheFirstOfItsSettingsAmongSeveral)
{
    const struct {
        int modeId, arenaSize;
        bool borders;
        int lives, speed, rowsWithPoints;
    } chain[] = {
        {MODE_BASIC, 0, false, 3, 1, 7},       {MODE_BASIC, 0, true, 3, 2, 6},
        {MODE_DELUXE, 0, false, 3, 2, 8},      {MODE_BASIC, 1, false, 3, 2, 9},
        {MODE_BASIC, 0, false, 1, 2, 4},       {MODE_BASIC, 0, false, 3, 2, 3},  // the game's
        {MODE_BASIC, 0, false, 3, 2, 5},                                         // the game's again
        {MODE_DELUXE_CASH, 0, false, 3, 2, 2},
    };
    HiscoreList* played = nullptr;
    for (const auto& l : chain) {
        HiscoreList* list = addHiscoreList(l.modeId, l.arenaSize, l.borders, l.lives, l.speed, hiscoreLists);
        if (!hiscoreLists)
            hiscoreLists = list;
        if (l.rowsWithPoints == 3)
            played = list;
        for (int i = 0; i < l.rowsWithPoints; ++i)
            list->entries[i].score = uint32_t(1000 - 10 * i);
    }
    startGame(MODE_BASIC, 0, false, 3);
    EXPECT_EQ(currentHiscoreList, played);
    EXPECT_EQ(hiscorePlace, 3);
    int lists = 0;
    for (HiscoreList* l = hiscoreLists; l; l = l->next)
        ++lists;
    EXPECT_EQ(lists, 8);
}

TEST_F(GameTest, BorderRingCostsALifeEvenWhileInvulnerable)
{
    startGame(MODE_DELUXE);
    layChain({{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}});
    invulnerableTimer = 500;
    EXPECT_FALSE(moveOnce());
}

TEST_F(GameTest, ItemsAgeOnEveryEighthTick)
{
    startGame(MODE_BASIC);
    Item* food = putItem(3, 3, ItemKind::Food, 2, 50);
    ASSERT_TRUE(ticks(7));
    EXPECT_EQ(food->lifetime, 50);
    ASSERT_TRUE(tick());
    EXPECT_EQ(food->lifetime, 49);
    // The count starts again from the update: seven more ticks, then the next.
    ASSERT_TRUE(ticks(7));
    EXPECT_EQ(food->lifetime, 49);
    ASSERT_TRUE(tick());
    EXPECT_EQ(food->lifetime, 48);
}

TEST_F(GameTest, FirstTickCountsOnlyThisGamesFrameTicks)
{
    startGame(MODE_BASIC);
    frameTicks = 3;
    ASSERT_TRUE(tick());
    EXPECT_EQ(frameDelta, 3);
    frameTicks = 5;
    ASSERT_TRUE(tick());
    EXPECT_EQ(frameDelta, 2);
    // The next game starts its frame count again.
    startGame(MODE_BASIC);
    frameTicks = 1;
    ASSERT_TRUE(tick());
    EXPECT_EQ(frameDelta, 1);
}

TEST_F(GameTest, TimersRemovedInOrderAndNoSurvivalScoreInUltraBasic)
{
    startGame(MODE_DELUXE);
    showFps = true;
    installGameTimers();
    EXPECT_TRUE(gameTimersInstalled);
    EXPECT_EQ(installedTimers[incrementTickCounter], 17045);
    EXPECT_EQ(installedTimers[incrementPlaySeconds], 1193181);
    EXPECT_EQ(installedTimers[incrementFrameTicks], 17045);
    EXPECT_EQ(installedTimers[addSurvivalScore], 1193181);
    EXPECT_EQ(installedTimers[updateFpsCounter], 1193181);
    timerEvents.clear();
    removeGameTimers();
    EXPECT_FALSE(gameTimersInstalled);
    const std::vector<std::pair<char, TimerCallback>> expected = {{'-', incrementTickCounter},
                                                                  {'-', updateFpsCounter},
                                                                  {'-', incrementPlaySeconds},
                                                                  {'-', incrementFrameTicks},
                                                                  {'-', addSurvivalScore}};
    EXPECT_EQ(timerEvents, expected);
    EXPECT_TRUE(installedTimers.empty());

    showFps = false;
    gameSpeed = 4;
    startGame(MODE_ULTRABASIC, 1);
    gameSpeed = 4;
    installGameTimers();
    EXPECT_EQ(installedTimers.count(addSurvivalScore), 0u);
    EXPECT_EQ(installedTimers[incrementTickCounter], 13257);
    timerEvents.clear();
    removeGameTimers();
    for (auto& e : timerEvents)
        EXPECT_NE(e.second, addSurvivalScore);
}

// Each game speed ticks at its own rate: 60, 70, 80 or 90 logic ticks a
// second in the library's timer units.
TEST_F(GameTest, TheTickTimerRunsAtTheRateOfTheGameSpeed)
{
    const struct {
        int speed;
        long period;
    } cases[] = {{1, 19886}, {2, 17045}, {3, 14914}, {4, 13257}};
    for (const auto& c : cases) {
        startGame(MODE_BASIC);
        gameSpeed = c.speed;
        installGameTimers();
        EXPECT_EQ(installedTimers[incrementTickCounter], c.period) << "speed " << c.speed;
        removeGameTimers();
    }
}

// A timer the library refuses would leave the play loop polling a counter
// that never rises: the game ends through its assertion instead.
TEST_F(GameTest, ARefusedTimerEndsTheGameInsteadOfWaitingForever)
{
    startGame(MODE_BASIC);
    timersRefused = true;
    EXPECT_THROW(installGameTimers(), vemo::ExceptionBase);
    EXPECT_FALSE(gameTimersInstalled);
    timersRefused = false;
}

TEST_F(GameTest, TimerCallbacksRaiseTheirCounters)
{
    tickCounter = 0;
    playSeconds = 0;
    frameTicks = 0;
    incrementTickCounter();
    incrementTickCounter();
    incrementPlaySeconds();
    incrementFrameTicks();
    EXPECT_EQ(tickCounter, 2);
    EXPECT_EQ(playSeconds, 1);
    EXPECT_EQ(frameTicks, 1);
    frameCount = 42;
    updateFpsCounter();
    EXPECT_EQ(fps, 42);
    EXPECT_EQ(frameCount, 0);
}

TEST(GameOverScreenshotTest, BySettingAndPlace)
{
    struct {
        int mode, place;
        bool taken;
    } cases[] = {
        {0, 0, false},  {1, 0, true},  {1, 1, false}, {2, 0, true},   {2, 19, true},
        {2, 20, false}, {3, 20, true}, {4, 0, false}, {-1, 0, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(wantsGameOverScreenshot(c.mode, c.place), c.taken) << c.mode << " at " << c.place;
}

TEST_F(GameTest, GameOverTickSkipsTheStatusLine)
{
    startGame(MODE_BASIC);
    putItem(aheadX(), aheadY(), ItemKind::GreyWall);
    hiscorePlace = 1;
    currentHiscoreList->entries[0].score = 1;
    score = 50;
    EXPECT_FALSE(tick());
    EXPECT_EQ(hiscorePlace, 1);  // the place is not moved on the last tick
}

// The survival point of the last second can come after the last status-line
// update: the place a game ends with is the one its final score earns.
TEST_F(GameTest, TheGameEndsWithThePlaceOfItsFinalScore)
{
    struct Case {
        const char* what;
        int filled;  // entries with scores, from 1000 down in steps of 500 then 1
        uint32_t scoreBefore;
        int placeBefore, placeAfter;
    };
    const Case cases[] = {
        {"passes the entry above", 2, 500, 2, 1},
        {"passes the last entry of a full list", HISCORE_ROWS, 1, HISCORE_ROWS, HISCORE_ROWS - 1},
        {"ties the entry above", 3, 498, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startGame(MODE_DELUXE);
        installGameTimers();
        for (int i = 0; i < HISCORE_ROWS; ++i)
            currentHiscoreList->entries[i].score = 0;
        // 1000, 500, then scores that fall by one down to a full list's 2.
        for (int i = 0; i < c.filled; ++i)
            currentHiscoreList->entries[i].score = i == 0 ? 1000 : i == 1 ? 500 : uint32_t(500 - i + 1);
        if (c.filled == HISCORE_ROWS)
            currentHiscoreList->entries[HISCORE_ROWS - 1].score = 1;
        score = c.scoreBefore;
        hiscorePlace = c.placeBefore;
        updateStatusLine();
        ASSERT_EQ(hiscorePlace, c.placeBefore);
        // The 1 Hz timer adds its point before the timers are gone.
        addSurvivalScore();
        ASSERT_EQ(score.load(), c.scoreBefore + 1);
        endGameTimers();
        EXPECT_FALSE(gameTimersInstalled);
        EXPECT_TRUE(installedTimers.empty());
        EXPECT_EQ(hiscorePlace, c.placeAfter);
    }
}

// The place a game ends with, from the list as it stood at the start and the
// final score, decides what follows: the name entry, the fade, the save.
TEST_F(GameTest, WhatFollowsTheGameFollowsFromItsPlace)
{
    struct Case {
        const char* what;
        int filled;  // rows with scores, from 1000 down in steps of 10
        uint32_t finalScore;
        bool saveAfterEachHiscore;
        int place;
        bool enterName, fadeOut, save;
    };
    const Case cases[] = {
        {"below a full list", HISCORE_ROWS, 800, true, HISCORE_ROWS, false, true, false},
        {"level with the last row of a full list", HISCORE_ROWS, 810, true, HISCORE_ROWS, false, true, false},
        {"above the last row of a full list", HISCORE_ROWS, 811, true, HISCORE_ROWS - 1, true, false, true},
        {"above the last row, the lists saved only at exit", HISCORE_ROWS, 811, false, HISCORE_ROWS - 1, true, false,
         false},
        {"above every row", HISCORE_ROWS, 2000, true, 0, true, false, true},
        {"below every row of a list with room", 3, 5, true, 3, true, false, true},
        {"no points on a list with room", 3, 0, true, 3, false, true, false},
        {"no points on an empty list", 0, 0, true, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startGame(MODE_DELUXE);
        for (int i = 0; i < HISCORE_ROWS; ++i)
            currentHiscoreList->entries[i].score = i < c.filled ? uint32_t(1000 - 10 * i) : 0;
        startGame(MODE_DELUXE);  // the same list, as the next game finds it
        installGameTimers();
        score = c.finalScore;
        endGameTimers();
        EXPECT_EQ(hiscorePlace, c.place);
        const AfterGame next = afterGame(hiscorePlace, score.load(), c.saveAfterEachHiscore);
        EXPECT_EQ(next.enterName, c.enterName);
        EXPECT_EQ(!next.enterName, c.fadeOut);
        EXPECT_EQ(next.save, c.save);
    }
}

}  // namespace
