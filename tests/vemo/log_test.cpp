// The process log: line layout, first and last lines, where the log lies,
// and whole lines from two threads.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "LogFile.h"
#include "platform/platform.h"
#include "support.h"

using namespace vemotest;

namespace {

// Shape for likeShape, where each '#' takes one digit; it fits the date and time that the opening
// and closing lines end with, whatever the clock shows.
const std::string DATE_TIME = "####-##-## ##:##:##";

// The lines of a log file must be exactly these, stamps aside.
void expectLogShape(const std::string& text, const std::vector<std::string>& shapes)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // Cuts the text at each line end, so start finishes one past the last one and equals the size
    // only when the text ends with a line end; for the three characters a, line end, b it stops at
    // 2 against a size of 3, and the b is never compared.
    for (std::string::size_type end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "last line without a line end";
    // ASSERT returns from this helper on a count mismatch, so the loop never indexes past either
    // vector.
    ASSERT_EQ(lines.size(), shapes.size()) << text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(likeShape(withoutStamp(lines[i]), shapes[i])) << lines[i];
}

// A fixed run time for the lines a test writes.
struct FixedRunTime {
    // Pins the run time that every log line is stamped with; the destructor hands it back to the
    // real clock, even when an ASSERT leaves the scope early.
    explicit FixedRunTime(long long ms) { vemo::platform::fakeRunTime(ms); }
    ~FixedRunTime() { vemo::platform::useRealRunTime(); }
};

}  // namespace

TEST(LogLine, EachLevelWritesStampPrefixAndMessage)
{
    struct Case {
        long long ms;
        void (*write)(const std::string&);
        const char* expected;
    };
    // 61005 ms is 61 s and 5 ms, so 00:01:01.005; 360000000 ms is 100 hours, so the hours field
    // widens to three digits rather than wrapping.
    const Case cases[] = {
        {1250, [](const std::string& m) { vemo::logFile->info(m); }, "00:00:01.250 Info----> Initialising keyboard."},
        {61005, [](const std::string& m) { vemo::logFile->warning(m); },
         "00:01:01.005 Warning-> Initialising keyboard."},
        {3600000, [](const std::string& m) { vemo::logFile->error(m); },
         "01:00:00.000 Error---> Initialising keyboard."},
        {360000000, [](const std::string& m) { vemo::logFile->fatal(m); },
         "100:00:00.000 Fatal---> Initialising keyboard."},
        {7, [](const std::string& m) { vemo::logFile->write("Custom-->", m); },
         "00:00:00.007 Custom--> Initialising keyboard."},
    };
    for (const Case& c : cases) {
        TestLog log;
        {
            FixedRunTime t(c.ms);
            c.write("Initialising keyboard.");
        }
        const std::vector<std::string> raw = log.rawLines();
        // Two lines only, the opening one and the written one: the closing line comes when the
        // TestLog goes away, after these checks.
        ASSERT_EQ(raw.size(), 2u);
        EXPECT_EQ(raw[1], c.expected);
    }
}

TEST(LogLine, EmptyMessageEndsWithPrefixAndBlankAndLineBreaksSpanLines)
{
    TestLog log;
    {
        FixedRunTime t(0);
        // The empty message still gets its prefix and the blank after it, and the line end inside
        // the error message is written as it stands, so second starts a raw line of its own with
        // no stamp.
        vemo::logFile->info("");
        vemo::logFile->error("first\nsecond");
    }
    const std::vector<std::string> raw = log.rawLines();
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_EQ(raw[1], "00:00:00.000 Info----> ");
    EXPECT_EQ(raw[2], "00:00:00.000 Error---> first");
    EXPECT_EQ(raw[3], "second");
}

TEST(LogLine, WritersHandBackTheirMessage)
{
    TestLog log;
    const std::string message = "m";
    // Addresses are compared, so each writer must return a reference to the very string it was
    // given.
    EXPECT_EQ(&vemo::logFile->info(message), &message);
    EXPECT_EQ(&vemo::logFile->warning(message), &message);
    EXPECT_EQ(&vemo::logFile->error(message), &message);
    EXPECT_EQ(&vemo::logFile->fatal(message), &message);
}

TEST(LogFileLifetime, FirstAndLastLinesAndTruncation)
{
    TempDir dir;
    const std::string name = dir.file("x.log");
    // Old content put there beforehand; its absence afterwards shows that the log truncates on
    // open rather than appending.
    writeFile(name, "an old run's log\n");
    {
        // The two-argument constructor uses the path as given and puts the title in the opening
        // line; the scope ends the log so its closing line is written before the file is read.
        vemo::LogFile log(name, "Morvane's Tarnix");
        EXPECT_EQ(log.getFileName(), name);
        log.info("middle");
    }
    const std::string text = readFile(name);
    EXPECT_EQ(text.find("an old run"), std::string::npos);
    expectLogShape(text, {"Info----> Morvane's Tarnix log opened at " + DATE_TIME + ".", "Info----> middle",
                          "Info----> Log closed at " + DATE_TIME + "."});
}

