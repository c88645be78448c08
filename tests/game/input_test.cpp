// Steering in both styles, the latches, the action keys, the Deluxe Cash
// shop, the range checks on key codes and joysticks, and the function keys.
#include "game_fixture.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "game/draw.h"
#include "main/datafiles.h"
#include "main/settings.h"

namespace {

// Each helper first clears every fake key, so a key held in an earlier step never stays down by
// accident; press then runs one handleInput and hands back its result, which
// EscIsReportedWhileHeld reads as whether Esc is held.
class InputTest : public GameTest {
protected:
    void hold(std::initializer_list<int> keys)
    {
        std::fill(std::begin(fakeKeys), std::end(fakeKeys), false);
        for (int k : keys)
            fakeKeys[k] = true;
    }
    bool press(std::initializer_list<int> keys)
    {
        hold(keys);
        return handleInput();
    }
};

// One row of absolute steering: the keys held, the heading before the call, whether poison is
// running, and the nextDirection one handleInput must leave.
struct AbsoluteCase {
    const char* name;
    std::vector<int> keys;
    Direction heading;
    bool poisoned;
    Direction expected;
};

TEST_F(InputTest, AbsoluteSteering)
{
    // Read together, the rows fix an order among held keys: Down, then Left, then Right, then Up.
    // The first held key decides alone, even when it is refused as a turn back onto the body, so
    // Right refused from a left heading keeps Up from acting. Under poison Left and Right swap and
    // Down becomes Up.
    const AbsoluteCase cases[] = {
        {"down before left", {KEY_DOWN, KEY_LEFT}, DIR_LEFT, false, DIR_DOWN},
        {"left before right and up", {KEY_UP, KEY_RIGHT, KEY_LEFT}, DIR_UP, false, DIR_LEFT},
        {"back onto the body is refused", {KEY_RIGHT}, DIR_LEFT, false, DIR_LEFT},
        {"refused first key blocks the others", {KEY_RIGHT, KEY_UP}, DIR_LEFT, false, DIR_LEFT},
        {"up", {KEY_UP}, DIR_LEFT, false, DIR_UP},
        {"poisoned left goes right", {KEY_LEFT}, DIR_UP, true, DIR_RIGHT},
        {"poisoned right goes left", {KEY_RIGHT}, DIR_LEFT, true, DIR_LEFT},
        {"poisoned left onto the body is refused", {KEY_LEFT}, DIR_LEFT, true, DIR_LEFT},
        {"poisoned down goes up", {KEY_DOWN}, DIR_RIGHT, true, DIR_UP},
        {"nothing held", {}, DIR_DOWN, false, DIR_DOWN},
    };
    // A fresh Basic game per row keeps timers and latches of the row before from leaking in; -1 is
    // the poison timer of a game not poisoned.
    for (const auto& c : cases) {
        startGame(MODE_BASIC);
        // Both are set so the check against turning back onto the body compares with this heading,
        // not with the one startGame left.
        direction = nextDirection = c.heading;
        poisonTimer = c.poisoned ? 100 : -1;
        std::fill(std::begin(fakeKeys), std::end(fakeKeys), false);
        for (int k : c.keys)
            fakeKeys[k] = true;
        handleInput();
        EXPECT_EQ(nextDirection, c.expected) << c.name;
    }
}

// No tick runs between the steps, yet the second left turn gives right: relative turns build on
// nextDirection, not on the direction of the last cell step. Each turn needs its key released
// first; with both held, Left is read first and Right is not looked at.
TEST_F(InputTest, RelativeSteeringTurnsOncePerPress)
{
    settings.steering = true;
    startGame(MODE_BASIC);
    struct {
        std::vector<int> keys;
        Direction expected;
    } steps[] = {
        {{KEY_LEFT}, DIR_DOWN},              // left turn
        {{KEY_LEFT}, DIR_DOWN},              // held: latched
        {{}, DIR_DOWN},                      // released
        {{KEY_LEFT}, DIR_RIGHT},             // left again
        {{KEY_RIGHT}, DIR_DOWN},             // right turn
        {{KEY_RIGHT}, DIR_DOWN},             // held
        {{KEY_RIGHT, KEY_LEFT}, DIR_RIGHT},  // left wins and Right is not looked at
        {{KEY_RIGHT, KEY_LEFT}, DIR_RIGHT},  // left held
        {{KEY_RIGHT}, DIR_DOWN},             // left released: right acts again
    };
    // Counts the steps, so a failure names the step that broke.
    int i = 0;
    for (auto& s : steps) {
        std::fill(std::begin(fakeKeys), std::end(fakeKeys), false);
        for (int k : s.keys)
            fakeKeys[k] = true;
        handleInput();
        EXPECT_EQ(nextDirection, s.expected) << "step " << i++;
    }
}

// From the start heading left, a mirrored left turn is a right turn (up); after the release, a
// mirrored right turn from up is a left turn (left).
TEST_F(InputTest, RelativeSteeringMirroredWhilePoisoned)
{
    settings.steering = true;
    startGame(MODE_BASIC);
    poisonTimer = 50;
    press({KEY_LEFT});
    EXPECT_EQ(nextDirection, DIR_UP);  // left turned right
    press({});
    press({KEY_RIGHT});
    EXPECT_EQ(nextDirection, DIR_LEFT);
}

// The first tick is a cell step and the next ones fall between cell steps, eight ticks apart. Two
// left turns, with a release between them, both land before the ninth tick, so nextDirection
// points straight back over the body and that cell step ends the game.
TEST_F(InputTest, TwoLeftTurnsInOneCellStepBiteTheBody)
{
    settings.steering = true;
    startGame(MODE_BASIC);
    hold({});
    ASSERT_TRUE(tick());  // a cell step to the left
    hold({KEY_LEFT});
    ASSERT_TRUE(tick());
    hold({});
    ASSERT_TRUE(tick());
    hold({KEY_LEFT});
    ASSERT_TRUE(tick());
    EXPECT_EQ(nextDirection, DIR_RIGHT);
    hold({});
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(tick());
    }
    EXPECT_FALSE(tick());  // the cell step turns onto the body: game over
}

