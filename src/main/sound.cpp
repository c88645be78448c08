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

// The first word of a name cut at its dots ("pf" of "pf.cfg").
std::string firstWord(const std::string& name) {
    const std::string::size_type from = name.find_first_not_of('.');
    if (from == std::string::npos) return "";
    return name.substr(from, name.find('.', from) - from);
}

// The library's search for the synthesiser's patch set, look by look in its
// order, so that nothing it would open is left unlooked at. Each look is the
// library's own test of a name, made only once everything that test opens is
// known to be a regular file.
class PatchSetSearch {
public:
    PatchSetSearch() {
        const char* setting = get_config_string("sound", "patches", nullptr);
        const std::string name = setting ? setting : "";
        if (!name.empty() && name.back() == '/') {
            inFolder(name, "");
        } else if (name.find_first_of("\\/#") != std::string::npos) {
            // A path is taken as it stands; a datafile there must hold the index.
            if (look(name) && !unusable && hasExtension(name, "dat")) {
                found.clear();
                look(name + "#default_cfg");
            }
        } else {
            char dir[1024];
            get_executable_name(dir, sizeof dir);
            *get_filename(dir) = 0;
            if (inFolder(dir, name)) return;
            for (const char* variable : {"ALLEGRO", "ULTRADIR"}) {
                const std::optional<std::string> value = vemo::platform::environmentValue(variable);
                if (value && inFolder(asFolder(*value), name)) return;
            }
            if (system_driver && system_driver->find_resource) inSystemFolders(name);
        }
    }

    // Where the search ends, the index the synthesiser reads; "" for none.
    std::string found;
    // The first obstacle that the search, or the first tune reading what it
    // found, would meet; none for none.
    PackfileObstacle unusable;

private:
    // True when the search ends at `place`: found there, or stopped before
    // something it must not open.
    bool look(const std::string& place, int attributes = FA_RDONLY | FA_ARCH) {
        const PackfileObstacle refused = packfileObstacle(place);
        // The test opens the way to an object inside a datafile; the whole
        // name is only looked at, and opened once it is found.
        if (stopsALookAt(refused, place)) {
            unusable = refused;
            return true;
        }
        if (!file_exists(place.c_str(), attributes, nullptr)) return false;
        found = place;
        unusable = refused;
        return true;
    }

    // One folder, as the library tries it for the "patches" setting `name`.
    bool inFolder(const std::string& dir, const std::string& name) {
        const bool named = !name.empty();
        const bool datafile = dir.find('#') != std::string::npos;
        return (named && look(dir + name)) || (named && datafile && look(dir + objectNameOf(name))) ||
               (hasExtension(name, "dat") && look(dir + name + "#default_cfg")) ||
               (named && look(dir + "patches.dat#" + objectNameOf(name))) || look(dir + "patches.dat#default_cfg") ||
               look(dir + "default.cfg") || (datafile && look(dir + "default_cfg")) ||
               look(asFolder(dir + "midi") + "default.cfg");
    }

    // The user's and the system's folders, as the library's Unix system
    // driver looks for `file` in them.
    bool systemFile(const std::string& file) {
        const bool config = hasExtension(file, "cfg");
        if (const std::optional<std::string> home = vemo::platform::environmentValue("HOME")) {
            if (look(joined(*home, file))) return true;
            if (config && look(asFolder(*home) + "." + firstWord(file) + "rc", FA_RDONLY | FA_ARCH | FA_HIDDEN))
                return true;
        }
        if (look("/etc/" + file) || (config && look("/etc/" + firstWord(file) + "rc"))) return true;
        return hasExtension(file, "dat") &&
               (look("/usr/share/allegro/" + file) || look("/usr/local/share/allegro/" + file));
    }

    // The setting's file, else the first patches.dat there, which must hold
    // the index (or the setting's object) itself.
    void inSystemFolders(const std::string& name) {
        if ((!name.empty() && systemFile(name)) || !systemFile("patches.dat") || unusable) return;
        const std::string datafile = found;
        found.clear();
        look(datafile + "#" + objectNameOf(name.empty() ? "default.cfg" : name));
    }
};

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
    const PackfileObstacle unusable = PatchSetSearch().unusable;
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

std::string patchSetFound() { return PatchSetSearch().found; }

std::string patchSetThatIsNoRegularFile() { return PatchSetSearch().unusable.file; }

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
