// The datafile walk over any bytes: it must stay inside them whatever sizes,
// counts and contents they announce, since it is what stands between a
// damaged datafile and the library's loader. The first byte chooses which of
// the game's files the rest is checked as (or none).
#include <cstddef>
#include <cstdint>

#include "main/datacheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const names[] = {"", "sprites.dat", "sprites2.dat", "textures.dat", "fonts.dat", "sfx.dat"};
    if (size < 1)
        return 0;
    static const protectedload::DatafileLayout none;
    const protectedload::DatafileLayout* layout = protectedload::layoutFor(names[data[0] % 6]);
    protectedload::datafileIsSound(data + 1, size - 1, layout ? *layout : none);
    return 0;
}
