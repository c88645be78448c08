// The user settings: the file written for a new player, values that come back
// from a file the player (or a damaged disk) changed, and the one-time move
// from the old "config.dat".
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "main/entry.h"
#include "main/oldsettings.h"
#include "main/settings.h"
#include "main/test_support.h"
#include "save_failures.h"

using namespace entrytest;

namespace {

// The exact text that a load followed by a write-back produces when no settings file exists. It
// holds 24 entries: 3 under Graphics, 4 under Sound, 13 under Controls, 2 under Highscores and 2
// under Miscellaneous, in the order the writer emits them. Other tests edit single lines of this
// string, so any change in order, spacing or a default value shows up as a mismatch.
const char* const FRESH_FILE = "// Morvane's Tarnix Configuration File.\n"
                               "// Don't edit unless you know what you're doing!\n"
                               "\n"
                               "[Graphics]\n"
                               "Background Texture = -1\n"
                               "BPP = 16\n"
                               "VSync = 0\n"
                               "\n"
                               "[Sound]\n"
                               "SFX Volume = 250\n"
                               "MIDI Volume = 250\n"
                               "Preload MIDIs = 3\n"
                               "Reverse Stereo Signal = 0\n"
                               "\n"
                               "[Controls]\n"
                               "Device = 0\n"
                               "Steering = 0\n"
                               "Left = 82\n"
                               "Right = 83\n"
                               "Up = 84\n"
                               "Down = 85\n"
                               "Reverse = 117\n"
                               "Detonate Blue = 75\n"
                               "Detonate Grey = 115\n"
                               "Buy Antidote = 1\n"
                               "Buy Diet Pill = 4\n"
                               "Buy Multiplier = 24\n"
                               "Buy Life = 67\n"
                               "\n"
                               "[Highscores]\n"
                               "Save = 1\n"
                               "Last Entry Name = \n"
                               "\n"
                               "[Miscellaneous]\n"
                               "Screenshot = 0\n"
                               "Date Format = 1\n";

// Each test gets its own temporary folder and game folder, a log opened in that folder, a settings
// store aimed at tarnix.cfg and emptied, and no joystick marked as installed.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        openTestLog(folder.path());
        configFile.setFileName(GameFolder::path("tarnix.cfg"));
        // The store is emptied so that values read or set by an earlier test cannot carry into
        // this one.
        configFile.resetAll();
        // Tests that read the old file's joystick setting depend on this starting at 0. Those that
        // need joysticks set it themselves and set it back afterwards.
        joystickInstalled = 0;
    }
    std::string settingsFile() const { return GameFolder::path("tarnix.cfg"); }
    // Loads, then writes back the way the shut-down and the exit do.
    std::string loadAndWriteBack()
    {
        // The result is the file's text as it lies on disk, not what the store holds, so checks on
        // it see exactly what the next start would read.
        loadSettings();
        writeSettings();
        configFile.save("");
        return readText(settingsFile());
    }

    // Members are built in declaration order and destroyed in reverse, so gameFolder is created
    // after folder and goes away before it.
    TempFolder folder;
    GameFolder gameFolder;
};

// A version-13 "config.dat" record with every field distinct from its default.
std::vector<unsigned char> oldRecord(int version, int size = 69)
{
    // Offsets follow the version-13 layout. Words are stored low byte first, so word(1, 100)
    // writes r[1] = 100 and r[2] = 0. The eleven keys fill bytes 16 to 37, the name fills 38 to
    // 67, and the steering byte is at 68, which gives 69 bytes. A smaller `size` drops every field
    // that no longer fits, so a record of 68 bytes lacks only the steering byte.
    std::vector<unsigned char> r(size, 0);
    auto word = [&](int offset, int v) {
        // A word is written only if both of its bytes fit, so a cut record never holds half a
        // word.
        if (offset + 1 < size) {
            r[offset] = v & 0xff;
            r[offset + 1] = (v >> 8) & 0xff;
        }
    };
    auto byte = [&](int offset, int v) {
        if (offset < size)
            r[offset] = (unsigned char)v;
    };
    byte(0, version);
    word(1, 100);  // SFX volume
    word(3, 50);   // MIDI volume
    word(5, 7);    // preload
    byte(7, 0);    // save after each hiscore
    byte(8, 2);    // screenshot mode
    byte(9, 3);    // texture
    byte(10, 32);  // depth
    byte(11, 1);   // vsync
    byte(12, 1);   // reverse stereo
    byte(13, 2);   // date format
    word(14, 2);   // joystick 2
    // The keys are in the order of the controls table's rows; OldFileVersionsAndFields compares
    // controlKey(row) against this same order.
    const int keys[11] = {KEY_J, KEY_L, KEY_I, KEY_K, KEY_R, KEY_B, KEY_G, KEY_1, KEY_2, KEY_3, KEY_4};
    for (int i = 0; i < 11; ++i)
        word(16 + 2 * i, keys[i]);
    const char* name = "Old Player";
    // "Old Player" is 10 characters. The rest of the 30-byte field stays 0, so the name ends
    // inside the field.
    for (int i = 0; name[i] && 38 + i < size; ++i)
        r[38 + i] = name[i];
    byte(68, 1);  // relative steering
    return r;
}

