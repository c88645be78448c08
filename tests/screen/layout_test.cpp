// The play screen's sub-bitmaps and background, laid out from the text font.
#include "game/layout.h"
#include "game/modes.h"
#include "game/statusline.h"

#include "headless.h"
#include "media.h"

#include "main/datafiles.h"
#include "main/graphics.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Position and size of a sub-bitmap within its parent, compared field by field so that EXPECT_EQ
// can check a whole strip in one go.
struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Lets gtest print a failing Rect as "(x, y) w x h" rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.x << ", " << r.y << ") " << r.w << " x " << r.h;
}

// A sub-bitmap's x_ofs and y_ofs are its offsets in its parent, so for strips carved out of
// screenBitmap these are screen coordinates.
Rect placeOf(BITMAP* sub) { return {sub->x_ofs, sub->y_ofs, sub->w, sub->h}; }

class Layout : public ::testing::TestWithParam<int> {
protected:
    // Allegro must be running before FakeMedia sets the colour depth and builds bitmaps, and both
    // the media and screenBitmap must exist before initGameGraphics lays the strips out from the
    // text font inside screenBitmap.
    void SetUp() override
    {
        startHeadlessAllegro();
        media = new FakeMedia(GetParam());
        screenBitmap = create_bitmap(640, 480);
        clear_bitmap(screenBitmap);
        initGameGraphics();
    }
    // The strips go before the back buffer whose pixels they share, and the media goes last; its
    // destructor clears the datafile globals.
    void TearDown() override
    {
        destroyGameGraphics();
        destroy_bitmap(screenBitmap);
        screenBitmap = nullptr;
        delete media;
    }
    int width(const char* s) { return text_length(media->textFont(), s); }

    FakeMedia* media = nullptr;
};

TEST_P(Layout, StatusStripsFollowTheTextFontsWidths)
{
    // The fake font is proportional, so each sample text has its own width.
    ASSERT_NE(width("Score:"), width("000000"));
    const int digits = width("000000");
    // The centre strip holds the widest centre text whole, centred on 312.
    const int centre = widestMessageWidth(media->textFont()) + 2;
    EXPECT_GE(centre, width("Game paused (press a key...)") + 2);
    EXPECT_EQ(placeOf(statusbar1), (Rect{width("Score:"), 0, digits, 16}));
    EXPECT_EQ(placeOf(statusbar2), (Rect{312 - centre / 2, 0, centre, 16}));
    EXPECT_EQ(placeOf(statusbar3), (Rect{640 - digits, 0, digits, 16}));
    // The strip sits where "00):000000" would start if it were flush with the right edge, and it
    // is two digits wide, so that ")", ":" and the six-digit statusbar3 follow it.
    EXPECT_EQ(placeOf(statusbar4), (Rect{640 - width("00):000000"), 0, width("00"), 16}));
}

TEST_P(Layout, ItemBarStripsSitInTheBottomRows)
{
    // The item-bar strips take fixed places in the bottom 16 rows (480 - 16 = 464), whatever the
    // font.
    EXPECT_EQ(placeOf(shieldbar), (Rect{16, 464, 80, 16}));
    EXPECT_EQ(placeOf(dynamitebar), (Rect{128, 464, 48, 16}));
    EXPECT_EQ(placeOf(reversebar), (Rect{208, 464, 16, 16}));
    EXPECT_EQ(placeOf(goldbar), (Rect{80, 464, 96, 16}));
    EXPECT_EQ(placeOf(lifebar), (Rect{576, 464, 48, 16}));
}

