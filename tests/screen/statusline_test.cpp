// The status line and the item bar, drawn into the back buffer.
#include "game/statusline.h"

#include "playscreen.h"

#include "game/draw.h"
#include "game/items.h"
#include "game/layout.h"
#include "game/loop.h"
#include "game/movement.h"
#include "game/records.h"
#include "hiscore/lists.h"
#include "main/datafiles.h"
#include "main/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Formats message `id` from the current globals into a 64-byte buffer and returns the text.
std::string textOf(int id)
{
    char buf[64];
    formatMessage(buf, sizeof buf, id);
    return buf;
}

// One row of the message table: the id, the values it reads from the mode, place, bomb parts,
// points, extra lives and seconds, and the text it must give.
struct MessageCase {
    int id;
    int modeId;
    int place;
    int bombParts, points, extraLives, seconds;
    const char* text;
};

TEST(StatusMessages, EveryIdGivesItsText)
{
    // The clock prints 123 hours as three digits. Places count from 0, so place 1 reads "2nd" and
    // place 19 gives the Hall of Fame text. One bomb part gives "2 more to go...", one extra life
    // reads "Two lives left!", and ids 17, 18, 24 and -1 give an empty text.
    const std::vector<MessageCase> cases = {
        {0, MODE_DELUXE, 0, 0, 0, 0, 0, "00:00:00"},
        {0, MODE_DELUXE, 0, 0, 0, 0, 3 * 3600 + 25 * 60 + 7, "03:25:07"},
        {0, MODE_DELUXE, 0, 0, 0, 0, 123 * 3600 + 59, "123:00:59"},
        {1, MODE_DELUXE, 0, 0, 0, 0, 0, "You beat the hiscore!"},
        {1, MODE_DELUXE, 1, 0, 0, 0, 0, "You're in 2nd place!"},
        {1, MODE_DELUXE, 2, 0, 0, 0, 0, "You're in 3rd place!"},
        {1, MODE_DELUXE, 3, 0, 0, 0, 0, "You're in 4th place!"},
        {1, MODE_DELUXE, 18, 0, 0, 0, 0, "You're in 19th place!"},
        {1, MODE_DELUXE, 19, 0, 0, 0, 0, "You're in the Hall of Fame!"},
        {2, MODE_DELUXE, 0, 0, 0, 0, 0, "Game paused (press a key...)"},
        {3, MODE_DELUXE_CASH, 0, 0, 0, 0, 0, "Diet Pill purchased!"},
        {3, MODE_DELUXE, 0, 0, 0, 0, 0, "You ate the Diet Pill!"},
        {4, MODE_DELUXE, 0, 1, 0, 0, 0, "2 more to go..."},
        {5, MODE_DELUXE, 0, 0, 0, 0, 0, "Bomb assembled!"},
        {6, MODE_DELUXE, 0, 0, 0, 0, 0, "You've been poisoned!"},
        {7, MODE_DELUXE, 0, 0, 0, 0, 0, "Mushroom Surprise!"},
        {8, MODE_DELUXE, 0, 0, 0, 0, 0, "Candy Canes!"},
        {9, MODE_DELUXE_CASH, 0, 0, 0, 0, 0, "Antidote purchased!"},
        {9, MODE_DELUXE, 0, 0, 0, 0, 0, "You ate the Antidote!"},
        {10, MODE_DELUXE, 0, 0, 0, 0, 0, "You got a Shield!"},
        {11, MODE_DELUXE, 0, 0, 250, 0, 0, "Tailbite: 250pts"},
        {12, MODE_DELUXE, 0, 0, 1875, 0, 0, "Megafood: 1875pts"},
        {13, MODE_DELUXE, 0, 0, 0, 0, 0, "Power to Reverse!"},
        {14, MODE_DELUXE, 0, 0, 0, 0, 0, "Doubler!"},
        {15, MODE_DELUXE, 0, 0, 0, 0, 0, "Mushroom generator!"},
        {16, MODE_DELUXE, 0, 0, 0, 0, 0, "Mushrooms 4ever!"},
        {17, MODE_DELUXE, 0, 0, 0, 0, 0, ""},
        {18, MODE_DELUXE, 0, 0, 0, 0, 0, ""},
        {19, MODE_DELUXE, 0, 0, 0, 0, 0, "FPS Counter enabled"},
        {20, MODE_DELUXE, 0, 0, 0, 0, 0, "FPS Counter disabled"},
        {21, MODE_DELUXE, 0, 0, 0, 1, 0, "Two lives left!"},
        {21, MODE_DELUXE, 0, 0, 0, 0, 0, "One life left!"},
        {22, MODE_DELUXE_CASH, 0, 0, 0, 0, 0, "Life purchased!"},
        {23, MODE_DELUXE, 0, 0, 0, 0, 0, "Tripler!"},
        {24, MODE_DELUXE, 0, 0, 0, 0, 0, ""},
        {-1, MODE_DELUXE, 0, 0, 0, 0, 0, ""},
    };
    // formatMessage reads the mode through gameMode, so this local mode is pointed at for the loop
    // and cleared after it. Ids 3, 9 and 22 give their "purchased" texts only in the cash mode.
    GameMode mode{};
    gameMode = &mode;
    for (const MessageCase& c : cases) {
        mode.id = c.modeId;
        hiscorePlace = c.place;
        bombParts = c.bombParts;
        messagePoints = c.points;
        extraLives = c.extraLives;
        playSeconds = c.seconds;
        EXPECT_EQ(textOf(c.id), c.text) << "message " << c.id;
    }
    gameMode = nullptr;
}

