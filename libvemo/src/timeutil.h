#pragma once
// Date, time and duration texts.
#include <string>

namespace vemo {

// The current local date and time through strftime; "%F" and "%T" are
// expanded first. A format whose result is empty gives "".
std::string getDateTime(std::string format);
// HH:MM:SS, hours not wrapped.
std::string formatSeconds(int seconds);
// HH:MM:SS.mmm
std::string formatMilliseconds(int milliseconds);

}  // namespace vemo
