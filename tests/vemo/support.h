// Helpers shared by the libvemo tests: a private temporary folder, a log of
// the test's own that can be read back, and a faked executable location.
#pragma once
#include <string>
#include <vector>

#include "tempdir.h"

namespace vemotest {

using TempDir = testsupport::TempDir;

// Installs a fresh log in vemo::logFile for the test's lifetime.
class TestLog {
public:
    TestLog();
    ~TestLog();
    // Every line of the file as written.
    std::vector<std::string> rawLines() const;
    // The lines after the first one, without their time stamps
    // ("Error---> Section X not found. (src/ConfigFile:123)").
    std::vector<std::string> lines() const;
    const std::string& fileName() const { return fileName_; }

private:
    TempDir dir_;
    std::string fileName_;
};

// Makes the Application record believe the executable is `path`.
class FakeExecutable {
public:
    explicit FakeExecutable(const std::string& path);
    ~FakeExecutable();
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
// The line's "HH:MM:SS.mmm" stamp (hours two or more digits), "" without one.
std::string stampOf(const std::string& line);
// The line without its stamp and the blank after it ("" when it has none).
std::string withoutStamp(const std::string& line);
// True when text has shape's length and matches it, '#' standing for a digit.
bool likeShape(const std::string& text, const std::string& shape);

}  // namespace vemotest
