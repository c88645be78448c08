// Closing the pause takes the marks of the head and neck off the screen and
// never puts them into the back buffer.
#include "game/pause.h"

#include "menu/fakes/keyscript.h"
#include "pixels.h"
#include "playscreen.h"

#include "game/layout.h"
#include "game/movement.h"
#include "game/records.h"
#include "main/graphics.h"

#include <allegro.h>
#include <gtest/gtest.h>

TEST(PauseClose, TheMarksLeaveTheScreenAndNeverReachTheBackBuffer)
{
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    ASSERT_NE(snakeHead, nullptr);
    ASSERT_NE(snakeHead->next, nullptr);
    // The first and last screen rows of the arena: arenaHeight cells of 16 rows each, starting at
    // arenaY.
    const int top = arenaY, bottom = arenaY + 16 * arenaHeight - 1;
    BITMAP* arenaBefore = create_bitmap(640, 480);
    // A snapshot of the back buffer taken before the pause, so that its arena rows can be compared
    // afterwards.
    blit(screenBitmap, arenaBefore, 0, 0, 0, 0, 640, 480);

    int marked = -1;
    // At script step 1 the pause is showing, so the pixels where the screen differs from the back
    // buffer are the marks.
    watchKeyScript([&marked](int step) {
        if (step == 1)
            marked = pixelsDiffering(screen, screenBitmap);
    });
    // Two steps with no key, then Esc held, then all keys up, which closes the pause.
    startKeyScript({{}, {}, {{KEY_ESC}}, {}});
    pauseGame();
    EXPECT_FALSE(keyScriptOverrun());
    stopKeyScript();

    EXPECT_GT(marked, 0) << "the head and neck are marked while the pause lasts";
    // The back buffer's arena is unchanged, and the screen matches the back buffer again.
    EXPECT_EQ(pixelsDiffering(screenBitmap, arenaBefore, 0, top, 639, bottom), 0);
    EXPECT_EQ(pixelsDiffering(screen, screenBitmap), 0);
    destroy_bitmap(arenaBefore);
}
