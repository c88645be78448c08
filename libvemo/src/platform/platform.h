#pragma once
// The only place libvemo asks the operating system for anything.
#include <string>

#include "MessageBox.h"

namespace vemo {
namespace platform {

// The executable's full path; false when the system cannot tell.
bool executablePath(std::string& path);
// Test seam: from now on executablePath answers `path` (or fails), until
// useRealExecutablePath.
void fakeExecutablePath(const std::string& path);
void fakeExecutablePathFailure();
void useRealExecutablePath();

// Real time since the process started, in milliseconds, from a steady clock.
long long millisecondsSinceStart();
// Test seam: a fixed run time until useRealRunTime.
void fakeRunTime(long long milliseconds);
void useRealRunTime();

// Writes the box to stderr and, where it can and may, shows it in a window
// and waits for the user. Returns 1 when a window was shown and closed.
int showMessageBox(const std::string& caption, const std::string& text, MessageType kind);
// What stderr gets for a box.
std::string messageBoxText(const std::string& caption, const std::string& text, MessageType kind);
// True when a window would be tried: DISPLAY set, VEMO_NO_MESSAGE_BOX unset
// or empty, and xmessage found on PATH (its full path in `program`).
bool messageWindowAvailable(std::string& program);

// The running system's name and version ("Linux", "6.1.0-18-amd64 x86_64").
bool describeSystem(std::string& name, std::string& version);

}  // namespace platform
}  // namespace vemo
