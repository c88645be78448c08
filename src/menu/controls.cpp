// The controls menu: the 11 keys of play and the key-name table.
#include "menu/controls.h"

#include "game/layout.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "main/sound.h"
#include "menu/menu.h"
#include "text.h"

#include <allegro.h>

#include <string>

namespace {

using KeyNameTable = std::array<const char*, KEY_MAX>;

// Built from the game library's named scancodes, so that the names follow
// the library's own numbering.
constexpr KeyNameTable buildKeyNames()
{
    // Every slot starts as "(none)", so a scancode the library has but this table does not name
    // still prints something. The loops below rely on consecutive codes for letters, digits, pad
    // digits, F keys and unknown keys.
    KeyNameTable t{};
    constexpr const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                       "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    constexpr const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    constexpr const char* padDigits[] = {"0 (Pad)", "1 (Pad)", "2 (Pad)", "3 (Pad)", "4 (Pad)",
                                         "5 (Pad)", "6 (Pad)", "7 (Pad)", "8 (Pad)", "9 (Pad)"};
    constexpr const char* functionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    constexpr const char* unknownKeys[] = {"Unknown 1", "Unknown 2", "Unknown 3", "Unknown 4",
                                           "Unknown 5", "Unknown 6", "Unknown 7", "Unknown 8"};
    for (auto& name : t)
        name = "(none)";
    for (int i = 0; i < 26; ++i)
        t[KEY_A + i] = letters[i];
    for (int i = 0; i < 10; ++i) {
        t[KEY_0 + i] = digits[i];
        t[KEY_0_PAD + i] = padDigits[i];
    }
    for (int i = 0; i < 12; ++i)
        t[KEY_F1 + i] = functionKeys[i];
    for (int i = 0; i < 8; ++i)
        t[KEY_UNKNOWN1 + i] = unknownKeys[i];
    t[KEY_ESC] = "Esc";
    t[KEY_TILDE] = "Tilde";
    t[KEY_MINUS] = "-";
    t[KEY_EQUALS] = "=";
    t[KEY_BACKSPACE] = "Backspace";
    t[KEY_TAB] = "Tab";
    t[KEY_OPENBRACE] = "(";
    t[KEY_CLOSEBRACE] = ")";
    t[KEY_ENTER] = "Enter";
    t[KEY_COLON] = ":";
    t[KEY_QUOTE] = "\"";
    t[KEY_BACKSLASH] = "\\";
    t[KEY_BACKSLASH2] = "\\ (2)";
    t[KEY_COMMA] = ",";
    t[KEY_STOP] = ".";
    t[KEY_SLASH] = "/";
    t[KEY_SPACE] = "Space";
    t[KEY_INSERT] = "Insert";
    t[KEY_DEL] = "Del";
    t[KEY_HOME] = "Home";
    t[KEY_END] = "End";
    t[KEY_PGUP] = "Page Up";
    t[KEY_PGDN] = "Page Down";
    t[KEY_LEFT] = "Left";
    t[KEY_RIGHT] = "Right";
    t[KEY_UP] = "Up";
    t[KEY_DOWN] = "Down";
    t[KEY_SLASH_PAD] = "/ (Pad)";
    t[KEY_ASTERISK] = "*";
    t[KEY_MINUS_PAD] = "- (Pad)";
    t[KEY_PLUS_PAD] = "+ (Pad)";
    t[KEY_DEL_PAD] = "Del (Pad)";
    t[KEY_ENTER_PAD] = "Enter (Pad)";
    t[KEY_PRTSCR] = "Print Screen";
    t[KEY_PAUSE] = "Pause";
    t[KEY_ABNT_C1] = "ABNT_C1";
    t[KEY_YEN] = "Yen";
    t[KEY_KANA] = "Kana";
    t[KEY_CONVERT] = "Convert";
    t[KEY_NOCONVERT] = "Noconvert";
    t[KEY_AT] = "AT";
    t[KEY_CIRCUMFLEX] = "Circumflex";
    t[KEY_COLON2] = "Colon2";
    t[KEY_KANJI] = "Kanji";
    t[KEY_EQUALS_PAD] = "= (Pad)";
    t[KEY_BACKQUOTE] = "`";
    t[KEY_SEMICOLON] = ";";
    t[KEY_COMMAND] = "Command";
    t[KEY_LSHIFT] = "Left Shift";
    t[KEY_RSHIFT] = "Right Shift";
    t[KEY_LCONTROL] = "Left Control";
    t[KEY_RCONTROL] = "Right Control";
    t[KEY_ALT] = "Alt";
    t[KEY_ALTGR] = "Alt Ground";
    t[KEY_LWIN] = "Left Win";
    t[KEY_RWIN] = "Right Win";
    t[KEY_MENU] = "Win Menu";
    t[KEY_SCRLOCK] = "Scroll Lock";
    t[KEY_NUMLOCK] = "Num Lock";
    t[KEY_CAPSLOCK] = "Caps Lock";
    return t;
}

