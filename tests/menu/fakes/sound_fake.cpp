/*
 * Stands in for the sound seam: each playSound call appends its sample and pan to playedSounds, in
 * call order.
 */
#include "menu/fakes/sound_fake.h"

#include "main/sound.h"

std::vector<std::pair<int, int>> playedSounds;

// Nothing is played, and the list only grows until a test clears it.
void playSound(int sample, int pan) { playedSounds.emplace_back(sample, pan); }
