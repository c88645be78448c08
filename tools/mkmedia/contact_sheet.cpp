// One picture of all the media, scaled up, for a person to judge: every tile,
// a snake gliding through a turn tick by tick, the icons and edge pieces, the
// textures tiled two by two (to show their seams), the fonts in every text
// palette and the palettes themselves.
#include "game/tiles.h"
#include "main/datafiles.h"
#include "media.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace media {
namespace {

using Pal = Palette;

// Entries 0 and 255 stay black, and entries 1-254 climb linearly. A component coded 1 rises as
// (i-1)/4, reaching 63 at entry 253, and one coded 2 rises half as fast to 31. For example, entry
// 129 coded 1 gives 32.
Pal ramp(int r, int g, int b)  // 0 none, 1 quarter, 2 eighth
{
    Pal p{};
    for (int i = 1; i <= 254; ++i) {
        int q = (i - 1) / 4, e = (i - 1) / 8;
        auto v = [&](int k) { return uint8_t(k == 1 ? q : k == 2 ? e : 0); };
        p[i] = {v(r), v(g), v(b)};
    }
    return p;
}

// Scales the 0-63 components to 0-255 by x * 255 / 63, so 63 gives 255 and 32 gives 129. rgb then
// steers the result away from PINK.
uint32_t palColour(const Pal& p, int i) { return rgb(p[i][0] * 255 / 63, p[i][1] * 255 / 63, p[i][2] * 255 / 63); }

// Characters outside the font add nothing to the width, which matches text() skipping them.
int textWidth(const ColourFont& f, const std::string& s)
{
    int w = 0;
    for (char ch : s)
        if (ch >= f.first && ch < f.first + int(f.glyphs.size()))
            w += f.glyphs[size_t(ch - f.first)].w;
    return w;
}

// Each nonzero glyph value becomes a scale x scale block in that value's palette colour, while
// value 0 leaves the canvas untouched. The pen moves on by the glyph width times scale. A
// character missing from the font neither draws nor advances.
void text(Canvas& c, const ColourFont& f, const Pal& p, int x, int y, const std::string& s, int scale = 1)
{
    for (char ch : s) {
        if (ch < f.first || ch >= f.first + int(f.glyphs.size()))
            continue;
        const Glyph& g = f.glyphs[size_t(ch - f.first)];
        for (int j = 0; j < g.h; ++j)
            for (int i = 0; i < g.w; ++i) {
                int v = g.px[size_t(j) * g.w + i];
                if (v)
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            c.set(x + i * scale + sx, y + j * scale + sy, palColour(p, v));
            }
        x += g.w * scale;
    }
}

// This is nearest-neighbour enlargement: destination pixel (i, j) takes source pixel (i/k, j/k).
// With k = 3, source column 1 fills destination columns 3-5. PINK source pixels are skipped, so
// whatever lies underneath stays.
void scaled(Canvas& c, const Canvas& src, int x, int y, int k)
{
    for (int j = 0; j < src.h * k; ++j)
        for (int i = 0; i < src.w * k; ++i) {
            uint32_t v = src.get(i / k, j / k);
            if (v != PINK)
                c.set(x + i, y + j, v);
        }
}

// Six-pixel squares go under each tile, so its transparent pixels show as a checkerboard.
void checker(Canvas& c, int x, int y, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            c.set(x + i, y + j, ((i / 6 + j / 6) % 2) ? rgb(96, 96, 104) : rgb(72, 72, 80));
}

// ---- the snake demonstration follows the movement rules of the game
struct Seg {
    // Directions are coded 1 up, 2 left, 3 down and 4 right, with 0 meaning none. dirIn points
    // toward the head and dirOut toward the tail.
    int x, y, dirIn, dirOut, tile;
};

// Maps 1 to 3, 2 to 4, 3 to 1 and 4 to 2.
int opposite(int d) { return (d + 1) % 4 + 1; }
int dx(int d) { return d == 2 ? -1 : d == 4 ? 1 : 0; }
// Up is negative y, as on screen.
int dy(int d) { return d == 1 ? -1 : d == 3 ? 1 : 0; }

int headGroup(int d)
{
    switch (d) {
    case 1: return TILE_HEAD_UP;
    case 2: return TILE_HEAD_LEFT;
    case 3: return TILE_HEAD_DOWN;
    // Any code outside 1-3, 0 included, gives the right-facing group.
    default: return TILE_HEAD_RIGHT;
    }
}

// The twelve rows cover every ordered pair of distinct directions. Equal directions or a 0 find no
// row and give TILE_BODY_FIRST.
int bodyGroup(int in, int out)
{
    const int up = 1, left = 2, down = 3, right = 4;
    const int t[12][3] = {
        {down, left, TILE_BODY_DOWN_LEFT},   {down, right, TILE_BODY_DOWN_RIGHT}, {down, up, TILE_BODY_DOWN_UP},
        {left, down, TILE_BODY_LEFT_DOWN},   {left, right, TILE_BODY_LEFT_RIGHT}, {left, up, TILE_BODY_LEFT_UP},
        {right, down, TILE_BODY_RIGHT_DOWN}, {right, left, TILE_BODY_RIGHT_LEFT}, {right, up, TILE_BODY_RIGHT_UP},
        {up, down, TILE_BODY_UP_DOWN},       {up, left, TILE_BODY_UP_LEFT},       {up, right, TILE_BODY_UP_RIGHT},
    };
    for (const auto& e : t)
        if (e[0] == in && e[1] == out)
            return e[2];
    return TILE_BODY_FIRST;
}

struct Demo {
    std::deque<Seg> snake;  // front is the head
    // The sub-step, 0-7, within one cell's move. A head cell is added at 0 and the tail cell
    // dropped at 7.
    int sub = 0;
    int direction = 2;

