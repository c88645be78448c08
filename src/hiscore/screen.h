#pragma once
// The hall-of-fame screen, and the name entry after a new hiscore.
#include <allegro.h>

#include <string>

struct GameMode;
struct HiscoreList;

constexpr int HALL_OF_FAME_ROWS = 5;  // the five game settings
// The rank that marks a game which did not make the list.
constexpr int RANK_NOT_LISTED = 20;

// The selected settings row (0 game mode .. 4 game speed).
extern int hallOfFameRow;
// Nonzero: the row is disabled by the browsed game mode.
extern int hallOfFameRowDisabled[HALL_OF_FAME_ROWS];

// Runs the screen until Enter or Esc. The list `highlightList` has its row
// `highlightRank` marked; rank 20 adds "(Your score: ...)"; -1 and null mark
// nothing. Browsing never changes the game settings.
void showHallOfFame(bool fadeIn, int highlightRank, HiscoreList* highlightList);
// Composes the screen of one settings key in screenBitmap.
void drawHallOfFame(const GameMode* mode, int arenaSize, bool borders, int lives, int speed, int highlightRank,
                    HiscoreList* highlightList);
// Enters the finished game at `rank` (0-19) of `list`, shows the "New
// Hiscore!" box and reads the player's name into the new row.
void enterHiscore(HiscoreList* list, int rank);

// The play time column: "h:mm:ss".
std::string formatPlayTime(int seconds);
// Lowers the green of entries 1-254 by one, not below 0: one row's step from
// yellow towards orange down the list.
void lowerGreen(RGB* palette);