TEST(LogFileLifetime, UnopenableLogThrowsTheAssertionText)
{
    TempDir dir;
    const std::string name = dir.file("no/such/folder/x.log");
    try {
        vemo::LogFile log(name, "T");
        FAIL() << "no exception";
    } catch (const vemo::ExceptionBase& e) {
        EXPECT_EQ(e.message,
                  "Assertion failed: ofs.is_open() (src/LogFile:127). Unable to open log file " + name + ".");
    }
}

TEST(LogFileLifetime, LogLiesBesideTheExecutableNamedAfterIt)
{
    struct Case {
        const char* exe;
        const char* log;
    };
    // An .exe extension in any letter case gives way to .log while the base keeps its case; any
    // other extension stays and gets .log appended.
    const Case cases[] = {
        {"GAME.EXE", "GAME.log"},
        {"game.Exe", "game.log"},
        {"game.bin", "game.bin.log"},
        {"tarnix", "tarnix.log"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Declared after dir, so it restores the real executable path before the folder is
        // removed.
        FakeExecutable exe(dir.file(c.exe));
        {
            vemo::LogFile log("Title");
            EXPECT_EQ(log.getFileName(), dir.file(c.log));
        }
        EXPECT_TRUE(exists(dir.file(c.log))) << c.exe;
    }
}

TEST(LogFileLifetime, OpenLogTwiceClosesTheFirstBeforeTruncating)
{
    TempDir dir;
    FakeExecutable exe(dir.file("Game.exe"));
    vemo::Application& app = vemo::Application::instance();
    app.setName("Morvane's Tarnix");
    app.openLog();
    ASSERT_TRUE(vemo::logFile);
    vemo::logFile->info("first run");
    // The second call reuses the same path; the expected shape allows one opening and one closing
    // line only, so nothing of the first log, its closing line included, may remain.
    app.openLog();
    ASSERT_TRUE(vemo::logFile);
    vemo::logFile->info("second run");
    vemo::logFile.reset();

    const std::string text = readFile(dir.file("Game.log"));
    EXPECT_EQ(text.find("first run"), std::string::npos);
    expectLogShape(text, {"Info----> Morvane's Tarnix log opened at " + DATE_TIME + ".", "Info----> second run",
                          "Info----> Log closed at " + DATE_TIME + "."});
}

TEST(LogConcurrency, LinesFromTwoThreadsStayWhole)
{
    TestLog log;
    const int perThread = 3000;
    const std::string padding(200, 'x');
    auto writer = [&](char tag, bool asWarning) {
        for (int i = 0; i < perThread; ++i) {
            const std::string message = std::string(1, tag) + "-" + std::to_string(i) + "-" + padding;
            if (asWarning)
                vemo::logFile->warning(message);
            else
                vemo::logFile->info(message);
        }
    };
    std::thread a(writer, 'A', false);
    std::thread b(writer, 'B', true);
    a.join();
    b.join();

    int next[2] = {0, 0};
    std::string lastStamp;
    const std::vector<std::string> raw = log.rawLines();
    // The opening line plus the 6000 written lines; there is no closing line while the TestLog
    // lives.
    ASSERT_EQ(raw.size(), 1u + 2 * perThread);
    for (std::size_t i = 1; i < raw.size(); ++i) {
        const std::string stamp = stampOf(raw[i]);
        const std::string rest = withoutStamp(raw[i]);
        ASSERT_FALSE(stamp.empty()) << "line " << i << ": " << raw[i];
        // "Info----> A-17-xxx...": prefix, tag, number and padding all whole.
        const int who = rest.size() > 11 && rest.compare(10, 2, "A-") == 0 ? 0 : 1;
        const std::string prefix = who == 0 ? "Info---->" : "Warning->";
        const std::string number = std::to_string(next[who]++);
        EXPECT_EQ(rest, prefix + " " + (who == 0 ? "A-" : "B-") + number + "-" + padding) << "line " << i;
        // Stamps are taken under the lock, so they never go back.
        if (stamp.size() == lastStamp.size()) {
            EXPECT_LE(lastStamp.compare(stamp), 0) << "line " << i;
        }
        lastStamp = stamp;
    }
    EXPECT_EQ(next[0], perThread);
    EXPECT_EQ(next[1], perThread);
}
