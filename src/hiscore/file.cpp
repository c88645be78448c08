// The hall-of-fame file: its byte layout, and reading and writing it through
// the game library's packed files under the hall-of-fame password.
#include "hiscore/file.h"

#include "hiscore/lists.h"
#include "packedfile.h"

#include <allegro.h>

#include <LogFile.h>
#include <file.h>
#include <platform/platform.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

const char TAG[11] = {'t', 'a', 'r', 'n', 'i', 'x', '.', 'h', 'o', 'f', '\0'};
const char* const GAME_FILE = "hiscores.dat";

// The getDataPassword selector of the hall-of-fame password.
constexpr char PASSWORD = 'h';

// --- the layout ------------------------------------------------------------

void put8(std::vector<unsigned char>& out, unsigned v) { out.push_back(static_cast<unsigned char>(v)); }
void put16(std::vector<unsigned char>& out, uint32_t v)
{
    put8(out, v & 0xFF);
    put8(out, (v >> 8) & 0xFF);
}
void put32(std::vector<unsigned char>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A text field: the text up to its zero, zeros after it.
void putText(std::vector<unsigned char>& out, const char* text, std::size_t width)
{
    const void* zero = std::memchr(text, '\0', width - 1);
    const std::size_t n = zero ? std::size_t(static_cast<const char*>(zero) - text) : width - 1;
    out.insert(out.end(), text, text + n);
    out.insert(out.end(), width - n, 0);
}

uint32_t get16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t get32(const unsigned char* p) { return get16(p) | get16(p + 2) << 16; }

// A field without a zero within its width is cut at its last byte.
void getText(char* text, const unsigned char* p, std::size_t width)
{
    std::memcpy(text, p, width);
    text[width - 1] = '\0';
}

void putRow(std::vector<unsigned char>& out, const HiscoreEntry& row)
{
    put32(out, row.score);
    put16(out, uint32_t(row.reserved1) & 0xFFFF);
    put16(out, uint32_t(row.reserved2) & 0xFFFF);
    put16(out, uint32_t(row.seconds) & 0xFFFF);
    putText(out, row.date, HISCORE_DATE_SIZE);
    putText(out, row.name, HISCORE_NAME_SIZE);
}

void getRow(HiscoreEntry& row, const unsigned char* p)
{
    row.score = get32(p);
    row.reserved1 = int32_t(get16(p + 4));
    row.reserved2 = int32_t(get16(p + 6));
    row.seconds = int32_t(get16(p + 8));
    getText(row.date, p + 10, HISCORE_DATE_SIZE);
    getText(row.name, p + 21, HISCORE_NAME_SIZE);
}

void getList(HiscoreList& list, const unsigned char* p, int version)
{
    std::size_t rows;
    if (version == 10) {
        list.modeId = p[0];
        list.lives = p[1];
        list.speed = p[2];
        list.arenaSize = p[3];
        list.borders = p[4] != 0;
        rows = 5;
    } else {
        list.modeId = int(get16(p));
        list.lives = int(get16(p + 2));
        list.speed = int(get16(p + 4));
        list.arenaSize = int(get16(p + 6));
        list.borders = p[8] != 0;
        rows = 9;
    }
    for (int i = 0; i < HISCORE_ROWS; ++i)
        getRow(list.entries[i], p + rows + i * HISCORE_ROW_SIZE);
    list.next = nullptr;
}

std::size_t listSize(int version) { return version == 10 ? HISCORE_LIST_SIZE_V10 : HISCORE_LIST_SIZE_V11; }

// --- the packed file -------------------------------------------------------

// The lists as they go into `fileName`; false (logged) when they may not be
// saved there.
bool bytesToSave(const char* fileName, std::vector<unsigned char>& bytes)
{
    vemo::logInfo(std::string("Saving high-scores lists to ") + fileName + ".");
    if (!serializeHiscores(hiscoreLists, uint32_t(std::time(nullptr)), bytes)) {
        vemo::logError(std::string("Too many high-scores lists to save to ") + fileName + ".");
        return false;
    }
    return true;
}

void logUnableToWrite(const char* fileName)
{
    vemo::logError(std::string("Unable to open ") + fileName + " for writing.");
}

}  // namespace

bool serializeHiscores(const HiscoreList* head, uint32_t saveTime, std::vector<unsigned char>& out)
{
    std::size_t count = 0;
    for (const HiscoreList* l = head; l; l = l->next)
        ++count;
    if (count > HISCORE_MAX_LISTS)
        return false;
    std::vector<unsigned char> bytes(TAG, TAG + sizeof TAG);
    bytes.reserve(HISCORE_HEADER_SIZE + count * HISCORE_LIST_SIZE_V11);
    put32(bytes, saveTime);
    put8(bytes, 0);
    put8(bytes, HISCORE_VERSION);
    put16(bytes, uint32_t(count));
    for (const HiscoreList* l = head; l; l = l->next) {
        put16(bytes, uint32_t(l->modeId) & 0xFFFF);
        put16(bytes, uint32_t(l->lives) & 0xFFFF);
        put16(bytes, uint32_t(l->speed) & 0xFFFF);
        put16(bytes, uint32_t(l->arenaSize) & 0xFFFF);
        put8(bytes, l->borders ? 1 : 0);
        for (const HiscoreEntry& row : l->entries)
            putRow(bytes, row);
    }
    out.swap(bytes);
    return true;
}

