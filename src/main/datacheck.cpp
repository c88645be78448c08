#include "main/datacheck.h"

#include <cstdint>
#include <vector>

namespace protectedload {

namespace {

// Far above any datafile of the game; a file that unpacks to more is not ours.
constexpr std::size_t MAX_UNPACKED = 64u << 20;
// Nested datafiles deeper than this are not the game's either.
constexpr int MAX_DEPTH = 8;

class Walker {
public:
    Walker(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool file() {
        uint32_t magic = 0, count = 0;
        return u32(magic, size_) && magic == uint32_t(DAT_MAGIC) && u32(count, size_) &&
               objects(count, size_, 0);
    }

private:
    // Every read stays before `end`; pos_ never passes it.
    bool u32(uint32_t& v, std::size_t end) {
        if (end - pos_ < 4) return false;
        v = uint32_t(data_[pos_]) << 24 | uint32_t(data_[pos_ + 1]) << 16 |
            uint32_t(data_[pos_ + 2]) << 8 | uint32_t(data_[pos_ + 3]);
        pos_ += 4;
        return true;
    }

    bool skip(uint32_t n, std::size_t end) {
        if (end - pos_ < n) return false;
        pos_ += n;
        return true;
    }

    // `count` objects, all of them before `end`.
    bool objects(uint32_t count, std::size_t end, int depth) {
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t type = 0;
            for (;;) {
                if (!u32(type, end)) return false;
                if (type != uint32_t(DAT_PROPERTY)) break;
                uint32_t propType = 0, propSize = 0;
                if (!u32(propType, end) || !u32(propSize, end) || !skip(propSize, end)) return false;
            }
            uint32_t packedSize = 0, unpackedSize = 0;
            if (!u32(packedSize, end) || !u32(unpackedSize, end)) return false;
            if (end - pos_ < packedSize) return false;
            const std::size_t objectEnd = pos_ + packedSize;
            // A nested datafile stored as it is: its objects must fit in it.
            // A packed one is left to the library's unpacker, which is bounded.
            if (type == uint32_t(DAT_FILE) && int32_t(unpackedSize) >= 0) {
                uint32_t nested = 0;
                if (depth >= MAX_DEPTH || !u32(nested, objectEnd) ||
                    !objects(nested, objectEnd, depth + 1))
                    return false;
            }
            pos_ = objectEnd;
        }
        return true;
    }

    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace

bool datafileIsWhole(const unsigned char* data, std::size_t size) {
    return Walker(data, size).file();
}

bool datafileIsWhole(const char* file) {
    PACKFILE* f = pack_fopen(file, F_READ_PACKED);
    if (!f) return false;
    std::vector<unsigned char> data;
    unsigned char chunk[16384];
    long n;
    while ((n = pack_fread(chunk, sizeof chunk, f)) > 0) {
        data.insert(data.end(), chunk, chunk + n);
        if (data.size() > MAX_UNPACKED) break;
    }
    pack_fclose(f);
    return data.size() <= MAX_UNPACKED && datafileIsWhole(data.data(), data.size());
}

DATAFILE* load_datafile(const char* file) {
    return datafileIsWhole(file) ? ::load_datafile(file) : nullptr;
}

}  // namespace protectedload
