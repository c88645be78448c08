// Thousands of ticks of seeded play in every mode, checking every invariant
// of the play state after every tick. A simple player steers through the
// keys: mostly toward food and away from walls, sometimes at random, and now
// and then presses the action and shop keys.
#include "game_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "main/datafiles.h"
#include "main/settings.h"

namespace {

// One soak run's settings. soakName picks the name from its table by mode, so mode must be one of
// the four MODE_ values in that table's order: Deluxe, Basic, UltraBasic, DeluxeCash.
struct SoakCase {
    int mode;
    int size;
    bool borders;
    int livesSetting;
    bool relative;
};

// The player's own generator, so that the game's draws stay the game's.
class Player {
public:
    // Each case gets its own seed, so a run repeats exactly, and the game's rand() sequence is
    // left alone.
    explicit Player(unsigned seed) : state(seed) {}

    unsigned next()
    {
        // A linear congruential step, unsigned so it wraps mod 2^32. The shift and mask keep 15
        // bits, so next() returns 0 to 32767.
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    }

    // Sets the held keys for this tick.
    void play(bool relative)
    {
        // Every key is released first, so only what this tick chooses is held.
        std::fill(std::begin(fakeKeys), std::end(fakeKeys), false);
        static const int actionKeys[] = {KEY_LCONTROL, KEY_SPACE, KEY_LSHIFT, KEY_A, KEY_D, KEY_X, KEY_ENTER, KEY_F4};
        // About one tick in forty holds one of the eight action keys, chosen by a second draw.
        if (next() % 40 == 0)
            fakeKeys[actionKeys[next() % 8]] = true;
        // Steer once per cell, right after the head entered it.
        if (subStep != 1)
            return;
        // choose() also draws from the generator, so these draws come in a fixed order that keeps
        // the run repeatable.
        const Direction want = choose();
        if (!relative) {
            // The table is indexed by the direction's value, and slot 0 is never chosen.
            static const int keys[5] = {0, KEY_UP, KEY_LEFT, KEY_DOWN, KEY_RIGHT};
            fakeKeys[keys[want]] = true;
        } else if (want == turnedLeft(direction)) {
            fakeKeys[KEY_LEFT] = true;
        } else if (want == turnedRight(direction)) {
            fakeKeys[KEY_RIGHT] = true;
        }
    }

private:
    unsigned state;

    // Whether the player treats a cell as safe to enter. Blue walls are safe when invulnerable, or
    // in Deluxe with shields left, or in DeluxeCash with cash left. Grey and exploding walls are
    // safe only when invulnerable. Any other item is safe, and so are the empty and mushroom
    // tiles. In the Deluxe modes the tail's cell also counts as free.
    static bool passable(const Cell& cell, int x, int y)
    {
        if (Item* item = cell.item) {
            switch (item->kind) {
            case ItemKind::BlueWall:
                return isInvulnerable() || (gameModeId() == MODE_DELUXE && shields > 0) ||
                       (gameModeId() == MODE_DELUXE_CASH && cash > 0);
            case ItemKind::GreyWall:
            case ItemKind::ExplodingWall: return isInvulnerable();
            default: return true;
            }
        }
        if (cell.tile == TILE_NONE || cell.tile == TILE_POISON_MUSHROOM || cell.tile == TILE_SURPRISE_MUSHROOM)
            return true;
        return isDeluxeMode() && x == snakeTail->x && y == snakeTail->y;
    }

