// The lists in memory: finding and adding by key, entering a game at its
// rank, and merging one list into another.
#include "hof_fixtures.h"

#include <gtest/gtest.h>

#include <timeutil.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// addHiscoreList takes its key as modeId, arenaSize, borders, lives, speed, while the file stores
// modeId, lives, speed, arenaSize, borders. The values 3, 2, true, 1, 4 are distinct, so any
// mix-up of two fields lands a wrong value in a field or breaks a lookup.
TEST(HiscoreListKey, TheArgumentOrderDiffersFromTheRecordOrder)
{
    // Distinct values in every field, so any swap of two fields shows.
    HiscoreList* l = addHiscoreList(3, 2, true, 1, 4, nullptr);
    EXPECT_EQ(l->modeId, 3);
    EXPECT_EQ(l->arenaSize, 2);
    EXPECT_TRUE(l->borders);
    EXPECT_EQ(l->lives, 1);
    EXPECT_EQ(l->speed, 4);
    EXPECT_EQ(l->next, nullptr);
    EXPECT_EQ(findHiscoreList(3, 2, true, 1, 4, l), l);
    // arenaSize and lives swapped (1 and 2) must not match the list keyed 2 and 1.
    EXPECT_EQ(findHiscoreList(3, 1, true, 2, 4, l), nullptr);
    // lives and speed swapped (4 and 1) must not match either.
    EXPECT_EQ(findHiscoreList(3, 2, true, 4, 1, l), nullptr);
    EXPECT_EQ(findHiscoreList(3, 2, false, 1, 4, l), nullptr);
    EXPECT_EQ(findHiscoreList(2, 2, true, 1, 4, l), nullptr);
    // Each field alone tells two lists apart.
    EXPECT_EQ(findHiscoreList(3, 3, true, 1, 4, l), nullptr);
    EXPECT_EQ(findHiscoreList(3, 2, true, 3, 4, l), nullptr);
    EXPECT_EQ(findHiscoreList(3, 2, true, 1, 3, l), nullptr);
    freeHiscoreLists(l);
}

TEST(HiscoreListKey, NewListsHoldTwentyEmptyRows)
{
    // Every one of the HISCORE_ROWS rows of a fresh list must match a cleared entry: zero score,
    // time and reserved words, and "N/A" for both texts.
    HiscoreList* l = addHiscoreList(0, 0, false, 3, 2, nullptr);
    for (const HiscoreEntry& e : l->entries) {
        EXPECT_EQ(e.score, 0u);
        EXPECT_EQ(e.reserved1, 0);
        EXPECT_EQ(e.reserved2, 0);
        EXPECT_EQ(e.seconds, 0);
        EXPECT_STREQ(e.date, "N/A");
        EXPECT_STREQ(e.name, "N/A");
    }
    freeHiscoreLists(l);
}

TEST(HiscoreListChain, AddAppendsAtTheEndAndFindTakesTheFirstOfAKey)
{
    EXPECT_EQ(findHiscoreList(0, 0, false, 1, 1, nullptr), nullptr);
    // Each add returns the new node, which becomes the last node of the chain it is given.
    HiscoreList* head = addHiscoreList(0, 0, false, 1, 1, nullptr);
    HiscoreList* second = addHiscoreList(1, 0, false, 1, 1, head);
    HiscoreList* twin = addHiscoreList(0, 0, false, 1, 1, head);
    ASSERT_EQ(head->next, second);
    ASSERT_EQ(second->next, twin);
    EXPECT_EQ(findHiscoreList(0, 0, false, 1, 1, head), head);
    // The search starts at the node passed in, not at the chain's head, so starting from `second`
    // skips `head` and finds the later twin with the same key.
    EXPECT_EQ(findHiscoreList(0, 0, false, 1, 1, second), twin);
    EXPECT_EQ(findHiscoreList(1, 0, false, 1, 1, head), second);
    freeHiscoreLists(head);
    // Freeing an empty chain must be accepted without a crash.
    freeHiscoreLists(nullptr);
}

