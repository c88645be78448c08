#pragma once
// Folder and file names joined as the game library joins them where it
// looks for its own files (allegro.cfg, the synthesiser's patch set).
#include <string>

// A folder as the library writes one before a file name: "" is the root,
// and a name ending in "#" is a datafile that holds the file.
inline std::string asFolder(std::string dir) {
    if (dir.empty() || (dir.back() != '/' && dir.back() != '#')) dir += '/';
    return dir;
}

// A folder and a file name joined as the library joins them in the user's
// and the system's folders: an empty folder leaves the name as it is.
inline std::string joined(const std::string& dir, const std::string& file) {
    return dir.empty() || dir.back() == '/' ? dir + file : dir + '/' + file;
}
