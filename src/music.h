#pragma once
// Background music from the MIDI files in the folder "midi".
#include <allegro.h>
#include <string>
#include <vector>

constexpr unsigned MIDI_SLOTS = 28;
constexpr int MAX_PRELOAD_MIDIS = 25;

extern std::vector<std::string> midiFileNames;
extern bool midiFilesFound;
extern unsigned int nextMidiFile;
extern MIDI* midis[MIDI_SLOTS];
extern unsigned int midiCount;
extern unsigned int currentMidi;

void findMidiFiles();
bool isMusicEnabled();
// Music is enabled and its volume above 0: a game loads, plays and pauses tunes.
bool musicAudible();
void loadMidis();
void playNextMidi();
void updateMusic();
void destroyMidis();
// for_each_file_ex callback: appends the name as the library gives it.
int addMidiFileName(const char* name, int attributes, void* parameter);
void shuffleMidiFileNames();

// The MIDI seam (src/seam/midi.cpp): the library's MIDI calls, and the
// check that keeps a damaged tune away from the player.
bool midiFileIsDamaged(const char* name);
MIDI* loadMidiFile(const char* name);
void destroyMidiFile(MIDI* midi);
void playMidiFile(MIDI* midi);  // without loop
void stopMidiPlayer();
void pauseMidiPlayer();
void resumeMidiPlayer();
bool midiPlayerStopped();  // midi_pos < 0
