// Makes and shows hall-of-fame files for the command-line tests that drive
// the real program:
//   hof_file_tool write PATH MODEID TOPSCORE [ARENASIZE BORDERS LIVES SPEED]
//       one full list of that mode and those settings (by default the Medium
//       arena, borders on, 3 lives, speed 2)
//   hof_file_tool lists PATH COUNT FIRSTMODEID
//       COUNT full lists of the mode ids FIRSTMODEID on (a large file, for
//       the saves that must survive a kill)
//   hof_file_tool dump PATH                    every list and row, one a line
// Exit code: 0, or the reader's code as a positive number.
#include "hiscore/file.h"
#include "hiscore/lists.h"

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void fillRows(HiscoreList* l, int mode, unsigned long top)
{
    for (int i = 0; i < HISCORE_ROWS; ++i) {
        l->entries[i].score = uint32_t(top - 10 * unsigned(i));
        l->entries[i].seconds = 60 + i;
        std::snprintf(l->entries[i].date, sizeof l->entries[i].date, "%02d.03.2003", i + 1);
        std::snprintf(l->entries[i].name, sizeof l->entries[i].name, "Player %d-%d", mode, i);
    }
}

int saveAndFree(const char* path)
{
    const bool ok = saveHiscores(path);
    freeHiscoreLists(hiscoreLists);
    hiscoreLists = nullptr;
    return ok ? 0 : 10;
}

}  // namespace

int main(int argc, char** argv)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    if ((argc == 5 || argc == 9) && std::strcmp(argv[1], "write") == 0) {
        const int mode = std::atoi(argv[3]);
        const bool keyed = argc == 9;
        hiscoreLists = addHiscoreList(mode, keyed ? std::atoi(argv[5]) : 1, keyed ? std::atoi(argv[6]) != 0 : true,
                                      keyed ? std::atoi(argv[7]) : 3, keyed ? std::atoi(argv[8]) : 2, nullptr);
        fillRows(hiscoreLists, mode, std::strtoul(argv[4], nullptr, 10));
        return saveAndFree(argv[2]);
    }
    if (argc == 5 && std::strcmp(argv[1], "lists") == 0) {
        const int count = std::atoi(argv[3]);
        const int first = std::atoi(argv[4]);
        for (int mode = first; mode < first + count; ++mode) {
            HiscoreList* l = addHiscoreList(mode, 1, true, 3, 2, hiscoreLists);
            if (!hiscoreLists)
                hiscoreLists = l;
            fillRows(l, mode, 100000 + (unsigned long)(mode)*7919 % 900000);
            // Names of letters drawn at random, so the file packs hardly smaller
            // than its lists: a save of it takes long enough to be killed in.
            for (HiscoreEntry& e : l->entries)
                for (std::size_t c = 0; c + 1 < sizeof e.name; ++c)
                    e.name[c] = char('a' + std::rand() % 26);
        }
        return saveAndFree(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) {
        const int code = loadHiscores(argv[2]);
        for (const HiscoreList* l = hiscoreLists; l; l = l->next) {
            std::printf("list %d %d %d %d %d\n", l->modeId, l->arenaSize, l->borders ? 1 : 0, l->lives, l->speed);
            for (const HiscoreEntry& e : l->entries)
                std::printf("%u %d %d %d %s %s\n", e.score, e.reserved1, e.reserved2, e.seconds, e.date, e.name);
        }
        freeHiscoreLists(hiscoreLists);
        return -code;
    }
    std::fprintf(stderr, "usage: hof_file_tool write PATH MODEID TOPSCORE [ARENASIZE BORDERS LIVES SPEED] |"
                         " lists PATH COUNT FIRSTMODEID | dump PATH\n");
    return 2;
}
