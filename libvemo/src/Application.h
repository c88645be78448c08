#pragma once
// The process's one Application record: executable path, name, title and the
// main window.
//
// Use from other translation units: always go through
// vemo::Application::instance(). It builds the record on its first call, so
// it is safe from any static initialiser, e.g. the game's
//     vemo::ConfigFile configFile(vemo::fixFileName("tarnix.cfg"), header);
// The first call also registers the exit handler that closes the log; hence
// every global built after (or while) touching the record is destroyed before
// the log writes its last line, and the record itself is destroyed after it.
#include <cstdint>
#include <string>

#include "MessageBox.h"
#include "version.h"

namespace vemo {

class Application {
public:
    static Application& instance();

    // The executable's full path as the system reports it; "" (with an Error
    // line when a log is open) when it cannot be read.
    static std::string readExeFileName();

    void setName(const std::string& newName) { name = newName; }
    const std::string& getName() const { return name; }
    void setTitle(const std::string& newTitle) { title = newTitle; }
    // The title, or the name while the title is empty.
    const std::string& getTitle() const { return title.empty() ? name : title; }
    const std::string& getExeFileName() const { return exeFileName; }

    // Closes a log that is open, then opens the log beside the executable
    // with the name as its title and installs it in logFile.
    void openLog();

    // Reads the executable's path again and derives the name from it, as at
    // construction. For tests that fake the platform's answer.
    void rereadExeFileName();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    Application();
    ~Application() = default;

    std::string exeFileName;
    std::string name;
    std::string title;

public:
    // Owner of message boxes, as an opaque handle value the game stores once
    // its window exists; 0 while there is none.
    std::uintptr_t window = 0;
};

}  // namespace vemo
