// The fonts of the menus' own screens, with title fonts unlike the text font
// so that a text drawn in the wrong one shows.
#include "menu/options.h"

#include "menu/fakes/keyscript.h"
#include "menu/menu.h"
#include "menu/menu_screen.h"
#include "screen/distinct_fonts.h"
#include "screen/pixels.h"

#include "main/datafiles.h"
#include "main/graphics.h"

#include <allegro.h>
#include <gtest/gtest.h>

namespace {
class MenuFonts : public MenuScreenTest {};
}  // namespace

// The screen after a colour depth that could not be set: "Sorry" in the
// first title font, the reason in the text font, both in the fonts' own
// colours over the background.
TEST_F(MenuFonts, TheDepthFailureScreenWritesSorryLargeAndTheReasonInTheTextFont)
{
    DistinctFonts fonts;
    _textmode = -1;  // as the menus leave it
    startKeyScript({{}, {}, {{KEY_SPACE}}, {}});
    showDepthFailure();
    EXPECT_FALSE(keyScriptOverrun());
    stopKeyScript();

    BITMAP* expected = create_bitmap(640, 480);
    blit(bmp_bg, expected, 0, 0, 0, 0, 640, 480);
    const FONT* large = fonts.font(FONT_LARGE);
    const FONT* text = fonts.font(FONT_TEXT);
    drawShadowedText(expected, large, "Sorry", 320 - text_length(large, "Sorry") / 2, 64, 2, menuFontPalette());
    const char* reason = "Unable to change colour depth.";
    drawShadowedText(expected, text, reason, 320 - text_length(text, reason) / 2, 234, 1, menuFontPalette());
    EXPECT_EQ(pixelsDiffering(screen, expected), 0);
    destroy_bitmap(expected);
}