// While the dying flag is set, steering keys leave nextDirection at the start heading.
TEST_F(InputTest, SteeringIgnoredWhileDying)
{
    startGame(MODE_BASIC);
    dying = true;
    press({KEY_UP});
    EXPECT_EQ(nextDirection, DIR_LEFT);
}

// sound -1 means the press must play nothing at all; message is checked only on accepted rows with
// a message above 0, and refused rows must leave it at 0.
struct ShopCase {
    const char* name;
    int key;
    int cashBefore;
    bool accepted;
    int cashAfter;
    int sound;
    int message;
};

TEST_F(InputTest, ShopPricesAndRefusals)
{
    // The prices follow from the rows: antidote 2, diet pill 2, multiplier 2, life 6, detonation
    // 4, reverse 2. An accepted reverse plays no sound yet, because its sound comes with the
    // reversal at the cell step. The multiplier's message is left unchecked since the roll picks a
    // doubler or a tripler.
    const ShopCase cases[] = {
        {"antidote", KEY_A, 2, true, 0, SFX_ANTIDOTE, MSG_ANTIDOTE},
        {"antidote short of coins", KEY_A, 1, false, 1, SFX_REFUSED, 0},
        {"diet pill", KEY_D, 3, true, 1, SFX_DIET_PILL, MSG_DIET_PILL},
        {"diet pill short of coins", KEY_D, 1, false, 1, SFX_REFUSED, 0},
        {"multiplier", KEY_X, 2, true, 0, SFX_MULTIPLIER, -1},
        {"multiplier short of coins", KEY_X, 0, false, 0, SFX_REFUSED, 0},
        {"life", KEY_ENTER, 6, true, 0, SFX_EXTRA_LIFE, MSG_LIFE_BOUGHT},
        {"life short of coins", KEY_ENTER, 5, false, 5, SFX_REFUSED, 0},
        {"detonation", KEY_SPACE, 4, true, 0, SFX_EXPLOSION, 0},
        {"detonation short of coins", KEY_SPACE, 3, false, 3, SFX_REFUSED, 0},
        {"reverse", KEY_LCONTROL, 2, true, 0, -1, 0},
        {"reverse short of coins", KEY_LCONTROL, 1, false, 1, SFX_REFUSED, 0},
    };
    for (const auto& c : cases) {
        // A lives setting of 3 is what lets a life be bought (with 1 the key is ignored), and
        // extraLives 0 keeps it below the limit of two. The blue wall gives the detonation
        // something to blow up.
        startGame(MODE_DELUXE_CASH, 0, true, 3);
        extraLives = 0;
        putItem(3, 3, ItemKind::BlueWall);
        cash = c.cashBefore;
        lastActionKey = -1;  // the previous case held the same key
        // Cleared so that only the sounds of this press are checked.
        soundsPlayed.clear();
        press({c.key});
        EXPECT_EQ(cash, c.cashAfter) << c.name;
        if (c.sound >= 0) {
            EXPECT_TRUE(heard(c.sound)) << c.name;
        } else
            EXPECT_TRUE(soundsPlayed.empty()) << c.name;
        if (c.accepted) {
            EXPECT_FALSE(heard(SFX_REFUSED)) << c.name;
            if (c.message > 0) {
                EXPECT_EQ(message, c.message) << c.name;
            }
        } else {
            EXPECT_EQ(message, 0) << c.name;
        }
    }
}

