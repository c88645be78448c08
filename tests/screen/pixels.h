// Comparing pictures pixel for pixel, for tests that draw into memory bitmaps,
// and drawing what a shadowed text must look like.
#pragma once

#include <allegro.h>

// Pixels of the box from (left, top) to (right, bottom), both included, that
// differ between `a` and `b`.
inline int pixelsDiffering(BITMAP* a, BITMAP* b, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                ++count;
    return count;
}

// Pixels that differ anywhere between two pictures of the same size.
inline int pixelsDiffering(BITMAP* a, BITMAP* b) { return pixelsDiffering(a, b, 0, 0, a->w - 1, a->h - 1); }

// Pixels anywhere in `b` that are not black.
inline int pixelsLit(BITMAP* b)
{
    int count = 0;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (getpixel(b, x, y) != 0)
                ++count;
    return count;
}

// `text` as the library's own text routine draws it with the game's shadow:
// in black `shadow` pixels right and down, then with its left edge at `x` in
// the colours `palette` gives the font (the palette in force where null).
inline void drawShadowedText(BITMAP* b, const FONT* f, const char* text, int x, int y, int shadow,
                             const RGB* palette = nullptr)
{
    if (palette)
        select_palette(palette);
    textout_ex(b, f, text, x + shadow, y + shadow, makecol(0, 0, 0), -1);
    textout_ex(b, f, text, x, y, -1, -1);
}