TEST_P(Layout, StripsShareThePixelsOfTheBackBuffer)
{
    BITMAP* strips[] = {statusbar1,  statusbar2, statusbar3, statusbar4, shieldbar,
                        dynamitebar, reversebar, goldbar,    lifebar};
    for (BITMAP* s : strips) {
        EXPECT_EQ(bitmap_color_depth(s), GetParam());
        // A pixel written at (1, 2) of a strip must appear at the strip's offset in the back
        // buffer, so each strip is a view into screenBitmap at the test's depth.
        putpixel(s, 1, 2, makecol(255, 255, 255));
        EXPECT_EQ(getpixel(screenBitmap, s->x_ofs + 1, s->y_ofs + 2), makecol(255, 255, 255));
    }
}

TEST_P(Layout, BackgroundIsTextureZeroTiledWithCutEdges)
{
    ASSERT_NE(bmp_bg, nullptr);
    EXPECT_EQ(bmp_bg->w, 640);
    EXPECT_EQ(bmp_bg->h, 480);
    EXPECT_EQ(bitmap_color_depth(bmp_bg), GetParam());
    // 640 and 480 are no multiples of the texture's size, so the last
    // column and row of tiles are cut.
    ASSERT_NE(640 % TEXTURE_W, 0);
    ASSERT_NE(480 % TEXTURE_H, 0);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (getpixel(bmp_bg, x, y) != textureColour(0, x % TEXTURE_W, y % TEXTURE_H))
                ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST_P(Layout, TileBackgroundUsesTheChosenTextureAndIgnoresOnesThatDoNotExist)
{
    tileBackground(4);
    EXPECT_EQ(getpixel(bmp_bg, 100, 50), textureColour(4, 100 % TEXTURE_W, 50 % TEXTURE_H));
    // TEXTURES_COUNT and -1 lie outside the textures, and bmp_bg must keep texture 4's picture
    // after both.
    tileBackground(TEXTURES_COUNT);
    tileBackground(-1);
    EXPECT_EQ(getpixel(bmp_bg, 100, 50), textureColour(4, 100 % TEXTURE_W, 50 % TEXTURE_H));
}

TEST_P(Layout, RebuildingOnANewBackBufferLeavesNoStripInTheOldOne)
{
    destroyGameGraphics();
    BITMAP* old = screenBitmap;
    screenBitmap = create_bitmap(640, 480);
    clear_bitmap(screenBitmap);
    // Both buffers are cleared to 0, so any strip that still pointed into the old buffer would
    // leave red there after the fill below.
    clear_bitmap(old);
    initGameGraphics();
    BITMAP* strips[] = {statusbar1,  statusbar2, statusbar3, statusbar4, shieldbar,
                        dynamitebar, reversebar, goldbar,    lifebar};
    for (BITMAP* s : strips)
        clear_to_color(s, makecol(255, 0, 0));
    int touched = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            touched += getpixel(old, x, y) != 0;
    EXPECT_EQ(touched, 0);
    // The old buffer is freed only after the check, because the strips' pixels were compared
    // against it.
    destroy_bitmap(old);
}

// Each test runs at 16 and at 32 bits per pixel, named "16bpp" and "32bpp".
INSTANTIATE_TEST_SUITE_P(Depths, Layout, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "bpp"; });

}  // namespace

// The game's set-up at program start gives both the game's state (the modes
// for the menus, the first settings) and the strips of the play screen.
TEST(GameSetUp, GivesTheModesTheSettingsAndTheStrips)
{
    startHeadlessAllegro();
    FakeMedia media(32);
    screenBitmap = create_bitmap(640, 480);
    // Dropping the modes first makes initGame build them again; setting lives to 3 shows that
    // initGame resets it to 1.
    destroyGameModes();
    lives = 3;
    initGame();
    EXPECT_NE(gameModes, nullptr);
    EXPECT_EQ(gameMode, gameModes);
    EXPECT_EQ(lives, 1);
    EXPECT_NE(statusbar1, nullptr);
    EXPECT_NE(lifebar, nullptr);
    // The strips are destroyed before the back buffer, and the FakeMedia is destroyed at the end
    // of the scope.
    destroyGameGraphics();
    destroy_bitmap(screenBitmap);
    screenBitmap = nullptr;
}