TEST_F(InputTest, ShopEffects)
{
    // 6 coins pay for the three buys of 2 each. Each press holds a different key, so the latch
    // never blocks the next buy.
    startGame(MODE_DELUXE_CASH, 0, true, 3);
    cash = 6;
    poisonTimer = 40;
    press({KEY_A});
    // A bought antidote runs for 1050 ticks and ends the poison at once, leaving its timer at -1.
    EXPECT_EQ(antidoteTimer, 1050);
    EXPECT_EQ(poisonTimer, -1);
    press({KEY_D});
    EXPECT_EQ(dietPillTimer, 1050);
    press({KEY_X});
    EXPECT_EQ(multiplierTimer, 1050);
    // Unseeded, the roll may give either kind of multiplier, so both pairs of multiplier and
    // growth factor are allowed.
    EXPECT_TRUE((multiplier == 2 && growthFactor == 1.5f) || (multiplier == 3 && growthFactor == 2.0f));
    EXPECT_EQ(cash, 0);
}

TEST_F(InputTest, AntidoteRefusedWhileInvulnerable)
{
    startGame(MODE_DELUXE_CASH);
    cash = 4;
    invulnerableTimer = 300;
    press({KEY_A});
    EXPECT_EQ(cash, 4);
    EXPECT_EQ(antidoteTimer, -1);
    EXPECT_TRUE(heard(SFX_REFUSED));
}

// With a lives setting of 3 the game already has two extra lives, so Enter is refused and costs
// nothing. With a lives setting of 1 it is ignored outright: no sound, and lastActionKey stays -1,
// so not even the latch is taken.
TEST_F(InputTest, LifeRefusedWithTwoExtraLivesAndIgnoredWithOneLife)
{
    startGame(MODE_DELUXE_CASH, 0, true, 3);
    cash = 6;
    press({KEY_ENTER});
    EXPECT_EQ(extraLives, 2);
    EXPECT_EQ(cash, 6);
    EXPECT_TRUE(heard(SFX_REFUSED));

    startGame(MODE_DELUXE_CASH, 0, true, 1);
    cash = 6;
    lastActionKey = -1;
    press({KEY_ENTER});
    EXPECT_TRUE(soundsPlayed.empty());
    EXPECT_EQ(cash, 6);
    EXPECT_EQ(lastActionKey, -1);
}

