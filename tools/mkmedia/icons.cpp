// The item-bar icons and the translucent edge pieces of sprites2.dat.
#include "main/datafiles.h"
#include "media.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace media {
namespace {

// The side of every icon in pixels.
constexpr int S = 16;
const double PI = 3.14159265358979323846;

// Shades base by the factor sphereLight gives for the pixel centre's offset from (cx, cy), divided
// by r, so the offsets are about -1 to 1 across the ball.
PixelColour lit(uint32_t base, double cx, double cy, double r)
{
    return [=](int x, int y) { return shade(base, sphereLight((x + 0.5 - cx) / r, (y + 0.5 - cy) / r)); };
}

Canvas antidote()
{
    Canvas c(S, S);
    paint(c, box(6, 1, 10, 4), rgb(150, 100, 60));  // cork
    paint(c, roundBox(2.5, 4, 13.5, 15.5, 3), lit(rgb(60, 200, 110), 8, 9.5, 7));
    // The cross is painted only after outline.
    outline(c, rgb(10, 70, 40));
    paint(c, box(7, 6, 9, 14), rgb(255, 255, 255));
    paint(c, box(4, 9, 12, 11), rgb(255, 255, 255));
    return c;
}

// The star has ten vertices 36 degrees apart, alternating between the outer radius ro and the
// inner radius ri. It starts at -90 degrees, which is straight up because y grows downward.
InShape star(double cx, double cy, double ro, double ri)
{
    // a five-pointed star as a polygon, point up
    std::vector<V> poly;
    for (int i = 0; i < 10; ++i) {
        double a = -PI / 2 + i * PI / 5, r = i % 2 ? ri : ro;
        poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    // This is an even-odd crossing test. Each edge that crosses a horizontal ray running right
    // from (x, y) flips in. j starts at the last vertex, so the closing edge is counted too.
    return [poly](double x, double y) {
        bool in = false;
        // The division is only reached for edges whose ends straddle y, so their two y values
        // always differ.
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
            if ((poly[i].y > y) != (poly[j].y > y) &&
                x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
                in = !in;
        return in;
    };
}

Canvas invulnerability()
{
    Canvas c(S, S);
    paint(c, circle(8, 8.5, 7.5), rgb(120, 220, 255));
    paint(c, circle(8, 8.5, 6.5), rgb(40, 110, 200));
    paint(c, star(8, 8.6, 7.4, 3.1), lit(rgb(255, 220, 60), 8, 8, 6));
    outline(c, rgb(20, 60, 120));
    return c;
}

Canvas poison()
{
    Canvas c(S, S);
    // a skull
    paint(c, circle(8, 7, 6), lit(rgb(190, 240, 150), 8, 7, 6));
    paint(c, box(5, 10, 11, 15), rgb(170, 220, 130));
    outline(c, rgb(30, 80, 20));
    paint(c, circle(5.6, 7.2, 1.7), rgb(30, 50, 20));
    paint(c, circle(10.4, 7.2, 1.7), rgb(30, 50, 20));
    c.set(8, 10, rgb(30, 50, 20));
    for (int x = 6; x <= 10; x += 2)
        c.set(x, 13, rgb(30, 50, 20));
    return c;
}

Canvas coin()
{
    Canvas c(S, S);
    paint(c, circle(8, 8, 7.4), lit(rgb(230, 180, 40), 8, 8, 7.4));
    outline(c, rgb(120, 80, 0));
    // an embossed rim and a small star: the cash of the arena
    auto ring = [](double x, double y) {
        double d = std::hypot(x - 8, y - 8);
        return d >= 4.8 && d <= 5.6;
    };
    paint(c, ring, rgb(160, 110, 10));
    paint(c, star(8, 8.3, 3.8, 1.6), rgb(255, 236, 130));
    return c;
}

Canvas bombPart()
{
    Canvas c(S, S);
    paint(c, circle(7, 9.5, 5.8), lit(rgb(70, 70, 86), 7, 9.5, 5.8));
    outline(c, rgb(16, 16, 24));
    paint(c, box(9, 3, 12, 5), rgb(110, 110, 120));
    c.set(12, 2, rgb(170, 120, 60));
    c.set(13, 1, rgb(170, 120, 60));
    c.set(14, 0, rgb(255, 220, 60));
    c.set(15, 1, rgb(255, 140, 30));
    c.set(13, 0, rgb(255, 140, 30));
    return c;
}

Canvas snakeLength()
{
    Canvas c(S, S);
    auto s = [](double x, double y) {
        // The centre line is a sine wave about y = 9 with amplitude 3.2 and period 13. Points
        // within 2 pixels of it and between x 1 and 13.5 are inside.
        double t = std::sin((x - 1.5) * PI / 6.5) * 3.2 + 9;
        return x >= 1 && x <= 13.5 && std::abs(y - t) <= 2.0;
    };
    // Every pixel where (x + y) is divisible by 4 is darker, which gives diagonal stripes.
    paint(c, s, [](int x, int y) { return (x + y) % 4 == 0 ? rgb(40, 120, 44) : rgb(80, 190, 70); });
    paint(c, circle(13, 6.5, 2.6), rgb(80, 190, 70));
    outline(c, rgb(18, 64, 24));
    c.set(13, 5, rgb(255, 255, 255));
    return c;
}

Canvas extraLife()
{
    Canvas c(S, S);
    auto heart = [](double x, double y) {
        // The heart curve is scaled by 7 about (8, 8.5). Y is flipped so that the lobes sit at the
        // top and the point at the bottom.
        double X = (x - 8) / 7.0, Y = -(y - 8.5) / 7.0;
        double q = X * X + Y * Y - 0.5;
        return q * q * q - X * X * Y * Y * Y <= 0;
    };
    paint(c, heart, lit(rgb(230, 40, 60), 7, 7, 7));
    outline(c, rgb(100, 0, 20));
    return c;
}

Canvas multiplier(char digit)
{
    Canvas c(S, S);
    paint(c, roundBox(0, 2, 16, 14, 3), rgb(250, 140, 20));
    outline(c, rgb(120, 50, 0));
    // The 5-wide figures sit at columns 2 and 9, which leaves room inside 16. The digit starts one
    // row higher than the x. A digit with no pattern draws nothing.
    drawGlyph5x7(c, 'x', 2, 5, rgb(255, 255, 255), PINK);
    drawGlyph5x7(c, digit, 9, 4, rgb(255, 255, 255), PINK);
    return c;
}

Canvas reversePower()
{
    Canvas c(S, S);
    // a U-turn arrow
    auto u = [](double x, double y) {
        double d = std::hypot(x - 8, y - 7);
        bool arc = y <= 7 && d >= 3 && d <= 6;
        bool legs = y > 7 && y <= 11 && ((x >= 2 && x <= 5) || (x >= 11 && x <= 14));
        // The arrowhead narrows downward: its half-width about x = 3.5 is 3.6 at y = 11 and 0 at y
        // = 15.
        bool head = y > 10 && y <= 15 && std::abs(x - 3.5) <= (15 - y) * 0.9;
        // The right leg is cut off below y = 10, so only the left leg ends in the arrowhead.
        return arc || (legs && !(x >= 11 && y > 10)) || head || (y > 7 && y <= 9 && x >= 11 && x <= 14);
    };
    paint(c, u, rgb(80, 220, 240));
    outline(c, rgb(10, 70, 100));
    return c;
}

Canvas shield()
{
    Canvas c(S, S);
    auto s = [](double x, double y) {
        if (y < 1 || y > 15.5)
            return false;
        // The shield keeps a half-width of 6.8 above y = 8, then narrows by a square root to zero
        // at y = 15.5. At y = 11.75 the half-width is about 4.8.
        double halfW = y < 8 ? 6.8 : 6.8 * std::sqrt(std::max(0.0, 1 - (y - 8) / 7.5));
        return std::abs(x - 8) <= halfW;
    };
    paint(c, s, [](int x, int) { return x < 8 ? rgb(200, 210, 230) : rgb(150, 160, 190); });
    outline(c, rgb(40, 50, 90));
    paint(c, box(7, 3, 9, 13), rgb(40, 80, 200));
    paint(c, box(4, 6, 12, 8), rgb(40, 80, 200));
    return c;
}

// An edge piece darkens the outer rim of a borderless arena under the
// multiply blender: white keeps the cell, darker greys dim it, and the
// untouched inside is left transparent.
Canvas edgePiece(bool top, bool bottom, bool leftSide, bool rightSide)
{
    Canvas c(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            double f = 1.0;
            // The factor is 0.42 at the edge, 0.565 at distance 3.5 and 1.0 from distance 7
            // inward. A corner piece takes the smaller of its two factors.
            auto rim = [](int d) { return d >= 7 ? 1.0 : 0.42 + 0.58 * (d / 7.0) * (d / 7.0); };
            if (top)
                f = std::min(f, rim(y));
            if (bottom)
                f = std::min(f, rim(15 - y));
            if (leftSide)
                f = std::min(f, rim(x));
            if (rightSide)
                f = std::min(f, rim(15 - x));
            // The largest factor below 1 is about 0.85, at distance 6. So this test only separates
            // untouched pixels, which stay PINK.
            if (f < 0.999) {
                int g = int(std::lround(255 * f));
                // a faint blue tint says: the way on leads round
                c.set(x, y, rgb(g * 9 / 10, g * 9 / 10, g));
            }
        }
    return c;
}

}  // namespace

std::vector<Canvas> makeSprites2()
{
    // Each slot starts as an empty 0 x 0 canvas, and any index not assigned below stays empty.
    std::vector<Canvas> s(SPRITES2_COUNT);
    s[ICON_ANTIDOTE] = antidote();
    s[ICON_INVULNERABILITY] = invulnerability();
    s[ICON_POISON] = poison();
    s[ICON_COIN] = coin();
    s[ICON_BOMB_PART] = bombPart();
    s[ICON_SNAKE_LENGTH] = snakeLength();
    s[ICON_EXTRA_LIFE] = extraLife();
    s[ICON_MULTIPLIER_2] = multiplier('2');
    s[ICON_MULTIPLIER_3] = multiplier('3');
    s[ICON_REVERSE_POWER] = reversePower();
    s[EDGE_BOTTOM] = edgePiece(false, true, false, false);
    s[EDGE_BOTTOM_LEFT] = edgePiece(false, true, true, false);
    s[EDGE_BOTTOM_RIGHT] = edgePiece(false, true, false, true);
    s[EDGE_LEFT] = edgePiece(false, false, true, false);
    s[EDGE_RIGHT] = edgePiece(false, false, false, true);
    s[EDGE_TOP] = edgePiece(true, false, false, false);
    s[EDGE_TOP_LEFT] = edgePiece(true, false, true, false);
    s[EDGE_TOP_RIGHT] = edgePiece(true, false, false, true);
    s[ICON_SHIELD] = shield();
    return s;
}

}  // namespace media
