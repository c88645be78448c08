// The hall-of-fame lists in memory and the merge of two files.
#include "hiscore/lists.h"

#include "hiscore/file.h"

#include <timeutil.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>

HiscoreList* hiscoreLists = nullptr;

namespace {

bool sameRow(const HiscoreEntry& a, const HiscoreEntry& b)
{
    return a.score == b.score && a.seconds == b.seconds && std::strncmp(a.date, b.date, HISCORE_DATE_SIZE) == 0 &&
           std::strncmp(a.name, b.name, HISCORE_NAME_SIZE) == 0;
}

HiscoreList* lastList(HiscoreList* head)
{
    while (head && head->next)
        head = head->next;
    return head;
}

using ListKey = std::tuple<int, int, bool, int, int>;

ListKey keyOf(const HiscoreList& l) { return ListKey(l.modeId, l.arenaSize, l.borders, l.lives, l.speed); }

// Every list of `src` merged into the list of the same key in the chain at
// `*dst`, which gets a new list for a key it lacks. The lists of `*dst` are
// looked up by key, the first of a key as findHiscoreList finds it, and new
// ones go after the last: walking the chain for each list would make a merge
// of two big files take minutes.
void mergeChainInto(HiscoreList** dst, const HiscoreList* src)
{
    std::map<ListKey, HiscoreList*> byKey;
    HiscoreList* last = nullptr;
    for (HiscoreList* d = *dst; d; d = d->next) {
        byKey.emplace(keyOf(*d), d);
        last = d;
    }
    for (const HiscoreList* s = src; s; s = s->next) {
        HiscoreList*& d = byKey[keyOf(*s)];
        if (!d) {
            d = addHiscoreList(s->modeId, s->arenaSize, s->borders, s->lives, s->speed, last);
            if (!*dst)
                *dst = d;
            last = d;
        }
        mergeHiscoreList(d, s);
    }
}

std::size_t countLists(const HiscoreList* head)
{
    std::size_t n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}

}  // namespace

void clearHiscoreEntry(HiscoreEntry& row)
{
    std::memset(&row, 0, sizeof row);
    std::strcpy(row.date, "N/A");
    std::strcpy(row.name, "N/A");
}

HiscoreList* findHiscoreList(int modeId, int arenaSize, bool borders, int lives, int speed, HiscoreList* head)
{
    for (HiscoreList* l = head; l; l = l->next) {
        if (l->modeId == modeId && l->arenaSize == arenaSize && l->borders == borders && l->lives == lives &&
            l->speed == speed)
            return l;
    }
    return nullptr;
}

HiscoreList* addHiscoreList(int modeId, int arenaSize, bool borders, int lives, int speed, HiscoreList* head)
{
    HiscoreList* list = new HiscoreList;
    list->modeId = modeId;
    list->lives = lives;
    list->speed = speed;
    list->arenaSize = arenaSize;
    list->borders = borders;
    for (HiscoreEntry& row : list->entries)
        clearHiscoreEntry(row);
    list->next = nullptr;
    if (HiscoreList* last = lastList(head))
        last->next = list;
    return list;
}

void freeHiscoreLists(HiscoreList* head)
{
    while (head) {
        HiscoreList* next = head->next;
        delete head;
        head = next;
    }
}

void enterHiscoreRow(HiscoreList* list, int rank, uint32_t score, int seconds)
{
    if (!list || rank < 0 || rank >= HISCORE_ROWS)
        return;
    HiscoreEntry* rows = list->entries;
    // The new row keeps the reserved words of the row that stood at its place.
    const int32_t reserved1 = rows[rank].reserved1;
    const int32_t reserved2 = rows[rank].reserved2;
    for (int i = HISCORE_ROWS - 2; i >= rank; --i)
        rows[i + 1] = rows[i];
    HiscoreEntry& row = rows[rank];
    row.score = score;
    row.seconds = seconds;
    row.reserved1 = reserved1;
    row.reserved2 = reserved2;
    const std::string today = vemo::getDateTime("%d.%m.%Y");
    std::strncpy(row.date, today.c_str(), HISCORE_DATE_SIZE - 1);
    row.date[HISCORE_DATE_SIZE - 1] = '\0';
}

void mergeHiscoreList(HiscoreList* dst, const HiscoreList* src)
{
    if (!dst || !src || dst == src)
        return;
    HiscoreEntry* rows = dst->entries;
    for (const HiscoreEntry& e : src->entries) {
        if (e.score <= rows[HISCORE_ROWS - 1].score)
            continue;
        bool present = false;
        for (const HiscoreEntry& r : dst->entries)
            present = present || sameRow(r, e);
        if (present)
            continue;
        int j = HISCORE_ROWS - 2;
        while (j >= 0 && e.score > rows[j].score) {
            rows[j + 1] = rows[j];
            --j;
        }
        rows[j + 1] = e;
    }
}

int mergeHiscoreFiles(const char* file1, const char* file2)
{
    freeHiscoreLists(hiscoreLists);
    hiscoreLists = nullptr;
    int r = loadHiscores(file1);
    HiscoreList* a = hiscoreLists;
    hiscoreLists = nullptr;
    if (r != 0) {
        freeHiscoreLists(a);
        return r;
    }
    r = loadHiscores(file2);
    if (r != 0) {
        freeHiscoreLists(a);
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
        return r - 3;
    }
    // B first takes A's rows, then A (with the keys only B had) takes B's:
    // both end with the same lists, B's keys first.
    try {
        mergeChainInto(&a, hiscoreLists);
        mergeChainInto(&hiscoreLists, a);
    } catch (...) {
        freeHiscoreLists(a);
        throw;
    }
    freeHiscoreLists(a);

    if (countLists(hiscoreLists) > HISCORE_MAX_LISTS)
        return MERGE_TOO_MANY_LISTS;
    switch (saveHiscoresPair(file1, file2)) {
    case HISCORE_PAIR_SAVED: return 0;
    case HISCORE_PAIR_FAILED_1: return MERGE_WRITE_FAILED_1;
    case HISCORE_PAIR_ONLY_1: return MERGE_ONLY_FILE1_WRITTEN;
    default: return MERGE_WRITE_FAILED_2;
    }
}