// `record` with the bytes at the given offsets changed.
std::vector<unsigned char> withBytes(std::vector<unsigned char> record,
                                     std::initializer_list<std::pair<int, unsigned char>> bytes)
{
    // `record` is taken by value, so the caller's record stays as it was. Every offset must lie
    // inside the record.
    for (const auto& [offset, value] : bytes)
        record[offset] = value;
    return record;
}

}  // namespace

TEST_F(SettingsTest, NewPlayerGetsDefaultsAndAFileWithAll24EntriesInTableOrder)
{
    // With no file present, the loader logs that the file was not found, and the write-back still
    // produces every entry at its default.
    EXPECT_EQ(loadAndWriteBack(), FRESH_FILE);
    EXPECT_TRUE(logHas("Loading configuration file."));
    EXPECT_TRUE(logHas("Configuration file not found."));
    EXPECT_EQ(settings.bpp, 16);
    EXPECT_EQ(settings.keyReverse, KEY_LCONTROL);
    EXPECT_EQ(settings.keyDetonateGrey, KEY_LSHIFT);
    EXPECT_TRUE(settings.saveHighscores);
    EXPECT_STREQ(lastEntryName, "");
}

TEST_F(SettingsTest, FileWithSomeEntriesKeepsTheOthersAtTheirDefaults)
{
    // Only two entries are present. Everything else must come back at its default, in its usual
    // place.
    writeText(settingsFile(), "[Sound]\nMIDI Volume = 100\n[Controls]\nLeft = 30\n");
    const std::string written = loadAndWriteBack();
    EXPECT_EQ(settings.midiVolume, 100);
    EXPECT_EQ(settings.keyLeft, 30);
    EXPECT_EQ(settings.sfxVolume, 250);
    std::string expected = FRESH_FILE;
    // 17 is the length of "MIDI Volume = 250" and 9 the length of "Left = 82". Each replacement
    // swaps exactly that line's text and leaves the line end in place.
    expected.replace(expected.find("MIDI Volume = 250"), 17, "MIDI Volume = 100");
    expected.replace(expected.find("Left = 82"), 9, "Left = 30");
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(logHas("Configuration file not found."));
}

// Values that index tables later are brought into range when read.
TEST_F(SettingsTest, ValuesOutsideTheirRangeBecomeTheirDefaultWithAWarning)
{
    // A pointer to member lets one table check every integer field. The bools are covered by their
    // own tests.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        int Settings::*field;
        int expected;
    };
    // An out-of-range value falls back to the field's default rather than to the nearest limit.
    // SFX Volume -1 gives 250, not 0, and Preload MIDIs 26 gives 3, not 25. The neighbouring
    // values kept unchanged (Preload 25, Left 126, Device 8) mark where each range ends.
    const Case cases[] = {
        {"Graphics", "Background Texture", "5", &Settings::backgroundTexture, -1},
        {"Graphics", "Background Texture", "-2", &Settings::backgroundTexture, -1},
        {"Graphics", "Background Texture", "4", &Settings::backgroundTexture, 4},
        {"Graphics", "BPP", "8", &Settings::bpp, 16},
        {"Graphics", "BPP", "24", &Settings::bpp, 24},
        {"Sound", "SFX Volume", "251", &Settings::sfxVolume, 250},
        {"Sound", "SFX Volume", "-1", &Settings::sfxVolume, 250},
        {"Sound", "MIDI Volume", "0", &Settings::midiVolume, 0},
        {"Sound", "Preload MIDIs", "26", &Settings::preloadMidis, 3},
        {"Sound", "Preload MIDIs", "25", &Settings::preloadMidis, 25},
        {"Sound", "Preload MIDIs", "0", &Settings::preloadMidis, 0},
        {"Controls", "Device", "-1", &Settings::device, 0},
        {"Controls", "Device", "99", &Settings::device, 0},
        {"Controls", "Device", "8", &Settings::device, 8},  // MAX_JOYSTICKS
        {"Controls", "Left", "0", &Settings::keyLeft, KEY_LEFT},
        {"Controls", "Left", "127", &Settings::keyLeft, KEY_LEFT},  // KEY_MAX
        {"Controls", "Left", "126", &Settings::keyLeft, 126},
        {"Controls", "Buy Life", "1000", &Settings::keyBuyLife, KEY_ENTER},
        {"Controls", "Up", "junk", &Settings::keyUp, KEY_UP},  // no number reads as 0
        {"Miscellaneous", "Screenshot", "4", &Settings::screenshotMode, 0},
        {"Miscellaneous", "Screenshot", "3", &Settings::screenshotMode, 3},
        {"Miscellaneous", "Date Format", "3", &Settings::dateFormat, 1},
        {"Miscellaneous", "Date Format", "-1", &Settings::dateFormat, 1},
        {"Miscellaneous", "Date Format", "2", &Settings::dateFormat, 2},
        {"Miscellaneous", "Date Format", "0", &Settings::dateFormat, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // Before each case the store is emptied, the file is rewritten to hold just that one
        // entry, and the log is reopened. This way logLines holds only this case's lines.
        configFile.resetAll();
        writeText(settingsFile(), std::string("[") + c.section + "]\n" + c.key + " = " + c.value + "\n");
        openTestLog(folder.path());
        loadSettings();
        EXPECT_EQ(settings.*c.field, c.expected);
        // The line names the value as read and the value used instead.
        const int read = std::atoi(c.value);
        std::vector<std::string> expected;
        if (read != c.expected)
            expected.push_back(std::string("Warning-> Setting ") + c.section + "/" + c.key + " = " +
                               std::to_string(read) + " in tarnix.cfg is out of range. Using " +
                               std::to_string(c.expected) + ".");
        std::vector<std::string> warnings;
        // The text before "Warning->" on each log line is cut off, so only the message itself is
        // compared.
        for (const std::string& line : logLines()) {
            const std::string::size_type at = line.find("Warning->");
            if (at != std::string::npos)
                warnings.push_back(line.substr(at));
        }
        EXPECT_EQ(warnings, expected);
    }
}

