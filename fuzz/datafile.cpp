// The datafile walk over any bytes: it must stay inside them whatever sizes
// and counts they announce, since it is what stands between a damaged
// datafile and the library's loader.
#include <cstdint>

#include "main/datacheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    protectedload::datafileIsWhole(data, size);
    return 0;
}
