// The program: everything from start-up to shut-down is in runTarnix.
#include <allegro.h>

#include "main/entry.h"

int main(int argc, char** argv) { return runTarnix(argc, argv); }
END_OF_MAIN()
