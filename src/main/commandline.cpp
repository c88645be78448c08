// The command line: read once at start-up, before any device is installed.
#include "main/commandline.h"

#include "hiscore/lists.h"

#include <allegro.h>

#include <LogFile.h>
#include <MessageBox.h>
#include <file.h>
#include <platform/platform.h>

#include <cctype>
#include <cstring>

int commandLineBpp = 0;
int gfxDriver = GFX_AUTODETECT_FULLSCREEN;
bool windowed = false;

const char* const commandLineHelpText = "Command-line options:\n\n"
                                        "-h, --help\n\tDisplay this message.\n"
                                        "-b, --bpp <n>\n\tUse <n> bits per pixel (<n> must be 15, 16, 24, or 32).\n"
                                        "-m, --merge <file1> [file2]\n\tMerge high-scores files.\n"
                                        "-w, --windowed\n\tRun game in windowed mode.\n\n"
                                        "See ReadMe.html for more information.\n";

namespace {

const char* const HELP_HINT = "\nUse -h or --help for help.\n";
const char* const DEFAULT_SECOND_FILE = "hiscores.dat";

// True only for an exact match with either spelling: prefixes and forms such as "--bpp=16" are not
// recognised and fall to "Invalid option."
bool is(const char* word, const char* shortName, const char* longName)
{
    return std::strcmp(word, shortName) == 0 || std::strcmp(word, longName) == 0;
}

// Reads a number the way atoi does (leading blanks, a sign, the digits up to
// the first other character, 0 without digits), but a long run of digits
// saturates instead of overflowing: it is no colour depth either way.
int readDepth(const char* text)
{
    // Bytes are read as unsigned because isspace and isdigit are undefined for negative char
    // values.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long value = 0;
    for (; std::isdigit(*p); ++p) {
        // Once value reaches a million, further digits are consumed but ignored, so "99999999999"
        // stops at 9999999: well inside int, and still rejected as a depth.
        if (value < 1000000)
            value = value * 10 + (*p - '0');
    }
    return int(negative ? -value : value);
}

bool isColourDepth(int n) { return n == 15 || n == 16 || n == 24 || n == 32; }

// A '#' makes the game library's file layer read the name as an object inside
// a datafile; the merge must only ever open the named file itself.
bool isPlainFileName(const std::string& name) { return name.find('#') == std::string::npos; }

}  // namespace

CommandLineRequest readCommandLine(int argc, const char* const* argv)
{
    CommandLineRequest request;
    // Words are handled left to right: -b and -w accumulate, so "-b 16 -b 32" keeps 32, while -m
    // and -h end the scan at once and ignore every word after them.
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (is(word, "-b", "--bpp")) {
            if (i + 1 >= argc) {
                request.error = std::string("Missing colour depth value.") + HELP_HINT;
                return request;
            }
            // The value word is consumed by ++i, so it is never read as an option; "-b 16x" passes
            // because readDepth stops at the x and returns 16.
            const int n = readDepth(argv[++i]);
            if (!isColourDepth(n)) {
                request.error = std::string("Invalid colour depth value.") + HELP_HINT;
                return request;
            }
            request.bpp = n;
        } else if (is(word, "-m", "--merge")) {
            if (i + 1 >= argc) {
                request.error = std::string("Missing filename.") + HELP_HINT;
                return request;
            }
            request.action = CommandLineRequest::Merge;
            request.file1 = argv[i + 1];
            // Any word after the first file becomes the second file, even one that looks like an
            // option such as -w; words after that are ignored.
            request.file2Given = i + 2 < argc;
            request.file2 = request.file2Given ? argv[i + 2] : DEFAULT_SECOND_FILE;
            return request;
        } else if (is(word, "-w", "--windowed")) {
            request.windowed = true;
        } else if (is(word, "-h", "--help")) {
            request.action = CommandLineRequest::Help;
            return request;
        } else {
            request.error = std::string("Invalid option.") + HELP_HINT;
            return request;
        }
    }
    return request;
}