// Three presses with D held buy once (6 to 4); only a release lets the next press buy again.
TEST_F(InputTest, HeldShopKeyBuysOncePerPress)
{
    startGame(MODE_DELUXE_CASH);
    cash = 6;
    press({KEY_D});
    press({KEY_D});
    press({KEY_D});
    EXPECT_EQ(cash, 4);
    press({});
    press({KEY_D});
    EXPECT_EQ(cash, 2);
}

// With D and X held together both act on each press. The first press pays 4 of the 6 coins; the
// second can pay for the diet pill only, so the multiplier is refused once; the third refuses
// both, which makes three refusals.
TEST_F(InputTest, TwoLatchedKeysHeldTogetherActEveryTick)
{
    startGame(MODE_DELUXE_CASH);
    cash = 6;
    press({KEY_D, KEY_X});
    EXPECT_EQ(cash, 2);
    press({KEY_D, KEY_X});
    EXPECT_EQ(cash, 0);
    EXPECT_EQ(countSound(SFX_REFUSED), 1);  // the multiplier acted, and was refused
    press({KEY_D, KEY_X});
    EXPECT_EQ(countSound(SFX_REFUSED), 3);
}

// While dying, reverse, antidote, diet pill and multiplier are refused and cost nothing; the grey
// wall's detonation and the life still go through and are paid for. The empty press after each key
// releases the latch for the next row.
TEST_F(InputTest, DyingRefusesAllButDetonationAndLife)
{
    startGame(MODE_DELUXE_CASH, 0, true, 3);
    extraLives = 0;
    putItem(3, 3, ItemKind::GreyWall);
    dying = true;
    struct {
        int key;
        bool works;
    } cases[] = {{KEY_LCONTROL, false}, {KEY_A, false},     {KEY_D, false},
                 {KEY_X, false},        {KEY_LSHIFT, true}, {KEY_ENTER, true}};
    for (auto& c : cases) {
        cash = 6;
        soundsPlayed.clear();
        press({c.key});
        press({});
        EXPECT_EQ(heard(SFX_REFUSED), !c.works) << c.key;
        EXPECT_EQ(cash < 6, c.works) << c.key;
    }
    EXPECT_FALSE(reverseRequested);
    EXPECT_EQ(extraLives, 1);
}

// The first tick is the cell step, so the request is made between cell steps. It is paid once (5
// to 3); a second request before the reversal is refused and free. After seven more ticks it still
// waits, and the eighth, a cell step, turns the snake right with the head one cell right of where
// the tail was.
TEST_F(InputTest, ReverseInDeluxeCashPaysOnceAndTurnsAtTheNextCellStep)
{
    startGame(MODE_DELUXE_CASH);
    hold({});
    ASSERT_TRUE(tick());  // between cell steps now
    cash = 5;
    press({KEY_LCONTROL});
    EXPECT_TRUE(reverseRequested);
    EXPECT_EQ(cash, 3);
    press({});
    soundsPlayed.clear();
    press({KEY_LCONTROL});  // again before the reversal was made
    EXPECT_EQ(cash, 3);
    EXPECT_TRUE(heard(SFX_REFUSED));
    hold({});
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(tick());
    }
    EXPECT_TRUE(reverseRequested);
    // Taken before the cell step, which turns the tail end into the head end.
    const int tailX = snakeTail->x;
    ASSERT_TRUE(tick());
    EXPECT_FALSE(reverseRequested);
    EXPECT_EQ(direction, DIR_RIGHT);
    EXPECT_EQ(snakeHead->x, tailX + 1);
    EXPECT_TRUE(heard(SFX_REVERSE));
}

// Deluxe asks for the reverse power instead of coins; without it the key is refused, and the power
// is used up at the cell step that makes the reversal.
TEST_F(InputTest, ReverseInDeluxeNeedsThePower)
{
    startGame(MODE_DELUXE);
    press({KEY_LCONTROL});
    EXPECT_FALSE(reverseRequested);
    EXPECT_TRUE(heard(SFX_REFUSED));
    press({});
    reversePower = 1;
    press({KEY_LCONTROL});
    EXPECT_TRUE(reverseRequested);
    hold({});
    ASSERT_TRUE(tick());
    EXPECT_EQ(reversePower, 0);
}