    Demo()
    {
        // the start layout: heading left, head 119, body 167, tail 111
        snake.push_back({2, 2, 0, 4, TILE_HEAD_LEFT + 7});
        for (int i = 1; i <= 3; ++i)
            snake.push_back({2 + i, 2, 2, 4, TILE_BODY_LEFT_RIGHT + 7});
        // The tail is drawn with head tiles facing away from the body, as tick() does with
        // headGroup(opposite(dirIn)).
        snake.push_back({6, 2, 2, 0, TILE_HEAD_RIGHT + 7});
    }

    // next is read only when sub is 0; values passed in the other seven ticks are ignored. The
    // head and neck count frames up with sub, while the segment before the tail and the tail count
    // down.
    void tick(int next)
    {
        if (sub == 0) {
            direction = next;
            Seg& old = snake.front();
            old.dirIn = direction;
            // The move wraps round the 8 x 5 arena. Adding 8 or 5 keeps the remainder
            // non-negative, so x = 0 moving left lands on 7.
            Seg h{(old.x + dx(direction) + 8) % 8, (old.y + dy(direction) + 5) % 5, 0, opposite(direction), 0};
            snake.push_front(h);
        }
        snake[1].tile = bodyGroup(snake[1].dirIn, snake[1].dirOut) + sub;
        snake[0].tile = headGroup(direction) + sub;
        size_t n = snake.size();
        Seg& before = snake[n - 2];
        // in and out are swapped here, so this segment uses the group of the reversed pair while
        // its frame counts down.
        before.tile = bodyGroup(before.dirOut, before.dirIn) + 6 - sub;
        if (sub == 7) {
            snake.pop_back();
            Seg& t = snake.back();
            // After the old tail is dropped, the new last segment shows frame 7 of the tail facing
            // away from its neighbour.
            t.tile = headGroup(opposite(t.dirIn)) + 7;
        } else {
            Seg& t = snake.back();
            t.tile = headGroup(opposite(t.dirIn)) + 6 - sub;
        }
        sub = (sub + 1) % 8;
    }
};

}  // namespace

