// The menus' rules without a screen: which items a menu disables, how each
// value steps at the ends of its range (value, sound, pan), the options
// menu's leave decision, and the tables the screens show.
#include "menu/controls.h"
#include "menu/gamesettings.h"
#include "menu/mainmenu.h"
#include "menu/menu.h"
#include "menu/options.h"

#include "hiscore/screen.h"

#include "menu/fakes/sound_fake.h"
#include "menu/menu_screen.h"
#include "screen/headless.h"

#include "game/modes.h"
#include "main/datafiles.h"
#include "main/entry.h"
#include "main/settings.h"
#include "main/sound.h"
#include "main/test_support.h"
#include "music.h"
#include "tempdir.h"

#include <LogFile.h>

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Sounds = std::vector<std::pair<int, int>>;
constexpr int NO_SOUND = -1;

Sounds sound(int sample, int pan)
{
    if (sample == NO_SOUND)
        return {};
    return {{sample, pan}};
}

// ---- openMenu ---------------------------------------------------------------

struct OptionsDevices {
    // Each case sets these four device globals before openMenu and lists, by options item number,
    // the items expected disabled, plus the item expected selected after opening.
    int joystick;   // joystickInstalled
    int joysticks;  // num_joysticks
    bool sound;     // soundInstalled
    bool music;     // MIDI driver and files
    std::vector<int> disabled;
    int selected;
};

class OpenOptionsMenu : public ::testing::TestWithParam<OptionsDevices> {};

TEST_P(OpenOptionsMenu, DisablesWhatTheDevicesCannotServe)
{
    // Each case starts the headless library afresh before the device globals are set.
    startHeadlessAllegro();
    const OptionsDevices& c = GetParam();
    joystickInstalled = c.joystick;
    num_joysticks = c.joysticks;
    soundInstalled = c.sound;
    midiInstalled = c.music;
    midiFilesFound = c.music;
    // Music counts as enabled only when both the MIDI driver and the files are marked present, so
    // this guard makes sure the case's music flag means what the table says.
    ASSERT_EQ(isMusicEnabled(), c.music);
    menuItemDisabled[14] = 1;  // left over from another menu

    openMenu(MenuId::Options);

    // The options menu runs from item 0 to 14, so the loop below covers every item, including item
    // 14, which was set beforehand and must be cleared by openMenu.
    EXPECT_EQ(menuLastItem, 14);
    for (int i = 0; i <= 14; ++i) {
        bool expected = false;
        for (int d : c.disabled)
            expected = expected || d == i;
        EXPECT_EQ(menuItemDisabled[i] != 0, expected) << "item " << i;
    }
    EXPECT_EQ(menuItem, c.selected);
    // num_joysticks is a global shared with later tests, so it goes back to 0 here.
    num_joysticks = 0;
}

// Item 0 is disabled whenever joystickInstalled or num_joysticks is 0, and the selection then
// starts on item 1; no sound disables items 2 and 5, no music disables items 3 and 4, and with
// nothing present all five are disabled.
INSTANTIATE_TEST_SUITE_P(Devices, OpenOptionsMenu,
                         ::testing::Values(OptionsDevices{1, 1, true, true, {}, 0},
                                           // Without a joystick the menu opens on "Steering:".
                                           OptionsDevices{0, 0, true, true, {0}, 1},
                                           OptionsDevices{1, 0, true, true, {0}, 1},
                                           OptionsDevices{0, 2, true, true, {0}, 1},
                                           OptionsDevices{1, 2, false, true, {2, 5}, 0},
                                           OptionsDevices{1, 2, true, false, {3, 4}, 0},
                                           OptionsDevices{0, 0, false, false, {0, 2, 3, 4, 5}, 1}));

// A mode name, the setup before openMenu, which of the three lockable main menu rows should be
// disabled, and the setup openMenu should leave.
struct ModeLocks {
    const char* mode;
    int arenaBefore;
    bool bordersBefore;
    int livesBefore;
    bool arenaLocked, bordersLocked, livesLocked;
    int arenaAfter;
    bool bordersAfter;
    int livesAfter;
};

class OpenMainMenu : public ::testing::TestWithParam<ModeLocks> {};

