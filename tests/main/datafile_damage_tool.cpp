// datafile_damage_tool IN OUT OP [ARGS...]: writes OUT, a damaged copy of the
// game's datafile IN (see datafile_damage.h for the operations). OUT keeps
// the name of the game's file so that it takes the same password.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "main/datafile_damage.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: datafile_damage_tool IN OUT OP [ARGS...]\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    try {
        if (!datafiledamage::mutate(argv[1], argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc))) {
            std::fprintf(stderr, "unknown operation %s\n", argv[3]);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datafile_damage_tool: %s\n", e.what());
        return 1;
    }
    return 0;
}
