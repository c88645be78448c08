// Screen fades through black, stepped by a 100 Hz timer.
#pragma once

struct BITMAP;

// Shows src on dst at falling brightness and leaves dst black.
void fadeOut(BITMAP* dst, BITMAP* src);
// Shows src on dst at rising brightness and leaves dst an exact copy.
void fadeIn(BITMAP* dst, BITMAP* src);

// Write src scaled to level/32 of its brightness into dst (same depth, dst
// at least as large; no clipping), one routine per colour depth.
void drawFaded8(BITMAP* dst, BITMAP* src, int level);
void drawFaded15(BITMAP* dst, BITMAP* src, int level);
void drawFaded16(BITMAP* dst, BITMAP* src, int level);
void drawFaded24(BITMAP* dst, BITMAP* src, int level);
void drawFaded32(BITMAP* dst, BITMAP* src, int level);