TEST_P(OpenMainMenu, AppliesTheLocksOfTheGameMode)
{
    const ModeLocks& c = GetParam();
    // Settings start from their defaults so one case's values cannot leak into the next.
    resetGameSettings();
    gameMode = modeNamed(c.mode);
    arenaSize = c.arenaBefore;
    borders = c.bordersBefore;
    lives = c.livesBefore;
    // The speed is never locked, so a fixed 3 checks that applying the locks leaves it alone.
    gameSpeed = 3;
    // Every flag starts at 1, so any flag found at 0 afterwards was cleared by openMenu.
    for (int& f : menuItemDisabled)
        f = 1;

    openMenu(MenuId::Main);

    // The main menu has items 0 to 9 and opens on the first.
    EXPECT_EQ(menuLastItem, 9);
    EXPECT_EQ(menuItem, 0);
    // The setup rows sit in the main menu from MAIN_ITEM_MODE onward, so adding a SETUP_ROW_ index
    // gives that row's menu item.
    EXPECT_EQ(menuItemDisabled[MAIN_ITEM_MODE + SETUP_ROW_ARENA] != 0, c.arenaLocked);
    EXPECT_EQ(menuItemDisabled[MAIN_ITEM_MODE + SETUP_ROW_BORDERS] != 0, c.bordersLocked);
    EXPECT_EQ(menuItemDisabled[MAIN_ITEM_MODE + SETUP_ROW_LIVES] != 0, c.livesLocked);
    for (int i : {0, 1, 5, 6, 7, 8, 9})
        EXPECT_EQ(menuItemDisabled[i], 0) << "item " << i;
    EXPECT_EQ(arenaSize, c.arenaAfter);
    EXPECT_EQ(borders, c.bordersAfter);
    EXPECT_EQ(lives, c.livesAfter);
    EXPECT_EQ(gameSpeed, 3);
    EXPECT_EQ(gameMode, modeNamed(c.mode));
}

// Deluxe and Deluxe Cash lock nothing and keep the values; Basic locks arena and lives, forcing
// arena 0 and 1 life; UltraBasic locks all three, forcing arena 1, borders on and 1 life, so arena
// 4 becomes 1.
INSTANTIATE_TEST_SUITE_P(Modes, OpenMainMenu,
                         ::testing::Values(ModeLocks{"Deluxe", 3, false, 3, false, false, false, 3, false, 3},
                                           ModeLocks{"Deluxe Cash", 4, true, 3, false, false, false, 4, true, 3},
                                           ModeLocks{"Basic", 3, false, 3, true, false, true, 0, false, 1},
                                           ModeLocks{"UltraBasic", 0, false, 3, true, true, true, 1, true, 1},
                                           ModeLocks{"UltraBasic", 4, false, 1, true, true, true, 1, true, 1}));

// The locks follow each field of the mode, whatever the game's own four
// modes happen to share: the arena size kept within the mode's bounds, the
// borders locked on by 1 and off by any other value, the lives by a number.
TEST(LocksOfAnyMode, KeepEachSettingWithinWhatTheModeAllows)
{
    const struct {
        const char* what;
        GameMode mode;  // id, name, fixed lives, largest and smallest arena, fixed borders
        // Both setups are given in the order mode pointer, arena size, borders, lives, speed; the
        // mode pointer stays null here and is set to a local copy in the loop.
        GameSetup before, after;
        bool arenaLocked, bordersLocked, livesLocked;
    } cases[] = {
        {"a free mode", {0, "", 0, 4, 0, 0}, {nullptr, 2, false, 3, 1}, {nullptr, 2, false, 3, 1}, false, false, false},
        {"below the smallest arena",
         {0, "", 3, 3, 1, 2},
         {nullptr, 0, true, 1, 2},
         {nullptr, 1, false, 3, 2},
         false,
         true,
         true},
        {"beyond the largest arena",
         {0, "", 3, 3, 1, 2},
         {nullptr, 4, true, 1, 2},
         {nullptr, 3, false, 3, 2},
         false,
         true,
         true},
        {"within the arena's bounds",
         {0, "", 3, 3, 1, 2},
         {nullptr, 2, false, 3, 2},
         {nullptr, 2, false, 3, 2},
         false,
         true,
         true},
        {"free borders beside a smallest arena",
         {0, "", 0, 4, 1, 0},
         {nullptr, 2, true, 3, 1},
         {nullptr, 2, true, 3, 1},
         false,
         false,
         false},
        {"a locked arena, borders locked on",
         {0, "", 0, 2, 2, 1},
         {nullptr, 4, false, 1, 4},
         {nullptr, 2, true, 1, 4},
         true,
         true,
         false},
    };
    // In the tables, a fixed lives or fixed borders of 0 leaves that row free; bounds of 1 to 3
    // raise arena 0 to 1 and lower 4 to 3, and equal bounds of 2 lock the arena at 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode is copied into a local so setup.mode can point at something that outlives the
        // call.
        GameMode mode = c.mode;
        GameSetup setup = c.before;
        setup.mode = &mode;
        // All five rows start disabled, so only the rows that applyModeLocks clears read as
        // unlocked afterwards.
        int disabled[SETUP_ROWS] = {1, 1, 1, 1, 1};
        applyModeLocks(setup, disabled);
        EXPECT_EQ(setup.arenaSize, c.after.arenaSize);
        EXPECT_EQ(setup.borders, c.after.borders);
        EXPECT_EQ(setup.lives, c.after.lives);
        EXPECT_EQ(setup.speed, c.after.speed);
        EXPECT_EQ(disabled[SETUP_ROW_ARENA] != 0, c.arenaLocked);
        EXPECT_EQ(disabled[SETUP_ROW_BORDERS] != 0, c.bordersLocked);
        EXPECT_EQ(disabled[SETUP_ROW_LIVES] != 0, c.livesLocked);
    }
}

