/*
 * Splits paths at their last '/' and resolves relative file names against the folder of the
 * executable, whose name comes from the Application record.
 */
#include "file.h"

#include "Application.h"
#include "LogFile.h"
#include "stringutil.h"

namespace vemo {

std::string getFileName(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string getPath(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string getBaseName(std::string path, std::string extension)
{
    // Example: getBaseName("data/Save.DAT", ".dat") gives "Save". An empty extension removes
    // nothing.
    if (path.size() >= extension.size() && toLower(path.substr(path.size() - extension.size())) == toLower(extension))
        path.erase(path.size() - extension.size());
    return getFileName(path);
}

namespace {

bool isDriveAbsolute(const std::string& name)
{
    // A third character is required, so "C:" alone counts as relative.
    return name.size() > 2 && name[1] == ':' && (name[2] == '/' || name[2] == '\\');
}

}  // namespace

std::string fixFileName(const std::string& fileName)
{
    // A leading '/' is the Linux form of an absolute name: "-m /tmp/a.dat"
    // means /tmp/a.dat, not a file below the game's folder.
    if (fileName.empty() || isDriveAbsolute(fileName) || fileName[0] == '/')
        return fileName;

    std::string directory = getPath(Application::instance().getExeFileName());
    std::string name = fileName;
    // Each "../" drops the last folder. With "/opt/g/" and "../a", rfind starts before the
    // trailing slash, finds index 4 and leaves "/opt/a".
    while (name.compare(0, 3, "../") == 0) {
        name.erase(0, 3);
        const std::string::size_type pos =
            directory.size() < 2 ? std::string::npos : directory.rfind('/', directory.size() - 2);
        // A directory of "/" or "" has no folder left to drop, so the assertion throws
        // ExceptionBase.
        VEMO_ASSERT_AT(pos != std::string::npos, "src/file:78", "Too many '../' sequences in filename argument.");
        directory.erase(pos + 1);
    }
    return directory + name;
}

}  // namespace vemo
