#pragma once
// Graphics set-up: the screen mode, the back buffer, the four graphics
// datafiles and the text palettes.
#include <allegro.h>

#include <string>

constexpr int RES_W = 640;
constexpr int RES_H = 480;

extern BITMAP* screenBitmap;
extern DATAFILE* spritesdat;
extern DATAFILE* sprites2dat;
extern DATAFILE* texturesdat;
extern DATAFILE* fontdat;

extern PALETTE yellowPalette;
extern PALETTE darkYellowPalette;
extern PALETTE greyPalette;
extern PALETTE redPalette;
extern PALETTE messagePalette;
extern PALETTE cyanPalette;

// previousDepth: -1 at start-up, else the depth in force before the options
// menu changed Settings::bpp. False when the new depth failed and the old one
// was set again. Throws std::runtime_error when no mode can be set.
bool initGraphics(int previousDepth);
// Tears down and rebuilds everything that depends on the colour depth.
bool reinitGraphics(int previousDepth);
// Repaints the screen from the back buffer (switch-in, and F8 in play).
void switchInCallback();
// The shut-down's end of the back buffer; from then on the repaint does nothing.
void destroyScreenBitmap();
// Unloads spritesdat, sprites2dat, texturesdat and fontdat, in this order.
void unloadGraphicsData();

// The mode-setting step of initGraphics: chooses the depth, sets
// the mode and stores the depth in Settings::bpp. Returns initGraphics' result.
bool setScreenMode(int previousDepth);
// Fills the six text palettes (messagePalette's green and blue are kept).
void fillTextPalettes();
// The order of the four depths tried at start-up when `first` fails.
void depthFallbackOrder(int first, int order[4]);

// The graphics-mode seam (src/seam/gfxmode.cpp), over the library's
// set_color_depth, set_gfx_mode and desktop_color_depth.
void setColorDepth(int depth);
int setGfxMode(int card, int w, int h, int virtualW, int virtualH);
int desktopColorDepth();

// Loads the datafile `name` beside the executable through the check, under
// the password of getDataPassword(passwordSelector), cleared again after. A
// file that is missing or not sound ends the program with the assertion the
// players' log readers know:
// "(" variable " = load_datafile(fixFileName(\"" name "\"))) (" place "). " explanation.
DATAFILE* loadProtectedDatafile(char passwordSelector, const char* variable, const char* name, const char* place,
                                const char* explanation);
