// The hall-of-fame reader over any bytes: it must neither crash nor keep a
// partial list, and whatever it keeps must survive being written and read
// back unchanged, since the game saves what it loaded.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hiscore/file.h"
#include "hiscore/lists.h"

namespace {

int countLists(const HiscoreList* l)
{
    int n = 0;
    for (; l; l = l->next)
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HiscoreList* first = nullptr;
    parseHiscores(data, size, &first);

    std::vector<unsigned char> bytes;
    if (serializeHiscores(first, 0, bytes)) {
        HiscoreList* second = nullptr;
        if (parseHiscores(bytes.data(), bytes.size(), &second) != HISCORE_LOAD_OK)
            abort();
        if (countLists(first) != countLists(second))
            abort();
        for (const HiscoreList *a = first, *b = second; a; a = a->next, b = b->next) {
            if (a->modeId != b->modeId || a->lives != b->lives || a->speed != b->speed ||
                a->arenaSize != b->arenaSize || a->borders != b->borders)
                abort();
            for (int r = 0; r < HISCORE_ROWS; ++r) {
                const HiscoreEntry& x = a->entries[r];
                const HiscoreEntry& y = b->entries[r];
                if (x.score != y.score || x.reserved1 != y.reserved1 || x.reserved2 != y.reserved2 ||
                    x.seconds != y.seconds || std::strcmp(x.date, y.date) != 0 || std::strcmp(x.name, y.name) != 0)
                    abort();
            }
        }
        freeHiscoreLists(second);
    }
    freeHiscoreLists(first);
    return 0;
}
