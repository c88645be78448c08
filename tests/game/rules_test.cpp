// What the head meets: every item kind and mushroom under the states that
// change its effect, as score, growth, length, counters, sound and message.
#include "head_meets.h"
#include "game_fixture.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "main/datafiles.h"

namespace {

// A message value of 0 is what a fresh game starts with, so it marks a step that leaves no
// message.
constexpr int NO_MESSAGE = 0;

// One step of the head onto an item or mushroom. For a MUSHROOM row, value holds the mushroom
// tile. setup runs after the game starts and before the item is laid ahead of the head. points is
// the change in score, and a message of ANY leaves the message to check. check tests whatever the
// other fields cannot express. A row with alive set to false only expects the step to end the
// game.
struct RuleCase {
    const char* name;
    int mode;
    int kind;
    int value;
    void (*setup)(GameTest&);
    long points;
    int growth;
    int length;
    int sound;
    int message;
    bool (*check)(GameTest&);
    int livesSetting = 1;
    bool alive = true;
};

// Food scores ten times its value. For value 9 that gives 90 points and growth 9. A doubler makes
// this 180 points and growth 13, since 9 × 1.5 = 13.5 with the half dropped. A tripler makes it
// 270 and 18. Megafood 15 with a tripler gives 15 × 10 × 3 = 450 and growth 30. Every timer an
// item starts is set to 1050. In the rows where a life is lost, lives setting 3 leaves one extra
// life, 525 ticks of invulnerability and a 72-tick message.
const RuleCase ruleCases[] = {
    {"diet pill", MODE_DELUXE, ItemKind::DietPill, 0, none, 0, 0, 5, SFX_DIET_PILL, MSG_DIET_PILL,
     [](GameTest &) { return dietPillTimer == 1050; }},
    {"bomb part", MODE_DELUXE, ItemKind::BombPart, 0, none, 0, 0, 5, SFX_BOMB_PART, MSG_BOMB_PART,
     [](GameTest &) { return bombParts == 1; }},
    {"third bomb part", MODE_DELUXE, ItemKind::BombPart, 0, [](GameTest &) { bombParts = 2; }, 0, 0, 5,
     SFX_BOMB_PART, MSG_BOMB_ASSEMBLED, [](GameTest &) { return bombParts == 3; }},
    {"candy surprise", MODE_DELUXE, ItemKind::CandySurprise, 0, none, 0, 0, 5, SFX_CANDY_CANES, MSG_CANDY_CANES,
     [](GameTest &t) { return canes(t) >= 4 && canes(t) <= 8; }},
    {"antidote cures poison", MODE_DELUXE, ItemKind::Antidote, 0, poisoned, 0, 0, 5, SFX_ANTIDOTE, MSG_ANTIDOTE,
     [](GameTest &) { return antidoteTimer == 1050 && poisonTimer == -1 && invulnerableTimer == -1; }},
    {"antidote while invulnerable showers canes", MODE_DELUXE, ItemKind::Antidote, 0, invulnerable, 0, 0, 5,
     SFX_CANDY_CANES, MSG_CANDY_CANES,
     [](GameTest &t) { return antidoteTimer == -1 && invulnerableTimer == 100 && canes(t) >= 4; }},
    {"shield", MODE_DELUXE, ItemKind::Shield, 0, [](GameTest &) { shields = 2; }, 0, 0, 5, SFX_SHIELD, MSG_SHIELD,
     [](GameTest &) { return shields == 3; }},
    {"reverse power", MODE_DELUXE, ItemKind::ReversePower, 0, none, 0, 0, 5, SFX_REVERSE_POWER,
     MSG_REVERSE_POWER, [](GameTest &) { return reversePower == 1; }},
    {"multiplier", MODE_DELUXE, ItemKind::Multiplier, 0, none, 0, 0, 5, SFX_MULTIPLIER, ANY,
     [](GameTest &) {
         // With the roll left free, either outcome passes, but each must come with its own
         // growthFactor and message. The roll-66 and roll-67 rows below fix which side of the
         // bound each value falls on.
         return multiplierTimer == 1050 &&
                ((multiplier == 2 && growthFactor == 1.5f && message == MSG_DOUBLER) ||
                 (multiplier == 3 && growthFactor == 2.0f && message == MSG_TRIPLER));
     }},
    {"multiplier roll 66 doubles", MODE_DELUXE, ItemKind::Multiplier, 0, rollIs<66>, 0, 0, 5, SFX_MULTIPLIER,
     MSG_DOUBLER, [](GameTest &) { return multiplier == 2 && growthFactor == 1.5f; }},
    {"multiplier roll 67 triples", MODE_DELUXE, ItemKind::Multiplier, 0, rollIs<67>, 0, 0, 5, SFX_MULTIPLIER,
     MSG_TRIPLER, [](GameTest &) { return multiplier == 3 && growthFactor == 2.0f; }},
    {"food", MODE_DELUXE, ItemKind::Food, 9, none, 90, 9, 5, SFX_EAT, NO_MESSAGE,
     [](GameTest &) { return foodCount == 0; }},
    {"food with a doubler", MODE_DELUXE, ItemKind::Food, 9, doubler, 180, 13, 5, SFX_EAT, NO_MESSAGE, always},
    {"food with a tripler", MODE_DELUXE, ItemKind::Food, 9, tripler, 270, 18, 5, SFX_EAT, NO_MESSAGE, always},
    {"food under a diet pill at length 5", MODE_DELUXE, ItemKind::Food, 9, dietPill, 90, 0, 5, SFX_SHRINK,
     NO_MESSAGE, always},
    {"food under a diet pill and a doubler", MODE_DELUXE, ItemKind::Food, 9,
     [](GameTest &t) {
         // Twenty cells in row 14 give the snake length to lose. The row expects length 7 and a
         // chain of 8 after the step, with 180 points from the doubler and no growth.
         std::vector<std::pair<int, int>> cells;
         for (int x = 10; x < 30; ++x)
             cells.emplace_back(x, 14);
         t.layChain(cells);
         dietPill(t);
         doubler(t);
     },
     180, 0, 7, SFX_SHRINK, NO_MESSAGE, [](GameTest &t) { return t.chainLength() == 8; }},
    {"food is not changed by protection", MODE_BASIC, ItemKind::Food, 4, antidote, 40, 4, 5, SFX_EAT,
     NO_MESSAGE, always},
    {"candy cane with a doubler", MODE_DELUXE, ItemKind::CandyCane, 0, doubler, 100, 1, 5, SFX_CHANGE,
     NO_MESSAGE, always},
    {"blue wall while invulnerable", MODE_DELUXE, ItemKind::BlueWall, 0, invulnerable, 0, 0, 5, SFX_BUMP,
     NO_MESSAGE, [](GameTest &) { return wallCount == 0 && shields == 1 && !dying; }},
    {"blue wall with a shield", MODE_DELUXE, ItemKind::BlueWall, 0, none, 0, 0, 5, SFX_BUMP, NO_MESSAGE,
     [](GameTest &) { return wallCount == 0 && shields == 0; }},
    {"blue wall with a coin", MODE_DELUXE_CASH, ItemKind::BlueWall, 0, none, 0, 0, 5, SFX_BUMP, NO_MESSAGE,
     [](GameTest &) { return wallCount == 0 && cash == 0; }},
    {"blue wall unprotected costs a life", MODE_DELUXE, ItemKind::BlueWall, 0, noShield, 0, 0, 5,
     SFX_LIFE_LOST, MSG_LIFE_LOST,
     [](GameTest &t) {
         // Lost at length 5: the snake is back in the same tick.
         return invulnerableTimer == 525 && extraLives == 1 && messageTimer == 72 && wallCount == 1 &&
                t.countItems(ItemKind::BlueWall) == 1 && !t.heard(SFX_BUMP);
     },
     3},
    {"blue wall with no extra life ends the game", MODE_DELUXE, ItemKind::BlueWall, 0, noShield, 0, 0, 5, -1,
     NO_MESSAGE, always, 1, false},
    {"blue wall in Basic ends the game", MODE_BASIC, ItemKind::BlueWall, 0, none, 0, 0, 5, -1, NO_MESSAGE,
     always, 1, false},
    {"grey wall while invulnerable", MODE_DELUXE, ItemKind::GreyWall, 0, invulnerable, 0, 0, 5, SFX_BUMP,
     NO_MESSAGE, [](GameTest &t) { return wallCount == 0 && t.countItems(ItemKind::GreyWall) == 0; }},
    {"grey wall under an antidote costs a life", MODE_DELUXE, ItemKind::GreyWall, 0, antidote, 0, 0, 5,
     SFX_LIFE_LOST, MSG_LIFE_LOST,
     [](GameTest &) { return invulnerableTimer == 525 && antidoteTimer == -1 && wallCount == 1; }, 3},
    {"exploding wall while invulnerable", MODE_DELUXE, ItemKind::ExplodingWall, 30,
     [](GameTest &t) {
         // The two walls placed here are the only ones wallCount counts afterward. The exploding
         // wall goes silently, without adding to wallCount, and no other wall is taken away.
         invulnerableTimer = 100;
         t.putItem(2, 2, ItemKind::GreyWall);
         t.putItem(3, 2, ItemKind::BlueWall);
     },
     0, 0, 5, -1, NO_MESSAGE,
     [](GameTest &t) { return soundsPlayed.empty() && wallCount == 2 && t.countItems(ItemKind::ExplodingWall) == 0; }},
    {"exploding wall costs a life", MODE_DELUXE, ItemKind::ExplodingWall, 30, none, 0, 0, 5, SFX_LIFE_LOST,
     MSG_LIFE_LOST, [](GameTest &) { return invulnerableTimer == 525 && extraLives == 1; }, 3},
    {"megafood", MODE_DELUXE, ItemKind::Megafood, 20, none, 200, 20, 5, SFX_MEGAFOOD, MSG_MEGAFOOD,
     [](GameTest &) { return messagePoints == 200 && foodCount == 0; }},
    {"megafood under a diet pill still grows", MODE_DELUXE, ItemKind::Megafood, 20, dietPill, 200, 20, 5,
     SFX_MEGAFOOD, MSG_MEGAFOOD, always},
    {"megafood with a tripler", MODE_DELUXE, ItemKind::Megafood, 15, tripler, 450, 30, 5, SFX_MEGAFOOD,
     MSG_MEGAFOOD, [](GameTest &) { return messagePoints == 450; }},
    {"wall seed", MODE_DELUXE, ItemKind::WallSeed, 3, none, 0, 3, 5, SFX_WALL_SEED, NO_MESSAGE,
     [](GameTest &) { return seedCount == 0; }},
    {"mushroom generator spreads", MODE_DELUXE, ItemKind::MushroomGenerator, 40, none, 40, 1, 5,
     SFX_GENERATOR_SPREAD, MSG_MUSHROOM_BURST,
     [](GameTest &t) {
         const int n = t.countTiles(TILE_SURPRISE_MUSHROOM) + t.countTiles(TILE_POISON_MUSHROOM);
         // The burst holds 3 to 6 mushrooms, and mushroomCount must agree with the tiles actually
         // on the arena.
         return !generatorActive && n >= 3 && n <= 6 && n == mushroomCount;
     }},
    {"mushroom generator while protected", MODE_DELUXE, ItemKind::MushroomGenerator, 40, antidote, 40, 1, 5,
     SFX_GENERATOR_SAFE, NO_MESSAGE, [](GameTest &) { return !generatorActive && mushroomCount == 0; }},
    {"mushroom generator with a doubler", MODE_DELUXE, ItemKind::MushroomGenerator, 40,
     [](GameTest &t) {
         // 40 × 2 = 80 points. Invulnerability makes the generator harmless, so the safe sound
         // plays instead of a spread.
         doubler(t);
         invulnerable(t);
     },
     80, 1, 5, SFX_GENERATOR_SAFE, NO_MESSAGE, always},
    {"coin", MODE_DELUXE_CASH, ItemKind::Coin, 0, none, 0, 0, 5, SFX_COIN, NO_MESSAGE,
     [](GameTest &) { return cash == 2; }},
    {"coin into the purse's last place", MODE_DELUXE_CASH, ItemKind::Coin, 0, [](GameTest &) { cash = 5; }, 0, 0, 5,
     SFX_COIN, NO_MESSAGE, [](GameTest &t) { return cash == 6 && canes(t) == 0; }},
    {"coin with a full purse", MODE_DELUXE_CASH, ItemKind::Coin, 0, [](GameTest &) { cash = 6; }, 0, 0, 5,
     SFX_CANDY_CANES, MSG_CANDY_CANES, [](GameTest &t) { return cash == 6 && canes(t) >= 3 && canes(t) <= 6; }},
    {"poison mushroom poisons", MODE_DELUXE, MUSHROOM, TILE_POISON_MUSHROOM, rollHits, 30, 1, 5, SFX_POISONED,
     MSG_POISONED, [](GameTest &) { return poisonTimer == 1050 && antidoteTimer == -1 && mushroomCount == 0; }},
    {"poison mushroom roll 74 poisons", MODE_DELUXE, MUSHROOM, TILE_POISON_MUSHROOM, rollIs<74>, 30, 1, 5,
     SFX_POISONED, MSG_POISONED, [](GameTest &) { return poisonTimer == 1050; }},
    {"poison mushroom roll 75 does not", MODE_DELUXE, MUSHROOM, TILE_POISON_MUSHROOM, rollIs<75>, 30, 1, 5,
     SFX_MUSHROOM_NOTHING, NO_MESSAGE, [](GameTest &) { return poisonTimer == -1; }},
    {"surprise mushroom roll 74 raises walls", MODE_DELUXE, MUSHROOM, TILE_SURPRISE_MUSHROOM, rollIs<74>, 30, 1, 5,
     SFX_WALL_CREATED, MSG_SURPRISE_WALLS, [](GameTest &) { return wallCount == 2; }},
    {"surprise mushroom roll 75 does not", MODE_DELUXE, MUSHROOM, TILE_SURPRISE_MUSHROOM, rollIs<75>, 30, 1, 5,
     SFX_MUSHROOM_NOTHING, NO_MESSAGE, [](GameTest &) { return wallCount == 0; }},
    {"poison mushroom roll misses", MODE_DELUXE, MUSHROOM, TILE_POISON_MUSHROOM, rollMisses, 30, 1, 5,
     SFX_MUSHROOM_NOTHING, NO_MESSAGE, [](GameTest &) { return poisonTimer == -1; }},
    {"poison mushroom under an antidote", MODE_DELUXE, MUSHROOM, TILE_POISON_MUSHROOM,
     [](GameTest &t) {
         // Under protection a mushroom scores 10 rather than 30, and the antidote's timer of 100
         // is left unchanged.
         antidote(t);
         rollHits(t);
     },
     10, 1, 5, SFX_MUSHROOM_NOTHING, NO_MESSAGE, [](GameTest &) { return poisonTimer == -1 && antidoteTimer == 100; }},
    {"poison mushroom while poisoned", MODE_DELUXE, MUSHROOM, TILE_POISON_MUSHROOM,
     [](GameTest &t) {
         // A mushroom eaten while poisoned scores 20 and cannot add to the poison.
         poisoned(t);
         rollMisses(t);
     },
     20, 1, 5, SFX_MUSHROOM_NOTHING, NO_MESSAGE, always},
    {"poison mushroom with a doubler", MODE_DELUXE, MUSHROOM, TILE_POISON_MUSHROOM,
     [](GameTest &t) {
         // A doubler raises the plain 30 points to 60 even when the roll misses.
         doubler(t);
         rollMisses(t);
     },
     60, 1, 5, SFX_MUSHROOM_NOTHING, NO_MESSAGE, always},
    {"surprise mushroom walls", MODE_DELUXE, MUSHROOM, TILE_SURPRISE_MUSHROOM, rollHits, 30, 1, 5,
     SFX_WALL_CREATED, MSG_SURPRISE_WALLS,
     [](GameTest &t) { return wallCount == 2 && t.countItems(ItemKind::BlueWall) == 2; }},
    {"surprise mushroom while invulnerable", MODE_DELUXE, MUSHROOM, TILE_SURPRISE_MUSHROOM,
     [](GameTest &t) {
         invulnerable(t);
         rollHits(t);
     },
     10, 1, 5, SFX_MUSHROOM_NOTHING, NO_MESSAGE, [](GameTest &) { return wallCount == 0; }},
    {"poison mushroom on the antidote's last tick", MODE_DELUXE, MUSHROOM, TILE_POISON_MUSHROOM,
     [](GameTest &t) {
         // A timer of 1 still counts as protected: 10 points and no poison.
         antidoteTimer = 1;
         rollHits(t);
     },
     10, 1, 5, SFX_MUSHROOM_NOTHING, NO_MESSAGE, [](GameTest &) { return poisonTimer == -1; }},
    {"surprise mushroom on the invulnerability's last tick", MODE_DELUXE, MUSHROOM, TILE_SURPRISE_MUSHROOM,
     [](GameTest &t) {
         // The invulnerability's last tick still blocks the walls and scores the protected 10
         // points.
         invulnerableTimer = 1;
         rollHits(t);
     },
     10, 1, 5, SFX_MUSHROOM_NOTHING, NO_MESSAGE, [](GameTest &) { return wallCount == 0; }},
    {"surprise mushroom once the invulnerability has run out", MODE_DELUXE, MUSHROOM, TILE_SURPRISE_MUSHROOM,
     [](GameTest &t) {
         // A timer of 0 counts as run out, just like -1: full points and the walls rise.
         invulnerableTimer = 0;  // run out, its bar not yet erased
         rollHits(t);
     },
     30, 1, 5, SFX_WALL_CREATED, MSG_SURPRISE_WALLS, [](GameTest &) { return wallCount == 2; }},
    {"poison mushroom once the poison has run out", MODE_DELUXE, MUSHROOM, TILE_POISON_MUSHROOM,
     [](GameTest &t) {
         // With the poison run out, the mushroom scores the full 30 again, not the 20 of the
         // poisoned row.
         poisonTimer = 0;
         rollMisses(t);
     },
     30, 1, 5, SFX_MUSHROOM_NOTHING, NO_MESSAGE, always},
    {"surprise mushroom once the antidote has run out", MODE_DELUXE, MUSHROOM, TILE_SURPRISE_MUSHROOM,
     [](GameTest &t) {
         // An antidote at 0 no longer protects, so the surprise walls rise as they would
         // unprotected.
         antidoteTimer = 0;
         rollHits(t);
     },
     30, 1, 5, SFX_WALL_CREATED, MSG_SURPRISE_WALLS, [](GameTest &) { return wallCount == 2; }},
};

class ItemRuleTest : public GameTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ItemRuleTest, HeadMeetsIt)
{
    const RuleCase& c = GetParam();
    // The second argument is 0 for every row here, and the lives setting comes from the row.
    startGame(c.mode, 0, true, c.livesSetting);
    // setup runs before the item is laid, so states it builds, such as a longer chain, are already
    // in place when the cell ahead is filled.
    c.setup(*this);
    layAhead(*this, c.kind, c.value);
    // Only the sounds of the step itself count, not those made while starting the game.
    soundsPlayed.clear();
    // The score is kept so the row's points can be compared as the difference made by this one
    // step.
    const unsigned before = score;
    const bool alive = moveOnce();
    EXPECT_EQ(alive, c.alive);
    // A row that ends the game has nothing further to compare.
    if (!c.alive)
        return;
    expectWhatRowSays(*this, c, before);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ItemRuleTest, ::testing::ValuesIn(ruleCases), rowName<RuleCase>);

