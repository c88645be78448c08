// The assertion check: its text, its single evaluation, with and without a
// log, and the log's own assertion and check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LogFile.h"
#include "support.h"

using namespace vemotest;

namespace {

// Calls run and returns the message of the vemo::ExceptionBase it throws, or "(nothing thrown)"
// when it returns normally; an exception of any other type passes on to the test itself.
std::string failureOf(void (*run)())
{
    try {
        run();
    } catch (const vemo::ExceptionBase& e) {
        return e.message;
    }
    return "(nothing thrown)";
}

// Counts the runs of the two helpers below; each test sets it to 0 first, so its value afterwards
// shows how many times assertion conditions were evaluated.
int calls = 0;
bool countedFalse()
{
    ++calls;
    return false;
}
bool countedTrue()
{
    ++calls;
    return true;
}

// The line this test file's check below stands on, for the expected text.
const int FAILING_LINE = __LINE__ + 1;
// FAILING_LINE is taken on the line above as __LINE__ + 1, so it equals this line, the one the
// macro records as its place.
void failingCheck() { VEMO_ASSERT(countedFalse(), "Initialising keyboard."); }
// The _AT form takes its place text as given instead of this file's path, and its explanation may
// be a string built at run time.
void failingFixedPlace() { VEMO_ASSERT_AT(!countedTrue(), "src/main:312", std::string("Built ") + "at run time."); }

}  // namespace

TEST(Assertion, TextIsExpressionPlaceAndExplanation)
{
    // The expected text is the condition as written, the place in brackets (path without
    // extension, a colon and the line), a full stop, then the explanation.
    const std::string checkText =
        "countedFalse() (tests/vemo/assert_test:" + std::to_string(FAILING_LINE) + "). Initialising keyboard.";
    const std::string fixedText = "!countedTrue() (src/main:312). Built at run time.";
    for (bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with a log" : "without a log");
        std::unique_ptr<TestLog> log;
        if (withLog)
            log.reset(new TestLog);
        calls = 0;
        EXPECT_EQ(failureOf(failingCheck), "Assertion failed: " + checkText);
        // One call after the failing check shows that building the message did not evaluate the
        // condition again; 2 after the next one does the same for the _AT form.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(failureOf(failingFixedPlace), "Assertion failed: " + fixedText);
        EXPECT_EQ(calls, 2);
        if (withLog) {
            // The Fatal line and the exception carry the same text.
            const std::vector<std::string> expected = {"Fatal---> Assertion failed: " + checkText,
                                                       "Fatal---> Assertion failed: " + fixedText};
            EXPECT_EQ(log->lines(), expected);
        }
    }
}

TEST(Assertion, PassingCheckEvaluatesOnceAndWritesNothing)
{
    for (bool withLog : {false, true}) {
        std::unique_ptr<TestLog> log;
        if (withLog)
            log.reset(new TestLog);
        calls = 0;
        int* stored = nullptr;
        int target = 0;
        // Only countedTrue bumps calls, so a count of 1 after both lines means this condition ran
        // once; the second line also shows that a non-null pointer passes.
        EXPECT_NO_THROW(VEMO_ASSERT(countedTrue(), "never shown"));
        // Call sites store the result within the expression; a pointer counts.
        EXPECT_NO_THROW(VEMO_ASSERT((stored = &target), "stored"));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(stored, &target);
        if (withLog) {
            EXPECT_TRUE(log->lines().empty());
        }
    }
}

TEST(Assertion, SourcePlaceIsThePathBelowTheProjectWithoutExtension)
{
    // The project root as this file's own path shows it.
    const std::string self = __FILE__;
    // Cutting this file's known relative path off __FILE__ leaves the root prefix, e.g.
    // "/b/tarnix/tests/vemo/assert_test.cpp" gives "/b/tarnix/".
    const std::string root = self.substr(0, self.size() - std::string("tests/vemo/assert_test.cpp").size());
    struct Case {
        std::string file;
        const char* place;
    };
    // Outside the root the place starts at the last "src/" folder, or is just the file name; only
    // an extension on the final name is dropped, so "v1.2" keeps its dot.
    const Case cases[] = {
        {root + "src/main/main.cpp", "src/main/main:312"},
        {root + "libvemo/src/LogFile.cpp", "src/LogFile:312"},
        {root + "libvemo/src/platform/exepath.cpp", "src/platform/exepath:312"},
        {root + "tests/vemo/x_test.cpp", "tests/vemo/x_test:312"},
        {"src/main.cpp", "src/main:312"},
        {"/elsewhere/src/tarnix/src/game/loop.cpp", "src/game/loop:312"},
        {"/elsewhere/tree/game.cc", "game:312"},
        {"src/v1.2/noext", "src/v1.2/noext:312"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vemo::detail::sourcePlace(c.file.c_str(), 312), c.place) << c.file;
}

TEST(LogAssertion, FalseWritesFatalAndThrowsTrueDoesNothing)
{
    TestLog log;
    EXPECT_NO_THROW(vemo::logFile->assertion(true, "x (src/a:1). fine"));
    try {
        vemo::logFile->assertion(false, "x (src/a:1). broken");
        FAIL() << "no exception";
    } catch (const vemo::ExceptionBase& e) {
        EXPECT_EQ(e.message, "Assertion failed: x (src/a:1). broken");
    }
    // The lock was let go before the throw: the log still writes.
    vemo::logFile->info("after");
    const std::vector<std::string> expected = {"Fatal---> Assertion failed: x (src/a:1). broken", "Info----> after"};
    EXPECT_EQ(log.lines(), expected);
}

TEST(LogCheck, ReportsWithoutThrowing)
{
    TestLog log;
    // check returns the text with "succeeded" or "failed" in front and never throws; only a
    // failure is logged, as an Error line rather than a Fatal one.
    EXPECT_EQ(vemo::logFile->check(true, "t"), "Assertion succeeded: t");
    EXPECT_EQ(vemo::logFile->check(false, "f"), "Assertion failed: f");
    const std::vector<std::string> expected = {"Error---> Assertion failed: f"};
    EXPECT_EQ(log.lines(), expected);
}
