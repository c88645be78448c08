// One game: start, the fixed-tick loop, the end sequence, and the timer
// callbacks that run on the game library's timer thread.
#pragma once

#include <atomic>

struct HiscoreList;

// Shared with the timer thread: every one of these is raised there and read,
// lowered or reset on the main thread. Read them with .load() where a plain
// number is needed (printf arguments, for example).
extern std::atomic<int> tickCounter;  // logic ticks due and not yet run
extern std::atomic<int> playSeconds;  // seconds played
extern std::atomic<int> frameTicks;   // 70 Hz frame ticks of this game
extern std::atomic<int> frameCount;   // frames drawn in the current second
extern std::atomic<int> fps;          // frames drawn in the last second
extern std::atomic<unsigned int> score;

extern int lastFrameTicks;  // frameTicks at the previous logic tick
extern int frameDelta;      // frame ticks since the previous logic tick
extern int stepCounter;     // 0-7; updateItems runs when it wraps
// Period of the tick timer for gameSpeed 1-4 (BPS_TO_TIMER of 60, 70, 80, 90).
extern const int speedTable[4];

extern HiscoreList* currentHiscoreList;
extern int hiscorePlace;  // 0-19, or 20 outside the list

// True while the game's timer callbacks are installed (the fades and the
// curtain drive tickCounter themselves and need them out of the way).
extern bool gameTimersInstalled;

constexpr long TIMER_ONE_SECOND = 1193181;
constexpr long TIMER_FRAME_PERIOD = 17045;  // 70 Hz

void playGame();
void startGame();
// The ticks of a started game as the timer brings them, each backlog run
// through and then drawn, until the game is lost (false) or left with Esc
// on the last tick of a backlog (true).
bool runGameTicks();
void removeGameTimers();
// At the end of a game: the timers removed, so the score is final, and the
// hiscore place settled for that score.
void endGameTimers();
// Installs the game's callbacks at their periods (start, and after a pause or
// a screenshot); does not touch the counters.
void installGameTimers();

// The per-game state of a new game without anything drawn or installed: the
// arena, border ring, snake, counters, power-ups and hiscore place. startGame
// runs it; tests and benchmarks run it on its own.
void setUpGame();
// One logic tick: free cells, input, timers, snake, items, status line.
// Returns false when the last life was lost; `quit` is whether Esc was down.
bool runLogicTick(bool& quit);
// Frees the snake, the items and the arena of the game that ended.
void tearDownGame();

// Whether a game lost with its last life takes the automatic screenshot:
// Screenshot setting 1 for the first place, 2 for any place in the list,
// 3 always, anything else never.
bool wantsGameOverScreenshot(int screenshotMode, int place);

// Puts the game that ended away, between its last tick and the screens after
// it: timers, arena and music gone, texts back on a clear background, the
// screenshot and curtain of a game lost with the last life, the game counted
// in the statistics and the menus' background tiled again.
void finishGame(bool alive);

// What follows a game once its place is settled. A new hiscore, a place in
// the list with points, enters its name and opens the hall of fame at once,
// and saves the lists when the player has them saved after each new hiscore;
// any other game fades out into the hall of fame.
struct AfterGame {
    bool enterName;  // else a fade out into the hall of fame
    bool save;
};
AfterGame afterGame(int place, unsigned int points, bool saveAfterEachHiscore);
// The screens after a game, once its timers are gone and its place settled:
// the name entry or the fade out, the hall of fame, and the save that
// afterGame asks for.
void showGameEnd();

// Timer callbacks.
void incrementTickCounter();
void incrementPlaySeconds();
void incrementFrameTicks();
void updateFpsCounter();

// Installs a timer callback that a wait polls the counter of; a timer the
// library refuses ends the run through an assertion instead of a wait that
// never ends.
void startTimer(void (*callback)(), long period);

// The timer seam (src/seam/timers.cpp): install_int_ex and remove_int.
// installTimer gives install_int_ex's result: 0, or negative when refused.
int installTimer(void (*callback)(), long period);
void removeTimer(void (*callback)());
// Called on every poll of a wait for the tick counter (the play loop, the
// fades, the curtain). The game library's thread brings the ticks, so here it
// does nothing; a test's timer brings them at this point instead.
void tickPoll();