// Every entry with a value of its own, so that no entry can be read into or
// written from another's field unseen. The four bools take two files: in
// them each bool has its own pair of values.
TEST_F(SettingsTest, EveryEntryGoesToItsOwnFieldAndComesBackInItsOwnLine)
{
    // Across the two files, vsync takes 1 then 0 and reverse takes 0 then 1, while steering stays
    // 1 and save stays 0. An entry read into another bool's field therefore gives a wrong value in
    // at least one file.
    struct Bools {
        int vsync, reverse, steering, save;
    };
    for (const Bools b : {Bools{1, 0, 1, 0}, Bools{0, 1, 1, 0}}) {
        SCOPED_TRACE("VSync " + std::to_string(b.vsync) + ", Reverse Stereo Signal " + std::to_string(b.reverse));
        const std::string fresh = FRESH_FILE;
        // The file keeps the fresh file's header and gives the keys 10 to 20 in row order. Every
        // other entry gets a value unlike its default. A write-back equal to the input shows that
        // reading and writing are exact inverses for values in range.
        const std::string file =
            fresh.substr(0, fresh.find("[Graphics]")) +
            "[Graphics]\nBackground Texture = 2\nBPP = 24\nVSync = " + std::to_string(b.vsync) +
            "\n\n"
            "[Sound]\nSFX Volume = 100\nMIDI Volume = 175\nPreload MIDIs = 7\nReverse Stereo Signal = " +
            std::to_string(b.reverse) +
            "\n\n"
            "[Controls]\nDevice = 2\nSteering = " +
            std::to_string(b.steering) +
            "\n"
            "Left = 10\nRight = 11\nUp = 12\nDown = 13\nReverse = 14\nDetonate Blue = 15\nDetonate Grey = 16\n"
            "Buy Antidote = 17\nBuy Diet Pill = 18\nBuy Multiplier = 19\nBuy Life = 20\n\n"
            "[Highscores]\nSave = " +
            std::to_string(b.save) +
            "\nLast Entry Name = Player One\n\n"
            "[Miscellaneous]\nScreenshot = 2\nDate Format = 0\n";
        configFile.resetAll();
        writeText(settingsFile(), file);
        EXPECT_EQ(loadAndWriteBack(), file);
        EXPECT_EQ(settings.backgroundTexture, 2);
        EXPECT_EQ(settings.bpp, 24);
        EXPECT_EQ(settings.vsync, b.vsync == 1);
        EXPECT_EQ(settings.sfxVolume, 100);
        EXPECT_EQ(settings.midiVolume, 175);
        EXPECT_EQ(settings.preloadMidis, 7);
        EXPECT_EQ(settings.reverseStereo, b.reverse == 1);
        EXPECT_EQ(settings.device, 2);
        EXPECT_EQ(settings.steering, b.steering == 1);
        // The keys were written as 10 + row, so a key that lands in another row shows up here as a
        // different number.
        for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
            EXPECT_EQ(controlKey(row), 10 + row) << "key " << row;
        EXPECT_EQ(settings.keyLeft, 10);
        EXPECT_EQ(settings.keyBuyLife, 20);
        EXPECT_EQ(settings.saveHighscores, b.save == 1);
        EXPECT_STREQ(lastEntryName, "Player One");
        EXPECT_EQ(settings.screenshotMode, 2);
        EXPECT_EQ(settings.dateFormat, 0);
    }
}

