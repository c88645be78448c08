// What the head meets while a power-up or a danger is already running: a
// second power-up of the same kind, walls under every kind of protection,
// growth under the multiplier and the diet pill, mushrooms, generators and
// the tail bite under each effect. One row per effect and thing met.
#include "head_meets.h"
#include "game_fixture.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "main/datafiles.h"

namespace {

constexpr int TAIL_BITE = -2;  // a row where the head enters its own tail
constexpr int BODY = -3;       // ... its own body, not the tail
constexpr int BORDER = -4;     // ... the border ring

using Cells = std::vector<std::pair<int, int>>;

// One row of the table: mode and livesSetting go to startGame, effect runs as the setup, kind and
// value go to layAhead, and the whole row reaches expectWhatRowSays together with the score taken
// before the move. check is a last row-specific condition on the game state.
struct EffectCase {
    const char* name;
    int mode;
    void (*effect)(GameTest&);
    int kind;
    int value;
    long points;
    int growth;
    int length;
    int sound;    // -1: none expected in particular
    int message;  // ANY: not checked
    bool (*check)(GameTest&);
    // Rows whose check expects a life lost give 3 here; with that setting the checks expect
    // extraLives to be 1 after the loss.
    int livesSetting = 1;
};

// Its timer has reached 0 and multiplier is back at 1; the factor of the
// last roll is still stored.
void multiplierOver(GameTest&)
{
    // growthFactor keeps the tripler's 2.0 on purpose. The "food once the multiplier has run out"
    // row then shows the stale factor is not applied: food of value 9 gives 90 points and growth
    // 9, not 18.
    multiplierTimer = 0;
    multiplier = 1;
    growthFactor = 2.0f;
}
// On the effect's last tick it is still on; at 0 it has run out.
template <int Ticks>
void invulnerableFor(GameTest&)
{
    // Ticks is a template argument rather than a parameter so each instance is a plain function
    // that fits EffectCase::effect, a function pointer that cannot carry a captured count.
    invulnerableTimer = Ticks;
}
template <int Ticks>
void antidoteFor(GameTest&)
{
    antidoteTimer = Ticks;
}
template <int Ticks>
void poisonedFor(GameTest&)
{
    poisonTimer = Ticks;
}
template <int Ticks>
void dietPillFor(GameTest&)
{
    dietPillTimer = Ticks;
}
void doublerForOneTick(GameTest&)
{
    // Paired with the "food on the multiplier's last tick" row: with multiplier 2 and factor 1.5,
    // food of value 6 is expected to give 120 points and growth 9, so the doubler still counts on
    // its last tick.
    multiplierTimer = 1;
    multiplier = 2;
    growthFactor = 1.5f;
}
// Small setups for the rows that need a given number of shields or coins before the move.
void twoShields(GameTest&) { shields = 2; }
void threeCoins(GameTest&) { cash = 3; }
void fiveCoins(GameTest&) { cash = 5; }
// Chains two setups into one function pointer, A first, then B. This lets a row combine an effect
// with a roll or a second effect, as both<tripler, rollIs<0>> does.
template <void (*A)(GameTest&), void (*B)(GameTest&)>
void both(GameTest& t)
{
    A(t);
    B(t);
}
// The same for three setups, run in the order given.
template <void (*A)(GameTest&), void (*B)(GameTest&), void (*C)(GameTest&)>
void all3(GameTest& t)
{
    A(t);
    B(t);
    C(t);
}
// Replaces the snake with 25 cells from (10,14) to (34,14), head first, so layChain points it
// left. Under a diet pill, food of value 9 shrinks it: with the tripler's factor 2.0 the length
// goes from 25 to 25 − 18 = 7, and with the multiplier over it goes to 25 − 9 = 16.
void twentyFiveLong(GameTest& t)
{
    Cells cells;
    for (int x = 10; x < 35; ++x)
        cells.emplace_back(x, 14);
    t.layChain(cells);
}

// Counts both mushroom kinds by tile across the arena, whoever placed them; the generator and
// tail-bite rows check this total.
int mushrooms(GameTest& t) { return t.countTiles(TILE_SURPRISE_MUSHROOM) + t.countTiles(TILE_POISON_MUSHROOM); }
// A life was lost with one extra life left: the snake of length 5 is back in
// the same tick.
bool respawned(GameTest& t)
{
    // 525 ticks of invulnerability and one extra life left are what a loss from a setting of 3
    // leaves, as ALifeLostKeepsTheOtherPowerUps also asserts. Hearing no bump rules out a shield
    // or coin having taken the hit.
    return invulnerableTimer == 525 && extraLives == 1 && t.heard(SFX_LIFE_LOST) && !t.heard(SFX_BUMP);
}

// Each row becomes one instantiation of EffectTest. Values follow the field order of EffectCase,
// and rows that stop before the last field keep livesSetting at 1.
const EffectCase effectCases[] = {
    // A second power-up of a kind that is already running starts it afresh.
    {"antidote under an antidote", MODE_DELUXE, antidote, ItemKind::Antidote, 0, 0, 0, 5, SFX_ANTIDOTE, MSG_ANTIDOTE,
     [](GameTest& t) { return antidoteTimer == 1050 && canes(t) == 0; }},
    {"antidote while poisoned and invulnerable", MODE_DELUXE, both<poisoned, invulnerable>, ItemKind::Antidote, 0, 0, 0,
     5, SFX_CANDY_CANES, MSG_CANDY_CANES,
     [](GameTest& t) {
         // With invulnerability running, an antidote is expected to turn into candy canes instead
         // of starting. Its timer stays at -1 and the poison and invulnerability timers stay at
         // 100; the "antidote on the invulnerability's last tick" row shows the same.
         return antidoteTimer == -1 && poisonTimer == 100 && invulnerableTimer == 100 && canes(t) >= 4;
     }},
    {"diet pill under a diet pill", MODE_DELUXE, dietPill, ItemKind::DietPill, 0, 0, 0, 5, SFX_DIET_PILL, MSG_DIET_PILL,
     [](GameTest&) { return dietPillTimer == 1050; }},
    {"doubler over a tripler", MODE_DELUXE, both<tripler, rollIs<0>>, ItemKind::Multiplier, 0, 0, 0, 5, SFX_MULTIPLIER,
     MSG_DOUBLER, [](GameTest&) { return multiplierTimer == 1050 && multiplier == 2 && growthFactor == 1.5f; }},
    {"tripler over a doubler", MODE_DELUXE, both<doubler, rollIs<99>>, ItemKind::Multiplier, 0, 0, 0, 5, SFX_MULTIPLIER,
     MSG_TRIPLER, [](GameTest&) { return multiplierTimer == 1050 && multiplier == 3 && growthFactor == 2.0f; }},
    {"second reverse power", MODE_DELUXE, [](GameTest&) { reversePower = 1; }, ItemKind::ReversePower, 0, 0, 0, 5,
     SFX_REVERSE_POWER, MSG_REVERSE_POWER, [](GameTest&) { return reversePower == 1 && !reverseRequested; }},
    {"fifth shield", MODE_DELUXE, [](GameTest&) { shields = 4; }, ItemKind::Shield, 0, 0, 0, 5, SFX_SHIELD, MSG_SHIELD,
     [](GameTest&) { return shields == 5; }},
    {"second bomb part", MODE_DELUXE, [](GameTest&) { bombParts = 1; }, ItemKind::BombPart, 0, 0, 0, 5, SFX_BOMB_PART,
     MSG_BOMB_PART, [](GameTest&) { return bombParts == 2; }},

    // Walls: only invulnerability, a shield (Deluxe) or a coin (Deluxe Cash)
    // pass a blue wall, and only invulnerability passes the others.
    {"blue wall under an antidote uses the shield", MODE_DELUXE, antidote, ItemKind::BlueWall, 0, 0, 0, 5, SFX_BUMP, 0,
     [](GameTest& t) { return shields == 0 && antidoteTimer == 100 && t.countItems(ItemKind::BlueWall) == 0; }},
    {"blue wall under an antidote without a shield", MODE_DELUXE, both<antidote, noShield>, ItemKind::BlueWall, 0, 0, 0,
     5, SFX_LIFE_LOST, MSG_LIFE_LOST, [](GameTest& t) { return respawned(t) && wallCount == 1; }, 3},
    {"blue wall while poisoned uses the shield", MODE_DELUXE, poisoned, ItemKind::BlueWall, 0, 0, 0, 5, SFX_BUMP, 0,
     [](GameTest&) { return shields == 0 && poisonTimer == 100 && wallCount == 0; }},
    {"blue wall with two shields", MODE_DELUXE, [](GameTest&) { shields = 2; }, ItemKind::BlueWall, 0, 0, 0, 5,
     SFX_BUMP, 0, [](GameTest&) { return shields == 1 && wallCount == 0; }},
    {"blue wall while invulnerable keeps the coins", MODE_DELUXE_CASH, both<invulnerable, threeCoins>,
     ItemKind::BlueWall, 0, 0, 0, 5, SFX_BUMP, 0, [](GameTest&) { return cash == 3 && wallCount == 0; }},
    {"blue wall under an antidote pays a coin", MODE_DELUXE_CASH, both<antidote, threeCoins>, ItemKind::BlueWall, 0, 0,
     0, 5, SFX_BUMP, 0, [](GameTest&) { return cash == 2 && wallCount == 0; }},
    {"grey wall with a shield costs a life", MODE_DELUXE, [](GameTest&) { shields = 2; }, ItemKind::GreyWall, 0, 0, 0,
     5, SFX_LIFE_LOST, MSG_LIFE_LOST,
     [](GameTest& t) { return respawned(t) && shields == 2 && t.countItems(ItemKind::GreyWall) == 1; }, 3},
    {"grey wall with coins costs a life", MODE_DELUXE_CASH, [](GameTest&) { cash = 3; }, ItemKind::GreyWall, 0, 0, 0, 5,
     SFX_LIFE_LOST, MSG_LIFE_LOST, [](GameTest& t) { return respawned(t) && cash == 3; }, 3},
    {"grey wall while poisoned costs a life", MODE_DELUXE, poisoned, ItemKind::GreyWall, 0, 0, 0, 5, SFX_LIFE_LOST,
     MSG_LIFE_LOST, [](GameTest& t) { return respawned(t) && poisonTimer == -1; }, 3},
    {"exploding wall with a shield costs a life", MODE_DELUXE, none, ItemKind::ExplodingWall, 30, 0, 0, 5,
     SFX_LIFE_LOST, MSG_LIFE_LOST,
     [](GameTest& t) { return respawned(t) && shields == 1 && t.countItems(ItemKind::ExplodingWall) == 1; }, 3},
    {"exploding wall under an antidote costs a life", MODE_DELUXE, antidote, ItemKind::ExplodingWall, 30, 0, 0, 5,
     SFX_LIFE_LOST, MSG_LIFE_LOST, [](GameTest& t) { return respawned(t) && antidoteTimer == -1; }, 3},
    {"exploding wall with coins costs a life", MODE_DELUXE_CASH, [](GameTest&) { cash = 5; }, ItemKind::ExplodingWall,
     30, 0, 0, 5, SFX_LIFE_LOST, MSG_LIFE_LOST, [](GameTest& t) { return respawned(t) && cash == 5; }, 3},
    {"exploding wall while invulnerable keeps the coins", MODE_DELUXE_CASH, both<invulnerable, fiveCoins>,
     ItemKind::ExplodingWall, 30, 0, 0, 5, -1, 0,
     [](GameTest& t) { return cash == 5 && t.countItems(ItemKind::ExplodingWall) == 0 && !dying; }},

    // Growth under the multiplier and the diet pill.
    {"food once the multiplier has run out", MODE_DELUXE, multiplierOver, ItemKind::Food, 9, 90, 9, 5, SFX_EAT, 0,
     always},
    {"food while poisoned", MODE_DELUXE, poisoned, ItemKind::Food, 5, 50, 5, 5, SFX_EAT, 0, always},
    {"food while invulnerable", MODE_DELUXE, invulnerable, ItemKind::Food, 7, 70, 7, 5, SFX_EAT, 0, always},
    {"food under a diet pill and a tripler", MODE_DELUXE, all3<twentyFiveLong, dietPill, tripler>, ItemKind::Food, 9,
     270, 0, 7, SFX_SHRINK, 0, [](GameTest& t) { return t.chainLength() == 8; }},
    {"food under a diet pill once the multiplier has run out", MODE_DELUXE,
     all3<twentyFiveLong, dietPill, multiplierOver>, ItemKind::Food, 9, 90, 0, 16, SFX_SHRINK, 0,
     [](GameTest& t) { return t.chainLength() == 17; }},
    {"wall seed with a doubler", MODE_DELUXE, doubler, ItemKind::WallSeed, 3, 0, 4, 5, SFX_WALL_SEED, 0,
     [](GameTest&) { return seedCount == 0; }},
    {"wall seed with a tripler", MODE_DELUXE, tripler, ItemKind::WallSeed, 5, 0, 10, 5, SFX_WALL_SEED, 0, always},
    {"wall seed under a diet pill", MODE_DELUXE, dietPill, ItemKind::WallSeed, 4, 0, 4, 5, SFX_WALL_SEED, 0, always},
    {"megafood with a doubler", MODE_DELUXE, doubler, ItemKind::Megafood, 15, 300, 22, 5, SFX_MEGAFOOD, MSG_MEGAFOOD,
     [](GameTest&) { return messagePoints == 300; }},
    {"megafood once the multiplier has run out", MODE_DELUXE, multiplierOver, ItemKind::Megafood, 25, 250, 25, 5,
     SFX_MEGAFOOD, MSG_MEGAFOOD, [](GameTest&) { return messagePoints == 250; }},
    {"candy cane with a tripler", MODE_DELUXE, tripler, ItemKind::CandyCane, 0, 150, 1, 5, SFX_CHANGE, 0, always},
    {"candy cane under a diet pill", MODE_DELUXE, dietPill, ItemKind::CandyCane, 0, 50, 1, 5, SFX_CHANGE, 0, always},
    {"candy surprise with a tripler", MODE_DELUXE, tripler, ItemKind::CandySurprise, 0, 0, 0, 5, SFX_CANDY_CANES,
     MSG_CANDY_CANES, [](GameTest& t) { return canes(t) >= 4 && canes(t) <= 8; }},

    // Mushrooms and generators under each effect.
    {"poison mushroom while poisoned poisons afresh", MODE_DELUXE, both<poisoned, rollHits>, MUSHROOM,
     TILE_POISON_MUSHROOM, 20, 1, 5, SFX_POISONED, MSG_POISONED, [](GameTest&) { return poisonTimer == 1050; }},
    {"poison mushroom while invulnerable", MODE_DELUXE, both<invulnerable, rollHits>, MUSHROOM, TILE_POISON_MUSHROOM,
     10, 1, 5, SFX_MUSHROOM_NOTHING, 0, [](GameTest&) { return poisonTimer == -1 && invulnerableTimer == 100; }},
    {"poison mushroom while poisoned with a tripler", MODE_DELUXE, both<both<poisoned, tripler>, rollMisses>, MUSHROOM,
     TILE_POISON_MUSHROOM, 60, 1, 5, SFX_MUSHROOM_NOTHING, 0, always},
    {"poison mushroom under a diet pill", MODE_DELUXE, both<dietPill, rollMisses>, MUSHROOM, TILE_POISON_MUSHROOM, 30,
     1, 5, SFX_MUSHROOM_NOTHING, 0, always},
    {"poison mushroom under an antidote with a doubler", MODE_DELUXE, all3<antidote, doubler, rollHits>, MUSHROOM,
     TILE_POISON_MUSHROOM, 20, 1, 5, SFX_MUSHROOM_NOTHING, 0, [](GameTest&) { return poisonTimer == -1; }},
    {"surprise mushroom under an antidote", MODE_DELUXE, both<antidote, rollHits>, MUSHROOM, TILE_SURPRISE_MUSHROOM, 10,
     1, 5, SFX_MUSHROOM_NOTHING, 0, [](GameTest&) { return wallCount == 0; }},
    {"surprise mushroom while poisoned", MODE_DELUXE, both<poisoned, rollHits>, MUSHROOM, TILE_SURPRISE_MUSHROOM, 30, 1,
     5, SFX_WALL_CREATED, MSG_SURPRISE_WALLS, [](GameTest&) { return wallCount == 2; }},
    {"surprise mushroom with a tripler", MODE_DELUXE, both<tripler, rollMisses>, MUSHROOM, TILE_SURPRISE_MUSHROOM, 90,
     1, 5, SFX_MUSHROOM_NOTHING, 0, always},
    {"surprise mushroom while invulnerable with a doubler", MODE_DELUXE, all3<invulnerable, doubler, rollHits>,
     MUSHROOM, TILE_SURPRISE_MUSHROOM, 20, 1, 5, SFX_MUSHROOM_NOTHING, 0, [](GameTest&) { return wallCount == 0; }},
    {"surprise mushroom in Deluxe Cash", MODE_DELUXE_CASH, rollHits, MUSHROOM, TILE_SURPRISE_MUSHROOM, 30, 1, 5,
     SFX_WALL_CREATED, MSG_SURPRISE_WALLS,
     [](GameTest& t) { return wallCount == 2 && t.countItems(ItemKind::BlueWall) == 2; }},
    {"generator while poisoned spreads", MODE_DELUXE, poisoned, ItemKind::MushroomGenerator, 40, 40, 1, 5,
     SFX_GENERATOR_SPREAD, MSG_MUSHROOM_BURST, [](GameTest& t) { return mushrooms(t) >= 3 && !generatorActive; }},
    {"generator under a diet pill spreads", MODE_DELUXE, dietPill, ItemKind::MushroomGenerator, 40, 40, 1, 5,
     SFX_GENERATOR_SPREAD, MSG_MUSHROOM_BURST, [](GameTest& t) { return mushrooms(t) >= 3; }},
    {"generator while invulnerable", MODE_DELUXE, invulnerable, ItemKind::MushroomGenerator, 40, 40, 1, 5,
     SFX_GENERATOR_SAFE, 0, [](GameTest& t) { return mushrooms(t) == 0 && !generatorActive; }},
    {"generator under an antidote with a tripler", MODE_DELUXE, both<antidote, tripler>, ItemKind::MushroomGenerator,
     40, 120, 1, 5, SFX_GENERATOR_SAFE, 0, [](GameTest& t) { return mushrooms(t) == 0; }},

    // The last tick of an effect still has it; a timer at 0 has run out.
    {"blue wall on the invulnerability's last tick", MODE_DELUXE, invulnerableFor<1>, ItemKind::BlueWall, 0, 0, 0, 5,
     SFX_BUMP, 0, [](GameTest&) { return shields == 1 && wallCount == 0; }},
    {"blue wall once the invulnerability has run out", MODE_DELUXE, invulnerableFor<0>, ItemKind::BlueWall, 0, 0, 0, 5,
     SFX_BUMP, 0, [](GameTest&) { return shields == 0 && wallCount == 0; }},
    {"grey wall on the invulnerability's last tick", MODE_DELUXE, invulnerableFor<1>, ItemKind::GreyWall, 0, 0, 0, 5,
     SFX_BUMP, 0, [](GameTest& t) { return t.countItems(ItemKind::GreyWall) == 0 && !dying; }},
    {"exploding wall on the invulnerability's last tick", MODE_DELUXE, invulnerableFor<1>, ItemKind::ExplodingWall, 30,
     0, 0, 5, -1, 0, [](GameTest& t) { return t.countItems(ItemKind::ExplodingWall) == 0 && !dying; }},
    {"antidote on the invulnerability's last tick", MODE_DELUXE, invulnerableFor<1>, ItemKind::Antidote, 0, 0, 0, 5,
     SFX_CANDY_CANES, MSG_CANDY_CANES, [](GameTest& t) { return antidoteTimer == -1 && canes(t) >= 4; }},
    {"antidote once the invulnerability has run out", MODE_DELUXE, invulnerableFor<0>, ItemKind::Antidote, 0, 0, 0, 5,
     SFX_ANTIDOTE, MSG_ANTIDOTE, [](GameTest& t) { return antidoteTimer == 1050 && canes(t) == 0; }},
    {"generator on the antidote's last tick", MODE_DELUXE, antidoteFor<1>, ItemKind::MushroomGenerator, 40, 40, 1, 5,
     SFX_GENERATOR_SAFE, 0, [](GameTest& t) { return mushrooms(t) == 0; }},
    {"generator once the antidote has run out", MODE_DELUXE, antidoteFor<0>, ItemKind::MushroomGenerator, 40, 40, 1, 5,
     SFX_GENERATOR_SPREAD, MSG_MUSHROOM_BURST, [](GameTest& t) { return mushrooms(t) >= 3; }},
    {"poison mushroom on the poison's last tick", MODE_DELUXE, both<poisonedFor<1>, rollMisses>, MUSHROOM,
     TILE_POISON_MUSHROOM, 20, 1, 5, SFX_MUSHROOM_NOTHING, 0, always},
    {"food on the diet pill's last tick", MODE_DELUXE, dietPillFor<1>, ItemKind::Food, 6, 60, 0, 5, SFX_SHRINK, 0,
     always},
    {"food on the multiplier's last tick", MODE_DELUXE, doublerForOneTick, ItemKind::Food, 6, 120, 9, 5, SFX_EAT, 0,
     always},

    // The own body and the border ring cost a life under every effect.
    {"own body while invulnerable", MODE_DELUXE, invulnerable, BODY, 0, 0, 0, 5, SFX_LIFE_LOST, MSG_LIFE_LOST,
     [](GameTest&) { return extraLives == 1 && invulnerableTimer == 525; }, 3},
    {"own body under an antidote with a shield", MODE_DELUXE, both<antidote, twoShields>, BODY, 0, 0, 0, 5,
     SFX_LIFE_LOST, MSG_LIFE_LOST, [](GameTest&) { return extraLives == 1 && shields == 2; }, 3},
    {"own body in Deluxe Cash with coins", MODE_DELUXE_CASH, fiveCoins, BODY, 0, 0, 0, 5, SFX_LIFE_LOST, MSG_LIFE_LOST,
     [](GameTest&) { return extraLives == 1 && cash == 5; }, 3},
    {"border ring with a shield", MODE_DELUXE, twoShields, BORDER, 0, 0, 0, 5, SFX_LIFE_LOST, MSG_LIFE_LOST,
     [](GameTest&) { return extraLives == 1 && shields == 2; }, 3},
    {"border ring with coins", MODE_DELUXE_CASH, fiveCoins, BORDER, 0, 0, 0, 5, SFX_LIFE_LOST, MSG_LIFE_LOST,
     [](GameTest&) { return extraLives == 1 && cash == 5; }, 3},
    {"border ring under an antidote", MODE_DELUXE, antidote, BORDER, 0, 0, 0, 5, SFX_LIFE_LOST, MSG_LIFE_LOST,
     [](GameTest&) { return extraLives == 1 && antidoteTimer == -1; }, 3},

    // The tail bite is the same bonus under every effect.
    {"tail bite", MODE_DELUXE, none, TAIL_BITE, 0, 6, 0, 5, SFX_TAIL_BITE, MSG_TAIL_BITE,
     [](GameTest& t) { return messagePoints == 6 && mushrooms(t) >= 3 && mushrooms(t) <= 6; }},
    {"tail bite turns only the blue walls grey", MODE_DELUXE,
     [](GameTest& t) {
         // Two blue walls next to one of each other kind, all in row 3, so the check can tell that
         // the bite changes the blue walls alone.
         t.putItem(3, 3, ItemKind::BlueWall);
         t.putItem(5, 3, ItemKind::BlueWall);
         // tileOf uses an exploding wall's value as its tile, so the check can later see tile 40
         // still in place.
         t.putItem(7, 3, ItemKind::ExplodingWall, 40);
         // Food of value 4 with a lifetime of 50, to prove food survives the bite.
         t.putItem(9, 3, ItemKind::Food, 4, 50);
         t.putItem(11, 3, ItemKind::CandyCane, 0, 150);
         t.putItem(13, 3, ItemKind::GreyWall);
     },
     TAIL_BITE, 0, 6, 0, 5, SFX_TAIL_BITE, MSG_TAIL_BITE,
     [](GameTest& t) {
         // After the bite there are three grey walls (the two turned ones plus the one already
         // there), no blue wall, both turned cells show the grey tile and are marked dirty, and
         // wallCount stays 3. That 3 holds because putItem counted all three walls in Deluxe.
         return t.countItems(ItemKind::GreyWall) == 3 && t.countItems(ItemKind::BlueWall) == 0 &&
                arena[3][3].tile == TILE_GREY_WALL && arena[5][3].tile == TILE_GREY_WALL && arena[3][3].dirty &&
                arena[7][3].item->kind == ItemKind::ExplodingWall && arena[7][3].tile == 40 &&
                arena[9][3].item->kind == ItemKind::Food && arena[11][3].item->kind == ItemKind::CandyCane &&
                wallCount == 3;
     }},
    {"tail bite with a tripler", MODE_DELUXE, tripler, TAIL_BITE, 0, 18, 0, 5, SFX_TAIL_BITE, MSG_TAIL_BITE,
     [](GameTest&) { return messagePoints == 18; }},
    {"tail bite while invulnerable", MODE_DELUXE, invulnerable, TAIL_BITE, 0, 6, 0, 5, SFX_TAIL_BITE, MSG_TAIL_BITE,
     [](GameTest& t) { return mushrooms(t) >= 3 && invulnerableTimer == 100 && !dying; }},
    {"tail bite under an antidote", MODE_DELUXE, antidote, TAIL_BITE, 0, 6, 0, 5, SFX_TAIL_BITE, MSG_TAIL_BITE,
     [](GameTest& t) { return mushrooms(t) >= 3 && antidoteTimer == 100; }},
    {"tail bite under a diet pill", MODE_DELUXE, dietPill, TAIL_BITE, 0, 6, 0, 5, SFX_TAIL_BITE, MSG_TAIL_BITE,
     [](GameTest& t) { return mushrooms(t) >= 3; }},
    {"tail bite in Deluxe Cash", MODE_DELUXE_CASH, doubler, TAIL_BITE, 0, 12, 0, 5, SFX_TAIL_BITE, MSG_TAIL_BITE,
     [](GameTest& t) { return mushrooms(t) >= 3 && cash == 1; }},
};

// GoogleTest calls this to print a row in failure messages, so only the row's name is printed.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

// Fixture for the table rows: GameTest supplies the game, and the parameter supplies one
// EffectCase.
class EffectTest : public GameTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTest, HeadMeetsItWhileTheEffectRuns)
{
    const EffectCase& c = GetParam();
    startGame(c.mode, 0, true, c.livesSetting);
    // Traced: from the head at (10,10) the chain goes down to (10,11), left through (9,11) and
    // (8,11), up to (8,10) and right to the tail at (9,10). layChain would point the head up, away
    // from (10,11), so the direction is set to left here.
    if (c.kind == TAIL_BITE) {
        // Head at (10,10) heading left into the tail's cell (9,10).
        layChain({{10, 10}, {10, 11}, {9, 11}, {8, 11}, {8, 10}, {9, 10}});
        nextDirection = direction = DIR_LEFT;
    }
    // The five cells loop back so that (9,10) is the fourth segment; a step left from (10,10)
    // lands on the body, not the tail.
    if (c.kind == BODY) {
        // Head at (10,10) heading left into the body at (9,10).
        layChain({{10, 10}, {10, 11}, {9, 11}, {9, 10}, {8, 10}});
        nextDirection = direction = DIR_LEFT;
    }
    // The head sits at x=1 with the body to its right. layChain already points it left, and one
    // step takes it to x=0 with the borders on.
    if (c.kind == BORDER) {
        layChain({{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}});
        nextDirection = direction = DIR_LEFT;
    }
    // Runs after the chain so that what the effect sets is the state the move sees.
    c.effect(*this);
    layAhead(*this, c.kind, c.value);
    // Drops sounds from the setup so the row's sound is judged on the move alone.
    soundsPlayed.clear();
    // Kept so the points the row expects can be compared with what the move added.
    const unsigned before = score;
    // ASSERT stops the row at once if the move reports false, before any check reads the state.
    ASSERT_TRUE(moveOnce());
    expectWhatRowSays(*this, c, before);
}

