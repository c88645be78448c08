// The status line (top) and the item bar (bottom) of the play screen.
#pragma once

#include <cstddef>

struct FONT;

// State of the item bar kept from one frame to the next for the whole run.
extern bool multiplierIconVisible;  // the multiplier icon is in its visible phase
extern int multiplierBlinkTimer;    // frame ticks left in the current blink phase
extern int bombPulseLevel;          // 0-255, brightness of the assembled bomb's outline
extern bool bombPulseRising;        // the outline is brightening

// Draws the score, the score to beat and the centre message or clock into
// screenBitmap. Restores the palette it found before returning.
void drawStatusLine();
// Draws the power-ups, coins, lives, snake length, multiplier icon and timer
// bar into screenBitmap. Leaves set_trans_blender(0, 0, 0, 96) selected.
void drawItemBar();

// The fixed words of the status line ("Score:", "Hi", "(", "):") in the
// current palette; startGame draws them once per game.
void drawStatusLabels();

// Writes the centre text of message `id` (0 = the play clock) into buf,
// always terminated. Used by drawStatusLine; unknown ids give "".
void formatMessage(char* buf, std::size_t size, int id);

// The width in `f` of the widest centre text any game can show: the width of
// the strip that holds them.
int widestMessageWidth(const FONT* f);
