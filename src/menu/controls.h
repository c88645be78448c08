#pragma once
// The controls menu: binding the 11 keys of play to keyboard keys.
#include <allegro.h>

#include <array>

constexpr int CONTROLS_ITEM_SET_ALL = 11;
constexpr int CONTROLS_ITEM_DEFAULTS = 12;
constexpr int CONTROLS_ITEM_RETURN = 13;

// The name shown for each scancode, 0 ("(none)") up to KEY_MAX - 1.
extern const std::array<const char*, KEY_MAX> keyNames;
// keyNames[code], or "(none)" for a code outside the table.
const char* keyName(int code);

// Runs the controls menu until the player leaves it.
void controlsMenu();
// Draws the 14 items into screenBitmap.
void drawControlsMenuItems();
// Waits for a key that may be bound (not Esc, P or F11) and returns its
// scancode, after it was released; refused keys sound and are waited out.
int readControlKey();
// True for the keys that cannot be bound: Esc, P and F11 keep their meaning.
bool isReservedKey(int code);
