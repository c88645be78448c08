#pragma once
// Names the running operating system for the log. On Linux it describes the
// running kernel ("Linux <release> <machine>"); the classification of a
// Windows version record is kept as a pure step for a record handed in.
#include <cstdint>
#include <ostream>
#include <string>

namespace vemo {

enum class OsId : int {
    Unknown = 0,
    Windows95 = 3,
    Windows98 = 4,
    WindowsMe = 5,
    WindowsNT = 6,
    Windows2000 = 7,
    WindowsXP = 8,
    WindowsNET = 9,
};

// What a Windows version query reports, as the classification reads it.
struct WindowsVersionRecord {
    bool queried = true;   // false: both version queries failed
    bool extended = true;  // the extended record was filled (suite mask, product type)
    std::uint32_t platformId = 0;
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::string servicePack;
    std::uint16_t suiteMask = 0;
    std::uint8_t productType = 0;
    // Only looked at on the NT platform without extended data.
    bool productKeyOpened = false;
    bool productTypeRead = false;
    std::uint32_t productTypeSize = 0;  // bytes the read reported
    std::string productTypeText;
};

class OsInfo {
public:
    // The running system.
    OsInfo();
    // The classification of a Windows version record.
    explicit OsInfo(const WindowsVersionRecord& record);

    OsId getId() const { return id; }
    const std::string& getName() const { return name; }
    const std::string& getVersion() const { return version; }
    std::string getDescription() const { return name + " " + version; }
    std::ostream& write(std::ostream& os) const { return os << name << " " << version; }

private:
    OsId id = OsId::Unknown;
    std::string name = "Unknown";
    std::string version;
};

}  // namespace vemo
