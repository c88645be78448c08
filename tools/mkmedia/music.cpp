// The tunes of the midi folder, composed here by rule: each tune has its own
// key, tempo, chord progression, instruments and groove; its melody grows from
// a motif that is repeated, varied and answered over the sections of the form.
// Every tune is a type 1 standard MIDI file whose tracks all end with
// End-of-Track, so the player knows when to start the next one.
#include "media.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace media {
namespace {

// Ticks per quarter note, which is also the division stored in the file header. At 480, an eighth
// is 240 ticks and a sixteenth is 120.
constexpr int PPQ = 480;
constexpr int BAR = PPQ * 4;

struct Event {
    int tick;
    // Note-offs get 0 and everything else 1. After sorting, a note ending at a tick is released
    // before a note starting there, so repeating the same key does not cut the new note short.
    int order;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> bytes;
};

struct Track {
    std::vector<Event> events;
    void add(int tick, std::vector<uint8_t> b, int order = 1) { events.push_back({tick, order, std::move(b)}); }
    // Each call adds a note-on and a matching note-off. The length is forced to at least one tick
    // so the off never comes before or at the same time as the on.
    void note(int ch, int tick, int length, int key, int vel)
    {
        key = std::clamp(key, 0, 127);
        // Velocity is clamped to at least 1 because a note-on with velocity 0 would be read as a
        // note-off.
        add(tick, {uint8_t(0x90 | ch), uint8_t(key), uint8_t(std::clamp(vel, 1, 127))}, 1);
        add(tick + std::max(1, length), {uint8_t(0x80 | ch), uint8_t(key), 0}, 0);
    }
};

// Writes a MIDI variable-length number: seven bits per byte, most significant group first, with
// the high bit set on every byte but the last. For example, 200 becomes 0x81 0x48. Five bytes are
// enough for any 32-bit value.
void varLen(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7)
        buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n)
        out.push_back(buf[--n]);
}

void be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

