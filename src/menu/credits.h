#pragma once
// The credits screen: who made the game.

// Shows the credits until Enter or Esc; called with the screen faded to black
// and returns with it black, both keys released and the key buffer empty.
void showCredits();
// Composes the credits in screenBitmap.
void drawCredits();
// Waits for the player to close the credits: first for the Enter that opened
// them to be released, then for Enter or Esc (sound 24), then for both to be up.
void waitForCreditsClose();
