#include "midicheck.h"

#include <allegro.h>

#include <cstdint>
#include <vector>

#include "bytereader.h"
#include "libraryopens.h"
#include "packedfile.h"

namespace midicheck {

namespace {

// Far above any tune; a file larger than this is not read at all.
constexpr std::size_t MAX_FILE = 16u << 20;

using Reader = ByteReader;

// Data bytes of a channel message: 2, but 1 for programme change and
// channel pressure.
int dataBytes(uint32_t status)
{
    const uint32_t kind = status & 0xf0;
    return kind == 0xc0 || kind == 0xd0 ? 1 : 2;
}

bool trackIsSound(Reader t)
{
    uint32_t running = 0;  // none
    for (;;) {
        uint32_t delta, b;
        if (!t.varLen(delta) || !t.byte(b))
            return false;
        if (b < 0x80) {
            // Running status: the data bytes of another event of the last
            // channel message. Meta events and sysex end it.
            if (!running)
                return false;
            for (int i = 1; i < dataBytes(running); ++i) {
                uint32_t d;
                if (!t.byte(d) || d >= 0x80)
                    return false;
            }
        } else if (b < 0xf0) {
            running = b;
            for (int i = 0; i < dataBytes(b); ++i) {
                uint32_t d;
                if (!t.byte(d) || d >= 0x80)
                    return false;
            }
        } else if (b == 0xf0 || b == 0xf7) {
            running = 0;
            uint32_t length;
            if (!t.varLen(length) || !t.skip(length))
                return false;
        } else if (b == 0xff) {
            running = 0;
            uint32_t type, length;
            if (!t.byte(type) || type >= 0x80 || !t.varLen(length))
                return false;
            const unsigned char* at = t.here();
            if (!t.skip(length))
                return false;
            if (type == 0x2f)
                return length == 0;  // End-of-Track: the player stops here
            if (type == 0x51) {
                // The player divides by the tempo it takes from three bytes.
                if (length != 3 || (at[0] | at[1] | at[2]) == 0)
                    return false;
            }
        } else {
            return false;  // system messages have no place in a file
        }
    }
}

}  // namespace

bool midiIsSound(const unsigned char* data, std::size_t size)
{
    Reader r(data, size);
    uint32_t headerLength, format, tracks, division;
    // The loader reads the three header fields right after the length, so a
    // header of any other length would be misread.
    if (!r.tag("MThd") || !r.be32(headerLength) || headerLength != 6)
        return false;
    if (!r.be16(format) || !r.be16(tracks) || !r.be16(division))
        return false;
    if (format > 1 || tracks < 1 || tracks > MIDI_TRACKS || division == 0)
        return false;
    for (uint32_t i = 0; i < tracks; ++i) {
        uint32_t length;
        Reader track(nullptr, 0);
        if (!r.tag("MTrk") || !r.be32(length) || !r.sub(length, track))
            return false;
        if (!trackIsSound(track))
            return false;
    }
    return true;
}

bool midiFileIsDamaged(const char* name)
{
    // load_midi would wait on a FIFO for ever: it is no tune.
    if (packfileObstacle(name))
        return true;
    std::vector<unsigned char> data;
    // A file that does not open is left for load_midi to report; one larger
    // than any tune is damaged.
    if (!readWholePackfile(name, F_READ, MAX_FILE, data))
        return data.size() > MAX_FILE;
    return !midiIsSound(data.data(), data.size());
}

}  // namespace midicheck
