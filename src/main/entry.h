#pragma once
// Program entry: the settings store and the devices installed at start-up.
#include "ConfigFile.h"

// The game's one settings store for "tarnix.cfg"; it writes the file when it
// is destroyed after main has returned.
extern vemo::ConfigFile configFile;

// The program's version, logged in the banner and shown on the title screen.
extern const char* const tarnixVersion;

// 1 when the joystick driver was installed, else 0.
extern int joystickInstalled;

// Installs keyboard, timer and joystick, seeds rand and starts statistics,
// sound and graphics.
void initSubsystems();

// The whole run; returns the exit code. main() calls it.
int runTarnix(int argc, char** argv);