TEST(StatusMessages, ASmallBufferIsNeverOverrun)
{
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // With a size of 5, only four characters and the terminator are written: "Power to Reverse!"
    // becomes "Powe", and buf[5] keeps its 'x'.
    formatMessage(buf, 5, 13);
    EXPECT_STREQ(buf, "Powe");
    EXPECT_EQ(buf[5], 'x');
}

// Compares a strip with the text drawn as the status line must draw it.
bool stripShows(BITMAP* strip, const char* text, bool rightAligned, int x = -1)
{
    // The expected strip is black with the text in the font's own colours over a black background.
    // The text is either right-aligned to the strip's last column or drawn from `x`, where a
    // negative `x` means 0.
    BITMAP* want = create_bitmap(strip->w, strip->h);
    clear_bitmap(want);
    const FONT* f = static_cast<const FONT*>(fontdat[FONT_TEXT].dat);
    if (rightAligned)
        textout_right_ex(want, f, text, strip->w - 1, 0, -1, 0);
    else
        textout_ex(want, f, text, x < 0 ? 0 : x, 0, -1, 0);
    bool same = true;
    // The comparison stops at the first pixel that differs.
    for (int y = 0; y < strip->h && same; ++y)
        for (int i = 0; i < strip->w && same; ++i)
            same = getpixel(want, i, y) == getpixel(strip, i, y);
    destroy_bitmap(want);
    return same;
}

// Each test gets a new deluxe play screen and one hiscore list, with every score 0, as the current
// list. The font palette is selected so that fonts drawn with colour -1 get the same colours in
// the status line and in the expected pictures.
class StatusLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        play = std::make_unique<PlayScreen>(32, 0, true, MODE_DELUXE, 1);
        list = addHiscoreList(0, 0, true, 1, 2, nullptr);
        for (int i = 0; i < HISCORE_ROWS; ++i)
            list->entries[i].score = 0;
        currentHiscoreList = list;
        select_palette(fontPalette());
    }
    void TearDown() override
    {
        // unselect_palette restores the palette that was in force before SetUp selected the font
        // palette.
        unselect_palette();
        currentHiscoreList = nullptr;
        freeHiscoreLists(list);
        // The list is freed and unhooked before the play screen is torn down.
        play.reset();
    }
    static const RGB* fontPalette() { return static_cast<const RGB*>(fontdat[FONT_PALETTE].dat); }

    std::unique_ptr<PlayScreen> play;
    HiscoreList* list = nullptr;
};

TEST_F(StatusLine, FirstGameOnAnEmptyListShowsPlaceOneAndYou)
{
    hiscorePlace = 0;
    drawStatusLine();
    EXPECT_TRUE(youShown);
    // With place 0 on a list of zero scores, the place strip reads "01", the leader strip "You!"
    // and the score six zeros.
    EXPECT_TRUE(stripShows(statusbar4, "01", true));
    EXPECT_TRUE(stripShows(statusbar3, "You!", false));
    EXPECT_TRUE(stripShows(statusbar1, "000000", true));

    // Later frames leave the leader's label alone.
    clear_to_color(statusbar3, makecol(1, 2, 3));
    drawStatusLine();
    // The colour painted in stays, so the second frame did not redraw the leader strip.
    EXPECT_EQ(getpixel(statusbar3, 0, 0), makecol(1, 2, 3));

    // The next game on the list, still empty, shows it again.
    tearDownGame();
    // A new game must draw "You!" again although the frames before had already shown it.
    setUpGame();
    ASSERT_EQ(hiscorePlace, 0);
    clear_to_color(statusbar3, makecol(1, 2, 3));
    drawStatusLine();
    EXPECT_TRUE(stripShows(statusbar3, "You!", false));
}

