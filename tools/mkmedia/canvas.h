// A plain truecolour picture the media maker draws into before it becomes a
// sprite, bitmap or sheet. Colours are 0xRRGGBB; PINK marks transparency.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace media {

constexpr uint32_t PINK = 0xFF00FF;

inline uint32_t rgb(int r, int g, int b)
{
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    uint32_t c = (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    // Never produce the transparent colour by accident.
    return c == PINK ? 0xFE00FE : c;
}
inline int red(uint32_t c) { return (c >> 16) & 255; }
inline int green(uint32_t c) { return (c >> 8) & 255; }
inline int blue(uint32_t c) { return c & 255; }

inline uint32_t mix(uint32_t a, uint32_t b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return rgb(int(std::lround(red(a) + (red(b) - red(a)) * t)), int(std::lround(green(a) + (green(b) - green(a)) * t)),
               int(std::lround(blue(a) + (blue(b) - blue(a)) * t)));
}

inline uint32_t shade(uint32_t c, double f)
{
    return rgb(int(std::lround(red(c) * f)), int(std::lround(green(c) * f)), int(std::lround(blue(c) * f)));
}

struct Canvas {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> px;

    Canvas() = default;
    Canvas(int width, int height, uint32_t fill = PINK) : w(width), h(height), px(size_t(width) * height, fill) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint32_t get(int x, int y) const { return inside(x, y) ? px[size_t(y) * w + x] : PINK; }
    void set(int x, int y, uint32_t c)
    {
        if (inside(x, y))
            px[size_t(y) * w + x] = c;
    }
    // Lays colour c over the pixel with opacity a; over transparency the
    // pixel simply takes c once it is at least half covered.
    void blend(int x, int y, uint32_t c, double a)
    {
        if (!inside(x, y) || a <= 0)
            return;
        uint32_t& d = px[size_t(y) * w + x];
        if (d == PINK) {
            if (a >= 0.5)
                d = c;
        } else {
            d = mix(d, c, a);
        }
    }
    void fill(int x0, int y0, int x1, int y1, uint32_t c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, c);
    }
    void blit(const Canvas& src, int dx, int dy, bool skipPink = true)
    {
        for (int y = 0; y < src.h; ++y)
            for (int x = 0; x < src.w; ++x) {
                uint32_t c = src.get(x, y);
                if (!skipPink || c != PINK)
                    set(dx + x, dy + y, c);
            }
    }
};

// Fraction of a pixel inside a shape, by 4 x 4 samples.
template <class F>
double coverage(int x, int y, F inShape)
{
    int n = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            if (inShape(x + (i + 0.5) / 4.0, y + (j + 0.5) / 4.0))
                ++n;
    return n / 16.0;
}

// A small deterministic generator, so every build draws the same pictures.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
};

}  // namespace media
