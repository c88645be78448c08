// The old-style settings record over any bytes: whatever it takes over must
// be in range, since every value later indexes a table.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "main/oldsettings.h"
#include "main/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Settings before = settings;
    if (takeOldSettings(data, size)) {
        checkSettingRanges("config.dat");
        for (int row = 0; row < CONTROL_KEY_COUNT; ++row) {
            if (!isValidKeyCode(controlKey(row)))
                abort();
        }
        if (std::memchr(lastEntryName, 0, LAST_ENTRY_NAME_SIZE) == nullptr)
            abort();
    }
    settings = before;
    return 0;
}
