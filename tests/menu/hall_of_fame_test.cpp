// The hall-of-fame screen drawn into memory bitmaps: the colour steps of the
// rows, the marked row, the lines for a game outside the list and for a list
// that does not exist, and rows from a damaged file.
#include "hiscore/screen.h"

#include "hiscore/lists.h"

#include "menu/fakes/keyscript.h"
#include "menu/fakes/sound_fake.h"
#include "menu/menu_screen.h"
#include "screen/distinct_fonts.h"
#include "screen/fakes/timers_fake.h"
#include "screen/pixels.h"

#include "game/layout.h"
#include "game/loop.h"
#include "game/modes.h"
#include "game/tiles.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/settings.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int INK = 63;  // palette level of every ink entry in these tests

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

    void fill(int rows) { fill(list, rows); }
    static void fill(HiscoreList* into, int rows)
    {
        for (int i = 0; i < rows; ++i) {
            into->entries[i].score = 1000 - i;
            into->entries[i].seconds = 60 * i;
            std::strcpy(into->entries[i].date, "01.02.2026");
            std::strcpy(into->entries[i].name, "Player");
        }
    }

    void draw(int rank, HiscoreList* marked) { drawHallOfFame(gameModes, 0, true, 1, 2, rank, marked); }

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

    draw(2, list);  // row 2 marked: it keeps the fonts' colours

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

    draw(RANK_NOT_LISTED, nullptr);  // another list's game
    EXPECT_FALSE(hasFontsInk(456, 464, 160, 480));
    draw(-1, nullptr);
    EXPECT_FALSE(hasFontsInk(456, 464, 160, 480));
}

