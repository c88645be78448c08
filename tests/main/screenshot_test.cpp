// What F11 saves: the visible screen, whole and pixel for pixel, in the next
// numbered file beside the executable; keys typed meanwhile are dropped.
#include <gtest/gtest.h>

#include <allegro.h>

#include <deque>
#include <string>

#include "main/screenshot.h"
#include "main/test_support.h"

using namespace entrytest;

namespace {

// The keyboard buffer as the library's hooks see it.
std::deque<int> typedKeys;
int typedKeyWaiting() { return !typedKeys.empty(); }
int nextTypedKey()
{
    if (typedKeys.empty())
        return 0;
    const int k = typedKeys.front();
    typedKeys.pop_front();
    return k;
}

// A visible screen of 640 x 480 as a graphics driver reports it, on a
// bitmap larger than that (as a virtual screen is), every pixel its own
// colour.
class VisibleScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        openTestLog(folder.path());
        screenshotCount = 0;
        fakeScreen.install(700, 520);
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x)
                putpixel(screen, x, y, makecol32(x % 256, y % 256, (x / 256) * 60 + (y / 256) * 120 + 1));
        typedKeys.clear();
        install_keyboard_hooks(typedKeyWaiting, nextTypedKey);
    }
    void TearDown() override
    {
        install_keyboard_hooks(nullptr, nullptr);
        fakeScreen.restore();
    }
    TempFolder folder;
    GameFolder gameFolder;
    FakeScreen fakeScreen;
};

}  // namespace

TEST_F(VisibleScreen, F11SavesTheVisibleScreenPixelForPixel)
{
    takeScreenshot();
    const std::string file = GameFolder::path("Tarnix001.tga");
    ASSERT_TRUE(fileExists(file));
    set_color_conversion(COLORCONV_NONE);
    PALETTE pal;
    BITMAP* saved = load_tga(file.c_str(), pal);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 640);
    EXPECT_EQ(saved->h, 480);
    int differing = 0;
    for (int y = 0; y < saved->h && y < 480; ++y)
        for (int x = 0; x < saved->w && x < 640; ++x) {
            const int a = getpixel(saved, x, y), b = getpixel(screen, x, y);
            const int depth = bitmap_color_depth(saved);
            differing += getr_depth(depth, a) != getr32(b) || getg_depth(depth, a) != getg32(b) ||
                         getb_depth(depth, a) != getb32(b);
        }
    EXPECT_EQ(differing, 0);
    destroy_bitmap(saved);

    takeScreenshot();
    EXPECT_TRUE(fileExists(GameFolder::path("Tarnix002.tga")));
    EXPECT_EQ(screenshotCount, 2);
    // A picture that was written says nothing in the log.
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("screenshot"), std::string::npos) << line;
}

// Keys typed while the file is written do not act afterwards.
TEST_F(VisibleScreen, KeysTypedWhileSavingAreDropped)
{
    typedKeys = {KEY_ENTER << 8 | '\r', KEY_DOWN << 8, KEY_A << 8 | 'a'};
    takeScreenshot();
    EXPECT_TRUE(typedKeys.empty());
    EXPECT_TRUE(fileExists(GameFolder::path("Tarnix001.tga")));
}
