#pragma once
#include <string>

namespace vemo {
// The support library's version text ("2.3.1"). Read it from main() on, not
// from another static initialiser.
extern const std::string version;
}  // namespace vemo