TEST_F(SettingsTest, BoolsReadAnyNonZeroAsTrueAndAreWrittenAsOne)
{
    // Any nonzero value reads as true, including -1, and a true bool is always written back as 1.
    writeText(settingsFile(), "[Graphics]\nVSync = 2\n[Controls]\nSteering = -1\n");
    const std::string written = loadAndWriteBack();
    EXPECT_TRUE(settings.vsync);
    EXPECT_TRUE(settings.steering);
    EXPECT_NE(written.find("VSync = 1\n"), std::string::npos);
    EXPECT_NE(written.find("Steering = 1\n"), std::string::npos);
}

TEST_F(SettingsTest, LongLastEntryNameIsCutTo29Characters)
{
    // A 40-character name is cut to its first 29 characters. The same 29 are kept in memory and
    // written to the file.
    const std::string forty(40, 'n');
    writeText(settingsFile(), "[Highscores]\nLast Entry Name = " + forty + "\n");
    const std::string written = loadAndWriteBack();
    EXPECT_EQ(std::string(lastEntryName), std::string(29, 'n'));
    EXPECT_NE(written.find("Last Entry Name = " + std::string(29, 'n') + "\n"), std::string::npos);
}

TEST_F(SettingsTest, ANameHoldingSlashesOrBracketsComesBackAtTheNextStart)
{
    // Each name holds "//" or "[", which could otherwise be taken for a comment or a section line.
    // The last name is exactly 29 characters (23 letters and " // //"), the most the field keeps.
    for (const char* name :
         {"Ann//Bob", "http://x", "a // b", "//", "[Ann] = // x", "/ / /", "abcdefghijklmnopqrstuvw // //"}) {
        SCOPED_TRACE(name);
        loadSettings();
        // The copy is bounded by LAST_ENTRY_NAME_SIZE, so the name can never run past
        // lastEntryName.
        std::snprintf(lastEntryName, LAST_ENTRY_NAME_SIZE, "%s", name);
        writeSettings();
        configFile.save("");
        // The store is emptied before loading again, so the name checked next comes back from the
        // file on disk, not from memory.
        configFile.resetAll();
        loadSettings();
        EXPECT_STREQ(lastEntryName, name);
        // And the entries after it are still where they belong.
        EXPECT_EQ(settings.dateFormat, 1);
        // The game's own file is one the reader uses whole: no copy of it
        // is kept when it is replaced.
        writeSettings();
        configFile.save("");
        // A file the game wrote itself is read whole, so replacing it must leave no ".unreadable"
        // copy behind.
        EXPECT_FALSE(fileExists(settingsFile() + ".unreadable"));
    }
}

