// The controls of one logic tick: steering, action keys, the shop and the
// function keys. Keys are polled, never read from the keyboard buffer.
#include "game/input.h"

#include <allegro.h>

#include <cstdlib>

#include "game/draw.h"
#include "game/items.h"
#include "game/loop.h"
#include "game/modes.h"
#include "game/movement.h"
#include "game/pause.h"
#include "game/records.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/screenshot.h"
#include "main/settings.h"
#include "main/sound.h"

// The relative-steering latch: 2 while left is held and acted on, 4 for right, -1 for neither.
int lastTurnKey = -1;
// The latch member that acted last, or -1. Only one member is latched at a time.
int lastActionKey = -1;
// Set when a reversal has been accepted. In the cash mode it blocks paying for a second one.
bool reverseRequested = false;

namespace {

// Members of the shared latch besides the controls.
constexpr int LATCH_F4 = CONTROL_COUNT;
constexpr int LATCH_F8 = CONTROL_COUNT + 1;

// An unlisted control gives 0, which controlPressed tests with isValidKeyCode.
int controlKeyCode(int control)
{
    switch (control) {
    case CONTROL_LEFT: return settings.keyLeft;
    case CONTROL_RIGHT: return settings.keyRight;
    case CONTROL_UP: return settings.keyUp;
    case CONTROL_DOWN: return settings.keyDown;
    case CONTROL_REVERSE: return settings.keyReverse;
    case CONTROL_DETONATE_BLUE: return settings.keyDetonateBlue;
    case CONTROL_DETONATE_GREY: return settings.keyDetonateGrey;
    case CONTROL_BUY_ANTIDOTE: return settings.keyBuyAntidote;
    case CONTROL_BUY_DIET_PILL: return settings.keyBuyDietPill;
    case CONTROL_BUY_MULTIPLIER: return settings.keyBuyMultiplier;
    case CONTROL_BUY_LIFE: return settings.keyBuyLife;
    default: return 0;
    }
}

// The shared latch: a held key acts once per press.
bool acts(int member, bool pressed)
{
    // Holding two members makes them alternate. With A latched, pressing B acts for B. On the next
    // tick A acts again, because the latch now holds B.
    if (!pressed) {
        if (lastActionKey == member)
            lastActionKey = -1;
        return false;
    }
    if (lastActionKey == member)
        return false;
    lastActionKey = member;
    return true;
}

bool controlActs(int control) { return acts(control, controlPressed(control)); }

void refuse() { playSound(SFX_REFUSED, PAN_CENTRE); }

// The table fixes the priority down, left, right, up. The first pressed control decides, even when
// its turn is refused, and poison flips it.
void steerAbsolute(bool poisoned)
{
    static const struct {
        int control;
        Direction dir;
    } order[] = {
        {CONTROL_DOWN, DIR_DOWN},
        {CONTROL_LEFT, DIR_LEFT},
        {CONTROL_RIGHT, DIR_RIGHT},
        {CONTROL_UP, DIR_UP},
    };
    for (const auto& entry : order) {
        if (!controlPressed(entry.control))
            continue;
        const Direction d = poisoned ? oppositeOf(entry.dir) : entry.dir;
        // A turn back onto the body is ignored.
        if (d != oppositeOf(direction))
            nextDirection = d;
        return;
    }
}

void steerRelative(bool poisoned)
{
    // Left is checked first. While it is held, right is not looked at. Turns apply to
    // nextDirection, so two turns in one move add up.
    if (controlPressed(CONTROL_LEFT)) {
        if (lastTurnKey == 2)
            return;
        lastTurnKey = 2;
        nextDirection = poisoned ? turnedRight(nextDirection) : turnedLeft(nextDirection);
        return;
    }
    if (lastTurnKey == 2)
        lastTurnKey = -1;
    if (controlPressed(CONTROL_RIGHT)) {
        if (lastTurnKey != 4) {
            lastTurnKey = 4;
            nextDirection = poisoned ? turnedLeft(nextDirection) : turnedRight(nextDirection);
        }
    } else if (lastTurnKey == 4) {
        lastTurnKey = -1;
    }
}

// In the Deluxe mode a reversal needs reversePower at 1 and costs nothing. In the cash mode it
// costs PRICE_REVERSE.
void actionKeys(int mode)
{
    if (controlActs(CONTROL_REVERSE)) {
        bool accepted = false;
        if (!dying) {
            if (mode == MODE_DELUXE) {
                accepted = reversePower == 1;
            } else if (cash >= PRICE_REVERSE && !reverseRequested) {
                // A second press before the reversal has been made would pay
                // twice for one turn.
                cash -= PRICE_REVERSE;
                accepted = true;
            }
        }
        if (accepted)
            reverseRequested = true;
        else
            refuse();
    }
    // Checked for each key: a blue detonation may have used the bomb up.
    auto canDetonate = [mode] { return mode == MODE_DELUXE ? bombParts == BOMB_PARTS : cash > PRICE_DETONATION - 1; };
    if (controlActs(CONTROL_DETONATE_BLUE)) {
        if (canDetonate())
            detonateWalls(ItemKind::BlueWall);
        else
            refuse();
    }
    if (controlActs(CONTROL_DETONATE_GREY)) {
        if (canDetonate())
            detonateWalls(ItemKind::GreyWall);
        else
            refuse();
    }
}

void shopKeys()
{
    if (controlActs(CONTROL_BUY_ANTIDOTE)) {
        // The antidote is refused while invulnerability still runs. Buying it ends both poison and
        // invulnerability. cash > price - 1 means at least the price.
        if (!dying && cash > PRICE_ANTIDOTE - 1 && invulnerableTimer < 1) {
            antidoteTimer = POWER_UP_TICKS;
            invulnerableTimer = -1;
            poisonTimer = -1;
            playSound(SFX_ANTIDOTE, PAN_CENTRE);
            cash -= PRICE_ANTIDOTE;
            showMessage(MSG_ANTIDOTE);
        } else {
            refuse();
        }
    }
    if (controlActs(CONTROL_BUY_DIET_PILL)) {
        if (!dying && cash > PRICE_DIET_PILL - 1) {
            dietPillTimer = POWER_UP_TICKS;
            playSound(SFX_DIET_PILL, PAN_CENTRE);
            cash -= PRICE_DIET_PILL;
            showMessage(MSG_DIET_PILL);
        } else {
            refuse();
        }
    }
    if (controlActs(CONTROL_BUY_MULTIPLIER)) {
        if (!dying && cash > PRICE_MULTIPLIER - 1) {
            multiplierTimer = POWER_UP_TICKS;
            rollMultiplier();
            playSound(SFX_MULTIPLIER, PAN_CENTRE);
            cash -= PRICE_MULTIPLIER;
        } else {
            refuse();
        }
    }
    // With one life the key does nothing at all, not even the latch.
    if (lives == 3 && controlActs(CONTROL_BUY_LIFE)) {
        // Buying is allowed while extraLives is at most 1, so it never goes past 2.
        if (cash > PRICE_LIFE - 1 && extraLives <= 1) {
            ++extraLives;
            cash -= PRICE_LIFE;
            showMessage(MSG_LIFE_BOUGHT);
            playSound(SFX_EXTRA_LIFE, PAN_CENTRE);
        } else {
            refuse();
        }
    }
}

void toggleFpsCounter()
{
    showFps = !showFps;
    if (!showFps) {
        // The frame-rate timer runs only while the counter is shown.
        removeTimer(updateFpsCounter);
        showMessage(MSG_FPS_OFF);
        // The counter was drawn over the two bottom-right border cells.
        if (arenaSize == 0 && borders) {
            arena[arenaWidth - 2][arenaHeight - 1].dirty = 1;
            arena[arenaWidth - 1][arenaHeight - 1].dirty = 1;
        }
    } else {
        installTimer(updateFpsCounter, TIMER_ONE_SECOND);
        showMessage(MSG_FPS_ON);
    }
    // This is set on both switches, so updateScreen keeps handling the counter block after it is
    // switched off.
    fpsShown = true;
}

}  // namespace

