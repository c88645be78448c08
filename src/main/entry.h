#pragma once
// Program entry: the settings store and the devices installed at start-up.
#include "ConfigFile.h"

#include <string>
#include <vector>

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

// The names the library tries for its allegro.cfg as it starts, in its
// order: beside the game, in the ALLEGRO variable's folder (each also as an
// object of a datafile when the folder is one), in the home folder, as a
// hidden rc file there. Each is cut where the library's buffer cuts it.
std::vector<std::string> libraryConfigNames();
