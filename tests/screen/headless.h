// Allegro without a display, for drawing into memory bitmaps.
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

// Starts the game library with its no-display system driver once per test
// program. No timer may be installed there: tests step ticks themselves.
inline void startHeadlessAllegro()
{
    static bool started = false;
    if (!started) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        started = true;
    }
}
