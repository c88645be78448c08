#include "main/sound.h"

#include <cstring>
#include <string>

#include "Application.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "file.h"
#include "libraryopens.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "music.h"

bool soundInstalled = false;
bool midiInstalled = false;
DATAFILE* sfxdat = nullptr;

namespace {

void loadSoundEffects()
{
    sfxdat = loadProtectedDatafile('s', "sfxdat", "data/sfx.dat", "src/main:770", "Loading sfx.dat.");
}

// The library's software synthesiser plays the tunes wherever a patch set is
// at hand: the player's own ("patches" in allegro.cfg) or the one built beside
// the game. Left to itself the library picks the raw MIDI port first, which is
// silent without a synthesiser behind it. A MIDI card named in the player's
// allegro.cfg still wins: autodetection reads it. A patch set that is no
// regular file is no patch set: the library would open it in its search, or
// when the first game starts, and wait on a FIFO for ever.
int midiCardWanted()
{
    const int named = get_config_id("sound", "midi_card", MIDI_AUTODETECT);
    if (named != MIDI_AUTODETECT && named != MIDI_DIGMID)
        return MIDI_AUTODETECT;
    const PackfileObstacle unusable = searchPatchSet().unusable;
    if (unusable) {
        vemo::logWarning(describe(unusable) + ". Using no patch set.");
        return MIDI_NONE;
    }
    if (named != MIDI_AUTODETECT)
        return MIDI_AUTODETECT;
    const char* patches = get_config_string("sound", "patches", nullptr);
    if ((patches && *patches) || exists(vemo::fixFileName("patches.dat").c_str()))
        return MIDI_DIGMID;
    return MIDI_AUTODETECT;
}

// The library does not always give a reason; then there is nothing to say.
void warnAllegroError()
{
    if (*allegro_error)
        vemo::logWarning(std::string("Allegro error: ") + allegro_error);
}

}  // namespace

const char* soundConfigText(bool reverseStereo)
{
    return reverseStereo ? "[sound]\nflip_pan = 1" : "[sound]\nflip_pan = 0";
}

SAMPLE* soundSample(int sample)
{
    if (!sfxdat || sample < 0)
        return nullptr;
    for (int i = 0; sfxdat[i].type != DAT_END; ++i) {
        if (i == sample)
            return sfxdat[i].type == DAT_SAMPLE ? static_cast<SAMPLE*>(sfxdat[i].dat) : nullptr;
    }
    return nullptr;
}

void initSound()
{
    vemo::logInfo("Initialising sound.");
    const char* config = soundConfigText(settings.reverseStereo);
    vemo::logInfo(std::string("Reverse stereo signal: ") + (settings.reverseStereo ? "1" : "0"));
    override_config_data(config, int(std::strlen(config)));

    vemo::logInfo("Reserving voices.");
    reserve_voices(6, -1);

    vemo::logInfo("Installing digital sound and MIDI drivers.");
    const int midiCard = midiCardWanted();
    int result = install_sound(DIGI_AUTODETECT, midiCard, nullptr);
    if (result != 0 && midiCard == MIDI_DIGMID) {
        // The synthesiser would not start (no digital voices, say): the
        // library's own choice of drivers then.
        warnAllegroError();
        result = install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    }
    if (result == 0) {
        soundInstalled = true;
        // With no MIDI device that works the library settles for its silent
        // driver and still reports success: that is no music to the player.
        midiInstalled = midi_driver && midi_driver->id != MIDI_NONE;
        if (!midiInstalled)
            warnAllegroError();
    } else {
        warnAllegroError();
        if (std::strstr(allegro_error, "MIDI")) {
            midiInstalled = false;
            if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0) {
                soundInstalled = true;
            } else {
                warnAllegroError();
                soundInstalled = false;
            }
        } else {
            soundInstalled = false;
            midiInstalled = false;
        }
    }

    if (soundInstalled) {
        vemo::logInfo(std::string("Sound driver: ") + (digi_driver ? digi_driver->name : ""));
        vemo::logInfo("Loading sound effects.");
        loadSoundEffects();
    } else {
        vemo::messageBox("Failed to install digital sound driver.", vemo::MessageType::Warning);
    }

    if (midiInstalled) {
        vemo::logInfo(std::string("MIDI driver: ") + (midi_driver ? midi_driver->name : ""));
        findMidiFiles();
    } else {
        vemo::messageBox("Failed to install MIDI driver.", vemo::MessageType::Warning);
    }

    vemo::logInfo("Setting sound volumes. (SFX " + std::to_string(settings.sfxVolume) + ", MIDI " +
                  std::to_string(settings.midiVolume) + ".)");
    set_volume(settings.sfxVolume, settings.midiVolume);
}

void cleanupSound()
{
    vemo::logInfo("Cleanup sound.");
    if (sfxdat) {
        unload_datafile(sfxdat);
        sfxdat = nullptr;
    }
}
