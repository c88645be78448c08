// The four game modes, the game settings and the play code's start-up.
#include "game/modes.h"

#include <cstdlib>
#include <cstring>

#include "LogFile.h"
#include "game/layout.h"
#include "game/loop.h"
#include "game/records.h"
#include "main/graphics.h"

// Builds the four game modes as a doubly linked list in the order of modeRows, restores the
// default settings, fills the stereo pan table and draws a random texture order. initGame runs the
// state part and then the game graphics. The mode list, the chosen mode and the settings are
// globals that a game and the menus read. createGameModes leaves gameMode on the list's head, so a
// new start always begins in Deluxe.
GameMode* gameModes = nullptr;
GameMode* gameMode = nullptr;
int arenaSize = 0;
bool borders = true;
int lives = 1;
int gameSpeed = 2;

int panTable[PAN_TABLE_SIZE] = {};
int foodChance[4] = {9, 3, 1, 0};
int textureOrder[TEXTURE_ORDER_SIZE] = {0, 1, 2, 3, 4};
int textureCycle = 0;
bool showFps = false;

namespace {

struct ModeRow {
    int id;
    const char* name;
    int fixedLives, maxArenaSize, minArenaSize, fixedBorders;
};

// In menu order.
const ModeRow modeRows[] = {
    {MODE_DELUXE, "Deluxe", 0, 4, 0, 0},
    {MODE_DELUXE_CASH, "Deluxe Cash", 0, 4, 0, 0},
    {MODE_BASIC, "Basic", 1, 0, 0, 0},
    {MODE_ULTRABASIC, "UltraBasic", 1, 1, 1, 1},
};

}  // namespace

void createGameModes()
{
    GameMode* last = nullptr;
    gameModes = nullptr;
    for (const ModeRow& row : modeRows) {
        GameMode* mode = new GameMode{};
        mode->id = row.id;
        // The record was value-initialised, so copying at most GAME_MODE_NAME_SIZE - 1 bytes keeps
        // the last byte zero and the name terminated even if a row's name were too long.
        std::strncpy(mode->name, row.name, GAME_MODE_NAME_SIZE - 1);
        mode->fixedLives = row.fixedLives;
        mode->maxArenaSize = row.maxArenaSize;
        mode->minArenaSize = row.minArenaSize;
        mode->fixedBorders = row.fixedBorders;
        mode->prev = last;
        if (last)
            last->next = mode;
        else
            gameModes = mode;
        last = mode;
    }
    gameMode = gameModes;
}

void destroyGameModes()
{
    GameMode* mode = gameModes;
    while (mode) {
        GameMode* next = mode->next;
        delete mode;
        mode = next;
    }
    gameModes = nullptr;
    gameMode = nullptr;
}

void initGame()
{
    initGameState();
    initGameGraphics();
}

void initGameState()
{
    vemo::logInfo("Initialising game.");
    showFps = false;
    // The play screen is always 640 pixels wide (see records.cpp).
    const int columns = RES_W / 16;
    for (int i = 0; i < columns && i < PAN_TABLE_SIZE; ++i)
        panTable[i] = (255 / (columns - 1)) * i;
    foodChance[0] = 9;
    foodChance[1] = 3;
    foodChance[2] = 1;
    foodChance[3] = 0;
    snakeHead = nullptr;
    snakeTail = nullptr;
    createGameModes();
    borders = true;
    lives = 1;
    gameSpeed = 2;
    currentHiscoreList = nullptr;
    textureCycle = 0;
    arenaSize = 0;
    for (int i = 0; i < TEXTURE_ORDER_SIZE; ++i) {
        for (;;) {
            // Draws values 0-4 and rejects any already taken (5 is always rejected), so
            // textureOrder ends up a random permutation of 0-4; a free value always remains, so
            // each inner loop ends.
            int r = rand() % 6;
            bool taken = r == 5;
            for (int j = 0; j < i && !taken; ++j)
                taken = textureOrder[j] == r;
            if (!taken) {
                textureOrder[i] = r;
                break;
            }
        }
    }
}

// With no mode chosen, the rules act as Deluxe.
int gameModeId() { return gameMode ? gameMode->id : MODE_DELUXE; }

bool isDeluxeMode()
{
    const int id = gameModeId();
    return id == MODE_DELUXE || id == MODE_DELUXE_CASH;
}

int panAt(int column)
{
    // A column outside 0 to PAN_TABLE_SIZE - 1 takes the pan of the nearest edge column.
    if (column < 0)
        column = 0;
    if (column >= PAN_TABLE_SIZE)
        column = PAN_TABLE_SIZE - 1;
    return panTable[column];
}
