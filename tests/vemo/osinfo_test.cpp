// Naming the operating system: the classification of a Windows version
// record, and the description of the running Linux system.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "LogFile.h"
#include "OsInfo.h"
#include "support.h"

using namespace vemotest;

namespace {

// Builds a record with platform id 1, which the table reads as the Windows 95, 98 and Me family;
// the service pack text carries the release letter.
vemo::WindowsVersionRecord windows(std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                                   const char* servicePack)
{
    vemo::WindowsVersionRecord r;
    r.platformId = 1;
    r.majorVersion = major;
    r.minorVersion = minor;
    r.buildNumber = build;
    r.servicePack = servicePack;
    return r;
}

// Builds a record with platform id 2, the NT family, with the extended fields set; the build is
// fixed at 1381, so every NT version text in the table ends in it.
vemo::WindowsVersionRecord nt(std::uint32_t major, std::uint32_t minor, std::uint8_t productType, std::uint16_t suites,
                              const char* servicePack = "")
{
    vemo::WindowsVersionRecord r;
    r.platformId = 2;
    r.majorVersion = major;
    r.minorVersion = minor;
    r.buildNumber = 1381;
    r.servicePack = servicePack;
    r.productType = productType;
    r.suiteMask = suites;
    return r;
}

// NT without the extended record: the edition comes from the registry text.
vemo::WindowsVersionRecord ntRegistry(const char* text, bool opened = true, bool read = true, std::uint32_t size = 9)
{
    vemo::WindowsVersionRecord r = nt(4, 0, 0, 0);
    r.extended = false;
    r.productKeyOpened = opened;
    r.productTypeRead = read;
    // The table accepts a registry value of up to 80 bytes; at 81 the edition falls back to plain
    // Windows NT.
    r.productTypeSize = size;
    r.productTypeText = text;
    // Without the extended record these fields are never looked at.
    r.productType = 3;
    r.suiteMask = 0x80;
    return r;
}

vemo::WindowsVersionRecord otherPlatform()
{
    vemo::WindowsVersionRecord r = nt(5, 1, 1, 0, "Service Pack 1");
    // Id 3 with otherwise valid XP values gives Unknown and an empty version, so the platform id
    // is tested before anything else.
    r.platformId = 3;
    return r;
}

}  // namespace

