// Comparing pictures pixel for pixel, for tests that draw into memory bitmaps.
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
inline int pixelsDiffering(BITMAP* a, BITMAP* b)
{
    return pixelsDiffering(a, b, 0, 0, a->w - 1, a->h - 1);
}
