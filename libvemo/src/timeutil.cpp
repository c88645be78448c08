#include "timeutil.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "stringutil.h"

namespace vemo {

std::string getDateTime(std::string format)
{
    if (format.empty())
        return "";
    format = replaceAll("%F", "%Y-%m-%d", format);
    format = replaceAll("%T", "%H:%M:%S", format);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return "";

    // strftime says 0 both for "does not fit" and for an empty result, so the
    // buffer grows only up to a size no real result of this format reaches.
    const std::size_t largest = format.size() * 128 < 4096 ? 4096 : format.size() * 128;
    for (std::size_t size = 64; size <= largest; size *= 2) {
        std::vector<char> buffer(size);
        const std::size_t n = std::strftime(buffer.data(), buffer.size(), format.c_str(), &local);
        if (n > 0)
            return std::string(buffer.data(), n);
    }
    return "";
}

std::string formatSeconds(int seconds)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

std::string formatMilliseconds(int milliseconds)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, ".%03d", milliseconds % 1000);
    return formatSeconds(milliseconds / 1000) + buffer;
}

}  // namespace vemo
