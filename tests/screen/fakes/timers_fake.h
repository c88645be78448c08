// The timer seam's double: a thread that ticks the installed callback much
// faster than the real period, so a fade or curtain runs in milliseconds.
#pragma once

#include <vector>

struct TimerCall {
    bool install;  // false: remove
    void (*callback)();
    long period;   // 0 for a removal
};

// Every install and remove, in order.
extern std::vector<TimerCall> timerCalls;
// Called after each install and remove is noted, when set: a test can look at
// the screen as it stands at that moment.
extern void (*timerCallSeen)(const TimerCall& call);
// Ticks delivered at once on each wake-up of the fake timer thread: above 1
// imitates a machine that draws slower than the ticks come. The tick counter
// gets them in one addition, and only when it has none left.
extern int ticksPerWakeUp;
// Every tick the thread of the last installed timer has added to the tick
// counter.
extern int ticksDelivered;
// install_int_ex refusing every timer, as it does without a timer driver.
extern bool timersRefused;
