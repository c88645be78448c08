#pragma once
// Folder and file names joined as the game library joins them where it
// looks for its own files (allegro.cfg, the synthesiser's patch set).
#include <cstddef>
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

// The first word of a name cut at its dots ("pf" of "pf.cfg").
inline std::string firstWord(const std::string& name) {
    const std::string::size_type from = name.find_first_not_of('.');
    if (from == std::string::npos) return "";
    return name.substr(from, name.find('.', from) - from);
}

// The library joins a folder and a file name of its own search in 1,024
// bytes: it keeps 1,022 bytes of a folder it is given, room for the slash
// it may add, and cuts the joined name at 1,023.
constexpr std::size_t SEARCH_NAME_BYTES = 1023;

// A folder named by a variable (ALLEGRO, ULTRADIR) as the library keeps it
// before it joins a file name to it.
inline std::string variableFolder(const std::string& value) {
    return asFolder(value.substr(0, SEARCH_NAME_BYTES - 1));
}

// The library's Unix system driver builds its names in the home folder in
// 256 bytes, and cuts them there.
constexpr std::size_t HOME_NAME_BYTES = 255;

// `file` in the home folder `home`, as that driver names it.
inline std::string inHome(const std::string& home, const std::string& file) {
    return joined(home.substr(0, 1023), file).substr(0, HOME_NAME_BYTES);
}

// The hidden rc file of the config file `file` ("~/.pfrc" of "pf.cfg").
inline std::string rcInHome(const std::string& home, const std::string& file) {
    return (asFolder(home.substr(0, HOME_NAME_BYTES - 1)) + "." + firstWord(file) + "rc").substr(0, HOME_NAME_BYTES);
}
