// The title screen and its menu rows as a player sees them: drawn with the
// game's own fonts and compared pixel for pixel with what the library's own
// text routine draws where each text belongs.
#include "menu/menu.h"

#include "menu/fakes/keyscript.h"
#include "menu/menu_screen.h"
#include "screen/pixels.h"

#include "menu/controls.h"
#include "menu/credits.h"
#include "menu/options.h"

#include "game/modes.h"
#include "main/datafiles.h"
#include "main/entry.h"
#include "main/graphics.h"
#include "main/password.h"
#include "main/settings.h"
#include "main/sound.h"
#include "music.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ExpectedRow {
    const char* label;
    const char* value;  // null for an action
    int dy;             // from the middle of the screen
    const RGB* labelColours;
    const RGB* valueColours;
};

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

    // The background with the two titles and the version, as every menu
    // screen starts.
    void drawExpectedTitle()
    {
        blit(bmp_bg, expected, 0, 0, 0, 0, 640, 480);
        const FONT* large = font(FONT_LARGE);
        const FONT* title = font(FONT_TITLE);
        const FONT* text = font(FONT_TEXT);
        drawShadowedText(expected, large, "Morvane's", 320 - text_length(large, "Morvane's") / 2, 40, 2,
                         menuFontPalette());
        drawShadowedText(expected, title, "Tarnix", 320 - text_length(title, "Tarnix") / 2, 78, 4, yellowPalette);
        const std::string version = std::string("V") + tarnixVersion;
        drawShadowedText(expected, text, version.c_str(), versionX(), 480 - 16, 1, menuFontPalette());
    }
    int versionX() const { return 640 - 2 - text_length(font(FONT_TEXT), "V0.0.0"); }

    // One row where a player must find it: a label that ends at the centre
    // with its value from the centre on, or an action centred.
    void drawExpectedRow(const ExpectedRow& r)
    {
        const FONT* text = font(FONT_TEXT);
        const int y = 240 + r.dy;
        if (!r.value) {
            drawShadowedText(expected, text, r.label, 320 - text_length(text, r.label) / 2, y, 1, r.labelColours);
            return;
        }
        drawShadowedText(expected, text, r.label, 320 - text_length(text, r.label), y, 1, r.labelColours);
        drawShadowedText(expected, text, r.value, 320, y, 1, r.valueColours);
    }

    // The menu as drawn, against the title and `rows`, above the two
    // statistics lines.
    void expectMenu(MenuId menu, const std::vector<ExpectedRow>& rows)
    {
        clear_to_color(screen, makecol(200, 0, 200));
        drawMenuScreen(menu, false);
        drawExpectedTitle();
        for (const ExpectedRow& r : rows)
            drawExpectedRow(r);
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected, 0, 0, 639, 480 - 41), 0);
        EXPECT_EQ(pixelsDiffering(screen, screenBitmap), 0);
    }

    DATAFILE* realFonts = nullptr;
    DATAFILE* fakeFonts = nullptr;
    BITMAP* expected = nullptr;
};

}  // namespace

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

        drawExpectedTitle();

        // Above the first menu row, 86 pixels over the middle, the whole
        // width holds the two titles and nothing else.
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected, 0, 0, 639, 240 - 86 - 1), 0);
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected, versionX(), 480 - 16, 639, 479), 0);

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