// The list shown is the one of all five settings, the first of them when a
// file holds two. Here each setting has a value of its own, and a list stands
// at the mode's and size's values swapped.
TEST_F(HallOfFameScreen, TheListShownIsTheOneOfTheseSettings)
{
    const GameMode* deluxe = modeNamed("Deluxe");
    ASSERT_EQ(deluxe->id, MODE_DELUXE);
    HiscoreList* shown = addHiscoreList(MODE_DELUXE, 2, true, 3, 4, hiscoreLists);
    HiscoreList* swapped = addHiscoreList(2, MODE_DELUXE, true, 3, 4, hiscoreLists);
    HiscoreList* twin = addHiscoreList(MODE_DELUXE, 2, true, 3, 4, hiscoreLists);
    addHiscoreList(MODE_DELUXE, 2, true, 4, 3, hiscoreLists);
    fill(shown, 3);
    fill(swapped, 7);
    fill(twin, 9);
    drawHallOfFame(deluxe, 2, true, 3, 4, -1, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(yellowGreens(rowTop(i), rowTop(i) + 16).empty()) << "row " << i;
    EXPECT_TRUE(yellowGreens(rowTop(3), rowTop(20)).empty());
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
    std::memset(list->entries[4].date, '7', sizeof list->entries[4].date);  // no terminator
    std::memset(list->entries[5].name, 'W', sizeof list->entries[5].name);  // no terminator
    list->entries[5].seconds = -61;
    PALETTE before;
    std::memcpy(before, yellowPalette, sizeof before);

    draw(-1, nullptr);

    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(yellowGreens(rowTop(i), rowTop(i) + 16).empty()) << "row " << i;
    EXPECT_EQ(std::memcmp(before, yellowPalette, sizeof before), 0);
}

// A date or name that fills its field without a terminator shows as if its
// last byte were one: nothing from beyond the field comes on the screen.
TEST_F(HallOfFameScreen, AnUnterminatedDateOrNameShowsAllButItsLastByte)
{
    fill(1);
    std::memset(list->entries[0].date, '7', sizeof list->entries[0].date);
    std::memset(list->entries[0].name, 'i', sizeof list->entries[0].name);
    draw(-1, nullptr);
    BITMAP* unterminated = create_bitmap(640, 480);
    blit(screenBitmap, unterminated, 0, 0, 0, 0, 640, 480);
    list->entries[0].date[HISCORE_DATE_SIZE - 1] = '\0';
    list->entries[0].name[HISCORE_NAME_SIZE - 1] = '\0';
    ASSERT_LT(384 + text_length(media->textFont(), list->entries[0].name) + 2 * glyphWidth('i'), 624);
    draw(-1, nullptr);
    EXPECT_EQ(pixelsDiffering(unterminated, screenBitmap), 0);
    destroy_bitmap(unterminated);
}

// A name as long as a row holds shows to its last character.
TEST_F(HallOfFameScreen, ANameOfTheLongestLengthShowsWhole)
{
    fill(1);
    const std::string longest(HISCORE_NAME_SIZE - 1, 'c');
    std::strcpy(list->entries[0].name, longest.substr(0, longest.size() - 1).c_str());
    draw(-1, nullptr);
    BITMAP* shorter = create_bitmap(640, 480);
    blit(screenBitmap, shorter, 0, 0, 0, 0, 640, 480);
    std::strcpy(list->entries[0].name, longest.c_str());
    draw(-1, nullptr);
    const int lastGlyph = 384 + text_length(media->textFont(), longest.c_str()) - glyphWidth('c');
    EXPECT_GT(pixelsDiffering(screenBitmap, shorter, lastGlyph, rowTop(0), lastGlyph + glyphWidth('c'), rowTop(0) + 16),
              0);
    destroy_bitmap(shorter);
}

// ---- The whole picture ------------------------------------------------------

// The screens composed again with the library's own drawing calls, from what
// the player must see: the expected picture and the drawn one are compared
// pixel for pixel.
class HallOfFamePicture : public HallOfFameScreen {
protected:
    void SetUp() override
    {
        HallOfFameScreen::SetUp();
        // Title fonts unlike the text font, so that each text shows its font.
        fonts = std::make_unique<DistinctFonts>();
        // A background with a picture in it, so that every copy from it
        // shows where it was taken from.
        tileTexture(bmp_bg, texture(0), 0);
        expected = create_bitmap(640, 480);
        settings.dateFormat = 0;
        _textmode = -1;  // as the menus leave it: texts stand on the picture
        // A wall tile whose top row and left column differ from the rest,
        // so that a frame laid a pixel off shows.
        BITMAP* tile = create_bitmap(16, 16);
        drawWall(tile, 0, 0);
        patternedWall = get_rle_sprite(tile);
        destroy_bitmap(tile);
        plainWall = spritesdat[TILE_BLUE_WALL].dat;
        spritesdat[TILE_BLUE_WALL].dat = patternedWall;
    }
    void TearDown() override
    {
        spritesdat[TILE_BLUE_WALL].dat = plainWall;
        destroy_rle_sprite(patternedWall);
        destroy_bitmap(expected);
        fonts.reset();
        HallOfFameScreen::TearDown();
    }

    static void drawWall(BITMAP* b, int x, int y)
    {
        rectfill(b, x, y, x + 15, y + 15, tileColour(238));
        hline(b, x, y, x + 15, makecol(10, 20, 30));
        vline(b, x, y, y + 15, makecol(30, 20, 10));
    }

    static BITMAP* texture(int t) { return static_cast<BITMAP*>(texturesdat[t].dat); }
    const FONT* textFont() const { return media->textFont(); }
    void wall(int x, int y) { drawWall(expected, x, y); }
    // Wall tiles down both sides from `top` while above `end`, and across
    // the whole width at `top` and at `bottom`.
    void wallFrame(int top, int end, int bottom)
    {
        for (int y = top; y < end; y += 16) {
            wall(0, y);
            wall(624, y);
        }
        for (int x = 0; x < 640; x += 16) {
            wall(x, top);
            wall(x, bottom);
        }
    }
    const FONT* font(int object) const { return fonts->font(object); }
    void text(const char* s, int x, int y, int shadow, const RGB* palette, int object = FONT_TEXT)
    {
        drawShadowedText(expected, font(object), s, x, y, shadow, palette);
    }
    void centred(const char* s, int y, int shadow, const RGB* palette, int centre = 320, int object = FONT_TEXT)
    {
        text(s, centre - text_length(font(object), s) / 2, y, shadow, palette, object);
    }
    void rightAligned(const char* s, int right, int y, const RGB* palette)
    {
        text(s, right - text_length(textFont(), s), y, 1, palette);
    }

    // The background, the textured panel from y 96 framed in wall tiles,
    // the headline and the five settings rows.
    void composeTop(const std::vector<std::string>& values, int selected, const std::vector<int>& disabled)
    {
        blit(bmp_bg, expected, 0, 0, 0, 0, 640, 480);
        for (int y = 96; y < 480; y += TEXTURE_H)
            for (int x = 0; x < 640; x += TEXTURE_W)
                blit(texture(TEXTURE_HALL_OF_FAME), expected, 0, 0, x, y, TEXTURE_W, TEXTURE_H);
        wallFrame(96, 480, 464);
        centred("Hall of", 6, 2, fontsPalette, 160, FONT_LARGE);
        centred("Fame", 40, 4, yellowPalette, 160, FONT_TITLE);
        const char* labels[] = {"Gamemode:", "Arena Size:", "Borders:", "Lives:", "Gamespeed:"};
        for (int row = 0; row < 5; ++row) {
            const bool off = std::find(disabled.begin(), disabled.end(), row) != disabled.end();
            const std::string label = std::string(labels[row]) + " ";
            text(labels[row], 480 - text_length(textFont(), label.c_str()), 10 + 16 * row, 1,
                 row == selected ? yellowPalette
                 : off           ? greyPalette
                                 : darkYellowPalette);
            text(values[row].c_str(), 480, 10 + 16 * row, 1, off ? greyPalette : fontsPalette);
        }
    }
    // Yellow with its green lowered `steps` times.
    const RGB* orange(int steps)
    {
        for (int i = 0; i < 256; ++i)
            rowPalette[i] = RGB{INK, static_cast<unsigned char>(INK - steps), 0, 0};
        return rowPalette;
    }

    std::unique_ptr<DistinctFonts> fonts;
    BITMAP* expected = nullptr;
    PALETTE rowPalette;
    RLE_SPRITE* patternedWall = nullptr;
    void* plainWall = nullptr;
};

struct ListedRow {
    unsigned score;
    int seconds;
    const char* date;
    const char* name;
    const char* timeShown;
};

// Every column of a row stands where it belongs, in the row's colour; the
// settings rows show the browsed key in the colours of their state.
TEST_F(HallOfFamePicture, TheListAndTheSettingsStandWhereThePlayerLooksForThem)
{
    const ListedRow rows[] = {
        {98765, 3725, "05.04.2026", "Morvane", "1:02:05"},
        {4321, 59, "17.11.2025", "Ada", "0:00:59"},
        {77, 36000 + 61, "01.12.2024", "Zed", "10:01:01"},
    };
    for (int i = 0; i < 3; ++i) {
        list->entries[i].score = rows[i].score;
        list->entries[i].seconds = rows[i].seconds;
        std::strcpy(list->entries[i].date, rows[i].date);
        std::strcpy(list->entries[i].name, rows[i].name);
    }
    const struct {
        const char* what;
        int dateFormat;
        const char* datesShown[3];
        int marked;
        HiscoreList* markedList;
        int selected;
        std::vector<int> disabled;
    } cases[] = {
        {"row 1 marked, days first", 0, {"05.04.2026", "17.11.2025", "01.12.2024"}, 1, list, 3, {1}},
        {"another list's row marked, months first", 1, {"04.05.2026", "11.17.2025", "12.01.2024"}, 1, nullptr, 0, {}},
        {"nothing marked, years first", 2, {"2026.04.05", "2025.11.17", "2024.12.01"}, -1, nullptr, 4, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.dateFormat = c.dateFormat;
        hallOfFameRow = c.selected;
        for (int row = 0; row < 5; ++row)
            hallOfFameRowDisabled[row] = std::find(c.disabled.begin(), c.disabled.end(), row) != c.disabled.end();

        drawHallOfFame(gameModes, 0, true, 1, 2, c.marked, c.markedList);

        composeTop({"Deluxe", "Large", "On", "1", "Normal"}, c.selected, c.disabled);
        int steps = 0;
        for (int i = 0; i < 3; ++i) {
            const bool marked = i == c.marked && c.markedList == list;
            const RGB* ink = marked ? fontsPalette : orange(++steps);
            const int y = 128 + 16 * i;
            rightAligned((std::to_string(i + 1) + ".").c_str(), 60, y, ink);
            rightAligned(std::to_string(rows[i].score).c_str(), 136, y, ink);
            text(rows[i].timeShown, 160, y, 1, ink);
            text(c.datesShown[i], 252, y, 1, ink);
            text(rows[i].name, 384, y, 1, ink);
        }
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected), 0);
    }
}

