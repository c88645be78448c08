/*
 * Reads a file whole through the packfile layer in 16 KiB chunks, giving up once the bytes read
 * pass the caller's limit.
 */
#include "packread.h"

#include <allegro.h>

bool readWholePackfile(const char* name, const char* mode, std::size_t limit,
                       std::vector<unsigned char>& out) {
    out.clear();
    PACKFILE* f = pack_fopen(name, mode);
    if (!f) return false;
    unsigned char chunk[16384];
    long n;
    while ((n = pack_fread(chunk, sizeof chunk, f)) > 0) {
        out.insert(out.end(), chunk, chunk + n);
        if (out.size() > limit) break;
    }
    pack_fclose(f);
    return out.size() <= limit;
}
