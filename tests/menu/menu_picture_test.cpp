// The title screen and its menu rows as a player sees them: drawn with the
// game's own fonts and compared pixel for pixel with what the library's own
// text routine draws where each text belongs.
#include "menu/menu.h"

#include "menu/menu_screen.h"
#include "screen/pixels.h"

#include "game/modes.h"
#include "main/datafiles.h"
#include "main/entry.h"
#include "main/graphics.h"
#include "main/password.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The menu screen with the real fonts.dat in place of the fake one, and the
// label palettes and text mode as start-up leaves them.
class MenuPicture : public MenuScreenTest {
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        const std::string fonts = std::string(TARNIX_RUNTIME_DIR) + "/data/fonts.dat";
        if (!std::filesystem::exists(fonts))
            GTEST_SKIP() << "the media are not built";
        packfile_password(getDataPassword('f'));
        realFonts = load_datafile(fonts.c_str());
        packfile_password(nullptr);
        ASSERT_NE(realFonts, nullptr);
        fakeFonts = fontdat;
        fontdat = realFonts;
        fillTextPalettes();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        text_mode(-1);
#pragma GCC diagnostic pop
        expected = create_bitmap(640, 480);
        if (!gameModes)
            createGameModes();
        gameMode = gameModes;
    }
    void TearDown() override
    {
        if (expected)
            destroy_bitmap(expected);
        if (realFonts) {
            fontdat = fakeFonts;
            unload_datafile(realFonts);
        }
        MenuScreenTest::TearDown();
    }

    const FONT* font(int object) const { return static_cast<const FONT*>(realFonts[object].dat); }

    DATAFILE* realFonts = nullptr;
    DATAFILE* fakeFonts = nullptr;
    BITMAP* expected = nullptr;
};

} // namespace

// "Morvane's" and "Tarnix" stand centred at the top in their colours, the
// version at the bottom right, and the finished picture is what reaches the
// screen.
TEST_F(MenuPicture, TheTitleStandsCentredAtTheTopAndTheWholePictureReachesTheScreen)
{
    for (MenuId menu : {MenuId::Main, MenuId::Options, MenuId::Controls}) {
        SCOPED_TRACE(static_cast<int>(menu));
        openMenu(menu);
        clear_to_color(screen, makecol(200, 0, 200));
        drawMenuScreen(menu, false);

        blit(bmp_bg, expected, 0, 0, 0, 0, 640, 480);
        const FONT* large = font(FONT_LARGE);
        const FONT* title = font(FONT_TITLE);
        const FONT* text = font(FONT_TEXT);
        drawShadowedText(expected, large, "Morvane's", 320 - text_length(large, "Morvane's") / 2, 40, 2, menuFontPalette());
        drawShadowedText(expected, title, "Tarnix", 320 - text_length(title, "Tarnix") / 2, 78, 4, yellowPalette);
        const int versionX = 640 - 2 - text_length(text, "V0.0.0");
        const std::string version = std::string("V") + tarnixVersion;
        drawShadowedText(expected, text, version.c_str(), versionX, 480 - 16, 1, menuFontPalette());

        // Above the first menu row, 86 pixels over the middle, the whole
        // width holds the two titles and nothing else.
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected, 0, 0, 639, 240 - 86 - 1), 0);
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected, versionX, 480 - 16, 639, 479), 0);

        EXPECT_EQ(pixelsDiffering(screen, screenBitmap), 0);
    }
}

// A row's label is yellow where it is selected, grey where it cannot be
// chosen and dark yellow otherwise; a value stands right of the centre in the
// fonts' own colours, or grey where its row cannot be chosen. Each row sets
// its colours itself, whatever was drawn before it.
TEST_F(MenuPicture, EachRowTakesTheColoursOfItsState)
{
    struct Case {
        const char* label;
        const char* value;
        bool selected, disabled;
        const RGB* labelColours;
        const RGB* valueColours;
    };
    const Case cases[] = {
        {"Play", nullptr, true, false, yellowPalette, nullptr},
        {"Play", nullptr, false, false, darkYellowPalette, nullptr},
        {"Credits", nullptr, false, true, greyPalette, nullptr},
        {"Lives:", " 3", true, false, yellowPalette, menuFontPalette()},
        {"Lives:", " 3", false, false, darkYellowPalette, menuFontPalette()},
        {"Sound Volume:", " N/A", false, true, greyPalette, greyPalette},
        {"Sound Volume:", " N/A", true, true, yellowPalette, greyPalette},
    };
    const FONT* text = font(FONT_TEXT);
    const int y = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.value ? c.value : "") + (c.selected ? ", selected" : "") +
                     (c.disabled ? ", disabled" : ""));
        clear_to_color(screenBitmap, makecol(10, 20, 30));
        clear_to_color(expected, makecol(10, 20, 30));
        if (c.value) {
            drawShadowedText(expected, text, c.label, 320 - text_length(text, c.label), y, 1, c.labelColours);
            drawShadowedText(expected, text, c.value, 320, y, 1, c.valueColours);
        } else {
            drawShadowedText(expected, text, c.label, 320 - text_length(text, c.label) / 2, y, 1, c.labelColours);
        }

        select_palette(redPalette);
        drawMenuRow(c.label, c.value, y, c.selected, c.disabled);
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected), 0);
    }
}
