/*
 * Stands in for the music unit's MIDI calls by recording them in fakeMidi. Each load makes an
 * empty MIDI that the tunes vector owns, and names maps it back to its file name, so the played
 * and destroyed lists hold names. destroyMidiFile only records the name and lowers the count; the
 * object stays, so its pointer and name stay valid.
 */
#include "music/fakes/midi_fake.h"

#include <map>
#include <memory>

#include "music.h"

FakeMidiPlayer fakeMidi;

namespace {
std::map<MIDI*, std::string> names;
std::vector<std::unique_ptr<MIDI>> tunes;
}  // namespace

// Clears the sets, lists and counters, but not names or tunes.
void FakeMidiPlayer::reset() { *this = FakeMidiPlayer(); }

std::string fakeMidiName(MIDI* midi)
{
    auto it = names.find(midi);
    return it == names.end() ? std::string() : it->second;
}

bool midiFileIsDamaged(const char* name) { return fakeMidi.damaged.count(name) != 0; }

MIDI* loadMidiFile(const char* name)
{
    if (fakeMidi.unreadable.count(name))
        return nullptr;
    tunes.push_back(std::make_unique<MIDI>());
    MIDI* midi = tunes.back().get();
    names[midi] = name;
    fakeMidi.loaded.push_back(name);
    ++fakeMidi.alive;
    return midi;
}

void destroyMidiFile(MIDI* midi)
{
    fakeMidi.destroyed.push_back(fakeMidiName(midi));
    --fakeMidi.alive;
}

void playMidiFile(MIDI* midi)
{
    fakeMidi.played.push_back(fakeMidiName(midi));
    // A test sets stopped to true to mark the end of a tune.
    fakeMidi.stopped = false;
}

void stopMidiPlayer() { ++fakeMidi.stops; }

void pauseMidiPlayer() { ++fakeMidi.pauses; }

void resumeMidiPlayer() { ++fakeMidi.resumes; }

bool midiPlayerStopped() { return fakeMidi.stopped; }
