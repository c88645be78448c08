// The game's own datafiles, as the media maker builds them, hold what the
// play screen takes from them by index, and the layout follows their font.
#include "game/layout.h"
#include "game/statusline.h"

#include "headless.h"

#include "game/tiles.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/password.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads one of the game's datafiles from the runtime folder, using the password that `selector`
// picks, and returns null when the file cannot be loaded.
DATAFILE* loadProtected(const char* name, char selector)
{
    const std::string path = std::string(TARNIX_RUNTIME_DIR) + "/data/" + name;
    packfile_password(getDataPassword(selector));
    DATAFILE* d = load_datafile(path.c_str());
    // Clears the password at once so that later packfile reads use none.
    packfile_password(nullptr);
    return d;
}

class RealMedia : public ::testing::Test {
protected:
    void SetUp() override
    {
        startHeadlessAllegro();
        set_color_depth(32);
        sprites = loadProtected("sprites.dat", 'a');
        sprites2 = loadProtected("sprites2.dat", 'b');
        textures = loadProtected("textures.dat", 't');
        fonts = loadProtected("fonts.dat", 'f');
        // A missing datafile skips the test instead of failing it, and TearDown still unloads the
        // files that did load.
        if (!sprites || !sprites2 || !textures || !fonts)
            GTEST_SKIP() << "the game's datafiles are not built in " << TARNIX_RUNTIME_DIR;
    }
    void TearDown() override
    {
        for (DATAFILE* d : {sprites, sprites2, textures, fonts})
            if (d)
                unload_datafile(d);
    }
    DATAFILE *sprites = nullptr, *sprites2 = nullptr, *textures = nullptr, *fonts = nullptr;
};

TEST_F(RealMedia, EveryObjectTheScreenDrawsIsWhereItIsLookedFor)
{
    // Each count is asserted before its indices are read, so no object past the end is touched.
    ASSERT_GE(datafileCount(sprites), TILE_COUNT);
    for (int i = 0; i < TILE_COUNT; ++i) {
        ASSERT_EQ(sprites[i].type, DAT_RLE_SPRITE) << "tile " << i;
        auto* s = static_cast<RLE_SPRITE*>(sprites[i].dat);
        // Tiles fill 16-pixel cells exactly, so each one must be 16 by 16; the sprites2 objects
        // below only need to fit in that size.
        EXPECT_EQ(s->w, 16) << "tile " << i;
        EXPECT_EQ(s->h, 16) << "tile " << i;
    }
    ASSERT_GE(datafileCount(sprites2), SPRITES2_COUNT);
    for (int i = 0; i < SPRITES2_COUNT; ++i) {
        ASSERT_EQ(sprites2[i].type, DAT_RLE_SPRITE) << "object " << i;
        auto* s = static_cast<RLE_SPRITE*>(sprites2[i].dat);
        EXPECT_LE(s->w, 16) << "object " << i << " must fit its 16-pixel slot";
        EXPECT_LE(s->h, 16) << "object " << i;
    }
    ASSERT_GE(datafileCount(textures), TEXTURES_COUNT);
    for (int i = 0; i < TEXTURES_COUNT; ++i)
        EXPECT_EQ(textures[i].type, DAT_BITMAP) << "texture " << i;
    ASSERT_GE(datafileCount(fonts), FONTS_COUNT);
    EXPECT_EQ(fonts[FONT_LARGE].type, DAT_FONT);
    EXPECT_EQ(fonts[FONT_TITLE].type, DAT_FONT);
    EXPECT_EQ(fonts[FONT_TEXT].type, DAT_FONT);
    EXPECT_EQ(fonts[FONT_PALETTE].type, DAT_PALETTE);
    // datafileObject must give null for an index equal to the count.
    EXPECT_EQ(datafileObject(sprites2, datafileCount(sprites2)), nullptr);
}

TEST_F(RealMedia, TheStatusStripsAreLaidOutFromTheTextFont)
{
    // The layout reads the datafiles through the game's globals, so they are pointed at the loaded
    // files here and cleared at the end.
    spritesdat = sprites;
    sprites2dat = sprites2;
    texturesdat = textures;
    fontdat = fonts;
    screenBitmap = create_bitmap(640, 480);
    // initGameGraphics lays out the status strips, and each check below compares an offset or
    // width with a text length in the text font.
    initGameGraphics();
    const FONT* f = static_cast<const FONT*>(fonts[FONT_TEXT].dat);
    auto w = [f](const char* s) { return text_length(f, s); };
    EXPECT_EQ(statusbar1->x_ofs, w("Score:"));
    EXPECT_EQ(statusbar1->w, w("000000"));
    // The pause message is the widest centre text in the game's font.
    EXPECT_EQ(widestMessageWidth(f), w("Game paused (press a key...)"));
    // The centre strip is two pixels wider than the widest message and centred on x 312. For
    // example, a 200-pixel message gives a strip 202 wide starting at 312 - 101 = 211.
    EXPECT_EQ(statusbar2->w, w("Game paused (press a key...)") + 2);
    EXPECT_EQ(statusbar2->x_ofs, 312 - statusbar2->w / 2);
    EXPECT_EQ(statusbar3->x_ofs, 640 - w("000000"));
    // The place strip ends where "):000000" begins, so its two digits sit just left of "):", and
    // the score strip takes the last six digits' width.
    EXPECT_EQ(statusbar4->x_ofs, 640 - w("00):000000"));
    EXPECT_EQ(statusbar4->w, w("00"));
    // The fixed words drawn once per game stay clear of the strips redrawn
    // over them in every frame: the layout takes a blank as wide as a digit.
    EXPECT_LE(640 - w("(00): 00000") + w("("), statusbar4->x_ofs) << "the place strip covers \"(\"";
    EXPECT_LE(640 - w("): 00000") + w("):"), statusbar3->x_ofs) << "the score strip covers \"):\"";
    EXPECT_LE(640 - w("Hi (00): 00000") + w(" ") / 2 + w("Hi"), 640 - w("(00): 00000"));
    // The strips stay clear of one another.
    EXPECT_LE(statusbar1->x_ofs + statusbar1->w, statusbar2->x_ofs);
    EXPECT_LE(statusbar2->x_ofs + statusbar2->w, statusbar4->x_ofs);
    EXPECT_LE(statusbar4->x_ofs + statusbar4->w, statusbar3->x_ofs);
    // The graphics and the back buffer are released here because no fixture owns them.
    destroyGameGraphics();
    destroy_bitmap(screenBitmap);
    screenBitmap = nullptr;
    spritesdat = sprites2dat = texturesdat = fontdat = nullptr;
}

}  // namespace
