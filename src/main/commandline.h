#pragma once
// The command line: colour depth, windowed mode, the help text and the merge
// of two hall-of-fame files.
#include <string>

// Set by the command line, read by the graphics set-up.
extern int commandLineBpp;  // -b/--bpp; 0 when not given
extern int gfxDriver;       // GFX_AUTODETECT_FULLSCREEN, or GFX_AUTODETECT_WINDOWED with -w
extern bool windowed;       // -w/--windowed

extern const char* const commandLineHelpText;

// What the words of a command line ask for, before anything is done.
struct CommandLineRequest {
    enum Action { Start, Help, Merge };
    Action action = Start;
    int bpp = 0;  // the last -b, 0 when none
    bool windowed = false;
    std::string file1;        // Merge only
    std::string file2;        // Merge only; "hiscores.dat" when not given
    bool file2Given = false;  // the game's own file is not tested for existence
    std::string error;        // not empty: the run fails with this message
};

// Reads the words 1..argc-1 from left to right; touches nothing.
CommandLineRequest readCommandLine(int argc, const char* const* argv);

// The message for a code of mergeHiscoreFiles other than 0.
std::string mergeErrorText(int code, const std::string& file1, const std::string& file2);

// Runs the command line at its place in the start-up. True when the start-up
// goes on; false when the help text or a successful merge ended the run (main
// then returns 0). Errors throw vemo::ExceptionBase with the user's message.
bool parseCommandLine(int argc, char** argv);
