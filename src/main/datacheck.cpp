#include "main/datacheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/tiles.h"
#include "main/datafiles.h"
#include "bytereader.h"
#include "libraryopens.h"
#include "packedfile.h"

namespace protectedload {

namespace {

// Far above any datafile of the game; a file that unpacks to more is not ours.
constexpr std::size_t MAX_UNPACKED = 64u << 20;
// Nested datafiles deeper than this are not the game's either.
constexpr int MAX_DEPTH = 8;
// The library reads picture sizes as 16-bit numbers.
constexpr uint32_t MAX_SIDE = 32767;
// A font of more glyphs than this is not one of the game's.
constexpr uint32_t MAX_GLYPHS = 65536;
constexpr uint32_t MAX_RANGES = 256;
constexpr uint32_t RLE_END_OF_ROW = MASK_COLOR_24;  // the same for 32 bits

// One object's body.
using Body = ByteReader;

bool sideOk(uint32_t side, int wanted)
{
    return side >= 1 && side <= MAX_SIDE && (wanted == 0 || side == uint32_t(wanted));
}

// Depth, width and height as bitmaps and RLE sprites start.
bool pictureHeader(Body& b, uint32_t& bits, uint32_t& w, uint32_t& h, const ObjectRun* want)
{
    if (!b.be16(bits) || !b.be16(w) || !b.be16(h))
        return false;
    return sideOk(w, want ? want->width : 0) && sideOk(h, want ? want->height : 0);
}

bool bitmapOk(Body b, const ObjectRun* want)
{
    uint32_t bits, w, h;
    if (!pictureHeader(b, bits, w, h, want))
        return false;
    uint64_t bytesPerPixel;
    switch (bits) {
    case 8: bytesPerPixel = 1; break;
    case 15:
    case 16: bytesPerPixel = 2; break;
    case 24:
    case 32: bytesPerPixel = 3; break;  // both stored as 8.8.8
    default: return false;
    }
    return b.left() == uint64_t(w) * h * bytesPerPixel;
}

// The run-length stream of a 24- or 32-bit sprite, row by row: each row is
// runs (solid ones followed by their pixels, skips negative) that cover the
// width exactly, then the end-of-row marker. The loader rebuilds it in a
// buffer of the size the header states, one 4-byte word per count, pixel and
// marker, so that size must be exactly what the stream fills.
bool rleSpriteOk(Body b, const ObjectRun* want)
{
    uint32_t bits, w, h, memorySize;
    if (!pictureHeader(b, bits, w, h, want) || !b.be32(memorySize))
        return false;
    if (bits != 24 && bits != 32)
        return false;
    uint64_t words = 0;
    for (uint32_t y = 0; y < h; ++y) {
        uint64_t covered = 0;
        for (;;) {
            uint32_t word;
            if (!b.le32(word))
                return false;
            ++words;
            if (word == RLE_END_OF_ROW)
                break;
            const int32_t run = int32_t(word);
            if (run == 0)
                return false;
            const uint64_t length = run < 0 ? uint64_t(-int64_t(run)) : uint64_t(run);
            covered += length;
            if (covered > w)
                return false;
            if (run > 0) {
                if (!b.skip(length * 3))
                    return false;
                words += length;
            }
        }
        if (covered != w)
            return false;
    }
    return b.atEnd() && words * 4 == memorySize;
}

// The font format of ranges: each range a first and last character and a
// glyph for each, one byte a pixel (colour) or one bit (mono).
bool fontOk(Body b)
{
    uint32_t format, ranges;
    if (!b.be16(format) || format != 0 || !b.be16(ranges))
        return false;
    if (ranges < 1 || ranges > MAX_RANGES)
        return false;
    uint64_t glyphs = 0;
    for (uint32_t r = 0; r < ranges; ++r) {
        uint32_t mono, first, last;
        if (!b.byte(mono) || !b.be32(first) || !b.be32(last))
            return false;
        if (int32_t(first) < 0 || int32_t(last) < int32_t(first))
            return false;
        glyphs += uint64_t(last - first) + 1;
        if (glyphs > MAX_GLYPHS)
            return false;
        for (uint32_t c = first;; ++c) {
            uint32_t w, h;
            if (!b.be16(w) || !b.be16(h) || !sideOk(w, 0) || !sideOk(h, 0))
                return false;
            const uint64_t rowBytes = mono ? (uint64_t(w) + 7) / 8 : w;
            if (!b.skip(rowBytes * h))
                return false;
            if (c == last)
                break;
        }
    }
    return b.atEnd();
}

// 256 entries of red, green, blue and a pad byte; the components index
// tables of 64 entries.
bool paletteOk(Body b)
{
    if (b.left() != PAL_SIZE * 4u)
        return false;
    for (int i = 0; i < PAL_SIZE; ++i) {
        uint32_t r = 0, g = 0, bl = 0, pad = 0;
        if (!b.byte(r) || !b.byte(g) || !b.byte(bl) || !b.byte(pad))
            return false;
        if (r > 63 || g > 63 || bl > 63)
            return false;
    }
    return true;
}

bool sampleOk(Body b)
{
    uint32_t bits, freq, length;
    if (!b.be16(bits) || !b.be16(freq) || !b.be32(length))
        return false;
    const int16_t signedBits = int16_t(bits);  // negative for stereo
    uint64_t bytesPerFrame;
    switch (signedBits) {
    case 8: bytesPerFrame = 1; break;
    case 16: bytesPerFrame = 2; break;
    case -8: bytesPerFrame = 2; break;
    case -16: bytesPerFrame = 4; break;
    default: return false;
    }
    if (freq == 0 || length == 0 || int32_t(length) < 0)
        return false;
    return b.left() == uint64_t(length) * bytesPerFrame;
}

class Walker {
public:
    Walker(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool file(const DatafileLayout& layout)
    {
        uint32_t magic = 0, count = 0;
        if (!u32(magic, size_) || magic != uint32_t(DAT_MAGIC) || !u32(count, size_))
            return false;
        uint64_t wanted = 0;
        for (const ObjectRun& run : layout)
            wanted += uint64_t(run.count);
        if (count < wanted)
            return false;
        layout_ = &layout;
        return objects(count, size_, 0);
    }

private:
    // Every read stays before `end`; pos_ never passes it.
    bool u32(uint32_t& v, std::size_t end)
    {
        if (end - pos_ < 4)
            return false;
        v = uint32_t(data_[pos_]) << 24 | uint32_t(data_[pos_ + 1]) << 16 | uint32_t(data_[pos_ + 2]) << 8 |
            uint32_t(data_[pos_ + 3]);
        pos_ += 4;
        return true;
    }

    bool skip(uint32_t n, std::size_t end)
    {
        if (end - pos_ < n)
            return false;
        pos_ += n;
        return true;
    }

    // What the layout asks of top-level object `index`, or null.
    const ObjectRun* wantedAt(uint32_t index) const
    {
        uint64_t first = 0;
        for (const ObjectRun& run : *layout_) {
            if (index < first + uint64_t(run.count))
                return &run;
            first += uint64_t(run.count);
        }
        return nullptr;
    }

    static uint32_t typeOf(ObjectKind kind)
    {
        switch (kind) {
        case ObjectKind::RleSprite: return uint32_t(DAT_RLE_SPRITE);
        case ObjectKind::Bitmap: return uint32_t(DAT_BITMAP);
        case ObjectKind::Font: return uint32_t(DAT_FONT);
        case ObjectKind::Palette: return uint32_t(DAT_PALETTE);
        case ObjectKind::Sample: return uint32_t(DAT_SAMPLE);
        }
        return 0;
    }

    // The contents of one object, as the library's loader for its type reads
    // them. Objects of types it keeps as plain bytes need nothing more.
    bool contentOk(uint32_t type, const unsigned char* at, std::size_t size, bool packed, const ObjectRun* want,
                   int depth)
    {
        const bool interpreted = type == uint32_t(DAT_FILE) || type == uint32_t(DAT_RLE_SPRITE) ||
                                 type == uint32_t(DAT_BITMAP) || type == uint32_t(DAT_C_SPRITE) ||
                                 type == uint32_t(DAT_XC_SPRITE) || type == uint32_t(DAT_FONT) ||
                                 type == uint32_t(DAT_PALETTE) || type == uint32_t(DAT_SAMPLE) ||
                                 type == uint32_t(DAT_MIDI) || type == uint32_t(DAT_PATCH);
        if (!interpreted)
            return true;
        // A compressed object cannot be checked before the library unpacks
        // it; the game's files store every object as it is.
        if (packed)
            return false;
        const Body body(at, size);
        switch (type) {
        case uint32_t(DAT_RLE_SPRITE): return rleSpriteOk(body, want);
        case uint32_t(DAT_BITMAP):
        case uint32_t(DAT_C_SPRITE):
        case uint32_t(DAT_XC_SPRITE): return bitmapOk(body, want);
        case uint32_t(DAT_FONT): return fontOk(body);
        case uint32_t(DAT_PALETTE): return paletteOk(body);
        case uint32_t(DAT_SAMPLE): return sampleOk(body);
        case uint32_t(DAT_FILE): {
            // Its objects must fit in it, and be sound in turn.
            const std::size_t saved = pos_;
            pos_ = std::size_t(at - data_);
            const std::size_t end = pos_ + size;
            uint32_t nested = 0;
            const DatafileLayout* outer = layout_;
            static const DatafileLayout none;
            layout_ = &none;
            const bool ok = depth < MAX_DEPTH && u32(nested, end) && objects(nested, end, depth + 1) && pos_ == end;
            layout_ = outer;
            pos_ = saved;
            return ok;
        }
        default:
            // Tunes and patches inside a datafile are not the game's.
            return false;
        }
    }

    // `count` objects, all of them before `end`.
    bool objects(uint32_t count, std::size_t end, int depth)
    {
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t type = 0;
            for (;;) {
                if (!u32(type, end))
                    return false;
                if (type != uint32_t(DAT_PROPERTY))
                    break;
                uint32_t propType = 0, propSize = 0;
                if (!u32(propType, end) || !u32(propSize, end) || !skip(propSize, end))
                    return false;
            }
            uint32_t packedSize = 0, unpackedSize = 0;
            if (!u32(packedSize, end) || !u32(unpackedSize, end))
                return false;
            if (end - pos_ < packedSize)
                return false;
            const ObjectRun* want = depth == 0 ? wantedAt(i) : nullptr;
            if (want && type != typeOf(want->kind))
                return false;
            const bool packed = int32_t(unpackedSize) < 0;
            if (!packed && unpackedSize != packedSize)
                return false;
            if (!contentOk(type, data_ + pos_, packedSize, packed, want, depth))
                return false;
            pos_ += packedSize;
        }
        return true;
    }

    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    const DatafileLayout* layout_ = nullptr;
};

const char* baseName(const char* file)
{
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
}

}  // namespace

const DatafileLayout* layoutFor(const char* file)
{
    static const DatafileLayout sprites = {{TILE_COUNT, ObjectKind::RleSprite, 16, 16}};
    static const DatafileLayout sprites2 = {{SPRITES2_COUNT, ObjectKind::RleSprite}};
    static const DatafileLayout textures = {{TEXTURES_COUNT, ObjectKind::Bitmap}};
    static const DatafileLayout fonts = {{FONT_PALETTE, ObjectKind::Font},
                                         {FONTS_COUNT - FONT_PALETTE, ObjectKind::Palette}};
    static const DatafileLayout sfx = {{SFX_COUNT, ObjectKind::Sample}};
    struct Entry {
        const char* name;
        const DatafileLayout* layout;
    };
    static const Entry table[] = {{"sprites.dat", &sprites},
                                  {"sprites2.dat", &sprites2},
                                  {"textures.dat", &textures},
                                  {"fonts.dat", &fonts},
                                  {"sfx.dat", &sfx}};
    const char* name = baseName(file);
    for (const Entry& e : table)
        if (std::strcmp(e.name, name) == 0)
            return e.layout;
    return nullptr;
}

bool datafileIsSound(const unsigned char* data, std::size_t size, const DatafileLayout& layout)
{
    return Walker(data, size).file(layout);
}

bool datafileIsSound(const char* file)
{
    // The library would wait on a FIFO for ever: it is refused unopened.
    if (packfileObstacle(file))
        return false;
    std::vector<unsigned char> data;
    if (!readWholePackfile(file, F_READ_PACKED, MAX_UNPACKED, data))
        return false;
    static const DatafileLayout none;
    const DatafileLayout* layout = layoutFor(file);
    return datafileIsSound(data.data(), data.size(), layout ? *layout : none);
}

DATAFILE* loadCheckedDatafile(const char* file) { return datafileIsSound(file) ? load_datafile(file) : nullptr; }

}  // namespace protectedload