// Every flag set and the selection moved to 7 show that opening the controls menu resets both.
TEST(OpenControlsMenu, DisablesNothingAndSelectsTheFirstRow)
{
    for (int& f : menuItemDisabled)
        f = 1;
    menuItem = 7;
    openMenu(MenuId::Controls);
    // The controls menu has items 0 to 13, yet the loop checks every slot, so stale flags beyond
    // its last item are cleared too.
    EXPECT_EQ(menuLastItem, 13);
    EXPECT_EQ(menuItem, 0);
    for (int i = 0; i < MENU_ITEM_SLOTS; ++i)
        EXPECT_EQ(menuItemDisabled[i], 0) << "item " << i;
}

// The log tells a maintainer which menus a player went through, in order.
TEST(OpenMenu, SaysInTheLogWhichMenuOpens)
{
    resetGameSettings();
    // The log is written into a temporary directory so its lines can be read back and checked.
    testsupport::TempDir dir;
    entrytest::openTestLog(dir.path());
    for (MenuId menu : {MenuId::Main, MenuId::Options, MenuId::Controls, MenuId::Options, MenuId::Main})
        openMenu(menu);
    // Only lines carrying this prefix count, and the text after it is the menu name with a full
    // stop.
    const std::string opening = "Info----> Opening menu: ";
    std::vector<std::string> opened;
    for (const std::string& line : entrytest::logLines()) {
        const std::size_t at = line.find(opening);
        if (at != std::string::npos)
            opened.push_back(line.substr(at + opening.size()));
    }
    // The log is dropped while the temporary directory that holds it still exists.
    vemo::logFile.reset();
    EXPECT_EQ(opened, (std::vector<std::string>{"Main.", "Options.", "Controls.", "Options.", "Main."}));
}

// ---- Up and Down ------------------------------------------------------------

struct Move {
    // The selection starts at from, moves one step down or up over a menu whose last item is 9,
    // and should land on to.
    int from;
    bool down;
    std::vector<int> disabled;
    int to;
};

class MoveSelection : public ::testing::TestWithParam<Move> {};

TEST_P(MoveSelection, WrapsAndPassesOverDisabledItems)
{
    const Move& c = GetParam();
    int disabled[MENU_ITEM_SLOTS] = {};
    for (int d : c.disabled)
        disabled[d] = 1;
    // adjacentEnabledItem takes the start item, the last item, the disabled flags and the
    // direction, and returns the next enabled item, wrapping past either end.
    EXPECT_EQ(adjacentEnabledItem(c.from, 9, disabled, c.down), c.to);
}

// Wrapping and skipping combine: from 9 going down with item 0 disabled, the step wraps to 0,
// passes it and lands on 1.
INSTANTIATE_TEST_SUITE_P(Items, MoveSelection,
                         ::testing::Values(Move{0, true, {}, 1}, Move{9, true, {}, 0}, Move{0, false, {}, 9},
                                           Move{5, false, {}, 4},
                                           // next to the ends, the last and the first
                                           Move{8, true, {}, 9}, Move{1, false, {}, 0},
                                           // a run of disabled items in one step
                                           Move{1, true, {2, 3, 4}, 5}, Move{5, false, {2, 3, 4}, 1},
                                           Move{9, true, {0}, 1}, Move{1, false, {0}, 9}));

// ---- Left and Right in the main menu ----------------------------------------

struct Setup {
    const char* mode;
    int arena;
    bool borders;
    int lives;
    int speed;
};

// One Left or Right on a main menu item, with the whole setup before and after and the sample
// expected, NO_SOUND when the key is ignored.
struct MainStep {
    int item;
    Setup before;
    bool right;
    Setup after;
    int sample;  // NO_SOUND when nothing is played
};

// Gives each parameterised case a readable name in failure output: item, mode and key.
std::ostream& operator<<(std::ostream& os, const MainStep& c)
{
    return os << "item " << c.item << " in " << c.before.mode << (c.right ? " Right" : " Left");
}

class MainMenuStep : public ::testing::TestWithParam<MainStep> {};