// Two bomb parts of three are not enough; with all three the blue wall becomes an exploding wall
// and the parts go back to 0. The empty press between releases the latch on Space.
TEST_F(InputTest, DetonationInDeluxeNeedsTheWholeBomb)
{
    startGame(MODE_DELUXE);
    putItem(3, 3, ItemKind::BlueWall);
    bombParts = 2;
    press({KEY_SPACE});
    EXPECT_TRUE(heard(SFX_REFUSED));
    EXPECT_EQ(arena[3][3].item->kind, ItemKind::BlueWall);
    press({});
    bombParts = 3;
    press({KEY_SPACE});
    EXPECT_EQ(arena[3][3].item->kind, ItemKind::ExplodingWall);
    EXPECT_EQ(bombParts, 0);
}

TEST_F(InputTest, ActionKeysDoNothingInTheBasicModes)
{
    // Every action key held at once in Basic and UltraBasic must play no sound and take no latch.
    for (int mode : {MODE_BASIC, MODE_ULTRABASIC}) {
        startGame(mode, mode == MODE_ULTRABASIC ? 1 : 0);
        press({KEY_LCONTROL, KEY_SPACE, KEY_LSHIFT, KEY_A, KEY_D, KEY_X, KEY_ENTER});
        EXPECT_TRUE(soundsPlayed.empty());
        EXPECT_EQ(lastActionKey, -1);
    }
}

// Each bound key is given a code outside the key array (0, negative, KEY_MAX and past it). Every
// code handleInput reads is recorded, and each must lie strictly between 0 and KEY_MAX. Since no
// binding is usable, the held keys steer nothing and the heading stays left.
TEST_F(InputTest, KeyCodesOutsideTheKeyArrayAreNeverRead)
{
    startGame(MODE_DELUXE_CASH);
    settings.keyLeft = 0;
    settings.keyRight = -4;
    settings.keyUp = KEY_MAX;
    settings.keyDown = KEY_MAX + 100;
    settings.keyReverse = 100000;
    settings.keyBuyAntidote = -1;
    press({KEY_DOWN, KEY_LEFT});
    for (int code : keyCodesRead) {
        EXPECT_TRUE(code > 0 && code < KEY_MAX) << code;
    }
    EXPECT_EQ(nextDirection, DIR_LEFT);
}

// Device 2 reads the second joystick (index 1), polling once.
TEST_F(InputTest, JoystickOfTheChosenDevice)
{
    startGame(MODE_BASIC);
    fakeJoystickCount = 2;
    settings.device = 2;
    fakeJoystick[1][CONTROL_DOWN] = true;
    press({});
    EXPECT_EQ(joystickPolls, 1);
    EXPECT_EQ(nextDirection, DIR_DOWN);
}

// Device n reads joystick n - 1 and no other one, of three.
TEST_F(InputTest, EachJoystickDeviceReadsItsOwnStick)
{
    // Device 0 is the keyboard and polls no joystick; each other device n polls once and reacts
    // only to the Down of joystick n - 1.
    const struct {
        int device;
        int stickDown;  // the joystick whose Down is held
        Direction expected;
    } cases[] = {{1, 0, DIR_DOWN}, {1, 1, DIR_LEFT}, {2, 1, DIR_DOWN}, {2, 0, DIR_LEFT},
                 {2, 2, DIR_LEFT}, {3, 2, DIR_DOWN}, {3, 1, DIR_LEFT}, {0, 0, DIR_LEFT}};
    for (const auto& c : cases) {
        startGame(MODE_BASIC);
        // Resets the fakes so a Down held on the previous row's stick is not still held.
        resetFakes();
        fakeJoystickCount = 3;
        settings.device = c.device;
        fakeJoystick[c.stickDown][CONTROL_DOWN] = true;
        press({});
        EXPECT_EQ(nextDirection, c.expected) << "device " << c.device << ", stick " << c.stickDown;
        EXPECT_EQ(joystickPolls, c.device ? 1 : 0) << "device " << c.device;
    }
}