// What the reader could not take in of a file would be lost to the next
// save; a copy of the file, byte for byte, is kept first. The save then
// writes the values the game used.
TEST_F(SettingsTest, AFileTheReaderCannotWhollyUseIsCopiedAsideBeforeItIsReplaced)
{
    std::string nulBeforeLineEnds;
    // A NUL is added before every line end, so each line holds a NUL byte before its newline.
    for (const char c : std::string("[Sound]\nMIDI Volume = 100\n[Highscores]\nLast Entry Name = Ann\n")) {
        if (c == '\n')
            nulBeforeLineEnds += '\0';
        nulBeforeLineEnds += c;
    }
    // Every byte once, in an order that is the same on every run.
    std::string garbage;
    // Since 37 is odd, (i * 37 + 11) mod 256 takes each of the 256 byte values exactly once as i
    // runs from 0 to 255.
    for (int i = 0; i < 256; ++i)
        garbage += static_cast<char>((i * 37 + 11) & 0xFF);
    struct Case {
        const char* what;
        std::string text;
        bool copied;
        int midiVolume;  // what the game goes on with, and saves
    };
    // midiVolume is 250 where the reader never reached the value, and 100 where it took the value
    // despite some line it could not use; both of those lines still cause a copy. Comments, blank
    // lines and "\r\n" line ends are all read whole, so they cause no copy.
    const Case cases[] = {
        {"a section line without its closing bracket", "[Sound\nMIDI Volume = 100\n", true, 250},
        {"NUL bytes before each line end", nulBeforeLineEnds, true, 250},
        {"binary garbage", garbage, true, 250},
        {"a section of no setting", "[Video]\nBPP = 24\n[Sound]\nMIDI Volume = 100\n", true, 100},
        {"a line that is neither blank, comment, section nor entry", "[Sound]\nSFX Volume 100\nMIDI Volume = 100\n",
         true, 100},
        {"the file the game writes", FRESH_FILE, false, 250},
        {"a player's comments, blank lines and Windows line ends",
         "// mine\r\n\r\n[Sound]\r\n   // quieter\r\nMIDI Volume = 100 // was 250\r\n\r\n", false, 100},
    };
    // A second copy appearing would mean that a file the game wrote itself was later treated as
    // unreadable.
    const std::string copy = settingsFile() + ".unreadable";
    const std::string secondCopy = settingsFile() + ".unreadable2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configFile.resetAll();
        // Copies left by the previous case are removed first, so that fileExists reports only what
        // this case did.
        std::remove(copy.c_str());
        std::remove(secondCopy.c_str());
        writeText(settingsFile(), c.text);
        openTestLog(folder.path());
        const std::string written = loadAndWriteBack();
        EXPECT_EQ(fileExists(copy), c.copied);
        EXPECT_EQ(logHas("tarnix.cfg could not be read whole; a copy of it is kept as tarnix.cfg.unreadable."),
                  c.copied);
        if (c.copied) {
            // The copy must be byte for byte the text that was written, including the NULs and the
            // garbage bytes.
            EXPECT_EQ(readText(copy), c.text);
        }
        EXPECT_EQ(settings.midiVolume, c.midiVolume);
        // The new file holds the value the game went on with, not the text it could not read.
        EXPECT_NE(written.find("\nMIDI Volume = " + std::to_string(c.midiVolume) + "\n"), std::string::npos);
        // What the save wrote is the game's own file: replacing it, later in
        // this run or in the next, keeps no second copy.
        configFile.save("");
        // A second save and load over the game's own file keeps no further copy. The first copy
        // stays exactly where the case put it.
        loadAndWriteBack();
        EXPECT_FALSE(fileExists(secondCopy));
        EXPECT_EQ(fileExists(copy), c.copied);
    }
}

TEST_F(SettingsTest, UseDefaultsRestoresKeysDeviceSteeringAndName)
{
    // Nondefault values for device, steering, two keys and the name, all read from the file.
    writeText(settingsFile(), "[Controls]\nDevice = 1\nSteering = 1\nLeft = 30\nBuy Life = 31\n"
                              "[Highscores]\nLast Entry Name = Someone\n");
    loadSettings();
    ASSERT_EQ(settings.keyLeft, 30);
    // With the store emptied, readSettings has nothing to read, and each of these fields must
    // return to its default.
    configFile.resetAll();
    readSettings();
    EXPECT_EQ(settings.device, 0);
    EXPECT_FALSE(settings.steering);
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        EXPECT_EQ(controlKey(row), defaultKeys[row]);
    EXPECT_STREQ(lastEntryName, "");
}

TEST_F(SettingsTest, ControlsMenuDefaultsAreTheSettingsDefaultsAndLeaveDeviceAndSteering)
{
    // The default keys in row order; these are the same values the fresh file writes as numbers.
    const int expected[CONTROL_KEY_COUNT] = {KEY_LEFT,   KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LCONTROL, KEY_SPACE,
                                             KEY_LSHIFT, KEY_A,     KEY_D,  KEY_X,    KEY_ENTER};
    // Device and steering are set away from their defaults, and every key is set to KEY_Z. This
    // makes it visible what useDefaultKeys changes and what it leaves alone.
    settings.device = 1;
    settings.steering = true;
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        controlKey(row) = KEY_Z;
    useDefaultKeys();
    EXPECT_EQ(settings.keyLeft, KEY_LEFT);
    EXPECT_EQ(settings.keyBuyLife, KEY_ENTER);
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        EXPECT_EQ(controlKey(row), expected[row]);
    // Restoring the default keys leaves the device and the steering as they were.
    EXPECT_EQ(settings.device, 1);
    EXPECT_TRUE(settings.steering);
}

TEST_F(SettingsTest, OldFileIsIgnoredAndKeptWhenTheSettingsFileReads)
{
    // A readable tarnix.cfg wins: BPP stays 24 from the new file, not 32 from the old record, and
    // config.dat is neither read nor deleted.
    writeText(settingsFile(), "[Graphics]\nBPP = 24\n");
    writePacked(GameFolder::path("config.dat"), oldRecord(13));
    loadSettings();
    EXPECT_EQ(settings.bpp, 24);
    EXPECT_TRUE(fileExists(GameFolder::path("config.dat")));
}

