// The sound effects of sfx.dat, synthesized here: short mono samples, one per
// sound number, each scaled to its own loudness (the frequent ones quiet) and
// never clipped.
#include "main/datafiles.h"
#include "media.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace media {
namespace {

// Samples per second: every time in seconds, both Note fields and buffer lengths, is multiplied by
// this, and finish stamps it on each Sample.
constexpr int RATE = 22050;
const double PI = 3.14159265358979323846;

enum Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of a sound, listed in brace order start, length, f0, f1, wave, amp, attack, decay,
// vibrato. The envelope ends at exp(-3·decay), so decay 1 leaves about 5% at the note's end.
struct Note {
    double start, length;  // seconds
    double f0, f1;         // frequency glides from f0 to f1
    Wave wave;
    double amp;
    double attack = 0.004;
    double decay = 1.0;  // > 0: exponential decay rate in 1/length units
    double vibrato = 0;  // depth as a fraction of the frequency
};

class Synth {
public:
    // One zeroed sample past the length; notes that run beyond the buffer are cut off by the loop
    // in add.
    explicit Synth(double seconds) : buf(size_t(seconds * RATE) + 1, 0.0) {}
    // Mixes one note into the buffer and returns itself so calls can chain; f0 must be nonzero
    // because the glide divides by it.
    Synth& add(const Note& n)
    {
        double phase = 0;
        int s0 = int(n.start * RATE), count = int(n.length * RATE);
        double lowpass = 0;
        for (int i = 0; i < count && size_t(s0 + i) < buf.size(); ++i) {
            double t = i / double(RATE), u = i / double(count);
            // Exponential glide: for 800 to 200 Hz, halfway (u = 0.5) gives 800·0.25^0.5 = 400 Hz.
            double f = n.f0 * std::pow(n.f1 / n.f0, u);
            if (n.vibrato > 0)
                f *= 1 + n.vibrato * std::sin(2 * PI * 7 * t);
            phase += f / RATE;
            // The phase accumulates and wraps into [0, 1), so a changing frequency never makes the
            // waveform jump.
            phase -= std::floor(phase);
            double v = 0;
            switch (n.wave) {
            case Sine: v = std::sin(2 * PI * phase); break;
            case Square: v = phase < 0.5 ? 0.7 : -0.7; break;
            case Triangle: v = 4 * std::abs(phase - 0.5) - 1; break;
            case Saw: v = 2 * phase - 1; break;
            // Noise ignores the phase, but f still sets the filter below, which is why noise notes
            // carry frequencies.
            case Noise: v = (rng.unit() * 2 - 1); break;
            }
            // soften the hard waves so nothing buzzes harshly
            double k = n.wave == Sine ? 1.0 : std::min(1.0, 2 * PI * std::max(f, 600.0) * 2.5 / RATE);
            lowpass += (v - lowpass) * k;
            double env = std::min(1.0, t / n.attack) * std::exp(-n.decay * 3.0 * u);
            // Linear fade over the last 0.006·22050 ≈ 132 samples.
            env *= std::min(1.0, (count - i) / (0.006 * RATE));  // no click at the end
            // Notes add into the same buffer, so overlaps may exceed 1; finish rescales by the
            // peak.
            buf[size_t(s0 + i)] += lowpass * env * n.amp;
        }
        return *this;
    }
    // Normalises so the loudest sample becomes loudness·30000. Loudness up to 1 therefore stays
    // within int16. The tiny starting peak keeps a silent buffer from dividing by zero.
    Sample finish(double loudness) const
    {
        double peak = 1e-9;
        for (double v : buf)
            peak = std::max(peak, std::abs(v));
        Sample s;
        s.freq = RATE;
        size_t end = buf.size();
        // Drops the near-silent tail but always keeps the first sample.
        while (end > 1 && std::abs(buf[end - 1]) < 1e-6)
            --end;
        for (size_t i = 0; i < end; ++i)
            s.data.push_back(int16_t(std::lround(buf[i] / peak * loudness * 30000)));
        return s;
    }

private:
    std::vector<double> buf;
    Rng rng{44};
};

// Note 69 gives 440 Hz; each 12 steps doubles it, so 81 gives 880 Hz.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Notes start `step` apart and each lasts step·tail, so they ring over their successors. Each gets
// an octave-up sine at a quarter of the amplitude. For {81, 88} with step 0.08, the buffer is
// 0.08·(2 + 1.5) = 0.28 s.
Sample arpeggio(std::initializer_list<int> notes, double step, Wave w, double loud, double tail = 1.5)
{
    Synth s(step * double(notes.size()) + step * tail);
    int i = 0;
    for (int n : notes) {
        s.add({i * step, step * tail, midiHz(n), midiHz(n), w, 1.0, 0.004, 1.2});
        s.add({i * step, step * tail, midiHz(n) * 2, midiHz(n) * 2, Sine, 0.25, 0.004, 2.0});
        ++i;
    }
    return s.finish(loud);
}

// A sound of a few notes played together, scaled to `loud`.
Sample layered(double seconds, double loud, std::initializer_list<Note> notes)
{
    Synth s(seconds);
    for (const Note& n : notes)
        s.add(n);
    return s.finish(loud);
}

// One note filling the whole buffer, gliding from f0 to f1 with a 2 ms attack.
Sample blip(double seconds, double f0, double f1, Wave w, double loud, double decay = 1.0)
{
    Synth s(seconds);
    s.add({0, seconds, f0, f1, w, 1.0, 0.002, decay});
    return s.finish(loud);
}

}  // namespace

