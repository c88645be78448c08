#pragma once
// Sound set-up and sound effects.
#include <allegro.h>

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

// The text handed to the library's sound set-up for the stereo setting.
const char* soundConfigText(bool reverseStereo);
// Sample `sample` of sfxdat, or null when sfxdat holds no such sample.
SAMPLE* soundSample(int sample);
