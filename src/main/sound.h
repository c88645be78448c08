#pragma once
// Sound set-up and sound effects.
#include <allegro.h>

#include <string>

#include "packedfile.h"

extern bool soundInstalled;
extern bool midiInstalled;
extern DATAFILE* sfxdat;

void initSound();
void cleanupSound();
// Plays sound number `sample` of sfxdat at the effects volume and the stereo
// position `pan` (0 left, 128 centre, 255 right). Silent without sound, at
// volume 0, and for a number that is no sample of sfxdat.
void playSound(int sample, int pan);
// The stereo position of every sound that comes from no side.
constexpr int PAN_CENTRE = 128;

// Where the library's software synthesiser, searching for its patch set the
// way the library does, ends.
struct PatchSet {
    // The index the synthesiser would read (a file, or "datafile#object");
    // "" when it finds none.
    std::string found;
    // The first obstacle that the search, or the first tune reading what it
    // found, would meet (a FIFO, a damaged datafile); none when there is none.
    PackfileObstacle unusable;
};
// Looks without opening anything that is not a regular file.
PatchSet searchPatchSet();

// The text handed to the library's sound set-up for the stereo setting.
const char* soundConfigText(bool reverseStereo);
// Sample `sample` of sfxdat, or null when sfxdat holds no such sample.
SAMPLE* soundSample(int sample);
