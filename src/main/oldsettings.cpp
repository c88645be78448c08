/*
 * Reads the old binary settings file "config.dat" into `settings` and `lastEntryName`.
 * loadOldSettings reads up to 69 bytes into a local buffer, closes the file, and passes the bytes
 * and their count to takeOldSettings. takeOldSettings checks the version byte and the length
 * before it writes anything, so a rejected record leaves every setting as it was. Two-byte fields
 * are little-endian.
 */
#include "main/oldsettings.h"

#include <allegro.h>

#include <cstring>
#include <string>

#include "file.h"
#include "main/entry.h"
#include "main/settings.h"

namespace {

constexpr int OLDEST_READ_VERSION = 12;
constexpr int STEERING_VERSION = 13;
constexpr int RECORD_SIZE_12 = 68;
constexpr int RECORD_SIZE_13 = 69;
constexpr int NAME_OFFSET = 38;
constexpr int NAME_BYTES = 30;

// Low byte first: the bytes 0x34, 0x12 give 0x1234.
int word(const unsigned char* p) { return p[0] | (p[1] << 8); }

}  // namespace

bool loadOldSettings()
{
    const std::string name = vemo::fixFileName("config.dat");
    PACKFILE* f = pack_fopen(name.c_str(), "rp");
    if (!f)
        return false;

    // The record has no length of its own: read it whole first, so that a
    // file cut short changes nothing instead of filling settings with
    // whatever end-of-file reads return.
    unsigned char record[RECORD_SIZE_13];
    const long got = pack_fread(record, RECORD_SIZE_13, f);
    pack_fclose(f);
    return takeOldSettings(record, got < 0 ? 0 : std::size_t(got));
}

bool takeOldSettings(const unsigned char* record, std::size_t got)
{
    if (got < 1)
        return false;

    const int version = record[0];
    if (version < OLDEST_READ_VERSION)
        return false;
    const bool withSteering = version >= STEERING_VERSION;
    // Version 12 needs 68 bytes; version 13 and above need 69, because the steering byte sits at
    // offset 68.
    if (got < std::size_t(withSteering ? RECORD_SIZE_13 : RECORD_SIZE_12))
        return false;

    settings.sfxVolume = word(record + 1);
    settings.midiVolume = word(record + 3);
    settings.preloadMidis = word(record + 5);
    settings.saveHighscores = record[7] != 0;
    settings.screenshotMode = record[8];
    settings.backgroundTexture = record[9];
    settings.bpp = record[10];
    settings.vsync = record[11] != 0;
    settings.reverseStereo = record[12] != 0;
    settings.dateFormat = record[13];

    const int device = word(record + 14);
    // With no joystick installed, or a number above the count found, the device falls back to 0,
    // the keyboard.
    settings.device = (joystickInstalled && device <= num_joysticks) ? device : 0;

    // The 11 keys take the words at offsets 16, 18, … 36, which end at byte 37, just before the
    // name.
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        controlKey(row) = word(record + 16 + 2 * row);

    std::memcpy(lastEntryName, record + NAME_OFFSET, NAME_BYTES);
    // The 30 copied bytes fill the whole array, so the last one is forced to NUL; that leaves at
    // most 29 characters.
    lastEntryName[LAST_ENTRY_NAME_SIZE - 1] = '\0';

    if (withSteering)
        settings.steering = record[RECORD_SIZE_12] != 0;
    return true;
}
