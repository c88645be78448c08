// Which font each text of the play screen is drawn in. The fake fonts
// datafile holds one font in all three places; here the two title fonts get
// glyphs of their own, so that a text drawn in the wrong font shows.
#include "distinct_fonts.h"
#include "fakes/timers_fake.h"
#include "pixels.h"
#include "playscreen.h"

#include "game/items.h"
#include "game/layout.h"
#include "game/loop.h"
#include "game/movement.h"
#include "game/pause.h"
#include "game/records.h"
#include "game/statusline.h"
#include "hiscore/lists.h"
#include "main/datafiles.h"
#include "main/graphics.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The status line, its fixed words and the item bar of one frame, for the
// state that `set` gives a fresh game: the picture of the back buffer.
BITMAP* playTexts(const std::function<void()>& set)
{
    resetDrawnState();
    set();
    clear_bitmap(screenBitmap);
    select_palette(static_cast<const RGB*>(fontdat[FONT_PALETTE].dat));
    drawStatusLabels();
    drawStatusLine();
    drawItemBar();
    BITMAP* copy = create_bitmap(640, 480);
    blit(screenBitmap, copy, 0, 0, 0, 0, 640, 480);
    return copy;
}

}  // namespace

// Every text of the play screen, the shop's messages among them, is in the
// text font: giving the title fonts other glyphs changes no pixel of it.
TEST(PlayScreenFonts, EveryTextOfThePlayScreenIsInTheTextFont)
{
    struct Mode {
        int id;
        int lives;
    };
    for (const Mode m : {Mode{MODE_DELUXE, 3}, Mode{MODE_DELUXE_CASH, 1}}) {
        PlayScreen play(32, 0, true, m.id, m.lives);
        HiscoreList* list = addHiscoreList(m.id, 0, true, m.lives, 2, nullptr);
        for (int i = 0; i < HISCORE_ROWS; ++i)
            list->entries[i].score = 9000 - 100 * i;
        for (int id = MSG_CLOCK; id <= MSG_TRIPLER; ++id)
            for (int place : {0, 7}) {
                SCOPED_TRACE("mode " + std::to_string(m.id) + ", message " + std::to_string(id) + ", place " +
                             std::to_string(place));
                const auto state = [&] {
                    currentHiscoreList = list;
                    hiscorePlace = place;
                    message = id;
                    messagePoints = 250;
                    score = 4321;
                    playSeconds = 3725;
                    snakeLength = 17;
                    for (int i = 1; i < 255; ++i)
                        messagePalette[i] = cyanPalette[i];
                };
                BITMAP* shared = playTexts(state);
                BITMAP* distinct = nullptr;
                {
                    DistinctFonts fonts;
                    distinct = playTexts(state);
                }
                EXPECT_GT(pixelsLit(shared), 0);
                EXPECT_EQ(pixelsDiffering(shared, distinct), 0);
                destroy_bitmap(shared);
                destroy_bitmap(distinct);
            }
        currentHiscoreList = nullptr;
        freeHiscoreLists(list);
    }
}

// The pause message reaches the screen in the text font as well.
TEST(PlayScreenFonts, ThePauseScreenIsInTheTextFont)
{
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    const auto pausedScreen = [&] {
        resetDrawnState();
        clear_bitmap(screenBitmap);
        play.fillScreenWithSentinel();
        showPauseScreen();
        BITMAP* copy = create_bitmap(640, 480);
        blit(screen, copy, 0, 0, 0, 0, 640, 480);
        return copy;
    };
    BITMAP* shared = pausedScreen();
    BITMAP* distinct = nullptr;
    {
        DistinctFonts fonts;
        distinct = pausedScreen();
    }
    EXPECT_GT(pixelsLit(shared), 0);
    EXPECT_EQ(pixelsDiffering(shared, distinct), 0);
    destroy_bitmap(shared);
    destroy_bitmap(distinct);
}

namespace {

BITMAP* curtainFirstCopy = nullptr;

void keepCurtainFirstCopy(const TimerCall& call)
{
    if (call.install && !curtainFirstCopy) {
        curtainFirstCopy = create_bitmap(640, 480);
        blit(screen, curtainFirstCopy, 0, 0, 0, 0, 640, 480);
    }
}

}  // namespace

// "GAME OVER!" is written in the first title font, with its shadow over the
// arena and again, without one, on the closed curtain.
TEST(PlayScreenFonts, GameOverIsInTheFirstTitleFont)
{
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    DistinctFonts fonts;
    const FONT* large = fonts.font(FONT_LARGE);
    _textmode = -1;  // as the end of the game leaves it
    const int marker = makecol(10, 200, 30);
    clear_to_color(screenBitmap, marker);
    gameTimersInstalled = false;
    curtainFirstCopy = nullptr;
    timerCallSeen = keepCurtainFirstCopy;
    gameOverAnimation();
    timerCallSeen = nullptr;
    ASSERT_NE(curtainFirstCopy, nullptr);

    const int x = 320 - text_length(large, "GAME OVER!") / 2;
    const int y = 230;
    const int right = x + text_length(large, "GAME OVER!") + 2;
    const int bottom = y + text_height(large) + 2;
    BITMAP* expected = create_bitmap(640, 480);
    clear_to_color(expected, marker);
    drawShadowedText(expected, large, "GAME OVER!", x, y, 2, redPalette);
    EXPECT_EQ(pixelsDiffering(curtainFirstCopy, expected, 16, 16, 623, 463), 0);

    rectfill(expected, 16, 32, 623, 447, makecol(0, 0, 0));
    select_palette(redPalette);
    textout_ex(expected, large, "GAME OVER!", x, y, -1, -1);
    EXPECT_EQ(pixelsDiffering(screenBitmap, expected, x - 4, y - 4, right + 4, bottom + 4), 0);
    destroy_bitmap(expected);
    destroy_bitmap(curtainFirstCopy);
    curtainFirstCopy = nullptr;
}