// In the Windows family the second character of the service pack text decides: B or C on 4.0 gives
// OSR2, A on 4.10 gives SE, a one-character text never counts, and Me ignores it; only the low 16
// bits of the build are shown, so (0x040A << 16) | 2222 reads as 2222.
TEST(OsClassification, EveryCaseOfTheTables)
{
    struct Case {
        const char* what;
        vemo::WindowsVersionRecord record;
        vemo::OsId id;
        const char* name;
        const char* version;
    };
    using vemo::OsId;
    // Product type 1 reads as a workstation, 2 as a domain controller with no edition and 3 as a
    // server; suite bits 0x2, 0x80, 0x400 and 0x200 read as enterprise, datacenter, web and home,
    // with datacenter winning over enterprise and enterprise over web.
    const Case cases[] = {
        // The Windows family.
        {"95", windows(4, 0, 950, ""), OsId::Windows95, "Windows 95", "4.0.950"},
        {"95 OSR2 (B)", windows(4, 0, 1111, " B"), OsId::Windows95, "Windows 95 OSR2", "4.0.1111"},
        {"95 OSR2 (C)", windows(4, 0, 1212, " C"), OsId::Windows95, "Windows 95 OSR2", "4.0.1212"},
        {"95, one character", windows(4, 0, 950, "C"), OsId::Windows95, "Windows 95", "4.0.950"},
        {"95, other letter", windows(4, 0, 950, " A"), OsId::Windows95, "Windows 95", "4.0.950"},
        {"98", windows(4, 10, 1998, ""), OsId::Windows98, "Windows 98", "4.10.1998"},
        {"98 SE, build high bits dropped", windows(4, 10, (0x040Au << 16) | 2222, " A "), OsId::Windows98,
         "Windows 98 SE", "4.10.2222"},
        {"98, one character", windows(4, 10, 1998, "A"), OsId::Windows98, "Windows 98", "4.10.1998"},
        {"Me never has a suffix", windows(4, 90, 3000, " A"), OsId::WindowsMe, "Windows Millennium Edition",
         "4.90.3000"},
        {"Me with C", windows(4, 90, 3000, " C"), OsId::WindowsMe, "Windows Millennium Edition", "4.90.3000"},
        {"Windows family, unknown version", windows(4, 20, 5, " A"), OsId::Unknown, "Unknown", "4.20.5"},
        {"Windows family, major 3", windows(3, 0, 5, ""), OsId::Unknown, "Unknown", "3.0.5"},
        // The NT family with the extended record.
        {"NT 4 workstation", nt(4, 0, 1, 0), OsId::WindowsNT, "Windows NT Workstation", "4.0.1381"},
        // "Workstation" is for major version 4 alone; older ones read as the later name.
        {"NT 3.51 workstation", nt(3, 51, 1, 0), OsId::WindowsNT, "Windows NT Professional", "3.51.1381"},
        {"NT 3.51 advanced server", nt(3, 51, 3, 0x2), OsId::WindowsNT, "Windows NT Enterprise Server", "3.51.1381"},
        {"NT 4 server", nt(4, 0, 3, 0), OsId::WindowsNT, "Windows NT Server", "4.0.1381"},
        {"NT 4 advanced server", nt(4, 0, 3, 0x2), OsId::WindowsNT, "Windows NT Advanced Server", "4.0.1381"},
        {"NT 4 datacenter before enterprise", nt(4, 0, 3, 0x82), OsId::WindowsNT, "Windows NT DataCenter Server",
         "4.0.1381"},
        {"NT 4 domain controller", nt(4, 0, 2, 0x2), OsId::WindowsNT, "Windows NT", "4.0.1381"},
        {"2000 professional", nt(5, 0, 1, 0), OsId::Windows2000, "Windows 2000 Professional", "5.0.1381"},
        {"2000 enterprise", nt(5, 0, 3, 0x2), OsId::Windows2000, "Windows 2000 Enterprise Server", "5.0.1381"},
        {"2000 enterprise before web", nt(5, 0, 3, 0x402), OsId::Windows2000, "Windows 2000 Enterprise Server",
         "5.0.1381"},
        {"2000 server", nt(5, 0, 3, 0), OsId::Windows2000, "Windows 2000 Server", "5.0.1381"},
        {"XP home", nt(5, 1, 1, 0x200), OsId::WindowsXP, "Windows XP Home Edition", "5.1.1381"},
        {"personal bit on an NT 4 workstation", nt(4, 0, 1, 0x200), OsId::WindowsNT, "Windows NT Home Edition",
         "4.0.1381"},
        {".NET web server", nt(5, 2, 3, 0x400), OsId::WindowsNET, "Windows .NET Web Server", "5.2.1381"},
        {".NET datacenter", nt(5, 2, 3, 0x80), OsId::WindowsNET, "Windows .NET DataCenter Server", "5.2.1381"},
        {"personal bit only for workstations", nt(5, 2, 3, 0x200), OsId::WindowsNET, "Windows .NET Server", "5.2.1381"},
        {"6.0 is unknown", nt(6, 0, 1, 0), OsId::Unknown, "Unknown Professional", "6.0.1381"},
        {"5.3 is unknown", nt(5, 3, 7, 0), OsId::Unknown, "Unknown", "5.3.1381"},
        // The NT family from the registry.
        {"registry WINNT", ntRegistry("WINNT"), OsId::WindowsNT, "Windows NT Workstation", "4.0.1381"},
        {"registry lanmannt", ntRegistry("lanmannt"), OsId::WindowsNT, "Windows NT Server", "4.0.1381"},
        {"registry ServerNT", ntRegistry("ServerNT"), OsId::WindowsNT, "Windows NT Advanced Server", "4.0.1381"},
        {"registry other text", ntRegistry("WINNTX"), OsId::WindowsNT, "Windows NT", "4.0.1381"},
        {"registry key missing", ntRegistry("WINNT", false), OsId::WindowsNT, "Windows NT", "4.0.1381"},
        {"registry value missing", ntRegistry("WINNT", true, false), OsId::WindowsNT, "Windows NT", "4.0.1381"},
        {"registry value of 80 bytes", ntRegistry("WINNT", true, true, 80), OsId::WindowsNT, "Windows NT Workstation",
         "4.0.1381"},
        {"registry value too long", ntRegistry("WINNT", true, true, 81), OsId::WindowsNT, "Windows NT", "4.0.1381"},
        // Version texts.
        {"NT service pack", nt(5, 1, 1, 0, "Service Pack 1"), OsId::WindowsXP, "Windows XP Professional",
         "5.1.1381 Service Pack 1"},
        {"NT full build number",
         [] {
             // 0x12345678 is 305419896: NT versions keep all 32 bits of the build.
             auto r = nt(5, 1, 1, 0);
             r.buildNumber = 0x12345678u;
             return r;
         }(),
         OsId::WindowsXP, "Windows XP Professional", "5.1.305419896"},
        {"other platform", otherPlatform(), OsId::Unknown, "Unknown", ""},
    };
    for (const Case& c : cases) {
        const vemo::OsInfo info(c.record);
        EXPECT_EQ(info.getId(), c.id) << c.what;
        EXPECT_EQ(info.getName(), c.name) << c.what;
        EXPECT_EQ(info.getVersion(), c.version) << c.what;
    }
}