// A game that did not make its list sees its score centred under the list;
// settings never played with show the hint instead of a list.
TEST_F(HallOfFamePicture, TheLinesBelowTheListAndInPlaceOfIt)
{
    fill(HISCORE_ROWS);
    for (int i = 0; i < HISCORE_ROWS; ++i)
        list->entries[i].seconds = 0;
    score.store(4242);
    drawHallOfFame(gameModes, 0, true, 1, 2, RANK_NOT_LISTED, list);
    composeTop({"Deluxe", "Large", "On", "1", "Normal"}, 0, {});
    for (int i = 0; i < HISCORE_ROWS; ++i) {
        const RGB* ink = orange(i + 1);
        const int y = 128 + 16 * i;
        rightAligned((std::to_string(i + 1) + ".").c_str(), 60, y, ink);
        rightAligned(std::to_string(1000 - i).c_str(), 136, y, ink);
        text("0:00:00", 160, y, 1, ink);
        text("01.02.2026", 252, y, 1, ink);
        text("Player", 384, y, 1, ink);
    }
    centred("(Your score: 4242)", 456, 1, fontsPalette);
    EXPECT_EQ(pixelsDiffering(screenBitmap, expected), 0);

    // Deluxe Cash, Microscopic, no borders, 3 lives, too fast: no list.
    hallOfFameRow = 2;
    drawHallOfFame(gameModes->next, 4, false, 3, 4, -1, nullptr);
    composeTop({"Deluxe Cash", "Microscopic", "Off", "3", "Too Fast"}, 2, {});
    centred("No list available yet.", 256, 1, fontsPalette);
    centred("You have to play with these settings first.", 288, 1, fontsPalette);
    EXPECT_EQ(pixelsDiffering(screenBitmap, expected), 0);
}

