// A one-line description of the running system for the log.
#include <sys/utsname.h>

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

}  // namespace platform
}  // namespace vemo
