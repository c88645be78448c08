#include "main/sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Application.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "file.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "music.h"
#include "packedfile.h"

bool soundInstalled = false;
bool midiInstalled = false;
DATAFILE* sfxdat = nullptr;

namespace {

void loadSoundEffects() {
    sfxdat = loadProtectedDatafile('s', "sfxdat", "data/sfx.dat", "src/main:770", "Loading sfx.dat.");
}

bool isDatafileName(const std::string& name) {
    return ustricmp(get_extension(name.c_str()), "dat") == 0;
}

// A file name as the library names an object inside a datafile.
std::string objectNameOf(std::string name) {
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

std::string asFolder(std::string dir) {
    if (dir.empty() || (dir.back() != '/' && dir.back() != '#')) dir += '/';
    return dir;
}

// The user's and the system's folders where the search looks for `file`.
std::vector<std::string> systemFolders(const std::string& file) {
    std::vector<std::string> dirs;
    if (const char* home = std::getenv("HOME")) dirs.push_back(asFolder(home));
    dirs.push_back("/etc/");
    if (isDatafileName(file)) {
        dirs.push_back("/usr/share/allegro/");
        dirs.push_back("/usr/local/share/allegro/");
    }
    return dirs;
}

// What the search tries in one folder, in its order, for the "patches"
// setting `name` ("" when there is none).
void placesIn(const std::string& dir, const std::string& name, std::vector<std::string>& places) {
    if (!name.empty()) {
        places.push_back(dir + name);
        places.push_back(dir + "patches.dat#" + objectNameOf(name));
    }
    places.push_back(dir + "patches.dat#default_cfg");
    places.push_back(dir + "default.cfg");
    places.push_back(dir + "midi/default.cfg");
}

// Every place the library's search for the synthesiser's patch set looks,
// in its order: the "patches" setting as a path of its own; else the game's
// folder and those of the ALLEGRO and ULTRADIR variables, then the user's
// and the system's folders.
std::vector<std::string> patchSetPlaces() {
    const char* setting = get_config_string("sound", "patches", nullptr);
    const std::string name = setting ? setting : "";
    std::vector<std::string> places;
    if (!name.empty() && name.back() == '/') {
        placesIn(name, "", places);
        return places;
    }
    if (name.find_first_of("\\/#") != std::string::npos) {
        places.push_back(isDatafileName(name) ? name + "#default_cfg" : name);
        return places;
    }
    placesIn(vemo::getPath(vemo::Application::instance().getExeFileName()), name, places);
    for (const char* variable : {"ALLEGRO", "ULTRADIR"}) {
        if (const char* dir = std::getenv(variable)) placesIn(asFolder(dir), name, places);
    }
    if (!name.empty()) {
        for (const std::string& dir : systemFolders(name)) places.push_back(dir + name);
    }
    // The library looks into the first of these patches.dat only; looking on
    // past one that holds no index can only find more to refuse.
    const std::string object = name.empty() ? "default_cfg" : objectNameOf(name);
    for (const std::string& dir : systemFolders("patches.dat")) places.push_back(dir + "patches.dat#" + object);
    return places;
}

// The library's software synthesiser plays the tunes wherever a patch set is
// at hand: the player's own ("patches" in allegro.cfg) or the one built beside
// the game. Left to itself the library picks the raw MIDI port first, which is
// silent without a synthesiser behind it. A MIDI card named in the player's
// allegro.cfg still wins: autodetection reads it. A patch set that is no
// regular file is no patch set: the library would open it in its search, or
// when the first game starts, and wait on a FIFO for ever.
int midiCardWanted() {
    const int named = get_config_id("sound", "midi_card", MIDI_AUTODETECT);
    if (named != MIDI_AUTODETECT && named != MIDI_DIGMID) return MIDI_AUTODETECT;
    const std::string unusable = patchSetThatIsNoRegularFile();
    if (!unusable.empty()) {
        vemo::logWarning(unusable + " is not a regular file. Using no patch set.");
        return MIDI_NONE;
    }
    if (named != MIDI_AUTODETECT) return MIDI_AUTODETECT;
    const char* patches = get_config_string("sound", "patches", nullptr);
    if ((patches && *patches) || exists(vemo::fixFileName("patches.dat").c_str())) return MIDI_DIGMID;
    return MIDI_AUTODETECT;
}

void warnAllegroError() { vemo::logWarning(std::string("Allegro error: ") + allegro_error); }

}  // namespace

std::string patchSetThatIsNoRegularFile() {
    for (const std::string& place : patchSetPlaces()) {
        const std::string refused = packfileNoRegularFile(place);
        if (!refused.empty()) return refused;
        // Nothing but a regular file is opened now: the library's own test
        // of the name tells whether its search ends here.
        if (file_exists(place.c_str(), FA_RDONLY | FA_ARCH, nullptr)) return "";
    }
    return "";
}

const char* soundConfigText(bool reverseStereo) {
    return reverseStereo ? "[sound]\nflip_pan = 1" : "[sound]\nflip_pan = 0";
}

SAMPLE* soundSample(int sample) {
    if (!sfxdat || sample < 0) return nullptr;
    for (int i = 0; sfxdat[i].type != DAT_END; ++i) {
        if (i == sample) return sfxdat[i].type == DAT_SAMPLE ? static_cast<SAMPLE*>(sfxdat[i].dat)
                                                             : nullptr;
    }
    return nullptr;
}

void initSound() {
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
        if (!midiInstalled) warnAllegroError();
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

void cleanupSound() {
    vemo::logInfo("Cleanup sound.");
    if (sfxdat) {
        unload_datafile(sfxdat);
        sfxdat = nullptr;
    }
}