// The "New Hiscore!" box over the game's last picture, and the previous
// name offered in yellow under its question.
TEST_F(HallOfFamePicture, TheNewHiscoreBoxStandsOverTheGamesLastPicture)
{
    const int lastPicture = makecol(200, 100, 50);
    clear_to_color(screenBitmap, lastPicture);
    std::strcpy(lastEntryName, "Morvane");
    score.store(500);
    startKeyScript({{}, {{}, {KEY_ENTER << 8 | '\r'}}});

    enterHiscore(list, 0);
    EXPECT_FALSE(keyScriptOverrun());
    stopKeyScript();

    clear_to_color(expected, lastPicture);
    blit(bmp_bg, expected, 16, 32, 16, 32, 608, 416);
    wallFrame(16, 464, 448);
    const FONT* large = font(FONT_LARGE);
    const int headX = 320 - text_length(large, "New Hiscore!") / 2;
    text("New", headX, 112, 2, fontsPalette, FONT_LARGE);
    text("Hiscore!", headX + text_length(large, "New "), 112, 2, yellowPalette, FONT_LARGE);
    centred("Congratulations! You achieved greatness.", 232, 1, fontsPalette);
    centred("Please enter your name:", 248, 1, fontsPalette);
    EXPECT_EQ(pixelsDiffering(screenBitmap, expected), 0);

    centred("Morvane", 280, 1, yellowPalette);
    EXPECT_EQ(pixelsDiffering(screen, expected), 0);
}

// The name may be as wide as twelve M and no wider.
TEST_F(HallOfFamePicture, TheNameIsAsWideAsTwelveMAtMost)
{
    std::strcpy(lastEntryName, "");
    score.store(500);
    std::vector<int> typed(14, typedChar('M'));
    typed.push_back(KEY_ENTER << 8 | '\r');
    startKeyScript({{}, {{}, typed}});
    enterHiscore(list, 0);
    EXPECT_FALSE(keyScriptOverrun());
    stopKeyScript();
    EXPECT_STREQ(list->entries[0].name, "MMMMMMMMMMMM");
}

// The picture the screen fades in with, or is shown at once without a fade
// (after a name entry), is the list of the game settings as they stand.
BITMAP* fadedIn = nullptr;