TEST_F(SettingsTest, OldFileIsMovedIntoTheSettingsAndDeleted)
{
    writePacked(GameFolder::path("config.dat"), oldRecord(13));
    const std::string written = loadAndWriteBack();
    EXPECT_TRUE(logHas("Configuration file not found. Loading old-style configuration file."));
    EXPECT_FALSE(logHas("Unable to load old-style configuration file."));
    EXPECT_FALSE(fileExists(GameFolder::path("config.dat")));
    EXPECT_EQ(settings.sfxVolume, 100);
    EXPECT_EQ(settings.bpp, 32);
    EXPECT_EQ(settings.keyLeft, KEY_J);
    // joystickInstalled is 0 from SetUp, so the old record's joystick 2 cannot be kept.
    EXPECT_EQ(settings.device, 0);  // no joystick is installed yet when the old file is read
    EXPECT_TRUE(settings.steering);
    EXPECT_STREQ(lastEntryName, "Old Player");
    // The store holds them too, so the file written at exit carries them.
    EXPECT_EQ(configFile.getInt("Graphics", "BPP"), 32);
    EXPECT_EQ(configFile.getString("Highscores", "Last Entry Name"), "Old Player");
    EXPECT_NE(written.find("SFX Volume = 100\n"), std::string::npos);
    // 3 comes from byte 9 of the old record, the texture.
    EXPECT_NE(written.find("Background Texture = 3\n"), std::string::npos);
}

