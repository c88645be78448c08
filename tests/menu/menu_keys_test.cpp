// The menus' waits and key handling with a scripted keyboard: the credits'
// close, the key binding of the controls menu, and the name entry.
#include "menu/controls.h"
#include "menu/credits.h"
#include "menu/mainmenu.h"
#include "menu/menu.h"
#include "menu/options.h"

#include "hiscore/lists.h"
#include "hiscore/screen.h"

#include "menu/fakes/keyscript.h"
#include "menu/fakes/sound_fake.h"
#include "menu/menu_screen.h"
#include "main/test_support.h"
#include "screen/fakes/timers_fake.h"
#include "screen/pixels.h"

#include "game/layout.h"
#include "game/loop.h"
#include "game/modes.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/entry.h"
#include "main/screenshot.h"
#include "main/settings.h"
#include "main/sound.h"
#include "music.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using Sounds = std::vector<std::pair<int, int>>;

// Every test here scripts the keyboard and leaves it released, and leaves
// the settings as it found them (a VSync left on would wait for a screen
// that tests do not have).
class ScriptedScreen : public MenuScreenTest {
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        playedSounds.clear();
        savedSettings = settings;
    }
    void TearDown() override
    {
        EXPECT_FALSE(keyScriptOverrun());
        stopKeyScript();
        settings = savedSettings;
        MenuScreenTest::TearDown();
    }
    Settings savedSettings{};
};

// ---- Credits ------------------------------------------------------------------

struct CreditsClose {
    const char* what;
    std::vector<KeyStep> steps;
    int endStep;  // the step in force when the wait returns
};

std::ostream& operator<<(std::ostream& os, const CreditsClose& c) { return os << c.what; }

class CreditsWait : public ScriptedScreen, public ::testing::WithParamInterface<CreditsClose> {};

