/*
 * Builds the operating-system name and version text that OsInfo holds. The default constructor
 * copies both from the platform's system description. The record constructor classifies a Windows
 * version record by its platform id and major and minor numbers, then adds an edition suffix taken
 * from the record's extended data or its product-type text. Whatever is not set keeps the header
 * defaults: id Unknown, name "Unknown" and an empty version.
 */
#include "OsInfo.h"

#include <cstring>

#include "LogFile.h"
#include "platform/platform.h"
#include "stringutil.h"

namespace vemo {

namespace {

const std::uint32_t PLATFORM_WINDOWS = 1;  // VER_PLATFORM_WIN32_WINDOWS
const std::uint32_t PLATFORM_NT = 2;       // VER_PLATFORM_WIN32_NT
const std::uint8_t NT_WORKSTATION = 1;
const std::uint8_t NT_SERVER = 3;
const std::uint16_t SUITE_ENTERPRISE = 0x2;
const std::uint16_t SUITE_DATACENTER = 0x80;
const std::uint16_t SUITE_PERSONAL = 0x200;
const std::uint16_t SUITE_BLADE = 0x400;
const std::uint32_t PRODUCT_TYPE_BUFFER = 80;

// True only when the text has at least two characters and its second one is among `choices`; ""
// and one-character text give false.
bool secondCharacterIs(const std::string& text, const char* choices)
{
    return text.size() > 1 && std::strchr(choices, text[1]) != nullptr;
}

// With extended data, the suffix comes from product type and suite mask, tested in order, so
// DataCenter wins over Enterprise and Blade. Without it, the product-type text decides, compared
// without regard to case. Anything else gives "".
std::string editionSuffix(const WindowsVersionRecord& r)
{
    if (r.extended) {
        if (r.productType == NT_WORKSTATION) {
            if (r.suiteMask & SUITE_PERSONAL)
                return " Home Edition";
            // Example: product type 1 with major 4 gives " Workstation"; with major 5 it gives "
            // Professional".
            return r.majorVersion == 4 ? " Workstation" : " Professional";
        }
        if (r.productType == NT_SERVER) {
            if (r.suiteMask & SUITE_DATACENTER)
                return " DataCenter Server";
            if (r.suiteMask & SUITE_ENTERPRISE)
                return r.majorVersion == 4 ? " Advanced Server" : " Enterprise Server";
            if (r.suiteMask & SUITE_BLADE)
                return " Web Server";
            return " Server";
        }
        return "";
    }
    // The product-type text counts only when the key opened, the read succeeded and the reported
    // size fits the 80-byte buffer.
    if (!r.productKeyOpened || !r.productTypeRead || r.productTypeSize > PRODUCT_TYPE_BUFFER)
        return "";
    const std::string type = toLower(r.productTypeText);
    if (type == "winnt")
        return " Workstation";
    if (type == "lanmannt")
        return " Server";
    if (type == "servernt")
        return " Advanced Server";
    return "";
}

}  // namespace

OsInfo::OsInfo()
{
    std::string systemName;
    std::string systemVersion;
    // On failure the object keeps id Unknown, the name "Unknown" and an empty version.
    if (!platform::describeSystem(systemName, systemVersion)) {
        logError("uname() failed (src/OsInfo:56)");
        return;
    }
    name = systemName;
    version = systemVersion;
}

OsInfo::OsInfo(const WindowsVersionRecord& r)
{
    // Nothing is classified: the name stays "Unknown" and the version stays empty.
    if (!r.queried) {
        logError("GetVersionEx() failed (src/OsInfo:56)");
        return;
    }
    // Example: major 5 and minor 1 give "5.1.".
    const std::string numbers = std::to_string(r.majorVersion) + "." + std::to_string(r.minorVersion) + ".";
    if (r.platformId == PLATFORM_WINDOWS) {
        if (r.majorVersion == 4 && r.minorVersion == 0) {
            id = OsId::Windows95;
            name = "Windows 95";
            if (secondCharacterIs(r.servicePack, "BC"))
                name += " OSR2";
        } else if (r.majorVersion == 4 && r.minorVersion == 10) {
            id = OsId::Windows98;
            name = "Windows 98";
            if (secondCharacterIs(r.servicePack, "A"))
                name += " SE";
        } else if (r.majorVersion == 4 && r.minorVersion == 90) {
            id = OsId::WindowsMe;
            name = "Windows Millennium Edition";
        }
        // Only the low 16 bits of the build number count here. Build 0x04000457 with 4.10 gives
        // "4.10.1111".
        version = numbers + std::to_string(r.buildNumber & 0xffffu);
    } else if (r.platformId == PLATFORM_NT) {
        // Every major version up to 4 counts as NT. A major above 5 matches no branch, so id stays
        // Unknown, and the suffix is still appended to "Unknown".
        if (r.majorVersion <= 4) {
            id = OsId::WindowsNT;
            name = "Windows NT";
        } else if (r.majorVersion == 5 && r.minorVersion == 0) {
            id = OsId::Windows2000;
            name = "Windows 2000";
        } else if (r.majorVersion == 5 && r.minorVersion == 1) {
            id = OsId::WindowsXP;
            name = "Windows XP";
        } else if (r.majorVersion == 5 && r.minorVersion == 2) {
            id = OsId::WindowsNET;
            name = "Windows .NET";
        }
        name += editionSuffix(r);
        // The full build number is used here. A non-empty service-pack text follows it after one
        // space.
        version = numbers + std::to_string(r.buildNumber);
        if (!r.servicePack.empty())
            version += " " + r.servicePack;
    }
}

}  // namespace vemo
