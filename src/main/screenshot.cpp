/*
 * Saves the visible screen as numbered TGA files beside the executable. Each save takes the first
 * number above the last one used in this run that names no existing file.
 */
#include "main/screenshot.h"

#include <allegro.h>

#include <cstdio>

#include "LogFile.h"
#include "file.h"

int screenshotCount = 0;

std::string screenshotName(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "Tarnix%03d.tga", n);
    return name;
}

std::string nextScreenshotFile()
{
    std::string path;
    do {
        // The number is stepped before the test, so a number whose write failed is never tried
        // again in this run.
        ++screenshotCount;
        path = vemo::fixFileName(screenshotName(screenshotCount));
    } while (exists(path.c_str()));
    return path;
}

void writeScreenshot(BITMAP* picture)
{
    const std::string path = nextScreenshotFile();
    if (save_tga(path.c_str(), picture, nullptr) != 0) {
        vemo::logWarning("Unable to write screenshot " + path + ".");
    }
}

void takeScreenshot()
{
    // The sub-bitmap shares the screen's memory, so save_tga reads the screen itself with no copy.
    BITMAP* visible = create_sub_bitmap(screen, 0, 0, SCREEN_W, SCREEN_H);
    writeScreenshot(visible);
    destroy_bitmap(visible);
    // Keys pressed while the file was written must not act afterwards.
    clear_keybuf();
}
