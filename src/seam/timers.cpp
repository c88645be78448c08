// The timer seam: the game's callbacks on the game library's timer thread.
#include <allegro.h>

#include "game/loop.h"

int installTimer(void (*callback)(), long period) { return install_int_ex(callback, period); }

void removeTimer(void (*callback)()) { remove_int(callback); }

void tickPoll() {}
