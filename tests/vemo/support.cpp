/*
 * Backs the libvemo tests: TestLog installs a new log file from a private folder in vemo::logFile
 * and reads it back, and FakeExecutable fakes the executable path and has the Application reread
 * it. The remaining functions read, write and test files and match or strip the stamp at the start
 * of log lines.
 */
#include "support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Application.h"
#include "LogFile.h"
#include "platform/platform.h"

namespace vemotest {

// dir_ is declared before fileName_, so the folder exists before its file name is taken.
TestLog::TestLog() : fileName_(dir_.file("test.log")) { vemo::logFile.reset(new vemo::LogFile(fileName_, "Test")); }

// Resetting vemo::logFile ends the test's log, so later tests start without it.
TestLog::~TestLog() { vemo::logFile.reset(); }

std::vector<std::string> TestLog::rawLines() const
{
    std::vector<std::string> result;
    std::ifstream in(fileName_);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::vector<std::string> TestLog::lines() const
{
    std::vector<std::string> result;
    const std::vector<std::string> raw = rawLines();
    // Starts at 1 to skip the opening line.
    for (std::size_t i = 1; i < raw.size(); ++i)
        result.push_back(withoutStamp(raw[i]));
    return result;
}

FakeExecutable::FakeExecutable(const std::string& path)
{
    vemo::platform::fakeExecutablePath(path);
    vemo::Application::instance().rereadExeFileName();
}

FakeExecutable::~FakeExecutable()
{
    vemo::platform::useRealExecutablePath();
    vemo::Application::instance().rereadExeFileName();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

bool likeShape(const std::string& text, const std::string& shape)
{
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '#' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

std::string stampOf(const std::string& line)
{
    std::size_t hours = 0;
    while (hours < line.size() && line[hours] >= '0' && line[hours] <= '9')
        ++hours;
    // The stamp is two or more hour digits followed by eleven characters such as :05:09.250 and a
    // blank; "100:00:00.000 Fatal" has three hour digits and a 13-character stamp.
    if (hours < 2 || !likeShape(line.substr(hours, 11), ":##:##.### "))
        return "";
    return line.substr(0, hours + 10);
}

std::string withoutStamp(const std::string& line)
{
    const std::string stamp = stampOf(line);
    return stamp.empty() ? "" : line.substr(stamp.size() + 1);
}

}  // namespace vemotest
