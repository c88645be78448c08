#include "timers_fake.h"

#include "game/loop.h"

#include <set>

std::vector<TimerCall> timerCalls;
void (*timerCallSeen)(const TimerCall& call) = nullptr;
int ticksPerWakeUp = 1;
int ticksDelivered = 0;

namespace {

std::set<void (*)()> installed;
// The tick counter's burst, fixed when its timer goes in.
int tickBurst = 1;

}  // namespace

bool timersRefused = false;

int installTimer(void (*callback)(), long period)
{
    if (timersRefused)
        return -1;
    timerCalls.push_back({true, callback, period});
    if (timerCallSeen)
        timerCallSeen(timerCalls.back());
    installed.insert(callback);
    if (callback == incrementTickCounter) {
        tickBurst = ticksPerWakeUp;
        ticksDelivered = 0;
    }
    return 0;
}

void removeTimer(void (*callback)())
{
    timerCalls.push_back({false, callback, 0});
    installed.erase(callback);
    if (timerCallSeen)
        timerCallSeen(timerCalls.back());
}

// A wait found the counter empty: the next burst comes now, whole, on the
// waiting thread, so each step sees exactly the ticks the test asked for.
void tickPoll()
{
    if (!installed.count(incrementTickCounter) || tickCounter.load() > 0)
        return;
    for (int i = 0; i < tickBurst; ++i)
        incrementTickCounter();
    ticksDelivered += tickBurst;
}

void letTimersRun(int periods)
{
    for (int i = 0; i < periods; ++i)
        for (void (*callback)() : std::set<void (*)()>(installed))
            callback();
}
