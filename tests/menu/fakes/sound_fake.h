// The sound seam's double: records every sound asked for.
#pragma once

#include <utility>
#include <vector>

// (sample, pan) of every playSound call, in order.
extern std::vector<std::pair<int, int>> playedSounds;
