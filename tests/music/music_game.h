// The music unit as the game drives it, over the fake MIDI player: where a
// test starts from, and the music of one game.
#pragma once

#include "music.h"
#include "music/fakes/midi_fake.h"

// No tune loaded, no names found, the fake player as new.
inline void resetMusic()
{
    destroyMidis();
    fakeMidi.reset();
    midiFileNames.clear();
    nextMidiFile = 0;
    midiCount = 0;
    currentMidi = 0;
}

// One game: its tunes preloaded, the first started, each next one as the
// one before has ended, then stopped and freed. What the fake player loaded
// and played in it is left in fakeMidi.
inline void playOneGame(int tunesPlayed)
{
    fakeMidi.loaded.clear();
    fakeMidi.played.clear();
    loadMidis();
    playNextMidi();
    for (int i = 1; i < tunesPlayed; ++i) {
        fakeMidi.stopped = true;  // the tune has ended
        updateMusic();
    }
    stopMidiPlayer();
    destroyMidis();
}