// The track is taken by value so that sorting it leaves the caller's events untouched. Events are
// sorted by tick, then by order; the stable sort keeps insertion order among equal keys, so
// program changes stay ahead of volume changes at tick 0.
std::vector<uint8_t> trackChunk(Track t, int endTick)
{
    std::stable_sort(t.events.begin(), t.events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> data;
    int now = 0;
    for (const Event& e : t.events) {
        // Delta times are relative to the previous event; events must already be sorted so this
        // difference is never negative.
        varLen(data, uint32_t(e.tick - now));
        now = e.tick;
        data.insert(data.end(), e.bytes.begin(), e.bytes.end());
    }
    // Every track ends at the same endTick, so all tracks report the same length. An event that
    // lies past endTick gives a delta of 0 here instead of a negative one.
    varLen(data, uint32_t(std::max(0, endTick - now)));
    data.insert(data.end(), {0xFF, 0x2F, 0x00});  // End-of-Track
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    be32(chunk, uint32_t(data.size()));
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

std::vector<uint8_t> midiFile(const std::vector<Track>& tracks, int endTick)
{
    // Header chunk: length 6, then format 1 (several tracks played together). The track count and
    // the ticks-per-quarter division follow, each as 16 bits big-endian.
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    f.push_back(uint8_t(tracks.size() >> 8));
    f.push_back(uint8_t(tracks.size()));
    f.push_back(uint8_t(PPQ >> 8));
    f.push_back(uint8_t(PPQ & 255));
    for (const Track& t : tracks) {
        std::vector<uint8_t> c = trackChunk(t, endTick);
        f.insert(f.end(), c.begin(), c.end());
    }
    return f;
}

// Adds a meta event at tick 0; compose uses type 0x03 for the track name and 0x01 for free text.
void metaText(Track& t, int type, const std::string& s)
{
    std::vector<uint8_t> b = {0xFF, uint8_t(type)};
    varLen(b, uint32_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    t.add(0, b);
}

void tempo(Track& t, int bpm)
{
    // Microseconds per quarter note, e.g. 120 bpm gives 500000. The bpm must not be zero.
    uint32_t us = 60000000u / uint32_t(bpm);
    t.add(0, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
    // Time signature 4/4: the denominator is stored as a power of two (2 means quarters), followed
    // by 24 clocks per metronome click and 8 thirty-seconds per quarter.
    t.add(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8});  // 4/4
}

void program(Track& t, int ch, int prog, int volume)
{
    t.add(0, {uint8_t(0xC0 | ch), uint8_t(prog)});
    // Controller 7 sets the channel volume.
    t.add(0, {uint8_t(0xB0 | ch), 7, uint8_t(volume)});
}

enum Groove { Rock, Shuffle, Disco, HalfTime, Gallop };

// One tune's recipe. Chord lists hold scale degrees played one per bar and cycle when a section is
// longer than the list. The seed makes each song's random choices its own.
struct Song {
    const char* file;
    const char* title;
    int bpm;
    int root;                  // MIDI key of the tonic, around middle C
    std::vector<int> scale;    // semitones of the mode
    std::vector<int> chordsA;  // scale degrees (0-based), one per bar
    std::vector<int> chordsB;
    int lead, bass, pad;  // General MIDI programs
    Groove groove;
    uint32_t seed;
};

const std::vector<int> MAJOR = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> MINOR = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> DORIAN = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> MIXO = {0, 2, 4, 5, 7, 9, 10};

int degreeKey(const Song& s, int degree)
{
    int n = int(s.scale.size());
    // Floor division, so negative degrees fall into lower octaves. For example, with a seven-note
    // minor scale and root 60, degree -1 gives octave -1 and index 6, so the key is 60 - 12 + 10 =
    // 58; degree 9 gives 60 + 12 + 3 = 75.
    int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int idx = degree - oct * n;
    return s.root + 12 * oct + s.scale[size_t(idx)];
}

// One motif: a rhythm over two bars and steps in the scale.
struct Motif {
    std::vector<int> onsets;   // in eighths, 0-15
    std::vector<int> lengths;  // in eighths
    std::vector<int> steps;    // scale steps relative to the chord root
};

Motif makeMotif(Rng& r)
{
    static const int rhythms[][16] = {
        {1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0}, {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0},
        {1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0}, {1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0},
        {1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0}, {1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0},
    };
    // Picks one of the two-bar rhythm rows, where a 1 marks an eighth on which a note starts.
    const int* rh = rhythms[r.range(0, 5)];
    Motif m;
    int step = r.range(0, 4) == 0 ? 4 : 2 * r.range(0, 2);  // start on a chord tone
    for (int i = 0; i < 16; ++i)
        if (rh[i]) {
            m.onsets.push_back(i);
            m.steps.push_back(step);
            // Each note moves up or down by one or two steps, and a draw of zero becomes a single
            // step, so the melody never repeats a pitch. The clamp keeps it within about one and a
            // half octaves of the chord root.
            int move = r.range(-2, 2);
            if (move == 0)
                move = r.range(0, 1) ? 1 : -1;
            step = std::clamp(step + move, -3, 9);
        }
    // Each note lasts until the next onset, and the last one lasts until the end of the two bars
    // (eighth 16). For example, onsets 12 and 14 give lengths 2 and 2.
    for (size_t i = 0; i < m.onsets.size(); ++i) {
        int next = i + 1 < m.onsets.size() ? m.onsets[i + 1] : 16;
        m.lengths.push_back(std::max(1, next - m.onsets[i]));
    }
    return m;
}

// The motif spans two bars, so its second bar follows the next entry of the chord list. The
// transpose shifts every step in the scale, vary adds random one-step changes, and cadence ends on
// the tonic.
void playMotif(const Song& s, Track& t, const Motif& m, int bar, const std::vector<int>& chords, int chordIdx,
               int transpose, Rng& r, bool vary, bool cadence)
{
    for (size_t i = 0; i < m.onsets.size(); ++i) {
        int eighth = m.onsets[i];
        // Onsets at eighth 8 or later belong to the second bar and take the following chord. The
        // modulo wraps around the end of the chord list.
        int chord = chords[size_t(chordIdx + eighth / 8) % chords.size()];
        int step = m.steps[i] + transpose;
        if (vary && r.range(0, 3) == 0)
            step += r.range(-1, 1);
        // strong beats fall on a tone of the chord below
        if (eighth % 4 == 0) {
            // Works out the step's place within the octave. Steps 1, 3 and 5 move down to chord
            // tones 0, 2 and 4, and step 6 moves up to 7, the root an octave higher. For example,
            // a step of 3 on a downbeat plays as 2.
            int rel = ((step % 7) + 7) % 7;
            if (rel != 0 && rel != 2 && rel != 4)
                step += (rel == 1 || rel == 3 || rel == 5) ? -1 : 1;
        }
        int len = m.lengths[i];
        if (cadence && i + 1 == m.onsets.size()) {
            step = 7;  // home, an octave up
            chord = 0;
            len = std::max(len, 4);
        }
        // Steps count from the chord's degree, not from the tonic, so the same motif follows the
        // chord under it.
        int key = degreeKey(s, chord + step);
        int tick = bar * BAR + eighth * PPQ / 2;
        int vel = (eighth % 4 == 0 ? 100 : 84) + r.range(-6, 6);
        // Each eighth is 240 ticks; taking off 30 ticks leaves a short gap, so repeated notes are
        // heard separately.
        t.note(0, tick, len * PPQ / 2 - 30, key, vel);
    }
}

// Writes one bar of drums on channel 9, the General MIDI percussion channel, where the key number
// picks the drum: 36 kick, 38 snare, 42 and 46 closed and open hi-hat, 49 crash, 45 tom. Positions
// are sixteenths of 120 ticks each.
void drums(Track& t, Groove g, int bar, bool fill, bool crash, Rng& r)
{
    const int ch = 9, kick = 36, snare = 38, hat = 42, openHat = 46, crashCym = 49, tom = 45;
    int b = bar * BAR;
    auto hit = [&](int eighth16, int key, int vel) {
        t.note(ch, b + eighth16 * PPQ / 4, PPQ / 8, key, vel + r.range(-5, 5));
    };
    if (crash)
        hit(0, crashCym, 100);
    for (int i = 0; i < 16; ++i) {
        bool beat = i % 4 == 0;
        switch (g) {
        case Rock:
            if (i == 0 || i == 8 || i == 10)
                hit(i, kick, 104);
            if (i == 4 || i == 12)
                hit(i, snare, 100);
            if (i % 2 == 0)
                hit(i, hat, beat ? 78 : 62);
            break;
        case Shuffle:
            if (i == 0 || i == 7 || i == 8)
                hit(i, kick, 100);
            if (i == 4 || i == 12)
                hit(i, snare, 96);
            if (i % 4 == 0 || i % 4 == 3)
                hit(i, hat, beat ? 76 : 58);
            break;
        case Disco:
            if (beat)
                hit(i, kick, 106);
            if (i == 4 || i == 12)
                hit(i, snare, 94);
            if (i % 4 == 2)
                hit(i, openHat, 70);
            else if (i % 2 == 0)
                hit(i, hat, 60);
            break;
        case HalfTime:
            if (i == 0 || i == 6)
                hit(i, kick, 104);
            if (i == 8)
                hit(i, snare, 104);
            if (i % 2 == 0)
                hit(i, hat, 60);
            break;
        case Gallop:
            if (i % 4 == 0 || i % 4 == 3)
                hit(i, kick, i % 4 == 0 ? 102 : 80);
            if (i == 4 || i == 12)
                hit(i, snare, 100);
            if (i % 2 == 0)
                hit(i, hat, 66);
            break;
        }
    }
    // The fill takes the bar's last beat: two snares, then two toms, with velocities rising 90,
    // 96, 102, 108 before jitter.
    if (fill)
        for (int i = 12; i < 16; ++i)
            hit(i, i < 14 ? snare : tom, 90 + (i - 12) * 6);
}

void bassBar(const Song& s, Track& t, int bar, int degree, Groove g, Rng& r)
{
    // The bass plays two octaves below the chord degree; the fifth is four scale steps up.
    int rootKey = degreeKey(s, degree) - 24;
    int fifth = degreeKey(s, degree + 4) - 24;
    int b = bar * BAR;
    switch (g) {
    case Disco:
        for (int i = 0; i < 8; ++i)
            t.note(1, b + i * PPQ / 2, PPQ / 2 - 40, i % 2 ? rootKey + 12 : rootKey, 96);
        break;
    case Shuffle:
        // A walking line over the four beats: root, third, fifth and sixth of the chord, each
        // counted in scale steps.
        for (int i = 0; i < 4; ++i) {
            int key = i == 0   ? rootKey
                      : i == 1 ? degreeKey(s, degree + 2) - 24
                      : i == 2 ? fifth
                               : degreeKey(s, degree + 5) - 24;
            t.note(1, b + i * PPQ, PPQ - 60, key, 98);
        }
        break;
    // A dotted quarter and an eighth on the root, then a half note on either the fifth or the
    // root.
    case HalfTime:
        t.note(1, b, PPQ * 3 / 2, rootKey, 100);
        t.note(1, b + PPQ * 3 / 2, PPQ / 2, rootKey, 80);
        t.note(1, b + PPQ * 2, PPQ * 2 - 60, r.range(0, 1) ? fifth : rootKey, 92);
        break;
    default:
        for (int i = 0; i < 8; ++i) {
            int key = (i == 3 || i == 7) ? fifth : rootKey;
            t.note(1, b + i * PPQ / 2, PPQ / 2 - 50, key, i % 2 ? 84 : 100);
        }
        break;
    }
}

void padBar(const Song& s, Track& t, int bar, int degree, bool arpeggiate)
{
    int keys[3] = {degreeKey(s, degree), degreeKey(s, degree + 2), degreeKey(s, degree + 4)};
    int b = bar * BAR;
    if (arpeggiate) {
        // Cycles through root, third and fifth over the eighths. The last two eighths (6 and 7)
        // move up an octave, so the pattern climbs into the next bar.
        for (int i = 0; i < 8; ++i)
            t.note(2, b + i * PPQ / 2, PPQ / 2, keys[i % 3] + (i >= 6 ? 12 : 0), 60);
    } else {
        for (int k : keys)
            t.note(2, b, BAR - 40, k, 58);
    }
}

std::vector<uint8_t> compose(const Song& s)
{
    // Every random choice for this tune comes from this one object in call order, so adding or
    // moving a draw anywhere below changes everything composed after it.
    Rng r(s.seed);
    Track conductor, lead, bass, pad, drum;
    metaText(conductor, 0x03, s.title);
    metaText(conductor, 0x01, "Composed for Tarnix");
    tempo(conductor, s.bpm);
    program(lead, 0, s.lead, 100);
    program(bass, 1, s.bass, 104);
    program(pad, 2, s.pad, 76);
    // Sets the drum channel's volume (controller 7 on channel 9); percussion needs no program
    // change.
    drum.add(0, {0xB9, 7, 100});

    Motif a = makeMotif(r), b = makeMotif(r);
    // The form, in sections of bars: intro, A, A, B, A, break, B, A, ending.
    struct Section {
        char kind;
        int bars;
    };
    // The form adds up to 58 bars, and endTick is taken from the bar counter after the loop.
    const Section form[] = {{'i', 4}, {'A', 8}, {'A', 8}, {'B', 8}, {'A', 8}, {'k', 4}, {'B', 8}, {'A', 8}, {'e', 2}};
    int bar = 0;
    for (const Section& sec : form) {
        const std::vector<int>& chords = (sec.kind == 'B' || sec.kind == 'k') ? s.chordsB : s.chordsA;
        for (int i = 0; i < sec.bars; ++i, ++bar) {
            // Picks the chord by bar number within the section, cycling the list. For example, an
            // 8-bar section with a 4-chord list plays it twice.
            int degree = chords[size_t(i) % chords.size()];
            if (sec.kind == 'e') {
                // the ending: the tonic, held
                if (i == 0) {
                    for (int k : {0, 2, 4})
                        pad.note(2, bar * BAR, BAR * 2 - 60, degreeKey(s, k), 70);
                    bass.note(1, bar * BAR, BAR * 2 - 60, degreeKey(s, 0) - 24, 100);
                    lead.note(0, bar * BAR, BAR * 2 - 60, degreeKey(s, 7), 96);  // the tonic an octave up
                    drum.note(9, bar * BAR, PPQ, 49, 110);
                    drum.note(9, bar * BAR, PPQ / 4, 36, 110);
                }
                continue;
            }
            bool lastOfPhrase = i == sec.bars - 1;
            // Every section ends its last bar with a fill, and every section except the intro
            // opens with a crash. The first two bars of the break use the half-time pattern.
            drums(drum, sec.kind == 'k' && i < 2 ? HalfTime : s.groove, bar, lastOfPhrase, i == 0 && sec.kind != 'i',
                  r);
            // The first two intro bars have drums only; bass and pad come in at the third bar.
            if (sec.kind == 'i' && i < 2)
                continue;  // the groove starts alone
            bassBar(s, bass, bar, degree, sec.kind == 'k' ? HalfTime : s.groove, r);
            padBar(s, pad, bar, degree, sec.kind == 'B');
            // The two-bar motif starts on even bars only, so it fills each pair of bars. A
            // sections use motif a and B sections use motif b.
            if ((sec.kind == 'A' || sec.kind == 'B') && i % 2 == 0) {
                const Motif& m = sec.kind == 'A' ? a : b;
                // The pairs of a section are raised by 0, 1 and 2 scale steps. The fourth pair of
                // an A section returns to 0 and closes with the cadence on its second-to-last bar.
                int transpose = (i / 2 == 1) ? 1 : (i / 2 == 2 ? 2 : 0);
                if (sec.kind == 'A' && i / 2 == 3)
                    transpose = 0;
                playMotif(s, lead, m, bar, chords, i, transpose, r, i >= 4, sec.kind == 'A' && i == sec.bars - 2);
            }
        }
    }
    int endTick = bar * BAR;
    return midiFile({conductor, lead, bass, pad, drum}, endTick);
}

// The entries give file, title, bpm, tonic key, mode, chords for A and for B, the lead, bass and
// pad programs, the groove and the seed.
const Song songs[] = {
    {"01-slither.mid", "Slither", 132, 60, MINOR, {0, 5, 2, 6}, {3, 4, 0, 0}, 80, 33, 89, Rock, 101},
    {"02-orchard.mid", "Orchard", 120, 62, MAJOR, {0, 3, 4, 0}, {5, 3, 1, 4}, 73, 32, 48, Shuffle, 202},
    {"03-mushroom-caves.mid", "Mushroom Caves", 104, 57, DORIAN, {0, 3, 0, 6}, {2, 3, 4, 3}, 11, 38, 91, HalfTime, 303},
    {"04-blue-walls.mid", "Blue Walls", 140, 64, MINOR, {0, 6, 5, 4}, {3, 0, 3, 4}, 81, 38, 50, Gallop, 404},
    {"05-candy-rush.mid", "Candy Rush", 150, 65, MAJOR, {0, 4, 5, 3}, {1, 4, 0, 4}, 80, 39, 4, Disco, 505},
    {"06-dunes.mid", "Dunes", 112, 62, MIXO, {0, 6, 3, 0}, {3, 6, 4, 4}, 71, 33, 52, Shuffle, 606},
    {"07-deep-water.mid", "Deep Water", 96, 55, MINOR, {0, 2, 5, 4}, {5, 6, 0, 4}, 88, 32, 95, HalfTime, 707},
    {"08-marble-halls.mid", "Marble Halls", 126, 60, MAJOR, {0, 5, 1, 4}, {3, 4, 2, 5}, 6, 34, 48, Rock, 808},
    {"09-wall-seeds.mid", "Wall Seeds", 136, 59, DORIAN, {0, 3, 4, 3}, {6, 3, 6, 4}, 62, 38, 90, Disco, 909},
    {"10-last-life.mid", "Last Life", 144, 63, MINOR, {0, 3, 6, 4}, {5, 6, 4, 4}, 29, 34, 49, Gallop, 1010},
};

}  // namespace

std::vector<Tune> makeTunes()
{
    std::vector<Tune> tunes;
    for (const Song& s : songs)
        tunes.push_back({s.file, compose(s)});
    return tunes;
}

// Each tune lasts four quarter notes at 240 bpm, one second in all. Tune i starts i semitones
// higher, so tunes can be told apart.
std::vector<Tune> makeShortTunes(int count)
{
    std::vector<Tune> tunes;
    for (int i = 0; i < count; ++i) {
        Track conductor, t;
        tempo(conductor, 240);
        program(t, 0, 80, 100);
        // four quick notes: about one second of music
        for (int n = 0; n < 4; ++n)
            t.note(0, n * PPQ, PPQ - 20, 60 + i + n * 4, 100);
        t.note(9, 0, PPQ / 4, 36, 100);
        char name[32];
        // The name is zero-padded to two digits (short01.mid, ...); counts of 100 or more give
        // wider names.
        std::snprintf(name, sizeof name, "short%02d.mid", i + 1);
        tunes.push_back({name, midiFile({conductor, t}, 4 * PPQ)});
    }
    return tunes;
}

}  // namespace media
