// Play statistics: "stats.dat" read in both versions, written as version 3,
// damaged files, counting a game, and showing the date in the player's order.
#include <gtest/gtest.h>

#include "save_failures.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/password.h"
#include "main/settings.h"
#include "main/test_support.h"
#include "screen/pixels.h"
#include "stats.h"
#include "timeutil.h"

using namespace entrytest;
using Bytes = std::vector<unsigned char>;

namespace {

void put(Bytes& b, const char* date)
{
    for (int i = 0; i < 11; ++i)
        b.push_back(i < int(std::strlen(date)) ? date[i] : 0);
}
void putWord(Bytes& b, int v)
{
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}

Bytes version3(const char* date, int games, int hours, int minutes, int seconds, int longest)
{
    Bytes b{3};
    put(b, date);
    putWord(b, games);
    putWord(b, hours);
    putWord(b, minutes);
    putWord(b, seconds);
    putWord(b, longest);
    return b;
}

Bytes version2(const char* date, int games, int hours, int minutes, int seconds, int longest)
{
    Bytes b{2};
    put(b, date);
    putWord(b, games);
    putWord(b, hours);
    b.push_back(minutes);
    b.push_back(seconds);
    putWord(b, longest);
    return b;
}

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        openTestLog(folder.path());
        std::memset(&statistics, 0xee, sizeof statistics);
    }
    std::string statsFile() const { return GameFolder::path("stats.dat"); }
    void expectStatistics(const char* date, unsigned games, unsigned hours, int minutes, int seconds, unsigned longest)
    {
        EXPECT_STREQ(statistics.sinceDate, date);
        EXPECT_EQ(statistics.gamesPlayed, games);
        EXPECT_EQ(statistics.hours, hours);
        EXPECT_EQ(statistics.minutes, minutes);
        EXPECT_EQ(statistics.seconds, seconds);
        EXPECT_EQ(statistics.longestGame, longest);
    }
    void expectFresh()
    {
        EXPECT_TRUE(logHas("stats.dat not found."));
        expectStatistics(vemo::getDateTime("%d.%m.%Y").c_str(), 0, 0, 0, 0, 0);
    }

    TempFolder folder;
    GameFolder gameFolder;
};

}  // namespace

TEST_F(StatisticsTest, WithoutAFileStatisticsStartTodayAndAre22BytesWhenSaved)
{
    loadStatistics();
    EXPECT_TRUE(logHas("Loading statistics."));
    expectFresh();
    saveStatistics();
    EXPECT_TRUE(logHas("Saving statistics."));
    const Bytes saved = readPacked(statsFile());
    ASSERT_EQ(saved.size(), 22u);
    EXPECT_EQ(saved, version3(statistics.sinceDate, 0, 0, 0, 0, 0));
}

TEST_F(StatisticsTest, Version3RoundTrip)
{
    writePacked(statsFile(), version3("03.02.2003", 12, 1, 2, 3, 760));
    loadStatistics();
    EXPECT_FALSE(logHas("stats.dat not found."));
    expectStatistics("03.02.2003", 12, 1, 2, 3, 760);
    saveStatistics();
    EXPECT_EQ(readPacked(statsFile()), version3("03.02.2003", 12, 1, 2, 3, 760));
}

TEST_F(StatisticsTest, Version2IsReadAndSavedBackAsVersion3)
{
    writePacked(statsFile(), version2("17.11.2002", 300, 40, 59, 58, 65535));
    loadStatistics();
    expectStatistics("17.11.2002", 300, 40, 59, 58, 65535);
    saveStatistics();
    EXPECT_EQ(readPacked(statsFile()), version3("17.11.2002", 300, 40, 59, 58, 65535));
}