// A surprise mushroom raises its two walls only where the arena has room for
// both beyond the three cells it always keeps free, and beyond the cell that
// a growing snake has just taken.
TEST_F(GameTest, SurpriseWallsComeOnlyWithRoomForBoth)
{
    const struct {
        int emptyCells;
        bool growing;
        int walls;
        int sound;
    } cases[] = {
        {5, false, 2, SFX_WALL_CREATED},
        {4, false, 0, SFX_MUSHROOM_NOTHING},
        {6, true, 2, SFX_WALL_CREATED},
        {5, true, 0, SFX_MUSHROOM_NOTHING},
    };
    // Three cells stay free and two walls need room, so 3 + 2 = 5 empty cells are enough and 4 are
    // not. A growing snake takes one more cell, so it needs 6, and 5 fall short.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.emptyCells) + " empty cells" + (c.growing ? ", growing" : ""));
        startGame(MODE_DELUXE);
        // One pending segment is enough to make this step a growing one.
        pendingGrowth = c.growing ? 1 : 0;
        arena[aheadX()][aheadY()].tile = TILE_SURPRISE_MUSHROOM;
        ++mushroomCount;
        // The fill uses blue walls, which the loop asserts before it reopens the chosen number of
        // cells along row 2 from column 2.
        fillFreeCells();
        for (int i = 0; i < c.emptyCells; ++i) {
            ASSERT_EQ(arena[2 + i][2].tile, TILE_BLUE_WALL);
            arena[2 + i][2].tile = TILE_NONE;
        }
        // The roll is forced to hit, so only the room left on the arena decides whether walls
        // come.
        rollHits(*this);
        soundsPlayed.clear();
        ASSERT_TRUE(moveOnce());
        EXPECT_EQ(wallCount, c.walls);
        EXPECT_EQ(countItems(ItemKind::BlueWall), c.walls);
        EXPECT_TRUE(heard(c.sound));
    }
}

