#pragma once
// The menu system: the title screen that the main, options and controls menus
// share, the selection state of the one open menu, and the pieces of the key
// loop that every menu and the hall-of-fame screen run.

#include <functional>

#include "main/sound.h"
#include "seam/menukeys.h"

// The number of a menu.
enum class MenuId { Main = 0, Options = 1, Controls = 2 };

// One flag for each item index of the largest menu (the options menu).
constexpr int MENU_ITEM_SLOTS = 15;

// Index of the selected item of the open menu; 0 is the top item.
extern int menuItem;
// Index of the open menu's last item: 9 main, 14 options, 13 controls.
extern int menuLastItem;
// Nonzero: the item is disabled (skipped by Up and Down, drawn in grey).
extern int menuItemDisabled[MENU_ITEM_SLOTS];

// Makes `menu` the open menu: logs it, sets menuLastItem and the disabled
// flags, and selects the first enabled item. The main menu also brings the
// game settings in line with the current game mode.
void openMenu(MenuId menu);

// Composes the title screen with the items of `menu` in screenBitmap and
// shows it, faded in or copied at once.
void drawMenuScreen(MenuId menu, bool fadeIn);

// Right sets the flag, Left clears it; sound 5 for a change, 4 for a refusal.
void toggleSetting(bool* setting, bool right);
// Adds (Right) or subtracts (Left) `step` within min..max, with the sounds of
// toggleSetting.
void stepSetting(int* setting, int min, int max, int step, bool right);

// What a Left or Right did to a value.
enum class StepOutcome { Ignored, Changed, Refused };
// Sound 5 for a change, sound 4 for a refusal, nothing when ignored; from the
// side of the arrow (pan 96 for Left, 160 for Right).
void playStepSound(StepOutcome outcome, bool right);

// Sound positions of the menus.
constexpr int PAN_LEFT = 96;
constexpr int PAN_RIGHT = 160;

// The item that Up (down = false) or Down (down = true) selects from
// `current`, wrapping over 0..last and passing over disabled items. Shared
// with the hall-of-fame screen's rows.
int adjacentEnabledItem(int current, int last, const int* disabled, bool down);
// Up or Down in the open menu: sound 14, the new selection, a redraw.
void moveMenuSelection(MenuId menu, bool down);

// One poll of the key loop: the scancode of the key read from the key
// buffer, or 0 when none was waiting. The character code is dropped.
int pollMenuKey();

// The key loop of every menu and of the hall-of-fame screen: a key from the
// buffer, F11 a screenshot of the screen as shown (nothing redrawn), any
// other key handed to `onKey`; then a rest; until `onKey` asks to leave.
void runKeyLoop(const std::function<bool(int scancode)>& onKey);
// The same for one of the three menus, which also handles Up and Down, and
// Esc: silent in the main menu, with the confirm sound in the others. Enter,
// Left and Right go to `onKey`.
void runMenuKeyLoop(MenuId menu, const std::function<bool(int scancode)>& onKey);
// Plays the confirm sound (24, centred) and says to leave.
bool leaveWithSound();

// Draws one menu row in the text font: an item with a value has its label
// end at the screen's centre and its value start there; an action (null
// value) is centred. Palettes as every menu draws them: the label yellow when
// selected, grey when disabled, else dark yellow; the value in the fonts' own
// palette, grey when disabled.
void drawMenuRow(const char* label, const char* value, int y, bool selected, bool disabled);

struct FONT;
struct RGB;
// Object `object` of fontdat as a font, and the fonts' own palette (object 3).
const FONT* menuFont(int object);
const RGB* menuFontPalette();
