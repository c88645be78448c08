#pragma once
// Reading a whole file through the library's packfile layer, so that the
// checks that stand before its loaders see exactly the bytes they will read.
#include <cstddef>
#include <vector>

// The bytes of `name` opened in packfile mode `mode` (F_READ, F_READ_PACKED)
// under the current password. False when it cannot be opened or holds more
// than `limit` bytes.
bool readWholePackfile(const char* name, const char* mode, std::size_t limit,
                       std::vector<unsigned char>& out);