// Device 3 with only one joystick falls back to the keyboard: the Down on joystick 0 is ignored
// and Up on the keyboard steers. A device below 0 falls back the same way.
TEST_F(InputTest, JoystickDeviceWithoutAJoystickLeavesTheKeyboard)
{
    startGame(MODE_BASIC);
    fakeJoystickCount = 1;
    settings.device = 3;
    fakeJoystick[0][CONTROL_DOWN] = true;
    press({});
    EXPECT_EQ(nextDirection, DIR_LEFT);
    press({KEY_UP});
    EXPECT_EQ(nextDirection, DIR_UP);
    settings.device = -2;
    press({KEY_DOWN});
    EXPECT_EQ(nextDirection, DIR_DOWN);
}

// F4 turns the counter on and installs updateFpsCounter with the value the test checks; a held F4
// is latched and changes nothing. Only after a release does F4 turn it off again, removing the
// timer and marking the last two cells of the bottom row dirty.
TEST_F(InputTest, F4TogglesTheFrameRateCounter)
{
    startGame(MODE_DELUXE);
    showFps = false;
    press({KEY_F4});
    EXPECT_TRUE(showFps);
    EXPECT_TRUE(fpsShown);
    EXPECT_EQ(message, MSG_FPS_ON);
    ASSERT_EQ(installedTimers.count(updateFpsCounter), 1u);
    EXPECT_EQ(installedTimers[updateFpsCounter], 1193181);
    press({KEY_F4});
    EXPECT_TRUE(showFps);  // latched
    press({});
    // Clears every dirty mark so that the two checked at the end can only come from turning the
    // counter off.
    for (int x = 0; x < arenaWidth; ++x)
        for (int y = 0; y < arenaHeight; ++y)
            arena[x][y].dirty = 0;
    press({KEY_F4});
    EXPECT_FALSE(showFps);
    EXPECT_EQ(message, MSG_FPS_OFF);
    EXPECT_EQ(installedTimers.count(updateFpsCounter), 0u);
    EXPECT_TRUE(arena[arenaWidth - 2][arenaHeight - 1].dirty);
    EXPECT_TRUE(arena[arenaWidth - 1][arenaHeight - 1].dirty);
}

// A timer that has run down to 0 is over: the last tick of the poison no
// longer mirrors the controls, and invulnerability at 0 no longer keeps the
// antidote from the shop.
TEST_F(InputTest, TimersAtZeroAreOver)
{
    // With the poison timer at 0 a left press steers left, as if no poison ran; at 1 it is still
    // mirrored. From an up heading this holds for absolute and relative steering alike: a left
    // turn from up is left, the mirrored one is right.
    const struct {
        const char* name;
        bool relative;
        int poison;
        Direction expected;
    } steering[] = {
        {"absolute, poison at 0", false, 0, DIR_LEFT},
        {"absolute, poison at 1", false, 1, DIR_RIGHT},
        {"relative, poison at 0", true, 0, DIR_LEFT},
        {"relative, poison at 1", true, 1, DIR_RIGHT},
    };
    for (const auto& c : steering) {
        settings.steering = c.relative;
        startGame(MODE_BASIC);
        // Clears the relative-steering latch, so the Left held in the previous row does not count
        // as still held.
        lastTurnKey = -1;
        direction = nextDirection = DIR_UP;
        poisonTimer = c.poison;
        press({KEY_LEFT});
        EXPECT_EQ(nextDirection, c.expected) << c.name;
    }
    // Back to absolute steering for the shop half of the test.
    settings.steering = false;

    // Invulnerability at 0 no longer refuses the antidote (2 coins paid, timer 1050); at 1 it
    // still refuses it and the coins stay.
    for (int invulnerable : {0, 1}) {
        startGame(MODE_DELUXE_CASH);
        cash = 2;
        lastActionKey = -1;
        invulnerableTimer = invulnerable;
        press({KEY_A});
        EXPECT_EQ(cash, invulnerable ? 2 : 0) << "invulnerable " << invulnerable;
        EXPECT_EQ(antidoteTimer, invulnerable ? -1 : 1050) << "invulnerable " << invulnerable;
    }
}

