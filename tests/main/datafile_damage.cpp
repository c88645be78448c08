/*
 * Builds damaged copies of the game's datafiles for tests. mutate is the single entry point: the
 * raw operations read and rewrite the stored bytes directly. The other operations pick a password
 * selector from the file name, unpack the whole contents with readUnpacked, change them in memory
 * and pack them back with writeUnpacked. Every in-memory edit of an object goes through
 * objectPlaces. It walks the unpacked layout (four leading bytes it skips, a four-byte object
 * count, then each object's properties and its twelve-byte header) to find where each top-level
 * object's type field and body lie. All multi-byte fields are big-endian.
 */
#include "main/datafile_damage.h"

#include <allegro.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "main/password.h"
#include "packedfile.h"

namespace datafiledamage {

namespace {

// Reads a big-endian 32-bit value, e.g. bytes 00 00 01 02 give 258. A read running past the end
// means the contents are cut short or misread, and it is reported as a foreign file instead of
// reading outside the buffer.
uint32_t be32(const Bytes& b, std::size_t at)
{
    if (at + 4 > b.size())
        throw std::runtime_error("not a datafile of the game");
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The inverse of be32. Because it uses at(), a write past the end throws std::out_of_range.
void putBe32(Bytes& b, std::size_t at, uint32_t v)
{
    b.at(at) = uint8_t(v >> 24);
    b.at(at + 1) = uint8_t(v >> 16);
    b.at(at + 2) = uint8_t(v >> 8);
    b.at(at + 3) = uint8_t(v);
}

}  // namespace

char selectorFor(const std::string& fileName)
{
    // Only the part after the last '/' counts. With no '/', find_last_of gives npos, and npos + 1
    // wraps to 0, so the whole name is compared.
    const std::string name = fileName.substr(fileName.find_last_of('/') + 1);
    if (name == "sprites.dat")
        return 'a';
    if (name == "sprites2.dat")
        return 'b';
    if (name == "textures.dat")
        return 't';
    if (name == "fonts.dat")
        return 'f';
    if (name == "sfx.dat")
        return 's';
    throw std::runtime_error("not a datafile of the game: " + fileName);
}

Bytes readRaw(const std::string& path)
{
    // A missing or unreadable file yields an empty buffer, not an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeRaw(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes readUnpacked(const std::string& path, char selector)
{
    // The packfile password is a process-wide library setting, so it is set just around this read.
    packfile_password(getDataPassword(selector));
    Bytes out;
    const bool read = readWholePackfile(path.c_str(), F_READ_PACKED, std::size_t(-1), out);
    // Cleared before the result is checked, so a failed read does not leave the password set for
    // later packfile calls either.
    packfile_password(nullptr);
    if (!read)
        throw std::runtime_error("cannot read " + path);
    return out;
}

void writeUnpacked(const std::string& path, char selector, const Bytes& contents)
{
    packfile_password(getDataPassword(selector));
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    packfile_password(nullptr);
    if (!f)
        throw std::runtime_error("cannot write " + path);
    pack_fwrite(contents.data(), long(contents.size()), f);
    pack_fclose(f);
}

// Example: one object with a 4-byte name property. The property runs from 8 to 8 + 12 + 4 = 24, so
// the object's type field is at 24 and its body at 36, and the next object's properties start at
// 36 plus its size.
std::vector<ObjectPlace> objectPlaces(const Bytes& contents)
{
    std::vector<ObjectPlace> places;
    // The announced count drives the walk. If it is larger than the objects present, be32 throws
    // once the walk reaches the end.
    const uint32_t count = be32(contents, 4);
    std::size_t pos = 8;
    for (uint32_t i = 0; i < count; ++i) {
        // Any number of properties may precede an object. Each is stepped over by its 12-byte
        // header plus the length held in its third word.
        while (be32(contents, pos) == uint32_t(DAT_PROPERTY))
            pos += 12 + be32(contents, pos + 8);
        // The word at pos + 4 is the size used to step over the body; the word at pos + 8 is not
        // read.
        const std::size_t size = be32(contents, pos + 4);
        places.push_back({pos, pos + 12, size});
        pos += 12 + size;
    }
    return places;
}

// The first count / 2 positions step by 7 through the first 96 bytes, or through the whole buffer
// if it is shorter. The rest sit at the midpoints of equal slices. For size 1000 and count 4 this
// gives 0, 7, 250 and 750; an odd count gives its extra position to the spread part.
std::vector<std::size_t> sweepPositions(std::size_t size, int count)
{
    std::vector<std::size_t> at;
    const int head = count / 2;
    // The header, the first object's property and sizes, its first rows.
    for (int i = 0; i < head; ++i)
        at.push_back(std::size_t(i) * 7 % (size < 96 ? size : 96));
    for (int i = 0; i < count - head; ++i)
        at.push_back(size * std::size_t(2 * i + 1) / std::size_t(2 * (count - head)));
    return at;
}

void keepObjects(Bytes& contents, std::size_t count)
{
    const std::vector<ObjectPlace> places = objectPlaces(contents);
    // The cut falls at the type field of object `count`, so properties written just before that
    // object stay at the end. With count at or above the number of objects, nothing is cut and
    // only the announced count changes.
    if (count < places.size())
        contents.resize(places[count].type);
    putBe32(contents, 4, uint32_t(count));
}

void setType(Bytes& contents, std::size_t index, const char type[4])
{
    // at(index) throws std::out_of_range when there is no such object.
    const ObjectPlace p = objectPlaces(contents).at(index);
    for (int i = 0; i < 4; ++i)
        contents.at(p.type + i) = uint8_t(type[i]);
}

void setWidth(Bytes& contents, std::size_t index, int width)
{
    const ObjectPlace p = objectPlaces(contents).at(index);
    // The width is the 16-bit big-endian word at body + 2. Only the low 16 bits are stored, e.g.
    // 70000 is written as 4464.
    contents.at(p.body + 2) = uint8_t(width >> 8);
    contents.at(p.body + 3) = uint8_t(width);
}

int widthOf(const Bytes& contents, std::size_t index)
{
    const ObjectPlace p = objectPlaces(contents).at(index);
    return contents.at(p.body + 2) << 8 | contents.at(p.body + 3);
}

bool mutate(const std::string& in, const std::string& out, const std::string& op, const std::vector<std::string>& args)
{
    // std::stoul throws on text that is no number, and args.at throws on a missing argument; both
    // reach the caller as exceptions.
    auto number = [&](std::size_t i) { return std::stoul(args.at(i)); };
    // The raw operations are handled before selectorFor, so they work on a file of any name.
    if (op == "flip-raw" || op == "cut-raw") {
        Bytes raw = readRaw(in);
        // The position is taken modulo the size, so any number lands inside the file.
        if (op == "flip-raw")
            raw.at(number(0) % raw.size()) ^= 0xff;
        else
            raw.resize(std::min<std::size_t>(number(0), raw.size()));
        writeRaw(out, raw);
        return true;
    }
    const char selector = selectorFor(in);
    Bytes contents = readUnpacked(in, selector);
    if (op == "flip")
        contents.at(number(0) % contents.size()) ^= 0xff;
    else if (op == "cut")
        contents.resize(std::min<std::size_t>(number(0), contents.size()));
    else if (op == "keep")
        keepObjects(contents, number(0));
    else if (op == "type")
        setType(contents, number(0), args.at(1).c_str());
    else if (op == "width")
        setWidth(contents, number(0), int(number(1)));
    else
        return false;
    // The selector is taken from out's name, so the copy is packed with the password that belongs
    // to the name it is written under.
    writeUnpacked(out.empty() ? in : out, selectorFor(out), contents);
    return true;
}

}  // namespace datafiledamage
