// At exit the settings stores are saved first, then the log writes its last
// line: the store's Error line comes before "Log closed at".
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file.h"
#include "support.h"

using namespace vemotest;

namespace {

// Runs a copy of the program in `dir` (it keeps its files beside itself)
// with the given argument, or none; its exit code, -1 when it did not exit.
int runProgram(const TempDir& dir, const char* argument)
{
    const std::string program = dir.file("exit-order");
    std::filesystem::copy_file(EXIT_ORDER_PROGRAM, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(ExitOrder, StoresSaveBeforeTheLogCloses)
{
    TempDir dir;
    EXPECT_EQ(runProgram(dir, nullptr), 0);

    EXPECT_EQ(readFile(dir.file("exit-order.cfg")), "// Exit order check.\n\n[Graphics]\nBPP = 24\n");
    std::vector<std::string> lines;
    {
        const std::string text = readFile(dir.file("exit-order.log"));
        std::string::size_type start = 0;
        for (std::string::size_type end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(withoutStamp(text.substr(start, end - start)));
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("Info----> Exit Order log opened at ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Info----> main returns.");
    EXPECT_EQ(lines[2], "Error---> Not replacing exit-order-folder: it is not a regular file.");
    EXPECT_EQ(lines[3].rfind("Error---> Unable to write settings file " + dir.file("exit-order-folder") + ". ", 0), 0u)
        << lines[3];
    EXPECT_EQ(lines[4].rfind("Info----> Log closed at ", 0), 0u) << lines[4];
}

// The list of files left alone is still asked when a store saves at exit,
// whatever statics are gone by then (the sanitizer build sees a list that
// was destroyed first).
TEST(ExitOrder, AStoreSavedAtExitAfterAFileWasLeftAloneSavesWhole)
{
    TempDir dir;
    writeFile(dir.file("exit-order.cfg"), "[Graphics]\nBPP = 16\n");
    EXPECT_EQ(runProgram(dir, "left-alone"), 0);
    EXPECT_EQ(readFile(dir.file("exit-order.cfg")), "// Exit order check.\n\n[Graphics]\nBPP = 24\n");
    EXPECT_EQ(readFile(dir.file(std::string(250, 'd'))), "damaged");
}
