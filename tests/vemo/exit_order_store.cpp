// The program's settings store, a global of its own translation unit built
// during static initialisation, as the game builds its own.
#include "ConfigFile.h"
#include "file.h"

vemo::ConfigFile configFile(vemo::fixFileName("exit-order.cfg"), "Exit order check.");
// A store whose save fails, so that its destructor writes an Error line.
vemo::ConfigFile brokenStore(vemo::fixFileName("exit-order-folder"));
