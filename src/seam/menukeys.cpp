// The rest between two polls of a menu wait. A seam, so that a test can
// change the key array between polls.
#include "menu/menu.h"

#include <allegro.h>

void menuRest()
{
    rest(1);
}
