// A bounded reader over bytes that came from outside (a datafile object, a
// tune): every read checks that it stays before the end, and a read that
// would pass it fails and moves nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
public:
    ByteReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool byte(uint32_t& v)
    {
        if (size_ - pos_ < 1)
            return false;
        v = data_[pos_++];
        return true;
    }
    bool be16(uint32_t& v)
    {
        if (size_ - pos_ < 2)
            return false;
        v = uint32_t(data_[pos_]) << 8 | data_[pos_ + 1];
        pos_ += 2;
        return true;
    }
    bool be32(uint32_t& v)
    {
        if (size_ - pos_ < 4)
            return false;
        v = uint32_t(data_[pos_]) << 24 | uint32_t(data_[pos_ + 1]) << 16 | uint32_t(data_[pos_ + 2]) << 8 |
            data_[pos_ + 3];
        pos_ += 4;
        return true;
    }
    bool le32(uint32_t& v)
    {
        if (size_ - pos_ < 4)
            return false;
        v = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 | uint32_t(data_[pos_ + 2]) << 16 |
            uint32_t(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    // The four bytes of a chunk name such as "MThd".
    bool tag(const char* id)
    {
        if (size_ - pos_ < 4 || std::memcmp(data_ + pos_, id, 4) != 0)
            return false;
        pos_ += 4;
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    bool varLen(uint32_t& v)
    {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t b;
            if (!byte(b))
                return false;
            v = v << 7 | (b & 0x7f);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool skip(uint64_t n)
    {
        if (size_ - pos_ < n)
            return false;
        pos_ += std::size_t(n);
        return true;
    }
    // A reader over the next n bytes, which this one then passes.
    bool sub(uint64_t n, ByteReader& out)
    {
        if (size_ - pos_ < n)
            return false;
        out = ByteReader(data_ + pos_, std::size_t(n));
        pos_ += std::size_t(n);
        return true;
    }
    const unsigned char* here() const { return data_ + pos_; }
    bool atEnd() const { return pos_ == size_; }
    std::size_t left() const { return size_ - pos_; }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
