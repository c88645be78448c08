// What one logic tick costs on a crowded arena, and a whole seeded game.
// The budget: the worst tick well under 1 % of the 11.1 ms tick at the
// fastest game speed, about 110 microseconds.
//
// The play runs headless here: this file also holds the silent doubles of
// the sound, key and timer seams that the benchmark program links instead
// of the real ones.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "game/input.h"
#include "game/items.h"
#include "game/loop.h"
#include "game/modes.h"
#include "game/movement.h"
#include "game/records.h"
#include "hiscore/lists.h"
#include "main/settings.h"
#include "main/sound.h"

namespace {
bool benchKeys[KEY_MAX];
}

void playSound(int, int) {}
bool keyDown(int keyCode) { return keyCode > 0 && keyCode < KEY_MAX && benchKeys[keyCode]; }
void pollJoystick() {}
int joystickCount() { return 0; }
bool joystickControlOn(int, int) { return false; }
int installTimer(void (*)(), long) { return 0; }
void removeTimer(void (*)()) {}
void tickPoll() {}

namespace {

// This thread's CPU time in microseconds: the worst tick is what the tick
// costs, not how long another process held the core meanwhile.
double threadMicros()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

void chooseMode(int id)
{
    for (GameMode* mode = gameModes; mode; mode = mode->next)
        if (mode->id == id)
            gameMode = mode;
}

void prepareProgram()
{
    static bool done = false;
    if (done)
        return;
    initGameState();
    useDefaultKeys();
    settings.device = 0;
    settings.steering = false;
    done = true;
}

void place(int x, int y, int kind, int value, int lifetime, int wander, int tile)
{
    Item* item = putItemAt(x, y, kind, lifetime, tile);
    item->value = value;
    item->wander = wander;
}

// A Deluxe game on the Large arena with nearly every cell taken: walls,
// exploding walls, seeds, wandering boxes, candy canes, mushrooms and three
// food items, so that every walk over the items is long.
void crowdedDeluxeGame(unsigned seed)
{
    tearDownGame();
    srand(seed);
    chooseMode(MODE_DELUXE);
    arenaSize = 0;
    borders = true;
    lives = 3;
    gameSpeed = 4;
    setUpGame();
    const int row = arenaHeight / 2;
    for (int x = 1; x < arenaWidth - 1; ++x) {
        for (int y = 1; y < arenaHeight - 1; ++y) {
            if (arena[x][y].tile != TILE_NONE || y == row || rand() % 30 == 0)
                continue;
            switch (rand() % 9) {
            case 0:
            case 1:
                place(x, y, ItemKind::BlueWall, 0, -1, 0, TILE_BLUE_WALL);
                ++wallCount;
                break;
            case 2:
                place(x, y, ItemKind::GreyWall, 0, -1, 0, TILE_GREY_WALL);
                ++wallCount;
                break;
            case 3:
                place(x, y, ItemKind::ExplodingWall, 10 + rand() % 60, -1, 0, 0);
                arena[x][y].tile = arena[x][y].item->value;
                break;
            case 4:
                if (seedCount < 80) {
                    place(x, y, ItemKind::WallSeed, 1 + rand() % 9, 1 + rand() % 15, 0, 0);
                    arena[x][y].tile = TILE_WALL_SEED_BASE + arena[x][y].item->value;
                    ++seedCount;
                }
                break;
            case 5: place(x, y, rand() % 7, 0, 1 + rand() % 70, 1 + rand() % 4, TILE_BOX_WANDERING); break;
            case 6: place(x, y, ItemKind::CandyCane, 0, 1 + rand() % 150, 0, TILE_CANDY_CANE); break;
            case 7:
                arena[x][y].tile = rand() % 2 ? TILE_POISON_MUSHROOM : TILE_SURPRISE_MUSHROOM;
                ++mushroomCount;
                break;
            default:
                if (foodCount < 3) {
                    const int value = 1 + rand() % 9;
                    place(x, y, ItemKind::Food, value, 1 + rand() % 100, 0, value + 84);
                    ++foodCount;
                }
                break;
            }
        }
    }
    // Keep the snake alive through the crowd; a dying snake would not move.
    invulnerableTimer = 1000000;
}

int countItems()
{
    int n = 0;
    for (Item* item = items; item; item = item->next)
        ++n;
    return n;
}

// Steers away from walls and its own body, as a careful player would.
void steer()
{
    std::fill(std::begin(benchKeys), std::end(benchKeys), false);
    if (subStep != 1)
        return;
    static const int keys[5] = {0, KEY_UP, KEY_LEFT, KEY_DOWN, KEY_RIGHT};
    Direction best = direction;
    int bestScore = -1000;
    for (Direction d = DIR_UP; d <= DIR_RIGHT; ++d) {
        if (d == oppositeOf(direction))
            continue;
        int x = snakeHead->x, y = snakeHead->y;
        stepCell(x, y, d);
        const Cell& cell = arena[x][y];
        int score = rand() % 4 + (d == direction ? 2 : 0);
        if (cell.item) {
            const int kind = cell.item->kind;
            if ((kind == ItemKind::BlueWall && shields == 0 && !isInvulnerable()) ||
                ((kind == ItemKind::GreyWall || kind == ItemKind::ExplodingWall) && !isInvulnerable()))
                score -= 100;
            else
                score += 10;
        } else if (cell.tile != TILE_NONE && cell.tile != TILE_POISON_MUSHROOM && cell.tile != TILE_SURPRISE_MUSHROOM) {
            score -= 100;
        }
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    benchKeys[keys[best]] = true;
}

// The machine's own hiccups (other processes, interrupts) make a single
// measurement of a tick's worst case meaningless. The play is seeded, so each
// run of a replay makes the same ticks: the cost of tick i is taken as the
// least of its runs, and the worst tick is the largest of those.
class TickTimes {
public:
    void start() { index = 0; }
    void add(double us)
    {
        if (index < least.size())
            least[index] = std::min(least[index], us);
        else
            least.push_back(us);
        ++index;
    }
    double worst() const { return least.empty() ? 0 : *std::max_element(least.begin(), least.end()); }
    double mean() const
    {
        double sum = 0;
        for (double t : least)
            sum += t;
        return least.empty() ? 0 : sum / least.size();
    }
    size_t count() const { return least.size(); }

private:
    std::vector<double> least;
    size_t index = 0;
};

double timedTick(bool& alive)
{
    bool quit = false;
    const double start = threadMicros();
    alive = runLogicTick(quit);
    return threadMicros() - start;
}

// 512 ticks of a Deluxe game on the Large arena nearly full, replayed.
void BM_CrowdedDeluxeTicks(benchmark::State& state)
{
    prepareProgram();
    TickTimes times;
    int crowd = 0;
    for (auto _ : state) {
        state.PauseTiming();
        crowdedDeluxeGame(7);
        crowd = countItems();
        times.start();
        state.ResumeTiming();
        for (int i = 0; i < 512; ++i) {
            steer();
            bool alive;
            times.add(timedTick(alive));
        }
    }
    state.counters["items_at_start"] = crowd;
    state.counters["mean_tick_us"] = times.mean();
    state.counters["worst_tick_us"] = times.worst();
    state.SetItemsProcessed(state.iterations() * 512);
    tearDownGame();
}
BENCHMARK(BM_CrowdedDeluxeTicks)->Unit(benchmark::kMillisecond)->Iterations(30);

// A whole seeded game: start, play to the last life (or 60,000 ticks), free.
void BM_WholeSeededGame(benchmark::State& state)
{
    prepareProgram();
    const int modeId = static_cast<int>(state.range(0));
    TickTimes times;
    for (auto _ : state) {
        tearDownGame();
        srand(1000);
        chooseMode(modeId);
        arenaSize = modeId == MODE_ULTRABASIC ? 1 : 0;
        borders = true;
        lives = modeId == MODE_ULTRABASIC || modeId == MODE_BASIC ? 1 : 3;
        gameSpeed = 4;
        setUpGame();
        times.start();
        bool alive = true;
        for (int tick = 0; tick < 60000 && alive; ++tick) {
            steer();
            times.add(timedTick(alive));
        }
        tearDownGame();
    }
    state.counters["ticks_per_game"] = static_cast<double>(times.count());
    state.counters["mean_tick_us"] = times.mean();
    state.counters["worst_tick_us"] = times.worst();
    freeHiscoreLists(hiscoreLists);
    hiscoreLists = nullptr;
    currentHiscoreList = nullptr;
}
BENCHMARK(BM_WholeSeededGame)
    ->ArgName("mode")
    ->Arg(MODE_DELUXE)
    ->Arg(MODE_DELUXE_CASH)
    ->Arg(MODE_BASIC)
    ->Arg(MODE_ULTRABASIC)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
