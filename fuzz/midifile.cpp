// The tune check over any bytes: it must stay inside them whatever lengths
// the header, the chunks and the events announce, since it is what stands
// between a player's own tune and the library's MIDI player.
#include <cstddef>
#include <cstdint>

#include "midicheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    midicheck::midiIsSound(data, size);
    return 0;
}
