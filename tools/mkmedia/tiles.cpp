// The arena tiles of sprites.dat, one per tile code.
#include "game/tiles.h"
#include "media.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace media {
namespace {

constexpr int S = 16;
const double PI = 3.14159265358979323846;

// ---------------------------------------------------------------- the snake
//
// The snake is one tube of radius R along the centre lines of its cells, with
// round ends. Every snake tile is the part of that tube that falls into one
// cell, for a given place of the nearest end. A head (or tail end) of frame f
// reaches 2(f + 1) pixels into its cell from the side it came in; the body
// piece behind it reaches over its edge to meet it. Because each tile is cut
// from the same continuous tube, neighbouring tiles always line up, whichever
// groups they belong to. A turn keeps a short straight stub at each edge that
// is longer than any end cap reaching back over the edge, so the caps match
// across the edge of a bend too.

constexpr double R = 6.0;     // half the width of the snake
constexpr double STUB = 4.0;  // straight run at both edges of a bend

V dirVec(int d)
{
    switch (d) {
    case 1: return {0, -1};
    case 2: return {-1, 0};
    case 3: return {0, 1};
    default: return {1, 0};
    }
}

const V centre{8, 8};

// How far the end reaches past the edge it entered, for frame f.
double reach(int frame) { return 2.0 * (frame + 1); }

struct Path {
    std::vector<V> pts;
    double distance(V p, V* nearest) const
    {
        double best = 1e9;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            V q;
            double d = segmentDistance(p, pts[i], pts[i + 1], &q);
            if (d < best) {
                best = d;
                *nearest = q;
            }
        }
        return best;
    }
};

const uint32_t snakeBase = rgb(70, 178, 62);
const uint32_t snakeScale = rgb(40, 120, 44);
const uint32_t snakeRim = rgb(18, 64, 24);
const uint32_t snakeBelly = rgb(170, 222, 96);

Canvas drawTube(const Path& path)
{
    Canvas c(S, S);
    V dummy;
    auto in = [&](double x, double y) { return path.distance({x, y}, &dummy) <= R; };
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            if (coverage(x, y, in) < 0.5)
                continue;
            V p{x + 0.5, y + 0.5}, q{0, 0};
            double d = path.distance(p, &q);
            double nx = (p.x - q.x) / R, ny = (p.y - q.y) / R;
            // The scales sit fixed on the cell grid; their period divides
            // the cell, so they continue from cell to cell.
            double u = std::fmod(x + y + 64.0, 8.0), v = std::fmod(x - y + 64.0, 8.0);
            bool scaleLine = u < 1.0 || v < 1.0;
            double centreness = 1.0 - std::min(1.0, d / R);
            uint32_t base = scaleLine ? snakeScale : mix(snakeBase, snakeBelly, centreness * centreness * 0.6);
            uint32_t col = shade(base, sphereLight(nx, ny));
            if (d > R - 1.05)
                col = snakeRim;
            c.set(x, y, col);
        }
    return c;
}

// Head group moving `dir`, frame f: the end came in over the edge behind it.
Canvas headTile(int dir, int frame)
{
    V v = dirVec(dir);
    V entry = centre - v * 8.0;
    Path p;
    p.pts = {entry - v * 40.0, entry + v * (reach(frame) - R)};
    return drawTube(p);
}

// Body piece (dirIn, dirOut), frame f: the tube runs from the dirOut edge to
// the dirIn edge, and on into the next cell, whose end has reached frame f.
Canvas bodyTile(int dirIn, int dirOut, int frame)
{
    V vin = dirVec(dirIn), vout = dirVec(dirOut);
    V outEdge = centre + vout * 8.0, inEdge = centre + vin * 8.0;
    double e = reach(frame) - R;  // where the path ends, past the in edge
    Path p;
    p.pts.push_back(outEdge + vout * 40.0);
    p.pts.push_back(outEdge);
    if (dot(vin, vout) > -0.5) {  // a bend
        V a = outEdge - vout * STUB, b = inEdge - vin * STUB;
        V pivot = centre + vout * (8.0 - STUB) + vin * (8.0 - STUB);
        p.pts.push_back(a);
        double r = 8.0 - STUB;
        double a0 = std::atan2(a.y - pivot.y, a.x - pivot.x), a1 = std::atan2(b.y - pivot.y, b.x - pivot.x);
        double da = a1 - a0;
        while (da > PI)
            da -= 2 * PI;
        while (da < -PI)
            da += 2 * PI;
        for (int i = 1; i < 16; ++i) {
            double t = a0 + da * i / 16.0;
            p.pts.push_back({pivot.x + r * std::cos(t), pivot.y + r * std::sin(t)});
        }
        p.pts.push_back(b);
    }
    p.pts.push_back(inEdge + vin * e);
    return drawTube(p);
}