TEST_P(MainMenuStep, ChangesOrRefusesWithTheSoundFromTheArrowsSide)
{
    const MainStep& c = GetParam();
    resetGameSettings();
    gameMode = modeNamed(c.before.mode);
    arenaSize = c.before.arena;
    borders = c.before.borders;
    lives = c.before.lives;
    gameSpeed = c.before.speed;
    // Opening the menu first applies the locks of the starting mode, as a player would see them.
    openMenu(MenuId::Main);
    // Only the sound of the step under test should be recorded.
    playedSounds.clear();

    const StepOutcome outcome = changeMainMenuSetting(c.item, c.right);

    EXPECT_STREQ(gameMode->name, c.after.mode);
    EXPECT_EQ(arenaSize, c.after.arena);
    EXPECT_EQ(borders, c.after.borders);
    EXPECT_EQ(lives, c.after.lives);
    EXPECT_EQ(gameSpeed, c.after.speed);
    // Right plays at pan 160 and Left at pan 96, so the sound comes from the side of the arrow
    // pressed.
    EXPECT_EQ(playedSounds, sound(c.sample, c.right ? 160 : 96));
    // The outcome follows the sound: the change sample means Changed, the bump sample Refused, and
    // no sound Ignored.
    EXPECT_EQ(outcome, c.sample == SFX_CHANGE ? StepOutcome::Changed
                       : c.sample == SFX_BUMP ? StepOutcome::Refused
                                              : StepOutcome::Ignored);
}

// The modes step in the order Deluxe, Deluxe Cash, Basic, UltraBasic; entering Basic forces arena
// 0 and 1 life, entering UltraBasic forces arena 1 and borders on, and going back to Basic keeps
// borders on, since Basic does not lock them.
INSTANTIATE_TEST_SUITE_P(Items, MainMenuStep,
                         ::testing::Values(
                             // Gamemode: no wrap at either end; a new mode locks at once.
                             MainStep{1, {"Deluxe", 0, true, 1, 2}, false, {"Deluxe", 0, true, 1, 2}, SFX_BUMP},
                             MainStep{1, {"UltraBasic", 1, true, 1, 2}, true, {"UltraBasic", 1, true, 1, 2}, SFX_BUMP},
                             MainStep{1, {"Deluxe", 3, false, 3, 2}, true, {"Deluxe Cash", 3, false, 3, 2}, SFX_CHANGE},
                             MainStep{1, {"Deluxe Cash", 3, false, 3, 2}, true, {"Basic", 0, false, 1, 2}, SFX_CHANGE},
                             MainStep{1, {"Basic", 0, false, 1, 2}, true, {"UltraBasic", 1, true, 1, 2}, SFX_CHANGE},
                             MainStep{1, {"UltraBasic", 1, true, 1, 2}, false, {"Basic", 0, true, 1, 2}, SFX_CHANGE},
                             // Arena Size within the mode's range.
                             MainStep{2, {"Deluxe", 0, true, 1, 2}, false, {"Deluxe", 0, true, 1, 2}, SFX_BUMP},
                             MainStep{2, {"Deluxe", 4, true, 1, 2}, true, {"Deluxe", 4, true, 1, 2}, SFX_BUMP},
                             MainStep{2, {"Deluxe", 0, true, 1, 2}, true, {"Deluxe", 1, true, 1, 2}, SFX_CHANGE},
                             MainStep{2, {"Deluxe", 4, true, 1, 2}, false, {"Deluxe", 3, true, 1, 2}, SFX_CHANGE},
                             // Borders: Left on, Right off.
                             MainStep{3, {"Deluxe", 0, true, 1, 2}, false, {"Deluxe", 0, true, 1, 2}, SFX_BUMP},
                             MainStep{3, {"Deluxe", 0, true, 1, 2}, true, {"Deluxe", 0, false, 1, 2}, SFX_CHANGE},
                             MainStep{3, {"Deluxe", 0, false, 1, 2}, true, {"Deluxe", 0, false, 1, 2}, SFX_BUMP},
                             MainStep{3, {"Deluxe", 0, false, 1, 2}, false, {"Deluxe", 0, true, 1, 2}, SFX_CHANGE},
                             // Lives: only 1 and 3.
                             MainStep{4, {"Deluxe", 0, true, 1, 2}, false, {"Deluxe", 0, true, 1, 2}, SFX_BUMP},
                             MainStep{4, {"Deluxe", 0, true, 1, 2}, true, {"Deluxe", 0, true, 3, 2}, SFX_CHANGE},
                             MainStep{4, {"Deluxe", 0, true, 3, 2}, true, {"Deluxe", 0, true, 3, 2}, SFX_BUMP},
                             MainStep{4, {"Deluxe", 0, true, 3, 2}, false, {"Deluxe", 0, true, 1, 2}, SFX_CHANGE},
                             // Gamespeed 1-4.
                             MainStep{5, {"Deluxe", 0, true, 1, 1}, false, {"Deluxe", 0, true, 1, 1}, SFX_BUMP},
                             MainStep{5, {"Deluxe", 0, true, 1, 4}, true, {"Deluxe", 0, true, 1, 4}, SFX_BUMP},
                             MainStep{5, {"Deluxe", 0, true, 1, 1}, true, {"Deluxe", 0, true, 1, 2}, SFX_CHANGE},
                             MainStep{5, {"Deluxe", 0, true, 1, 4}, false, {"Deluxe", 0, true, 1, 3}, SFX_CHANGE},
                             // Items without a value ignore Left and Right.
                             MainStep{0, {"Deluxe", 0, true, 1, 2}, true, {"Deluxe", 0, true, 1, 2}, NO_SOUND},
                             MainStep{6, {"Deluxe", 0, true, 1, 2}, false, {"Deluxe", 0, true, 1, 2}, NO_SOUND},
                             MainStep{9, {"Deluxe", 0, true, 1, 2}, true, {"Deluxe", 0, true, 1, 2}, NO_SOUND}));