TEST_F(StatusLine, ScoreToBeatIsTheEntryAboveThePlace)
{
    for (int i = 0; i < HISCORE_ROWS; ++i)
        list->entries[i].score = 10000 - 100 * i;
    score = 1234;
    hiscorePlace = 5;
    drawStatusLine();
    EXPECT_TRUE(stripShows(statusbar1, "001234", true));
    EXPECT_TRUE(stripShows(statusbar4, "05", true));
    // Place 5 must beat the entry above it, index 4: 10000 - 400 = 9600, printed in six digits.
    EXPECT_TRUE(stripShows(statusbar3, "009600", true));
}

TEST_F(StatusLine, OutsideAFullListTheLabelShowsTheTwentiethEntry)
{
    for (int i = 0; i < HISCORE_ROWS; ++i)
        list->entries[i].score = 5000 - 10 * i;
    // Place 20 lies outside the full list, so the label shows the last entry, 5000 - 10 × 19 =
    // 4810.
    hiscorePlace = 20;
    drawStatusLine();
    EXPECT_TRUE(stripShows(statusbar4, "20", true));
    EXPECT_TRUE(stripShows(statusbar3, "004810", true));
}

TEST_F(StatusLine, ALongScoreIsPrintedInFullAndItsLeadingDigitsCutOff)
{
    score = 4000000000u;  // beyond a signed int: printed as the unsigned number it is
    drawStatusLine();
    // The strip is only six digits wide, so the right-aligned ten digits show their end and the
    // leading digits fall off the strip's left edge.
    EXPECT_TRUE(stripShows(statusbar1, "4000000000", true));
}

TEST_F(StatusLine, TheLongPauseMessageShowsWholeAndLeavesNothingWhenItEnds)
{
    const FONT* f = play->media().textFont();
    const char* pause = "Game paused (press a key...)";
    const int grey = makecol(9, 9, 9);
    // The top 16 rows of the back buffer are painted grey first, so any pixel the message fails to
    // draw or wrongly overwrites shows.
    rectfill(screenBitmap, 0, 0, 639, 15, grey);
    // Only palette entries 1 to 254 are set, to one 6-bit cyan; entries 0 and 255 keep their
    // values.
    for (int i = 1; i < 255; ++i)
        messagePalette[i] = RGB{0, 63, 63, 0};
    message = MSG_PAUSE;
    drawStatusLine();

    // The whole text, as it looks drawn on its own centred on 312.
    BITMAP* alone = create_bitmap(640, 16);
    clear_to_color(alone, grey);
    select_palette(messagePalette);
    // The reference uses the current _textmode as background, which the play screen set to opaque
    // black.
    textout_centre_ex(alone, f, pause, 312, 0, -1, _textmode);
    unselect_palette();
    // Only the columns under the text are compared, from its left edge centred on 312. `ink` shows
    // that the reference has text in those columns.
    const int left = 312 - text_length(f, pause) / 2;
    int differ = 0, ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = left; x < left + text_length(f, pause); ++x) {
            differ += getpixel(screenBitmap, x, y) != getpixel(alone, x, y);
            ink += getpixel(alone, x, y) != 0;
        }
    destroy_bitmap(alone);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(differ, 0);

    // The pause screen shows the whole back buffer; the message then fades
    // out frame by frame and the clock takes its place.
    blit(screenBitmap, screen, 0, 0, 0, 0, 640, 16);
    // A black message palette stands for the last step of the fade. Two frames follow, each with
    // updateScreen as in play: one still showing the message and one without it.
    for (int i = 1; i < 255; ++i)
        messagePalette[i] = RGB{0, 0, 0, 0};
    drawStatusLine();
    updateScreen();
    message = 0;
    drawStatusLine();
    updateScreen();
    const int clockW = text_length(f, "00:00:00");
    int leftOver = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 640; ++x) {
            bool inOtherStrip = false;
            for (BITMAP* s : {statusbar1, statusbar3, statusbar4})
                inOtherStrip |= x >= s->x_ofs && x < s->x_ofs + s->w;
            const bool inClock = x >= 312 - clockW / 2 && x < 312 - clockW / 2 + clockW;
            // The score, leader and place strips and the clock's columns are skipped. Every other
            // pixel of the top 16 rows must be the grey copied before, or black, so nothing of the
            // long message is left.
            if (inOtherStrip || inClock)
                continue;
            const int p = getpixel(screen, x, y);
            leftOver += p != grey && p != 0;
        }
    EXPECT_EQ(leftOver, 0);
}

