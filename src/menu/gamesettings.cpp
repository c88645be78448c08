// The five game settings and their steps, for the main menu and the
// hall-of-fame screen alike.
#include "menu/gamesettings.h"

#include "game/modes.h"

namespace {

// Speeds 1 to 4 match the four gameSpeedNames, which are indexed from MIN_SPEED. The lives row
// only moves between these two counts.
constexpr int MIN_SPEED = 1;
constexpr int MAX_SPEED = 4;
constexpr int FEW_LIVES = 1;
constexpr int MANY_LIVES = 3;

const char* const arenaSizeNames[] = {"Large", "Medium", "Small", "Tiny", "Microscopic"};
const char* const gameSpeedNames[] = {"Easy", "Normal", "Fast", "Too Fast"};

}  // namespace

GameSetup currentGameSetup() { return GameSetup{gameMode, arenaSize, borders, lives, gameSpeed}; }

void storeGameSetup(const GameSetup& setup)
{
    gameMode = setup.mode;
    arenaSize = setup.arenaSize;
    borders = setup.borders;
    lives = setup.lives;
    gameSpeed = setup.speed;
}

// A row is locked when the mode leaves it only one value: an arena range of a single size, or a
// nonzero fixedBorders or fixedLives. The mode and speed rows are never flagged here.
void setModeLockFlags(const GameMode* mode, int* rowDisabled)
{
    rowDisabled[SETUP_ROW_ARENA] = mode->minArenaSize == mode->maxArenaSize;
    rowDisabled[SETUP_ROW_BORDERS] = mode->fixedBorders != 0;
    rowDisabled[SETUP_ROW_LIVES] = mode->fixedLives != 0;
}

void applyModeLocks(GameSetup& setup, int* rowDisabled)
{
    const GameMode* mode = setup.mode;
    setModeLockFlags(mode, rowDisabled);
    // Clamping keeps the size inside the new mode's range; for example, size 4 under a mode whose
    // maximum is 2 becomes 2.
    if (setup.arenaSize < mode->minArenaSize)
        setup.arenaSize = mode->minArenaSize;
    else if (setup.arenaSize > mode->maxArenaSize)
        setup.arenaSize = mode->maxArenaSize;
    // A fixedBorders of 1 forces borders on; any other nonzero value forces them off.
    if (mode->fixedBorders != 0)
        setup.borders = mode->fixedBorders == 1;
    if (mode->fixedLives != 0)
        setup.lives = mode->fixedLives;
}

// Every case checks before it changes anything, so a Refused step leaves setup as it was. Rows
// outside 0 to 4 are Ignored.
StepOutcome stepGameSetting(GameSetup& setup, int row, bool right, int* rowDisabled)
{
    switch (row) {
    case SETUP_ROW_MODE: {
        // The modes do not wrap: the ends of the list refuse.
        GameMode* next = right ? setup.mode->next : setup.mode->prev;
        if (!next)
            return StepOutcome::Refused;
        setup.mode = next;
        applyModeLocks(setup, rowDisabled);
        return StepOutcome::Changed;
    }
    case SETUP_ROW_ARENA:
        if (right) {
            if (setup.arenaSize >= setup.mode->maxArenaSize)
                return StepOutcome::Refused;
            ++setup.arenaSize;
        } else {
            if (setup.arenaSize <= setup.mode->minArenaSize)
                return StepOutcome::Refused;
            --setup.arenaSize;
        }
        return StepOutcome::Changed;
    case SETUP_ROW_BORDERS:
        // Left turns them on, Right off.
        if (setup.borders == !right)
            return StepOutcome::Refused;
        setup.borders = !right;
        return StepOutcome::Changed;
    case SETUP_ROW_LIVES:
        // Right only works from 1 life to 3, and Left only from 3 to 1. Any other count, such as
        // 2, is refused in both directions.
        if (setup.lives != (right ? FEW_LIVES : MANY_LIVES))
            return StepOutcome::Refused;
        setup.lives = right ? MANY_LIVES : FEW_LIVES;
        return StepOutcome::Changed;
    case SETUP_ROW_SPEED:
        if (right ? setup.speed >= MAX_SPEED : setup.speed <= MIN_SPEED)
            return StepOutcome::Refused;
        setup.speed += right ? 1 : -1;
        return StepOutcome::Changed;
    default: return StepOutcome::Ignored;
    }
}

const char* arenaSizeName(int size)
{
    // The bound comes from the array itself, so the 5 names allow sizes 0 to 4.
    if (size < 0 || size >= static_cast<int>(sizeof arenaSizeNames / sizeof *arenaSizeNames))
        return "?";
    return arenaSizeNames[size];
}

const char* gameSpeedName(int speed)
{
    if (speed < MIN_SPEED || speed > MAX_SPEED)
        return "?";
    // Speed 1 maps to index 0, so speed 4 ("Too Fast") reads index 3.
    return gameSpeedNames[speed - MIN_SPEED];
}
