// The byte layout of the hall-of-fame file, without the game library: what
// the writer puts where, and what the reader makes of every kind of input.
#include "hof_fixtures.h"

#include "hiscore/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t u16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// The bytes of a chain that the writer accepts.
Bytes serialized(const HiscoreList* lists)
{
    Bytes b;
    EXPECT_TRUE(serializeHiscores(lists, 0, b));
    return b;
}

// Two lists whose key fields all differ from each other and between lists.
HiscoreList* twoLists()
{
    HiscoreList* a = fullList(3, 2, true, 1, 4, 90000);  // modeId 3, arenaSize 2, lives 1, speed 4
    fullList(1, 4, false, 3, 2, 5000, a);
    a->entries[0].reserved1 = 0x1234;
    a->entries[0].reserved2 = 0xBEEF;
    return a;
}

TEST(HiscoreLayout, HeaderAndKeyFieldsStandWhereTheFormatSays)
{
    HiscoreList* lists = twoLists();
    Bytes b;
    ASSERT_TRUE(serializeHiscores(lists, 0x01020304, b));
    ASSERT_EQ(b.size(), 19u + 2 * 1029u);
    EXPECT_EQ(std::memcmp(b.data(), "tarnix.hof\0", 11), 0);
    EXPECT_EQ(u32(b, 11), 0x01020304u);
    EXPECT_EQ(b[16], 11);
    EXPECT_EQ(u16(b, 17), 2u);
    // The file keeps the key as modeId, lives, speed, arenaSize, borders.
    EXPECT_EQ(u16(b, 19 + 0), 3u);
    EXPECT_EQ(u16(b, 19 + 2), 1u);
    EXPECT_EQ(u16(b, 19 + 4), 4u);
    EXPECT_EQ(u16(b, 19 + 6), 2u);
    EXPECT_EQ(b[19 + 8], 1);
    const std::size_t second = 19 + 1029;
    EXPECT_EQ(u16(b, second + 0), 1u);
    EXPECT_EQ(u16(b, second + 2), 3u);
    EXPECT_EQ(u16(b, second + 4), 2u);
    EXPECT_EQ(u16(b, second + 6), 4u);
    EXPECT_EQ(b[second + 8], 0);
    freeHiscoreLists(lists);
}

TEST(HiscoreLayout, RowFieldsStandWhereTheFormatSays)
{
    HiscoreList* l = addHiscoreList(0, 0, false, 3, 2, nullptr);
    l->entries[0] = testRow(0xA1B2C3D4, 0x3344, "07.03.2003", "Ada", 0x1122, 0x5566);
    l->entries[1] = testRow(7, 70000, "N/A", "");  // seconds beyond 16 bits
    Bytes b;
    ASSERT_TRUE(serializeHiscores(l, 0, b));
    const std::size_t r = 19 + 9;
    EXPECT_EQ(u32(b, r + 0), 0xA1B2C3D4u);
    EXPECT_EQ(u16(b, r + 4), 0x1122u);
    EXPECT_EQ(u16(b, r + 6), 0x5566u);
    EXPECT_EQ(u16(b, r + 8), 0x3344u);
    EXPECT_EQ(std::memcmp(&b[r + 10], "07.03.2003\0", 11), 0);
    EXPECT_EQ(std::memcmp(&b[r + 21], "Ada\0", 4), 0);
    EXPECT_EQ(u16(b, r + 51 + 8), 70000u % 65536u);
    freeHiscoreLists(l);
}

TEST(HiscoreLayout, WhatIsWrittenReadsBackTheSame)
{
    HiscoreList* lists = twoLists();
    // The widths of the file: 16-bit fields come back without sign.
    lists->entries[0].reserved1 = 0xFFFF;
    Bytes b;
    ASSERT_TRUE(serializeHiscores(lists, 0, b));
    HiscoreList* read = nullptr;
    EXPECT_EQ(parseHiscores(b.data(), b.size(), &read), HISCORE_LOAD_OK);
    EXPECT_TRUE(sameChain(read, lists));
    EXPECT_EQ(read->entries[0].reserved1, 0xFFFF);
    freeHiscoreLists(read);
    freeHiscoreLists(lists);
}

TEST(HiscoreLayout, NoListsIsTheBareHeader)
{
    Bytes b;
    ASSERT_TRUE(serializeHiscores(nullptr, 0, b));
    EXPECT_EQ(b.size(), 19u);
    HiscoreList* read = nullptr;
    EXPECT_EQ(parseHiscores(b.data(), b.size(), &read), HISCORE_LOAD_OK);
    EXPECT_EQ(read, nullptr);
}