TEST_F(StatusLine, ACentreMessageIsCentredInTheFadingPaletteAndThePaletteRestored)
{
    // Palette entries 1 to 254 hold (0, 20, 40) in 6-bit values.
    for (int i = 1; i < 255; ++i)
        messagePalette[i] = RGB{0, 20, 40, 0};
    // Whatever the last text left in the strip goes: the clock, or a longer
    // message.
    clear_to_color(statusbar2, makecol(9, 9, 9));
    message = MSG_DOUBLER;
    drawStatusLine();
    // Drawn in the message palette: every ink pixel is (0, 20, 40) widened.
    const int ink = makecol(0, _rgb_scale_6[20], _rgb_scale_6[40]);
    const FONT* f = play->media().textFont();
    // Messages are centred on 312 (320 - 8). The ink must stay within the text's columns, and
    // every other pixel of the strip must be black, so the grey painted before is gone.
    const int left = 320 - 8 - text_length(f, "Doubler!") / 2;
    int inkPixels = 0, stray = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = statusbar2->x_ofs; x < statusbar2->x_ofs + statusbar2->w; ++x) {
            int p = getpixel(screenBitmap, x, y);
            if (p == ink) {
                ++inkPixels;
                stray += x < left || x >= left + text_length(f, "Doubler!");
            } else {
                stray += p != 0;
            }
        }
    EXPECT_GT(inkPixels, 0);
    EXPECT_EQ(stray, 0);
    // The status line must restore the font palette that SetUp selected.
    EXPECT_EQ(std::memcmp(_current_palette, fontPalette(), sizeof(PALETTE)), 0);
}

// With no message the centre shows the play clock in cyan, centred where
// the messages stand.
TEST_F(StatusLine, WithoutAMessageTheCentreShowsTheClockInCyan)
{
    // The cyan and message palettes get different colours, so a clock drawn in the message palette
    // fails the comparison.
    for (int i = 1; i < 255; ++i) {
        cyanPalette[i] = RGB{0, 40, 50, 0};
        messagePalette[i] = RGB{0, 20, 40, 0};
    }
    message = 0;
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, so the clock must read "01:02:05".
    playSeconds = 3725;
    drawStatusLine();

    const FONT* f = play->media().textFont();
    BITMAP* want = create_bitmap(640, 16);
    clear_bitmap(want);
    select_palette(cyanPalette);
    textout_centre_ex(want, f, "01:02:05", 312, 0, -1, 0);
    unselect_palette();
    int inkPixels = 0, wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = statusbar2->x_ofs; x < statusbar2->x_ofs + statusbar2->w; ++x) {
            // inkPixels counts the cyan (0, 40, 50) widened from 6 bits, which shows that the
            // reference holds text.
            inkPixels += getpixel(want, x, y) == makecol(0, _rgb_scale_6[40], _rgb_scale_6[50]);
            wrong += getpixel(screenBitmap, x, y) != getpixel(want, x, y);
        }
    destroy_bitmap(want);
    EXPECT_GT(inkPixels, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(std::memcmp(_current_palette, fontPalette(), sizeof(PALETTE)), 0);
}