bool controlPressed(int control)
{
    // The keyboard is tried first. A key code that isValidKeyCode rejects is not looked at.
    const int code = controlKeyCode(control);
    if (isValidKeyCode(code) && keyDown(code))
        return true;
    // A device number without an installed joystick leaves the keyboard alone.
    const int device = settings.device;
    // Device numbers are 1-based; 0 means keyboard only.
    if (device > 0 && device <= joystickCount())
        return joystickControlOn(device - 1, control);
    return false;
}

bool handleInput()
{
    // The joystick is polled before any control is read this tick.
    if (settings.device != 0)
        pollJoystick();

    // No steering while the snake is dying, though action and shop keys are still read.
    if (!dying) {
        const bool poisoned = poisonTimer > 0;
        if (settings.steering)
            steerRelative(poisoned);
        else
            steerAbsolute(poisoned);
    }

    const int mode = gameModeId();
    if (mode == MODE_DELUXE || mode == MODE_DELUXE_CASH)
        actionKeys(mode);
    if (mode == MODE_DELUXE_CASH)
        shopKeys();

    // P and F11 are not latched. The game timers are removed around the pause and the screenshot
    // and put back afterwards.
    if (keyDown(KEY_P)) {
        removeGameTimers();
        pauseGame();
        installGameTimers();
    }
    // F4 and F8 share the latch with the controls, so they interleave with a held action key as
    // any two members do.
    if (acts(LATCH_F4, keyDown(KEY_F4)))
        toggleFpsCounter();
    if (acts(LATCH_F8, keyDown(KEY_F8)))
        switchInCallback();
    if (keyDown(KEY_F11)) {
        removeGameTimers();
        takeScreenshot();
        installGameTimers();
    }
    // True while Esc is held.
    return keyDown(KEY_ESC);
}
