#pragma once
// The library's MIDI player walks a tune's tracks on its timer thread,
// trusting them to end with End-of-Track and every event length to stay
// inside its track: a tune without that reads past its buffers. Players put
// their own tunes in the "midi" folder, so each is walked here first, the way
// the player will walk it.
#include <cstddef>

namespace midicheck {

// True when `data` is a standard MIDI file the player reads safely: the
// header as the loader reads it, then as many track chunks as it announces,
// each inside the file, and every track a series of whole events (running
// status, meta and sysex lengths included) ending with End-of-Track within
// its length.
bool midiIsSound(const unsigned char* data, std::size_t size);

// True when the file `name` could be read and midiIsSound refuses it, or when
// it is no regular file at all. A file that cannot be opened is not called
// damaged: load_midi reports that itself.
bool midiFileIsDamaged(const char* name);

}  // namespace midicheck