TEST(OsClassification, DescriptionJoinsNameAndVersion)
{
    // The description is the name, a blank and the version, here with build 2600 and the service
    // pack text.
    vemo::WindowsVersionRecord r = nt(5, 1, 1, 0, "Service Pack 1");
    r.buildNumber = 2600;
    const vemo::OsInfo info(r);
    EXPECT_EQ(info.getDescription(), "Windows XP Professional 5.1.2600 Service Pack 1");
    std::ostringstream s;
    info.write(s);
    EXPECT_EQ(s.str(), info.getDescription());
    // An empty version still leaves the blank after the name.
    EXPECT_EQ(vemo::OsInfo(otherPlatform()).getDescription(), "Unknown ");
}

TEST(OsClassification, FailedQueryIsLoggedWhileALogIsOpen)
{
    vemo::WindowsVersionRecord failed;
    // A query marked as failed yields Unknown with no version, whatever the other fields hold.
    failed.queried = false;
    failed.platformId = 2;
    failed.majorVersion = 5;
    {
        // Built before this test installs a log, so it checks the failure path with no TestLog of
        // its own; the error line is only checked for the object built below.
        const vemo::OsInfo quiet(failed);
        EXPECT_EQ(quiet.getDescription(), "Unknown ");
    }
    TestLog log;
    const vemo::OsInfo info(failed);
    EXPECT_EQ(info.getId(), vemo::OsId::Unknown);
    EXPECT_EQ(info.getName(), "Unknown");
    EXPECT_EQ(info.getVersion(), "");
    // lines() drops the opening line and the stamps, leaving the single error line with its source
    // location.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Error---> GetVersionEx() failed (src/OsInfo:56)"});
}

TEST(OsDescription, TheRunningSystemAsUnameTellsIt)
{
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    // The default constructor describes the running system from uname: sysname as the name, then
    // release and machine, joined by blanks, with the id left Unknown.
    const vemo::OsInfo info;
    EXPECT_EQ(info.getId(), vemo::OsId::Unknown);
    EXPECT_EQ(info.getName(), u.sysname);
    EXPECT_EQ(info.getDescription(), std::string(u.sysname) + " " + u.release + " " + u.machine);
    EXPECT_EQ(info.getDescription().find('\n'), std::string::npos);
}
