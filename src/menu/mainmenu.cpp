// The main menu: the next game's settings and the ways out of the menu.
#include "menu/mainmenu.h"

#include "fade.h"
#include "game/loop.h"
#include "game/modes.h"
#include "hiscore/screen.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/sound.h"
#include "menu/credits.h"
#include "menu/gamesettings.h"
#include "menu/options.h"

#include <allegro.h>

#include <cstdio>

namespace {

// Rows of the menu, as offsets from the middle of the screen.
constexpr int ROW_Y[] = {-86, -54, -38, -22, -6, 10, 42, 66, 114, 138};

// Enter on the selected item; true when the menu is to be left.
bool chooseMainMenuItem()
{
    switch (menuItem) {
    case MAIN_ITEM_EXIT: return true;
    case MAIN_ITEM_PLAY:
        playSound(SFX_SELECT, PAN_CENTRE);
        fadeOut(screen, screenBitmap);
        playGame();
        drawMenuScreen(MenuId::Main, true);
        return false;
    case MAIN_ITEM_HALL_OF_FAME:
        playSound(SFX_SELECT, PAN_CENTRE);
        fadeOut(screen, screenBitmap);
        showHallOfFame(true, -1, nullptr);
        drawMenuScreen(MenuId::Main, true);
        return false;
    case MAIN_ITEM_OPTIONS:
        playSound(SFX_SELECT, PAN_CENTRE);
        optionsMenu();
        // The options may have come back from a new colour depth: open
        // afresh and show the item that led there.
        openMenu(MenuId::Main);
        menuItem = MAIN_ITEM_OPTIONS;
        drawMenuScreen(MenuId::Main, false);
        return false;
    case MAIN_ITEM_CREDITS:
        playSound(SFX_SELECT, PAN_CENTRE);
        fadeOut(screen, screenBitmap);
        showCredits();
        drawMenuScreen(MenuId::Main, true);
        return false;
    default:
        // The settings rows have no action.
        return false;
    }
}

}  // namespace

StepOutcome changeMainMenuSetting(int item, bool right)
{
    if (item < MAIN_ITEM_MODE || item > MAIN_ITEM_SPEED)
        return StepOutcome::Ignored;
    GameSetup setup = currentGameSetup();
    StepOutcome outcome = stepGameSetting(setup, item - MAIN_ITEM_MODE, right, menuItemDisabled + MAIN_ITEM_MODE);
    storeGameSetup(setup);
    playStepSound(outcome, right);
    return outcome;
}

void mainMenu()
{
    openMenu(MenuId::Main);
    drawMenuScreen(MenuId::Main, true);
    runMenuKeyLoop(MenuId::Main, [](int k) {
        if (k == KEY_ENTER)
            return chooseMainMenuItem();
        if (changeMainMenuSetting(menuItem, k == KEY_RIGHT) == StepOutcome::Changed)
            drawMenuScreen(MenuId::Main, false);
        return false;
    });
}

void drawMainMenuItems()
{
    const int middle = screenBitmap->h / 2;
    auto row = [middle](int item, const char* label, const char* value) {
        drawMenuRow(label, value, middle + ROW_Y[item], menuItem == item, menuItemDisabled[item] != 0);
    };
    char value[64];

    row(MAIN_ITEM_PLAY, "Play", nullptr);
    snprintf(value, sizeof value, " %.*s", static_cast<int>(sizeof gameMode->name), gameMode->name);
    row(1, "Gamemode:", value);
    snprintf(value, sizeof value, " %s", arenaSizeName(arenaSize));
    row(2, "Arena Size:", value);
    snprintf(value, sizeof value, " %s", borders ? "On" : "Off");
    row(3, "Borders:", value);
    snprintf(value, sizeof value, " %d", lives);
    row(4, "Lives:", value);
    snprintf(value, sizeof value, " %s", gameSpeedName(gameSpeed));
    row(MAIN_ITEM_SPEED, "Gamespeed:", value);
    row(MAIN_ITEM_HALL_OF_FAME, "Hall of Fame", nullptr);
    row(MAIN_ITEM_OPTIONS, "Options", nullptr);
    row(MAIN_ITEM_CREDITS, "Credits", nullptr);
    row(MAIN_ITEM_EXIT, "Exit", nullptr);
}