// The move from the old file to the new is the one moment the player's
// settings live in a single place, and that place is on the disk: a run
// killed right after the start-up (at the main menu) leaves them in
// tarnix.cfg, and config.dat goes only once they are there.
TEST_F(SettingsTest, AnOldFilesSettingsReachTheDiskBeforeItIsDeleted)
{
    writePacked(GameFolder::path("config.dat"), oldRecord(13));
    // The child loads the settings and then kills itself, so no exit path gets a chance to write
    // the file. runChild reports such a child as -1.
    const int code = savetest::runChild({false, -1, 10}, [] {
        loadSettings();
        raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(code, -1);
    // Whatever is on disk after the kill was written by loadSettings itself, which shows the save
    // comes before config.dat is deleted.
    const std::string saved = readText(settingsFile());
    EXPECT_NE(saved.find("SFX Volume = 100\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Left = " + std::to_string(KEY_J) + "\n"), std::string::npos);
    EXPECT_NE(saved.find("Last Entry Name = Old Player\n"), std::string::npos);
    EXPECT_FALSE(fileExists(GameFolder::path("config.dat")));
    EXPECT_TRUE(logHas("Deleted config.dat: its settings are now in tarnix.cfg."));
}

// Where tarnix.cfg cannot be written, config.dat stays for the next start,
// and the log says why; its values are in force for this run all the same.
TEST_F(SettingsTest, AnOldFileStaysWhenItsSettingsCannotBeSaved)
{
    writePacked(GameFolder::path("config.dat"), oldRecord(13));
    // The names are held only for the length of the load and are freed before the checks. The
    // checks show that tarnix.cfg was never written.
    savetest::takeTemporaryNames(settingsFile());
    loadSettings();
    savetest::freeTemporaryNames(settingsFile());
    EXPECT_TRUE(fileExists(GameFolder::path("config.dat")));
    EXPECT_FALSE(fileExists(settingsFile()));
    // The old values are in force for this run even though they could not be saved.
    EXPECT_EQ(settings.sfxVolume, 100);
    EXPECT_TRUE(logHas("config.dat is kept: its settings could not be saved to tarnix.cfg."));
    EXPECT_FALSE(logHas("Deleted config.dat: its settings are now in tarnix.cfg."));
}

// What stands under the old file's name and is no regular file is never
// opened (a FIFO would hold the start until a writer came), nor deleted.
TEST_F(SettingsTest, AnOldFileThatIsNoRegularFileIsNamedAndLeftAlone)
{
    struct Case {
        const char* what;
        int (*make)(const char* path);
        // lstat does not follow a link, so stillThere sees the thing itself and whether it is
        // still the same kind.
        bool (*stillThere)(const struct stat& st);
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const char* p) { return mkfifo(p, 0644); },
         [](const struct stat& st) { return S_ISFIFO(st.st_mode) != 0; }},
        {"a folder", [](const char* p) { return mkdir(p, 0755); },
         [](const struct stat& st) { return S_ISDIR(st.st_mode) != 0; }},
    };
    const std::string old = GameFolder::path("config.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openTestLog(folder.path());
        ASSERT_EQ(c.make(old.c_str()), 0);
        // The load runs in a child, so that a start that waits on the FIFO stalls only the child.
        const int code = savetest::runChild({false, -1, 5}, [] {
            loadSettings();
            // The child's exit code reports whether the defaults survived the load.
            return settings.sfxVolume == 250 && settings.keyLeft == KEY_LEFT ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << "the start hung or did not keep the defaults";
        EXPECT_TRUE(logHas("config.dat is not a regular file; it is left as it is."));
        EXPECT_FALSE(logHas("Loading old-style configuration file."));
        struct stat st;
        EXPECT_TRUE(lstat(old.c_str(), &st) == 0 && c.stillThere(st));
        // std::remove deletes the FIFO or the empty folder, so the next case can make its own
        // under the same name.
        std::remove(old.c_str());
    }
}

TEST_F(SettingsTest, UnreadableOldFileLeavesDefaultsAndIsDeleted)
{
    // Each record is unusable in a different way: empty, too old a version, cut short, version 13
    // without its final steering byte, and a short version-12 record.
    const std::vector<std::vector<unsigned char>> files = {
        {},                 // empty
        oldRecord(11),      // too old
        oldRecord(13, 50),  // cut short
        oldRecord(13, 68),  // version 13 without its steering byte
        oldRecord(12, 40),
    };
    // Each file is read from an emptied store with a fresh log, so the defaults and log lines
    // checked belong to this file alone.
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        configFile.resetAll();
        openTestLog(folder.path());
        writePacked(GameFolder::path("config.dat"), files[i]);
        loadSettings();
        EXPECT_TRUE(logHas("Unable to load old-style configuration file."));
        EXPECT_FALSE(fileExists(GameFolder::path("config.dat")));
        EXPECT_TRUE(logHas("Deleted config.dat, which could not be read."));
        EXPECT_EQ(settings.sfxVolume, 250);
        EXPECT_EQ(settings.keyLeft, KEY_LEFT);
        EXPECT_STREQ(lastEntryName, "");
    }
}

TEST_F(SettingsTest, OldFileVersionsAndFields)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> record;
        bool steeringBefore;
        bool steering;
    };
    // A 68-byte version-12 record has no steering byte, so steering keeps whatever it held before,
    // true or false. The version-13 records carry steering byte 1, so steering becomes true even
    // from false.
    std::vector<Case> cases = {
        {"version 12, 68 bytes: steering keeps its value", oldRecord(12, 68), true, true},
        {"version 12, 68 bytes, absolute steering", oldRecord(12, 68), false, false},
        {"version 13, 69 bytes", oldRecord(13), false, true},
        {"version 200 reads like 13", oldRecord(200), false, true},
        {"vertical retrace wait without reversed stereo", withBytes(oldRecord(13), {{11, 1}, {12, 0}}), false, true},
        {"reversed stereo without vertical retrace wait", withBytes(oldRecord(13), {{11, 0}, {12, 1}}), false, true},
        {"saved after each new hiscore", withBytes(oldRecord(13), {{7, 1}}), false, true},
    };
    const int keys[CONTROL_KEY_COUNT] = {KEY_J, KEY_L, KEY_I, KEY_K, KEY_R, KEY_B, KEY_G, KEY_1, KEY_2, KEY_3, KEY_4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configFile.resetAll();
        // readSettings on an emptied store resets every field to its default before the steering
        // is preset for the case.
        readSettings();
        settings.steering = c.steeringBefore;
        writePacked(GameFolder::path("config.dat"), c.record);
        ASSERT_TRUE(loadOldSettings());
        EXPECT_EQ(settings.steering, c.steering);
        EXPECT_EQ(settings.sfxVolume, 100);
        EXPECT_EQ(settings.backgroundTexture, 3);
        EXPECT_EQ(settings.bpp, 32);
        for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
            EXPECT_EQ(controlKey(row), keys[row]) << "key " << row;
        EXPECT_STREQ(lastEntryName, "Old Player");
        EXPECT_EQ(settings.midiVolume, 50);
        EXPECT_EQ(settings.preloadMidis, 7);
        // These expectations are taken from the record's own bytes, so each withBytes variant
        // checks the flags it changed.
        EXPECT_EQ(settings.saveHighscores, c.record[7] != 0);
        EXPECT_EQ(settings.screenshotMode, 2);
        EXPECT_EQ(settings.vsync, c.record[11] != 0);
        EXPECT_EQ(settings.reverseStereo, c.record[12] != 0);
        EXPECT_EQ(settings.dateFormat, 2);
        EXPECT_EQ(settings.keyBuyLife, KEY_4);
    }
}

