// The timer seam's double: nothing ticks unless the game or the test asks.
// The tick counter's timer brings a burst each time a wait polls the counter
// and finds it empty, so a fade or curtain runs in milliseconds and sees
// exactly the ticks a test asks for. Every other timer only runs when a test
// lets the time run.
#pragma once

#include <vector>

struct TimerCall {
    bool install;  // false: remove
    void (*callback)();
    long period;  // 0 for a removal
};

// Every install and remove, in order.
extern std::vector<TimerCall> timerCalls;
// Called after each install and remove is noted, when set: a test can look at
// the screen as it stands at that moment.
extern void (*timerCallSeen)(const TimerCall& call);
// Ticks delivered at once on each burst, as the timer stands when it is
// installed: above 1 imitates a machine that draws slower than the ticks come.
// The tick counter gets a burst only when it has none left.
extern int ticksPerWakeUp;
// Every tick the tick counter's timer has brought since it was last installed.
extern int ticksDelivered;
// Every timer installed, as though each had come round `periods` times. A
// timer being installed when the test calls this from timerCallSeen is not in
// yet.
void letTimersRun(int periods);
// install_int_ex refusing every timer, as it does without a timer driver.
extern bool timersRefused;