void keepFadedIn(const TimerCall& call)
{
    if (!call.install && call.callback == incrementTickCounter && !fadedIn) {
        fadedIn = create_bitmap(640, 480);
        blit(screen, fadedIn, 0, 0, 0, 0, 640, 480);
    }
}

TEST_F(HallOfFameScreen, ItOpensOnTheListOfTheGameSettings)
{
    BITMAP* shownAtTheFirstKey = create_bitmap(640, 480);
    // The game's list stands between others, one of them with the arena size
    // and the lives swapped, and a second list of the game's settings after.
    fill(addHiscoreList(gameModes->next->id, 3, false, 2, 4, hiscoreLists), 2);
    fill(addHiscoreList(gameModes->next->id, 2, false, 3, 4, hiscoreLists), 4);
    fill(addHiscoreList(gameModes->next->id, 2, false, 3, 4, hiscoreLists), 6);
    fill(addHiscoreList(gameModes->next->id, 2, true, 3, 4, hiscoreLists), 8);
    for (bool fade : {true, false}) {
        SCOPED_TRACE(fade ? "with a fade" : "without a fade");
        // The arena size differs from the lives, so that neither can stand for the other.
        gameMode = gameModes->next;
        arenaSize = 2;
        borders = false;
        lives = 3;
        gameSpeed = 4;
        clear_to_color(screen, makecol(200, 100, 50));  // what the screen showed before
        startKeyScript({{}, {{}, {KEY_ESC << 8 | 27}}, {}, {}});
        watchKeyScript([shownAtTheFirstKey](int step) {
            if (step == 1)
                blit(screen, shownAtTheFirstKey, 0, 0, 0, 0, 640, 480);
        });
        fadedIn = nullptr;
        timerCallSeen = keepFadedIn;
        showHallOfFame(fade, -1, nullptr);
        timerCallSeen = nullptr;
        EXPECT_FALSE(keyScriptOverrun());
        stopKeyScript();
        drawHallOfFame(gameModes->next, 2, false, 3, 4, -1, nullptr);
        EXPECT_EQ(pixelsDiffering(shownAtTheFirstKey, screenBitmap), 0);
        if (fade) {
            ASSERT_NE(fadedIn, nullptr);
            EXPECT_EQ(pixelsDiffering(fadedIn, screenBitmap), 0);
        }
        if (fadedIn)
            destroy_bitmap(fadedIn);
        fadedIn = nullptr;
    }
    destroy_bitmap(shownAtTheFirstKey);
}

// ---- Browsing --------------------------------------------------------------

// What a browsing key draws reaches the screen as drawn, and at once.
TEST_F(HallOfFameScreen, ABrowsedPictureReachesTheScreenWhole)
{
    fill(3);
    int differing = -1;
    startKeyScript({{}, {{}, {KEY_DOWN << 8}}, {}, {{}, {KEY_ESC << 8 | 27}}, {}, {}, {}});
    watchKeyScript([&](int step) {
        if (step == 2)
            differing = pixelsDiffering(screen, screenBitmap);
    });
    showHallOfFame(false, -1, nullptr);
    EXPECT_FALSE(keyScriptOverrun());
    stopKeyScript();
    EXPECT_EQ(differing, 0);
}

