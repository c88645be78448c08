// The command line: what each list of words asks for, and what running it does.
#include "main/commandline.h"

#include "hiscore/file.h"
#include "hiscore/hof_fixtures.h"

#include <gtest/gtest.h>

#include <LogFile.h>
#include <file.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Every error about the words themselves ends with this hint; merge and file errors do not.
const std::string HINT = "\nUse -h or --help for help.\n";

// Puts the program name in front as argv[0], so each case lists only the words after it.
CommandLineRequest read(std::vector<const char*> words)
{
    words.insert(words.begin(), "tarnix");
    return readCommandLine(int(words.size()), words.data());
}

// What one list of words should give. When `error` is not empty, only the error is checked, so the
// other fields of such a case are left at their defaults.
struct WordsCase {
    std::vector<const char*> words;
    CommandLineRequest::Action action;
    int bpp;
    bool windowed;
    std::string file1, file2;
    std::string error;
};

TEST(CommandLineWords, GiveOptionsActionOrError)
{
    using A = CommandLineRequest::Action;
    const std::string badDepth = "Invalid colour depth value." + HINT;
    const std::string badOption = "Invalid option." + HINT;
    // The cases cover these rules: a later -b overrides an earlier one, and a repeated -w is
    // harmless. Help wins only when it comes before any bad word. After -m the next word is always
    // the first file, and the word after that is the second file even if it looks like an option.
    // Words after the second file are ignored, and options before -m still take effect.
    const std::vector<WordsCase> cases = {
        {{}, A::Start, 0, false, "", "", ""},
        {{"-b", "16", "-w"}, A::Start, 16, true, "", "", ""},
        {{"--bpp", "24", "--windowed"}, A::Start, 24, true, "", "", ""},
        {{"-b", "15", "-b", "32"}, A::Start, 32, false, "", "", ""},
        {{"-w", "-w"}, A::Start, 0, true, "", "", ""},
        // Read as atoi reads: blanks, a sign, digits up to the first other character.
        {{"-b", "16x"}, A::Start, 16, false, "", "", ""},
        {{"-b", "024"}, A::Start, 24, false, "", "", ""},
        {{"-b", " +32"}, A::Start, 32, false, "", "", ""},
        {{"-b"}, A::Start, 0, false, "", "", "Missing colour depth value." + HINT},
        {{"-w", "--bpp"}, A::Start, 0, false, "", "", "Missing colour depth value." + HINT},
        {{"-b", "8"}, A::Start, 0, false, "", "", badDepth},
        {{"-b", "abc"}, A::Start, 0, false, "", "", badDepth},
        {{"-b", ""}, A::Start, 0, false, "", "", badDepth},
        {{"-b", "-16"}, A::Start, 0, false, "", "", badDepth},
        {{"-b", "-m"}, A::Start, 0, false, "", "", badDepth},
        // Far too many digits: no overflow that could wrap round to a depth.
        {{"-b", "4294967312"}, A::Start, 0, false, "", "", badDepth},
        {{"-b", "99999999999999999999999999999916"}, A::Start, 0, false, "", "", badDepth},
        {{"-h"}, A::Help, 0, false, "", "", ""},
        {{"--help", "-x", "--bogus"}, A::Help, 0, false, "", "", ""},
        {{"-x", "-h"}, A::Start, 0, false, "", "", badOption},
        {{"-H"}, A::Start, 0, false, "", "", badOption},
        {{"--Help"}, A::Start, 0, false, "", "", badOption},
        {{"-bpp", "16"}, A::Start, 0, false, "", "", badOption},
        {{"--window"}, A::Start, 0, false, "", "", badOption},
        {{"-w "}, A::Start, 0, false, "", "", badOption},
        {{""}, A::Start, 0, false, "", "", badOption},
        {{"-m"}, A::Start, 0, false, "", "", "Missing filename." + HINT},
        {{"-m", "a.dat"}, A::Merge, 0, false, "a.dat", "hiscores.dat", ""},
        {{"--merge", "a.dat", "b.dat"}, A::Merge, 0, false, "a.dat", "b.dat", ""},
        {{"-m", "a.dat", "-w"}, A::Merge, 0, false, "a.dat", "-w", ""},
        {{"-m", "a.dat", "b.dat", "-w", "-x"}, A::Merge, 0, false, "a.dat", "b.dat", ""},
        {{"-w", "-b", "16", "-m", "a.dat"}, A::Merge, 16, true, "a.dat", "hiscores.dat", ""},
    };
    for (const WordsCase& c : cases) {
        std::string words;
        for (const char* w : c.words)
            words += std::string("'") + w + "' ";
        // Each word is quoted so that an empty word or a trailing blank shows in a failure
        // message.
        SCOPED_TRACE(words);
        const CommandLineRequest r = read(c.words);
        EXPECT_EQ(r.error, c.error);
        // On an error the request's other fields are not part of the contract.
        if (!c.error.empty())
            continue;
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.bpp, c.bpp);
        EXPECT_EQ(r.windowed, c.windowed);
        EXPECT_EQ(r.file1, c.file1);
        EXPECT_EQ(r.file2, c.file2);
        // file2Given is expected only for a merge whose second file is not the default
        // "hiscores.dat". No case names "hiscores.dat" itself as the second file.
        EXPECT_EQ(r.file2Given, c.action == A::Merge && c.file2 != "hiscores.dat");
    }
}

