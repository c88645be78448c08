// A minimal PNG writer for the contact sheet: truecolour, no filter,
// compressed by zlib.
#include "media.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

namespace media {
namespace {

uint32_t crcTable[256];

// Fills the bytewise table for the CRC-32 used by PNG chunks; writePng rebuilds it on every call
// before any chunk is written.
void initCrc()
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

// The CRC covers bytes from 'from' to the end of the file buffer. chunk passes the position of the
// type field, so the length field is left out.
uint32_t crc(const std::vector<uint8_t>& d, size_t from)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < d.size(); ++i)
        c = crcTable[(c ^ d[i]) & 255] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void be32(std::vector<uint8_t>& o, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        o.push_back(uint8_t(v >> s));
}

// The length field counts only the data, not the type or the CRC.
void chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data)
{
    be32(file, uint32_t(data.size()));
    size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    be32(file, crc(file, start));
}

}  // namespace

bool writePng(const std::string& path, const Canvas& img)
{
    initCrc();
    std::vector<uint8_t> raw;
    for (int y = 0; y < img.h; ++y) {
        // Each row starts with filter type 0 (none) and has three bytes per pixel. There is no
        // alpha, so transparent PINK pixels appear as plain colour.
        raw.push_back(0);
        for (int x = 0; x < img.w; ++x) {
            uint32_t c = img.get(x, y);
            raw.push_back(uint8_t(red(c)));
            raw.push_back(uint8_t(green(c)));
            raw.push_back(uint8_t(blue(c)));
        }
    }
    // compressBound gives the worst-case size. compress2 then replaces it with the real compressed
    // size, which the resize keeps.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(size);
    if (compress2(z.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK)
        return false;
    z.resize(size);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    be32(ihdr, uint32_t(img.w));
    be32(ihdr, uint32_t(img.h));
    // Bit depth 8, colour type 2 (RGB), then the default compression, no filtering method other
    // than the default, and no interlace.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(file, "IHDR", ihdr);
    chunk(file, "IDAT", z);
    chunk(file, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return (std::fclose(f) == 0) && ok;
}

}  // namespace media
