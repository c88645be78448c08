/*
 * Builds in-memory datafiles standing in for the game's tiles, item icons, background textures and
 * fonts, with each object coloured by a formula that a test can recompute. The FakeMedia
 * constructor fills four vectors of DATAFILE entries, each closed by a DAT_END marker, and then
 * points the global datafile pointers at the vectors' storage. The destructor frees the sprites,
 * bitmaps, font and palette and nulls those globals. Sprites and textures take the depth given to
 * the constructor, while the font is grabbed from an 8-bit grid.
 */
#include "media.h"

#include "main/datafiles.h"
#include "main/graphics.h"
#include "game/tiles.h"

namespace {

// Starts from a zero-initialised DATAFILE, so every field other than dat and type is empty.
DATAFILE object(void* dat, int type)
{
    DATAFILE d{};
    d.dat = dat;
    d.type = type;
    return d;
}

// A null object of type DAT_END closes each list, as in a loaded datafile.
DATAFILE endMarker() { return object(nullptr, DAT_END); }

RLE_SPRITE* solidSprite(int colour, int w = 16, int h = 16)
{
    BITMAP* b = create_bitmap(w, h);
    clear_to_color(b, colour);
    // The RLE sprite is built from the bitmap, so the bitmap can be freed at once.
    RLE_SPRITE* s = get_rle_sprite(b);
    destroy_bitmap(b);
    return s;
}

RLE_SPRITE* edgeSprite()
{
    BITMAP* b = create_bitmap(16, 16);
    // Mask-coloured pixels are skipped when the sprite is drawn, which leaves columns 0-7
    // transparent and columns 8-15 grey.
    clear_to_color(b, bitmap_mask_color(b));
    rectfill(b, 8, 0, 15, 15, makecol(EDGE_GREY, EDGE_GREY, EDGE_GREY));
    RLE_SPRITE* s = get_rle_sprite(b);
    destroy_bitmap(b);
    return s;
}

// An 8-bit grid of the characters 32-126 in one row, each glyph in a box
// bordered by colour 255, ink values 1-254 and 0 for transparent pixels.
FONT* proportionalFont()
{
    constexpr int height = 16;
    int width = 1;
    for (int c = 32; c <= 126; ++c)
        width += glyphWidth(c) + 1;
    int oldDepth = get_color_depth();
    // Only the grid is made 8-bit, and the old depth comes back at once so that later bitmaps keep
    // the test's depth.
    set_color_depth(8);
    BITMAP* grid = create_bitmap(width, height + 2);
    set_color_depth(oldDepth);
    clear_to_color(grid, 255);
    int x = 1;
    for (int c = 32; c <= 126; ++c) {
        for (int gy = 0; gy < height; ++gy)
            for (int gx = 0; gx < glyphWidth(c); ++gx)
                putpixel(grid, x + gx, 1 + gy, ((gx + gy) % 3 == 0) ? 0 : 1 + (gy * 16 + gx) % 254);
        x += glyphWidth(c) + 1;
    }
    FONT* f = grab_font_from_bitmap(grid);
    destroy_bitmap(grid);
    return f;
}

}  // namespace

// Widths run from 3 to 11; for example, 'A' (65) gives 3 + 325 % 9 = 4.
int glyphWidth(int c) { return 3 + (c * 5) % 9; }

int tileColour(int tile) { return makecol((tile % 16) * 16 + 8, (tile / 16) * 16 + 8, 64); }

int iconColour(int icon) { return makecol(200, icon * 12 + 8, 24); }

// Green and blue are masked to 0-255, so for example x = 52 gives 260 & 255 = 4.
int textureColour(int t, int x, int y) { return makecol(t * 40 + 8, (x * 5) & 255, (y * 7) & 255); }

FakeMedia::FakeMedia(int depth)
{
    // The depth is set first, so every bitmap and makecol below uses it.
    set_color_depth(depth);
    for (int i = 0; i < TILE_COUNT; ++i)
        sprites_.push_back(object(solidSprite(tileColour(i)), DAT_RLE_SPRITE));
    sprites_.push_back(endMarker());

    for (int i = 0; i < SPRITES2_COUNT; ++i) {
        RLE_SPRITE* s = (i >= EDGE_FIRST && i <= EDGE_LAST) ? edgeSprite() : solidSprite(iconColour(i));
        sprites2_.push_back(object(s, DAT_RLE_SPRITE));
    }
    sprites2_.push_back(endMarker());

    for (int t = 0; t < TEXTURES_COUNT; ++t) {
        BITMAP* b = create_bitmap(TEXTURE_W, TEXTURE_H);
        for (int y = 0; y < TEXTURE_H; ++y)
            for (int x = 0; x < TEXTURE_W; ++x)
                putpixel(b, x, y, textureColour(t, x, y));
        textures_.push_back(object(b, DAT_BITMAP));
    }
    textures_.push_back(endMarker());

    font_ = proportionalFont();
    // A grey ramp of i / 4, giving 0-63 for each entry, Allegro's palette range.
    fontPalette_ = new PALETTE;
    for (int i = 0; i < 256; ++i)
        fontPalette_[i] = RGB{static_cast<unsigned char>(i / 4), static_cast<unsigned char>(i / 4),
                              static_cast<unsigned char>(i / 4), 0};
    fonts_.push_back(object(font_, DAT_FONT));
    // The same font pointer is stored three times; it is freed only once, through font_.
    fonts_.push_back(object(font_, DAT_FONT));
    fonts_.push_back(object(font_, DAT_FONT));
    fonts_.push_back(object(fontPalette_, DAT_PALETTE));
    fonts_.push_back(endMarker());

    // These globals point into the vectors, so the vectors must not grow after this point.
    spritesdat = sprites_.data();
    sprites2dat = sprites2_.data();
    texturesdat = textures_.data();
    fontdat = fonts_.data();
}

FakeMedia::~FakeMedia()
{
    // Only entries of the object type are freed, which skips each null DAT_END marker.
    for (DATAFILE& d : sprites_)
        if (d.type == DAT_RLE_SPRITE)
            destroy_rle_sprite(static_cast<RLE_SPRITE*>(d.dat));
    for (DATAFILE& d : sprites2_)
        if (d.type == DAT_RLE_SPRITE)
            destroy_rle_sprite(static_cast<RLE_SPRITE*>(d.dat));
    for (DATAFILE& d : textures_)
        if (d.type == DAT_BITMAP)
            destroy_bitmap(static_cast<BITMAP*>(d.dat));
    destroy_font(font_);
    delete[] fontPalette_;
    spritesdat = sprites2dat = texturesdat = fontdat = nullptr;
}
