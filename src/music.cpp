#include "music.h"

#include <cstdlib>
#include <string>

#include "LogFile.h"
#include "file.h"
#include "main/settings.h"
#include "main/sound.h"
#include "platform/platform.h"

std::vector<std::string> midiFileNames;
bool midiFilesFound = false;
unsigned int nextMidiFile = 0;
MIDI* midis[MIDI_SLOTS] = {};
unsigned int midiCount = 0;
unsigned int currentMidi = 0;

namespace {

bool preloading() { return settings.preloadMidis != 0; }

// The number of tunes a game preloads; never more than the slots hold.
unsigned preloadCount()
{
    const int n = settings.preloadMidis;
    if (n < 0)
        return 0;
    return n > MAX_PRELOAD_MIDIS ? unsigned(MAX_PRELOAD_MIDIS) : unsigned(n);
}

// Puts the n items of `items` into random free places, one after another,
// redrawing a place until a free one comes up.
template <typename T>
void shuffleByFreeSlots(T* items, unsigned n)
{
    if (n == 0)
        return;
    std::vector<T> slots(n);
    std::vector<bool> used(n, false);
    for (unsigned i = 0; i < n; ++i) {
        unsigned j;
        do {
            j = unsigned(std::rand()) % n;
        } while (used[j]);
        used[j] = true;
        slots[j] = items[i];
    }
    for (unsigned i = 0; i < n; ++i)
        items[i] = slots[i];
}

// A tune the player would read past its end is left out with a warning, and
// the next one takes its place.
bool skipDamaged(const std::string& name)
{
    if (!midiFileIsDamaged(name.c_str()))
        return false;
    vemo::logWarning("Skipping damaged MIDI file " + name + ".");
    return true;
}

}  // namespace

int addMidiFileName(const char* name, int, void*)
{
    midiFileNames.push_back(name);
    return 0;
}

void shuffleMidiFileNames() { shuffleByFreeSlots(midiFileNames.data(), unsigned(midiFileNames.size())); }

void findMidiFiles()
{
    vemo::logInfo("Retrieving MIDI filenames.");
    midiFileNames.clear();
    const std::string folder = vemo::fixFileName("midi");
    // The library's own test of a folder counts one the player may not
    // write as read-only and refuses it; the tunes in it play all the same.
    if (vemo::platform::fileFacts(folder).folder) {
        // Read-only, hidden, system and archive files; no folders.
        const int listed = FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_ARCH;
        const std::string pattern = vemo::fixFileName("midi/*.mid");
        for_each_file_ex(pattern.c_str(), 0, FA_ALL & ~listed, addMidiFileName, nullptr);
    }
    midiFilesFound = !midiFileNames.empty();
    if (!midiFilesFound) {
        vemo::logWarning("No MIDI files found. Disabling MIDI.");
    } else {
        vemo::logInfo("Found " + std::to_string(midiFileNames.size()) + " MIDI files.");
    }
    shuffleMidiFileNames();
}

bool isMusicEnabled() { return midiInstalled && midiFilesFound; }

bool musicAudible() { return isMusicEnabled() && settings.midiVolume > 0; }

void loadMidis()
{
    vemo::logInfo("Loading MIDI file(s).");
    unsigned n = preloadCount();
    if (n == 0 || midiFileNames.empty())
        return;

    midiCount = 0;
    bool haveFirst = false;
    unsigned first = 0;
    while (n > 0 && midiCount < MIDI_SLOTS) {
        if (nextMidiFile >= midiFileNames.size())
            nextMidiFile = 0;
        if (haveFirst && nextMidiFile == first)
            break;  // every file is in memory once
        const bool damaged = skipDamaged(midiFileNames[nextMidiFile]);
        if (!damaged)
            midis[midiCount++] = loadMidiFile(midiFileNames[nextMidiFile].c_str());
        if (!haveFirst) {
            haveFirst = true;
            first = nextMidiFile;
        }
        ++nextMidiFile;
        if (!damaged)
            --n;
    }
    shuffleByFreeSlots(midis, midiCount);
    currentMidi = midiCount;
}

void playNextMidi()
{
    if (preloading()) {
        ++currentMidi;
        if (currentMidi >= midiCount)
            currentMidi = 0;
        if (currentMidi < MIDI_SLOTS && midis[currentMidi])
            playMidiFile(midis[currentMidi]);
        return;
    }
    if (midiFileNames.empty())
        return;
    if (midis[0])
        destroyMidiFile(midis[0]);
    midis[0] = nullptr;
    for (std::size_t tries = 0; tries < midiFileNames.size(); ++tries) {
        if (nextMidiFile >= midiFileNames.size())
            nextMidiFile = 0;
        const std::string& name = midiFileNames[nextMidiFile++];
        if (skipDamaged(name))
            continue;
        midis[0] = loadMidiFile(name.c_str());
        break;
    }
    if (midis[0])
        playMidiFile(midis[0]);
}

void updateMusic()
{
    const unsigned slot = preloading() ? currentMidi : 0;
    if (slot >= MIDI_SLOTS || !midis[slot])
        return;
    if (midiPlayerStopped()) {
        stopMidiPlayer();
        playNextMidi();
    }
}

void destroyMidis()
{
    vemo::logInfo("Destroying MIDI file(s).");
    for (MIDI*& m : midis) {
        if (m)
            destroyMidiFile(m);
        m = nullptr;
    }
}
