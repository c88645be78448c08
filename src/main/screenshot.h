#pragma once
// Screenshots "Tarnix%03d.tga" beside the executable.
#include <string>

// The last screenshot number used in this run (0 at start).
extern int screenshotCount;

// Saves the visible screen under the next free number; empties the key buffer.
void takeScreenshot();

// The file name for number n ("Tarnix001.tga"), without a directory.
std::string screenshotName(int n);

// Steps the number on to the next that names no existing file and returns
// that file's full path.
std::string nextScreenshotFile();
// Writes `picture` under the next number; a file that cannot be written is a
// warning line, and its number stays used.
struct BITMAP;
void writeScreenshot(BITMAP* picture);