// The head's column, not its row: the two differ where the head starts.
TEST_F(GameTest, SoundsAtTheHeadUseTheColumnsPan)
{
    const struct {
        const char* what;
        int kind;
        void (*setup)(GameTest&);
        int sound;
    } cases[] = {
        {"shield", ItemKind::Shield, none, SFX_SHIELD},
        {"candy surprise", ItemKind::CandySurprise, none, SFX_CANDY_CANES},
        {"antidote while invulnerable", ItemKind::Antidote, invulnerable, SFX_CANDY_CANES},
        {"coin with the purse full", ItemKind::Coin, [](GameTest&) { cash = MAX_CASH; }, SFX_CANDY_CANES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startGame(MODE_DELUXE);
        c.setup(*this);
        putItem(aheadX(), aheadY(), c.kind);
        const int column = aheadX();
        // If the head's column equalled its row, a pan taken from the row would pass as well, so
        // the case would prove nothing.
        ASSERT_NE(column, aheadY());
        moveOnce();
        ASSERT_FALSE(soundsPlayed.empty());
        // A sound's pan is six times the head's column.
        EXPECT_EQ(soundsPlayed.back(), std::make_pair(c.sound, 6 * column));
    }
}

}  // namespace

namespace {

// The burst of an eaten generator draws its size first, then each mushroom's
// cell and its kind: about a third surprise mushrooms, the rest poison. The
// seeds are enough for the kind's roll to fall on either side of its bound.
TEST_F(GameTest, MushroomBurstDrawsItsSizeThenEachCellAndKind)
{
    // The extremes start outside the 3–6 range, so the first burst sets both of them.
    int smallest = 100, largest = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        startGame(MODE_DELUXE);
        putItem(aheadX(), aheadY(), ItemKind::MushroomGenerator, 40, 50);
        srand(seed);
        // The same draws the game will make are replayed here: rand() % 4 + 3 gives a burst of 3
        // to 6.
        const int n = rand() % 4 + 3;
        std::vector<std::pair<int, int>> cells;
        std::vector<int> tiles;
        for (int i = 0; i < n; ++i) {
            // Each mushroom's cell is drawn before its kind, so the predicted draws stay in the
            // game's order.
            drawFreeCell(cells);
            // Rolls 0 to 34, 35 of the 100, give a surprise mushroom, and the other 65 give
            // poison.
            tiles.push_back(rand() % 100 <= 34 ? TILE_SURPRISE_MUSHROOM : TILE_POISON_MUSHROOM);
        }
        // Reseeding makes the game repeat exactly the draws predicted above.
        srand(seed);
        ASSERT_TRUE(moveOnce());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(arena[cells[i].first][cells[i].second].tile, tiles[i]) << "mushroom " << i;
        const int burst = countTiles(TILE_SURPRISE_MUSHROOM) + countTiles(TILE_POISON_MUSHROOM);
        EXPECT_EQ(burst, n);
        EXPECT_EQ(mushroomCount, n);
        smallest = std::min(smallest, burst);
        largest = std::max(largest, burst);
    }
    // Over 200 seeds, both the smallest and the largest burst size occur.
    EXPECT_EQ(smallest, 3);
    EXPECT_EQ(largest, 6);
}

}  // namespace