// These are in the same order as the key fields and defaultKeys, so label i belongs to
// controlKey(i).
const char* const rowLabels[CONTROL_KEY_COUNT] = {
    "Move/Turn Left:",     "Move/Turn Right:", "Move Up:",       "Move Down:",      "Reverse:", "Blow Up Blue Walls:",
    "Blow Up Grey Walls:", "Buy Antidote:",    "Buy Diet Pill:", "Buy Multiplier:", "Buy Life:"};

// Row offsets are measured from the screen's vertical middle.
constexpr int FIRST_ROW_Y = -86;
constexpr int ROW_SPACING = 16;
constexpr int ROW_HEIGHT = 16;
constexpr int ACTION_Y[] = {106, 130, 154};  // Set All Keys, Use Defaults, Return

// On a 480-pixel-high screen, row 0 is drawn at 240 - 86 = 154 and row 10 at 154 + 160 = 314.
int keyRowY(int row) { return screenBitmap->h / 2 + FIRST_ROW_Y + ROW_SPACING * row; }

// The first key held down, lowest scancode first; 0 when none is.
int firstKeyDown()
{
    // The loop starts at 1 because 0 is the result for "no key down".
    for (int code = 1; code < KEY_MAX; ++code)
        if (key[code])
            return code;
    return 0;
}

// Shows " Press a key..." in place of the row's key name, reads the key and
// stores it.
void bindKey(int row)
{
    const FONT* f = menuFont(FONT_TEXT);
    const int centre = screenBitmap->w / 2;
    const int x = centre + text_length(f, " ");
    const int y = keyRowY(row);
    // Restores the background over the old key name before drawing the prompt; otherwise the old
    // name would show through. The patch starts one blank's width right of the centre, where
    // drawControlsMenuItems puts the name, and is one pixel wider than the name.
    blit(bmp_bg, screenBitmap, x, y, x, y, text_length(f, keyName(controlKey(row))) + 1, ROW_HEIGHT);
    select_palette(cyanPalette);
    textoutShadow(screenBitmap, f, " Press a key...", centre, y, 1, 1, -1);
    // readControlKey blocks until a key is released, so the back buffer is shown now or the prompt
    // would never appear.
    blit(screenBitmap, screen, 0, 0, 0, 0, screenBitmap->w, screenBitmap->h);
    controlKey(row) = readControlKey();
    // Redraws the whole menu so the row shows the new key name.
    drawMenuScreen(MenuId::Controls, false);
}

}  // namespace

const KeyNameTable keyNames = buildKeyNames();

// A code out of range falls back to entry 0, which no scancode uses and which stays "(none)".
const char* keyName(int code) { return isValidKeyCode(code) ? keyNames[code] : keyNames[0]; }

// readControlKey turns these three keys down with the bump sound and waits for another key.
bool isReservedKey(int code) { return code == KEY_ESC || code == KEY_P || code == KEY_F11; }

int readControlKey()
{
    // Each pass waits for a press, plays its sound, and waits for the release. It then empties the
    // key buffer so the press does not reach later key reads. A refused key starts another pass.
    for (;;) {
        int code;
        while ((code = firstKeyDown()) == 0)
            menuRest();
        const bool refused = isReservedKey(code);
        playSound(refused ? SFX_BUMP : SFX_CHANGE, PAN_CENTRE);
        while (key[code])
            menuRest();
        clear_keybuf();
        if (!refused)
            return code;
    }
}

void controlsMenu()
{
    openMenu(MenuId::Controls);
    drawMenuScreen(MenuId::Controls, false);
    // The handler returns true to leave the menu and false to stay in it.
    runMenuKeyLoop(MenuId::Controls, [](int k) {
        if (k != KEY_ENTER)
            return false;  // Left and Right have nothing to step here
        playSound(SFX_SELECT, PAN_CENTRE);
        // Wait for Enter to go up, so that Enter itself can be bound.
        while (key[KEY_ENTER])
            menuRest();
        // Items 0..10 are the key rows. They are followed by Set All Keys, Use Defaults and, in
        // every other case, Return.
        if (menuItem < CONTROL_KEY_COUNT) {
            bindKey(menuItem);
        } else if (menuItem == CONTROLS_ITEM_SET_ALL) {
            // Set All Keys prompts for every row in order, and each row waits for its own key.
            for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
                bindKey(row);
        } else if (menuItem == CONTROLS_ITEM_DEFAULTS) {
            useDefaultKeys();
            drawMenuScreen(MenuId::Controls, false);
        } else {
            return true;  // "Return to Options Menu"; Enter's sound has played
        }
        return false;
    });
}

void drawControlsMenuItems()
{
    const int middle = screenBitmap->h / 2;
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row) {
        // The blank puts the key's name one blank's width right of the centre.
        const std::string value = std::string(" ") + keyName(controlKey(row));
        drawMenuRow(rowLabels[row], value.c_str(), keyRowY(row), menuItem == row, false);
    }
    const char* const actions[] = {"Set All Keys", "Use Defaults", "Return to Options Menu"};
    // The action rows take the item numbers CONTROLS_ITEM_SET_ALL + 0, 1 and 2, matching the
    // comparisons in controlsMenu.
    for (int i = 0; i < 3; ++i)
        drawMenuRow(actions[i], nullptr, middle + ACTION_Y[i], menuItem == CONTROLS_ITEM_SET_ALL + i, false);
}