// ---------------------------------------------------------------- food

Canvas apple(int value, uint32_t body, uint32_t dark)
{
    Canvas c(S, S);
    auto fruit = [](double x, double y) {
        return circle(5.6, 9.2, 5.4)(x, y) || circle(10.4, 9.2, 5.4)(x, y) || circle(8, 10.4, 5.4)(x, y);
    };
    paint(c, fruit, [&](int x, int y) {
        double nx = (x + 0.5 - 8) / 7.0, ny = (y + 0.5 - 9.5) / 6.5;
        return shade(body, sphereLight(nx, ny));
    });
    outline(c, dark);
    // stem and leaf
    c.set(8, 2, rgb(96, 60, 24));
    c.set(8, 3, rgb(96, 60, 24));
    paint(c, ellipse(10.8, 2.6, 2.2, 1.1), rgb(70, 170, 50));
    drawGlyph5x7(c, char('0' + value), 6, 6, rgb(255, 255, 255), dark);
    return c;
}

Canvas food(int value) { return apple(value, rgb(214, 38, 36), rgb(80, 8, 10)); }

// Under a diet pill food turns into a pill itself: a two-coloured capsule.
Canvas dietFood(int value)
{
    Canvas c(S, S);
    auto capsule = roundBox(0.5, 3.5, 15.5, 12.5, 4.5);
    paint(c, capsule, [&](int x, int y) {
        uint32_t half = x < 8 ? rgb(236, 240, 244) : rgb(96, 200, 236);
        double ny = (y + 0.5 - 8) / 5.0;
        return shade(half, 0.8 + 0.35 * (1 - ny * ny) - (ny < -0.5 ? -0.1 : 0));
    });
    outline(c, rgb(30, 60, 96));
    drawGlyph5x7(c, char('0' + value), 6, 5, rgb(20, 40, 110), PINK);
    return c;
}

Canvas megafood()
{
    Canvas c(S, S);
    auto fruit = [](double x, double y) {
        return circle(5.2, 9.0, 6.0)(x, y) || circle(10.8, 9.0, 6.0)(x, y) || circle(8, 10.2, 5.8)(x, y);
    };
    paint(c, fruit, [&](int x, int y) {
        double nx = (x + 0.5 - 8) / 7.5, ny = (y + 0.5 - 9.5) / 7.0;
        return shade(rgb(236, 180, 30), sphereLight(nx, ny));
    });
    outline(c, rgb(110, 64, 0));
    c.set(8, 1, rgb(96, 60, 24));
    c.set(8, 2, rgb(96, 60, 24));
    paint(c, ellipse(10.8, 2.0, 2.2, 1.1), rgb(70, 170, 50));
    // A sparkle: megafood is worth a lot.
    uint32_t w = rgb(255, 255, 236);
    for (int i = -2; i <= 2; ++i) {
        c.set(6 + i, 8, w);
        c.set(6, 8 + i, w);
    }
    c.set(10, 11, w);
    c.set(11, 12, w);
    return c;
}

Canvas candyCane()
{
    Canvas c(S, S);
    Path p;
    p.pts = {{9.5, 15.0}, {9.5, 6.0}};
    for (int i = 1; i <= 12; ++i) {
        double t = PI * i / 12.0;
        p.pts.push_back({6.75 + 2.75 * std::cos(t), 6.0 - 2.75 * std::sin(t)});
    }
    p.pts.push_back({4.0, 8.0});
    V q;
    auto in = [&](double x, double y) { return p.distance({x, y}, &q) <= 1.9; };
    paint(c, in, [&](int x, int y) {
        bool red = int(std::floor((x + y) / 2.0)) % 2 == 0;
        return red ? rgb(220, 30, 40) : rgb(250, 250, 250);
    });
    outline(c, rgb(110, 10, 20));
    return c;
}

// ---------------------------------------------------------------- boxes

Canvas crate()
{
    Canvas c(S, S);
    paint(c, box(1, 1, 15, 15), [](int x, int y) {
        bool plankGap = (y == 5 || y == 10);
        uint32_t wood = rgb(170, 112, 52);
        if (plankGap)
            wood = rgb(110, 68, 28);
        int grain = (x * 7 + y * 3) % 5 == 0 ? -14 : 0;
        return rgb(red(wood) + grain, green(wood) + grain, blue(wood) + grain / 2);
    });
    outline(c, rgb(70, 40, 14));
    for (int i = 2; i < 14; ++i) {
        c.set(i, i, rgb(120, 76, 32));
        c.set(i + 1, i, rgb(120, 76, 32));
    }
    paint(c, box(4.5, 3.5, 11.5, 12.5), rgb(60, 36, 12));
    drawGlyph5x7(c, '?', 5, 4, rgb(255, 222, 80), PINK);
    return c;
}