TEST_F(StatisticsTest, OtherVersionsAndCutShortFilesCountAsMissing)
{
    const Bytes v3 = version3("03.02.2003", 12, 1, 2, 3, 760);
    const Bytes v2 = version2("03.02.2003", 12, 1, 2, 3, 760);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"version 4",
         [&] {
             Bytes b = v3;
             b[0] = 4;
             return b;
         }()},
        {"version 1",
         [&] {
             Bytes b = v2;
             b[0] = 1;
             return b;
         }()},
        {"version 3 without its last byte", Bytes(v3.begin(), v3.end() - 1)},
        {"version 3 with the date only", Bytes(v3.begin(), v3.begin() + 12)},
        {"version 2 without its last byte", Bytes(v2.begin(), v2.end() - 1)},
        {"not packed", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        openTestLog(folder.path());
        if (std::string(c.first) == "not packed") {
            writeText(statsFile(), std::string(v3.begin(), v3.end()));
        } else {
            writePacked(statsFile(), c.second);
        }
        loadStatistics();
        expectFresh();
    }
}

TEST_F(StatisticsTest, DamagedFileGivesAWellFormedDateAndClock)
{
    struct Case {
        int hours, minutes, seconds;
        unsigned wantHours;
        int wantMinutes, wantSeconds;
    };
    // 1:125:61 is 3:06:01 on the clock, 0:119:120 is 2:01:00.
    for (const Case& c : {Case{1, 125, 61, 3, 6, 1}, Case{0, 119, 120, 2, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.hours) + ":" + std::to_string(c.minutes) + ":" + std::to_string(c.seconds));
        Bytes b = version3("0123456789ABCDEF", 5, c.hours, c.minutes, c.seconds, 9);  // 11 date bytes, no NUL
        writePacked(statsFile(), b);
        loadStatistics();
        EXPECT_EQ(std::strlen(statistics.sinceDate), 10u);
        EXPECT_EQ(statistics.hours, c.wantHours);
        EXPECT_EQ(statistics.minutes, c.wantMinutes);
        EXPECT_EQ(statistics.seconds, c.wantSeconds);
    }
}

TEST_F(StatisticsTest, CountersAbove16BitsAreSavedAsTheLargestValueNotWrapped)
{
    writePacked(statsFile(), version3("01.01.2020", 0, 0, 0, 0, 0));
    loadStatistics();
    statistics.gamesPlayed = 65536;
    statistics.hours = 70000;
    statistics.longestGame = 100000;
    saveStatistics();
    EXPECT_EQ(readPacked(statsFile()), version3("01.01.2020", 65535, 65535, 0, 0, 65535));
}

TEST_F(StatisticsTest, FailedSaveKeepsTheFileOnDiskAndSaysSo)
{
    writePacked(statsFile(), version3("01.01.2020", 8, 0, 0, 0, 0));
    loadStatistics();
    statistics.gamesPlayed = 9;
    // No new file can be made beside it.
    savetest::takeTemporaryNames(statsFile());
    saveStatistics();
    savetest::freeTemporaryNames(statsFile());
    EXPECT_TRUE(logHas("Unable to open stats.dat for writing. Statistics not saved."));
    // Why, for whoever clears the names away.
    EXPECT_TRUE(logHas("Unable to make a new file beside stats.dat (File exists)."));
    EXPECT_EQ(readPacked(statsFile()), version3("01.01.2020", 8, 0, 0, 0, 0));
}

TEST_F(StatisticsTest, AddingAGameCarriesSecondsAndMinutes)
{
    std::strcpy(statistics.sinceDate, "01.01.2020");
    statistics.gamesPlayed = 4;
    statistics.hours = 0;
    statistics.minutes = 58;
    statistics.seconds = 57;
    statistics.longestGame = 100;
    addGameToStatistics(3725);  // 1:02:05
    expectStatistics("01.01.2020", 5, 2, 1, 2, 3725);
    addGameToStatistics(0);  // left with Esc at once: still a game
    expectStatistics("01.01.2020", 6, 2, 1, 2, 3725);
    addGameToStatistics(3);
    expectStatistics("01.01.2020", 7, 2, 1, 5, 3725);
    // Exactly 60 seconds make a minute, and exactly 60 minutes an hour.
    statistics.hours = 0;
    statistics.minutes = 59;
    statistics.seconds = 55;
    addGameToStatistics(5);
    expectStatistics("01.01.2020", 8, 1, 0, 0, 3725);
    addGameToStatistics(3726);  // one second longer than the longest
    expectStatistics("01.01.2020", 9, 2, 2, 6, 3726);
}

