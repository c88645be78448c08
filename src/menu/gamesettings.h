#pragma once
// The five game settings as one value, and the one routine that steps them
// with Left and Right. The main menu steps the game's own settings with it
// and the hall-of-fame screen its private copies, so their rules cannot
// drift apart.

#include "menu/menu.h"

struct GameMode;

struct GameSetup {
    GameMode* mode;
    int arenaSize;  // 0 "Large" .. 4 "Microscopic"
    bool borders;
    int lives;  // 1 or 3
    int speed;  // 1 "Easy" .. 4 "Too Fast"
};

// The rows of the five settings, in menu order.
constexpr int SETUP_ROW_MODE = 0;
constexpr int SETUP_ROW_ARENA = 1;
constexpr int SETUP_ROW_BORDERS = 2;
constexpr int SETUP_ROW_LIVES = 3;
constexpr int SETUP_ROW_SPEED = 4;
constexpr int SETUP_ROWS = 5;

// The game settings of the next game (gameMode, arenaSize, borders, lives,
// gameSpeed), and storing a setup back into them.
GameSetup currentGameSetup();
void storeGameSetup(const GameSetup& setup);

// Applies the locks of setup.mode: the arena size clamped into the mode's
// range, borders and lives forced where the mode fixes them, and the flags
// of rows 1-3 in `rowDisabled` (indexed by row, 0-4) set or cleared.
void applyModeLocks(GameSetup& setup, int* rowDisabled);

// Only the flags of rows 1-3 for `mode`; the values stay as they are.
void setModeLockFlags(const GameMode* mode, int* rowDisabled);

// Left (right = false) or Right on `row`: changes the setting one step or
// refuses at the end of its range; a new mode applies its locks at once.
// Plays nothing.
StepOutcome stepGameSetting(GameSetup& setup, int row, bool right, int* rowDisabled);

// The names shown for an arena size (0-4) and a game speed (1-4); "?" outside.
const char* arenaSizeName(int arenaSize);
const char* gameSpeedName(int speed);
