#pragma once
// The 24 user settings: plain globals that the whole game reads directly and
// the option screens edit in place. They are registered in `configFile`,
// loaded at start-up and copied back into it at the orderly shut-down.

// The top of both volumes: the game library's range.
constexpr int MAX_VOLUME = 250;

struct Settings {
    int sfxVolume;          // 0..250
    int midiVolume;         // 0..250
    int preloadMidis;       // 0..25, 0 = one tune at a time
    int screenshotMode;     // 0..3: never, 1st place, new hiscore, always
    int backgroundTexture;  // -1..4, -1 = next of a shuffled order each game
    int bpp;                // 15, 16, 24 or 32
    int dateFormat;         // 0..2: d.m.y, m.d.y, y.m.d
    bool vsync;
    bool reverseStereo;
    bool saveHighscores;
    bool steering;  // false absolute, true relative
    int device;     // 0 keyboard, n joystick n
    int keyLeft;
    int keyRight;
    int keyUp;
    int keyDown;
    int keyReverse;
    int keyDetonateBlue;
    int keyDetonateGrey;
    int keyBuyAntidote;
    int keyBuyDietPill;
    int keyBuyMultiplier;
    int keyBuyLife;
};

extern Settings settings;

// The name last typed into the new-hiscore box (at most 29 characters).
constexpr int LAST_ENTRY_NAME_SIZE = 30;
extern char lastEntryName[LAST_ENTRY_NAME_SIZE];

// The 11 control keys, in the order of the settings and of the controls menu's rows.
constexpr int CONTROL_KEY_COUNT = 11;
// Their defaults (Allegro scancodes): the one table behind both the settings'
// defaults and the controls menu's "Use Defaults".
extern const int defaultKeys[CONTROL_KEY_COUNT];
// The key setting of row `row` (0..10) of `settings`.
int& controlKey(int row);
// Sets the 11 keys to `defaultKeys`; "Device" and "Steering" stay.
void useDefaultKeys();

// A key code that may index Allegro's key array and the key-name table.
bool isValidKeyCode(int code);

void loadSettings();
void readSettings();
void writeSettings();

// Brings every setting into its range; a value outside it becomes its default
// and gives a warning line naming `source` (the file it came from).
void checkSettingRanges(const char* source);
// Once the joysticks are counted: a "Device" that names no joystick found
// becomes the keyboard, with a warning line.
void checkDeviceSetting();
