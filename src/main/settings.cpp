#include "main/settings.h"

#include <allegro.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "LogFile.h"
#include "file.h"
#include "platform/platform.h"
#include "main/entry.h"
#include "main/oldsettings.h"
#include "music.h"

Settings settings;
char lastEntryName[LAST_ENTRY_NAME_SIZE];

const int defaultKeys[CONTROL_KEY_COUNT] = {
    KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LCONTROL, KEY_SPACE, KEY_LSHIFT, KEY_A, KEY_D, KEY_X, KEY_ENTER,
};

namespace {

// The key fields in the order of defaultKeys and of the controls menu's rows.
int Settings::*const keyFields[CONTROL_KEY_COUNT] = {
    &Settings::keyLeft,        &Settings::keyRight,         &Settings::keyUp,           &Settings::keyDown,
    &Settings::keyReverse,     &Settings::keyDetonateBlue,  &Settings::keyDetonateGrey, &Settings::keyBuyAntidote,
    &Settings::keyBuyDietPill, &Settings::keyBuyMultiplier, &Settings::keyBuyLife,
};

// What a value may be; every one of these ends up indexing something.
enum class Range { Bool, Texture, Depth, Volume, Preload, Device, Key, Screenshot, DateFormat };

struct Entry {
    const char* section;
    const char* key;
    int Settings::*number;  // set for numeric fields
    bool Settings::*flag;   // set for bool fields
    int defaultValue;
    Range range;
};

const char* const NAME_SECTION = "Highscores";
const char* const NAME_KEY = "Last Entry Name";

// The schema in registration order, which is also the order of the file.
// The name entry (between "Save" and "Screenshot") is handled on its own.
const Entry schema[] = {
    {"Graphics", "Background Texture", &Settings::backgroundTexture, nullptr, -1, Range::Texture},
    {"Graphics", "BPP", &Settings::bpp, nullptr, 16, Range::Depth},
    {"Graphics", "VSync", nullptr, &Settings::vsync, 0, Range::Bool},
    {"Sound", "SFX Volume", &Settings::sfxVolume, nullptr, 250, Range::Volume},
    {"Sound", "MIDI Volume", &Settings::midiVolume, nullptr, 250, Range::Volume},
    {"Sound", "Preload MIDIs", &Settings::preloadMidis, nullptr, 3, Range::Preload},
    {"Sound", "Reverse Stereo Signal", nullptr, &Settings::reverseStereo, 0, Range::Bool},
    {"Controls", "Device", &Settings::device, nullptr, 0, Range::Device},
    {"Controls", "Steering", nullptr, &Settings::steering, 0, Range::Bool},
    {"Controls", "Left", &Settings::keyLeft, nullptr, defaultKeys[0], Range::Key},
    {"Controls", "Right", &Settings::keyRight, nullptr, defaultKeys[1], Range::Key},
    {"Controls", "Up", &Settings::keyUp, nullptr, defaultKeys[2], Range::Key},
    {"Controls", "Down", &Settings::keyDown, nullptr, defaultKeys[3], Range::Key},
    {"Controls", "Reverse", &Settings::keyReverse, nullptr, defaultKeys[4], Range::Key},
    {"Controls", "Detonate Blue", &Settings::keyDetonateBlue, nullptr, defaultKeys[5], Range::Key},
    {"Controls", "Detonate Grey", &Settings::keyDetonateGrey, nullptr, defaultKeys[6], Range::Key},
    {"Controls", "Buy Antidote", &Settings::keyBuyAntidote, nullptr, defaultKeys[7], Range::Key},
    {"Controls", "Buy Diet Pill", &Settings::keyBuyDietPill, nullptr, defaultKeys[8], Range::Key},
    {"Controls", "Buy Multiplier", &Settings::keyBuyMultiplier, nullptr, defaultKeys[9], Range::Key},
    {"Controls", "Buy Life", &Settings::keyBuyLife, nullptr, defaultKeys[10], Range::Key},
    {"Highscores", "Save", nullptr, &Settings::saveHighscores, 1, Range::Bool},
    // "Last Entry Name" goes here.
    {"Miscellaneous", "Screenshot", &Settings::screenshotMode, nullptr, 0, Range::Screenshot},
    {"Miscellaneous", "Date Format", &Settings::dateFormat, nullptr, 1, Range::DateFormat},
};
// Index in `schema` before which the name entry is registered.
constexpr int NAME_POSITION = 21;

bool inRange(Range range, int value)
{
    switch (range) {
    case Range::Bool: return true;
    case Range::Texture: return value >= -1 && value <= 4;
    case Range::Depth: return value == 15 || value == 16 || value == 24 || value == 32;
    case Range::Volume: return value >= 0 && value <= MAX_VOLUME;
    case Range::Preload: return value >= 0 && value <= MAX_PRELOAD_MIDIS;
    case Range::Device: return value >= 0 && value <= MAX_JOYSTICKS;
    case Range::Key: return isValidKeyCode(value);
    case Range::Screenshot: return value >= 0 && value <= 3;
    case Range::DateFormat: return value >= 0 && value <= 2;
    }
    return false;
}

void copyName(const std::string& name)
{
    std::strncpy(lastEntryName, name.c_str(), LAST_ENTRY_NAME_SIZE - 1);
    lastEntryName[LAST_ENTRY_NAME_SIZE - 1] = '\0';
}

template <typename F>
void forEachEntry(F f)
{
    const int n = sizeof schema / sizeof schema[0];
    for (int i = 0; i < n; ++i) {
        if (i == NAME_POSITION)
            f(nullptr);
        f(&schema[i]);
    }
}

void useDefaultFor(const Entry& e, const char* source)
{
    vemo::logWarning("Setting " + std::string(e.section) + "/" + e.key + " = " + std::to_string(settings.*e.number) +
                     " in " + source + " is out of range. Using " + std::to_string(e.defaultValue) + ".");
    settings.*e.number = e.defaultValue;
}

void deleteOldFile(const std::string& path, const char* done)
{
    if (vemo::platform::removeFile(path))
        vemo::logInfo(done);
    else
        vemo::logWarning("config.dat could not be deleted: " + std::string(std::strerror(errno)) + ".");
}

}  // namespace

