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

TEST(ExitOrder, StoresSaveBeforeTheLogCloses)
{
    TempDir dir;
    // The program keeps its files beside itself: run a copy in a folder of ours.
    const std::string program = dir.file("exit-order");
    std::filesystem::copy_file(EXIT_ORDER_PROGRAM, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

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