// 59 is the last minute and the last second before a carry: a total that
// lands on it stays there.
TEST_F(StatisticsTest, AddingAGameThatEndsOn59CarriesNothing)
{
    struct Case {
        unsigned hours;
        int minutes, seconds;
        unsigned game;
        unsigned wantHours;
        int wantMinutes, wantSeconds;
    };
    const Case cases[] = {
        {0, 58, 0, 60, 0, 59, 0},                                  // a whole minute onto 58
        {0, 58, 59, 1, 0, 59, 0},                                  // a second that carries into minute 59
        {0, 0, 58, 1, 0, 0, 59},    {0, 30, 30, 1769, 0, 59, 59},  // 29:29 onto 30:30
        {2, 0, 0, 3599, 2, 59, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hours) + ":" + std::to_string(c.minutes) + ":" + std::to_string(c.seconds) +
                     " + " + std::to_string(c.game) + " s");
        std::strcpy(statistics.sinceDate, "01.01.2020");
        statistics.gamesPlayed = 1;
        statistics.hours = c.hours;
        statistics.minutes = c.minutes;
        statistics.seconds = c.seconds;
        statistics.longestGame = 4000;
        addGameToStatistics(c.game);
        expectStatistics("01.01.2020", 2, c.wantHours, c.wantMinutes, c.wantSeconds, 4000);
    }
}

TEST_F(StatisticsTest, DatesShowInTheOrderOfTheSetting)
{
    // In the second date day and month share no digit, so that each digit
    // must come from its own place.
    const struct {
        int format;
        const char* stored;
        const char* shown;
    } cases[] = {{0, "03.02.2003", "03.02.2003"}, {1, "03.02.2003", "02.03.2003"}, {2, "03.02.2003", "2003.02.03"},
                 {7, "03.02.2003", "03.02.2003"}, {0, "25.10.1987", "25.10.1987"}, {1, "25.10.1987", "10.25.1987"},
                 {2, "25.10.1987", "1987.10.25"}};
    for (const auto& c : cases) {
        settings.dateFormat = c.format;
        EXPECT_STREQ(formatDate(c.stored), c.shown) << c.format;
    }
    settings.dateFormat = 2;
    const char* first = formatDate("03.02.2003");
    formatDate("31.12.1999");
    EXPECT_STREQ(first, "1999.12.31");  // one buffer, overwritten by the next call
}

// A stored date shorter than dd.mm.yyyy (a damaged or hand-made file) has no
// fields to reorder: it shows as it is, in every order.
TEST_F(StatisticsTest, AShortDateShowsAsStored)
{
    for (const char* date : {"", "3.2.2003", "03.02.03", "03.02", "123456789"}) {
        for (int format : {0, 1, 2}) {
            settings.dateFormat = format;
            EXPECT_STREQ(formatDate(date), date) << "'" << date << "' in format " << format;
        }
    }
}