// One extra life is below the limit of two, so 7 coins buy the second for 6 and leave 1.
TEST_F(InputTest, ASecondExtraLifeCanBeBought)
{
    startGame(MODE_DELUXE_CASH, 0, true, 3);
    extraLives = 1;
    cash = 7;
    press({KEY_ENTER});
    EXPECT_EQ(extraLives, 2);
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(message, MSG_LIFE_BOUGHT);
    EXPECT_TRUE(heard(SFX_EXTRA_LIFE));
    EXPECT_FALSE(heard(SFX_REFUSED));
}

// The bought multiplier is a doubler for a roll of 0-66 and a tripler above.
TEST_F(InputTest, TheBoughtMultiplierFollowsTheRoll)
{
    // The seeds are chosen so that the press's rand() % 100 lands on each side of the bound
    // between 66 and 67.
    const struct {
        int roll;
        int multiplier;
        float growth;
        int message;
    } cases[] = {
        {0, 2, 1.5f, MSG_DOUBLER}, {66, 2, 1.5f, MSG_DOUBLER}, {67, 3, 2.0f, MSG_TRIPLER}, {99, 3, 2.0f, MSG_TRIPLER}};
    for (const auto& c : cases) {
        startGame(MODE_DELUXE_CASH);
        cash = 2;
        lastActionKey = -1;
        seedFor(100, [&c](int roll) { return roll == c.roll; });
        press({KEY_X});
        EXPECT_EQ(multiplier, c.multiplier) << "roll " << c.roll;
        EXPECT_EQ(growthFactor, c.growth) << "roll " << c.roll;
        EXPECT_EQ(message, c.message) << "roll " << c.roll;
        EXPECT_EQ(multiplierTimer, 1050) << "roll " << c.roll;
        EXPECT_EQ(cash, 0) << "roll " << c.roll;
    }
}

// In Deluxe one whole bomb blows up one colour of wall: with both keys
// held the blue walls go, and the grey key then finds the bomb used up.
TEST_F(InputTest, OneBombInDeluxeServesOneDetonation)
{
    // With Space and Shift held, the blue wall explodes and uses up the bomb, so Shift is refused:
    // one explosion, one refusal. In a fresh game Shift alone blows up the grey wall and leaves
    // the blue one.
    startGame(MODE_DELUXE);
    putItem(3, 3, ItemKind::BlueWall);
    putItem(5, 3, ItemKind::GreyWall);
    bombParts = 3;
    press({KEY_SPACE, KEY_LSHIFT});
    EXPECT_EQ(arena[3][3].item->kind, ItemKind::ExplodingWall);
    EXPECT_EQ(arena[5][3].item->kind, ItemKind::GreyWall);
    EXPECT_EQ(countSound(SFX_EXPLOSION), 1);
    EXPECT_EQ(countSound(SFX_REFUSED), 1);

    startGame(MODE_DELUXE);
    putItem(3, 3, ItemKind::BlueWall);
    putItem(5, 3, ItemKind::GreyWall);
    // Clears the latch on Shift left by the previous press.
    lastActionKey = -1;
    bombParts = 3;
    press({KEY_LSHIFT});
    EXPECT_EQ(arena[3][3].item->kind, ItemKind::BlueWall);
    EXPECT_EQ(arena[5][3].item->kind, ItemKind::ExplodingWall);
    EXPECT_EQ(bombParts, 0);
}

// handleInput returns true while Esc is held and false once it is released.
TEST_F(InputTest, EscIsReportedWhileHeld)
{
    startGame(MODE_BASIC);
    EXPECT_TRUE(press({KEY_ESC}));
    EXPECT_FALSE(press({}));
}

}  // namespace