TEST(CommandLineWords, TheHelpTextIsExact)
{
    // The page name at the end of this text is also checked against the page installed beside the
    // game.
    EXPECT_STREQ(commandLineHelpText,
                 "Command-line options:\n\n-h, --help\n\tDisplay this message.\n-b, --bpp <n>\n\tUse <n> bits "
                 "per pixel (<n> must be 15, 16, 24, or 32).\n-m, --merge <file1> [file2]\n\tMerge high-scores "
                 "files.\n-w, --windowed\n\tRun game in windowed mode.\n\nSee ReadMe.html for more information.\n");
}

TEST(CommandLineWords, EachMergeCodeHasItsMessage)
{
    struct Case {
        int code;
        std::string text;
    };
    // Codes -1 to -3 report opening, format and version failures for the first file. Codes -4 to
    // -6 report the same for the second file. The named codes cover write failures and overfull
    // merges.
    const std::vector<Case> cases = {
        {-1, "Unable to open file one.dat\nAre you sure it's a hiscores file?\n"},
        {-2, "one.dat is not a hiscores file.\n"},
        {-3, "The version number of one.dat is incompatible with this release.\n"},
        {-4, "Unable to open file two.dat\nAre you sure it's a hiscores file?\n"},
        {-5, "two.dat is not a hiscores file.\n"},
        {-6, "The version number of two.dat is incompatible with this release.\n"},
        {MERGE_WRITE_FAILED_1, "Unable to write file one.dat.\nNeither file was changed.\n"},
        {MERGE_WRITE_FAILED_2, "Unable to write file two.dat.\nNeither file was changed.\n"},
        {MERGE_ONLY_FILE1_WRITTEN,
         "Unable to write file two.dat.\none.dat now holds the merged hiscores-lists; two.dat was not changed.\n"},
        {MERGE_TOO_MANY_LISTS, "The merged hiscores-lists are too many for one file.\nNeither file was changed.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mergeErrorText(c.code, "one.dat", "two.dat"), c.text) << c.code;
}

// Running the command line at start-up, with real files.
class CommandLineRun : public HallOfFameFiles {
protected:
    // Resets the globals that parseCommandLine sets, because they outlive each run and each test.
    void SetUp() override
    {
        HallOfFameFiles::SetUp();
        commandLineBpp = 0;
        gfxDriver = GFX_AUTODETECT_FULLSCREEN;
        windowed = false;
        // The working directory is never where merge files are looked for.
        ASSERT_EQ(getcwd(cwd, sizeof cwd), cwd);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        // The game's own hiscores file, used to check that a failed merge does not create it.
        ownFile = vemo::fixFileName("hiscores.dat");
    }
    void TearDown() override
    {
        // Goes back to the saved directory before the base class tears down the folder it was in.
        ASSERT_EQ(chdir(cwd), 0);
        commandLineBpp = 0;
        gfxDriver = GFX_AUTODETECT_FULLSCREEN;
        windowed = false;
        HallOfFameFiles::TearDown();
    }

    // true/false as parseCommandLine returns, or the message it throws; the
    // message boxes it showed are left in `boxes`.
    std::string run(std::vector<const char*> words)
    {
        words.insert(words.begin(), "tarnix");
        // Like a real argv, the array ends in a null pointer that argc does not count.
        words.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        std::string result;
        try {
            // A true return means the game should start, and false means the command line did its
            // work and the program ends.
            result = parseCommandLine(int(words.size()) - 1, const_cast<char**>(words.data())) ? "go on" : "end";
        } catch (const vemo::ExceptionBase& e) {
            result = "error: " + e.message;
        }
        boxes = ::testing::internal::GetCapturedStderr();
        return result;
    }
    // An information box as the message box shows it.
    static std::string infoBox(const std::string& text) { return "[Info]\n" + text; }

    void saveList(int modeId, const std::string& path)
    {
        // A full list of that mode is written to `path`, then freed, so no list stays loaded in
        // the test.
        HiscoreList* l = fullList(modeId, 0, false, 3, 2, 1000);
        EXPECT_TRUE(save(l, path));
        freeHiscoreLists(l);
    }

    char cwd[4096];
    // The game's folder is a folder of this test's own, apart from "dir"
    // where the merge files lie.
    testsupport::TempDir gameDir{"tarnix-game"};
    // Declared after gameDir, so it is built from a folder that already exists and is destroyed
    // before that folder.
    GameFolderIn gameFolder{gameDir.path()};
    std::string ownFile;
    std::string boxes;
};

TEST_F(CommandLineRun, StartOptionsSetTheGraphicsGlobals)
{
    // With no words the defaults stay: no depth is forced, and the display is full screen.
    EXPECT_EQ(run({}), "go on");
    EXPECT_EQ(commandLineBpp, 0);
    EXPECT_EQ(gfxDriver, GFX_AUTODETECT_FULLSCREEN);
    EXPECT_FALSE(windowed);
    EXPECT_EQ(run({"-b", "16", "-w"}), "go on");
    EXPECT_EQ(commandLineBpp, 16);
    EXPECT_EQ(gfxDriver, GFX_AUTODETECT_WINDOWED);
    EXPECT_TRUE(windowed);
}

TEST_F(CommandLineRun, HelpEndsTheRunAndErrorsThrowTheirText)
{
    // A word after -h is not even checked; the help text is shown in an information box.
    EXPECT_EQ(run({"-h", "-x"}), "end");
    EXPECT_NE(boxes.find(infoBox(commandLineHelpText)), std::string::npos) << boxes;
    EXPECT_EQ(run({"-q"}), "error: Invalid option." + HINT);
    EXPECT_EQ(run({"-b", "8"}), "error: Invalid colour depth value." + HINT);
    EXPECT_EQ(run({"-m"}), "error: Missing filename." + HINT);
}

TEST_F(CommandLineRun, MergeFilesMustExistBesideTheGameOrBeGivenWithTheirPath)
{
    saveList(0, dir.file("a.dat"));  // in the working directory, not beside the game
    // "a.dat" lies in the working directory, but a bare name is looked for beside the game.
    EXPECT_EQ(run({"-m", "a.dat"}), "error: a.dat does not exist.\n");
    // "-w" is taken as the second file's name.
    EXPECT_EQ(run({"-m", dir.file("a.dat").c_str(), "-w"}), "error: -w does not exist.\n");
    // With one file, the second is the game's own hiscores.dat. It does not exist, so the merge
    // fails with that name and code -4.
    EXPECT_EQ(run({"-m", dir.file("a.dat").c_str()}),
              "error: Unable to open file hiscores.dat\nAre you sure it's a hiscores file?\n");
    EXPECT_FALSE(exists(ownFile.c_str()));
}

TEST_F(CommandLineRun, ANameWithAHashIsRefusedBeforeAnythingIsOpened)
{
    saveList(0, dir.file("a.dat"));
    const std::string object = dir.file("a.dat") + "#LIST";
    EXPECT_EQ(run({"-m", object.c_str()}),
              "error: " + object + " is not a plain file name: '#' is not allowed in it.\n");
    // The '#' check applies to the second name too, before the existing first file is opened.
    EXPECT_EQ(run({"-m", dir.file("a.dat").c_str(), object.c_str()}),
              "error: " + object + " is not a plain file name: '#' is not allowed in it.\n");
}

TEST_F(CommandLineRun, ASuccessfulMergeEndsTheRunWithBothFilesAlike)
{
    saveList(0, dir.file("a.dat"));
    saveList(1, dir.file("b.dat"));
    // The trailing "-w" is past both file names, so it is ignored and windowed stays false.
    EXPECT_EQ(run({"-m", dir.file("a.dat").c_str(), dir.file("b.dat").c_str(), "-w"}), "end");
    EXPECT_NE(boxes.find(infoBox("Hiscores-lists successfully merged.\n")), std::string::npos) << boxes;
    EXPECT_FALSE(windowed);
    // A merge leaves no hiscore lists loaded in the game.
    EXPECT_EQ(hiscoreLists, nullptr);
    HiscoreList* a = nullptr;
    HiscoreList* b = nullptr;
    ASSERT_EQ(load(dir.file("a.dat"), &a), 0);
    ASSERT_EQ(load(dir.file("b.dat"), &b), 0);
    // After the merge both files hold the same two lists.
    EXPECT_TRUE(sameChain(a, b));
    EXPECT_EQ(chainLength(a), 2);
    EXPECT_EQ(a->modeId, 1);  // the second file's list first
    freeHiscoreLists(a);
    freeHiscoreLists(b);
}

TEST_F(CommandLineRun, AFailedMergeIsAnErrorNamingTheFile)
{
    saveList(0, dir.file("a.dat"));
    writeBytes(dir.file("junk.dat"), {'j', 'u', 'n', 'k'});
    // A junk first file gives code -1 and a junk second file gives code -4. Both messages have the
    // same form, naming the path as given.
    EXPECT_EQ(run({"-m", dir.file("junk.dat").c_str(), dir.file("a.dat").c_str()}),
              "error: Unable to open file " + dir.file("junk.dat") + "\nAre you sure it's a hiscores file?\n");
    EXPECT_EQ(run({"-m", dir.file("a.dat").c_str(), dir.file("junk.dat").c_str()}),
              "error: Unable to open file " + dir.file("junk.dat") + "\nAre you sure it's a hiscores file?\n");
    // A failed merge also leaves no lists loaded.
    EXPECT_EQ(hiscoreLists, nullptr);
}

}  // namespace
