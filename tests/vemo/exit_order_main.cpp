// Runs like the game: names itself, opens the log, registers its settings
// and returns; the stores save after main and the log closes last.
#include <filesystem>

#include "Application.h"
#include "ConfigFile.h"
#include "LogFile.h"
#include "file.h"

extern vemo::ConfigFile configFile;
extern vemo::ConfigFile brokenStore;

int main()
{
    vemo::Application::instance().setName("Exit Order");
    vemo::Application::instance().openLog();
    configFile.addEntry("Graphics", "BPP", 16, "");
    configFile.load("");
    configFile.setInt("Graphics", "BPP", 24);
    // A folder where the store's file should be: the rename fails.
    std::filesystem::create_directory(vemo::fixFileName("exit-order-folder"));
    std::filesystem::create_directory(vemo::fixFileName("exit-order-folder/keep"));
    brokenStore.addEntry("S", "E", "v", "");
    vemo::logFile->info("main returns.");
    return 0;
}