namespace {

// Rows of `b` from `top` to `bottom` (exclusive) that hold a pixel other than `background`.
int rowsDrawn(BITMAP* b, int top, int bottom, int background)
{
    int rows = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < b->w; ++x) {
            if (getpixel(b, x, y) != background) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The statistics drawn with the game's fonts into a screen of 640 x 480.
class StatisticsOnScreen : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        const std::string fonts = std::string(TARNIX_RUNTIME_DIR) + "/data/fonts.dat";
        if (!fileExists(fonts))
            GTEST_SKIP() << "the media are not built";
        set_color_depth(32);
        packfile_password(getDataPassword('f'));
        fontdat = load_datafile(fonts.c_str());
        packfile_password(nullptr);
        ASSERT_NE(fontdat, nullptr);
        screenBitmap = create_bitmap_ex(32, 640, 480);
        // As start-up leaves them: the label palettes filled, and the
        // library's old text functions drawing without a background.
        fillTextPalettes();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        text_mode(-1);
#pragma GCC diagnostic pop
    }
    void TearDown() override
    {
        if (screenBitmap)
            destroy_bitmap(screenBitmap);
        screenBitmap = nullptr;
        if (fontdat)
            unload_datafile(fontdat);
        fontdat = nullptr;
    }
    // The pixels of the field that starts `x` pixels into the bottom line,
    // wide enough for "00:00:00" and its shadow.
    std::vector<int> field(int x) const
    {
        const FONT* f = static_cast<const FONT*>(fontdat[FONT_TEXT].dat);
        std::vector<int> pixels;
        for (int y = screenBitmap->h - 16; y <= screenBitmap->h - 16 + text_height(f); ++y)
            for (int dx = 0; dx <= text_length(f, "00:00:00"); ++dx)
                pixels.push_back(getpixel(screenBitmap, x + dx, y));
        return pixels;
    }
    // The statistics of a player who began on 03.02.2003.
    static void setStatistics(unsigned games, unsigned hours, int minutes, int seconds, unsigned longest)
    {
        std::strcpy(statistics.sinceDate, "03.02.2003");
        statistics.gamesPlayed = games;
        statistics.hours = hours;
        statistics.minutes = minutes;
        statistics.seconds = seconds;
        statistics.longestGame = longest;
    }
    int textWidth(const char* s) const { return text_length(static_cast<const FONT*>(fontdat[FONT_TEXT].dat), s); }
};

}  // namespace

TEST_F(StatisticsOnScreen, TwoLinesAtTheBottomOfTheMenuScreen)
{
    std::strcpy(statistics.sinceDate, "03.02.2003");
    statistics.gamesPlayed = 0;
    statistics.hours = 0;
    statistics.minutes = statistics.seconds = 0;
    statistics.longestGame = 0;
    const int background = makecol32(0, 0, 80);
    clear_to_color(screenBitmap, background);
    drawStatistics();
    EXPECT_EQ(rowsDrawn(screenBitmap, 0, 440, background), 0);
    EXPECT_GT(rowsDrawn(screenBitmap, 440, 464, background), 0);
    EXPECT_GT(rowsDrawn(screenBitmap, 464, 480, background), 0);

    // With 100 hours the average and max move right by one digit.
    auto rightmost = [&] {
        for (int x = 639; x >= 0; --x)
            for (int y = 464; y < 480; ++y)
                if (getpixel(screenBitmap, x, y) != background)
                    return x;
        return -1;
    };
    statistics.gamesPlayed = 3;
    statistics.hours = 99;
    statistics.longestGame = 4000;
    clear_to_color(screenBitmap, background);
    drawStatistics();
    const int before = rightmost();
    statistics.hours = 100;
    clear_to_color(screenBitmap, background);
    drawStatistics();
    EXPECT_EQ(rightmost() - before, text_length(static_cast<FONT*>(fontdat[FONT_TEXT].dat), "0"));
}

// Where the average game is as long as the longest, the two fields show the
// same: the same time in hours, minutes and seconds, or "N/A" in both.
TEST_F(StatisticsOnScreen, AnAverageAsLongAsTheLongestGameShowsTheSameTime)
{
    struct Case {
        unsigned games, hours;
        int minutes, seconds;
        unsigned longest;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},                               // N/A
        {1, 1, 6, 40, 4000},                           // 01:06:40
        {2, 2, 13, 20, 4000},   {1, 0, 59, 59, 3599},  // 00:59:59
        {25, 100, 0, 0, 14400},                        // 04:00:00, the fields a digit further right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.games) + " games, longest " + std::to_string(c.longest) + " s");
        setStatistics(c.games, c.hours, c.minutes, c.seconds, c.longest);
        clear_to_color(screenBitmap, makecol32(0, 0, 80));
        drawStatistics();
        const int shift = c.hours > 99 ? textWidth("0") : 0;
        const std::vector<int> average = field(textWidth("time: 00:00:00 average: ") + shift);
        const std::vector<int> longest = field(textWidth("time: 00:00:00 average: 00:00:00 max: ") + shift);
        EXPECT_TRUE(average == longest);
        EXPECT_NE(std::count(average.begin(), average.end(), makecol32(0, 0, 80)), long(average.size()));
    }
}

