/*
 * Stands in for the game's sound, key, joystick and timer calls by recording them in the globals
 * declared in fakes.h. Tests set the inputs beforehand and read the calls back afterwards.
 * resetFakes clears all of it and is run from GameTest::SetUp. installTimer fails while
 * timersRefused is set.
 */
#include "fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/loop.h"
#include "main/sound.h"

std::vector<std::pair<int, int>> soundsPlayed;
bool fakeKeys[KEY_MAX];
int fakeJoystickCount = 0;
bool fakeJoystick[4][CONTROL_COUNT];
int joystickPolls = 0;
std::vector<int> keyCodesRead;
std::map<TimerCallback, long> installedTimers;
std::vector<std::pair<char, TimerCallback>> timerEvents;

void resetFakes()
{
    soundsPlayed.clear();
    std::fill(std::begin(fakeKeys), std::end(fakeKeys), false);
    fakeJoystickCount = 0;
    for (auto& stick : fakeJoystick)
        std::fill(std::begin(stick), std::end(stick), false);
    joystickPolls = 0;
    keyCodesRead.clear();
    installedTimers.clear();
    timerEvents.clear();
    // Reset here too, so a test that refuses timers does not affect the next one.
    timersRefused = false;
}

void playSound(int sample, int pan) { soundsPlayed.emplace_back(sample, pan); }

bool keyDown(int keyCode)
{
    keyCodesRead.push_back(keyCode);
    // The real seam would index key[] here: a code outside it is a fault.
    if (keyCode <= 0 || keyCode >= KEY_MAX) {
        ADD_FAILURE_AT(__FILE__, __LINE__);
        return false;
    }
    return fakeKeys[keyCode];
}

void pollJoystick() { ++joystickPolls; }

int joystickCount() { return fakeJoystickCount; }

bool joystickControlOn(int index, int control)
{
    // The bound of 4 keeps the read inside fakeJoystick even if a test sets fakeJoystickCount
    // higher.
    if (index < 0 || index >= fakeJoystickCount || index >= 4)
        return false;
    return fakeJoystick[index][control];
}

bool timersRefused = false;

// A refused install returns -1 and records nothing. Otherwise it stores the period and logs a '+'
// event; installing the same callback again overwrites its period but logs a second event.
int installTimer(void (*callback)(), long period)
{
    if (timersRefused)
        return -1;
    installedTimers[callback] = period;
    timerEvents.emplace_back('+', callback);
    return 0;
}

void removeTimer(void (*callback)())
{
    installedTimers.erase(callback);
    timerEvents.emplace_back('-', callback);
}

// The play tests step the logic themselves; no wait of theirs polls.
void tickPoll() {}