// One Sample per sound number. The loudness passed to each builder is its final peak, so frequent
// sounds such as SFX_BOX_MOVES (0.1) are given small values.
std::vector<Sample> makeSounds()
{
    std::vector<Sample> s(SFX_COUNT);
    s[SFX_REFUSED] =
        layered(0.22, 0.45, {{0, 0.09, 220, 200, Square, 1, 0.002, 0.3}, {0.11, 0.1, 180, 160, Square, 1, 0.002, 0.3}});
    s[SFX_HISCORE_PASSED] = arpeggio({81, 88}, 0.08, Triangle, 0.45);
    s[SFX_FIRST_PLACE] = arpeggio({72, 76, 79, 84, 88}, 0.09, Square, 0.65, 3.0);
    s[SFX_EXTRA_LIFE] = arpeggio({67, 71, 74, 79, 83, 86}, 0.06, Triangle, 0.6, 2.5);
    s[SFX_BUMP] =
        layered(0.14, 0.5, {{0, 0.12, 160, 70, Sine, 1, 0.001, 1.5}, {0, 0.03, 900, 900, Noise, 0.35, 0.001, 2}});
    s[SFX_CHANGE] = blip(0.06, 1250, 1150, Triangle, 0.3, 1.2);
    s[SFX_COIN] = layered(0.3, 0.42,
                          {{0, 0.07, midiHz(83), midiHz(83), Square, 1, 0.002, 0.2},
                           {0.07, 0.22, midiHz(88), midiHz(88), Square, 1, 0.002, 1.2}});
    // Sounds built from a loop use a lambda called on the spot.
    s[SFX_MEGAFOOD] = [] {
        Synth x(0.45);
        // A downward thump with a noise click, followed by five triangle notes rising 3 semitones
        // each, 50 ms apart.
        x.add({0, 0.08, 420, 200, Sine, 1, 0.002, 1}).add({0, 0.05, 2000, 2000, Noise, 0.4, 0.001, 2});
        for (int i = 0; i < 5; ++i)
            x.add({0.08 + i * 0.05, 0.12, midiHz(79 + i * 3), midiHz(79 + i * 3), Triangle, 0.6, 0.002, 1.5});
        return x.finish(0.6);
    }();
    s[SFX_GENERATOR_SAFE] = blip(0.2, 600, 250, Sine, 0.42, 1.2);
    s[SFX_GENERATOR_SPREAD] = [] {
        Synth x(0.55);
        Rng r(9);
        // Nine pips 45 ms apart, each rising from a pitch drawn in 300–900 Hz to 1.8 times that
        // pitch.
        for (int i = 0; i < 9; ++i) {
            double f = 300 + r.unit() * 600;
            x.add({i * 0.045, 0.09, f, f * 1.8, Sine, 0.8, 0.002, 1.2});
        }
        return x.finish(0.55);
    }();
    s[SFX_MUSHROOM_NOTHING] = blip(0.12, 500, 300, Sine, 0.38, 1.5);
    s[SFX_SHRINK] = blip(0.26, 800, 280, Triangle, 0.45, 0.6);
    s[SFX_WALL_SEED] = layered(
        0.16, 0.45, {{0, 0.12, 3000, 1500, Noise, 0.6, 0.001, 1.5}, {0, 0.14, 220, 140, Triangle, 1, 0.002, 1}});
    s[SFX_TAIL_BITE] = layered(
        0.4, 0.6, {{0, 0.1, 4000, 2000, Noise, 0.8, 0.001, 1.5}, {0.02, 0.35, 110, 70, Saw, 1, 0.01, 0.8, 0.05}});
    s[SFX_EAT] =
        layered(0.08, 0.3, {{0, 0.07, 520, 240, Sine, 1, 0.001, 1}, {0, 0.03, 2500, 2500, Noise, 0.25, 0.001, 2}});
    s[SFX_PROTECTION_ENDS] = arpeggio({76, 69}, 0.12, Triangle, 0.42);
    s[SFX_POISON_ENDS] = arpeggio({69, 73, 76}, 0.08, Sine, 0.4);
    s[SFX_EXPLOSION] =
        layered(1.0, 0.8, {{0, 0.95, 1200, 200, Noise, 1, 0.002, 1.0}, {0, 0.8, 90, 40, Sine, 0.9, 0.003, 0.8}});
    s[SFX_GAME_OVER] = [] {
        Synth x(1.4);
        const int notes[] = {67, 66, 65, 62};
        // Four descending notes 0.25 s apart. The last one rings 0.9 s, sags to 97% of its pitch
        // and wavers with 1% vibrato.
        for (int i = 0; i < 4; ++i)
            x.add({i * 0.25, i == 3 ? 0.9 : 0.3, midiHz(notes[i]), midiHz(notes[i]) * (i == 3 ? 0.97 : 1.0), Square, 1,
                   0.005, 0.8, i == 3 ? 0.01 : 0});
        return x.finish(0.7);
    }();
    s[SFX_POISON_DROPPED] = blip(0.2, 260, 120, Sine, 0.32, 1.2);
    s[SFX_CANDY_CANES] = [] {
        Synth x(0.5);
        const int notes[] = {88, 91, 95, 100, 95, 100};
        for (int i = 0; i < 6; ++i)
            x.add({i * 0.05, 0.18, midiHz(notes[i]), midiHz(notes[i]), Sine, 1, 0.002, 1.5});
        return x.finish(0.5);
    }();
    s[SFX_TYPE] =
        layered(0.03, 0.28, {{0, 0.025, 3000, 3000, Noise, 1, 0.0005, 3}, {0, 0.02, 1800, 1500, Sine, 0.5, 0.0005, 3}});
    s[SFX_UNUSED] = blip(0.05, 700, 700, Sine, 0.2, 1.5);
    // A single square wave falling from 700 to 110 Hz over a second, with a slow decay so it stays
    // loud to the end.
    s[SFX_LIFE_LOST] = layered(1.05, 0.65, {{0, 1.0, 700, 110, Square, 1, 0.005, 0.4, 0.04}});
    s[SFX_SELECT] = arpeggio({79, 86}, 0.05, Sine, 0.42);
    s[SFX_BOX_MOVES] = layered(0.035, 0.1, {{0, 0.03, 1400, 1200, Triangle, 1, 0.0005, 2.5}});
    s[SFX_POISONED] = layered(
        0.55, 0.5, {{0, 0.5, 300, 180, Saw, 1, 0.01, 0.6, 0.06}, {0, 0.5, 310, 185, Saw, 0.8, 0.01, 0.6, 0.05}});
    s[SFX_ANTIDOTE] = blip(0.35, 400, 1400, Sine, 0.48, 0.7);
    s[SFX_DIET_PILL] = layered(
        0.2, 0.42, {{0, 0.06, 1500, 1500, Triangle, 1, 0.002, 1}, {0.09, 0.08, 1100, 1100, Triangle, 1, 0.002, 1}});
    s[SFX_BOMB_PART] = layered(0.25, 0.45,
                               {{0, 0.22, 1870, 1860, Sine, 1, 0.001, 1.5},
                                {0, 0.2, 2630, 2620, Sine, 0.6, 0.001, 2},
                                {0, 0.01, 5000, 5000, Noise, 0.4, 0.0005, 1}});
    s[SFX_MULTIPLIER] = arpeggio({72, 79, 84, 91}, 0.045, Square, 0.5, 2.0);
    s[SFX_REVERSE_POWER] = layered(
        0.36, 0.48, {{0, 0.18, 300, 1200, Triangle, 1, 0.005, 0.2}, {0.17, 0.18, 1200, 300, Triangle, 1, 0.002, 0.6}});
    // Three sine partials in roughly 2:3:4 ratio, each gliding a few hertz, so the chord shimmers.
    s[SFX_SHIELD] = layered(0.45, 0.48,
                            {{0, 0.4, 988, 990, Sine, 1, 0.002, 1},
                             {0, 0.4, 1482, 1485, Sine, 0.6, 0.002, 1.2, 0.01},
                             {0, 0.4, 1976, 1980, Sine, 0.3, 0.002, 1.5}});
    s[SFX_GENERATOR_GONE] = blip(0.3, 2000, 300, Noise, 0.38, 1.0);
    s[SFX_REVERSE] = layered(
        0.32, 0.48, {{0, 0.15, 1000, 350, Triangle, 1, 0.005, 0.2}, {0.14, 0.16, 350, 1000, Triangle, 1, 0.002, 0.6}});
    s[SFX_FOOD_PLACED] = blip(0.05, 900, 1200, Sine, 0.14, 1.5);
    s[SFX_WANDERING_BOX_PLACED] = layered(
        0.11, 0.18, {{0, 0.04, 1000, 1000, Triangle, 1, 0.001, 2}, {0.055, 0.04, 1250, 1250, Triangle, 1, 0.001, 2}});
    s[SFX_STILL_BOX_PLACED] = blip(0.08, 400, 300, Triangle, 0.2, 1.8);
    // A slow-attack saw rising from 140 to 180 Hz with vibrato.
    s[SFX_GENERATOR_PLACED] = layered(0.32, 0.32, {{0, 0.3, 140, 180, Saw, 1, 0.02, 0.8, 0.03}});
    s[SFX_FOOD_TO_MUSHROOM] = blip(0.15, 450, 200, Sine, 0.2, 1.2);
    s[SFX_WALL_SEED_PLACED] = blip(0.1, 300, 280, Triangle, 0.2, 2.0);
    s[SFX_GAME_START] = arpeggio({72, 76, 79}, 0.1, Square, 0.6, 2.5);
    s[SFX_WALL_SEED_GROWS] = blip(0.06, 250, 330, Triangle, 0.12, 1.5);
    // A low sine thud with a falling noise burst on top.
    s[SFX_WALL_CREATED] =
        layered(0.2, 0.3, {{0, 0.18, 120, 70, Sine, 1, 0.001, 1.2}, {0, 0.06, 1500, 800, Noise, 0.5, 0.001, 2}});
    return s;
}

}  // namespace media