Canvas giftBox()
{
    Canvas c(S, S);
    paint(c, box(1, 3, 15, 15), [](int x, int y) { return shade(rgb(150, 70, 200), 1.15 - 0.03 * (x + y) / 2.0); });
    paint(c, box(0, 3, 16, 6), rgb(176, 92, 220));  // the lid
    outline(c, rgb(60, 20, 90));
    paint(c, box(7, 3, 9, 15), rgb(250, 206, 60));  // ribbon
    paint(c, box(0, 4, 16, 5), rgb(250, 206, 60));
    paint(c, ellipse(5.5, 2.0, 2.5, 1.6), rgb(250, 206, 60));  // bow
    paint(c, ellipse(10.5, 2.0, 2.5, 1.6), rgb(250, 206, 60));
    c.set(5, 2, rgb(190, 140, 20));
    c.set(10, 2, rgb(190, 140, 20));
    drawGlyph5x7(c, '?', 2, 7, rgb(255, 255, 255), PINK);
    drawGlyph5x7(c, '?', 10, 7, rgb(255, 255, 255), PINK);
    return c;
}

// ---------------------------------------------------------------- mushrooms

Canvas mushroom(uint32_t cap, uint32_t spots, bool question)
{
    Canvas c(S, S);
    paint(c, roundBox(5.5, 7, 10.5, 15.5, 1.5),
          [](int x, int) { return x < 7 ? rgb(250, 244, 226) : rgb(222, 210, 184); });
    auto capShape = [](double x, double y) { return y <= 9.0 && ellipse(8, 8.5, 7.5, 7.0)(x, y); };
    paint(c, capShape, [&](int x, int y) {
        double nx = (x + 0.5 - 8) / 7.5, ny = (y + 0.5 - 8) / 7.0;
        return shade(cap, sphereLight(nx, ny));
    });
    outline(c, shade(cap, 0.35));
    if (question) {
        drawGlyph5x7(c, '?', 6, 2, spots, shade(cap, 0.35));
    } else {
        paint(c, circle(5, 5, 1.3), spots);
        paint(c, circle(10.5, 4, 1.2), spots);
        paint(c, circle(8.5, 7.2, 1.0), spots);
        paint(c, circle(12.5, 7.3, 0.9), spots);
        paint(c, circle(3.2, 7.8, 0.8), spots);
    }
    return c;
}

Canvas generator()
{
    Canvas c(S, S);
    // A mossy stump that keeps sprouting mushrooms.
    paint(c, box(2, 8, 14, 15), [](int x, int) { return (x % 3 == 0) ? rgb(100, 64, 34) : rgb(136, 90, 48); });
    paint(c, ellipse(8, 8, 6, 2.2), rgb(200, 160, 104));
    paint(c, ellipse(8, 8, 3.5, 1.2), rgb(170, 128, 78));
    outline(c, rgb(56, 32, 14));
    auto tiny = [&](double cx, double cy, uint32_t cap) {
        paint(c, box(cx - 0.8, cy, cx + 0.8, cy + 3), rgb(240, 232, 210));
        paint(
            c, [=](double x, double y) { return y <= cy + 0.5 && ellipse(cx, cy + 0.5, 2.8, 2.6)(x, y); }, cap);
    };
    tiny(4.5, 3.5, rgb(220, 40, 40));
    tiny(11.5, 2.5, rgb(240, 170, 30));
    tiny(8.5, 11.0, rgb(220, 40, 40));
    for (int i = 0; i < 3; ++i)
        c.set(3 + 5 * i, 14, rgb(70, 150, 40));
    return c;
}

// ---------------------------------------------------------------- walls

uint32_t brick(int x, int y, uint32_t colour, uint32_t mortar)
{
    // Rows of 8 with the joints of alternate rows half a brick apart; the
    // pattern repeats every 16 pixels both ways, so walls join seamlessly.
    int row = y / 8;
    int bx = (x + (row % 2) * 8) % 16;
    int by = y % 8;
    if (by == 7 || bx == 15)
        return mortar;
    double light = 1.0;
    if (by == 0 || bx == 0)
        light = 1.25;
    else if (by == 6 || bx == 14)
        light = 0.78;
    int speck = ((x * 13 + y * 7) % 11 == 0) ? -12 : 0;
    uint32_t c = shade(colour, light);
    return rgb(red(c) + speck, green(c) + speck, blue(c) + speck);
}

