#pragma once
// Taking file names apart and resolving them beside the executable. '/' is
// the only separator; a backslash is an ordinary character.
#include <string>

namespace vemo {

// The part after the last '/', or the whole path.
std::string getFileName(const std::string& path);
// The part up to and including the last '/', or "".
std::string getPath(const std::string& path);
// The path without `extension` when it ends with it (letters compared without
// regard to case), reduced to the part after the last '/'.
std::string getBaseName(std::string path, std::string extension);
// The name resolved against the executable's directory: leading "../" climb
// it (too many fail an assertion); "", "X:/..", "X:\.." and "/..." are
// absolute and returned unchanged.
std::string fixFileName(const std::string& fileName);

}  // namespace vemo
