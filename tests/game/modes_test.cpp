// The four modes in menu order, the settings at program start and the tables.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game_fixture.h"

namespace {

// Each test starts from freshly initialised game state and ends with destroyGameModes, so the mode
// list a test reads is the one that initGameState made for it.
class ModesTest : public ::testing::Test {
protected:
    void SetUp() override { initGameState(); }
    void TearDown() override { destroyGameModes(); }
};

TEST_F(ModesTest, FourModesInMenuOrder)
{
    struct {
        int id;
        const char* name;
        int fixedLives, maxSize, minSize, fixedBorders;
    } expected[] = {
        {0, "Deluxe", 0, 4, 0, 0},
        {3, "Deluxe Cash", 0, 4, 0, 0},
        {1, "Basic", 1, 0, 0, 0},
        {2, "UltraBasic", 1, 1, 1, 1},
    };
    // Walks the list from its head by next, checking that each prev points back to the mode just
    // visited; ids come out as 0, 3, 1, 2, so menu order is not id order.
    GameMode* mode = gameModes;
    GameMode* prev = nullptr;
    for (auto& e : expected) {
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->id, e.id);
        EXPECT_STREQ(mode->name, e.name);
        EXPECT_EQ(mode->fixedLives, e.fixedLives);
        EXPECT_EQ(mode->maxArenaSize, e.maxSize);
        EXPECT_EQ(mode->minArenaSize, e.minSize);
        EXPECT_EQ(mode->fixedBorders, e.fixedBorders);
        EXPECT_EQ(mode->prev, prev);
        prev = mode;
        mode = mode->next;
    }
    // Null after the fourth entry means the list holds exactly these four modes.
    EXPECT_EQ(mode, nullptr);
}

TEST_F(ModesTest, SettingsAtProgramStart)
{
    EXPECT_EQ(gameMode, gameModes);
    EXPECT_STREQ(gameMode->name, "Deluxe");
    EXPECT_EQ(arenaSize, 0);
    EXPECT_TRUE(borders);
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(gameSpeed, 2);
    EXPECT_FALSE(showFps);
    EXPECT_EQ(textureCycle, 0);
    EXPECT_EQ(currentHiscoreList, nullptr);
}

TEST_F(ModesTest, TablesBuiltAtStart)
{
    EXPECT_EQ(panTable[0], 0);
    EXPECT_EQ(panTable[1], 6);
    EXPECT_EQ(panTable[39], 234);
    const int chances[4] = {9, 3, 1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(foodChance[i], chances[i]);
}

// Plain test with no fixture, so each seed pairs its own initGameState with destroyGameModes
// before the next seed starts.
TEST(TextureOrderTest, EveryRunIsAPermutationOfTheFiveTextures)
{
    for (unsigned seed : {1u, 2u, 7u, 1234u, 99999u}) {
        srand(seed);
        initGameState();
        // Sorting a copy leaves the live order untouched; the sorted copy must read 0, 1, 2, 3, 4,
        // meaning each index appears once and none is missing.
        int sorted[TEXTURE_ORDER_SIZE];
        std::copy(textureOrder, textureOrder + TEXTURE_ORDER_SIZE, sorted);
        std::sort(sorted, sorted + TEXTURE_ORDER_SIZE);
        for (int i = 0; i < TEXTURE_ORDER_SIZE; ++i)
            EXPECT_EQ(sorted[i], i) << "seed " << seed;
        destroyGameModes();
    }
}

TEST(TextureOrderTest, FixedSeedsGiveTheirOwnOrders)
{
    // rand() % 6 until each of 0-4 has come up once: 5 and repeats are drawn again.
    const struct {
        unsigned seed;
        int order[TEXTURE_ORDER_SIZE];
    } cases[] = {
        {1u, {1, 4, 3, 0, 2}},    {5u, {1, 0, 2, 4, 3}},     {7u, {3, 1, 2, 0, 4}},
        {1234u, {0, 3, 4, 1, 2}}, {99999u, {2, 1, 4, 0, 3}},
    };
    for (const auto& c : cases) {
        // The order is drawn inside initGameState, so the seed has to be set before it for the
        // expected order to repeat.
        srand(c.seed);
        initGameState();
        EXPECT_EQ(std::vector<int>(textureOrder, textureOrder + TEXTURE_ORDER_SIZE),
                  std::vector<int>(c.order, c.order + TEXTURE_ORDER_SIZE))
            << "seed " << c.seed;
        destroyGameModes();
    }
}

}  // namespace