Canvas wall(uint32_t colour, uint32_t mortar)
{
    Canvas c(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
            c.set(x, y, brick(x, y, colour, mortar));
    return c;
}

const uint32_t greyBrick = rgb(142, 142, 148), greyMortar = rgb(70, 70, 76);
const uint32_t blueBrick = rgb(52, 92, 196), blueMortar = rgb(20, 34, 90);

Canvas wallSeed(int stage)
{
    Canvas c(S, S);
    // The stone grows out of a glowing seed, stage by stage.
    double half = 2.4 + stage * 0.62;  // 3.0 .. 8.0
    paint(c, box(8 - half, 8 - half, 8 + half, 8 + half),
          [&](int x, int y) { return brick(x, y, greyBrick, greyMortar); });
    if (stage > 1)
        outline(c, rgb(60, 60, 66));
    double seed = 3.0 - stage * 0.16;
    paint(c, circle(8, 8, seed), [&](int x, int y) {
        double nx = (x + 0.5 - 8) / seed, ny = (y + 0.5 - 8) / seed;
        return shade(rgb(120, 220, 90), sphereLight(nx, ny));
    });
    if (stage == 1) {
        // a small root and shoot, so the first stage reads as a seed
        c.set(8, 4, rgb(80, 180, 60));
        c.set(9, 3, rgb(80, 180, 60));
        c.set(7, 12, rgb(120, 80, 40));
    }
    return c;
}

// ---------------------------------------------------------------- explosion

struct Debris {
    double x, y, vx, vy, size;
    uint32_t colour;
};

uint32_t fireColour(double heat)
{
    // black-red, red, orange, yellow, white
    heat = std::clamp(heat, 0.0, 1.0);
    if (heat < 0.25)
        return mix(rgb(70, 10, 4), rgb(190, 30, 10), heat / 0.25);
    if (heat < 0.5)
        return mix(rgb(190, 30, 10), rgb(250, 120, 20), (heat - 0.25) / 0.25);
    if (heat < 0.8)
        return mix(rgb(250, 120, 20), rgb(255, 224, 70), (heat - 0.5) / 0.3);
    return mix(rgb(255, 224, 70), rgb(255, 255, 236), (heat - 0.8) / 0.2);
}

double noise2(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Frame k of 75: a wall that cracks and glows, bursts into a fireball with
// flying fragments, and burns down to smoke and the last embers.
std::vector<Canvas> explosion()
{
    std::vector<Canvas> frames;
    Canvas whole = wall(rgb(110, 116, 150), rgb(46, 48, 70));
    Rng rng(75);
    std::vector<Debris> debris;
    for (int i = 0; i < 22; ++i) {
        double a = rng.unit() * 2 * PI, sp = 0.10 + rng.unit() * 0.16;
        debris.push_back({8 + std::cos(a) * 3, 8 + std::sin(a) * 3, std::cos(a) * sp, std::sin(a) * sp,
                          rng.unit() < 0.4 ? 2.0 : 1.0, rng.unit() < 0.5 ? rgb(120, 126, 160) : rgb(90, 94, 124)});
    }
    for (int k = 0; k < TILE_EXPLOSION_FRAMES; ++k) {
        Canvas c(S, S);
        if (k < 12) {
            // cracks spread over the wall and glow hotter
            double t = k / 11.0;
            c = whole;
            for (int y = 0; y < S; ++y)
                for (int x = 0; x < S; ++x) {
                    double crack = std::abs(std::sin(x * 0.9 + y * 0.4) + std::cos(y * 1.1 - x * 0.3));
                    double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8);
                    if (crack < 0.25 + 0.2 * t && d < 3 + 7 * t)
                        c.set(x, y, fireColour(0.5 + 0.5 * t));
                }
        } else {
            double t = (k - 12) / double(TILE_EXPLOSION_FRAMES - 13);  // 0 .. 1
            // the fireball: grows fast, then thins out into flames and smoke
            double radius = t < 0.25 ? 4 + 28 * t : 11 - 5 * (t - 0.25);
            double heat0 = t < 0.15 ? 1.0 : std::max(0.0, 1.0 - (t - 0.15) * 1.35);
            for (int y = 0; y < S; ++y)
                for (int x = 0; x < S; ++x) {
                    double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8);
                    double n = noise2(x, y, k / 3) * 0.5 + noise2(x / 2, y / 2, k / 5 + 99) * 0.5;
                    double edge = radius * (0.75 + 0.5 * n);
                    if (d > edge)
                        continue;
                    double heat = heat0 * (1.0 - 0.6 * d / std::max(1.0, edge)) * (0.8 + 0.4 * n);
                    // burnt-out parts turn to smoke and then thin away
                    if (heat < 0.18) {
                        double smoke = std::clamp(1.0 - t, 0.0, 1.0);
                        if (n < 1.0 - 1.25 * t || (t > 0.8 && n > smoke * 2))
                            continue;
                        if (n * 1.3 > smoke + 0.35)
                            continue;
                        c.set(x, y, mix(rgb(40, 38, 40), rgb(110, 104, 100), n * smoke));
                    } else {
                        c.set(x, y, fireColour(heat));
                    }
                }
            // fragments of the wall fly out during the first part
            if (t < 0.55)
                for (const Debris& b : debris) {
                    double steps = k - 12;
                    double bx = b.x + b.vx * steps * 2.2, by = b.y + b.vy * steps * 2.2 + 0.004 * steps * steps;
                    for (int j = 0; j < int(b.size); ++j)
                        for (int i = 0; i < int(b.size); ++i)
                            c.set(int(bx) + i, int(by) + j, b.colour);
                }
            // the last embers
            if (t > 0.55) {
                Rng er{uint32_t(k)};
                int embers = int(8 * (1.0 - t) + 1);
                for (int i = 0; i < embers; ++i) {
                    // one draw after the other: argument order is not fixed
                    int ex = er.range(2, 13);
                    int ey = er.range(2, 13);
                    double glow = er.unit();
                    c.set(ex, ey, fireColour(0.55 + 0.4 * glow));
                }
            }
        }
        frames.push_back(c);
    }
    return frames;
}

}  // namespace

