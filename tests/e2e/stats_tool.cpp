// Shows a statistics file the way the game reads it, for the tests that
// drive the real program:
//   e2e_stats_tool PATH   ->  "games H:M:S longest date" on one line
//   e2e_stats_tool write PATH GAMES   a version-3 file of GAMES games since 01.02.2003
// Exit code 1 when the game would not take the file (or it was not written).
#include "stats.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "write") {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        const unsigned games = unsigned(std::strtoul(argv[3], nullptr, 10));
        const unsigned char record[22] = {3,
                                          '0',
                                          '1',
                                          '.',
                                          '0',
                                          '2',
                                          '.',
                                          '2',
                                          '0',
                                          '0',
                                          '3',
                                          0,
                                          static_cast<unsigned char>(games & 0xFF),
                                          static_cast<unsigned char>((games >> 8) & 0xFF)};
        PACKFILE* f = pack_fopen(argv[2], "wp");
        if (!f)
            return 1;
        pack_fwrite(record, sizeof record, f);
        return pack_fclose(f) == 0 ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_stats_tool PATH | e2e_stats_tool write PATH GAMES\n");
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
    std::printf("%u %u:%d:%d %u %s\n", statistics.gamesPlayed, statistics.hours, statistics.minutes, statistics.seconds,
                statistics.longestGame, statistics.sinceDate);
    return 0;
}