TEST(HiscoreListChain, AddWithoutAHeadLeavesTheGlobalChainAlone)
{
    HiscoreList* before = hiscoreLists;
    // With a null head the new list stands alone, and the global hiscoreLists pointer is neither
    // read nor changed.
    HiscoreList* l = addHiscoreList(2, 1, true, 3, 3, nullptr);
    EXPECT_EQ(hiscoreLists, before);
    freeHiscoreLists(l);
}

// --- entering a finished game ----------------------------------------------

TEST(EnterHiscore, AtRankZeroEveryRowMovesDownAndTheLastIsLost)
{
    // The scores run 1000, 990, ..., 810, so entering 5000 at rank 0 shifts rows 0..18 down one
    // place and drops 810.
    HiscoreList* l = fullList(0, 0, false, 3, 2, 1000);
    const HiscoreList before = *l;
    enterHiscoreRow(l, 0, 5000, 77);
    EXPECT_EQ(l->entries[0].score, 5000u);
    EXPECT_EQ(l->entries[0].seconds, 77);
    for (int i = 1; i < HISCORE_ROWS; ++i)
        EXPECT_TRUE(sameEntry(l->entries[i], before.entries[i - 1])) << "row " << i;
    // The new row keeps the reserved words of the row that stood there.
    EXPECT_EQ(l->entries[0].reserved1, before.entries[0].reserved1);
    EXPECT_EQ(l->entries[0].reserved2, before.entries[0].reserved2);
    freeHiscoreLists(l);
}

TEST(EnterHiscore, AtRankNineteenOnlyTheLastRowChanges)
{
    HiscoreList* l = fullList(0, 0, false, 3, 2, 1000);
    const HiscoreList before = *l;
    // Rank 19 overwrites only the last row, 810 becoming 815. Its reserved1 of 1019 stays.
    enterHiscoreRow(l, 19, 815, 9);
    for (int i = 0; i < 19; ++i)
        EXPECT_TRUE(sameEntry(l->entries[i], before.entries[i])) << "row " << i;
    EXPECT_EQ(l->entries[19].score, 815u);
    EXPECT_EQ(l->entries[19].seconds, 9);
    EXPECT_EQ(l->entries[19].reserved1, before.entries[19].reserved1);
    freeHiscoreLists(l);
}

TEST(EnterHiscore, TheNewRowCarriesTodaysDate)
{
    HiscoreList* l = addHiscoreList(0, 0, false, 3, 2, nullptr);
    enterHiscoreRow(l, 0, 10, 1);
    // The date is formatted as day.month.year, which makes exactly 10 characters. Only the entered
    // row gets today's date, and row 1 keeps "N/A".
    const std::string today = vemo::getDateTime("%d.%m.%Y");
    EXPECT_STREQ(l->entries[0].date, today.c_str());
    EXPECT_EQ(std::strlen(l->entries[0].date), 10u);
    EXPECT_STREQ(l->entries[1].date, "N/A");
    freeHiscoreLists(l);
}

TEST(EnterHiscore, ARankOutsideTheListChangesNothing)
{
    HiscoreList* l = fullList(0, 0, false, 3, 2, 1000);
    const HiscoreList before = *l;
    // Valid ranks are 0..19, so 20 and -1 must both leave every row as it was.
    enterHiscoreRow(l, 20, 5, 5);
    enterHiscoreRow(l, -1, 5, 5);
    EXPECT_TRUE(sameList(*l, before));
    freeHiscoreLists(l);
}

// --- merging one list into another -------------------------------------------

struct MergeCase {
    const char* what;
    std::vector<HiscoreEntry> dst;
    std::vector<HiscoreEntry> src;
    // Any rows of dst past the end of expected must equal a cleared entry after the merge.
    std::vector<HiscoreEntry> expected;  // the rest of dst's rows must be empty
};

HiscoreEntry row(uint32_t score, const char* name, int seconds = 60, const char* date = "01.02.2003")
{
    return testRow(score, seconds, date, name);
}

std::vector<HiscoreEntry> descending(uint32_t top, int n, const char* prefix)
{
    std::vector<HiscoreEntry> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(row(top - 10 * uint32_t(i), (prefix + std::to_string(i)).c_str()));
    return rows;
}

std::vector<HiscoreEntry> withRow19(std::vector<HiscoreEntry> rows, const HiscoreEntry& last)
{
    rows[19] = last;
    return rows;
}

