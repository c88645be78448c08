// Small stand-ins for the game's graphics datafiles, built in memory at the
// current colour depth, with pictures a test can recognise pixel by pixel.
#pragma once

#include <allegro.h>

#include <vector>

// The colour every pixel of tile `i` of the fake spritesdat has.
int tileColour(int tile);
// The colour of item-bar icon `i` of the fake sprites2dat (0-9, 18).
int iconColour(int icon);
// Pixel (x, y) of background texture `t`.
int textureColour(int t, int x, int y);
// Size of every fake background texture: it does not divide 640 x 480.
constexpr int TEXTURE_W = 48;
constexpr int TEXTURE_H = 36;
// Edge pieces (objects 10-17) are transparent in their left half and grey
// (EDGE_GREY) in the right half.
constexpr int EDGE_GREY = 128;

// The fake datafiles; the constructor points spritesdat, sprites2dat,
// texturesdat and fontdat at them, the destructor clears those globals.
class FakeMedia {
public:
    // `depth` is the colour depth of the sprites and textures.
    explicit FakeMedia(int depth);
    ~FakeMedia();
    FakeMedia(const FakeMedia&) = delete;
    FakeMedia& operator=(const FakeMedia&) = delete;

    // The text font: a proportional 8-bit colour font, 16 rows high, whose
    // glyphs are 3 to 11 pixels wide (object 2 of fontdat; also object 0).
    FONT* textFont() const { return font_; }

private:
    std::vector<DATAFILE> sprites_, sprites2_, textures_, fonts_;
    FONT* font_ = nullptr;
    RGB* fontPalette_ = nullptr;
};

// Width of the fake font's glyph for character c.
int glyphWidth(int c);
