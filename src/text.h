// Text with a drop shadow, and typing a short text straight onto the screen.
#pragma once

struct BITMAP;
struct FONT;
struct RGB;

// The text font (object 2 of fontdat): every text but titles and headlines.
const FONT* textFont();

// The text in black at (x + dx, y + dy), then in `colour` at (x, y); colour
// -1 keeps a colour font's own colours. The background is the current text
// mode's. Texts are drawn as they are, never read as a format.
void textoutShadow(BITMAP* bmp, const FONT* f, const char* text, int x, int y, int dx, int dy, int colour);
void textoutCentreShadow(BITMAP* bmp, const FONT* f, const char* text, int x, int y, int dx, int dy, int colour);
// As above with printf formatting into a 512-character buffer; longer texts
// are cut at 511 characters.
void textprintfShadow(BITMAP* bmp, const FONT* f, int x, int y, int dx, int dy, int colour, const char* format, ...)
    __attribute__((format(printf, 8, 9)));
void textprintfCentreShadow(BITMAP* bmp, const FONT* f, int x, int y, int dx, int dy, int colour, const char* format,
                            ...) __attribute__((format(printf, 8, 9)));

// Lets the player edit `text` (a buffer of at least maxChars + 1 bytes) on
// the screen, centred on x with its top row at y, in the text font and the
// given palette (which stays selected). The picture around it must be on the
// screen and in screenBitmap (without the text). Returns text after Enter.
char* inputText(char* text, int maxChars, int maxWidth, int x, int y, const RGB* palette);
