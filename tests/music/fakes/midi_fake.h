// A MIDI player for tests: "loads" any name it is not told to refuse and
// records what the music unit asks of it.
#pragma once
#include <allegro.h>

#include <set>
#include <string>
#include <vector>

struct FakeMidiPlayer {
    std::set<std::string> unreadable;
    std::set<std::string> damaged;    // refused by the check before loading
    std::vector<std::string> loaded;  // names, in load order
    std::vector<std::string> played;  // names, in play order
    std::vector<std::string> destroyed;
    int stops = 0;
    int pauses = 0;
    int resumes = 0;
    bool stopped = false;  // what midi_pos < 0 reports
    int alive = 0;         // tunes loaded and not yet destroyed

    void reset();
};

extern FakeMidiPlayer fakeMidi;

// The name a fake tune was loaded from.
std::string fakeMidiName(MIDI* midi);
