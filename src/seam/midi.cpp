// The MIDI seam: the library's MIDI player calls behind the music unit.
#include "midicheck.h"
#include "music.h"

bool midiFileIsDamaged(const char* name) { return midicheck::midiFileIsDamaged(name); }

MIDI* loadMidiFile(const char* name) { return load_midi(name); }

void destroyMidiFile(MIDI* midi) { destroy_midi(midi); }

void playMidiFile(MIDI* midi) { play_midi(midi, 0); }

void stopMidiPlayer() { stop_midi(); }

void pauseMidiPlayer() { midi_pause(); }

void resumeMidiPlayer() { midi_resume(); }

bool midiPlayerStopped() { return midi_pos < 0; }
