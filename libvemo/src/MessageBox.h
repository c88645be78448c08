#pragma once
// The one way library and game show a message to the user. The box always
// goes to stderr as well; a window is shown only where a display and xmessage
// exist and VEMO_NO_MESSAGE_BOX is unset or empty. The caller waits until the
// user closes the window.
#include <string>

namespace vemo {

enum class MessageType { Info = 0, Warning = 1, Error = 2 };

// Caption: the application's title (its name while the title is empty).
void messageBox(const std::string& text, MessageType kind);
// The same with an explicit caption; returns 1 when the user closed a shown
// box, 0 when none could be shown.
int messageBox(const std::string& caption, const std::string& text, MessageType kind);

}  // namespace vemo