std::string mergeErrorText(int code, const std::string& file1, const std::string& file2)
{
    // Codes -4 to -6 and MERGE_WRITE_FAILED_2 concern the second file and all others the first:
    // with a.dat and b.dat, code -5 gives "b.dat is not a hiscores file."
    const std::string& name = (code <= -4 && code >= -6) || code == MERGE_WRITE_FAILED_2 ? file2 : file1;
    switch (code) {
    case -1:
    case -4: return "Unable to open file " + name + "\nAre you sure it's a hiscores file?\n";
    case -2:
    case -5: return name + " is not a hiscores file.\n";
    case -3:
    case -6: return "The version number of " + name + " is incompatible with this release.\n";
    case MERGE_WRITE_FAILED_1:
    case MERGE_WRITE_FAILED_2: return "Unable to write file " + name + ".\nNeither file was changed.\n";
    case MERGE_ONLY_FILE1_WRITTEN:
        return "Unable to write file " + file2 + ".\n" + file1 + " now holds the merged hiscores-lists; " + file2 +
               " was not changed.\n";
    case MERGE_TOO_MANY_LISTS:
        return "The merged hiscores-lists are too many for one file.\nNeither file was changed.\n";
    // Any code not listed here, such as one outside these known values, gets a message naming both
    // files.
    default: return "Merging " + file1 + " and " + file2 + " failed.\n";
    }
}

namespace {

// A merge file must be a plain name of an existing regular file, under the
// name the merge will open: a FIFO or a device would hold the open forever
// or never read as a file.
void checkMergeFile(const std::string& name, bool mustExist)
{
    // The '#' test comes first, so no file test is ever made on a name the library would read as a
    // datafile object.
    if (!isPlainFileName(name))
        throw vemo::ExceptionBase(name + " is not a plain file name: '#' is not allowed in it.\n");
    const vemo::platform::FileFacts facts = vemo::platform::fileFacts(vemo::fixFileName(name));
    // A missing second file passes only when it is the default hiscores.dat, since mustExist is
    // then false.
    if (mustExist && !facts.exists)
        throw vemo::ExceptionBase(name + " does not exist.\n");
    if (facts.otherThanRegular())
        throw vemo::ExceptionBase(name + " is not a regular file.\n");
}

}  // namespace

bool parseCommandLine(int argc, char** argv)
{
    const CommandLineRequest request = readCommandLine(argc, argv);
    if (!request.error.empty())
        throw vemo::ExceptionBase(request.error);

    // A bpp of 0 means no -b was given, so commandLineBpp keeps its value of 0 and the graphics
    // set-up picks its own depth.
    if (request.bpp)
        commandLineBpp = request.bpp;
    // The windowed settings are applied before the action switch, so they also stand when the run
    // is a Help or a Merge.
    if (request.windowed) {
        gfxDriver = GFX_AUTODETECT_WINDOWED;
        windowed = true;
    }

    switch (request.action) {
    case CommandLineRequest::Help: vemo::messageBox(commandLineHelpText, vemo::MessageType::Info); return false;
    case CommandLineRequest::Merge: {
        // The first file must exist; the second only when it was named on the command line.
        checkMergeFile(request.file1, true);
        checkMergeFile(request.file2, request.file2Given);
        const int code = mergeHiscoreFiles(request.file1.c_str(), request.file2.c_str());
        // The lists the merge leaves behind are freed and the pointer cleared whatever the code,
        // so an error thrown just below does not leave them allocated.
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
        if (code != 0)
            throw vemo::ExceptionBase(mergeErrorText(code, request.file1, request.file2));
        vemo::messageBox("Hiscores-lists successfully merged.\n", vemo::MessageType::Info);
        return false;
    }
    // A plain start falls out of the switch and lets the start-up go on.
    case CommandLineRequest::Start: break;
    }
    return true;
}
