// Writes Allegro 4 datafiles object by object through the packfile functions,
// so the library's load_datafile reads them back exactly at their indices.
#pragma once

#include "canvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace media {

// One glyph of an 8-bit colour font: values 0 (transparent) and 1-254 (ink).
struct Glyph {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> px;
};

struct ColourFont {
    int first = 32;             // first character
    std::vector<Glyph> glyphs;  // characters first, first + 1, ...
};

// 256 entries, components 0-63 as Allegro's PALETTE holds them.
using Palette = std::array<std::array<uint8_t, 3>, 256>;

struct Sample {
    int freq = 22050;
    std::vector<int16_t> data;  // mono
};

struct DatObject {
    enum Kind { RleSprite, Bitmap, Font, PaletteObject, SampleObject } kind;
    std::string name;
    Canvas image;
    ColourFont font;
    Palette palette{};
    Sample sample;
};

DatObject rleSprite(std::string name, Canvas image);
DatObject bitmapObject(std::string name, Canvas image);
DatObject fontObject(std::string name, ColourFont font);
DatObject paletteObject(std::string name, const Palette& palette);
DatObject sampleObject(std::string name, Sample sample);

// Writes the objects in order, packed and protected by the password. The
// password is handed to the game library only while the file is open.
// Returns false when the file cannot be written.
bool writeDatafile(const std::string& path, const char* password, const std::vector<DatObject>& objects);

}  // namespace media
