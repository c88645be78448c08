// The title screen and the pieces of the key loop that every menu shares.
#include "menu/menu.h"

#include "fade.h"
#include "game/layout.h"
#include "main/datafiles.h"
#include "main/entry.h"
#include "main/graphics.h"
#include "main/screenshot.h"
#include "main/sound.h"
#include "menu/controls.h"
#include "menu/gamesettings.h"
#include "menu/mainmenu.h"
#include "menu/options.h"
#include "music.h"
#include "stats.h"
#include "text.h"

#include <allegro.h>

#include <LogFile.h>

// These three variables are the state of the one open menu. Every openMenu rewrites them, so a
// menu opened from another must be reopened by its caller afterwards.
int menuItem = 0;
int menuLastItem = 0;
int menuItemDisabled[MENU_ITEM_SLOTS] = {};

namespace {

constexpr int MAIN_LAST_ITEM = 9;
constexpr int OPTIONS_LAST_ITEM = 14;
constexpr int CONTROLS_LAST_ITEM = 13;

// All 15 flags are cleared, not only this menu's own, so flags from a larger menu opened earlier
// cannot carry over.
void clearMenuFlags(int lastItem)
{
    menuLastItem = lastItem;
    for (int& flag : menuItemDisabled)
        flag = 0;
}

}  // namespace

void openMenu(MenuId menu)
{
    switch (menu) {
    case MenuId::Main: {
        vemo::logInfo("Opening menu: Main.");
        clearMenuFlags(MAIN_LAST_ITEM);
        // Items 1-5 are the five rows of the game setup.
        GameSetup setup = currentGameSetup();
        // The flags are passed from item 1 onwards, so setup rows 0 to 4 land on items 1 to 5.
        // applyModeLocks may clamp or force values, so the setup is stored back.
        applyModeLocks(setup, menuItemDisabled + MAIN_ITEM_MODE);
        storeGameSetup(setup);
        break;
    }
    case MenuId::Options:
        vemo::logInfo("Opening menu: Options.");
        clearMenuFlags(OPTIONS_LAST_ITEM);
        // The controller row is locked when the joystick driver is missing or no joystick was
        // found.
        menuItemDisabled[OPTIONS_ITEM_CONTROLLER] = joystickInstalled == 0 || num_joysticks == 0;
        menuItemDisabled[OPTIONS_ITEM_SOUND_VOLUME] = !soundInstalled;
        menuItemDisabled[OPTIONS_ITEM_REVERSE_STEREO] = !soundInstalled;
        menuItemDisabled[OPTIONS_ITEM_MUSIC_VOLUME] = !isMusicEnabled();
        menuItemDisabled[OPTIONS_ITEM_PRELOAD_MIDIS] = !isMusicEnabled();
        break;
    case MenuId::Controls:
        vemo::logInfo("Opening menu: Controls.");
        clearMenuFlags(CONTROLS_LAST_ITEM);
        break;
    }
    menuItem = 0;
    // This skips disabled items at the top but stops at the last item even if that one is
    // disabled.
    while (menuItemDisabled[menuItem] && menuItem < menuLastItem)
        ++menuItem;
}

void drawMenuScreen(MenuId menu, bool fade)
{
    const int w = screenBitmap->w;
    const int h = screenBitmap->h;
    blit(bmp_bg, screenBitmap, 0, 0, 0, 0, w, h);

    select_palette(menuFontPalette());
    textoutCentreShadow(screenBitmap, menuFont(FONT_LARGE), "Morvane's", w / 2, 40, 2, 2, -1);
    select_palette(yellowPalette);
    textoutCentreShadow(screenBitmap, menuFont(FONT_TITLE), "Tarnix", w / 2, 78, 4, 4, -1);

    // The version's place comes from a pattern, so that it does not wander
    // with the digits of the version.
    select_palette(menuFontPalette());
    const FONT* f = menuFont(FONT_TEXT);
    // The x position uses the width of the fixed pattern "V0.0.0", not of the real string, so the
    // version's left edge stays in one place.
    textprintfShadow(screenBitmap, f, w - 2 - text_length(f, "V0.0.0"), h - 16, 1, 1, -1, "V%s", tarnixVersion);

    drawStatistics();

    switch (menu) {
    case MenuId::Main: drawMainMenuItems(); break;
    case MenuId::Options: drawOptionsMenuItems(); break;
    case MenuId::Controls: drawControlsMenuItems(); break;
    }

    // A fade is used when the screen was black before; otherwise the finished frame is copied at
    // once.
    if (fade)
        fadeIn(screen, screenBitmap);
    else
        blit(screenBitmap, screen, 0, 0, 0, 0, w, h);
}

