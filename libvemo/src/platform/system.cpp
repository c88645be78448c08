// A one-line description of the running system for the log, and what its
// environment holds.
#include <sys/utsname.h>

#include <cstdlib>

#include "platform/platform.h"

namespace vemo {
namespace platform {

bool describeSystem(std::string& name, std::string& version)
{
    struct utsname u;
    if (uname(&u) != 0)
        return false;
    name = u.sysname;
    version = std::string(u.release) + " " + u.machine;
    return !name.empty();
}

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

}  // namespace platform
}  // namespace vemo
