// Shows a statistics file the way the game reads it, for the tests that
// drive the real program:
//   e2e_stats_tool PATH   ->  "games H:M:S longest date" on one line
// Exit code 1 when the game would not take the file.
#include "stats.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_stats_tool PATH\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    PACKFILE* f = pack_fopen(argv[1], "rp");
    if (!f)
        return 1;
    unsigned char record[64];
    const long got = pack_fread(record, sizeof record, f);
    pack_fclose(f);
    if (!takeStatistics(record, got < 0 ? 0 : std::size_t(got)))
        return 1;
    std::printf("%u %u:%d:%d %u %s\n", statistics.gamesPlayed, statistics.hours, statistics.minutes,
                statistics.seconds, statistics.longestGame, statistics.sinceDate);
    return 0;
}
