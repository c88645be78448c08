/*
 * Stands in for the game's graphics-mode calls: setColorDepth keeps a depth. Each setGfxMode
 * records that depth, the card and the sizes in fakeCard, and succeeds only for a depth listed in
 * fakeCard.workingDepths.
 */
#include "main/fakes/gfxmode_fake.h"

#include <allegro.h>

#include "main/graphics.h"

FakeCard fakeCard;

namespace {
int currentDepth = 8;
}

void setColorDepth(int depth) { currentDepth = depth; }

int setGfxMode(int card, int w, int h, int virtualW, int virtualH)
{
    fakeCard.triedDepths.push_back(currentDepth);
    fakeCard.triedCards.push_back(card);
    fakeCard.triedSizes.push_back({w, h, virtualW, virtualH});
    if (fakeCard.workingDepths.count(currentDepth))
        return 0;
    ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, "no such mode");
    return -1;
}

int desktopColorDepth() { return fakeCard.desktopDepth; }
