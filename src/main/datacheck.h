#pragma once
// The library's datafile loader trusts every size and count written in the
// file: a datafile cut short or damaged makes it write past its buffers, and
// the game takes its objects by index without asking their type. So the game
// first walks the file itself and hands the library only files that hold
// every object the game reads, of the type it is read as, with contents that
// match their own sizes.
#include <allegro.h>

#include <cstddef>
#include <vector>

namespace protectedload {

enum class ObjectKind { RleSprite, Bitmap, Font, Palette, Sample };

// `count` objects of one kind, one after another. A width or height of 0
// takes any size above 0.
struct ObjectRun {
    int count;
    ObjectKind kind;
    int width = 0;
    int height = 0;
};
using DatafileLayout = std::vector<ObjectRun>;

// What the game reads from its datafile `file` (matched by the file's own
// name: "sprites.dat", "fonts.dat", ...); null for a file it does not know.
const DatafileLayout* layoutFor(const char* file);

// True when `data` (a datafile as the packfile layer reads it: magic, object
// count, objects) holds every object it announces in full, each object of a
// type the library interprets is sound inside, and its first objects are
// those of `layout`.
bool datafileIsSound(const unsigned char* data, std::size_t size, const DatafileLayout& layout);

// Reads `file` under the current packfile password and checks it with
// datafileIsSound against layoutFor(file). A file that is no regular file is
// not sound, and is never opened.
bool datafileIsSound(const char* file);

// The library's loader behind the check: null for a file that is not sound,
// as the library gives for one that is missing or damaged.
DATAFILE* loadCheckedDatafile(const char* file);

}  // namespace protectedload
