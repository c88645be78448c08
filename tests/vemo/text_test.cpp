// Text helpers and date, time and duration texts.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "LogFile.h"
#include "stringutil.h"
#include "support.h"
#include "timeutil.h"

using namespace vemotest;

TEST(CaseFolding, OnlyAsciiLettersChange)
{
    struct Case {
        std::string text, lower, upper;
    };
    // Bytes from 0x80 up and an embedded NUL pass through unchanged; the explicit length 3 keeps
    // the NUL inside the string.
    const Case cases[] = {
        {"Morvane's TARNIX 2.3", "morvane's tarnix 2.3", "MORVANE'S TARNIX 2.3"},
        {"", "", ""},
        {"\xC4\xE4\xFF\x80 aZ", "\xC4\xE4\xFF\x80 az", "\xC4\xE4\xFF\x80 AZ"},
        {std::string("a\0B", 3), std::string("a\0b", 3), std::string("A\0B", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vemo::toLower(c.text), c.lower);
        EXPECT_EQ(vemo::toUpper(c.text), c.upper);
    }
}

TEST(Trim, OnlyBlanksAndTabsAtTheEnds)
{
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // Only blanks and tabs count: line feed, carriage return and form feed stay in place.
    const Case cases[] = {
        {"", ""},
        {" \t \t", ""},
        {"  two  words \t", "two  words"},
        {"\nkeeps line end ", "\nkeeps line end"},
        {"x\r", "x\r"},
        {"\fform", "\fform"},
        {"solid", "solid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vemo::trim(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(ReplaceAll, LeftToRightWithoutSearchingInsertedText)
{
    struct Case {
        const char* search;
        const char* replace;
        const char* subject;
        const char* result;
    };
    // Matches are replaced left to right without overlap, so aa in aaaaa gives b, b and a leftover
    // a; an empty search returns the subject unchanged.
    const Case cases[] = {
        {"%F", "%Y-%m-%d", "%F %T", "%Y-%m-%d %T"},
        {"a", "aa", "aaa", "aaaaaa"},
        {"aa", "b", "aaaaa", "bba"},
        {"\n", "\n// ", "a\nb\n", "a\n// b\n// "},
        {"x", "", "xyxzx", "yz"},
        {"", "y", "abc", "abc"},
        {"q", "r", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vemo::replaceAll(c.search, c.replace, c.subject), c.result) << c.subject;
}

TEST(ReplaceAll, EqualTextsWriteAnInfoLineEmptySearchWritesNothing)
{
    TestLog log;
    EXPECT_EQ(vemo::replaceAll("a", "a", "banana"), "banana");
    EXPECT_EQ(vemo::replaceAll("", "", "x"), "x");
    EXPECT_EQ(vemo::replaceAll("", "z", "x"), "x");
    // The first two calls have search equal to replace, the empty pair included, and each logs a
    // line; the third, with only the search empty, logs nothing, so equality is tested before
    // emptiness.
    const std::vector<std::string> expected = {"Info----> search == replace. (src/string:79)",
                                               "Info----> search == replace. (src/string:79)"};
    EXPECT_EQ(log.lines(), expected);
}

TEST(Durations, HoursAreNeverWrapped)
{
    struct Case {
        int value;
        const char* seconds;
        const char* milliseconds;
    };
    // 61005 s is 16 h, 56 min and 45 s; 360000 s is 100 h, kept whole rather than wrapped at a
    // day.
    const Case cases[] = {
        {0, "00:00:00", "00:00:00.000"},       {999, "00:16:39", "00:00:00.999"},
        {3661, "01:01:01", "00:00:03.661"},    {61005, "16:56:45", "00:01:01.005"},
        {360000, "100:00:00", "00:06:00.000"}, {360000000, "100000:00:00", "100:00:00.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vemo::formatSeconds(c.value), c.seconds) << c.value;
        EXPECT_EQ(vemo::formatMilliseconds(c.value), c.milliseconds) << c.value;
    }
}

TEST(DateTime, FormatsTheLocalTimeNow)
{
    struct Case {
        const char* format;
        const char* shape;
    };
    // An empty format gives an empty text.
    const Case cases[] = {
        {"%F %T", "####-##-## ##:##:##"},
        {"%d.%m.%Y", "##.##.####"},
        // The expansion is textual: "%%F" becomes "%%Y-%m-%d" before strftime.
        {"%%F", "%Y-##-##"},
        {"%T%%T", "##:##:##%H:##:##"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string text = vemo::getDateTime(c.format);
        EXPECT_TRUE(likeShape(text, c.shape)) << c.format << " -> " << text;
    }
    // The year must match the local time as strftime gives it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char year[8];
    std::strftime(year, sizeof year, "%Y", &local);
    EXPECT_EQ(vemo::getDateTime("%Y"), year);
}

TEST(DateTime, LongResultsGrowTheBuffer)
{
    const std::string longFormat = "%F %T | %F %T | %F %T | %F %T | %F %T";
    const std::string text = vemo::getDateTime(longFormat);
    // Each %F %T expands to 19 characters and each of the four separators is 3, so 5 * 19 + 4 * 3
    // = 107.
    EXPECT_EQ(text.size(), 5 * 19 + 4 * 3u) << text;
    const std::string hugeLiteral(10000, 'z');
    // A 10000-character format with no conversions comes back unchanged, so the result buffer
    // grows as far as needed.
    EXPECT_EQ(vemo::getDateTime(hugeLiteral), hugeLiteral);
}
