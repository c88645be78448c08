#include "Application.h"

#include <cstdlib>

#include "LogFile.h"
#include "file.h"
#include "platform/platform.h"

namespace vemo {

void closeLogAtExit();  // LogFile.cpp

const std::string version = "2.3.1";

Application& Application::instance()
{
    static Application record;
    // Registered after the record is complete, so at exit the log closes
    // before the record goes, and after every global whose construction
    // reached this point (such as the game's settings store).
    static const bool logClosesAtExit = (std::atexit(closeLogAtExit) == 0);
    (void)logClosesAtExit;
    return record;
}

Application::Application() : exeFileName(readExeFileName()), name(getBaseName(exeFileName, ".exe")) {}

std::string Application::readExeFileName()
{
    std::string path;
    if (!platform::executablePath(path)) {
        logError("Unable to get filename of executable. (src/Application:150)");
        return "";
    }
    return path;
}

void Application::rereadExeFileName()
{
    exeFileName = readExeFileName();
    name = getBaseName(exeFileName, ".exe");
}

void Application::openLog()
{
    // Every log of the process has the same file: the old one must be closed
    // before the new one truncates it.
    logFile.reset();
    logFile.reset(new LogFile(name));
}

void messageBox(const std::string& text, MessageType kind)
{
    messageBox(Application::instance().getTitle(), text, kind);
}

int messageBox(const std::string& caption, const std::string& text, MessageType kind)
{
    return platform::showMessageBox(caption, text, kind);
}

}  // namespace vemo
