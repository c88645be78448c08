// The hall-of-fame screen and the name entry after a new hiscore.
#include "hiscore/screen.h"

#include "fade.h"
#include "game/layout.h"
#include "game/loop.h"
#include "game/modes.h"
#include "game/tiles.h"
#include "hiscore/lists.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "main/sound.h"
#include "menu/gamesettings.h"
#include "menu/menu.h"
#include "stats.h"
#include "text.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

// The settings row that drawSettingsRow draws in yellow; showHallOfFame sets it back to the
// game-mode row each time the screen opens.
int hallOfFameRow = 0;
// Filled by setModeLockFlags for the mode in force when the screen opens; drawSettingsRow greys
// these rows and the up and down keys skip them.
int hallOfFameRowDisabled[HALL_OF_FAME_ROWS] = {};

namespace {

// The y of the panel's top wall; the texture and the side walls start here, and everything above
// it is the title and settings area.
constexpr int PANEL_TOP = 96;
constexpr int TILE_SIZE = 16;
// Row i of a list is drawn at 128 + 16 * i, so rank 20 (i = 19) sits at 432 and the "(Your score:
// ...)" line at 456 falls just below it.
constexpr int FIRST_LIST_ROW_Y = 128;
constexpr int LIST_ROW_SPACING = 16;
// Indexed by the settings row number, one row every 16 pixels.
constexpr int SETTINGS_ROW_Y[HALL_OF_FAME_ROWS] = {10, 26, 42, 58, 74};
// 29 characters, so the name keeps its terminating zero in the 30-byte field.
constexpr int LAST_NAME_CHARS = HISCORE_NAME_SIZE - 1;

void drawWallTile(int x, int y)
{
    draw_rle_sprite(screenBitmap, static_cast<RLE_SPRITE*>(spritesdat[TILE_BLUE_WALL].dat), x, y);
}

// A stored date is "dd.mm.yyyy"; anything else (a damaged file) is shown as
// it stands rather than reordered.
bool isStoredDate(const char* date)
{
    // Only where the pattern has a dot must the character be a dot; every other position of the
    // first ten must be a digit.
    static const char pattern[] = "00.00.0000";
    for (int i = 0; i < 10; ++i) {
        const char c = date[i];
        if (pattern[i] == '.' ? c != '.' : (c < '0' || c > '9'))
            return false;
    }
    // A date that goes on past ten characters is not taken as a stored date.
    return date[10] == '\0';
}

void drawSettingsRow(int row, const char* label, const char* value)
{
    const FONT* f = menuFont(FONT_TEXT);
    // The label is drawn right-aligned so that it ends at x0, and the value starts at x0.
    const int x0 = 3 * (screenBitmap->w / 4);
    const bool disabled = hallOfFameRowDisabled[row] != 0;
    char labelText[32];
    // The trailing space is measured but not drawn, which leaves a gap of one space before the
    // value.
    snprintf(labelText, sizeof labelText, "%s ", label);
    // The selected row's label is yellow even when it is disabled; otherwise a disabled label is
    // grey and the rest are dark yellow.
    select_palette(hallOfFameRow == row ? yellowPalette : disabled ? greyPalette : darkYellowPalette);
    textoutShadow(screenBitmap, f, label, x0 - text_length(f, labelText), SETTINGS_ROW_Y[row], 1, 1, -1);
    select_palette(disabled ? greyPalette : menuFontPalette());
    textoutShadow(screenBitmap, f, value, x0, SETTINGS_ROW_Y[row], 1, 1, -1);
}

void drawListRow(int i, const HiscoreEntry& entry)
{
    const FONT* f = menuFont(FONT_TEXT);
    const int y = FIRST_LIST_ROW_Y + LIST_ROW_SPACING * i;
    char text[32];

    snprintf(text, sizeof text, "%d.", i + 1);
    // Rank and score are right-aligned to x 60 and 136; time, date and name start at fixed x
    // positions.
    textoutShadow(screenBitmap, f, text, 60 - text_length(f, text), y, 1, 1, -1);
    snprintf(text, sizeof text, "%u", static_cast<unsigned>(entry.score));
    textoutShadow(screenBitmap, f, text, 136 - text_length(f, text), y, 1, 1, -1);
    textoutShadow(screenBitmap, f, formatPlayTime(entry.seconds).c_str(), 160, y, 1, 1, -1);

    // Date and name come from a file: copied with a terminator of our own
    // and drawn as plain text.
    char date[HISCORE_DATE_SIZE];
    memcpy(date, entry.date, sizeof date);
    date[sizeof date - 1] = '\0';
    textoutShadow(screenBitmap, f, isStoredDate(date) ? formatDate(date) : date, 252, y, 1, 1, -1);
    char name[HISCORE_NAME_SIZE];
    memcpy(name, entry.name, sizeof name);
    name[sizeof name - 1] = '\0';
    textoutShadow(screenBitmap, f, name, 384, y, 1, 1, -1);
}

// Redraws the browsed key and copies it to the screen at once, with no fade, after each key press.
void showBrowsed(const GameSetup& setup, int highlightRank, HiscoreList* highlightList)
{
    drawHallOfFame(setup.mode, setup.arenaSize, setup.borders, setup.lives, setup.speed, highlightRank, highlightList);
    blit(screenBitmap, screen, 0, 0, 0, 0, screenBitmap->w, screenBitmap->h);
}

}  // namespace

