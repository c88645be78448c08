#pragma once
// The options menu: the persistent user settings, the controls menu and
// "Use Defaults".

constexpr int OPTIONS_ITEM_CONTROLLER = 0;
constexpr int OPTIONS_ITEM_STEERING = 1;
constexpr int OPTIONS_ITEM_SOUND_VOLUME = 2;
constexpr int OPTIONS_ITEM_MUSIC_VOLUME = 3;
constexpr int OPTIONS_ITEM_PRELOAD_MIDIS = 4;
constexpr int OPTIONS_ITEM_REVERSE_STEREO = 5;
constexpr int OPTIONS_ITEM_SAVE_HIGHSCORES = 6;
constexpr int OPTIONS_ITEM_DATE_FORMAT = 7;
constexpr int OPTIONS_ITEM_SCREENSHOT = 8;
constexpr int OPTIONS_ITEM_TEXTURE = 9;
constexpr int OPTIONS_ITEM_COLOUR_DEPTH = 10;
constexpr int OPTIONS_ITEM_VSYNC = 11;
constexpr int OPTIONS_ITEM_CONTROLS = 12;
constexpr int OPTIONS_ITEM_DEFAULTS = 13;
constexpr int OPTIONS_ITEM_RETURN = 14;

// The names of the five background textures (texturesdat objects 0-4).
extern const char* const textureNames[5];

// Runs the options menu until the player leaves it, then sets up sound and
// graphics again where the stereo setting or the colour depth changed.
void optionsMenu();
// Steps the value of the selected item (0-11) to the right or the left.
void changeOption(bool right);
// Draws the 15 items into screenBitmap.
void drawOptionsMenuItems();

// The value text of options item `item` (0-11) as the menu shows it, with its
// leading blank; " N/A" for a disabled item that has no value without its
// driver. Valid until the next call.
const char* optionValueText(int item);

// What leaving the options menu has to set up again.
struct OptionsLeaveActions {
    bool restartSound;    // cleanupSound, remove_sound, initSound
    bool reinitGraphics;  // reinitGraphics(the depth on entry)
};
OptionsLeaveActions optionsLeaveActions(bool reverseStereoOnEntry, int bppOnEntry);

// The "Sorry" screen after a colour depth that could not be set; waits for a key.
void showDepthFailure();
