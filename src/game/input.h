// Input of one logic tick: steering, the action keys, the Deluxe Cash shop
// and the function keys.
#pragma once

// -1 none, 2 the left turn of this press is made, 4 the right turn is made.
extern int lastTurnKey;
// The key of the shared latch that acted last (action, shop, F4, F8), or -1.
extern int lastActionKey;
// A reversal accepted by the Reverse key, carried out at the next cell step.
extern bool reverseRequested;

// Prices in Deluxe Cash, in coins.
constexpr int PRICE_ANTIDOTE = 2;
constexpr int PRICE_DIET_PILL = 2;
constexpr int PRICE_MULTIPLIER = 2;
constexpr int PRICE_LIFE = 6;
constexpr int PRICE_REVERSE = 2;
constexpr int PRICE_DETONATION = 4;

// The controls with their joystick inputs.
enum Control : int {
    CONTROL_LEFT,
    CONTROL_RIGHT,
    CONTROL_UP,
    CONTROL_DOWN,
    CONTROL_REVERSE,
    CONTROL_DETONATE_BLUE,
    CONTROL_DETONATE_GREY,
    CONTROL_BUY_ANTIDOTE,
    CONTROL_BUY_DIET_PILL,
    CONTROL_BUY_MULTIPLIER,
    CONTROL_BUY_LIFE,
    CONTROL_COUNT
};

// True while Esc is down.
bool handleInput();

// The control is pressed: its key (a valid key code) is down, or the
// joystick chosen in the settings (an installed one) has its input on.
bool controlPressed(int control);

// The key seam (src/seam/keys.cpp). keyDown reads the library's key array
// for a code the caller has range-checked; the joystick calls read joy[].
bool keyDown(int keyCode);
void pollJoystick();
int joystickCount();
// Input `control` (CONTROL_LEFT .. CONTROL_BUY_LIFE) of joystick `index`
// (0-based, below joystickCount()).
bool joystickControlOn(int index, int control);