// Three Lefts step UltraBasic, Basic, Deluxe Cash, Deluxe; Basic sets arena 0 on the way and
// nothing later changes it, borders stay on, lives stay 1, and rows 2 to 4 end unlocked.
TEST(MainMenuStep, GoingBackFromUltraBasicToDeluxeFreesEveryLock)
{
    resetGameSettings();
    gameMode = modeNamed("UltraBasic");
    openMenu(MenuId::Main);
    changeMainMenuSetting(MAIN_ITEM_MODE, false);
    changeMainMenuSetting(MAIN_ITEM_MODE, false);
    changeMainMenuSetting(MAIN_ITEM_MODE, false);
    EXPECT_STREQ(gameMode->name, "Deluxe");
    EXPECT_EQ(arenaSize, 0);  // "Basic" on the way held it at "Large"
    EXPECT_TRUE(borders);
    EXPECT_EQ(lives, 1);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(menuItemDisabled[i], 0) << "item " << i;
}

// stepGameSetting works on a GameSetup copy and fills the caller's own row flags, so stepping the
// copy must not touch the global settings.
TEST(GameSetupStep, TheHallOfFameCopyLeavesTheGameSettingsAlone)
{
    resetGameSettings();
    GameSetup copy = currentGameSetup();
    int rows[SETUP_ROWS] = {};
    // Three Rights from the default mode reach UltraBasic, which forces arena size 1.
    EXPECT_EQ(stepGameSetting(copy, SETUP_ROW_MODE, true, rows), StepOutcome::Changed);
    EXPECT_EQ(stepGameSetting(copy, SETUP_ROW_MODE, true, rows), StepOutcome::Changed);
    EXPECT_EQ(stepGameSetting(copy, SETUP_ROW_MODE, true, rows), StepOutcome::Changed);
    EXPECT_STREQ(copy.mode->name, "UltraBasic");
    EXPECT_EQ(copy.arenaSize, 1);
    // Rows 1 to 3 of the copy's flags are locked and rows 0 and 4 stay free, as for UltraBasic in
    // the main menu.
    EXPECT_EQ(rows[1] + rows[2] + rows[3], 3);
    EXPECT_EQ(rows[0] + rows[4], 0);
    // The globals still hold the defaults: the first entry of gameModes and arena 0.
    EXPECT_EQ(gameMode, gameModes);
    EXPECT_EQ(arenaSize, 0);
}

// ---- Left and Right in the options menu ---------------------------------------

struct OptionField {
    int (*get)();
    void (*set)(int);
};

// Indexed by options item number 0 to 11, each entry reads and writes its setting as an int, bools
// included, so one parameterised test can drive every item.
const OptionField fields[] = {
    {[] { return settings.device; }, [](int v) { settings.device = v; }},
    {[] { return int(settings.steering); }, [](int v) { settings.steering = v; }},
    {[] { return settings.sfxVolume; }, [](int v) { settings.sfxVolume = v; }},
    {[] { return settings.midiVolume; }, [](int v) { settings.midiVolume = v; }},
    {[] { return settings.preloadMidis; }, [](int v) { settings.preloadMidis = v; }},
    {[] { return int(settings.reverseStereo); }, [](int v) { settings.reverseStereo = v; }},
    {[] { return int(settings.saveHighscores); }, [](int v) { settings.saveHighscores = v; }},
    {[] { return settings.dateFormat; }, [](int v) { settings.dateFormat = v; }},
    {[] { return settings.screenshotMode; }, [](int v) { settings.screenshotMode = v; }},
    {[] { return settings.backgroundTexture; }, [](int v) { settings.backgroundTexture = v; }},
    {[] { return settings.bpp; }, [](int v) { settings.bpp = v; }},
    {[] { return int(settings.vsync); }, [](int v) { settings.vsync = v; }},
};

// One Left or Right on an options item: the value set before, the value expected after, the sample
// expected and the value text shown.
struct OptionStep {
    int item;
    int before;
    bool right;
    int after;
    int sample;
    const char* shown;  // the value text after the step
};

std::ostream& operator<<(std::ostream& os, const OptionStep& c)
{
    return os << "item " << c.item << " at " << c.before << (c.right ? " Right" : " Left");
}