std::string formatPlayTime(int seconds)
{
    // Example: 3725 seconds gives hours 1 and minutes 62 - 60 = 2, with 3725 % 60 = 5 seconds, so
    // the text is "1:02:05".
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 - 60 * hours;
    char text[32];
    snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, seconds % 60);
    return text;
}

void lowerGreen(RGB* palette)
{
    // Entries 0 and 255 keep their colour.
    for (int i = 1; i <= 254; ++i)
        if (palette[i].g > 0)
            --palette[i].g;
}

void drawHallOfFame(const GameMode* mode, int arenaSize, bool borders, int lives, int speed, int highlightRank,
                    HiscoreList* highlightList)
{
    const int w = screenBitmap->w;
    const int h = screenBitmap->h;
    // Null when this key has never been played, which shows the "No list available yet." text
    // instead of rows.
    HiscoreList* list = findHiscoreList(mode->id, arenaSize, borders, lives, speed, hiscoreLists);

    clear_bitmap(screenBitmap);
    blit(bmp_bg, screenBitmap, 0, 0, 0, 0, w, h);
    // The hall-of-fame texture covers only the panel, from PANEL_TOP down; the background stays
    // visible above it.
    tileTexture(screenBitmap, static_cast<BITMAP*>(texturesdat[TEXTURE_HALL_OF_FAME].dat), PANEL_TOP);
    for (int y = PANEL_TOP; y < h; y += TILE_SIZE) {
        drawWallTile(0, y);
        drawWallTile(w - TILE_SIZE, y);
    }
    for (int x = 0; x < w; x += TILE_SIZE) {
        drawWallTile(x, PANEL_TOP);
        drawWallTile(x, h - TILE_SIZE);
    }

    select_palette(menuFontPalette());
    textoutCentreShadow(screenBitmap, menuFont(FONT_LARGE), "Hall of", w / 4, 6, 2, 2, -1);
    select_palette(yellowPalette);
    textoutCentreShadow(screenBitmap, menuFont(FONT_TITLE), "Fame", w / 4, 40, 4, 4, -1);

    // One byte longer than the name field, so a name that fills the field still gets a terminator.
    char modeName[sizeof mode->name + 1];
    memcpy(modeName, mode->name, sizeof mode->name);
    modeName[sizeof mode->name] = '\0';
    char livesText[16];
    snprintf(livesText, sizeof livesText, "%d", lives);
    drawSettingsRow(SETUP_ROW_MODE, "Gamemode:", modeName);
    drawSettingsRow(SETUP_ROW_ARENA, "Arena Size:", arenaSizeName(arenaSize));
    drawSettingsRow(SETUP_ROW_BORDERS, "Borders:", borders ? "On" : "Off");
    drawSettingsRow(SETUP_ROW_LIVES, "Lives:", livesText);
    drawSettingsRow(SETUP_ROW_SPEED, "Gamespeed:", gameSpeedName(speed));

    const FONT* f = menuFont(FONT_TEXT);
    if (!list) {
        select_palette(menuFontPalette());
        textoutCentreShadow(screenBitmap, f, "No list available yet.", w / 2, h / 2 + 16, 1, 1, -1);
        textoutCentreShadow(screenBitmap, f, "You have to play with these settings first.", w / 2, h / 2 + 48, 1, 1,
                            -1);
        return;
    }

    // Each unmarked row, empty or not, takes the yellow one step towards
    // orange; the steps happen on a copy so the shared palette stays yellow.
    PALETTE rowPalette;
    memcpy(rowPalette, yellowPalette, sizeof rowPalette);
    // With no marked row, row 1 is drawn one green step below yellow and row 20 twenty steps
    // below. A marked row takes no step, so the rows after it are one step less orange.
    for (int i = 0; i < HISCORE_ROWS; ++i) {
        if (i == highlightRank && list == highlightList) {
            select_palette(menuFontPalette());
        } else {
            lowerGreen(rowPalette);
            select_palette(rowPalette);
        }
        // Empty rows draw nothing, but the palette step above has still been taken.
        if (list->entries[i].score != 0)
            drawListRow(i, list->entries[i]);
    }

    // Only when the browsed list is the one the game was compared with; after browsing to another
    // key, the line disappears.
    if (highlightRank == RANK_NOT_LISTED && list == highlightList) {
        select_palette(menuFontPalette());
        textprintfCentreShadow(screenBitmap, f, w / 2, 456, 1, 1, -1, "(Your score: %u)", score.load());
    }
}

