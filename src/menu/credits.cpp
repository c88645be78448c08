// The credits screen.
#include "menu/credits.h"

#include "fade.h"
#include "game/layout.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/sound.h"
#include "menu/menu.h"
#include "text.h"

#include <allegro.h>

namespace {

// Picks the palette a credit line is drawn in: Fonts selects the fonts' own palette and Yellow
// selects yellowPalette.
enum class Colour { Fonts, Yellow };

// One credit line: its fixed y on the screen, its text, the fontdat object of its font, its
// colour, and one shadow offset used for both x and y.
struct CreditLine {
    int y;
    const char* text;
    int font;
    Colour colour;
    int shadow;
};

// Headings keep the fonts' own colours; the names under them are yellow.
const CreditLine creditLines[] = {
    {16, "Credits", FONT_LARGE, Colour::Yellow, 2},
    {64, "Design, Programming, and Graphics:", FONT_TEXT, Colour::Fonts, 1},
    {82, "Morvane", FONT_TEXT, Colour::Yellow, 1},
    {112, "Music:", FONT_TEXT, Colour::Fonts, 1},
    {130, "Morvane and the Tarnix team", FONT_TEXT, Colour::Yellow, 1},
    {160, "Explosion Animation:", FONT_TEXT, Colour::Fonts, 1},
    {178, "The Tarnix team", FONT_TEXT, Colour::Yellow, 1},
    {208, "Testing:", FONT_TEXT, Colour::Fonts, 1},
    {226, "Morvane, the Tarnix team,", FONT_TEXT, Colour::Yellow, 1},
    {242, "and everyone who played the early builds", FONT_TEXT, Colour::Yellow, 1},
    {272, "SFX, Textures, and Fonts:", FONT_TEXT, Colour::Fonts, 1},
    {290, "The Tarnix team, glyphs from DejaVu Sans", FONT_TEXT, Colour::Yellow, 1},
    {320, "Special Thanks to:", FONT_TEXT, Colour::Fonts, 1},
    {338, "Everyone who sent in a bug report,", FONT_TEXT, Colour::Yellow, 1},
    {354, "the friends and families of the Tarnix team,", FONT_TEXT, Colour::Yellow, 1},
    {370, "and the Allegro community", FONT_TEXT, Colour::Yellow, 1},
    {424, "Thank you for playing!", FONT_LARGE, Colour::Fonts, 2},
};

}  // namespace

// The background is copied first so that no earlier frame shows through. Each line is then centred
// on the middle column, with its palette selected just before it is drawn. Nothing reaches the
// screen here; showCredits fades the composed bitmap in.
void drawCredits()
{
    const int w = screenBitmap->w;
    blit(bmp_bg, screenBitmap, 0, 0, 0, 0, w, screenBitmap->h);
    for (const CreditLine& line : creditLines) {
        select_palette(line.colour == Colour::Yellow ? yellowPalette : menuFontPalette());
        textoutCentreShadow(screenBitmap, menuFont(line.font), line.text, w / 2, line.y, line.shadow, line.shadow, -1);
    }
}

void waitForCreditsClose()
{
    // The Enter that chose "Credits" may still be held.
    while (key[KEY_ENTER])
        menuRest();
    // Either key closes the credits, and the select sound plays once for it.
    while (!key[KEY_ESC] && !key[KEY_ENTER])
        menuRest();
    playSound(SFX_SELECT, PAN_CENTRE);
    // Waiting for both keys to be up keeps the closing press from acting again in the menu that
    // called.
    while (key[KEY_ESC] || key[KEY_ENTER])
        menuRest();
}

// The order matters: the credits are composed before fadeIn, which fades towards screenBitmap. The
// key buffer is cleared after fading out, so presses made during the credits are not read by the
// caller's key loop.
void showCredits()
{
    drawCredits();
    fadeIn(screen, screenBitmap);
    waitForCreditsClose();
    fadeOut(screen, screenBitmap);
    clear_keybuf();
}
