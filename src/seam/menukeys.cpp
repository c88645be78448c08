// The rest between two polls of a key wait. A seam, so that a test can
// change the key array between polls.
#include "seam/menukeys.h"

#include <allegro.h>

void menuRest() { rest(1); }

void menuPoll() {}