class OptionsStep : public ::testing::TestWithParam<OptionStep> {};

TEST_P(OptionsStep, ChangesOrRefusesWithTheSoundFromTheArrowsSide)
{
    startHeadlessAllegro();
    const OptionStep& c = GetParam();
    // All drivers are marked present so no item is disabled, and three joysticks let the device
    // item step up to Joystick 3.
    soundInstalled = true;
    midiInstalled = true;
    midiFilesFound = true;
    joystickInstalled = 1;
    num_joysticks = 3;
    settings.sfxVolume = 125;
    openMenu(MenuId::Options);
    // The item is selected directly and its value set after openMenu, which is the state
    // changeOption reads.
    menuItem = c.item;
    fields[c.item].set(c.before);
    // The library's volumes start equal to the settings, so a mismatch afterwards can only come
    // from the step.
    set_volume(settings.sfxVolume, settings.midiVolume);
    playedSounds.clear();

    changeOption(c.right);

    EXPECT_EQ(fields[c.item].get(), c.after);
    EXPECT_EQ(playedSounds, sound(c.sample, c.right ? 160 : 96));
    EXPECT_STREQ(optionValueText(c.item), c.shown);
    // Each volume reaches the library's own at once, and only its own.
    int sfx = -1, music = -1;
    get_volume(&sfx, &music);
    EXPECT_EQ(sfx, settings.sfxVolume);
    EXPECT_EQ(music, settings.midiVolume);
    num_joysticks = 0;
}

// Volumes step by 25 within 0 to 250 and show as the value over 25, with 0 shown as Off; preload
// steps by 1 up to 25; the background runs from -1, Random, to 4; the colour depth steps 15, 16,
// 24, 32.
INSTANTIATE_TEST_SUITE_P(
    Items, OptionsStep,
    ::testing::Values(
        OptionStep{0, 0, false, 0, SFX_BUMP, " Keyboard"}, OptionStep{0, 0, true, 1, SFX_CHANGE, " Joystick 1"},
        OptionStep{0, 1, true, 2, SFX_CHANGE, " Joystick 2"}, OptionStep{0, 2, false, 1, SFX_CHANGE, " Joystick 1"},
        OptionStep{0, 2, true, 3, SFX_CHANGE, " Joystick 3"}, OptionStep{0, 3, true, 3, SFX_BUMP, " Joystick 3"},
        OptionStep{1, 0, false, 0, SFX_BUMP, " Absolute"}, OptionStep{1, 0, true, 1, SFX_CHANGE, " Relative"},
        OptionStep{1, 1, true, 1, SFX_BUMP, " Relative"}, OptionStep{2, 250, true, 250, SFX_BUMP, " 10"},
        OptionStep{2, 25, false, 0, SFX_CHANGE, " Off"}, OptionStep{2, 0, false, 0, SFX_BUMP, " Off"},
        OptionStep{2, 0, true, 25, SFX_CHANGE, " 1"},
        // A volume from an edited file stays inside 0-250.
        OptionStep{2, 240, true, 250, SFX_CHANGE, " 10"}, OptionStep{2, 10, false, 0, SFX_CHANGE, " Off"},
        OptionStep{3, 250, true, 250, SFX_BUMP, " 10"}, OptionStep{3, 0, false, 0, SFX_BUMP, " Off"},
        OptionStep{3, 100, true, 125, SFX_CHANGE, " 5"}, OptionStep{4, 0, false, 0, SFX_BUMP, " Off"},
        OptionStep{4, 25, true, 25, SFX_BUMP, " 25"}, OptionStep{4, 0, true, 1, SFX_CHANGE, " 1"},
        OptionStep{5, 0, true, 1, SFX_CHANGE, " On"}, OptionStep{5, 0, false, 0, SFX_BUMP, " Off"},
        OptionStep{6, 0, true, 1, SFX_CHANGE, " After Each New Hiscore"},
        OptionStep{6, 0, false, 0, SFX_BUMP, " At Program Exit"},
        OptionStep{7, 0, false, 0, SFX_BUMP, " Day.Month.Year"}, OptionStep{7, 2, true, 2, SFX_BUMP, " Year.Month.Day"},
        OptionStep{7, 0, true, 1, SFX_CHANGE, " Month.Day.Year"}, OptionStep{8, 0, false, 0, SFX_BUMP, " Never"},
        OptionStep{8, 3, true, 3, SFX_BUMP, " Always"}, OptionStep{8, 0, true, 1, SFX_CHANGE, " When In 1st Place"},
        OptionStep{8, 3, false, 2, SFX_CHANGE, " When New Hiscore"}, OptionStep{9, -1, false, -1, SFX_BUMP, " Random"},
        OptionStep{9, -1, true, 0, SFX_CHANGE, " Green"}, OptionStep{9, 0, false, -1, SFX_CHANGE, " Random"},
        OptionStep{9, 4, true, 4, SFX_BUMP, " Blue"}, OptionStep{9, 4, false, 3, SFX_CHANGE, " Red"},
        OptionStep{10, 15, false, 15, SFX_BUMP, " 15"}, OptionStep{10, 32, true, 32, SFX_BUMP, " 32"},
        OptionStep{10, 15, true, 16, SFX_CHANGE, " 16"}, OptionStep{10, 16, true, 24, SFX_CHANGE, " 24"},
        OptionStep{10, 24, true, 32, SFX_CHANGE, " 32"}, OptionStep{10, 24, false, 16, SFX_CHANGE, " 16"},
        OptionStep{11, 1, false, 0, SFX_CHANGE, " Off"}, OptionStep{11, 1, true, 1, SFX_BUMP, " On"}));

