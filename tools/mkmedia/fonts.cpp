// The colour fonts of fonts.dat. Glyph shapes come from a free font of
// Debian's font packages, rendered by FreeType; we shade them ourselves with
// an intensity ramp in values 1-254, so each text palette colours them.
#include "media.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace media {
namespace {

struct Style {
    int pixelSize;    // FreeType's nominal size
    int maxHeight;    // the whole glyph cell may be no taller
    double gloss;     // how much brighter the top of a letter is than its foot
    int extraSpace;   // pixels added to each advance
    bool digitSpace;  // the space as wide as a digit
};

ColourFont render(FT_Face face, const Style& st)
{
    if (FT_Set_Pixel_Sizes(face, 0, st.pixelSize))
        throw std::runtime_error("cannot size the font");
    int ascent = int(std::ceil(face->size->metrics.ascender / 64.0));
    int descent = int(std::ceil(-face->size->metrics.descender / 64.0));
    int height = std::min(ascent + descent, st.maxHeight);
    if (ascent > height)
        ascent = height;

    ColourFont font;
    font.first = 32;
    for (int ch = 32; ch <= 126; ++ch) {
        if (FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
            throw std::runtime_error("cannot render a glyph");
        FT_GlyphSlot g = face->glyph;
        int advance = int(std::lround(g->advance.x / 64.0)) + st.extraSpace;
        Glyph out;
        out.w = std::max(advance, int(g->bitmap_left + g->bitmap.width));
        out.w = std::max(out.w, 1);
        out.h = height;
        out.px.assign(size_t(out.w) * out.h, 0);
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int x = g->bitmap_left + int(col), y = ascent - g->bitmap_top + int(row);
                if (x < 0 || y < 0 || x >= out.w || y >= out.h)
                    continue;
                double cover = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col] / 255.0;
                if (cover < 0.22)
                    continue;  // the faintest fringe would only muddy the shadow
                // bright at the top of the cell, darker toward the foot
                double v = 1.0 - st.gloss * double(y) / std::max(1, height - 1);
                double level = std::min(1.0, cover * 1.15) * v;
                out.px[size_t(y) * out.w + x] = uint8_t(std::clamp(int(std::lround(1 + 253 * level)), 1, 254));
            }
        font.glyphs.push_back(std::move(out));
    }
    // A space as wide as a digit: texts laid out around numbers (the
    // "Hi (00): 000000" label) then line up with the digits drawn into them.
    if (st.digitSpace) {
        Glyph& space = font.glyphs[0];
        space.w = font.glyphs['0' - 32].w;
        space.px.assign(size_t(space.w) * space.h, 0);
    }
    return font;
}

// The fonts' own palette: a ramp from black through snake green to a pale
// lime, in the same frame as the text palettes (0 black, 255 unused).
Palette fontPalette()
{
    Palette p{};
    for (int i = 1; i <= 254; ++i) {
        double t = (i - 1) / 253.0;
        p[i][0] = uint8_t(std::lround(63 * std::pow(t, 2.2) * 0.85));
        p[i][1] = uint8_t(std::lround(63 * std::pow(t, 0.85)));
        p[i][2] = uint8_t(std::lround(63 * std::pow(t, 2.6) * 0.55));
    }
    return p;
}

}  // namespace

FontSet makeFonts(const std::string& boldFontFile, const std::string& textFontFile)
{
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        throw std::runtime_error("cannot start FreeType");
    FT_Face bold, text;
    if (FT_New_Face(lib, boldFontFile.c_str(), 0, &bold))
        throw std::runtime_error("cannot open " + boldFontFile);
    if (FT_New_Face(lib, textFontFile.c_str(), 0, &text))
        throw std::runtime_error("cannot open " + textFontFile);

    FontSet set;
    set.large = render(bold, {30, 36, 0.45, 1, false});
    set.title = render(bold, {64, 76, 0.55, 2, false});
    // The text font fits the 16-pixel status line and the 16-pixel menu rows.
    set.text = render(text, {13, 16, 0.30, 0, true});
    set.palette = fontPalette();

    FT_Done_Face(text);
    FT_Done_Face(bold);
    FT_Done_FreeType(lib);
    return set;
}

}  // namespace media
