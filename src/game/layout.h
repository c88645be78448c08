// The play screen's layout: the status sub-bitmaps of the back buffer, the
// tiled background and the fixed places of the item bar.
#pragma once

struct BITMAP;
struct DATAFILE;

// Sub-bitmaps of screenBitmap, so that each number, message and icon row can
// be redrawn and copied to the screen on its own.
extern BITMAP* statusbar1;   // the score, six digits
extern BITMAP* statusbar2;   // the centre message or the play clock
extern BITMAP* statusbar3;   // the score to beat, or "You!"
extern BITMAP* statusbar4;   // the two place digits of the score-to-beat label
extern BITMAP* shieldbar;    // five shield icons (Deluxe)
extern BITMAP* dynamitebar;  // three bomb-part icons (Deluxe)
extern BITMAP* reversebar;   // the reverse icon (Deluxe)
extern BITMAP* goldbar;      // six coin icons (Deluxe Cash)
extern BITMAP* lifebar;      // three life icons (Lives 3)
// A full-screen bitmap of its own holding the tiled background texture.
extern BITMAP* bmp_bg;

// Creates the ten bitmaps and tiles texture 0 over bmp_bg. Needs the mode,
// screenBitmap, fontdat and texturesdat.
void initGameGraphics();
// Destroys the ten bitmaps; call before screenBitmap goes.
void destroyGameGraphics();

// Tiles `texture` over `dst` from the left edge and row `top` down; tiles at
// the right and bottom edges are cut off by clipping.
void tileTexture(BITMAP* dst, BITMAP* texture, int top = 0);
// Tiles object `index` of texturesdat over bmp_bg (start-up, each game, after
// each game). An index outside the datafile leaves bmp_bg as it was.
void tileBackground(int index);

// The datafiles are external data: a tile or icon index beyond the end of
// its datafile is never drawn. The number of objects before the end marker,
// and object `index` or null when there is no such object.
int datafileCount(const DATAFILE* df);
void* datafileObject(const DATAFILE* df, int index);

// The play screen is as large as the back buffer: 640 x 480 in the one mode
// the game sets. Taking the size from the buffer keeps the layout right in
// tests that draw into memory bitmaps without a graphics mode.
int playScreenW();
int playScreenH();

// Fixed places of the item bar (x positions; the bar is the bottom 16 rows).
constexpr int SHIELDBAR_X = 16;
constexpr int GOLDBAR_X = 80;
constexpr int LENGTH_ICON_X = 258;
constexpr int LENGTH_DIGITS_X = 296;
constexpr int MULTIPLIER_ICON_X = 372;
constexpr int TIMER_ICON_X = 432;
constexpr int TIMER_BAR_X = 452;       // first column of a timer bar
constexpr int TIMER_BAR_LAST_X = 556;  // last column a timer bar may fill
constexpr int TIMER_AREA_W = 125;      // icon and bar, 432 to 556
