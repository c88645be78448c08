// The first screenshot of a run, in a folder without any, is number 1. A
// program of its own, so that no other test has taken one before.
#include <gtest/gtest.h>

#include <allegro.h>

#include "main/screenshot.h"
#include "main/test_support.h"

using namespace entrytest;

TEST(FirstScreenshot, ARunStartsCountingAtOne)
{
    startAllegroHeadless();
    TempFolder logFolder;
    openTestLog(logFolder.path());
    GameFolder folder;
    GFX_DRIVER driver{};
    driver.name = "fake";
    driver.w = 64;
    driver.h = 48;
    GFX_DRIVER* const realDriver = gfx_driver;
    BITMAP* const realScreen = screen;
    gfx_driver = &driver;
    screen = create_bitmap_ex(32, 64, 48);

    takeScreenshot();
    EXPECT_TRUE(fileExists(GameFolder::path("Tarnix001.tga")));
    EXPECT_EQ(screenshotCount, 1);

    destroy_bitmap(screen);
    screen = realScreen;
    gfx_driver = realDriver;
}