// Draws the item bar on rows 464 to 479 and reads its 16-pixel slots. Each test starts a play
// screen with the mode and lives it needs.
class ItemBar : public ::testing::Test {
protected:
    void start(int modeId, int livesSetting)
    {
        play.reset();  // one play screen at a time: they share the globals
        play = std::make_unique<PlayScreen>(32, 0, true, modeId, livesSetting);
        // The bar rows are filled with the sentinel so that UNTOUCHED tells a slot nothing drew
        // apart from one drawn black.
        rectfill(screenBitmap, 0, 464, 639, 479, sentinel());
    }
    // The same colour that PlayScreen uses as its sentinel.
    int sentinel() const { return makecol(250, 6, 250); }
    // The slot's middle row, the same across its 16 columns: the icon's
    // colour when opaque; a ghost is the icon seen through at 96/255 over
    // black. MIXED where the columns differ: an icon out of its slot.
    enum Look { OPAQUE, GHOST, BLACK, UNTOUCHED, MIXED };
    Look slot(int x, int icon) const
    {
        // Reads row 472 at the slot's centre and requires the same colour across all 16 of its
        // columns.
        int p = getpixel(screenBitmap, x + 8, 472);
        for (int column = x; column < x + 16; ++column)
            if (getpixel(screenBitmap, column, 472) != p)
                return MIXED;
        if (p == iconColour(icon))
            return OPAQUE;
        if (p == 0)
            return BLACK;
        if (p == sentinel())
            return UNTOUCHED;
        // A colour that is not the icon's, black or the sentinel counts as a ghost only when its
        // red lies strictly between 0 and the icon's red.
        return getr(p) < getr(iconColour(icon)) && getr(p) > 0 ? GHOST : UNTOUCHED;
    }

    std::unique_ptr<PlayScreen> play;
};

TEST_F(ItemBar, DeluxeShowsShieldsBombPartsAndReverse)
{
    start(MODE_DELUXE, 1);
    shields = 3;
    bombParts = 1;
    reversePower = 1;
    drawItemBar();
    // Five shield slots of 16 pixels from x 16: three shields light the first three and ghost the
    // other two. Bomb parts start at x 128, and reverse power sits at x 208.
    const std::vector<Look> shieldSlots = {OPAQUE, OPAQUE, OPAQUE, GHOST, GHOST};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(slot(16 + 16 * i, ICON_SHIELD), shieldSlots[i]) << "shield slot " << i;
    EXPECT_EQ(slot(128, ICON_BOMB_PART), OPAQUE);
    EXPECT_EQ(slot(144, ICON_BOMB_PART), GHOST);
    EXPECT_EQ(slot(160, ICON_BOMB_PART), GHOST);
    EXPECT_EQ(slot(208, ICON_REVERSE_POWER), OPAQUE);
    reversePower = 0;
    drawItemBar();
    EXPECT_EQ(slot(208, ICON_REVERSE_POWER), GHOST);
}

TEST_F(ItemBar, LivesCountTheCurrentLife)
{
    start(MODE_BASIC, 3);
    extraLives = 0;
    drawItemBar();
    // Three lives with no extra ones light the first of the three life slots from x 576, because
    // the life in play counts. Two extra lives light the third.
    EXPECT_EQ(slot(576, ICON_EXTRA_LIFE), OPAQUE);
    EXPECT_EQ(slot(592, ICON_EXTRA_LIFE), GHOST);
    EXPECT_EQ(slot(608, ICON_EXTRA_LIFE), GHOST);
    extraLives = 2;
    drawItemBar();
    EXPECT_EQ(slot(608, ICON_EXTRA_LIFE), OPAQUE);
}

TEST_F(ItemBar, DeluxeCashShowsCoins)
{
    start(MODE_DELUXE_CASH, 1);
    cash = 4;
    drawItemBar();
    // Six coin slots from x 80: four coins light the first four.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(slot(80 + 16 * i, ICON_COIN), i < 4 ? OPAQUE : GHOST) << "coin slot " << i;
}

TEST_F(ItemBar, BasicModesShowOnlyTheSnakeLength)
{
    // In this mode only the length digits are drawn. The timers set here must leave every bar
    // pixel outside the digits at the sentinel.
    start(MODE_ULTRABASIC, 1);
    snakeLength = 42;
    multiplierTimer = 100;
    antidoteTimer = 100;
    drawItemBar();
    const FONT* f = play->media().textFont();
    // The length prints as three digits, so 42 reads "042" at LENGTH_DIGITS_X.
    const int digitsW = text_length(f, "042");
    int touched = 0;
    for (int y = 464; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (x < LENGTH_DIGITS_X || x >= LENGTH_DIGITS_X + digitsW)
                touched += getpixel(screenBitmap, x, y) != sentinel();
    EXPECT_EQ(touched, 0);
    BITMAP* want = create_bitmap(digitsW, 16);
    clear_bitmap(want);
    // The digits are drawn over background 0, so their strip is black behind the text.
    textout_ex(want, f, "042", 0, 0, -1, 0);
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < digitsW; ++x)
            wrong += getpixel(want, x, y) != getpixel(screenBitmap, LENGTH_DIGITS_X + x, 464 + y);
    EXPECT_EQ(wrong, 0);
    destroy_bitmap(want);
}

