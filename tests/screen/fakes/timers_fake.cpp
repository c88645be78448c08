#include "timers_fake.h"

#include "game/loop.h"

#include <atomic>
#include <chrono>
#include <thread>

std::vector<TimerCall> timerCalls;
void (*timerCallSeen)(const TimerCall& call) = nullptr;
int ticksPerWakeUp = 1;
int ticksDelivered = 0;

namespace {

std::thread ticker;
std::atomic<bool> ticking{false};

void stopTicker()
{
    ticking = false;
    if (ticker.joinable())
        ticker.join();
}

} // namespace

bool timersRefused = false;

int installTimer(void (*callback)(), long period)
{
    if (timersRefused)
        return -1;
    timerCalls.push_back({true, callback, period});
    if (timerCallSeen)
        timerCallSeen(timerCalls.back());
    stopTicker();
    ticksDelivered = 0;
    ticking = true;
    const int burst = ticksPerWakeUp;
    ticker = std::thread([callback, burst] {
        while (ticking) {
            if (callback == incrementTickCounter) {
                // A burst comes whole and only once the last one was taken,
                // so each step of a fade or the curtain sees exactly `burst`
                // ticks, however the two threads happen to run.
                if (tickCounter.load() <= 0) {
                    ticksDelivered += burst;
                    tickCounter += burst;
                }
            } else {
                for (int i = 0; i < burst; ++i)
                    callback();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    return 0;
}

void removeTimer(void (*callback)())
{
    timerCalls.push_back({false, callback, 0});
    stopTicker();
    if (timerCallSeen)
        timerCallSeen(timerCalls.back());
}
