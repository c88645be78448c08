// The game modes and the five game settings that the main menu edits and a
// game reads, and the one-time set-up of the play code.
#pragma once

// Identifiers of the four modes, as the rules test them and the hall-of-fame
// file stores them.
constexpr int MODE_DELUXE = 0;
constexpr int MODE_BASIC = 1;
constexpr int MODE_ULTRABASIC = 2;
constexpr int MODE_DELUXE_CASH = 3;

constexpr int GAME_MODE_NAME_SIZE = 16;

// One game mode, a node of the list in menu order.
struct GameMode {
    int id;
    char name[GAME_MODE_NAME_SIZE];
    int fixedLives;  // 0 free, else Lives locked at this value
    int maxArenaSize;
    int minArenaSize;  // equal to maxArenaSize: arena size locked
    int fixedBorders;  // 0 free, 1 locked on, other values locked off
    GameMode *prev, *next;
};

extern GameMode* gameModes;  // head of the list, owner of the records
extern GameMode* gameMode;   // the chosen mode
extern int arenaSize;        // 0 "Large" .. 4 "Microscopic"
extern bool borders;
extern int lives;      // 1 or 3
extern int gameSpeed;  // 1 "Easy" .. 4 "Too Fast"

constexpr int PAN_TABLE_SIZE = 40;  // one entry per column of the widest arena
extern int panTable[PAN_TABLE_SIZE];
extern int foodChance[4];
constexpr int TEXTURE_ORDER_SIZE = 5;
extern int textureOrder[TEXTURE_ORDER_SIZE];
extern int textureCycle;
// The frame-rate counter is on; kept from one game to the next.
extern bool showFps;

void createGameModes();
void destroyGameModes();
void initGame();
// initGame without the game graphics: the log line, tables, modes, settings
// and texture order.
void initGameState();

// The id of the current mode (Deluxe when none is chosen).
int gameModeId();
// Deluxe or Deluxe Cash.
bool isDeluxeMode();

// Stereo position of a sound made at arena column x (clamped into the table).
int panAt(int column);
