// What the tables of what the head meets share: the states a row sets
// before the step (a running power-up or danger, no shield, the roll a
// mushroom draws), the thing laid ahead of the head, and what a row expects
// of the step.
#pragma once

#include "game_fixture.h"

constexpr int MUSHROOM = -1;  // a row whose "value" is a mushroom tile
constexpr int ANY = -99;      // a row's message that is not checked

inline void none(GameTest&) {}
inline bool always(GameTest&) { return true; }

inline void doubler(GameTest&)
{
    multiplierTimer = 500;
    multiplier = 2;
    growthFactor = 1.5f;
}
inline void tripler(GameTest&)
{
    multiplierTimer = 500;
    multiplier = 3;
    growthFactor = 2.0f;
}
inline void dietPill(GameTest&) { dietPillTimer = 100; }
inline void antidote(GameTest&) { antidoteTimer = 100; }
inline void invulnerable(GameTest&) { invulnerableTimer = 100; }
inline void poisoned(GameTest&) { poisonTimer = 100; }
inline void noShield(GameTest&) { shields = 0; }

// A mushroom's roll of rand() % 100 that takes effect (74 or less), or one
// that does not.
inline void rollHits(GameTest&)
{
    GameTest::seedFor(100, [](int r) { return r <= 74; });
}
inline void rollMisses(GameTest&)
{
    GameTest::seedFor(100, [](int r) { return r > 74; });
}
// The roll exactly at a bound, or just past it.
template <int Roll>
void rollIs(GameTest&)
{
    GameTest::seedFor(100, [](int r) { return r == Roll; });
}

inline int canes(GameTest& t) { return t.countItems(ItemKind::CandyCane); }

// Lays the thing a row's head meets on the cell it enters next: a mushroom
// tile, or an item of that kind and value (a kind below 0 lays nothing).
inline void layAhead(GameTest& t, int kind, int value)
{
    const int x = t.aheadX(), y = t.aheadY();
    if (kind == MUSHROOM) {
        arena[x][y].tile = value;
        ++mushroomCount;
    } else if (kind >= 0) {
        t.putItem(x, y, kind, value, 50, 0);
    }
}

// What a row expects of the step: the points scored since `scoreBefore`,
// growth, length, its sound (if it names one: sound >= 0), its message
// (unless ANY), its own check, and every invariant of the play state.
template <class Row>
void expectWhatRowSays(GameTest& t, const Row& c, unsigned scoreBefore)
{
    EXPECT_EQ(static_cast<long>(score - scoreBefore), c.points);
    EXPECT_EQ(pendingGrowth, c.growth);
    EXPECT_EQ(snakeLength, c.length);
    if (c.sound >= 0) {
        EXPECT_TRUE(t.heard(c.sound)) << "sound " << c.sound;
    }
    if (c.message != ANY) {
        EXPECT_EQ(message, c.message);
    }
    EXPECT_TRUE(c.check(t));
    EXPECT_EQ(checkInvariants(), "");
}
