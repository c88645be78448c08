// The pause screen and the game-over curtain.
#pragma once

// Shows the pause message, marks the snake's head and waits for P, Esc or
// Enter. The caller removes the game's timers around it.
void pauseGame();
// Writes "GAME OVER!" over the arena and closes a black curtain from its
// edges, one pixel per tick of a 240 Hz timer.
void gameOverAnimation();

// The first half of the pause: the message, the music paused, the whole
// back buffer on the screen and the head and neck darkened there.
void showPauseScreen();

// One step of the curtain: paints the band from offset `unpainted` to
// `depth` (both measured inward from the arena's outermost pixels) black in
// screenBitmap, writes "GAME OVER!" over it again and copies the inner part
// of the largest arena to the screen.
void drawCurtainStep(int unpainted, int depth);
// The four black rectangles of a step, into screenBitmap only.
void paintCurtain(int unpainted, int depth);
