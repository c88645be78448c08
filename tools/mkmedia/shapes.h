// Small drawing helpers shared by the sprite makers: shapes are tested at
// sub-pixel samples and laid down with hard edges, so transparency stays exact.
#pragma once

#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace media {

struct V {
    double x, y;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
inline V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
inline V operator*(V a, double k) { return {a.x * k, a.y * k}; }
inline double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
inline double len(V a) { return std::sqrt(dot(a, a)); }

// Distance from p to the segment a-b, and the nearest point on it.
inline double segmentDistance(V p, V a, V b, V* nearest = nullptr)
{
    V ab = b - a;
    double l2 = dot(ab, ab);
    double t = l2 > 0 ? std::clamp(dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
    V q = a + ab * t;
    if (nearest)
        *nearest = q;
    return len(p - q);
}

using InShape = std::function<bool(double, double)>;
using PixelColour = std::function<uint32_t(int, int)>;

// Pixels at least half inside the shape take the colour the function gives.
inline void paint(Canvas& c, const InShape& in, const PixelColour& colour)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (coverage(x, y, in) >= 0.5)
                c.set(x, y, colour(x, y));
}

inline void paint(Canvas& c, const InShape& in, uint32_t colour)
{
    paint(c, in, [colour](int, int) { return colour; });
}

inline InShape circle(double cx, double cy, double r)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

inline InShape ellipse(double cx, double cy, double rx, double ry)
{
    return [=](double x, double y) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
}

inline InShape box(double x0, double y0, double x1, double y1)
{
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

inline InShape roundBox(double x0, double y0, double x1, double y1, double r)
{
    return [=](double x, double y) {
        double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return x >= x0 && x < x1 && y >= y0 && y < y1 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

// Pixels of the picture that border on transparency get the outline colour.
inline void outline(Canvas& c, uint32_t colour)
{
    Canvas src = c;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (src.get(x, y) == PINK)
                continue;
            bool edge = x == 0 || y == 0 || x == c.w - 1 || y == c.h - 1 || src.get(x - 1, y) == PINK ||
                        src.get(x + 1, y) == PINK || src.get(x, y - 1) == PINK || src.get(x, y + 1) == PINK;
            if (edge)
                c.set(x, y, colour);
        }
}

// A light from the top left on a round surface: 0.6 in shadow up to 1.25 at
// the highlight; (nx, ny) is the surface direction in -1..1.
inline double sphereLight(double nx, double ny)
{
    double r2 = nx * nx + ny * ny;
    double nz = r2 < 1 ? std::sqrt(1 - r2) : 0;
    double lx = -0.45, ly = -0.55, lz = 0.70;
    double d = std::max(0.0, nx * lx + ny * ly + nz * lz);
    return 0.55 + 0.6 * d + 0.25 * std::pow(d, 12);
}

}  // namespace media