TEST(HiscoreLayout, AVersion10FileIsReadAndWrittenBackAsVersion11)
{
    const Bytes v10 = version10Bytes();
    ASSERT_EQ(v10.size(), 19u + 2 * 1025u);

    HiscoreList* read = nullptr;
    ASSERT_EQ(parseHiscores(v10.data(), v10.size(), &read), HISCORE_LOAD_OK);
    ASSERT_EQ(chainLength(read), 2);
    EXPECT_EQ(read->modeId, 3);
    EXPECT_EQ(read->lives, 1);
    EXPECT_EQ(read->speed, 4);
    EXPECT_EQ(read->arenaSize, 2);
    EXPECT_TRUE(read->borders);
    EXPECT_EQ(read->next->modeId, 1);
    EXPECT_EQ(read->next->lives, 3);
    EXPECT_EQ(read->next->speed, 2);
    EXPECT_EQ(read->next->arenaSize, 4);
    EXPECT_FALSE(read->next->borders);
    EXPECT_EQ(read->entries[5].score, 995u);
    EXPECT_EQ(read->entries[5].reserved1, 0x0105);
    EXPECT_EQ(read->entries[5].reserved2, 0x0205);
    EXPECT_EQ(read->entries[5].seconds, 305);
    EXPECT_STREQ(read->entries[5].date, "24.12.1999");
    EXPECT_STREQ(read->entries[5].name, "Old 5");

    Bytes v11;
    ASSERT_TRUE(serializeHiscores(read, 0, v11));
    ASSERT_EQ(v11.size(), 19u + 2 * 1029u);
    EXPECT_EQ(v11[16], 11);
    const Bytes key = {3, 0, 1, 0, 4, 0, 2, 0, 1};
    EXPECT_TRUE(std::equal(key.begin(), key.end(), v11.begin() + 19));
    // The rows are the same bytes in both versions.
    EXPECT_TRUE(std::equal(v10.begin() + 19 + 5, v10.begin() + 19 + 1025, v11.begin() + 19 + 9));
    freeHiscoreLists(read);
}

// The byte between the time and the version is skipped whatever it holds,
// the numbers of both versions the reader knows among them: the version and
// the lists come from the bytes after it.
TEST(HiscoreLayout, TheReservedHeaderByteIsSkippedWhateverItHolds)
{
    HiscoreList* lists = twoLists();
    const Bytes v11 = serialized(lists);
    const Bytes v10 = version10Bytes();
    HiscoreList* fromV10 = nullptr;
    ASSERT_EQ(parseHiscores(v10.data(), v10.size(), &fromV10), HISCORE_LOAD_OK);
    for (int reserved : {0, 10, 11, 0xFF}) {
        SCOPED_TRACE("reserved byte " + std::to_string(reserved));
        const struct {
            Bytes bytes;
            const HiscoreList* want;
        } files[] = {{v11, lists}, {v10, fromV10}};
        for (const auto& f : files) {
            Bytes b = f.bytes;
            b[15] = static_cast<unsigned char>(reserved);
            HiscoreList* read = nullptr;
            EXPECT_EQ(parseHiscores(b.data(), b.size(), &read), HISCORE_LOAD_OK);
            EXPECT_TRUE(sameChain(read, f.want));
            freeHiscoreLists(read);
        }
    }
    freeHiscoreLists(fromV10);
    freeHiscoreLists(lists);
}

TEST(HiscoreLayout, ATextWithoutItsZeroIsCutAtItsLastByte)
{
    HiscoreList* l = addHiscoreList(0, 0, false, 3, 2, nullptr);
    Bytes b;
    ASSERT_TRUE(serializeHiscores(l, 0, b));
    const std::size_t r = 19 + 9;
    std::memset(&b[r + 10], '9', 11);  // date: 11 bytes, no zero
    std::memset(&b[r + 21], 'N', 30);  // name: 30 bytes, no zero
    HiscoreList* read = nullptr;
    ASSERT_EQ(parseHiscores(b.data(), b.size(), &read), HISCORE_LOAD_OK);
    EXPECT_EQ(std::string(read->entries[0].date), std::string(10, '9'));
    EXPECT_EQ(std::string(read->entries[0].name), std::string(29, 'N'));
    freeHiscoreLists(read);
    freeHiscoreLists(l);
}

