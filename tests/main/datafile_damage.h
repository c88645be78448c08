// Damaged copies of the game's protected datafiles, made the way a bad copy,
// a bad disk or a hand-edited file would make them: bytes flipped in the file
// as stored or in its unpacked contents, contents cut short, objects missing,
// of another type or with a picture of width 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datafiledamage {

using Bytes = std::vector<unsigned char>;

// The selector of getDataPassword for one of the game's datafile names.
char selectorFor(const std::string& fileName);

Bytes readRaw(const std::string& path);
void writeRaw(const std::string& path, const Bytes& bytes);
// The unpacked contents under the file's password, and back.
Bytes readUnpacked(const std::string& path, char selector);
void writeUnpacked(const std::string& path, char selector, const Bytes& contents);

// Where object `index` of the top level starts (its type field) and where its
// body starts, in unpacked contents.
struct ObjectPlace {
    std::size_t type;
    std::size_t body;
    std::size_t size;
};
std::vector<ObjectPlace> objectPlaces(const Bytes& contents);

// The fixed positions a sweep flips in a buffer of `size` bytes: spread over
// the whole file, more of them at its start where the counts and sizes are.
std::vector<std::size_t> sweepPositions(std::size_t size, int count);

// Mutations of unpacked contents.
void keepObjects(Bytes& contents, std::size_t count);  // announce and hold only the first `count`
void setType(Bytes& contents, std::size_t index, const char type[4]);
void setWidth(Bytes& contents, std::size_t index, int width);  // a bitmap's or RLE sprite's
int widthOf(const Bytes& contents, std::size_t index);

// Applies one mutation named on a command line to the datafile `in`, writing
// `out`:
//   flip-raw POS       flip every bit of byte POS of the stored file
//   cut-raw N          keep the first N bytes of the stored file
//   flip POS           the same in the unpacked contents
//   cut N              keep the first N bytes of the unpacked contents
//   keep N             keepObjects
//   type INDEX TYPE    setType
//   width INDEX W      setWidth
// Returns false for an unknown mutation.
bool mutate(const std::string& in, const std::string& out, const std::string& op, const std::vector<std::string>& args);

}  // namespace datafiledamage
