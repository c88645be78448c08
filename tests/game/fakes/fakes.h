// Doubles of the sound, key and timer seams for the play tests: the sounds
// asked for, the keys held and the timers installed, all readable by a test.
#pragma once

#include <allegro.h>

#include <map>
#include <utility>
#include <vector>

#include "game/input.h"

// (sample, pan) of every playSound call, in order.
extern std::vector<std::pair<int, int>> soundsPlayed;

// Keys held down; keyDown reads them.
extern bool fakeKeys[KEY_MAX];
// Joysticks "installed" and the inputs held on each.
extern int fakeJoystickCount;
extern bool fakeJoystick[4][CONTROL_COUNT];
extern int joystickPolls;
// Every control code keyDown was asked about, to prove range checks.
extern std::vector<int> keyCodesRead;

using TimerCallback = void (*)();
// Installed timers and their periods.
extern std::map<TimerCallback, long> installedTimers;
// Every install (+) and remove (-) in order.
extern std::vector<std::pair<char, TimerCallback>> timerEvents;
// install_int_ex refusing every timer, as it does without a timer driver.
extern bool timersRefused;

void resetFakes();