// Sections are stacked downward with the running y. The canvas is made 4200 tall and cropped at
// the end to the height used. The vectors are indexed without checks, so each must hold at least
// its count of entries.
Canvas makeContactSheet(const std::vector<Canvas>& tiles, const std::vector<Canvas>& sprites2,
                        const std::vector<Canvas>& textures, const FontSet& fonts)
{
    const int W = 1000;
    Canvas c(W, 4200, rgb(24, 24, 28));
    // yellow's red and green rise to 63, while darkYellow's stop at 31.
    const Pal yellow = ramp(1, 1, 0), darkYellow = ramp(2, 2, 0), grey = ramp(2, 2, 2), redP = ramp(1, 0, 0),
              cyan = ramp(0, 1, 1);
    const ColourFont& tf = fonts.text;
    int y = 8;
    auto heading = [&](const std::string& s) {
        text(c, tf, yellow, 8, y, s);
        y += 20;
    };

    heading("sprites.dat: arena tiles 0-238 (x3)");
    for (int i = 0; i < TILE_COUNT; ++i) {
        int col = i % 16, row = i / 16;
        // Each cell is 56 pixels: a 48-pixel tile at x3 plus an 8-pixel gap.
        int x = 48 + col * 56, ty = y + row * 56;
        if (col == 0)
            text(c, tf, grey, 8, ty + 16, std::to_string(i));
        checker(c, x, ty, 48, 48);
        scaled(c, tiles[size_t(i)], x, ty, 3);
    }
    // Rows are rounded up, so 20 tiles would take 2 rows.
    y += ((TILE_COUNT + 15) / 16) * 56 + 8;

    heading("The snake, tick by tick through two turns, on texture 0 (x2)");
    Demo demo;
    // tick() reads only every eighth value, so the head moves one cell left, one up and one right:
    // two turns.
    const int path[] = {2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int t = 0; t < 24; ++t) {
        demo.tick(path[t]);
        int px = 8 + (t % 4) * 248, py = y + (t / 4) * 180;
        // Filled with black, not PINK. Reading past the texture's size gives PINK, which stays as
        // the fill.
        Canvas arena(8 * 16, 5 * 16, 0);
        for (int j = 0; j < arena.h; ++j)
            for (int i = 0; i < arena.w; ++i)
                arena.set(i, j, textures[0].get(i, j));
        for (const Seg& s : demo.snake)
            arena.blit(tiles[size_t(s.tile)], s.x * 16, s.y * 16);
        scaled(c, arena, px, py, 2);
        // The label's t % 8 is the sub value the frame was drawn with.
        text(c, tf, grey, px, py + 162, "tick " + std::to_string(t) + ", subStep " + std::to_string(t % 8));
    }
    y += 6 * 180 + 8;

    heading("sprites2.dat: icons 0-9, 18 and edge pieces 10-17 (x3; edges multiplied over texture 0)");
    for (int i = 0; i < SPRITES2_COUNT; ++i) {
        int x = 8 + i * 52;
        // Imitates multiply blending over a sandy colour a: each channel becomes a * m / 255, so
        // white and PINK leave a unchanged. Red 170 under 128 gives 85.
        if (i >= EDGE_FIRST && i <= EDGE_LAST) {
            Canvas under(16, 16, 0);
            for (int j = 0; j < 16; ++j)
                for (int k = 0; k < 16; ++k) {
                    uint32_t a = rgb(170, 150, 120), m = sprites2[size_t(i)].get(k, j);
                    under.set(
                        k, j,
                        m == PINK ? a : rgb(red(a) * red(m) / 255, green(a) * green(m) / 255, blue(a) * blue(m) / 255));
                }
            scaled(c, under, x, y, 3);
        } else {
            // Clears a black square the size of a 16-pixel icon at x3 under it.
            c.fill(x, y, x + 47, y + 47, 0);
            scaled(c, sprites2[size_t(i)], x, y, 3);
        }
        text(c, tf, grey, x + 16, y + 50, std::to_string(i));
    }
    y += 72;

    heading("textures.dat: 0-5, each tiled 2 x 2");
    for (int i = 0; i < TEXTURES_COUNT; ++i) {
        const Canvas& t = textures[size_t(i)];
        int x = 8 + (i % 3) * 330, ty = y + (i / 3) * 330;
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                c.blit(t, x + k * t.w, ty + j * t.h, false);
        // a few tiles on top, to judge how well they read
        const int show[] = {TILE_FOOD_FIRST + 4,      TILE_BOX_WANDERING,  TILE_BLUE_WALL,       TILE_HEAD_LEFT + 7,
                            TILE_BODY_LEFT_RIGHT + 7, TILE_HEAD_RIGHT + 7, TILE_POISON_MUSHROOM, TILE_GREY_WALL};
        for (int s = 0; s < 8; ++s)
            c.blit(tiles[size_t(show[s])], x + 16 + s * 16, ty + 16);
        text(c, tf, yellow, x + 4, ty + 300, std::to_string(i));
    }
    y += 2 * 330 + 8;

    heading("fonts.dat: large (0), title (1) and text (2) fonts, in the palettes");
    text(c, fonts.large, fonts.palette, 8, y, "Morvane's  Credits");
    text(c, fonts.large, redP, 8 + textWidth(fonts.large, "Morvane's  Credits  "), y, "GAME OVER!");
    // Every glyph of these fonts shares one height, so the first gives the line height.
    y += fonts.large.glyphs[0].h + 4;
    text(c, fonts.title, yellow, 8, y, "Tarnix");
    text(c, fonts.title, fonts.palette, 8 + textWidth(fonts.title, "Tarnix") + 30, y, "Tarnix");
    y += fonts.title.glyphs[0].h + 4;
    const Pal* pals[] = {&yellow, &darkYellow, &grey, &redP, &cyan, &fonts.palette};
    const char* names[] = {"yellow", "dark yellow", "grey", "red", "cyan", "fonts' own"};
    for (int i = 0; i < 6; ++i) {
        text(c, tf, *pals[i], 8, y,
             std::string(names[i]) + ":  Score: 001230   You're in the Hall of Fame!   Hi (01): 004500");
        y += 16;
    }
    std::string all;
    // The 95 printable ASCII characters, split at 48 for the doubled rows.
    for (int ch = 32; ch <= 126; ++ch)
        all += char(ch);
    text(c, tf, fonts.palette, 8, y, all);
    y += 18;
    text(c, tf, yellow, 8, y, all.substr(0, 48), 2);
    y += 34;
    text(c, tf, yellow, 8, y, all.substr(48), 2);
    y += 36;
    text(c, fonts.large, yellow, 8, y, all.substr(0, 48));
    y += fonts.large.glyphs[0].h;
    text(c, fonts.large, yellow, 8, y, all.substr(48));
    y += fonts.large.glyphs[0].h + 8;

    heading("Palettes: yellow, dark yellow, grey, red, cyan, fonts' own (fontdat 3); entries 0-255");
    for (int i = 0; i < 6; ++i) {
        // Each entry is a strip 3 pixels wide, so the 256 entries span 768 pixels.
        for (int e = 0; e < 256; ++e)
            c.fill(8 + e * 3, y, 8 + e * 3 + 2, y + 12, palColour(*pals[i], e));
        y += 16;
    }
    y += 8;
    // Crops to the height used and turns any leftover PINK into black, so no transparency key
    // remains in the sheet.
    Canvas out(W, y, 0);
    for (int j = 0; j < y; ++j)
        for (int i = 0; i < W; ++i)
            out.set(i, j, c.get(i, j) == PINK ? 0 : c.get(i, j));
    return out;
}

}  // namespace media