void showHallOfFame(bool fade, int highlightRank, HiscoreList* highlightList)
{
    // A copy: the left and right keys step only this copy, which decides the key that is drawn.
    GameSetup setup = currentGameSetup();
    for (int& flag : hallOfFameRowDisabled)
        flag = 0;
    // The flags are cleared first, so only the rows disabled by this mode stay disabled.
    setModeLockFlags(setup.mode, hallOfFameRowDisabled);
    hallOfFameRow = SETUP_ROW_MODE;

    drawHallOfFame(setup.mode, setup.arenaSize, setup.borders, setup.lives, setup.speed, highlightRank, highlightList);
    if (fade)
        fadeIn(screen, screenBitmap);
    else
        blit(screenBitmap, screen, 0, 0, 0, 0, screenBitmap->w, screenBitmap->h);
    // Keys pressed before the screen appeared are dropped and do not act on it.
    clear_keybuf();

    // Enter and Esc return the result of leaveWithSound; every other key returns false and keeps
    // the screen open.
    runKeyLoop([&](int k) {
        switch (k) {
        case KEY_ESC:
        case KEY_ENTER: return leaveWithSound();
        case KEY_UP:
        case KEY_DOWN:
            playSound(SFX_EAT, PAN_CENTRE);
            // Row 4 is the last index; the rows marked disabled are passed over.
            hallOfFameRow =
                adjacentEnabledItem(hallOfFameRow, HALL_OF_FAME_ROWS - 1, hallOfFameRowDisabled, k == KEY_DOWN);
            showBrowsed(setup, highlightRank, highlightList);
            return false;
        case KEY_LEFT:
        case KEY_RIGHT: {
            const bool right = k == KEY_RIGHT;
            const StepOutcome outcome = stepGameSetting(setup, hallOfFameRow, right, hallOfFameRowDisabled);
            playStepSound(outcome, right);
            // A step that changed nothing plays its sound but does not redraw.
            if (outcome == StepOutcome::Changed)
                showBrowsed(setup, highlightRank, highlightList);
            return false;
        }
        default: return false;
        }
    });

    fadeOut(screen, screenBitmap);
    // After a screen that was shown without a fade, the buffer is left cleared.
    if (!fade)
        clear_bitmap(screenBitmap);
    clear_keybuf();
}

void enterHiscore(HiscoreList* list, int rank)
{
    // Checks the same range as enterHiscoreRow, so nothing is drawn or asked for when no row would
    // be entered.
    if (!list || rank < 0 || rank >= HISCORE_ROWS)
        return;
    // The rows move down and the new row gets its score, time and date before the box appears; its
    // name is filled below.
    enterHiscoreRow(list, rank, score.load(), playSeconds.load());

    const int w = screenBitmap->w;
    const int h = screenBitmap->h;
    // Only the area inside a 16-pixel side margin and a 32-pixel top and bottom margin is redrawn,
    // so the rest of the screen stays as it was.
    blit(bmp_bg, screenBitmap, 16, 32, 16, 32, w - 32, h - 64);
    for (int y = 16; y < h - 16; y += TILE_SIZE) {
        drawWallTile(0, y);
        drawWallTile(w - TILE_SIZE, y);
    }
    for (int x = 0; x < w; x += TILE_SIZE) {
        drawWallTile(x, 16);
        drawWallTile(x, h - 32);
    }

    const FONT* large = menuFont(FONT_LARGE);
    // Centres the whole "New Hiscore!" heading, then draws its two words in two colours; the
    // second word starts after the width of "New ".
    const int headX = w / 2 - text_length(large, "New Hiscore!") / 2;
    select_palette(menuFontPalette());
    textoutShadow(screenBitmap, large, "New", headX, h / 2 - 128, 2, 2, -1);
    select_palette(yellowPalette);
    textoutShadow(screenBitmap, large, "Hiscore!", headX + text_length(large, "New "), h / 2 - 128, 2, 2, -1);

    const FONT* f = menuFont(FONT_TEXT);
    select_palette(menuFontPalette());
    textoutCentreShadow(screenBitmap, f, "Congratulations! You achieved greatness.", w / 2, h / 2 - 8, 1, 1, -1);
    textoutCentreShadow(screenBitmap, f, "Please enter your name:", w / 2, h / 2 + 8, 1, 1, -1);

    blit(screenBitmap, screen, 0, 0, 0, 0, w, h);
    playSound(SFX_CANDY_CANES, PAN_CENTRE);

    char* name = list->entries[rank].name;
    // The field starts with the last name entered, cut to 29 characters, as the text to edit.
    snprintf(name, HISCORE_NAME_SIZE, "%s", lastEntryName);
    const char* typed =
        inputText(name, LAST_NAME_CHARS, text_length(f, "MMMMMMMMMMMM"), w / 2, h / 2 + 40, yellowPalette);
    // The typed name is kept so that it is offered again at the next new hiscore.
    snprintf(lastEntryName, LAST_ENTRY_NAME_SIZE, "%s", typed);
}
