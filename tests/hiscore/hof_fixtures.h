// Lists and files for the hall-of-fame tests.
#pragma once

#include "hiscore/lists.h"

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tempdir.h"

// Row i of a list whose every field tells which list and row it is.
inline HiscoreEntry testRow(uint32_t score, int seconds, const char* date, const char* name, int32_t reserved1 = 0,
                            int32_t reserved2 = 0)
{
    HiscoreEntry e;
    clearHiscoreEntry(e);
    e.score = score;
    e.seconds = seconds;
    e.reserved1 = reserved1;
    e.reserved2 = reserved2;
    std::snprintf(e.date, sizeof e.date, "%s", date);
    std::snprintf(e.name, sizeof e.name, "%s", name);
    return e;
}

// A full list of key (modeId, arenaSize, borders, lives, speed) whose scores
// run down from `top` in steps of 10.
inline HiscoreList* fullList(int modeId, int arenaSize, bool borders, int lives, int speed, uint32_t top,
                             HiscoreList* head = nullptr)
{
    HiscoreList* l = addHiscoreList(modeId, arenaSize, borders, lives, speed, head);
    for (int i = 0; i < HISCORE_ROWS; ++i) {
        const std::string name = "P" + std::to_string(modeId) + "-" + std::to_string(i);
        l->entries[i] = testRow(top - 10 * uint32_t(i), 100 + i, "07.03.2003", name.c_str(), 1000 + i, 2000 + i);
    }
    return l;
}

inline bool sameEntry(const HiscoreEntry& a, const HiscoreEntry& b)
{
    return a.score == b.score && a.seconds == b.seconds && a.reserved1 == b.reserved1 && a.reserved2 == b.reserved2 &&
           std::strcmp(a.date, b.date) == 0 && std::strcmp(a.name, b.name) == 0;
}

inline bool sameList(const HiscoreList& a, const HiscoreList& b)
{
    if (a.modeId != b.modeId || a.lives != b.lives || a.speed != b.speed || a.arenaSize != b.arenaSize ||
        a.borders != b.borders)
        return false;
    for (int i = 0; i < HISCORE_ROWS; ++i)
        if (!sameEntry(a.entries[i], b.entries[i]))
            return false;
    return true;
}

inline bool sameChain(const HiscoreList* a, const HiscoreList* b)
{
    for (; a && b; a = a->next, b = b->next)
        if (!sameList(*a, *b))
            return false;
    return !a && !b;
}

inline int chainLength(const HiscoreList* l)
{
    int n = 0;
    for (; l; l = l->next)
        ++n;
    return n;
}

// A deep copy of a chain.
inline HiscoreList* copyChain(const HiscoreList* l)
{
    HiscoreList* head = nullptr;
    HiscoreList** tail = &head;
    for (; l; l = l->next) {
        *tail = new HiscoreList(*l);
        (*tail)->next = nullptr;
        tail = &(*tail)->next;
    }
    return head;
}

// A private folder for one test's files, removed with it.
using TempDir = testsupport::TempDir;

// In one read: some files of the tests hold tens of megabytes.
inline std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size < 0)
        return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The game library without a display, for packed files.
inline void startPackfiles()
{
    static bool started = false;
    if (!started) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        started = true;
    }
}

// --- bytes of the file's layout, written by the test's own hand ----------

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& b, uint32_t v)
{
    b.push_back(v & 0xFF);
    b.push_back(v >> 8 & 0xFF);
}
inline void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void putText(Bytes& b, const char* text, std::size_t width)
{
    std::size_t n = std::strlen(text);
    b.insert(b.end(), text, text + n);
    b.insert(b.end(), width - n, 0);
}

inline Bytes header(int version, uint32_t count)
{
    Bytes b = {'t', 'a', 'r', 'n', 'i', 'x', '.', 'h', 'o', 'f', 0};
    put32(b, 0xDEADBEEF);  // time: never looked at
    b.push_back(0x5A);     // reserved byte: skipped
    b.push_back(static_cast<unsigned char>(version));
    put16(b, count);
    return b;
}

// A version-10 file of two lists, as older releases wrote it. Keys (modeId,
// lives, speed, arenaSize, borders, the last any nonzero): 3, 1, 4, 2, 7 and
// 1, 3, 2, 4, 0. Row i of each: score 1000 - i, reserved words 0x0100 + i
// and 0x0200 + i, 300 + i seconds, "24.12.1999", "Old i".
inline Bytes version10Bytes()
{
    Bytes v10 = header(10, 2);
    for (const Bytes& key : {Bytes{3, 1, 4, 2, 7}, Bytes{1, 3, 2, 4, 0}}) {
        v10.insert(v10.end(), key.begin(), key.end());
        for (int i = 0; i < 20; ++i) {
            put32(v10, 1000 - i);
            put16(v10, 0x0100 + i);
            put16(v10, 0x0200 + i);
            put16(v10, 300 + i);
            putText(v10, "24.12.1999", 11);
            putText(v10, ("Old " + std::to_string(i)).c_str(), 30);
        }
    }
    return v10;
}

// --- tests on real files --------------------------------------------------

#include "Application.h"
#include "hiscore/file.h"
#include "platform/platform.h"
#include "main/password.h"

#include <gtest/gtest.h>

// The game's own folder, where every name it resolves lands, moved into a
// folder of the test's while it lives: test cases run side by side as
// processes of one executable, and must not share "hiscores.dat".
class GameFolderIn {
public:
    explicit GameFolderIn(const std::string& folder)
    {
        vemo::platform::fakeExecutablePath(folder + "/tarnix");
        vemo::Application::instance().rereadExeFileName();
    }
    ~GameFolderIn()
    {
        vemo::platform::useRealExecutablePath();
        vemo::Application::instance().rereadExeFileName();
    }
    GameFolderIn(const GameFolderIn&) = delete;
    GameFolderIn& operator=(const GameFolderIn&) = delete;
};

// A private folder, the game library for packed files, and `hiscoreLists`
// empty before and after each test.
class HallOfFameFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        startPackfiles();
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
    }
    void TearDown() override
    {
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
    }

    // Saves a copy of `lists` (which stay the caller's) to `path`.
    bool save(const HiscoreList* lists, const std::string& path)
    {
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = copyChain(lists);
        const bool ok = saveHiscores(path.c_str());
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
        return ok;
    }

    // Loads `path` into a fresh chain and hands it over.
    int load(const std::string& path, HiscoreList** lists)
    {
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
        const int code = loadHiscores(path.c_str());
        *lists = hiscoreLists;
        hiscoreLists = nullptr;
        return code;
    }

    // A packed file under the hall-of-fame password holding `bytes`.
    static void writeProtected(const std::string& path, const std::vector<unsigned char>& bytes)
    {
        packfile_password(getDataPassword('h'));
        PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
        ASSERT_NE(f, nullptr);
        pack_fwrite(bytes.data(), long(bytes.size()), f);
        pack_fclose(f);
        packfile_password(nullptr);
    }

    TempDir dir;
};