// A life lost ends the antidote and the poison and gives invulnerability;
// every other power-up the snake holds stays as it was.
TEST_F(GameTest, ALifeLostKeepsTheOtherPowerUps)
{
    // Three runs: Deluxe with an antidote, Deluxe poisoned, and Deluxe Cash with an antidote.
    const struct {
        int mode;
        bool poisonedBefore;
    } cases[] = {{MODE_DELUXE, false}, {MODE_DELUXE, true}, {MODE_DELUXE_CASH, false}};
    for (const auto& c : cases) {
        // Labels failures with the mode number and which timer was set.
        SCOPED_TRACE(std::to_string(c.mode) + (c.poisonedBefore ? ", poisoned" : ", antidote"));
        // A lives setting of 3 leaves one extra life after the loss, checked at 395.
        startGame(c.mode, 0, true, 3);
        // Shields are given only in Deluxe and coins only in Deluxe Cash, and the checks after the
        // move expect the same values per mode.
        shields = c.mode == MODE_DELUXE ? 3 : 0;
        bombParts = 2;
        reversePower = 1;
        cash = c.mode == MODE_DELUXE_CASH ? 4 : 0;
        // The doubler's values are checked unchanged after the loss: multiplier 2, timer 500 and
        // factor 1.5.
        doubler(*this);
        dietPillTimer = 400;
        if (c.poisonedBefore)
            poisonTimer = 300;
        else
            antidoteTimer = 300;
        // A grey wall costs a life whatever shields or coins are held, which the effect table also
        // shows.
        putItem(aheadX(), aheadY(), ItemKind::GreyWall);
        ASSERT_TRUE(moveOnce());
        // ASSERT ends the whole test, not only this run, since the checks that follow mean nothing
        // without the loss.
        ASSERT_EQ(invulnerableTimer, 525);
        EXPECT_EQ(extraLives, 1);
        EXPECT_EQ(antidoteTimer, -1);
        EXPECT_EQ(poisonTimer, -1);
        EXPECT_EQ(shields, c.mode == MODE_DELUXE ? 3 : 0);
        EXPECT_EQ(bombParts, 2);
        EXPECT_EQ(reversePower, 1);
        EXPECT_EQ(cash, c.mode == MODE_DELUXE_CASH ? 4 : 0);
        EXPECT_EQ(multiplier, 2);
        EXPECT_EQ(multiplierTimer, 500);
        EXPECT_EQ(growthFactor, 1.5f);
        EXPECT_EQ(dietPillTimer, 400);
        // An empty string means the arena, the item list, the counters and the snake all agree.
        EXPECT_EQ(checkInvariants(), "");
    }
}

// Instantiates one test per row of effectCases, named by rowName.
INSTANTIATE_TEST_SUITE_P(EffectAndThing, EffectTest, ::testing::ValuesIn(effectCases), rowName<EffectCase>);

}  // namespace
