// The background textures of textures.dat. Each is made of noise whose
// lattice wraps at the texture's edges, so copies laid side by side join
// without a seam. They stay dark and calm so every sprite reads on them.
#include "main/datafiles.h"
#include "media.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace media {
namespace {

constexpr int T = 160;  // divides 640 and 480: the screen holds whole copies
const double PI = 3.14159265358979323846;

double lattice(int x, int y, int period, int seed)
{
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(seed) * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 65535.0;
}

double smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise with `cells` lattice cells across the texture, wrapping.
double noise(double x, double y, int cells, int seed)
{
    double fx = x / T * cells, fy = y / T * cells;
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    double tx = smooth(fx - ix), ty = smooth(fy - iy);
    double a = lattice(ix, iy, cells, seed), b = lattice(ix + 1, iy, cells, seed);
    double c = lattice(ix, iy + 1, cells, seed), d = lattice(ix + 1, iy + 1, cells, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fbm(double x, double y, int cells, int octaves, int seed)
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(x, y, cells << o, seed + o * 17);
        norm += amp;
        amp *= 0.5;
    }
    return sum / norm;
}

template <class F>
Canvas make(F colourAt)
{
    Canvas c(T, T, 0);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            c.set(x, y, colourAt(double(x), double(y)));
    return c;
}

// Dark slate flagstones: the texture of the menus and the first game. Rows
// of slabs 40 high, each row's joints shifted by half a slab; 160 holds four
// of each, so the pattern wraps.
Canvas slate()
{
    return make([](double x, double y) {
        int row = int(y) / 40;
        double sx = std::fmod(x + (row % 2) * 20.0 + 160.0, 40.0), sy = std::fmod(y, 40.0);
        double n = fbm(x, y, 5, 5, 1);
        int slab = (int(x + (row % 2) * 20.0) / 40) % 4 + row * 4;
        double tone = 0.85 + 0.3 * lattice(slab, 0, 64, 3);
        double v = (0.7 + 0.45 * n) * tone;
        if (sx < 1.0 || sy < 1.0)
            v *= 0.45;  // the joint
        else if (sx < 2.0 || sy < 2.0)
            v *= 1.18;  // the lit edge of a slab
        else if (sx > 38.0 || sy > 38.0)
            v *= 0.8;
        return rgb(int(34 * v), int(40 * v), int(50 * v));
    });
}

Canvas moss()
{
    return make([](double x, double y) {
        double n = fbm(x, y, 5, 5, 11);
        double blades = noise(x * 1.0, y * 0.25, 40, 12);
        double v = 0.65 + 0.5 * n + 0.18 * (blades - 0.5);
        return rgb(int(18 * v), int(46 * v), int(20 * v));
    });
}

Canvas sand()
{
    return make([](double x, double y) {
        double warp = fbm(x, y, 4, 3, 21);
        // dunes: waves whose count across the texture is whole, so they wrap
        double dune = 0.5 + 0.5 * std::sin((x + y) * 2 * PI / 40.0 + warp * 6.0);
        double grain = lattice(int(x), int(y), T, 23);
        double v = 0.7 + 0.25 * dune + 0.12 * grain;
        return rgb(int(56 * v), int(42 * v), int(26 * v));
    });
}

Canvas water()
{
    return make([](double x, double y) {
        double a = fbm(x, y, 4, 4, 31), b = fbm(x + 40, y, 4, 4, 37);
        double caustic = std::pow(1.0 - std::abs(a - b) * 3.0, 6.0);
        double v = 0.75 + 0.35 * a;
        caustic = std::max(0.0, caustic);
        return rgb(int(10 * v + 14 * caustic), int(30 * v + 26 * caustic), int(58 * v + 34 * caustic));
    });
}

Canvas marble()
{
    return make([](double x, double y) {
        double turb = fbm(x, y, 5, 5, 41);
        double vein = std::abs(std::sin((x / T) * 2 * PI * 2 + (y / T) * 2 * PI + turb * 7.0));
        double v = 0.7 + 0.35 * turb;
        double light = vein < 0.08 ? 1.6 : 1.0;
        return rgb(int(40 * v * light), int(24 * v * light), int(52 * v * light));
    });
}

// The hall of fame: deep red cloth with a woven diamond pattern in old gold.
Canvas hallOfFame()
{
    return make([](double x, double y) {
        double n = fbm(x, y, 10, 3, 51);
        double u = std::fmod(x + y, 32.0), w = std::fmod(x - y + 320.0, 32.0);
        bool thread = u < 1.0 || w < 1.0;
        double weave = (int(x) + int(y)) % 2 ? 0.92 : 1.0;
        double v = (0.75 + 0.4 * n) * weave;
        if (thread)
            return rgb(int(86 * v), int(64 * v), int(24 * v));
        return rgb(int(66 * v), int(12 * v), int(18 * v));
    });
}

}  // namespace

std::vector<Canvas> makeTextures()
{
    std::vector<Canvas> t(TEXTURES_COUNT);
    t[0] = slate();
    t[1] = moss();
    t[2] = sand();
    t[3] = water();
    t[4] = marble();
    t[TEXTURE_HALL_OF_FAME] = hallOfFame();
    return t;
}

}  // namespace media
