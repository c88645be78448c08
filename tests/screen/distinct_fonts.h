// Title fonts of their own beside the fake text font. The fake fonts
// datafile holds one font three times, so a text drawn in the wrong one of
// them looks right; with these in place every font draws its own glyphs.
#pragma once

#include <allegro.h>

#include <vector>

// While it lives, fontdat's objects 0 and 1 (the two title fonts) are fonts
// of their own, each with glyphs of other widths, heights and ink than the
// others; object 2 (the text font) and the palette stay as they were, so
// layouts measured from the text font still hold.
class DistinctFonts {
public:
    DistinctFonts();
    ~DistinctFonts();
    DistinctFonts(const DistinctFonts&) = delete;
    DistinctFonts& operator=(const DistinctFonts&) = delete;

    // The font of fontdat object `object` (0, 1 or 2) while this lives.
    const FONT* font(int object) const;

private:
    DATAFILE* saved_;
    std::vector<DATAFILE> fonts_;
    FONT* large_ = nullptr;
    FONT* title_ = nullptr;
};
