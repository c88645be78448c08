// Where the executable lies, and how long the process has been running.
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstddef>
#include <vector>

#include "platform/platform.h"

namespace vemo {
namespace platform {

namespace {

enum class ExePathSource { Real, Fake, Failure };
ExePathSource exePathSource = ExePathSource::Real;
std::string fakedExePath;

bool fakedRunTime = false;
long long fakedMilliseconds = 0;

std::chrono::steady_clock::time_point processStart()
{
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Takes the start point during static initialisation, long before main.
const bool startTaken = (processStart(), true);

}  // namespace

bool executablePath(std::string& path)
{
    if (exePathSource == ExePathSource::Fake) {
        path = fakedExePath;
        return true;
    }
    if (exePathSource == ExePathSource::Failure)
        return false;
    // The link names the file itself; a backslash in it is part of a name.
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) < buffer.size()) {
            path.assign(buffer.data(), static_cast<size_t>(n));
            return !path.empty();
        }
        if (buffer.size() >= (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

void fakeExecutablePath(const std::string& path)
{
    exePathSource = ExePathSource::Fake;
    fakedExePath = path;
}

void fakeExecutablePathFailure() { exePathSource = ExePathSource::Failure; }

void useRealExecutablePath() { exePathSource = ExePathSource::Real; }

long long millisecondsSinceStart()
{
    if (fakedRunTime)
        return fakedMilliseconds;
    (void)startTaken;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart())
        .count();
}

void fakeRunTime(long long milliseconds)
{
    fakedRunTime = true;
    fakedMilliseconds = milliseconds;
}

void useRealRunTime() { fakedRunTime = false; }

}  // namespace platform
}  // namespace vemo
