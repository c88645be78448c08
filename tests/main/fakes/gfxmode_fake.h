// A graphics card for tests: it accepts the depths it is told to and records
// every mode the game tries.
#pragma once
#include <set>
#include <vector>

struct FakeCard {
    std::set<int> workingDepths;
    int desktopDepth = 32;
    std::vector<int> triedDepths;  // the colour depth in force at each set_gfx_mode
    std::vector<int> triedCards;
    std::vector<std::vector<int>> triedSizes;  // width, height, virtual width and height of each
};

extern FakeCard fakeCard;