TEST_F(SettingsTest, OldFileNameWithoutNulGivesItsFirst29Characters)
{
    std::vector<unsigned char> r = oldRecord(13);
    // The 30 name bytes get no NUL. Only the first 29 are kept: 26 letters and then "abc".
    for (int i = 0; i < 30; ++i)
        r[38 + i] = 'a' + i % 26;
    writePacked(GameFolder::path("config.dat"), r);
    ASSERT_TRUE(loadOldSettings());
    EXPECT_EQ(std::strlen(lastEntryName), 29u);
    EXPECT_EQ(std::string(lastEntryName), std::string("abcdefghijklmnopqrstuvwxyzabc"));
}

// "Device" names a joystick found at start-up, or the keyboard (0).
TEST_F(SettingsTest, DeviceIsCheckedAgainstTheJoysticksFound)
{
    struct Case {
        int installed, joysticks;
        const char* value;
        int device;
        bool warned;
    };
    // With no joystick installed, only 0 is kept. With n joysticks, the values 1 to n are kept and
    // anything else becomes 0. {1, 1, "8"} passes the range check at load, since 8 is kept there,
    // but fails against one joystick. {1, 2, "-1"} is caught at load.
    const Case cases[] = {
        {0, 0, "0", 0, false}, {0, 0, "1", 0, true},  {0, 0, "3", 0, true}, {1, 2, "2", 2, false},
        {1, 2, "3", 0, true},  {1, 1, "1", 1, false}, {1, 1, "8", 0, true}, {1, 2, "-1", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Device = ") + c.value + " with " + std::to_string(c.joysticks) + " joysticks");
        configFile.resetAll();
        writeText(settingsFile(), std::string("[Controls]\nDevice = ") + c.value + "\n");
        openTestLog(folder.path());
        // The joystick state is set after the load, so it affects only checkDeviceSetting.
        // Whichever step catches a bad value, the log must name it exactly once.
        loadSettings();
        joystickInstalled = c.installed;
        num_joysticks = c.joysticks;
        checkDeviceSetting();
        EXPECT_EQ(settings.device, c.device);
        int warnings = 0;
        for (const std::string& line : logLines())
            warnings += line.find("Warning-> Setting Controls/Device = " + std::string(c.value) +
                                  " in tarnix.cfg is out of range. Using 0.") != std::string::npos;
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
    }
    // These globals outlive the test, so they are set back for the tests that follow.
    joystickInstalled = 0;
    num_joysticks = 0;
}

TEST_F(SettingsTest, OldFileDeviceIsKeptOnlyForAJoystickThatExists)
{
    writePacked(GameFolder::path("config.dat"), oldRecord(13));
    joystickInstalled = 1;
    // The old record names joystick 2. It is kept while two joysticks exist and becomes 0 once
    // only one does.
    num_joysticks = 2;
    ASSERT_TRUE(loadOldSettings());
    EXPECT_EQ(settings.device, 2);
    num_joysticks = 1;
    ASSERT_TRUE(loadOldSettings());
    EXPECT_EQ(settings.device, 0);
    num_joysticks = 0;
}

TEST_F(SettingsTest, OldFileValuesOutsideTheirRangeAreReplacedWhenMoved)
{
    std::vector<unsigned char> r = oldRecord(13);
    r[9] = 200;  // texture
    r[10] = 8;   // depth
    // The word at offset 1 becomes 0x2c + 0x01 * 256 = 300, above the largest volume kept, 250.
    r[1] = 0x2c;
    r[2] = 0x01;  // SFX volume 300
    // The Left key's word becomes 200, above the largest key kept, 126.
    r[16] = 200;
    r[17] = 0;  // key 200
    r[13] = 9;  // date format
    writePacked(GameFolder::path("config.dat"), r);
    loadSettings();
    EXPECT_EQ(settings.backgroundTexture, -1);
    EXPECT_EQ(settings.bpp, 16);
    EXPECT_EQ(settings.sfxVolume, 250);
    EXPECT_EQ(settings.keyLeft, KEY_LEFT);
    EXPECT_EQ(settings.dateFormat, 1);
    // The store holds the replaced value too, so the file written later never carries 8.
    EXPECT_EQ(configFile.getInt("Graphics", "BPP"), 16);
    // These warnings name config.dat as the source instead of tarnix.cfg, and each names the value
    // as read and the default used.
    for (const char* line : {
             "Warning-> Setting Graphics/Background Texture = 200 in config.dat is out of range. Using -1.",
             "Warning-> Setting Graphics/BPP = 8 in config.dat is out of range. Using 16.",
             "Warning-> Setting Sound/SFX Volume = 300 in config.dat is out of range. Using 250.",
             "Warning-> Setting Controls/Left = 200 in config.dat is out of range. Using 82.",
             "Warning-> Setting Miscellaneous/Date Format = 9 in config.dat is out of range. Using 1.",
         })
        EXPECT_TRUE(logHas(line)) << line;
}