// With no driver at all, items 2 to 5 take both a Right and a Left without changing, without a
// sound and with N/A as their text.
TEST(OptionsStep, ItemsWithoutTheirDriverDoNothingAndShowNA)
{
    startHeadlessAllegro();
    soundInstalled = false;
    midiInstalled = false;
    midiFilesFound = false;
    openMenu(MenuId::Options);
    for (int item : {2, 3, 4, 5}) {
        menuItem = item;
        const int before = fields[item].get();
        playedSounds.clear();
        changeOption(true);
        changeOption(false);
        EXPECT_EQ(fields[item].get(), before) << "item " << item;
        EXPECT_TRUE(playedSounds.empty()) << "item " << item;
        EXPECT_STREQ(optionValueText(item), " N/A") << "item " << item;
    }
}

// With one of the two drivers the items of that driver step and the others
// stay as they are.
TEST(OptionsStep, EachSoundItemNeedsItsOwnDriver)
{
    // Items 2 and 5 belong to digital sound and items 3 and 4 to MIDI; a served item moves by one
    // Right step, volumes from 125 to 150, the others from 0 to 1, and an unserved one stays put
    // without a sound.
    startHeadlessAllegro();
    for (bool digital : {true, false}) {
        SCOPED_TRACE(digital ? "digital sound only" : "MIDI only");
        soundInstalled = digital;
        midiInstalled = !digital;
        midiFilesFound = !digital;
        openMenu(MenuId::Options);
        for (int item : {2, 3, 4, 5}) {
            fields[item].set(item == 2 || item == 3 ? 125 : 0);
            menuItem = item;
            playedSounds.clear();
            changeOption(true);
            const bool served = (item == 2 || item == 5) == digital;
            EXPECT_EQ(fields[item].get(), (item == 2 || item == 3 ? 125 : 0) + (served ? (item <= 3 ? 25 : 1) : 0))
                << "item " << item;
            EXPECT_EQ(playedSounds, served ? sound(SFX_CHANGE, 160) : Sounds{}) << "item " << item;
        }
    }
}

// The sound state and the stereo and colour depth on entry and now, then whether leaving the
// options menu should restart sound and set up the graphics again.
struct Leave {
    bool sound;
    bool stereoOnEntry, stereoNow;
    int bppOnEntry, bppNow;
    bool restartSound, reinitGraphics;
};

class OptionsLeave : public ::testing::TestWithParam<Leave> {};

TEST_P(OptionsLeave, SetsUpAgainOnlyWhatChanged)
{
    const Leave& c = GetParam();
    soundInstalled = c.sound;
    settings.reverseStereo = c.stereoNow;
    settings.bpp = c.bppNow;
    // optionsLeaveActions compares the values given from entry with the current settings.
    const OptionsLeaveActions a = optionsLeaveActions(c.stereoOnEntry, c.bppOnEntry);
    EXPECT_EQ(a.restartSound, c.restartSound);
    EXPECT_EQ(a.reinitGraphics, c.reinitGraphics);
}

// Sound restarts only when it is installed and reverse stereo changed; the graphics are set up
// again whenever the colour depth differs, and both can be needed at once.
INSTANTIATE_TEST_SUITE_P(Changes, OptionsLeave,
                         ::testing::Values(Leave{true, false, false, 16, 16, false, false},
                                           Leave{true, false, true, 16, 16, true, false},
                                           Leave{true, true, false, 16, 16, true, false},
                                           // no sound to set up again
                                           Leave{false, false, true, 16, 16, false, false},
                                           Leave{true, false, false, 16, 24, false, true},
                                           Leave{true, true, false, 32, 15, true, true}));

