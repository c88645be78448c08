// The options menu: the user settings, edited in place.
#include "menu/options.h"

#include "game/layout.h"
#include "main/datafiles.h"
#include "main/entry.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "main/sound.h"
#include "menu/controls.h"
#include "menu/menu.h"
#include "music.h"
#include "text.h"

#include <allegro.h>

#include <cstdio>

// Indexed by settings.backgroundTexture from 0 to 4; the value -1 is shown as "Random" instead.
const char* const textureNames[5] = {"Green", "Brown", "Purple", "Red", "Blue"};

namespace {

// Offsets from the middle of the screen for items 0 to 14. The three action rows at the end have
// wider gaps between them.
constexpr int ROW_Y[] = {-86, -70, -54, -38, -22, -6, 10, 26, 42, 58, 74, 90, 122, 146, 170};

// Indexed by item number. Only items up to OPTIONS_ITEM_VSYNC are drawn with a value.
const char* const itemLabels[] = {"Controller:",         "Steering:",      "Sound Volume:",
                                  "Music Volume:",       "Preload MIDIs:", "Reverse Stereo:",
                                  "Save Hall of Fame:",  "Date Format:",   "Take Game Over Screenshot:",
                                  "Background Texture:", "Colour Depth:",  "VSync:",
                                  "Set Control Keys",    "Use Defaults",   "Return to Main Menu"};

const char* const dateFormatNames[] = {"Day.Month.Year", "Month.Day.Year", "Year.Month.Day"};
const char* const screenshotModeNames[] = {"Never", "When In 1st Place", "When New Hiscore", "Always"};

// The volumes go in steps of a tenth of the game library's range.
constexpr int VOLUME_STEP = 25;
// The list must stay in ascending order. stepColourDepth takes the first larger depth for Right
// and the last smaller depth for Left.
constexpr int COLOUR_DEPTHS[] = {15, 16, 24, 32};

template <int N>
const char* pick(const char* const (&names)[N], int i)
{
    // Any index outside the array, including -1, gives "?".
    return i >= 0 && i < N ? names[i] : "?";
}

// A volume one step up or down, kept inside 0-250 even when an edited
// settings file left it between two steps; the new volume reaches the game
// library before the sound that confirms it.
void stepVolume(int* volume, bool right, bool digital)
{
    // The ends are refused first. A volume of 240 from an edited file passes this check; Right
    // then gives 265, which is clamped to 250.
    if (right ? *volume >= MAX_VOLUME : *volume <= 0) {
        playStepSound(StepOutcome::Refused, right);
        return;
    }
    int v = *volume + (right ? VOLUME_STEP : -VOLUME_STEP);
    *volume = v > MAX_VOLUME ? MAX_VOLUME : v < 0 ? 0 : v;
    // With Allegro's set_volume, a negative argument leaves that volume as it is, so only the
    // stepped volume changes.
    if (digital)
        set_volume(*volume, -1);
    else
        set_volume(-1, *volume);
    playStepSound(StepOutcome::Changed, right);
}

// The next depth up or down the list; a depth outside the list steps to its
// nearest neighbour in that direction.
void stepColourDepth(bool right)
{
    // A result of 0 means no depth lies in that direction. Depth 16 steps Right to 24 and Left to
    // 15; an unlisted 20 steps Right to 24 and Left to 16.
    int next = 0;
    if (right) {
        for (int d : COLOUR_DEPTHS)
            if (d > settings.bpp) {
                next = d;
                break;
            }
    } else {
        for (int d : COLOUR_DEPTHS)
            if (d < settings.bpp)
                next = d;
    }
    if (next == 0) {
        playStepSound(StepOutcome::Refused, right);
        return;
    }
    // Only settings.bpp changes here. The display itself is switched after the menu is left, by
    // optionsMenu.
    playStepSound(StepOutcome::Changed, right);
    settings.bpp = next;
}

void useDefaults()
{
    // resetAll clears the configuration, and readSettings then reloads settings from it.
    // set_volume applies both reloaded volumes at once, so they are heard right away.
    configFile.resetAll();
    readSettings();
    set_volume(settings.sfxVolume, settings.midiVolume);
}

}  // namespace

