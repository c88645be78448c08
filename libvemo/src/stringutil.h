#pragma once
// Small text helpers; each returns a new text.
#include <string>

namespace vemo {

// Only A-Z (resp. a-z) change; every other byte stays.
std::string toLower(const std::string& text);
std::string toUpper(const std::string& text);
// Without the blanks and tabs at both ends.
std::string trim(const std::string& text);
// Every occurrence of search replaced, left to right; inserted text is not
// searched again.
std::string replaceAll(const std::string& search, const std::string& replace, const std::string& subject);

}  // namespace vemo