std::vector<MergeCase> mergeCases()
{
    // full has 20 rows scoring 300, 290, ..., 110. shifted is full without its 110 row and with
    // 1000 put in front, which is the result of taking one better row.
    const std::vector<HiscoreEntry> full = descending(300, 20, "d");  // 300 .. 110
    std::vector<HiscoreEntry> shifted(full.begin(), full.end() - 1);
    shifted.insert(shifted.begin(), row(1000, "top"));
    HiscoreEntry reserved = row(500, "r");
    reserved.reserved1 = 7;
    // A reserved value of -1 checks that negative words are copied with the row unchanged.
    reserved.reserved2 = -1;
    return {
        {"into an empty list", {}, {row(300, "a"), row(200, "b")}, {row(300, "a"), row(200, "b")}},
        {"rows of equal score keep their order, the target's first",
         {row(300, "a"), row(200, "b")},
         {row(200, "c"), row(200, "d")},
         {row(300, "a"), row(200, "b"), row(200, "c"), row(200, "d")}},
        {"an identical row is not taken twice",
         {row(300, "a"), row(200, "b")},
         {row(200, "b")},
         {row(300, "a"), row(200, "b")}},
        {"rows differing only in name, time or date are all kept",
         {row(200, "b")},
         {row(200, "x"), row(200, "b", 61), row(200, "b", 60, "02.02.2003")},
         {row(200, "b"), row(200, "x"), row(200, "b", 61), row(200, "b", 60, "02.02.2003")}},
        {"empty rows are never taken", {}, {row(0, "N/A"), row(0, "ghost")}, {}},
        {"a score equal to row 19's is not taken, one above it is",
         full,
         {row(110, "equal"), row(111, "above")},
         withRow19(full, row(111, "above"))},
        {"the bar rises with the rows already taken",
         full,
         {row(115, "e1"), row(115, "e2"), row(115, "e3")},
         withRow19(full, row(115, "e1"))},
        {"a better row goes on top and the old row 19 is lost", full, {row(1000, "top")}, shifted},
        {"reserved words travel with the row", {}, {reserved}, {reserved}},
    };
}

TEST(MergeHiscoreList, TakesTheRowsThatBelongThere)
{
    for (const MergeCase& c : mergeCases()) {
        SCOPED_TRACE(c.what);
        HiscoreList* dst = addHiscoreList(0, 0, false, 3, 2, nullptr);
        HiscoreList* src = addHiscoreList(0, 0, false, 3, 2, nullptr);
        std::copy(c.dst.begin(), c.dst.end(), dst->entries);
        std::copy(c.src.begin(), c.src.end(), src->entries);
        // The snapshot shows afterwards that merging only reads src.
        const HiscoreList srcBefore = *src;
        mergeHiscoreList(dst, src);
        for (int i = 0; i < HISCORE_ROWS; ++i) {
            HiscoreEntry want;
            clearHiscoreEntry(want);
            if (i < int(c.expected.size()))
                want = c.expected[i];
            // The message prints score and name, so a failing case shows at once which row went
            // where.
            EXPECT_TRUE(sameEntry(dst->entries[i], want))
                << "row " << i << ": " << dst->entries[i].score << " " << dst->entries[i].name << ", expected "
                << want.score << " " << want.name;
        }
        EXPECT_TRUE(sameList(*src, srcBefore));
        freeHiscoreLists(dst);
        freeHiscoreLists(src);
    }
}

TEST(MergeHiscoreList, MergingAListIntoItselfOrItsCopyChangesNothing)
{
    // Each row of the list already stands in it, so merging it into itself or into a copy must
    // take nothing.
    HiscoreList* l = fullList(0, 0, false, 3, 2, 1000);
    const HiscoreList before = *l;
    mergeHiscoreList(l, l);
    EXPECT_TRUE(sameList(*l, before));
    HiscoreList* copy = copyChain(l);
    // A deep copy tests the same rule when the rows are equal in value but not the same objects.
    mergeHiscoreList(l, copy);
    EXPECT_TRUE(sameList(*l, before));
    freeHiscoreLists(l);
    freeHiscoreLists(copy);
}

}  // namespace
