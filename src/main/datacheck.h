#pragma once
// The library's datafile loader trusts the sizes written in the file: a
// datafile cut short (an interrupted copy, a full disk) makes it write past
// its buffers and take the whole program down. So the game first walks the
// file's object list itself and hands the library only files whose every
// object is there in full.
#include <allegro.h>

#include <cstddef>

namespace protectedload {

// True when `data` (a datafile as the packfile layer reads it: magic, object
// count, objects) holds every object it announces, properties included.
bool datafileIsWhole(const unsigned char* data, std::size_t size);

// Reads `file` under the current packfile password and checks it with
// datafileIsWhole.
bool datafileIsWhole(const char* file);

// load_datafile for the game's protected datafiles: null for a file that is
// not whole, as the library gives for one that is missing or damaged. It
// keeps the library's name so that the set-up's checks read as they always
// have.
DATAFILE* load_datafile(const char* file);

}  // namespace protectedload