TEST_P(CreditsWait, EndsOnlyWhenAFreshEnterOrEscIsReleased)
{
    const CreditsClose& c = GetParam();
    startKeyScript(c.steps);
    waitForCreditsClose();
    EXPECT_EQ(keyScriptStep(), c.endStep) << c.what;
    EXPECT_EQ(playedSounds, (Sounds{{SFX_SELECT, 128}})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CreditsWait,
    ::testing::Values(
        CreditsClose{"the Enter that opened the screen is still held",
                     {{{KEY_ENTER}}, {{KEY_ENTER}}, {{KEY_ENTER}}, {}, {}, {{KEY_ENTER}}, {{KEY_ENTER}}, {}},
                     7},
        CreditsClose{"Esc", {{}, {}, {{KEY_ESC}}, {}}, 3},
        CreditsClose{"other keys do nothing", {{}, {{KEY_SPACE}}, {{KEY_A}}, {{KEY_F1}}, {}, {{KEY_ESC}}, {}}, 6},
        CreditsClose{
            "the fade waits for both keys to be up", {{}, {{KEY_ENTER}}, {{KEY_ENTER, KEY_ESC}}, {{KEY_ESC}}, {}}, 4}));

// While the credits wait for their key the player sees their whole picture;
// the keys typed meanwhile, and the Enter that closes them, are gone when
// the menu comes back.
TEST_F(ScriptedScreen, TheCreditsLeaveNoTypedKeyForTheMenu)
{
    drawCredits();
    BITMAP* credits = create_bitmap(screenBitmap->w, screenBitmap->h);
    blit(screenBitmap, credits, 0, 0, 0, 0, credits->w, credits->h);
    clear_bitmap(screenBitmap);
    clear_bitmap(screen);
    int differsWhileShown = -1;
    watchKeyScript([&differsWhileShown, credits](int step) {
        if (step == 1)
            differsWhileShown = pixelsDiffering(screen, credits);
    });
    startKeyScript({{}, {{KEY_A}}, {{}, {typedChar('x')}}, {}, {{KEY_ENTER}}, {}});
    showCredits();
    EXPECT_EQ(keyScriptStep(), 5);
    EXPECT_FALSE(keypressed());
    EXPECT_EQ(differsWhileShown, 0);
    destroy_bitmap(credits);
}

// ---- Key binding ----------------------------------------------------------------

using ReadControlKey = ScriptedScreen;

TEST_F(ReadControlKey, RefusesEscPAndF11AndWaitsForTheNextKey)
{
    startKeyScript({{}, {{KEY_ESC}}, {}, {{KEY_P}}, {}, {{KEY_F11}}, {}, {{KEY_A}}, {}});
    EXPECT_EQ(readControlKey(), KEY_A);
    EXPECT_EQ(playedSounds, (Sounds{{SFX_BUMP, 128}, {SFX_BUMP, 128}, {SFX_BUMP, 128}, {SFX_CHANGE, 128}}));
    EXPECT_EQ(keyScriptStep(), 8);  // returned after A was released
    EXPECT_FALSE(keypressed());     // and the keys left nothing in the buffer
}

TEST_F(ReadControlKey, TakesTheLowestOfSeveralKeysHeld)
{
    startKeyScript({{}, {{KEY_S, KEY_A}}, {}});
    EXPECT_EQ(readControlKey(), KEY_A);
}

TEST_F(ReadControlKey, AcceptsKeysAboveTheOldNumbering)
{
    startKeyScript({{}, {{KEY_LCONTROL}}, {}, {{KEY_CAPSLOCK}}, {}});
    EXPECT_EQ(readControlKey(), KEY_LCONTROL);
    EXPECT_EQ(readControlKey(), KEY_CAPSLOCK);
}

TEST(ReservedKeys, AreEscPAndF11Only)
{
    for (int code = 1; code < KEY_MAX; ++code)
        EXPECT_EQ(isReservedKey(code), code == KEY_ESC || code == KEY_P || code == KEY_F11) << code;
}

using ControlsMenu = ScriptedScreen;

TEST_F(ControlsMenu, EnterOnARowBindsTheNextKeyThatMayBeBound)
{
    useDefaultKeys();
    startKeyScript({{{KEY_ENTER}},
                    {{KEY_ENTER}},
                    {},  // Enter on "Move/Turn Left:"
                    {{KEY_ESC}},
                    {},
                    {{KEY_P}},
                    {},
                    {{KEY_F11}},
                    {},  // refused
                    {{KEY_A}},
                    {},  // bound
                    {{KEY_ESC}},
                    {}});  // leave the menu
    controlsMenu();
    EXPECT_EQ(settings.keyLeft, KEY_A);
    for (int row = 1; row < CONTROL_KEY_COUNT; ++row)
        EXPECT_EQ(controlKey(row), defaultKeys[row]) << "row " << row;
    EXPECT_EQ(playedSounds, (Sounds{{SFX_SELECT, 128},
                                    {SFX_BUMP, 128},
                                    {SFX_BUMP, 128},
                                    {SFX_BUMP, 128},
                                    {SFX_CHANGE, 128},
                                    {SFX_SELECT, 128}}));
}

TEST_F(ControlsMenu, SetAllKeysBindsEveryRowInOrder)
{
    useDefaultKeys();
    const int bound[CONTROL_KEY_COUNT] = {KEY_J,     KEY_L, KEY_I, KEY_K, KEY_SPACE, KEY_SPACE,
                                          KEY_ENTER, KEY_1, KEY_2, KEY_3, KEY_LSHIFT};
    // Up three times from the top row wraps round to "Set All Keys".
    std::vector<KeyStep> steps = {{{KEY_UP}}, {}, {{KEY_UP}}, {}, {{KEY_UP}}, {}, {{KEY_ENTER}}, {}};
    for (int k : bound) {
        steps.push_back({{k}});
        steps.push_back({});
    }
    steps.push_back({{KEY_ESC}});
    steps.push_back({});
    startKeyScript(steps);
    controlsMenu();
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        EXPECT_EQ(controlKey(row), bound[row]) << "row " << row;
    EXPECT_EQ(menuItem, CONTROLS_ITEM_SET_ALL);
}

TEST_F(ControlsMenu, UseDefaultsRestoresTheKeysOnly)
{
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        controlKey(row) = KEY_Q;
    settings.steering = true;
    settings.device = 1;
    startKeyScript({{{KEY_UP}}, {}, {{KEY_UP}}, {}, {{KEY_ENTER}}, {}, {{KEY_ESC}}, {}});
    controlsMenu();
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        EXPECT_EQ(controlKey(row), defaultKeys[row]) << "row " << row;
    EXPECT_TRUE(settings.steering);
    EXPECT_EQ(settings.device, 1);
    EXPECT_EQ(playedSounds, (Sounds{{SFX_EAT, 128}, {SFX_EAT, 128}, {SFX_SELECT, 128}, {SFX_SELECT, 128}}));
}

// Left and Right have nothing to step here; Enter on "Return to Options
// Menu" leaves with the confirm sound.
TEST_F(ControlsMenu, LeftAndRightDoNothingAndTheLastItemLeaves)
{
    useDefaultKeys();
    startKeyScript({{}, {{KEY_RIGHT}}, {}, {{KEY_LEFT}}, {}, {{KEY_UP}}, {}, {{KEY_RIGHT}}, {}, {{KEY_ENTER}}, {}});
    controlsMenu();
    EXPECT_EQ(keyScriptStep(), 10);
    EXPECT_EQ(menuItem, CONTROLS_ITEM_RETURN);
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        EXPECT_EQ(controlKey(row), defaultKeys[row]) << "row " << row;
    EXPECT_EQ(playedSounds, (Sounds{{SFX_EAT, 128}, {SFX_SELECT, 128}}));
}

// Each menu shows its own picture, on its first item, while it waits for the
// first key: not what the screen held before it opened.
TEST_F(ScriptedScreen, EachMenuShowsItsPictureBeforeTheFirstKey)
{
    resetGameSettings();
    joystickInstalled = 0;
    soundInstalled = false;
    midiInstalled = false;
    const struct {
        const char* what;
        void (*run)();
        MenuId id;
    } menus[] = {
        {"main menu", mainMenu, MenuId::Main},
        {"options menu", optionsMenu, MenuId::Options},
        {"controls menu", controlsMenu, MenuId::Controls},
    };
    BITMAP* shown = create_bitmap(screen->w, screen->h);
    for (const auto& m : menus) {
        SCOPED_TRACE(m.what);
        clear_to_color(screen, makecol(250, 6, 250));
        clear_to_color(shown, makecol(6, 250, 6));
        watchKeyScript([shown](int step) {
            if (step == 1)
                blit(screen, shown, 0, 0, 0, 0, screen->w, screen->h);
        });
        startKeyScript({{}, {}, {{KEY_ESC}}, {}});
        m.run();
        openMenu(m.id);
        drawMenuScreen(m.id, false);
        EXPECT_EQ(pixelsDiffering(screen, shown), 0);
    }
    destroy_bitmap(shown);
}

// ---- Options menu ----------------------------------------------------------------

using OptionsMenu = ScriptedScreen;

TEST_F(OptionsMenu, StepsASettingAndComesBackFromTheControlsMenuOnItsItem)
{
    joystickInstalled = 0;
    soundInstalled = false;
    midiInstalled = false;
    settings.steering = false;
    std::vector<KeyStep> steps = {{}, {{KEY_RIGHT}}, {}};  // opens on "Steering:"
    for (int i = 0; i < 7; ++i) {                          // past the sound items to "Set Control Keys"
        steps.push_back({{KEY_DOWN}});
        steps.push_back({});
    }
    for (int k : {KEY_ENTER, KEY_ESC, KEY_ESC}) {  // into the controls menu, out, and out
        steps.push_back({{k}});
        steps.push_back({});
    }
    startKeyScript(steps);
    optionsMenu();
    EXPECT_TRUE(settings.steering);
    EXPECT_EQ(menuItem, OPTIONS_ITEM_CONTROLS);
    // What the player saw last, before the Esc that left, is the options menu
    // again on its item, not the controls menu.
    BITMAP* shown = create_bitmap(screen->w, screen->h);
    blit(screen, shown, 0, 0, 0, 0, screen->w, screen->h);
    openMenu(MenuId::Options);
    menuItem = OPTIONS_ITEM_CONTROLS;
    drawMenuScreen(MenuId::Options, false);
    EXPECT_EQ(pixelsDiffering(screen, shown), 0);
    destroy_bitmap(shown);
    Sounds expected = {{SFX_CHANGE, 160}};
    for (int i = 0; i < 7; ++i)
        expected.push_back({SFX_EAT, 128});
    for (int i = 0; i < 3; ++i)
        expected.push_back({SFX_SELECT, 128});
    EXPECT_EQ(playedSounds, expected);
}

// Back from the controls menu the options menu is whole again: Down reaches
// "Return to Main Menu" past "Use Defaults", and Enter there leaves.
TEST_F(OptionsMenu, AfterTheControlsMenuDownReachesTheLastItems)
{
    joystickInstalled = 0;
    soundInstalled = false;
    midiInstalled = false;
    // Up from "Steering:" past the disabled "Controller:" to "Return to Main
    // Menu", up to "Set Control Keys", into the controls menu and out; then
    // Down twice.
    const std::vector<KeyStep> steps =
        pressedInTurn({KEY_UP, KEY_UP, KEY_UP, KEY_ENTER, KEY_ESC, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    startKeyScript(steps);
    optionsMenu();
    EXPECT_EQ(menuItem, OPTIONS_ITEM_RETURN);
    const Sounds expected = {{SFX_EAT, 128},    {SFX_EAT, 128}, {SFX_EAT, 128}, {SFX_SELECT, 128},
                             {SFX_SELECT, 128}, {SFX_EAT, 128}, {SFX_EAT, 128}, {SFX_SELECT, 128}};
    EXPECT_EQ(playedSounds, expected);
}

// "Use Defaults" puts every setting back and says so with the confirm
// sound, and the menu shows the values put back at once. The depth is the
// default one already, so leaving the menu has no graphics to set up again.
TEST_F(OptionsMenu, UseDefaultsPutsTheSettingsBackWithTheConfirmSound)
{
    entrytest::GameFolder folder;  // no settings file: the defaults are the game's own
    loadSettings();
    joystickInstalled = 0;
    soundInstalled = false;
    midiInstalled = false;
    settings.bpp = 16;
    settings.vsync = true;
    settings.sfxVolume = 50;
    settings.midiVolume = 75;
    set_volume(50, 75);
    // Up from "Steering:" past the disabled "Controller:" and "Return to Main
    // Menu" to "Use Defaults", Enter; Down to "Return to Main Menu", Enter.
    const std::vector<KeyStep> steps = pressedInTurn({KEY_UP, KEY_UP, KEY_ENTER, KEY_DOWN, KEY_ENTER});
    BITMAP* shown = create_bitmap(screen->w, screen->h);
    watchKeyScript([shown](int step) {
        if (step == 6)  // Enter on "Use Defaults" taken and let go
            blit(screen, shown, 0, 0, 0, 0, screen->w, screen->h);
    });
    startKeyScript(steps);
    optionsMenu();
    openMenu(MenuId::Options);
    menuItem = OPTIONS_ITEM_DEFAULTS;
    drawMenuScreen(MenuId::Options, false);
    EXPECT_EQ(pixelsDiffering(screen, shown), 0);
    destroy_bitmap(shown);
    EXPECT_FALSE(settings.vsync);
    EXPECT_EQ(settings.bpp, 16);
    // The restored volumes are the ones heard from now on.
    EXPECT_EQ(settings.sfxVolume, 250);
    EXPECT_EQ(settings.midiVolume, 250);
    int sfx = -1, music = -1;
    get_volume(&sfx, &music);
    EXPECT_EQ(sfx, 250);
    EXPECT_EQ(music, 250);
    const Sounds expected = {{SFX_EAT, 128}, {SFX_EAT, 128}, {SFX_SELECT, 128}, {SFX_EAT, 128}, {SFX_SELECT, 128}};
    EXPECT_EQ(playedSounds, expected);
}

// Left and Right reach every setting down to "VSync:", and nothing below
// it; Enter on a setting does nothing.
TEST_F(OptionsMenu, LeftAndRightStepTheSettingsRowsOnly)
{
    joystickInstalled = 0;
    soundInstalled = false;
    midiInstalled = false;
    settings.vsync = false;
    settings.saveHighscores = false;
    // From "Steering:" past the four sound rows to "Save Hall of Fame:",
    // Enter and Right there; on to "VSync:", Enter and Right; Down to "Set
    // Control Keys", Right and Left; Esc.
    const std::vector<KeyStep> steps =
        pressedInTurn({KEY_DOWN, KEY_ENTER, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER,
                       KEY_RIGHT, KEY_DOWN, KEY_RIGHT, KEY_LEFT, KEY_ESC});
    startKeyScript(steps);
    optionsMenu();
    EXPECT_TRUE(settings.saveHighscores);
    EXPECT_TRUE(settings.vsync);
    EXPECT_EQ(menuItem, OPTIONS_ITEM_CONTROLS);
    Sounds expected = {{SFX_EAT, 128}, {SFX_CHANGE, 160}};
    for (int i = 0; i < 5; ++i)
        expected.push_back({SFX_EAT, 128});
    expected.push_back({SFX_CHANGE, 160});
    expected.push_back({SFX_EAT, 128});
    expected.push_back({SFX_SELECT, 128});
    EXPECT_EQ(playedSounds, expected);
}

// The box round every pixel of `bmp` inside rows y0..y1-1 that is not `paper`.
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

InkBox inkBox(BITMAP* bmp, int paper, int y0, int y1)
{
    InkBox box;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < bmp->w; ++x)
            if (getpixel(bmp, x, y) != paper) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The screen after a depth that could not be set: "Sorry" across the middle
// near the top, the reason in the middle of the screen, until a key.
TEST_F(OptionsMenu, TheDepthFailureScreenCentresItsTexts)
{
    startKeyScript({{}, {}, {{KEY_SPACE}}, {}});
    showDepthFailure();
    EXPECT_EQ(playedSounds, (Sounds{{SFX_SELECT, 128}}));
    const int paper = makecol(10, 20, 30);  // the fixture's background
    const int w = screen->w;
    const int h = screen->h;
    // A shadow reaches two pixels right of and below the text at most.
    constexpr int SLACK = 3;

    const InkBox sorry = inkBox(screen, paper, 0, h / 4);
    ASSERT_FALSE(sorry.empty());
    EXPECT_LE(std::abs(sorry.left + sorry.right - w), SLACK) << sorry.left << ".." << sorry.right;
    EXPECT_GE(sorry.top, 64);
    EXPECT_LE(sorry.top, 64 + SLACK);

    const InkBox reason = inkBox(screen, paper, h / 4, h);
    ASSERT_FALSE(reason.empty());
    EXPECT_GT(reason.right - reason.left, text_length(menuFont(FONT_TEXT), "Unable to change colour depth.") / 2);
    EXPECT_LE(std::abs(reason.left + reason.right - w), SLACK) << reason.left << ".." << reason.right;
    EXPECT_LE(std::abs(reason.top + reason.bottom - h), 2 * SLACK) << reason.top << ".." << reason.bottom;
}

// ---- Main menu ----------------------------------------------------------------------

// Esc leaves the game from the main menu at once, as "Exit" does; neither
// plays the select sound that the other menus leave with.
TEST_F(ScriptedScreen, TheMainMenuIsLeftByEscOrByExit)
{
    if (!gameModes)
        createGameModes();
    gameMode = gameModes;
    const struct {
        const char* what;
        std::vector<KeyStep> steps;
        int endStep;
        Sounds sounds;
    } cases[] = {
        // Were Esc passed over, the Up and Enter after it would still end
        // the menu on "Exit", later.
        {"Esc", {{}, {{KEY_ESC}}, {}, {{KEY_UP}}, {}, {{KEY_ENTER}}, {}}, 2, {}},
        {"Up to Exit and Enter", {{}, {{KEY_UP}}, {}, {{KEY_ENTER}}, {}}, 4, {{SFX_EAT, 128}}},
        // A step of the game mode, there and back, leaves the menu open.
        {"Right and Left on a setting, then Esc",
         {{}, {{KEY_DOWN}}, {}, {{KEY_RIGHT}}, {}, {{KEY_LEFT}}, {}, {{KEY_ESC}}, {}},
         8,
         {{SFX_EAT, 128}, {SFX_CHANGE, PAN_RIGHT}, {SFX_CHANGE, PAN_LEFT}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gameMode = gameModes;
        playedSounds.clear();
        startKeyScript(c.steps);
        mainMenu();
        EXPECT_EQ(keyScriptStep(), c.endStep);
        EXPECT_EQ(playedSounds, c.sounds);
    }
}

// A setting stepped with Right shows its new value at once.
TEST_F(ScriptedScreen, ASettingSteppedInTheMainMenuIsShownAtOnce)
{
    resetGameSettings();
    BITMAP* shown = create_bitmap(screen->w, screen->h);
    watchKeyScript([shown](int step) {
        if (step == 4)  // Right on "Gamemode:" taken and let go
            blit(screen, shown, 0, 0, 0, 0, screen->w, screen->h);
    });
    startKeyScript({{}, {{KEY_DOWN}}, {}, {{KEY_RIGHT}}, {}, {{KEY_ESC}}, {}});
    mainMenu();
    EXPECT_EQ(gameMode, gameModes->next);
    drawMenuScreen(MenuId::Main, false);
    EXPECT_EQ(pixelsDiffering(screen, shown), 0);
    destroy_bitmap(shown);
    resetGameSettings();
}

// Enter on the five settings rows does nothing at all; only Up and Down
// sound.
TEST_F(ScriptedScreen, EnterOnAMainMenuSettingDoesNothing)
{
    resetGameSettings();
    std::vector<KeyStep> steps = {{}};
    for (int i = 0; i < 5; ++i)
        for (int k : {KEY_DOWN, KEY_ENTER}) {
            steps.push_back({{k}});
            steps.push_back({});
        }
    steps.push_back({{KEY_ESC}});
    steps.push_back({});
    startKeyScript(steps);
    mainMenu();
    EXPECT_EQ(menuItem, MAIN_ITEM_SPEED);
    EXPECT_EQ(playedSounds, Sounds(5, {SFX_EAT, 128}));
    EXPECT_EQ(gameMode, gameModes);
    EXPECT_EQ(gameSpeed, 2);
}

int fadesSeen()
{
    int n = 0;
    for (const TimerCall& c : timerCalls)
        n += c.install && c.callback == &incrementTickCounter;
    return n;
}

// Back from the options menu, the credits or the hall of fame the main
// menu shows the item that led there again: the options menu at once, the
// other two screens with a fade. Back from the options the main menu's own
// rows are skipped again, not the options menu's.
TEST_F(ScriptedScreen, TheMainMenuComesBackOnTheItemThatLeftIt)
{
    if (!gameModes)
        createGameModes();
    joystickInstalled = 0;
    soundInstalled = true;
    midiInstalled = true;
    midiFilesFound = true;
    const struct {
        const char* what;
        std::vector<int> keys;
        int endItem;
        Sounds sounds;
        int fades;  // fades in or out, from the menu's first fade-in on
    } cases[] = {
        // "Basic" fixes "Arena Size:" and "Lives:"; without a joystick the
        // options menu disables only its "Controller:".
        {"Options",
         {KEY_UP, KEY_UP, KEY_UP, KEY_ENTER, KEY_ESC, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_ESC},
         MAIN_ITEM_MODE,
         {{SFX_EAT, 128},
          {SFX_EAT, 128},
          {SFX_EAT, 128},
          {SFX_SELECT, 128},
          {SFX_SELECT, 128},
          {SFX_EAT, 128},
          {SFX_EAT, 128},
          {SFX_EAT, 128},
          {SFX_EAT, 128}},
         1},
        {"Credits",
         {KEY_UP, KEY_UP, KEY_ENTER, KEY_ESC, KEY_ESC},
         MAIN_ITEM_CREDITS,
         {{SFX_EAT, 128}, {SFX_EAT, 128}, {SFX_SELECT, 128}, {SFX_SELECT, 128}},
         5},
        {"Hall of Fame",
         {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER, KEY_ESC, KEY_ESC},
         MAIN_ITEM_HALL_OF_FAME,
         {{SFX_EAT, 128}, {SFX_EAT, 128}, {SFX_EAT, 128}, {SFX_EAT, 128}, {SFX_SELECT, 128}, {SFX_SELECT, 128}},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gameMode = gameModes->next->next;  // "Basic"
        ASSERT_STREQ(gameMode->name, "Basic");
        playedSounds.clear();
        timerCalls.clear();
        const std::vector<KeyStep> steps = pressedInTurn(c.keys);
        startKeyScript(steps);
        mainMenu();
        // Only the last Esc left the main menu: every key before it was read.
        EXPECT_EQ(keyScriptStep(), int(steps.size()) - 1);
        EXPECT_EQ(menuItem, c.endItem);
        EXPECT_EQ(playedSounds, c.sounds);
        if (c.fades >= 0)
            EXPECT_EQ(fadesSeen(), c.fades);
        // What the player sees last is the main menu on that item.
        BITMAP* shown = create_bitmap(screen->w, screen->h);
        blit(screen, shown, 0, 0, 0, 0, screen->w, screen->h);
        drawMenuScreen(MenuId::Main, false);
        EXPECT_EQ(pixelsDiffering(screen, shown), 0);
        destroy_bitmap(shown);
        EXPECT_FALSE(keyScriptOverrun());
    }
    gameMode = gameModes;
    lives = 1;
    arenaSize = 0;
}

// In every menu F11 saves the screen as a picture file and the other keys
// without a meaning here do nothing at all, not even a sound; Esc still
// leaves afterwards.
TEST_F(ScriptedScreen, F11SavesTheScreenAndOtherKeysDoNothingInEveryMenu)
{
    if (!gameModes)
        createGameModes();
    gameMode = gameModes;
    joystickInstalled = 0;
    soundInstalled = false;
    midiInstalled = false;
    const struct {
        const char* what;
        void (*run)();
        int item;  // where the menu stays
        Sounds sounds;
    } menus[] = {
        {"main menu", mainMenu, MAIN_ITEM_PLAY, {}},
        {"options menu", optionsMenu, OPTIONS_ITEM_STEERING, {{SFX_SELECT, 128}}},
        {"controls menu", controlsMenu, 0, {{SFX_SELECT, 128}}},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.what);
        entrytest::GameFolder folder;
        screenshotCount = 0;
        playedSounds.clear();
        const std::vector<KeyStep> steps =
            pressedInTurn({KEY_F11, KEY_A, KEY_SPACE, KEY_F1, KEY_F4, KEY_P, KEY_TAB, KEY_ESC});
        startKeyScript(steps);
        m.run();
        EXPECT_EQ(keyScriptStep(), static_cast<int>(steps.size()) - 1);
        EXPECT_EQ(menuItem, m.item);
        EXPECT_EQ(playedSounds, m.sounds);
        EXPECT_TRUE(entrytest::fileExists(entrytest::GameFolder::path("Tarnix001.tga")));
        EXPECT_FALSE(entrytest::fileExists(entrytest::GameFolder::path("Tarnix002.tga")));
    }
}

// ---- Name entry -------------------------------------------------------------------

class NameEntry : public ScriptedScreen {
protected:
    void SetUp() override
    {
        ScriptedScreen::SetUp();
        list = addHiscoreList(0, 0, true, 1, 2, nullptr);
        list->entries[0].score = 900;
        std::strcpy(list->entries[0].name, "Top");
        score.store(1000);
        playSeconds.store(3725);
    }
    void TearDown() override
    {
        freeHiscoreLists(list);
        ScriptedScreen::TearDown();
    }
    HiscoreList* list = nullptr;
};

TEST_F(NameEntry, TheTypedNameGoesIntoTheNewRowAndIsKeptForNextTime)
{
    std::strcpy(lastEntryName, "Old");
    const int backspace = KEY_BACKSPACE << 8 | 8;
    const int enter = KEY_ENTER << 8 | '\r';
    startKeyScript(
        {{}, {{}, {backspace, backspace, backspace, typedChar('Z'), typedChar('e'), typedChar('d'), enter}}});
    enterHiscore(list, 0);
    EXPECT_STREQ(list->entries[0].name, "Zed");
    EXPECT_STREQ(lastEntryName, "Zed");
    EXPECT_EQ(list->entries[0].score, 1000u);
    EXPECT_EQ(list->entries[0].seconds, 3725);
    EXPECT_STREQ(list->entries[1].name, "Top");  // moved down one row
    ASSERT_FALSE(playedSounds.empty());
    EXPECT_EQ(playedSounds.front(), std::make_pair(SFX_CANDY_CANES, 128));
}

// A place outside the list asks for no name and leaves every row as it was.
TEST_F(NameEntry, APlaceOutsideTheListAsksForNothing)
{
    for (int rank : {-1, HISCORE_ROWS}) {
        SCOPED_TRACE("place " + std::to_string(rank));
        HiscoreList before;
        std::memcpy(&before, list, sizeof before);
        clear_to_color(screen, makecol(1, 2, 3));
        playedSounds.clear();
        startKeyScript({{}, {{}, {KEY_ENTER << 8 | '\r'}}});
        enterHiscore(list, rank);
        stopKeyScript();
        EXPECT_EQ(std::memcmp(&before, list, sizeof before), 0);
        EXPECT_TRUE(playedSounds.empty());
        EXPECT_EQ(getpixel(screen, 320, 240), makecol(1, 2, 3));
    }
}

TEST_F(NameEntry, ThePreviousNameIsOfferedAndCanBeAcceptedAsItIs)
{
    std::strcpy(lastEntryName, "Morvane");
    startKeyScript({{}, {{}, {KEY_ENTER << 8 | '\r'}}});
    enterHiscore(list, 1);
    EXPECT_STREQ(list->entries[1].name, "Morvane");
    EXPECT_STREQ(lastEntryName, "Morvane");
    EXPECT_STREQ(list->entries[0].name, "Top");
}

TEST_F(NameEntry, ANameOfTheLongestLengthFitsRowAndSetting)
{
    std::strcpy(lastEntryName, "");
    std::vector<int> typed;
    for (int i = 0; i < 35; ++i)
        typed.push_back(typedChar('c'));  // the fake font's narrowest glyph: only the count limits it
    typed.push_back(KEY_ENTER << 8 | '\r');
    startKeyScript({{}, {{}, typed}});
    enterHiscore(list, 0);
    EXPECT_EQ(std::strlen(list->entries[0].name), 29u);
    EXPECT_STREQ(lastEntryName, list->entries[0].name);
}

}  // namespace
