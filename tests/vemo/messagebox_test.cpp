// Message boxes: always on stderr; a window only where one may be shown, and
// then through xmessage started with an argument vector, never a shell.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "Application.h"
#include "MessageBox.h"
#include "platform/platform.h"
#include "support.h"

using namespace vemotest;

namespace {

// Sets (or with nullptr unsets) an environment variable for a scope.
class Env {
public:
    Env(const char* name, const char* value) : name_(name)
    {
        // getenv's pointer may not survive the setenv below, so the old value is copied into a
        // string first.
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Env()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// A stand-in xmessage that records its arguments and the text it was given.
void writeFakeXmessage(const TempDir& dir)
{
    const std::string script = dir.file("xmessage");
    // Each argument goes into called beside the script as <arg>, and the file after -file is
    // copied to called.text; PATH is reset inside because the tests point PATH at the temporary
    // folder alone, where dirname and cat are not found.
    writeFile(script, "#!/bin/sh\n"
                      "PATH=/usr/bin:/bin\n"
                      "out=\"$(dirname \"$0\")/called\"\n"
                      "for a in \"$@\"; do printf '<%s>\\n' \"$a\" >> \"$out\"; done\n"
                      "while [ $# -gt 0 ]; do if [ \"$1\" = -file ]; then cat \"$2\" > \"$out.text\"; fi; shift; done\n"
                      "exit 0\n");
    // Without the execute bits the PATH search would not accept the script.
    chmod(script.c_str(), 0755);
}

}  // namespace

TEST(MessageBoxText, StderrGetsCaptionKindAndText)
{
    struct Case {
        vemo::MessageType kind;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {vemo::MessageType::Info, "Hiscores-lists successfully merged.\n",
         "Morvane's Tarnix [Info]\nHiscores-lists successfully merged.\n"},
        {vemo::MessageType::Warning, "two\nlines", "Morvane's Tarnix [Warning]\ntwo\nlines\n"},
        {vemo::MessageType::Error, "", "Morvane's Tarnix [Error]\n"},
    };
    // The caption comes first with the kind in brackets and a line end, then the text with a line
    // end added unless it already ends in one; an empty text leaves only that first line.
    for (const Case& c : cases)
        EXPECT_EQ(vemo::platform::messageBoxText("Morvane's Tarnix", c.text, c.kind), c.expected);
}

TEST(MessageBoxWindow, ShownOnlyWithDisplayXmessageAndNoVeto)
{
    TempDir dir;
    writeFakeXmessage(dir);
    struct Case {
        const char* display;
        const char* veto;
        const char* path;
        bool window;
    };
    // Kept in a variable so that the c_str pointers stored in the table stay valid.
    const std::string withFake = dir.path();
    // A window needs a non-empty DISPLAY, a veto that is unset or empty, and xmessage on PATH;
    // take away any one of these and the result is false.
    const Case cases[] = {
        {":99", nullptr, withFake.c_str(), true}, {":99", "", withFake.c_str(), true},
        {":99", "1", withFake.c_str(), false},    {nullptr, nullptr, withFake.c_str(), false},
        {"", nullptr, withFake.c_str(), false},   {":99", nullptr, "/nonexistent", false},
    };
    for (const Case& c : cases) {
        Env display("DISPLAY", c.display);
        Env veto("VEMO_NO_MESSAGE_BOX", c.veto);
        Env path("PATH", c.path);
        std::string program;
        EXPECT_EQ(vemo::platform::messageWindowAvailable(program), c.window)
            << (c.display ? c.display : "(no display)") << " " << (c.veto ? c.veto : "(no veto)") << " " << c.path;
        if (c.window) {
            // On success program holds the full path that the PATH search found.
            EXPECT_EQ(program, dir.file("xmessage"));
        }
    }
}

TEST(MessageBoxWindow, TextReachesXmessageUntouchedByAnyShell)
{
    TempDir dir;
    writeFakeXmessage(dir);
    Env display("DISPLAY", ":99");
    Env veto("VEMO_NO_MESSAGE_BOX", nullptr);
    Env path("PATH", dir.path().c_str());
    // The text is full of shell syntax; had any shell parsed it, the command substitution would
    // have created the file checked below.
    const std::string text = "-title $(touch " + dir.file("pwned") + ") `id` ; 'q' \"d\"\nline two";
    testing::internal::CaptureStderr();
    // 1 means a window was shown.
    EXPECT_EQ(vemo::messageBox("Cap -tion; $HOME", text, vemo::MessageType::Error), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Cap -tion; $HOME [Error]\n" + text + "\n");
    EXPECT_FALSE(exists(dir.file("pwned")));
    EXPECT_EQ(readFile(dir.file("called.text")), text);
    const std::string args = readFile(dir.file("called"));
    // The caption arrives as one argument, and -file - makes xmessage read the text from its
    // standard input, which the script copies with cat.
    EXPECT_EQ(args, "<-title>\n<Cap -tion; $HOME>\n<-center>\n<-buttons>\n<OK:0>\n<-default>\n<OK>\n<-file>\n<->\n");
}

TEST(MessageBoxWindow, XmessageThatFailsOrVanishesEndsTheWait)
{
    TempDir dir;
    Env display("DISPLAY", ":99");
    Env veto("VEMO_NO_MESSAGE_BOX", nullptr);
    Env path("PATH", dir.path().c_str());
    // One that cannot reach its display, and one that never reads the text.
    const char* scripts[] = {"#!/bin/sh\nexit 1\n", "#!/bin/sh\nexec 0<&-\nexit 0\n"};
    // A megabyte of text, far more than a typical pipe buffer holds, so a reader that quits early
    // leaves the writer with a broken pipe.
    const std::string bigText(1 << 20, 'x');
    for (const char* script : scripts) {
        writeFile(dir.file("xmessage"), script);
        chmod(dir.file("xmessage").c_str(), 0755);
        testing::internal::CaptureStderr();
        // The script that exits with 1 yields 0; the one that closes its input and exits with 0
        // yields 1.
        const int shown = vemo::messageBox("Caption", bigText, vemo::MessageType::Info);
        testing::internal::GetCapturedStderr();
        // Still running: the broken pipe did not end the process.
        EXPECT_EQ(shown, std::string(script).find("exit 1") != std::string::npos ? 0 : 1);
    }
}

TEST(MessageBoxWindow, WithTheVetoOnlyStderrAndNoWait)
{
    TempDir dir;
    writeFakeXmessage(dir);
    Env display("DISPLAY", ":99");
    Env veto("VEMO_NO_MESSAGE_BOX", "1");
    Env path("PATH", dir.path().c_str());
    // The two-argument messageBox takes the application title as its caption.
    vemo::Application::instance().setTitle("Tarnix test");
    testing::internal::CaptureStderr();
    vemo::messageBox("Unable to open file x.\n", vemo::MessageType::Warning);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tarnix test [Warning]\nUnable to open file x.\n");
    // The title is reset so that later tests see the empty one again.
    vemo::Application::instance().setTitle("");
    // No called file means xmessage never ran.
    EXPECT_FALSE(exists(dir.file("called")));
}