int parseHiscores(const unsigned char* data, std::size_t size, HiscoreList** head)
{
    if (size < sizeof TAG || std::memcmp(data, TAG, sizeof TAG) != 0)
        return HISCORE_NOT_HOF;
    if (size < HISCORE_HEADER_SIZE)
        return HISCORE_NOT_HOF;
    const int version = data[16];
    if (version != 10 && version != 11)
        return HISCORE_BAD_VERSION;
    const std::size_t count = get16(data + 17);
    const std::size_t each = listSize(version);

    HiscoreList* last = *head;
    while (last && last->next)
        last = last->next;
    std::size_t at = HISCORE_HEADER_SIZE;
    for (std::size_t i = 0; i < count; ++i) {
        // The count is only believed as far as the data go: a list is taken
        // whole or not at all.
        if (size - at < each)
            return HISCORE_NOT_HOF;
        HiscoreList* list = new HiscoreList;
        getList(*list, data + at, version);
        at += each;
        if (last)
            last->next = list;
        else
            *head = list;
        last = list;
    }
    // Our writer ends the data with the last counted list; anything after it
    // means the count itself was damaged, and the lists beyond it are real.
    return at == size ? HISCORE_LOAD_OK : HISCORE_NOT_HOF;
}

int loadHiscores(const char* fileName)
{
    const std::string path = vemo::fixFileName(fileName);
    std::vector<unsigned char> bytes;
    int result = HISCORE_CANNOT_OPEN;
    if (!vemo::platform::fileFacts(path).otherThanRegular()) {
        // In force from just before the file is opened until just after it
        // is closed, whichever way this leaves, so later files without a
        // password (the statistics) are never read with it.
        PackfilePassword password(PASSWORD);
        std::unique_ptr<PACKFILE, int (*)(PACKFILE*)> f(pack_fopen(path.c_str(), F_READ_PACKED), pack_fclose);
        if (f) {
            result = HISCORE_LOAD_OK;
            // The header says how much follows; read no more than that, and
            // let a count that promises more than the file holds end early.
            bytes.resize(HISCORE_HEADER_SIZE);
            long got = pack_fread(bytes.data(), long(bytes.size()), f.get());
            bytes.resize(got > 0 ? std::size_t(got) : 0);
            if (bytes.size() == HISCORE_HEADER_SIZE && (bytes[16] == 10 || bytes[16] == 11)) {
                const std::size_t wanted = get16(&bytes[17]) * listSize(bytes[16]);
                const std::size_t chunk = 64 * 1024;
                std::size_t have = 0;
                while (have < wanted) {
                    const std::size_t n = std::min(chunk, wanted - have);
                    bytes.resize(HISCORE_HEADER_SIZE + have + n);
                    got = pack_fread(&bytes[HISCORE_HEADER_SIZE + have], long(n), f.get());
                    have += got > 0 ? std::size_t(got) : 0;
                    if (got != long(n))
                        break;
                }
                bytes.resize(HISCORE_HEADER_SIZE + have);
                // One byte past the counted lists is enough to tell the
                // parser that the count is short of what the file holds.
                if (have == wanted) {
                    unsigned char more;
                    if (pack_fread(&more, 1, f.get()) == 1)
                        bytes.push_back(more);
                }
            }
        }
    }
    if (result == HISCORE_LOAD_OK)
        result = parseHiscores(bytes.data(), bytes.size(), &hiscoreLists);
    if (result != HISCORE_LOAD_OK)
        vemo::logWarning("Failed to load hiscores.dat.");
    return result;
}

bool saveHiscores(const char* fileName)
{
    std::vector<unsigned char> bytes;
    if (!bytesToSave(fileName, bytes))
        return false;
    if (savePackedFile(vemo::fixFileName(fileName), fileName, bytes, PASSWORD))
        return true;
    logUnableToWrite(fileName);
    return false;
}

int saveHiscoresPair(const char* file1, const char* file2)
{
    std::vector<unsigned char> bytes1, bytes2;
    if (!bytesToSave(file1, bytes1))
        return HISCORE_PAIR_FAILED_1;
    // One file under two names (a link, "./a.dat") is written once.
    if (vemo::platform::sameFile(vemo::fixFileName(file1), vemo::fixFileName(file2)))
        return saveHiscores(file2) ? HISCORE_PAIR_SAVED : HISCORE_PAIR_FAILED_1;
    if (!bytesToSave(file2, bytes2))
        return HISCORE_PAIR_FAILED_2;
    PackedFileSave save1(vemo::fixFileName(file1), file1, bytes1, PASSWORD);
    PackedFileSave save2(vemo::fixFileName(file2), file2, bytes2, PASSWORD);
    if (!save1.prepare()) {
        logUnableToWrite(file1);
        return HISCORE_PAIR_FAILED_1;
    }
    if (!save2.prepare()) {
        logUnableToWrite(file2);
        return HISCORE_PAIR_FAILED_2;
    }
    if (!save1.commit()) {
        logUnableToWrite(file1);
        return HISCORE_PAIR_FAILED_1;
    }
    if (!save2.commit()) {
        logUnableToWrite(file2);
        return HISCORE_PAIR_ONLY_1;
    }
    return HISCORE_PAIR_SAVED;
}

void initHiscores()
{
    vemo::logInfo("Initialising high-scores lists.");
    freeHiscoreLists(hiscoreLists);
    hiscoreLists = nullptr;
    if (loadHiscores(GAME_FILE) != HISCORE_LOAD_OK) {
        const std::string path = vemo::fixFileName(GAME_FILE);
        if (vemo::platform::fileFacts(path).otherThanRegular())
            vemo::logWarning(std::string(GAME_FILE) + " is not a regular file; it is left as it is.");
        else if (exists(path.c_str()))
            vemo::keepFileAside(path, GAME_FILE, vemo::Aside::Move);
    }
}
