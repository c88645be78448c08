// The graphics-mode seam: the only calls that set the colour depth and the
// screen mode, so a test can stand in for a graphics card.
#include "main/graphics.h"

void setColorDepth(int depth) { set_color_depth(depth); }

int setGfxMode(int card, int w, int h, int virtualW, int virtualH)
{
    return set_gfx_mode(card, w, h, virtualW, virtualH);
}

int desktopColorDepth() { return desktop_color_depth(); }
