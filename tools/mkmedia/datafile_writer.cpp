/*
 * Turns DatObjects into Allegro 4 datafile records. body() picks an encoder for each object's
 * kind, and each encoder builds the record body in memory as big-endian header fields followed by
 * the payload. writeDatafile then streams the records through a packed, password-protected
 * packfile: first the magic and the object count, then for each object an optional name property,
 * its type id, its body size twice and the body bytes. The factory functions fill only the member
 * that the object's kind uses and leave the others default.
 */
#include "datafile_writer.h"

#include <allegro.h>

#include <cstddef>
#include <utility>

namespace media {
namespace {

// Object bodies are built in memory first: the datafile stores each body's
// size before its bytes.
struct Bytes {
    // Bytes are appended in call order; each writer keeps only the low bits of its argument,
    // because u8 truncates to one byte.
    std::vector<uint8_t> b;
    void u8(int v) { b.push_back(uint8_t(v)); }
    void be16(int v)
    {
        // High byte first, so 0x0102 becomes 01 02.
        u8(v >> 8);
        u8(v);
    }
    void be32(uint32_t v)
    {
        u8(int(v >> 24));
        u8(int(v >> 16));
        u8(int(v >> 8));
        u8(int(v));
    }
    // The run lengths and row ends of 24-bit RLE data are little-endian.
    void le32(uint32_t v)
    {
        u8(int(v));
        u8(int(v >> 8));
        u8(int(v >> 16));
        u8(int(v >> 24));
    }
    void rgb24(uint32_t c)
    {
        u8(red(c));
        u8(green(c));
        u8(blue(c));
    }
};

// Each row becomes a series of runs, and the runs alternate between solid and PINK pixels. A solid
// run stores its length and then its pixels at 3 bytes each. A transparent run stores its negated
// length and no pixels. The row closes with the PINK marker word. For a row of 2 solid, 3 pink and
// 1 solid pixel the words are 2, two pixels, -3, 1, one pixel and the end marker, which is 7
// words.
Bytes rleBody(const Canvas& img)
{
    Bytes runs;
    uint32_t words = 0;  // run lengths, row ends and pixels, 4 bytes each in memory
    for (int y = 0; y < img.h; ++y) {
        int x = 0;
        while (x < img.w) {
            bool solid = img.get(x, y) != PINK;
            int n = 0;
            while (x + n < img.w && (img.get(x + n, y) != PINK) == solid)
                ++n;
            // uint32_t(-n) keeps the two's-complement bits, so a transparent run of 3 is stored as
            // 0xFFFFFFFD.
            runs.le32(solid ? uint32_t(n) : uint32_t(-n));
            ++words;
            if (solid)
                for (int i = 0; i < n; ++i) {
                    runs.rgb24(img.get(x + i, y));
                    ++words;
                }
            x += n;
        }
        runs.le32(PINK);  // end of row
        ++words;
    }
    Bytes body;
    body.be16(24);
    body.be16(img.w);
    body.be16(img.h);
    // The size field is words * 4, the in-memory size, and not the byte count of runs.
    body.be32(words * 4);
    body.b.insert(body.b.end(), runs.b.begin(), runs.b.end());
    return body;
}

// Pixels go row by row at 3 bytes each, and PINK is stored as an ordinary colour.
Bytes bitmapBody(const Canvas& img)
{
    Bytes body;
    body.be16(24);
    body.be16(img.w);
    body.be16(img.h);
    for (uint32_t c : img.px)
        body.rgb24(c);
    return body;
}

// One range covers first to first + count - 1; with no glyphs the last character is first - 1.
// Each glyph stores its width, its height and then w * h bytes of palette values.
Bytes fontBody(const ColourFont& font)
{
    Bytes body;
    body.be16(0);  // the format of ranges
    body.be16(1);  // one range
    body.u8(0);    // colour glyphs, one byte a pixel
    body.be32(uint32_t(font.first));
    body.be32(uint32_t(font.first + int(font.glyphs.size()) - 1));
    for (const Glyph& g : font.glyphs) {
        body.be16(g.w);
        body.be16(g.h);
        body.b.insert(body.b.end(), g.px.begin(), g.px.end());
    }
    return body;
}

// Each entry takes four bytes, the fourth a zero pad, so 256 entries give 1024 bytes.
Bytes paletteBody(const Palette& pal)
{
    Bytes body;
    for (const auto& e : pal) {
        body.u8(e[0]);
        body.u8(e[1]);
        body.u8(e[2]);
        body.u8(0);
    }
    return body;
}

Bytes sampleBody(const Sample& s)
{
    Bytes body;
    body.be16(16);
    body.be16(s.freq);
    body.be32(uint32_t(s.data.size()));
    // Allegro keeps 16-bit samples unsigned, low byte first.
    for (int16_t v : s.data) {
        // Flipping the sign bit maps -32768 to 0, 0 to 0x8000 and 32767 to 0xFFFF.
        uint16_t u = uint16_t(uint16_t(v) ^ 0x8000u);
        body.u8(u & 255);
        body.u8(u >> 8);
    }
    return body;
}

// A kind missing from the switch falls through to DAT_DATA, and body() gives it an empty body.
uint32_t typeId(DatObject::Kind k)
{
    switch (k) {
    case DatObject::RleSprite: return DAT_RLE_SPRITE;
    case DatObject::Bitmap: return DAT_BITMAP;
    case DatObject::Font: return DAT_FONT;
    case DatObject::PaletteObject: return DAT_PALETTE;
    case DatObject::SampleObject: return DAT_SAMPLE;
    }
    return DAT_DATA;
}

Bytes body(const DatObject& o)
{
    switch (o.kind) {
    case DatObject::RleSprite: return rleBody(o.image);
    case DatObject::Bitmap: return bitmapBody(o.image);
    case DatObject::Font: return fontBody(o.font);
    case DatObject::PaletteObject: return paletteBody(o.palette);
    case DatObject::SampleObject: return sampleBody(o.sample);
    }
    return {};
}

}  // namespace

DatObject rleSprite(std::string name, Canvas image)
{
    DatObject o{DatObject::RleSprite, std::move(name), std::move(image), {}, {}, {}};
    return o;
}
DatObject bitmapObject(std::string name, Canvas image)
{
    DatObject o{DatObject::Bitmap, std::move(name), std::move(image), {}, {}, {}};
    return o;
}
DatObject fontObject(std::string name, ColourFont font)
{
    DatObject o{DatObject::Font, std::move(name), {}, std::move(font), {}, {}};
    return o;
}
DatObject paletteObject(std::string name, const Palette& palette)
{
    DatObject o{DatObject::PaletteObject, std::move(name), {}, {}, palette, {}};
    return o;
}
DatObject sampleObject(std::string name, Sample sample)
{
    DatObject o{DatObject::SampleObject, std::move(name), {}, {}, {}, std::move(sample)};
    return o;
}

// The password must be set before pack_fopen, because the packed writer encodes with it. Every
// return path resets it to NULL.
bool writeDatafile(const std::string& path, const char* password, const std::vector<DatObject>& objects)
{
    packfile_password(password);
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    if (!f) {
        packfile_password(NULL);
        return false;
    }
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(long(objects.size()), f);
    for (const DatObject& o : objects) {
        // The name only helps a person listing the file; the game goes by index.
        if (!o.name.empty()) {
            // The name property is written before the object it names.
            pack_mputl(DAT_PROPERTY, f);
            pack_mputl(DAT_NAME, f);
            pack_mputl(long(o.name.size()), f);
            pack_fwrite(o.name.data(), long(o.name.size()), f);
        }
        Bytes b = body(o);
        pack_mputl(long(typeId(o.kind)), f);
        // The body size goes into both size fields, so the two always hold the same count here.
        pack_mputl(long(b.b.size()), f);
        pack_mputl(long(b.b.size()), f);
        pack_fwrite(b.b.data(), long(b.b.size()), f);
    }
    // Errors are checked once, after all writes. The close result is folded in, so a failure in
    // either step returns false.
    bool ok = !pack_ferror(f);
    ok = (pack_fclose(f) == 0) && ok;
    packfile_password(NULL);
    return ok;
}

}  // namespace media
