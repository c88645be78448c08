// Arena drawing and the per-frame screen update of a game.
#pragma once

// The frame-rate counter has been switched on at least once since the
// program started (F4 sets it; nothing clears it).
extern bool fpsShown;

// Repaints every dirty cell into screenBitmap; leaves the dirty flags set.
void drawArena();
// Draws the frame-rate counter, copies the changed areas to the screen,
// clears the dirty flags and ends the bar timers that reached 0.
void updateScreen();
