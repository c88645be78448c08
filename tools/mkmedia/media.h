// The media maker's parts: each draws, synthesizes or composes one datafile's
// objects (or the tunes) in memory; main.cpp writes them.
#pragma once

#include "canvas.h"
#include "datafile_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace media {

std::vector<Canvas> makeArenaTiles();  // the objects of sprites.dat, by tile code
std::vector<Canvas> makeSprites2();    // icons and edge pieces of sprites2.dat
std::vector<Canvas> makeTextures();    // the objects of textures.dat

struct FontSet {
    ColourFont large;
    ColourFont title;
    ColourFont text;
    Palette palette;
};
FontSet makeFonts(const std::string& boldFontFile, const std::string& textFontFile);

std::vector<Sample> makeSounds();  // sound numbers 0-43

struct Tune {
    std::string fileName;        // e.g. "01-slither.mid"
    std::vector<uint8_t> bytes;  // a standard MIDI file
};
std::vector<Tune> makeTunes();
// Very short tunes (a few notes each) for tests that need a folder of music.
std::vector<Tune> makeShortTunes(int count);

// Draws a 5 x 7 digit or one of 'x', '?' at (x, y) with an outline colour
// around it (PINK for none).
void drawGlyph5x7(Canvas& c, char ch, int x, int y, uint32_t ink, uint32_t outline);

bool writePng(const std::string& path, const Canvas& image);
Canvas makeContactSheet(const std::vector<Canvas>& tiles, const std::vector<Canvas>& sprites2,
                        const std::vector<Canvas>& textures, const FontSet& fonts);

}  // namespace media
