#include "main/sound.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "file.h"
#include "main/graphics.h"
#include "main/resourcenames.h"
#include "main/settings.h"
#include "music.h"
#include "packedfile.h"
#include "platform/platform.h"

bool soundInstalled = false;
bool midiInstalled = false;
DATAFILE* sfxdat = nullptr;

namespace {

void loadSoundEffects() {
    sfxdat = loadProtectedDatafile('s', "sfxdat", "data/sfx.dat", "src/main:770", "Loading sfx.dat.");
}

bool hasExtension(const std::string& name, const char* extension) {
    return ustricmp(get_extension(name.c_str()), extension) == 0;
}

// A file name as the library names an object inside a datafile.
std::string objectNameOf(std::string name) {
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// The library's search for the synthesiser's patch set, look by look in its
// order, so that nothing it would open is left unlooked at. Each look is the
// library's own test of a name, made only once everything that test opens is
// known to be a regular file.

// Where one look leaves the search.
enum class Look { NotThere, Found, Stopped };

// Found at `place`, or stopped before something the library must not open.
Look look(PatchSet& set, const std::string& place, int attributes = FA_RDONLY | FA_ARCH) {
    const PackfileObstacle refused = packfileObstacle(place);
    // The test opens the way to an object inside a datafile; the whole name
    // is only looked at, and opened once it is found.
    if (stopsALookAt(refused, place)) {
        set.unusable = refused;
        return Look::Stopped;
    }
    if (!file_exists(place.c_str(), attributes, nullptr)) return Look::NotThere;
    set.found = place;
    set.unusable = refused;
    return Look::Found;
}

// One place the library tries, where its condition holds.
struct Step {
    bool tried;
    std::string place;
    int attributes = FA_RDONLY | FA_ARCH;
};

// The steps in turn, up to the first look that ends the search. The library
// builds each name in a buffer of its own size and looks at what fits.
Look lookInTurn(PatchSet& set, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (!step.tried) continue;
        const Look result = look(set, step.place.substr(0, SEARCH_NAME_BYTES), step.attributes);
        if (result != Look::NotThere) return result;
    }
    return Look::NotThere;
}

// One folder, as the library tries it for the "patches" setting `name`.
Look inFolder(PatchSet& set, const std::string& dir, const std::string& name) {
    const bool named = !name.empty();
    const bool datafile = dir.find('#') != std::string::npos;
    const std::string object = objectNameOf(name);
    return lookInTurn(set, {
                               {named, dir + name},                                       // the setting's file
                               {named && datafile, dir + object},                         // it inside the folder
                               {hasExtension(name, "dat"), dir + name + "#default_cfg"},  // the index in it
                               {named, dir + "patches.dat#" + object},                    // it in patches.dat
                               {true, dir + "patches.dat#default_cfg"},                   // the index there
                               {true, dir + "default.cfg"},                               // the index itself
                               {datafile, dir + "default_cfg"},                           // it inside the folder
                               {true, asFolder(dir + "midi") + "default.cfg"},            // it in midi/
                           });
}

// The user's and the system's folders, as the library's Unix system driver
// looks for `file` in them.
Look systemFile(PatchSet& set, const std::string& file) {
    const bool config = hasExtension(file, "cfg");
    const bool datafile = hasExtension(file, "dat");
    const std::optional<std::string> home = vemo::platform::environmentValue("HOME");
    const std::string homeDir = home.value_or("");
    return lookInTurn(set, {
                               {bool(home), inHome(homeDir, file)},
                               {home && config, rcInHome(homeDir, file), FA_RDONLY | FA_ARCH | FA_HIDDEN},
                               {true, "/etc/" + file},
                               {config, "/etc/" + firstWord(file) + "rc"},
                               {datafile, "/usr/share/allegro/" + file},
                               {datafile, "/usr/local/share/allegro/" + file},
                           });
}

// The setting's file, else the first patches.dat there, which must hold the
// index (or the setting's object) itself.
void inSystemFolders(PatchSet& set, const std::string& name) {
    if (!name.empty() && systemFile(set, name) != Look::NotThere) return;
    if (systemFile(set, "patches.dat") != Look::Found || set.unusable) return;
    const std::string datafile = set.found;
    set.found.clear();
    look(set, datafile + "#" + objectNameOf(name.empty() ? "default.cfg" : name));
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
    const PackfileObstacle unusable = searchPatchSet().unusable;
    if (unusable) {
        vemo::logWarning(describe(unusable) + ". Using no patch set.");
        return MIDI_NONE;
    }
    if (named != MIDI_AUTODETECT) return MIDI_AUTODETECT;
    const char* patches = get_config_string("sound", "patches", nullptr);
    if ((patches && *patches) || exists(vemo::fixFileName("patches.dat").c_str())) return MIDI_DIGMID;
    return MIDI_AUTODETECT;
}

// The library does not always give a reason; then there is nothing to say.
void warnAllegroError() {
    if (*allegro_error) vemo::logWarning(std::string("Allegro error: ") + allegro_error);
}

}  // namespace

PatchSet searchPatchSet() {
    PatchSet set;
    const char* setting = get_config_string("sound", "patches", nullptr);
    const std::string name = setting ? setting : "";
    if (!name.empty() && name.back() == '/') {
        inFolder(set, name, "");
    } else if (name.find_first_of("\\/#") != std::string::npos) {
        // A path is taken as it stands; a datafile there must hold the index.
        if (look(set, name) == Look::Found && !set.unusable && hasExtension(name, "dat")) {
            set.found.clear();
            look(set, name + "#default_cfg");
        }
    } else {
        char dir[1024];
        get_executable_name(dir, sizeof dir);
        *get_filename(dir) = 0;
        if (inFolder(set, dir, name) != Look::NotThere) return set;
        for (const char* variable : {"ALLEGRO", "ULTRADIR"}) {
            const std::optional<std::string> value = vemo::platform::environmentValue(variable);
            if (value && inFolder(set, variableFolder(*value), name) != Look::NotThere) return set;
        }
        if (system_driver && system_driver->find_resource) inSystemFolders(set, name);
    }
    return set;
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