struct BarCase {
    int timer;
    // A timer value and the number of bar columns it lights.
    int columns;  // lit columns from x 452
};

TEST_F(ItemBar, TimerBarLengthsFollowTheTicksLeft)
{
    // One column lights for each full 10 ticks, up to 105. So 9 gives 0, 15 gives 1, 525 gives 52,
    // 1049 gives 104, and 1050 or more gives 105.
    const std::vector<BarCase> cases = {
        {1, 0}, {9, 0}, {10, 1}, {15, 1}, {525, 52}, {1049, 104}, {1050, 105}, {5000, 105},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE("timer " + std::to_string(c.timer));
        start(MODE_DELUXE, 1);
        antidoteTimer = c.timer;
        drawItemBar();
        EXPECT_EQ(slot(TIMER_ICON_X, ICON_ANTIDOTE), OPAQUE);
        for (int x = TIMER_BAR_X; x <= TIMER_BAR_LAST_X; ++x) {
            const int i = x - TIMER_BAR_X;
            // Column i is shaded (0, v, v) with v = 48 + 2i, capped at 255. For example, column 3
            // is (0, 54, 54) and column 104 reaches the cap.
            const int v = std::min(48 + 2 * i, 255);
            // Rows 468 to 476 are checked, and unlit columns must be black.
            for (int y = 468; y <= 476; ++y)
                ASSERT_EQ(getpixel(screenBitmap, x, y), i < c.columns ? makecol(0, v, v) : 0)
                    << "column " << x << " row " << y;
        }
        // Nothing of the bar outside its area, even when it is full.
        for (int y = 464; y < 480; ++y)
            ASSERT_EQ(getpixel(screenBitmap, TIMER_BAR_LAST_X + 1, y), sentinel()) << y;
    }
}

TEST_F(ItemBar, PoisonBarIsGreenAndAnEndedBarIsErased)
{
    start(MODE_DELUXE, 1);
    poisonTimer = 100;
    drawItemBar();
    EXPECT_EQ(slot(TIMER_ICON_X, ICON_POISON), OPAQUE);
    // The poison bar uses the green-only shade, so column 3 is (0, 54, 0).
    EXPECT_EQ(getpixel(screenBitmap, TIMER_BAR_X + 3, 470), makecol(0, 54, 0));
    poisonTimer = 0;
    // Once the timer reaches 0, the icon and the whole bar area are cleared to black.
    drawItemBar();
    for (int y = 464; y < 480; ++y)
        for (int x = TIMER_ICON_X; x <= TIMER_BAR_LAST_X; ++x)
            ASSERT_EQ(getpixel(screenBitmap, x, y), 0) << x << "," << y;
}

// Each power-up timer has its own icon and bar colour in the one place they
// share; an ended one is erased up to the end of the area, a timer that is
// off draws nothing.
TEST_F(ItemBar, EachTimerShowsItsIconAndColourAndIsErasedWhenItEnds)
{
    const struct {
        const char* what;
        int* timer;
        int icon;
        bool blue;
    } cases[] = {
        {"antidote", &antidoteTimer, ICON_ANTIDOTE, true},
        {"invulnerability", &invulnerableTimer, ICON_INVULNERABILITY, true},
        {"poison", &poisonTimer, ICON_POISON, false},
    };
    for (int modeId : {MODE_DELUXE, MODE_DELUXE_CASH}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in mode " + std::to_string(modeId));
            start(modeId, 1);
            // With every timer off, nothing is drawn up to one column past the bar.
            drawItemBar();  // every timer off
            for (int y = 464; y < 480; ++y)
                for (int x = TIMER_ICON_X; x <= TIMER_BAR_LAST_X + 1; ++x)
                    ASSERT_EQ(getpixel(screenBitmap, x, y), sentinel()) << x << "," << y;

            *c.timer = 100;
            drawItemBar();
            EXPECT_EQ(slot(TIMER_ICON_X, c.icon), OPAQUE);
            EXPECT_EQ(getpixel(screenBitmap, TIMER_BAR_X + 3, 470), makecol(0, 54, c.blue ? 54 : 0));

            *c.timer = 0;
            // Drawing with the timer at 0 erases the area; the timer is then set to -1 before the
            // next case.
            drawItemBar();
            *c.timer = -1;
            for (int y = 464; y < 480; ++y) {
                for (int x = TIMER_ICON_X; x <= TIMER_BAR_LAST_X + 1; ++x)
                    ASSERT_EQ(getpixel(screenBitmap, x, y), 0) << x << "," << y;
                // The erase reaches one column past the bar's last column and no further.
                ASSERT_EQ(getpixel(screenBitmap, TIMER_BAR_LAST_X + 2, y), sentinel()) << y;
            }
        }
    }
}