// The screen as the player browses it with the arrow keys: the row the
// cursor stands on, the list shown, the sounds heard. The game settings stay
// as they were.
TEST_F(HallOfFameScreen, TheArrowKeysBrowseTheListsWithoutTouchingTheGameSettings)
{
    using Sounds = std::vector<std::pair<int, int>>;
    const Sounds none;
    const int up = KEY_UP << 8, down = KEY_DOWN << 8, left = KEY_LEFT << 8, right = KEY_RIGHT << 8;
    const int enter = KEY_ENTER << 8 | '\r', esc = KEY_ESC << 8 | 27;
    struct Shown {
        int mode;  // index in the menu's order
        int arenaSize;
        bool borders;
        int lives, speed;
    };
    struct Case {
        const char* what;
        Shown opened;
        std::vector<int> typedBefore;  // in the buffer when the screen opens
        std::vector<int> typed;
        int row;
        Shown shown;
        std::vector<int> disabled;
        Sounds sounds;  // besides the leaving sound
    };
    const Case cases[] = {
        {"Down to the arena size, a step right",
         {0, 0, true, 1, 2},
         {},
         {down, right},
         1,
         {0, 1, true, 1, 2},
         {},
         {{14, 128}, {5, 160}}},
        {"Up wraps to the speed; a step left, then one refused",
         {0, 0, true, 1, 2},
         {},
         {up, left, left},
         4,
         {0, 0, true, 1, 1},
         {},
         {{14, 128}, {5, 96}, {4, 96}}},
        {"Down wraps from the speed to the mode",
         {0, 0, true, 1, 2},
         {},
         {up, down},
         0,
         {0, 0, true, 1, 2},
         {},
         {{14, 128}, {14, 128}}},
        {"borders off and lives to 3",
         {0, 2, true, 1, 3},
         {},
         {down, down, right, down, right},
         3,
         {0, 2, false, 3, 3},
         {},
         {{14, 128}, {14, 128}, {5, 160}, {14, 128}, {5, 160}}},
        {"borders on and lives to 1",
         {1, 3, false, 3, 4},
         {},
         {down, down, left, down, left},
         3,
         {1, 3, true, 1, 4},
         {},
         {{14, 128}, {14, 128}, {5, 96}, {14, 128}, {5, 96}}},
        {"on to UltraBasic: its rows are locked and Down passes them",
         {0, 0, false, 3, 2},
         {},
         {right, right, right, right, down},
         4,
         {3, 1, true, 1, 2},
         {1, 2, 3},
         {{5, 160}, {5, 160}, {5, 160}, {4, 160}, {14, 128}}},
        {"opened on UltraBasic: Up passes its locked rows",
         {3, 1, true, 1, 2},
         {},
         {down, up},
         0,
         {3, 1, true, 1, 2},
         {1, 2, 3},
         {{14, 128}, {14, 128}}},
        {"keys typed before it opened are dropped",
         {0, 0, true, 1, 2},
         {esc, down},
         {down},
         1,
         {0, 0, true, 1, 2},
         {},
         {{14, 128}}},
    };
    auto modeAt = [](int index) {
        GameMode* m = gameModes;
        for (int i = 0; i < index; ++i)
            m = m->next;
        return m;
    };
    for (int leaveKey : {enter, esc}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (leaveKey == esc ? ", left with Esc" : ""));
            gameMode = modeAt(c.opened.mode);
            arenaSize = c.opened.arenaSize;
            borders = c.opened.borders;
            lives = c.opened.lives;
            gameSpeed = c.opened.speed;
            hallOfFameRow = 2;  // as another screen may have left it
            for (int& f : hallOfFameRowDisabled)
                f = 1;
            std::vector<int> typed = c.typed;
            typed.push_back(leaveKey);
            std::vector<KeyStep> steps(typed.size() + 3);
            steps[0].typed = c.typedBefore;
            steps[1].typed = typed;
            playedSounds.clear();
            startKeyScript(steps);

            showHallOfFame(true, -1, nullptr);

            EXPECT_FALSE(keyScriptOverrun());
            stopKeyScript();
            Sounds sounds = c.sounds;
            sounds.push_back({24, 128});
            EXPECT_EQ(playedSounds, sounds);
            EXPECT_EQ(hallOfFameRow, c.row);
            for (int row = 0; row < HALL_OF_FAME_ROWS; ++row)
                EXPECT_EQ(hallOfFameRowDisabled[row] != 0,
                          std::find(c.disabled.begin(), c.disabled.end(), row) != c.disabled.end())
                    << "row " << row;
            EXPECT_EQ(gameMode, modeAt(c.opened.mode));
            EXPECT_EQ(arenaSize, c.opened.arenaSize);
            EXPECT_EQ(borders, c.opened.borders);
            EXPECT_EQ(lives, c.opened.lives);
            EXPECT_EQ(gameSpeed, c.opened.speed);

            // The last picture is the browsed key's.
            BITMAP* shown = create_bitmap(640, 480);
            blit(screenBitmap, shown, 0, 0, 0, 0, 640, 480);
            drawHallOfFame(modeAt(c.shown.mode), c.shown.arenaSize, c.shown.borders, c.shown.lives, c.shown.speed, -1,
                           nullptr);
            EXPECT_EQ(pixelsDiffering(shown, screenBitmap), 0);
            destroy_bitmap(shown);
        }
    }
}

}  // namespace