const char* optionValueText(int item)
{
    // The text lives in one static buffer that each call overwrites. drawOptionsMenuItems draws
    // each value before it asks for the next.
    static char text[64];
    // The bounds check keeps an out-of-range item from reading past menuItemDisabled.
    const bool disabled = item >= 0 && item < MENU_ITEM_SLOTS && menuItemDisabled[item];
    auto volumeText = [](int volume) {
        if (volume == 0)
            snprintf(text, sizeof text, "%s", " Off");
        else
            snprintf(text, sizeof text, " %d", volume / VOLUME_STEP);
    };
    switch (item) {
    case OPTIONS_ITEM_CONTROLLER:
        if (settings.device == 0)
            snprintf(text, sizeof text, "%s", " Keyboard");
        else
            snprintf(text, sizeof text, " Joystick %d", settings.device);
        break;
    case OPTIONS_ITEM_STEERING: snprintf(text, sizeof text, "%s", settings.steering ? " Relative" : " Absolute"); break;
    case OPTIONS_ITEM_SOUND_VOLUME:
    case OPTIONS_ITEM_MUSIC_VOLUME:
    case OPTIONS_ITEM_PRELOAD_MIDIS:
    case OPTIONS_ITEM_REVERSE_STEREO:
        // Without their driver these settings have no meaning to show.
        if (disabled)
            snprintf(text, sizeof text, "%s", " N/A");
        else if (item == OPTIONS_ITEM_SOUND_VOLUME)
            volumeText(settings.sfxVolume);
        else if (item == OPTIONS_ITEM_MUSIC_VOLUME)
            volumeText(settings.midiVolume);
        else if (item == OPTIONS_ITEM_PRELOAD_MIDIS && settings.preloadMidis == 0)
            snprintf(text, sizeof text, "%s", " Off");
        else if (item == OPTIONS_ITEM_PRELOAD_MIDIS)
            snprintf(text, sizeof text, " %d", settings.preloadMidis);
        else
            snprintf(text, sizeof text, "%s", settings.reverseStereo ? " On" : " Off");
        break;
    case OPTIONS_ITEM_SAVE_HIGHSCORES:
        snprintf(text, sizeof text, " %s", settings.saveHighscores ? "After Each New Hiscore" : "At Program Exit");
        break;
    case OPTIONS_ITEM_DATE_FORMAT:
        snprintf(text, sizeof text, " %s", pick(dateFormatNames, settings.dateFormat));
        break;
    case OPTIONS_ITEM_SCREENSHOT:
        snprintf(text, sizeof text, " %s", pick(screenshotModeNames, settings.screenshotMode));
        break;
    case OPTIONS_ITEM_TEXTURE:
        snprintf(text, sizeof text, " %s",
                 settings.backgroundTexture == -1 ? "Random" : pick(textureNames, settings.backgroundTexture));
        break;
    case OPTIONS_ITEM_COLOUR_DEPTH: snprintf(text, sizeof text, " %d", settings.bpp); break;
    case OPTIONS_ITEM_VSYNC: snprintf(text, sizeof text, "%s", settings.vsync ? " On" : " Off"); break;
    // Action rows and unknown items get an empty string.
    default: text[0] = '\0'; break;
    }
    return text;
}

void changeOption(bool right)
{
    switch (menuItem) {
    // Device 0 is the keyboard and 1 to num_joysticks are joysticks, as optionValueText shows
    // them.
    case OPTIONS_ITEM_CONTROLLER: stepSetting(&settings.device, 0, num_joysticks, 1, right); break;
    case OPTIONS_ITEM_STEERING: toggleSetting(&settings.steering, right); break;
    case OPTIONS_ITEM_SOUND_VOLUME:
        // Without its driver, a sound row ignores Left and Right silently, with neither sound.
        if (soundInstalled)
            stepVolume(&settings.sfxVolume, right, true);
        break;
    case OPTIONS_ITEM_MUSIC_VOLUME:
        if (midiInstalled)
            stepVolume(&settings.midiVolume, right, false);
        break;
    case OPTIONS_ITEM_PRELOAD_MIDIS:
        if (midiInstalled)
            stepSetting(&settings.preloadMidis, 0, MAX_PRELOAD_MIDIS, 1, right);
        break;
    case OPTIONS_ITEM_REVERSE_STEREO:
        if (soundInstalled)
            toggleSetting(&settings.reverseStereo, right);
        break;
    case OPTIONS_ITEM_SAVE_HIGHSCORES: toggleSetting(&settings.saveHighscores, right); break;
    case OPTIONS_ITEM_DATE_FORMAT: stepSetting(&settings.dateFormat, 0, 2, 1, right); break;
    case OPTIONS_ITEM_SCREENSHOT: stepSetting(&settings.screenshotMode, 0, 3, 1, right); break;
    case OPTIONS_ITEM_TEXTURE: stepSetting(&settings.backgroundTexture, -1, 4, 1, right); break;
    case OPTIONS_ITEM_COLOUR_DEPTH: stepColourDepth(right); break;
    case OPTIONS_ITEM_VSYNC: toggleSetting(&settings.vsync, right); break;
    default: break;
    }
}