// The doubler shows the x2 icon, the tripler the x3 one.
TEST_F(ItemBar, TheMultiplierIconShowsWhichMultiplierRuns)
{
    for (int m : {2, 3}) {
        start(MODE_DELUXE_CASH, 1);
        multiplier = m;
        multiplierTimer = 100;
        multiplierIconVisible = true;
        // An icon marked visible at the start of its phase, with one tick passing, shows the icon
        // of the multiplier in force.
        multiplierBlinkTimer = 32;
        frameDelta = 1;
        drawItemBar();
        EXPECT_EQ(slot(MULTIPLIER_ICON_X, m == 2 ? ICON_MULTIPLIER_2 : ICON_MULTIPLIER_3), OPAQUE) << m;
        // The timer and multiplier are set back to off and 1 before the next round.
        multiplierTimer = -1;
        multiplier = 1;
    }
}

TEST_F(ItemBar, TheMultiplierIconBlinksInPhasesOf32FrameTicks)
{
    start(MODE_DELUXE, 1);
    multiplierTimer = -1;
    // Drawing with the timer off resets the blink phase, so the sequence below starts from the
    // phase's beginning.
    drawItemBar();  // off: the phase is reset
    multiplier = 3;
    multiplierTimer = 1000;
    // At eight ticks a frame, four frames make one 32-tick phase.
    frameDelta = 8;
    std::vector<Look> seen;
    for (int frame = 0; frame < 12; ++frame) {
        drawItemBar();
        seen.push_back(slot(MULTIPLIER_ICON_X, ICON_MULTIPLIER_3));
    }
    // Hidden for 4 frames of 8 ticks, then shown for 4, and so on.
    const std::vector<Look> want = {BLACK,  BLACK,  BLACK, BLACK, OPAQUE, OPAQUE,
                                    OPAQUE, OPAQUE, BLACK, BLACK, BLACK,  BLACK};
    EXPECT_EQ(seen, want);
    // When the timer ends, the slot goes black and the icon is marked hidden.
    multiplierTimer = 0;
    drawItemBar();
    EXPECT_EQ(slot(MULTIPLIER_ICON_X, ICON_MULTIPLIER_3), BLACK);
    EXPECT_FALSE(multiplierIconVisible);
}

TEST_F(ItemBar, TheAssembledBombsOutlinePulses)
{
    start(MODE_DELUXE, 1);
    bombParts = 3;
    // With three parts and 20 ticks a frame, the outline level moves 100 a frame: 100, 200, capped
    // at 255, then down to 155 and 55, floored at 0, where it turns to rising again.
    frameDelta = 20;
    std::vector<int> levels;
    for (int i = 0; i < 6; ++i) {
        drawItemBar();
        levels.push_back(bombPulseLevel);
    }
    EXPECT_EQ(levels, (std::vector<int>{100, 200, 255, 155, 55, 0}));
    EXPECT_TRUE(bombPulseRising);
    // At level 0 the outline's corner is black; one more frame lifts both corners to (0, 100,
    // 100).
    EXPECT_EQ(getpixel(dynamitebar, 0, 0), makecol(0, 0, 0));
    drawItemBar();
    EXPECT_EQ(getpixel(dynamitebar, 0, 0), makecol(0, 100, 100));
    EXPECT_EQ(getpixel(dynamitebar, 47, 15), makecol(0, 100, 100));
    // Fewer than three parts resets the pulse to level 0, rising.
    bombParts = 2;
    drawItemBar();
    EXPECT_EQ(bombPulseLevel, 0);
    EXPECT_TRUE(bombPulseRising);
}

}  // namespace