// Every item of the main menu stands on its own row, with the value of its
// own setting; the rows that the mode fixes are grey, label and value.
TEST_F(MenuPicture, TheMainMenuShowsEachSettingOnItsRow)
{
    const RGB* fonts = menuFontPalette();
    const RGB* yellow = yellowPalette;
    const RGB* dark = darkYellowPalette;
    const RGB* grey = greyPalette;
    struct Case {
        const char* mode;
        int arena;
        bool borders;
        int lives;
        int speed;
        int selected;
        std::vector<ExpectedRow> rows;
    };
    const Case cases[] = {
        {"Basic",
         2,
         false,
         3,
         3,
         5,
         {{"Play", nullptr, -86, dark, nullptr},
          {"Gamemode:", " Basic", -54, dark, fonts},
          {"Arena Size:", " Large", -38, grey, grey},
          {"Borders:", " Off", -22, dark, fonts},
          {"Lives:", " 1", -6, grey, grey},
          {"Gamespeed:", " Fast", 10, yellow, fonts},
          {"Hall of Fame", nullptr, 42, dark, nullptr},
          {"Options", nullptr, 66, dark, nullptr},
          {"Credits", nullptr, 114, dark, nullptr},
          {"Exit", nullptr, 138, dark, nullptr}}},
        {"UltraBasic",
         0,
         false,
         3,
         1,
         0,
         {{"Play", nullptr, -86, yellow, nullptr},
          {"Gamemode:", " UltraBasic", -54, dark, fonts},
          {"Arena Size:", " Medium", -38, grey, grey},
          {"Borders:", " On", -22, grey, grey},
          {"Lives:", " 1", -6, grey, grey},
          {"Gamespeed:", " Easy", 10, dark, fonts},
          {"Hall of Fame", nullptr, 42, dark, nullptr},
          {"Options", nullptr, 66, dark, nullptr},
          {"Credits", nullptr, 114, dark, nullptr},
          {"Exit", nullptr, 138, dark, nullptr}}},
        {"Deluxe Cash",
         4,
         true,
         3,
         4,
         8,
         {{"Play", nullptr, -86, dark, nullptr},
          {"Gamemode:", " Deluxe Cash", -54, dark, fonts},
          {"Arena Size:", " Microscopic", -38, dark, fonts},
          {"Borders:", " On", -22, dark, fonts},
          {"Lives:", " 3", -6, dark, fonts},
          {"Gamespeed:", " Too Fast", 10, dark, fonts},
          {"Hall of Fame", nullptr, 42, dark, nullptr},
          {"Options", nullptr, 66, dark, nullptr},
          {"Credits", nullptr, 114, yellow, nullptr},
          {"Exit", nullptr, 138, dark, nullptr}}},
        {"Deluxe",
         3,
         true,
         1,
         2,
         2,
         {{"Play", nullptr, -86, dark, nullptr},
          {"Gamemode:", " Deluxe", -54, dark, fonts},
          {"Arena Size:", " Tiny", -38, yellow, fonts},
          {"Borders:", " On", -22, dark, fonts},
          {"Lives:", " 1", -6, dark, fonts},
          {"Gamespeed:", " Normal", 10, dark, fonts},
          {"Hall of Fame", nullptr, 42, dark, nullptr},
          {"Options", nullptr, 66, dark, nullptr},
          {"Credits", nullptr, 114, dark, nullptr},
          {"Exit", nullptr, 138, dark, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gameMode = modeNamed(c.mode);
        arenaSize = c.arena;
        borders = c.borders;
        lives = c.lives;
        gameSpeed = c.speed;
        openMenu(MenuId::Main);
        menuItem = c.selected;
        expectMenu(MenuId::Main, c.rows);
    }
    gameMode = gameModes;
    arenaSize = 0;
    borders = true;
    lives = 1;
    gameSpeed = 2;
}

// The options menu shows every setting by its own value; what the devices
// cannot serve is grey, and a setting without its driver says " N/A".
TEST_F(MenuPicture, TheOptionsMenuShowsEachSettingOnItsRow)
{
    const RGB* fonts = menuFontPalette();
    const RGB* yellow = yellowPalette;
    const RGB* dark = darkYellowPalette;
    const RGB* grey = greyPalette;
    const Settings saved = settings;
    struct Case {
        const char* what;
        int joystick, joysticks;
        bool sound, music;
        Settings values;
        int selected;  // -1: where the menu opens
        std::vector<ExpectedRow> rows;
    };
    Settings first = saved;
    first.device = 0;
    first.steering = true;
    first.sfxVolume = 125;
    first.midiVolume = 50;
    first.preloadMidis = 7;
    first.reverseStereo = true;
    first.saveHighscores = true;
    first.dateFormat = 2;
    first.screenshotMode = 1;
    first.backgroundTexture = -1;
    first.bpp = 24;
    first.vsync = false;
    Settings second = first;
    second.device = 2;
    second.steering = false;
    second.sfxVolume = 200;
    second.midiVolume = 250;
    second.preloadMidis = 0;
    second.reverseStereo = false;
    second.saveHighscores = false;
    second.dateFormat = 0;
    second.screenshotMode = 3;
    second.backgroundTexture = 4;
    second.bpp = 15;
    second.vsync = true;
    Settings third = second;
    third.sfxVolume = 0;
    third.midiVolume = 25;
    third.preloadMidis = 25;
    third.reverseStereo = true;
    third.dateFormat = 1;
    third.screenshotMode = 2;
    third.backgroundTexture = 2;
    third.bpp = 32;
    const Case cases[] = {
        {"no joystick, no music",
         0,
         0,
         true,
         false,
         first,
         -1,
         {{"Controller:", " Keyboard", -86, grey, grey},
          {"Steering:", " Relative", -70, yellow, fonts},
          {"Sound Volume:", " 5", -54, dark, fonts},
          {"Music Volume:", " N/A", -38, grey, grey},
          {"Preload MIDIs:", " N/A", -22, grey, grey},
          {"Reverse Stereo:", " On", -6, dark, fonts},
          {"Save Hall of Fame:", " After Each New Hiscore", 10, dark, fonts},
          {"Date Format:", " Year.Month.Day", 26, dark, fonts},
          {"Take Game Over Screenshot:", " When In 1st Place", 42, dark, fonts},
          {"Background Texture:", " Random", 58, dark, fonts},
          {"Colour Depth:", " 24", 74, dark, fonts},
          {"VSync:", " Off", 90, dark, fonts},
          {"Set Control Keys", nullptr, 122, dark, nullptr},
          {"Use Defaults", nullptr, 146, dark, nullptr},
          {"Return to Main Menu", nullptr, 170, dark, nullptr}}},
        {"two joysticks, no digital sound",
         1,
         2,
         false,
         true,
         second,
         14,
         {{"Controller:", " Joystick 2", -86, dark, fonts},
          {"Steering:", " Absolute", -70, dark, fonts},
          {"Sound Volume:", " N/A", -54, grey, grey},
          {"Music Volume:", " 10", -38, dark, fonts},
          {"Preload MIDIs:", " Off", -22, dark, fonts},
          {"Reverse Stereo:", " N/A", -6, grey, grey},
          {"Save Hall of Fame:", " At Program Exit", 10, dark, fonts},
          {"Date Format:", " Day.Month.Year", 26, dark, fonts},
          {"Take Game Over Screenshot:", " Always", 42, dark, fonts},
          {"Background Texture:", " Blue", 58, dark, fonts},
          {"Colour Depth:", " 15", 74, dark, fonts},
          {"VSync:", " On", 90, dark, fonts},
          {"Set Control Keys", nullptr, 122, dark, nullptr},
          {"Use Defaults", nullptr, 146, dark, nullptr},
          {"Return to Main Menu", nullptr, 170, yellow, nullptr}}},
        {"every device",
         1,
         2,
         true,
         true,
         third,
         12,
         {{"Controller:", " Joystick 2", -86, dark, fonts},
          {"Steering:", " Absolute", -70, dark, fonts},
          {"Sound Volume:", " Off", -54, dark, fonts},
          {"Music Volume:", " 1", -38, dark, fonts},
          {"Preload MIDIs:", " 25", -22, dark, fonts},
          {"Reverse Stereo:", " On", -6, dark, fonts},
          {"Save Hall of Fame:", " At Program Exit", 10, dark, fonts},
          {"Date Format:", " Month.Day.Year", 26, dark, fonts},
          {"Take Game Over Screenshot:", " When New Hiscore", 42, dark, fonts},
          {"Background Texture:", " Purple", 58, dark, fonts},
          {"Colour Depth:", " 32", 74, dark, fonts},
          {"VSync:", " On", 90, dark, fonts},
          {"Set Control Keys", nullptr, 122, yellow, nullptr},
          {"Use Defaults", nullptr, 146, dark, nullptr},
          {"Return to Main Menu", nullptr, 170, dark, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        joystickInstalled = c.joystick;
        num_joysticks = c.joysticks;
        soundInstalled = c.sound;
        midiInstalled = c.music;
        midiFilesFound = c.music;
        settings = c.values;
        openMenu(MenuId::Options);
        if (c.selected >= 0)
            menuItem = c.selected;
        expectMenu(MenuId::Options, c.rows);
    }
    settings = saved;
    num_joysticks = 0;
}

namespace {

std::vector<ExpectedRow> controlsRows(int selected, const char* const (&names)[CONTROL_KEY_COUNT])
{
    const char* const labels[CONTROL_KEY_COUNT] = {"Move/Turn Left:",     "Move/Turn Right:", "Move Up:",
                                                   "Move Down:",          "Reverse:",         "Blow Up Blue Walls:",
                                                   "Blow Up Grey Walls:", "Buy Antidote:",    "Buy Diet Pill:",
                                                   "Buy Multiplier:",     "Buy Life:"};
    std::vector<ExpectedRow> rows;
    for (int i = 0; i < CONTROL_KEY_COUNT; ++i)
        rows.push_back({labels[i], names[i], -86 + 16 * i, i == selected ? yellowPalette : darkYellowPalette, nullptr});
    const char* const actions[] = {"Set All Keys", "Use Defaults", "Return to Options Menu"};
    for (int i = 0; i < 3; ++i)
        rows.push_back({actions[i], nullptr, 106 + 24 * i,
                        CONTROLS_ITEM_SET_ALL + i == selected ? yellowPalette : darkYellowPalette, nullptr});
    return rows;
}

}  // namespace

// A key row names the key bound to its own action, one blank right of the
// centre; one key may serve two actions.
TEST_F(MenuPicture, TheControlsMenuNamesTheKeyOfEachRow)
{
    const Settings saved = settings;
    useDefaultKeys();
    settings.keyLeft = KEY_J;
    settings.keyDetonateBlue = KEY_SPACE;
    settings.keyBuyLife = KEY_SPACE;
    settings.keyBuyMultiplier = KEY_F8;
    const char* const names[CONTROL_KEY_COUNT] = {"J",          "Right", "Up", "Down", "Left Control", "Space",
                                                  "Left Shift", "A",     "D",  "F8",   "Space"};
    for (int selected : {4, CONTROLS_ITEM_DEFAULTS}) {
        SCOPED_TRACE(selected);
        openMenu(MenuId::Controls);
        menuItem = selected;
        clear_to_color(screen, makecol(200, 0, 200));
        drawMenuScreen(MenuId::Controls, false);
        drawExpectedTitle();
        const FONT* text = font(FONT_TEXT);
        for (const ExpectedRow& r : controlsRows(selected, names)) {
            if (!r.value) {
                drawExpectedRow(r);
                continue;
            }
            drawShadowedText(expected, text, r.label, 320 - text_length(text, r.label), 240 + r.dy, 1, r.labelColours);
            drawShadowedText(expected, text, r.value, 320 + text_length(text, " "), 240 + r.dy, 1, menuFontPalette());
        }
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected, 0, 0, 639, 480 - 41), 0);
        EXPECT_EQ(pixelsDiffering(screen, screenBitmap), 0);
    }
    settings = saved;
}

// While a key is awaited, the row's key name gives way to " Press a key..."
// in cyan where the name stood, the whole name and its shadow gone; the rest
// of the menu stays as it was.
TEST_F(MenuPicture, TheKeyPromptStandsInPlaceOfTheKeyName)
{
    const Settings saved = settings;
    useDefaultKeys();
    settings.keyUp = KEY_RCONTROL;  // the widest name of all
    const FONT* text = font(FONT_TEXT);
    openMenu(MenuId::Controls);
    menuItem = 2;
    drawMenuScreen(MenuId::Controls, false);
    blit(screenBitmap, expected, 0, 0, 0, 0, 640, 480);
    const int x = 320 + text_length(text, " ");
    const int y = 240 - 86 + 16 * 2;
    blit(bmp_bg, expected, x, y, x, y, text_length(text, "Right Control") + 1, 16);
    drawShadowedText(expected, text, " Press a key...", 320, y, 1, cyanPalette);

    BITMAP* prompt = create_bitmap(640, 480);
    clear_to_color(prompt, makecol(200, 0, 200));
    constexpr int WAITING = 8;  // Enter is up and no key is down yet
    watchKeyScript([prompt](int step) {
        if (step == WAITING)
            blit(screen, prompt, 0, 0, 0, 0, 640, 480);
    });
    startKeyScript(
        {{}, {{KEY_DOWN}}, {}, {{KEY_DOWN}}, {}, {{KEY_ENTER}}, {{KEY_ENTER}}, {}, {}, {{KEY_K}}, {}, {{KEY_ESC}}, {}});
    controlsMenu();
    EXPECT_FALSE(keyScriptOverrun());
    stopKeyScript();
    EXPECT_EQ(settings.keyUp, KEY_K);
    EXPECT_EQ(pixelsDiffering(prompt, expected), 0);
    destroy_bitmap(prompt);
    settings = saved;
}

// The credits: every line centred at its height, headings in the fonts' own
// colours and names in yellow, the first and last lines large with a deeper
// shadow, over the whole background.
TEST_F(MenuPicture, TheCreditsStandCentredInTheirFontsAndColours)
{
    struct Line {
        int y;
        const char* text;
        bool large;
        bool yellow;
    };
    const Line lines[] = {
        {16, "Credits", true, true},
        {64, "Design, Programming, and Graphics:", false, false},
        {82, "Morvane", false, true},
        {112, "Music:", false, false},
        {130, "Morvane and the Tarnix team", false, true},
        {160, "Explosion Animation:", false, false},
        {178, "The Tarnix team", false, true},
        {208, "Testing:", false, false},
        {226, "Morvane, the Tarnix team,", false, true},
        {242, "and everyone who played the early builds", false, true},
        {272, "SFX, Textures, and Fonts:", false, false},
        {290, "The Tarnix team, glyphs from DejaVu Sans", false, true},
        {320, "Special Thanks to:", false, false},
        {338, "Everyone who sent in a bug report,", false, true},
        {354, "the friends and families of the Tarnix team,", false, true},
        {370, "and the Allegro community", false, true},
        {424, "Thank you for playing!", true, false},
    };
    clear_to_color(screenBitmap, makecol(200, 0, 200));
    drawCredits();
    blit(bmp_bg, expected, 0, 0, 0, 0, 640, 480);
    for (const Line& l : lines) {
        const FONT* f = font(l.large ? FONT_LARGE : FONT_TEXT);
        drawShadowedText(expected, f, l.text, 320 - text_length(f, l.text) / 2, l.y, l.large ? 2 : 1,
                         l.yellow ? yellowPalette : menuFontPalette());
    }
    EXPECT_EQ(pixelsDiffering(screenBitmap, expected), 0);
}