void playStepSound(StepOutcome outcome, bool right)
{
    const int pan = right ? PAN_RIGHT : PAN_LEFT;
    if (outcome == StepOutcome::Changed)
        playSound(SFX_CHANGE, pan);
    else if (outcome == StepOutcome::Refused)
        playSound(SFX_BUMP, pan);
}

void toggleSetting(bool* setting, bool right)
{
    // Right means true. For example, Right on a setting that is already true is refused with the
    // bump sound, and the value stays.
    if (*setting == right) {
        playStepSound(StepOutcome::Refused, right);
        return;
    }
    *setting = right;
    playStepSound(StepOutcome::Changed, right);
}

void stepSetting(int* setting, int min, int max, int step, bool right)
{
    // For example, a value of 3 with max 3 and Right gives 4, which is refused, so the value stays
    // 3.
    const int v = right ? *setting + step : *setting - step;
    if (v > max || v < min) {
        playStepSound(StepOutcome::Refused, right);
        return;
    }
    *setting = v;
    playStepSound(StepOutcome::Changed, right);
}

int adjacentEnabledItem(int current, int last, const int* disabled, bool down)
{
    int i = current;
    // At most one lap: the item that leaves a menu is never disabled, but a
    // wrong flag must not hang the menu.
    for (int n = 0; n <= last; ++n) {
        if (down)
            i = i + 1 > last ? 0 : i + 1;
        else
            i = i - 1 < 0 ? last : i - 1;
        if (!disabled[i])
            return i;
    }
    return current;
}

void moveMenuSelection(MenuId menu, bool down)
{
    playSound(SFX_EAT, PAN_CENTRE);
    menuItem = adjacentEnabledItem(menuItem, menuLastItem, menuItemDisabled, down);
    drawMenuScreen(menu, false);
}

int pollMenuKey()
{
    if (!keypressed())
        return 0;
    // readkey packs the scancode into the high byte, so shifting by 8 keeps only the scancode.
    return readkey() >> 8;
}

void runKeyLoop(const std::function<bool(int scancode)>& onKey)
{
    bool leave = false;
    while (!leave) {
        const int k = pollMenuKey();
        // F11 is handled before onKey, so no menu or screen ever receives it.
        if (k == KEY_F11)
            takeScreenshot();
        else if (k != 0)
            leave = onKey(k);
        // The rest runs on every pass, including passes with no key, so the loop never spins
        // without pausing.
        menuRest();
    }
}

void runMenuKeyLoop(MenuId menu, const std::function<bool(int scancode)>& onKey)
{
    runKeyLoop([menu, &onKey](int k) {
        switch (k) {
        // Esc in the main menu returns true silently; in the other menus it plays the confirm
        // sound and then leaves.
        case KEY_ESC: return menu == MenuId::Main ? true : leaveWithSound();
        case KEY_UP:
        case KEY_DOWN: moveMenuSelection(menu, k == KEY_DOWN); return false;
        case KEY_ENTER:
        case KEY_LEFT:
        case KEY_RIGHT: return onKey(k);
        default: return false;
        }
    });
}

bool leaveWithSound()
{
    playSound(SFX_SELECT, PAN_CENTRE);
    return true;
}

const FONT* menuFont(int object) { return static_cast<const FONT*>(fontdat[object].dat); }

const RGB* menuFontPalette() { return static_cast<const RGB*>(fontdat[FONT_PALETTE].dat); }

void drawMenuRow(const char* label, const char* value, int y, bool selected, bool disabled)
{
    const FONT* f = menuFont(FONT_TEXT);
    const int centre = screenBitmap->w / 2;
    // Selection takes priority over disabled, so a selected disabled item is drawn yellow, not
    // grey.
    select_palette(selected ? yellowPalette : disabled ? greyPalette : darkYellowPalette);
    if (!value) {
        textoutCentreShadow(screenBitmap, f, label, centre, y, 1, 1, -1);
        return;
    }
    // The label is right-aligned so that it ends exactly where the value starts, at the centre.
    textoutShadow(screenBitmap, f, label, centre - text_length(f, label), y, 1, 1, -1);
    select_palette(disabled ? greyPalette : menuFontPalette());
    textoutShadow(screenBitmap, f, value, centre, y, 1, 1, -1);
}
