#pragma once
// The library's way to a packfile, walked as it walks it: what the game's
// checks decide on (packfileObstacle) is what this opens.
#include <allegro.h>

#include <string>

#include "packedfile.h"

// A packfile opened on the library's way, or the obstacle that stopped it.
struct RoutedPackfile {
    PACKFILE* file = nullptr;
    PackfileObstacle obstacle;
};

// The packfile `name` opened for reading (F_READ, F_READ_PACKED) exactly as
// the library's pack_fopen opens it, except that nothing is opened past an
// obstacle: then no file, and the obstacle.
RoutedPackfile openPackfileAsLibrary(const std::string& name, const char* mode);
