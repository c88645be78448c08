/*
 * Case mapping, trimming and substitution, each working on a copy of its input and returning it.
 * replaceAll writes a log line through LogFile when asked to replace a text by itself.
 */
#include "stringutil.h"

#include <cctype>

#include "LogFile.h"

namespace vemo {

std::string toLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string toUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string trim(const std::string& text)
{
    // Only spaces and tabs count as blanks. An empty or all-blank text gives "". For "  ab\t",
    // first is 2 and last is 3, so substr(2, 2) gives "ab".
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const std::string::size_type last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string replaceAll(const std::string& search, const std::string& replace, const std::string& subject)
{
    if (search == replace) {
        logInfo("search == replace. (src/string:79)");
        return subject;
    }
    // An empty search would match at every position and never move the loop forward, so it returns
    // the subject unchanged.
    if (search.empty())
        return subject;
    std::string result = subject;
    std::string::size_type pos = 0;
    while ((pos = result.find(search, pos)) != std::string::npos) {
        result.replace(pos, search.size(), replace);
        // Skipping past the inserted text ends the loop when replace contains search: "a" to "aa"
        // on "a" gives "aa".
        pos += replace.size();
    }
    return result;
}

}  // namespace vemo