std::vector<Canvas> makeArenaTiles()
{
    std::vector<Canvas> t(TILE_COUNT);
    t[TILE_CANDY_CANE] = candyCane();
    for (int v = 1; v <= 9; ++v) {
        t[TILE_DIET_FOOD_FIRST + v - 1] = dietFood(v);
        t[TILE_FOOD_OFFSET + v] = food(v);
    }
    std::vector<Canvas> ex = explosion();
    for (int k = 0; k < TILE_EXPLOSION_FRAMES; ++k)
        t[TILE_EXPLOSION_FIRST + k] = ex[k];
    t[TILE_BOX_WANDERING] = giftBox();
    t[TILE_BOX_STILL] = crate();

    const int heads[4][2] = {{TILE_HEAD_UP, 1}, {TILE_HEAD_RIGHT, 4}, {TILE_HEAD_LEFT, 2}, {TILE_HEAD_DOWN, 3}};
    for (const auto& h : heads)
        for (int f = 0; f < TILE_FRAMES_PER_GROUP; ++f)
            t[h[0] + f] = headTile(h[1], f);

    const int up = 1, left = 2, down = 3, right = 4;
    const int bodies[12][3] = {
        {TILE_BODY_DOWN_LEFT, down, left},   {TILE_BODY_DOWN_RIGHT, down, right}, {TILE_BODY_DOWN_UP, down, up},
        {TILE_BODY_LEFT_DOWN, left, down},   {TILE_BODY_LEFT_RIGHT, left, right}, {TILE_BODY_LEFT_UP, left, up},
        {TILE_BODY_RIGHT_DOWN, right, down}, {TILE_BODY_RIGHT_LEFT, right, left}, {TILE_BODY_RIGHT_UP, right, up},
        {TILE_BODY_UP_DOWN, up, down},       {TILE_BODY_UP_LEFT, up, left},       {TILE_BODY_UP_RIGHT, up, right},
    };
    for (const auto& b : bodies)
        for (int f = 0; f < TILE_FRAMES_PER_GROUP; ++f)
            t[b[0] + f] = bodyTile(b[1], b[2], f);

    t[TILE_MEGAFOOD] = megafood();
    t[TILE_MUSHROOM_GENERATOR] = generator();
    t[TILE_SURPRISE_MUSHROOM] = mushroom(rgb(60, 120, 230), rgb(255, 240, 120), true);
    t[TILE_POISON_MUSHROOM] = mushroom(rgb(210, 30, 30), rgb(255, 255, 255), false);
    for (int s = 1; s <= 9; ++s)
        t[TILE_WALL_SEED_BASE + s] = wallSeed(s);
    t[TILE_GREY_WALL] = wall(greyBrick, greyMortar);
    t[TILE_BLUE_WALL] = wall(blueBrick, blueMortar);
    return t;
}

}  // namespace media
