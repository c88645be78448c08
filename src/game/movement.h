// The snake's movement and what its head meets; the power-up state.
#pragma once

#include <atomic>

#include "game/records.h"

extern Direction direction;      // of the last step into a new cell
extern Direction nextDirection;  // asked for; taken at the next cell step
extern int subStep;              // 0-7, the phase within the cell
extern int pendingGrowth;        // segments still to grow
extern bool dying;               // the tail retracts; the snake comes back
extern int extraLives;           // 0-2

// Read by the survival score on the timer thread, hence atomic.
extern std::atomic<int> multiplier;  // 1, 2 or 3
extern float growthFactor;           // 1.5 with multiplier 2, 2.0 with 3

// Power-up timers in logic ticks: above 0 on, 0 just ended, -1 off.
extern int dietPillTimer;  // never -1: no bar to erase
extern int antidoteTimer;
extern int invulnerableTimer;
extern int poisonTimer;
extern int multiplierTimer;

extern int shields;        // 0-5
extern int bombParts;      // 0-3
extern int reversePower;   // 0 or 1
extern int cash;           // 0-6
extern int messagePoints;  // shown by messages 11 and 12

constexpr int POWER_UP_TICKS = 1050;
constexpr int RESPAWN_INVULNERABLE_TICKS = 525;
constexpr int START_LENGTH = 5;
constexpr int MAX_SHIELDS = 5;
constexpr int BOMB_PARTS = 3;
constexpr int MAX_CASH = 6;

bool moveSnake();
void countFreeCells();
void addSurvivalScore();
void spawnCandyCanes(int column);
void reverseSnake();
void detonateWalls(int kind);

// One roll: a doubler (rand() % 100 of 66 or less) or a tripler, with its
// growth factor and message.
void rollMultiplier();

// antidoteTimer or invulnerableTimer above 0.
bool isProtected();
bool isInvulnerable();
// Growth of a value: the value, or value x growthFactor (truncated) while a
// multiplier runs.
int growthOf(int value);
// Adds to the score (atomically: the survival score adds from another thread).
void addScore(long points);
// A sound at the head's column.
void playSoundAtHead(int sound);
// Places the snake in its start layout in the middle row, heading left.
void placeStartSnake();