    Direction choose()
    {
        const Item* target = nullptr;
        // The target is the first item in list order whose kind matches. Every kind at or before
        // Multiplier in the enum counts as a target.
        for (const Item* item = items; item && !target; item = item->next)
            if (item->kind == ItemKind::Food || item->kind == ItemKind::Megafood ||
                item->kind <= ItemKind::Multiplier || item->kind == ItemKind::Coin || item->kind == ItemKind::CandyCane)
                target = item;
        Direction best = direction;
        int bestScore = -1000000;
        const bool poisoned = poisonTimer > 0;
        for (Direction d = DIR_UP; d <= DIR_RIGHT; ++d) {
            // What the snake will really do while poisoned in absolute steering.
            Direction actual = poisoned ? oppositeOf(d) : d;
            // The check uses the direction the snake would really take, so a move back into itself
            // is skipped even while poisoned.
            if (actual == oppositeOf(direction))
                continue;
            int x = snakeHead->x, y = snakeHead->y;
            stepCell(x, y, actual);
            const Cell& cell = arena[x][y];
            // A random 0 to 5 breaks ties. The -1000 for a blocked cell outweighs any distance
            // penalty short of a thousand cells. Example: a passable cell with an item (+30),
            // three open neighbours (+12), the target 5 away (-5) and a draw of 2 scores 39.
            int score = static_cast<int>(next() % 6);
            if (!passable(cell, x, y)) {
                score -= 1000;
            } else {
                if (cell.item)
                    score += 30;
                for (Direction n = DIR_UP; n <= DIR_RIGHT; ++n) {
                    int nx = x, ny = y;
                    stepCell(nx, ny, n);
                    if (arena[nx][ny].tile == TILE_NONE || arena[nx][ny].item)
                        score += 4;
                }
                if (target)
                    score -= (std::abs(target->x - x) + std::abs(target->y - y));
            }
            if (score > bestScore) {
                bestScore = score;
                best = d;
            }
        }
        return best;
    }
};

std::string soakName(const ::testing::TestParamInfo<SoakCase>& info)
{
    static const char* const modes[] = {"Deluxe", "Basic", "UltraBasic", "DeluxeCash"};
    const SoakCase& c = info.param;
    return std::string(modes[c.mode]) + "_size" + std::to_string(c.size) + (c.borders ? "_borders" : "_open") +
           "_lives" + std::to_string(c.livesSetting) + (c.relative ? "_relative" : "_absolute");
}

class SoakTest : public GameTest, public ::testing::WithParamInterface<SoakCase> {};

TEST_P(SoakTest, InvariantsHoldOnEveryTick)
{
    const SoakCase& c = GetParam();
    settings.steering = c.relative;
    // The player's seed and the game's srand() seed both vary per case, so the cases play
    // different games.
    Player player(12345u + static_cast<unsigned>(c.mode * 7 + c.size));
    srand(2024 + c.mode);
    startGame(c.mode, c.size, c.borders, c.livesSetting);
    int games = 1, longest = 0, gameTicks = 0, eaten = 0;
    const int totalTicks = 30000;
    for (int ticksRun = 0; ticksRun < totalTicks; ++ticksRun) {
        player.play(c.relative);
        // The sounds are cleared every tick, so only this tick's sounds are counted as eaten.
        soundsPlayed.clear();
        const bool alive = tick();
        ++gameTicks;
        for (auto& s : soundsPlayed)
            eaten += s.first == SFX_EAT || s.first == SFX_SHRINK || s.first == SFX_MEGAFOOD;
        // A death starts a new game at once. The invariants are not checked on the dead tick.
        if (!alive) {
            longest = std::max(longest, gameTicks);
            gameTicks = 0;
            ++games;
            startGame(c.mode, c.size, c.borders, c.livesSetting);
            continue;
        }
        // An empty string means every invariant held; otherwise it describes what broke.
        const std::string broken = checkInvariants();
        ASSERT_EQ(broken, "") << "tick " << ticksRun << " of game " << games;
    }
    longest = std::max(longest, gameTicks);
    // Enough play to reach the rules: long games with plenty eaten.
    EXPECT_GT(longest, 2000);
    EXPECT_GT(eaten, 20);
    // The counts are written to the test report for inspection; nothing is asserted on them.
    RecordProperty("games", games);
    RecordProperty("eaten", eaten);
}

// Eight cases cover all four modes, every board size from 0 to 4, both border settings, lives 1
// and 3, and both steering styles.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, SoakTest,
    ::testing::Values(SoakCase{MODE_DELUXE, 0, true, 3, false}, SoakCase{MODE_DELUXE, 4, false, 3, true},
                      SoakCase{MODE_DELUXE, 2, true, 1, false}, SoakCase{MODE_DELUXE_CASH, 0, false, 3, false},
                      SoakCase{MODE_DELUXE_CASH, 3, true, 1, true}, SoakCase{MODE_BASIC, 0, true, 1, false},
                      SoakCase{MODE_BASIC, 0, false, 3, true}, SoakCase{MODE_ULTRABASIC, 1, true, 1, false}),
    soakName);

}  // namespace
