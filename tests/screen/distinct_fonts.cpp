/*
 * Builds two 8-bit colour fonts from a drawn glyph grid and, while a DistinctFonts lives, points
 * fontdat at a copy of its objects in which the large and title entries are those fonts, ended by
 * a DAT_END entry. The constructor must finish filling fonts_ before fontdat is pointed at it. The
 * destructor puts the saved pointer back before freeing both fonts, so fontdat never refers to a
 * destroyed font.
 */
#include "distinct_fonts.h"

#include "main/datafiles.h"
#include "main/graphics.h"

namespace {

// An 8-bit colour font of the characters 32-126, `height` rows high, glyph c
// `width(c)` pixels wide, with ink values from `ink` (0 is transparent).
template <typename Width, typename Ink>
FONT* colourFont(int height, Width width, Ink ink)
{
    // One pixel of gap before the first glyph and after each one; a glyph c of width 6 adds 7
    // columns.
    int gridWidth = 1;
    for (int c = 32; c <= 126; ++c)
        gridWidth += width(c) + 1;
    // create_bitmap takes the current colour depth, so it is set to 8 just for the grid and then
    // put back.
    const int oldDepth = get_color_depth();
    set_color_depth(8);
    BITMAP* grid = create_bitmap(gridWidth, height + 2);
    set_color_depth(oldDepth);
    // 255 is the separator: ink values are 0 or 1 to 254, so no glyph pixel can be mistaken for
    // the grid that grab_font_from_bitmap splits the glyphs by.
    clear_to_color(grid, 255);
    int x = 1;
    for (int c = 32; c <= 126; ++c) {
        for (int gy = 0; gy < height; ++gy)
            for (int gx = 0; gx < width(c); ++gx)
                putpixel(grid, x + gx, 1 + gy, ink(gx, gy));
        x += width(c) + 1;
    }
    FONT* f = grab_font_from_bitmap(grid);
    destroy_bitmap(grid);
    return f;
}

}  // namespace

DistinctFonts::DistinctFonts() : saved_(fontdat)
{
    large_ = colourFont(
        24, [](int c) { return 6 + (c * 7) % 5; },
        [](int gx, int gy) { return (gx + 2 * gy) % 4 == 0 ? 0 : 1 + (gy * 9 + gx * 5) % 254; });
    title_ = colourFont(
        32, [](int c) { return 9 + (c * 3) % 7; },
        [](int gx, int gy) { return (2 * gx + gy) % 5 == 0 ? 0 : 1 + (gx * 11 + gy * 3) % 254; });
    for (int i = 0; i < FONTS_COUNT; ++i)
        fonts_.push_back(saved_[i]);
    fonts_[FONT_LARGE].dat = large_;
    fonts_[FONT_TITLE].dat = title_;
    // The DAT_END entry ends the array for code that walks fontdat until it meets that type.
    DATAFILE end{};
    end.type = DAT_END;
    fonts_.push_back(end);
    fontdat = fonts_.data();
}

DistinctFonts::~DistinctFonts()
{
    fontdat = saved_;
    destroy_font(large_);
    destroy_font(title_);
}

const FONT* DistinctFonts::font(int object) const { return static_cast<const FONT*>(fonts_[object].dat); }
