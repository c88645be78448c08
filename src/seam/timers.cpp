// The timer seam: the game's callbacks on the game library's timer thread.
#include <allegro.h>

#include "game/loop.h"

void installTimer(void (*callback)(), long period)
{
    install_int_ex(callback, period);
}

void removeTimer(void (*callback)())
{
    remove_int(callback);
}