OptionsLeaveActions optionsLeaveActions(bool reverseStereoOnEntry, int bppOnEntry)
{
    OptionsLeaveActions actions;
    // A stereo change only matters when sound is installed. Comparing with the values from entry
    // means that a setting changed and then changed back causes no restart.
    actions.restartSound = soundInstalled && settings.reverseStereo != reverseStereoOnEntry;
    actions.reinitGraphics = settings.bpp != bppOnEntry;
    return actions;
}

void showDepthFailure()
{
    const int w = screenBitmap->w;
    const int h = screenBitmap->h;
    clear_bitmap(screenBitmap);
    blit(bmp_bg, screenBitmap, 0, 0, 0, 0, w, h);
    select_palette(menuFontPalette());
    textoutCentreShadow(screenBitmap, menuFont(FONT_LARGE), "Sorry", w / 2, 64, 2, 2, -1);
    textoutCentreShadow(screenBitmap, menuFont(FONT_TEXT), "Unable to change colour depth.", w / 2, h / 2 - 6, 1, 1,
                        -1);
    blit(screenBitmap, screen, 0, 0, 0, 0, w, h);
    // Keys pressed before the message are dropped, then one key is waited for and read. The buffer
    // is cleared again so that no key reaches the menu.
    clear_keybuf();
    while (!keypressed())
        menuRest();
    readkey();
    clear_keybuf();
    playSound(SFX_SELECT, PAN_CENTRE);
}

void optionsMenu()
{
    // These values are captured before the loop so that optionsLeaveActions sees only the net
    // change made during this visit.
    const bool reverseStereoOnEntry = settings.reverseStereo;
    const int bppOnEntry = settings.bpp;

    openMenu(MenuId::Options);
    drawMenuScreen(MenuId::Options, false);
    runMenuKeyLoop(MenuId::Options, [](int k) {
        if (k != KEY_ENTER) {
            // Left and Right only act on the setting rows. On the action rows they do nothing and
            // nothing is redrawn.
            if (menuItem <= OPTIONS_ITEM_VSYNC) {
                changeOption(k == KEY_RIGHT);
                drawMenuScreen(MenuId::Options, false);
            }
            return false;
        }
        switch (menuItem) {
        case OPTIONS_ITEM_CONTROLS:
            playSound(SFX_SELECT, PAN_CENTRE);
            controlsMenu();
            // controlsMenu rewrote the shared menu state, so the options menu is reopened and the
            // Controls item is selected again.
            openMenu(MenuId::Options);
            menuItem = OPTIONS_ITEM_CONTROLS;
            drawMenuScreen(MenuId::Options, false);
            return false;
        case OPTIONS_ITEM_DEFAULTS:
            // The defaults are applied before the sound plays, so the sound already uses the reset
            // volume.
            useDefaults();
            playSound(SFX_SELECT, PAN_CENTRE);
            drawMenuScreen(MenuId::Options, false);
            return false;
        case OPTIONS_ITEM_RETURN: return leaveWithSound();
        default: return false;  // the settings rows have no action
        }
    });

    const OptionsLeaveActions actions = optionsLeaveActions(reverseStereoOnEntry, bppOnEntry);
    if (actions.restartSound) {
        // Sound is torn down completely and started again, so the new stereo setting takes effect.
        cleanupSound();
        remove_sound();
        initSound();
    }
    // The failure screen appears only when a depth change was made and reinitGraphics reports
    // failure.
    if (actions.reinitGraphics && !reinitGraphics(bppOnEntry))
        showDepthFailure();
}

void drawOptionsMenuItems()
{
    const int middle = screenBitmap->h / 2;
    for (int item = 0; item <= OPTIONS_ITEM_RETURN; ++item) {
        // The value text is used at once, before the next call overwrites its static buffer.
        const char* value = item <= OPTIONS_ITEM_VSYNC ? optionValueText(item) : nullptr;
        drawMenuRow(itemLabels[item], value, middle + ROW_Y[item], menuItem == item, menuItemDisabled[item] != 0);
    }
}
