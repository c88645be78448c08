// Runs like the game: names itself, opens the log, registers its settings
// and returns; the stores save after main and the log closes last.
// With the argument "left-alone" it first meets a file it can neither read
// nor keep aside, as the game may at its start.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Application.h"
#include "ConfigFile.h"
#include "FileSave.h"
#include "LogFile.h"
#include "file.h"

extern vemo::ConfigFile configFile;
extern vemo::ConfigFile brokenStore;

int main(int argc, char** argv)
{
    vemo::Application::instance().setName("Exit Order");
    vemo::Application::instance().openLog();
    configFile.addEntry("Graphics", "BPP", 16, "");
    configFile.load("");
    configFile.setInt("Graphics", "BPP", 24);
    if (argc > 1 && std::strcmp(argv[1], "left-alone") == 0) {
        // A name so long that no name made from it may be: it cannot be kept aside.
        const std::string damaged = vemo::fixFileName(std::string(250, 'd'));
        std::ofstream(damaged) << "damaged";
        vemo::keepFileAside(damaged, "damaged", vemo::Aside::Move);
        vemo::logFile->info("main returns.");
        return 0;
    }
    // A folder where the store's file should be: the rename fails.
    std::filesystem::create_directory(vemo::fixFileName("exit-order-folder"));
    std::filesystem::create_directory(vemo::fixFileName("exit-order-folder/keep"));
    brokenStore.addEntry("S", "E", "v", "");
    vemo::logFile->info("main returns.");
    return 0;
}
