// F11 on the hall-of-fame screen: the picture as the player sees it goes
// into the next numbered file, and the screen stays as it was.
#include "hiscore/screen.h"

#include "hiscore/lists.h"
#include "menu/fakes/keyscript.h"
#include "menu/menu_screen.h"
#include "main/test_support.h"
#include "screen/pixels.h"

#include "main/screenshot.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture swaps in a zeroed driver named "fake" at 640x480 and resets the screenshot count,
// then the test runs the hall of fame under a key script that presses F11 and then Esc. A watcher
// copies the screen into these two globals at the steps where F11 goes down and comes up, and
// TearDown frees them. The file written is then loaded and compared pixel by pixel with the copy
// taken as F11 went down. The watcher lambda captures nothing, so the copies live here at
// namespace scope and not in the fixture.
BITMAP* shownAtF11 = nullptr;
BITMAP* shownAfterF11 = nullptr;

class HallOfFameScreenshot : public MenuScreenTest {
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        resetGameSettings();
        driver.name = "fake";
        driver.w = 640;
        driver.h = 480;
        realDriver = gfx_driver;
        gfx_driver = &driver;
        // Starting from 0 is what lets the test expect Tarnix001.tga and no Tarnix002.tga.
        screenshotCount = 0;
    }
    void TearDown() override
    {
        stopKeyScript();
        gfx_driver = realDriver;
        // A copy stays null when the script never reached its step, so only those that were taken
        // are freed.
        for (BITMAP** b : {&shownAtF11, &shownAfterF11})
            if (*b) {
                destroy_bitmap(*b);
                *b = nullptr;
            }
        MenuScreenTest::TearDown();
    }
    entrytest::GameFolder folder;
    GFX_DRIVER driver{};
    GFX_DRIVER* realDriver = nullptr;
};

BITMAP* copyOfScreen()
{
    BITMAP* b = create_bitmap(640, 480);
    blit(screen, b, 0, 0, 0, 0, 640, 480);
    return b;
}

}  // namespace

TEST_F(HallOfFameScreenshot, F11SavesTheScreenAsShownAndRedrawsNothing)
{
    constexpr int F11_DOWN = 1, F11_UP = 2;
    watchKeyScript([](int step) {
        if (step == F11_DOWN)
            shownAtF11 = copyOfScreen();
        if (step == F11_UP)
            shownAfterF11 = copyOfScreen();
    });
    startKeyScript(pressedInTurn({KEY_F11, KEY_ESC}));
    showHallOfFame(false, -1, nullptr);
    EXPECT_FALSE(keyScriptOverrun());
    ASSERT_NE(shownAtF11, nullptr);
    ASSERT_NE(shownAfterF11, nullptr);
    EXPECT_GT(pixelsLit(shownAtF11), 0);
    // No pixel changed between the press and the release, so taking the shot redrew nothing.
    EXPECT_EQ(pixelsDiffering(shownAtF11, shownAfterF11), 0);

    const std::string file = entrytest::GameFolder::path("Tarnix001.tga");
    ASSERT_TRUE(entrytest::fileExists(file));
    EXPECT_FALSE(entrytest::fileExists(entrytest::GameFolder::path("Tarnix002.tga")));
    // Without conversion, load_tga keeps the file's own depth, which is why the red, green and
    // blue of the saved picture are read by that depth.
    set_color_conversion(COLORCONV_NONE);
    PALETTE pal;
    BITMAP* saved = load_tga(file.c_str(), pal);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->w, 640);
    ASSERT_EQ(saved->h, 480);
    const int depth = bitmap_color_depth(saved);
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int a = getpixel(saved, x, y), b = getpixel(shownAtF11, x, y);
            // The saved pixel is read in its own depth and the copy as 32-bit; each pixel where
            // any of the three channels differs adds one.
            differing += getr_depth(depth, a) != getr32(b) || getg_depth(depth, a) != getg32(b) ||
                         getb_depth(depth, a) != getb32(b);
        }
    EXPECT_EQ(differing, 0);
    destroy_bitmap(saved);
}
