// The key seam: the game library's key array and joysticks, as the play
// reads them once per logic tick.
#include <allegro.h>

#include "game/input.h"

// Codes outside 1 to KEY_MAX - 1 read as up, so no lookup falls outside the key array.
bool keyDown(int keyCode) { return keyCode > 0 && keyCode < KEY_MAX && key[keyCode] != 0; }

void pollJoystick() { poll_joystick(); }

// The library's joystick count, capped so that no index reaches past MAX_JOYSTICKS.
int joystickCount() { return num_joysticks < MAX_JOYSTICKS ? num_joysticks : MAX_JOYSTICKS; }

bool joystickControlOn(int index, int control)
{
    if (index < 0 || index >= joystickCount())
        return false;
    const JOYSTICK_INFO& stick = joy[index];
    // Only the first stick of each joystick is read. d1 is the axis pushed to its negative side
    // and d2 to its positive side, so CONTROL_UP is axis 1 pushed negative, and a missing axis
    // reads as released.
    auto axis = [&stick](int a, bool positive) {
        if (stick.num_sticks < 1 || stick.stick[0].num_axis <= a)
            return false;
        const JOYSTICK_AXIS_INFO& info = stick.stick[0].axis[a];
        return (positive ? info.d2 : info.d1) != 0;
    };
    // A button number the joystick does not have reads as up.
    auto button = [&stick](int b) { return b < stick.num_buttons && stick.button[b].b != 0; };
    switch (control) {
    case CONTROL_LEFT: return axis(0, false);
    case CONTROL_RIGHT: return axis(0, true);
    case CONTROL_UP: return axis(1, false);
    case CONTROL_DOWN: return axis(1, true);
    case CONTROL_REVERSE: return button(2);
    case CONTROL_DETONATE_BLUE: return button(0);
    case CONTROL_DETONATE_GREY: return button(1);
    case CONTROL_BUY_ANTIDOTE: return button(3);
    case CONTROL_BUY_DIET_PILL: return button(4);
    case CONTROL_BUY_MULTIPLIER: return button(5);
    case CONTROL_BUY_LIFE: return button(6);
    default: return false;
    }
}