TEST(HiscoreLayout, ForeignAndDamagedHeadersGiveTheirCodes)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int code;
    };
    Bytes wrongTag = header(11, 0);
    wrongTag[0] = 'T';
    const Bytes good = header(11, 0);
    Bytes noZero = header(11, 0);
    noZero[10] = '!';
    const std::vector<Case> cases = {
        {"empty", {}, HISCORE_NOT_HOF},
        {"shorter than the tag", Bytes(good.begin(), good.begin() + 6), HISCORE_NOT_HOF},
        {"wrong tag", wrongTag, HISCORE_NOT_HOF},
        {"tag without its zero", noZero, HISCORE_NOT_HOF},
        {"tag but no version", Bytes(good.begin(), good.begin() + 16), HISCORE_NOT_HOF},
        {"version 9", header(9, 0), HISCORE_BAD_VERSION},
        {"version 12", header(12, 0), HISCORE_BAD_VERSION},
        {"version 10", header(10, 0), HISCORE_LOAD_OK},
        {"version 11", header(11, 0), HISCORE_LOAD_OK},
    };
    for (const Case& c : cases) {
        HiscoreList* read = nullptr;
        EXPECT_EQ(parseHiscores(c.bytes.data(), c.bytes.size(), &read), c.code) << c.what;
        EXPECT_EQ(read, nullptr) << c.what;
    }
}

// Every prefix of a two-list file: never a half-filled list, never a read
// beyond the data (the sanitizer build watches), and failure unless whole.
TEST(HiscoreLayout, EveryPrefixOfAFileKeepsOnlyItsCompleteLists)
{
    HiscoreList* lists = twoLists();
    Bytes whole;
    ASSERT_TRUE(serializeHiscores(lists, 0, whole));
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        // A copy of exactly n bytes, so reading past it is a heap overflow.
        Bytes prefix(whole.begin(), whole.begin() + n);
        HiscoreList* read = nullptr;
        const int code = parseHiscores(prefix.data(), prefix.size(), &read);
        const int complete = n < 19 ? 0 : int((n - 19) / 1029);
        if (n == whole.size()) {
            EXPECT_EQ(code, HISCORE_LOAD_OK);
        } else {
            EXPECT_EQ(code, HISCORE_NOT_HOF) << n << " bytes";
        }
        ASSERT_EQ(chainLength(read), complete) << n << " bytes";
        const HiscoreList* want = lists;
        for (const HiscoreList* l = read; l; l = l->next, want = want->next)
            EXPECT_TRUE(sameList(*l, *want)) << n << " bytes";
        freeHiscoreLists(read);
    }
    freeHiscoreLists(lists);
}

TEST(HiscoreLayout, ACountBeyondTheDataIsOnlyAnUpperBound)
{
    HiscoreList* lists = twoLists();
    Bytes b = serialized(lists);
    b[17] = 0xFF;
    b[18] = 0xFF;  // 65535 lists promised, two there
    HiscoreList* read = nullptr;
    EXPECT_EQ(parseHiscores(b.data(), b.size(), &read), HISCORE_NOT_HOF);
    EXPECT_TRUE(sameChain(read, lists));
    freeHiscoreLists(read);
    freeHiscoreLists(lists);
}

TEST(HiscoreLayout, ListsReadAreAppendedToTheChainGiven)
{
    HiscoreList* lists = twoLists();
    const Bytes b = serialized(lists);
    HiscoreList* chain = addHiscoreList(2, 2, false, 1, 1, nullptr);
    EXPECT_EQ(parseHiscores(b.data(), b.size(), &chain), HISCORE_LOAD_OK);
    ASSERT_EQ(chainLength(chain), 3);
    EXPECT_TRUE(sameChain(chain->next, lists));
    freeHiscoreLists(chain);
    freeHiscoreLists(lists);
}

TEST(HiscoreLayout, AChainLongerThanTheCountCanSayIsRefused)
{
    // Built by hand: appending 65536 times through addHiscoreList walks the chain each time.
    HiscoreList* head = nullptr;
    HiscoreList** tail = &head;
    for (std::size_t i = 0; i < HISCORE_MAX_LISTS; ++i) {
        *tail = addHiscoreList(int(i % 4), int(i % 5), false, 1, 1, nullptr);
        tail = &(*tail)->next;
    }
    // As many as the count can say still fit.
    Bytes full;
    ASSERT_TRUE(serializeHiscores(head, 0, full));
    EXPECT_EQ(u16(full, 17), HISCORE_MAX_LISTS);
    EXPECT_EQ(full.size(), 19u + HISCORE_MAX_LISTS * 1029u);
    *tail = addHiscoreList(0, 0, false, 1, 1, nullptr);
    Bytes b = {1, 2, 3};
    EXPECT_FALSE(serializeHiscores(head, 0, b));
    EXPECT_EQ(b, (Bytes{1, 2, 3}));
    freeHiscoreLists(head);
}

}  // namespace