bool isValidKeyCode(int code) { return code >= 1 && code < KEY_MAX; }

int& controlKey(int row) { return settings.*keyFields[row]; }

void useDefaultKeys()
{
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        controlKey(row) = defaultKeys[row];
}

void checkSettingRanges(const char* source)
{
    for (const Entry& e : schema) {
        if (!e.number || inRange(e.range, settings.*e.number))
            continue;
        useDefaultFor(e, source);
    }
    lastEntryName[LAST_ENTRY_NAME_SIZE - 1] = '\0';
}

void checkDeviceSetting()
{
    const int found = joystickInstalled ? num_joysticks : 0;
    if (settings.device >= 0 && settings.device <= found)
        return;
    for (const Entry& e : schema)
        if (e.range == Range::Device)
            useDefaultFor(e, "tarnix.cfg");
}

void readSettings()
{
    forEachEntry([](const Entry* e) {
        if (!e) {
            copyName(configFile.getString(NAME_SECTION, NAME_KEY));
        } else if (e->number) {
            settings.*e->number = configFile.getInt(e->section, e->key);
        } else {
            settings.*e->flag = configFile.getInt(e->section, e->key) != 0;
        }
    });
    checkSettingRanges("tarnix.cfg");
}

void writeSettings()
{
    forEachEntry([](const Entry* e) {
        if (!e) {
            configFile.setString(NAME_SECTION, NAME_KEY, lastEntryName);
        } else if (e->number) {
            configFile.setInt(e->section, e->key, settings.*e->number);
        } else {
            configFile.setInt(e->section, e->key, settings.*e->flag ? 1 : 0);
        }
    });
}

void loadSettings()
{
    forEachEntry([](const Entry* e) {
        if (!e) {
            configFile.addEntry(NAME_SECTION, NAME_KEY, std::string(), "");
        } else {
            configFile.addEntry(e->section, e->key, e->defaultValue, "");
        }
    });
    readSettings();

    vemo::logInfo("Loading configuration file.");
    if (configFile.load("")) {
        readSettings();
        return;
    }
    // A file that is there but cannot be read is no missing file: the
    // defaults are used for this run, and the save at exit leaves it alone.
    const vemo::platform::FileFacts facts = vemo::platform::fileFacts(configFile.getFileName());
    if (facts.exists) {
        vemo::logWarning(facts.otherThanRegular() ? "tarnix.cfg is not a regular file. Using the default settings."
                                                  : "tarnix.cfg could not be read. Using the default settings.");
        return;
    }

    const std::string oldFile = vemo::fixFileName("config.dat");
    const vemo::platform::FileFacts oldFacts = vemo::platform::fileFacts(oldFile);
    // A FIFO under the old name would hold the start until a writer came,
    // and what is no file of ours is not ours to delete.
    if (oldFacts.otherThanRegular()) {
        vemo::logWarning("Configuration file not found.");
        vemo::logWarning("config.dat is not a regular file; it is left as it is.");
        return;
    }
    if (exists(oldFile.c_str())) {
        vemo::logWarning("Configuration file not found. Loading old-style configuration file.");
        if (!loadOldSettings()) {
            vemo::logWarning("Unable to load old-style configuration file.");
            deleteOldFile(oldFile, "Deleted config.dat, which could not be read.");
            return;
        }
        checkSettingRanges("config.dat");
        writeSettings();
        // Until tarnix.cfg holds them, config.dat is the only place on the
        // disk where the player's settings are: a run killed before its
        // exit must not lose them, so the save comes now, and the old file
        // goes only once it has succeeded.
        if (configFile.save(""))
            deleteOldFile(oldFile, "Deleted config.dat: its settings are now in tarnix.cfg.");
        else
            vemo::logWarning("config.dat is kept: its settings could not be saved to tarnix.cfg.");
        return;
    }
    vemo::logWarning("Configuration file not found.");
}