namespace {

// One text of the two statistics lines as a player reads it: the words, the
// left edge and top row where they stand, and the palette that colours them.
struct PlacedText {
    std::string text;
    int x, y;
    const RGB* palette;
};

// The statistics as a player reads them, each text with its shadow one pixel
// right and one down in black, drawn straight with the library's own text
// routine: what the menu screen must show, pixel for pixel.
void drawAsExpected(BITMAP* b, const FONT* f, const std::vector<PlacedText>& texts)
{
    for (const PlacedText& t : texts)
        drawShadowedText(b, f, t.text.c_str(), t.x, t.y, 1, t.palette);
}

}  // namespace

// Every text of the two lines stands where a player looks for it, in the
// colours of its kind (values in the fonts' own palette, labels in dark
// yellow) and with its black shadow one pixel right and one down; nothing
// else is drawn.
TEST_F(StatisticsOnScreen, EachTextStandsInItsPlaceWithItsColoursAndShadow)
{
    struct Case {
        unsigned games, hours;
        int minutes, seconds;
        unsigned longest;
        int dateFormat;
        // What the player reads.
        const char *gamesText, *dateText, *totalText, *averageText, *maxText;
    };
    const Case cases[] = {
        {12, 1, 2, 3, 760, 0, "12", "03.02.2003", "01:02:03", "00:05:10", "00:12:40"},
        {0, 0, 0, 0, 0, 2, "0", "2003.02.03", "00:00:00", "N/A", "N/A"},
        {7, 100, 0, 0, 65535, 1, "7", "02.03.2003", "100:00:00", "14:17:08", "18:12:15"},
        {65536, 99, 59, 59, 3599, 0, "65536", "03.02.2003", "99:59:59", "00:00:05", "00:59:59"},
    };
    const FONT* f = static_cast<const FONT*>(fontdat[FONT_TEXT].dat);
    const RGB* values = static_cast<const RGB*>(fontdat[FONT_PALETTE].dat);
    const RGB* labels = darkYellowPalette;
    const int line1 = RES_H - 40;
    const int line2 = RES_H - 16;
    const int background = makecol32(0, 0, 80);
    BITMAP* expected = create_bitmap_ex(32, screenBitmap->w, screenBitmap->h);
    ASSERT_NE(expected, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gamesText) + " games played since " + c.dateText + ", time: " + c.totalText +
                     " average: " + c.averageText + " max: " + c.maxText);
        setStatistics(c.games, c.hours, c.minutes, c.seconds, c.longest);
        settings.dateFormat = c.dateFormat;

        // Each text starts where the texts before it on its line, with a
        // space between, end in this font; with 100 hours or more the total
        // is a digit wider and pushes the rest of its line right.
        const std::string games = c.gamesText;
        const int wide = c.hours > 99 ? textWidth("0") : 0;
        const std::vector<PlacedText> texts = {
            {games, 0, line1, values},
            {"games played since", textWidth((games + " ").c_str()), line1, labels},
            {c.dateText, textWidth((games + " games played since ").c_str()), line1, values},
            {"time:", 0, line2, labels},
            {c.totalText, textWidth("time: "), line2, values},
            {"average:", textWidth("time: 00:00:00 ") + wide, line2, labels},
            {"max:", textWidth("time: 00:00:00 average: 00:00:00 ") + wide, line2, labels},
            {c.averageText, textWidth("time: 00:00:00 average: ") + wide, line2, values},
            {c.maxText, textWidth("time: 00:00:00 average: 00:00:00 max: ") + wide, line2, values},
        };
        clear_to_color(expected, background);
        drawAsExpected(expected, f, texts);

        clear_to_color(screenBitmap, background);
        drawStatistics();

        for (const PlacedText& t : texts) {
            SCOPED_TRACE("\"" + t.text + "\"");
            EXPECT_EQ(pixelsDiffering(screenBitmap, expected, t.x, t.y, t.x + text_length(f, t.text.c_str()) + 1,
                                      t.y + text_height(f) + 1),
                      0);
        }
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected), 0);
    }
    destroy_bitmap(expected);
    settings.dateFormat = 0;
}