// The toggle's own sound is cleared before the steps, so only the five step sounds are compared.
TEST(ToggleAndStep, ChangeTheSettingBeforeItsSound)
{
    bool flag = false;
    toggleSetting(&flag, true);
    EXPECT_TRUE(flag);
    int v = 3;
    playedSounds.clear();
    // stepSetting takes the value, its lowest and highest values, the step and the direction; from
    // 3 a step of 2 reaches 5, and a further Right bumps.
    stepSetting(&v, 0, 5, 2, true);
    EXPECT_EQ(v, 5);
    stepSetting(&v, 0, 5, 2, true);
    EXPECT_EQ(v, 5);
    // Left goes 5 to 3 to 1; at 1 a step of 2 would pass 0, so the value stays 1 and the bump
    // plays.
    stepSetting(&v, 0, 5, 2, false);
    stepSetting(&v, 0, 5, 2, false);
    stepSetting(&v, 0, 5, 2, false);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(playedSounds,
              (Sounds{{SFX_CHANGE, 160}, {SFX_BUMP, 160}, {SFX_CHANGE, 96}, {SFX_CHANGE, 96}, {SFX_BUMP, 96}}));
}

// ---- Tables the screens show ---------------------------------------------------

TEST(KeyNames, FollowTheLibrarysScancodes)
{
    // A sample of scancodes with their exact names, and 0 named (none).
    const std::pair<int, const char*> named[] = {{0, "(none)"},
                                                 {KEY_A, "A"},
                                                 {KEY_Z, "Z"},
                                                 {KEY_0, "0"},
                                                 {KEY_9_PAD, "9 (Pad)"},
                                                 {KEY_F12, "F12"},
                                                 {KEY_ESC, "Esc"},
                                                 {KEY_QUOTE, "\""},
                                                 {KEY_BACKSLASH2, "\\ (2)"},
                                                 {KEY_SPACE, "Space"},
                                                 {KEY_PGDN, "Page Down"},
                                                 {KEY_ENTER_PAD, "Enter (Pad)"},
                                                 {KEY_KANJI, "Kanji"},
                                                 {KEY_LSHIFT, "Left Shift"},
                                                 {KEY_LCONTROL, "Left Control"},
                                                 {KEY_ALTGR, "Alt Ground"},
                                                 {KEY_CAPSLOCK, "Caps Lock"}};
    for (const auto& [code, name] : named)
        EXPECT_STREQ(keyNames[code], name) << "scancode " << code;
    // Every scancode from 1 below KEY_MAX has a name other than (none), so no key shows as
    // unassigned.
    for (int code = 1; code < KEY_MAX; ++code) {
        ASSERT_NE(keyNames[code], nullptr) << code;
        EXPECT_STRNE(keyNames[code], "(none)") << "scancode " << code << " has no name";
    }
    // keyName answers (none) for codes outside the table rather than reading past its ends.
    EXPECT_STREQ(keyName(-1), "(none)");
    EXPECT_STREQ(keyName(KEY_MAX), "(none)");
}

TEST(KeyNames, TheDefaultKeysAreTheLibrarysNamedKeys)
{
    // One name per control row, in the order of defaultKeys.
    const char* expected[CONTROL_KEY_COUNT] = {"Left",       "Right", "Up", "Down", "Left Control", "Space",
                                               "Left Shift", "A",     "D",  "X",    "Enter"};
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row)
        EXPECT_STREQ(keyName(defaultKeys[row]), expected[row]) << "row " << row;
}

TEST(PlayTime, ShowsHoursMinutesAndSeconds)
{
    // Hours are not padded and are not limited to one digit; 3725 seconds is 1 hour, 2 minutes and
    // 5 seconds, so 1:02:05.
    const std::pair<int, const char*> cases[] = {{0, "0:00:00"},    {59, "0:00:59"},   {60, "0:01:00"},
                                                 {3599, "0:59:59"}, {3725, "1:02:05"}, {36000, "10:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(formatPlayTime(seconds), text) << seconds;
}

TEST(RowColours, EachStepLowersTheGreenOfTheInkEntriesByOne)
{
    // Each entry starts with green (i - 1) / 4, from 0 to 63, and red 63; entries 0 and 255 get
    // green 9 to show whether they are touched.
    PALETTE p;
    for (int i = 0; i < 256; ++i)
        p[i] = RGB{63, static_cast<unsigned char>((i - 1) / 4 < 0 ? 0 : (i - 1) / 4), 0, 0};
    p[0].g = 9;
    p[255].g = 9;
    // Seventy steps pass the largest starting green of 63, so every entry checked must reach 0 and
    // stay there; entry 100 starts at 24 and reaches 0 at step 24.
    for (int step = 1; step <= 70; ++step) {
        lowerGreen(p);
        for (int i : {1, 2, 5, 100, 254}) {
            const int start = (i - 1) / 4;
            ASSERT_EQ(p[i].g, start > step ? start - step : 0) << "entry " << i << " step " << step;
            // Lowering the green must leave red alone.
            ASSERT_EQ(p[i].r, 63);
        }
    }
    EXPECT_EQ(p[0].g, 9);  // entries 0 and 255 are not ink
    EXPECT_EQ(p[255].g, 9);
}

}  // namespace
