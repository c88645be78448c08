// The statistics record over any bytes: a record is taken whole or not at
// all, and what is taken is a terminated date and a clock within its units.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "stats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Statistics before = statistics;
    if (takeStatistics(data, size)) {
        if (std::memchr(statistics.sinceDate, 0, sizeof statistics.sinceDate) == nullptr)
            abort();
        if (statistics.minutes < 0 || statistics.minutes > 59)
            abort();
        if (statistics.seconds < 0 || statistics.seconds > 59)
            abort();
        formatDate(statistics.sinceDate);
    } else if (std::memcmp(&before, &statistics, sizeof statistics) != 0) {
        abort();
    }
    statistics = before;
    return 0;
}
