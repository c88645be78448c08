// The hall-of-fame screen drawn into memory bitmaps: the colour steps of the
// rows, the marked row, the lines for a game outside the list and for a list
// that does not exist, and rows from a damaged file.
#include "hiscore/screen.h"

#include "hiscore/lists.h"

#include "menu/fakes/sound_fake.h"
#include "menu/menu_screen.h"

#include "game/layout.h"
#include "game/loop.h"
#include "game/modes.h"
#include "main/datafiles.h"
#include "main/graphics.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

constexpr int INK = 63;   // palette level of every ink entry in these tests

class HallOfFameScreen : public MenuScreenTest {
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        // Yellow ink is pure red and green, the fonts' own ink pure blue, so
        // that each pixel tells which palette drew it.
        for (int i = 0; i < 256; ++i) {
            yellowPalette[i] = RGB{INK, INK, 0, 0};
            darkYellowPalette[i] = RGB{40, 40, 0, 0};
            greyPalette[i] = RGB{30, 30, 30, 0};
        }
        fontsPalette = static_cast<RGB*>(fontdat[FONT_PALETTE].dat);
        for (int i = 0; i < 256; ++i)
            fontsPalette[i] = RGB{0, 0, INK, 0};
        if (!gameModes)
            createGameModes();
        list = addHiscoreList(gameModes->id, 0, true, 1, 2, nullptr);
        hiscoreLists = list;
        hallOfFameRow = 0;
        for (int& f : hallOfFameRowDisabled)
            f = 0;
    }
    void TearDown() override
    {
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
        MenuScreenTest::TearDown();
    }

    void fill(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            list->entries[i].score = 1000 - i;
            list->entries[i].seconds = 60 * i;
            std::strcpy(list->entries[i].date, "01.02.2026");
            std::strcpy(list->entries[i].name, "Player");
        }
    }

    void draw(int rank, HiscoreList* marked)
    {
        drawHallOfFame(gameModes, 0, true, 1, 2, rank, marked);
    }

    // The greens of the yellow ink in the text line of list row i (inside
    // the frame), and whether the fonts' own ink is there.
    std::set<int> yellowGreens(int y0, int y1) const
    {
        std::set<int> greens;
        for (int y = y0; y < y1; ++y)
            for (int x = 16; x < 624; ++x) {
                int c = getpixel(screenBitmap, x, y);
                if (getr32(c) == 255 && getb32(c) == 0)
                    greens.insert(getg32(c));
            }
        return greens;
    }
    bool hasFontsInk(int y0, int y1, int x0 = 16, int x1 = 624) const
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int c = getpixel(screenBitmap, x, y);
                if (getr32(c) == 0 && getg32(c) == 0 && getb32(c) == 255)
                    return true;
            }
        return false;
    }
    static int rowTop(int i) { return 128 + 16 * i; }

    RGB* fontsPalette = nullptr;
    HiscoreList* list = nullptr;
};

TEST_F(HallOfFameScreen, EachRowDownTheListIsOneGreenStepMoreOrange)
{
    fill(5);
    PALETTE before;
    std::memcpy(before, yellowPalette, sizeof before);

    draw(2, list);   // row 2 marked: it keeps the fonts' colours

    const int steps[] = {1, 2, -1, 3, 4};
    for (int i = 0; i < 5; ++i) {
        const std::set<int> greens = yellowGreens(rowTop(i), rowTop(i) + 16);
        if (steps[i] < 0) {
            EXPECT_TRUE(greens.empty()) << "marked row " << i;
            EXPECT_TRUE(hasFontsInk(rowTop(i), rowTop(i) + 16)) << "marked row " << i;
        } else {
            EXPECT_EQ(greens, std::set<int>{_rgb_scale_6[INK - steps[i]]}) << "row " << i;
        }
    }
    // The rows below are empty: nothing drawn.
    EXPECT_TRUE(yellowGreens(rowTop(5), rowTop(20)).empty());
    // The shared palette is as it was: the steps happen on a copy.
    EXPECT_EQ(std::memcmp(before, yellowPalette, sizeof before), 0);
}

TEST_F(HallOfFameScreen, EmptyRowsTakeTheirStepToo)
{
    fill(1);
    list->entries[3].score = 5;
    std::strcpy(list->entries[3].name, "Late");
    draw(-1, nullptr);
    EXPECT_EQ(yellowGreens(rowTop(3), rowTop(3) + 16), std::set<int>{_rgb_scale_6[INK - 4]});
}

TEST_F(HallOfFameScreen, AGameOutsideTheListShowsItsScoreBelowIt)
{
    fill(20);
    score.store(12);
    draw(RANK_NOT_LISTED, list);
    EXPECT_TRUE(hasFontsInk(456, 464, 160, 480));

    draw(RANK_NOT_LISTED, nullptr);   // another list's game
    EXPECT_FALSE(hasFontsInk(456, 464, 160, 480));
    draw(-1, nullptr);
    EXPECT_FALSE(hasFontsInk(456, 464, 160, 480));
}

TEST_F(HallOfFameScreen, SettingsNeverPlayedShowNoListButAHint)
{
    fill(3);
    drawHallOfFame(gameModes, 4, false, 3, 4, -1, nullptr);
    EXPECT_TRUE(yellowGreens(rowTop(0), rowTop(3)).empty());
    EXPECT_TRUE(hasFontsInk(240 + 16, 240 + 32));
    EXPECT_TRUE(hasFontsInk(240 + 48, 240 + 64));
}

TEST_F(HallOfFameScreen, RowsFromADamagedFileAreDrawnAsPlainText)
{
    fill(6);
    std::strcpy(list->entries[0].name, "%s%s%s%n%n");
    std::strcpy(list->entries[1].date, "%n%s");
    std::strcpy(list->entries[2].date, "");
    std::strcpy(list->entries[3].date, "9");
    std::memset(list->entries[4].date, '7', sizeof list->entries[4].date);   // no terminator
    std::memset(list->entries[5].name, 'W', sizeof list->entries[5].name);   // no terminator
    list->entries[5].seconds = -61;
    PALETTE before;
    std::memcpy(before, yellowPalette, sizeof before);

    draw(-1, nullptr);

    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(yellowGreens(rowTop(i), rowTop(i) + 16).empty()) << "row " << i;
    EXPECT_EQ(std::memcmp(before, yellowPalette, sizeof before), 0);
}

} // namespace
