#include "ConfigFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "Application.h"
#include "FileSave.h"
#include "LogFile.h"
#include "file.h"
#include "platform/platform.h"
#include "stringutil.h"

namespace vemo {

namespace {

// Lookups walk in creation order and take the first exact match; one body
// for the const and the changing lookups of sections and entries alike.
template <class Items>
auto findByName(Items& items, const std::string& name) -> decltype(&items[0])
{
    for (auto& item : items)
        if (item.getName() == name)
            return &item;
    return nullptr;
}

// Where the comment of a line starts, or npos. A line whose text starts with
// "//" is a comment line; elsewhere only a "//" after a blank or a tab starts
// a comment, and the last such one does, so that a value may hold "//" (a
// player's name, an address) and still read back whole.
std::string::size_type commentStart(const std::string& line)
{
    const std::string::size_type text = line.find_first_not_of(" \t");
    if (text != std::string::npos && line.compare(text, 2, "//") == 0)
        return text;
    for (std::string::size_type at = line.rfind("//"); at != std::string::npos && at > 0;
         at = line.rfind("//", at - 1)) {
        if (line[at - 1] == ' ' || line[at - 1] == '\t')
            return at;
        if (at == 1)
            break;
    }
    return std::string::npos;
}

// One line of a file written on any system: a line feed, a carriage return
// and line feed, or a lone carriage return (old Macs) ends it.
bool readLine(std::istream& in, std::string& line)
{
    line.clear();
    int c = in.get();
    if (c == std::char_traits<char>::eof())
        return false;
    for (; c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n')
            break;
        if (c == '\r') {
            if (in.peek() == '\n')
                in.get();
            break;
        }
        line += static_cast<char>(c);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- entries

ConfigEntry::ConfigEntry(const std::string& name, const std::string& value, const std::string& comment)
    : name(name), value(value), defaultValue(value), comment(comment)
{
}

std::ostream& ConfigEntry::write(std::ostream& os) const
{
    const std::string line = name + " = " + value;
    os << line;
    if (!comment.empty())
        os << " // " << comment;
    // A value the reader would take a comment from carries an empty comment
    // of its own after it: the reader cuts at that one and keeps the value.
    else if (commentStart(line) != std::string::npos)
        os << " //";
    return os;
}

// ---------------------------------------------------------------- sections

ConfigSection::ConfigSection(const std::string& name) : name(name) {}

ConfigEntry* ConfigSection::find(const std::string& entryName) { return findByName(entries, entryName); }

const ConfigEntry* ConfigSection::find(const std::string& entryName) const { return findByName(entries, entryName); }

bool ConfigSection::addEntry(const std::string& entryName, const std::string& value, const std::string& comment)
{
    if (find(entryName))
        return false;
    entries.emplace_back(entryName, value, comment);
    return true;
}

std::string ConfigSection::getValue(const std::string& entryName) const
{
    if (const ConfigEntry* entry = find(entryName))
        return entry->getValue();
    logError("Entry " + entryName + " not found. (src/ConfigFile:375)");
    return "entry n/a";
}

void ConfigSection::setValue(const std::string& entryName, const std::string& value)
{
    if (ConfigEntry* entry = find(entryName))
        entry->setValue(value);
    else
        logError("Entry " + entryName + " not found. (src/ConfigFile:393)");
}

void ConfigSection::reset()
{
    for (ConfigEntry& entry : entries)
        entry.reset();
}

void ConfigSection::resetEntry(const std::string& entryName)
{
    if (ConfigEntry* entry = find(entryName))
        entry->reset();
    else
        logError("Entry " + entryName + " not found. (src/ConfigFile:419)");
}

std::ostream& ConfigSection::write(std::ostream& os) const
{
    os << "[" << name << "]\n";
    for (const ConfigEntry& entry : entries)
        entry.write(os) << "\n";
    return os;
}

// ---------------------------------------------------------------- the store

// Every constructor touches the Application record, so a global store is
// destroyed - and saved - before the exit handler closes the log.
ConfigFile::ConfigFile() { Application::instance(); }

ConfigFile::ConfigFile(const std::string& fileName) : fileName(fileName) { Application::instance(); }

ConfigFile::ConfigFile(const std::string& fileName, const std::string& header) : fileName(fileName), header(header)
{
    Application::instance();
}

ConfigFile::~ConfigFile()
{
    // Nothing registered means the program stopped before it knew its
    // settings: the user's file must stay as it is.
    if (!sections.empty())
        save("");
}

ConfigSection* ConfigFile::find(const std::string& section) { return findByName(sections, section); }

const ConfigSection* ConfigFile::find(const std::string& section) const { return findByName(sections, section); }

bool ConfigFile::addEntry(const std::string& section, const std::string& name, const std::string& value,
                          const std::string& comment)
{
    if (ConfigSection* s = find(section))
        return s->addEntry(name, value, comment);
    sections.emplace_back(section);
    return sections.back().addEntry(name, value, comment);
}

bool ConfigFile::addEntry(const std::string& section, const std::string& name, int value, const std::string& comment)
{
    return addEntry(section, name, std::to_string(value), comment);
}

std::string ConfigFile::getString(const std::string& section, const std::string& name) const
{
    const ConfigSection* s = find(section);
    if (!s) {
        logError("Section " + section + " not found. (src/ConfigFile:123)");
        return "section n/a";
    }
    return s->getValue(name);
}

int ConfigFile::getInt(const std::string& section, const std::string& name) const
{
    const ConfigSection* s = find(section);
    if (!s) {
        logError("Section " + section + " not found. (src/ConfigFile:151)");
        return 0;
    }
    // Read as an input stream reads an int: a failed or out-of-range read is 0.
    std::istringstream in(s->getValue(name));
    int value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

void ConfigFile::setString(const std::string& section, const std::string& name, const std::string& value)
{
    ConfigSection* s = find(section);
    if (!s) {
        logError("Section " + section + " not found. (src/ConfigFile:169)");
        return;
    }
    s->setValue(name, value);
}

void ConfigFile::setInt(const std::string& section, const std::string& name, int value)
{
    setString(section, name, std::to_string(value));
}

void ConfigFile::resetAll()
{
    for (ConfigSection& s : sections)
        s.reset();
}

void ConfigFile::resetSection(const std::string& section)
{
    if (ConfigSection* s = find(section))
        s->reset();
    else
        logError("Section " + section + " not found. (src/ConfigFile:206)");
}

void ConfigFile::resetEntry(const std::string& section, const std::string& name)
{
    if (ConfigSection* s = find(section))
        s->resetEntry(name);
    else
        logError("Entry " + name + " not found. (src/ConfigFile:222)");
}

// ---------------------------------------------------------------- the file

void ConfigFile::writeText(std::ostream& os, const std::string& target) const
{
    if (header.empty())
        os << "// " << vemo::getFileName(target) << "\n";
    else
        os << "// " << replaceAll("\n", "\n// ", header) << "\n";
    for (const ConfigSection& s : sections) {
        os << "\n";
        s.write(os);
    }
}

bool ConfigFile::save(const std::string& name)
{
    const std::string target = name.empty() ? fileName : name;
    if (target.empty())
        return false;
    // What the player wrote that this store could not take in would be lost
    // to the new file: it goes on living in the copy.
    if (!partlyRead.empty() && (partlyRead == target || platform::sameFile(partlyRead, target))) {
        keepFileAside(partlyRead, vemo::getFileName(target), Aside::Copy);
        partlyRead.clear();
    }
    std::ostringstream text;
    writeText(text, target);
    const std::string content = text.str();
    const auto write = [&content](const std::string& path) {
        std::ofstream out(path.c_str(), std::ios::out | std::ios::trunc);
        out << content;
        out.close();
        return !out.fail();
    };
    const auto check = [&content](const std::string& path) {
        std::vector<unsigned char> bytes;
        std::string why;
        return platform::readRegularFile(path, bytes, why) && std::string(bytes.begin(), bytes.end()) == content;
    };
    if (saveFile(target, vemo::getFileName(target), write, check))
        return true;
    logError("Unable to write settings file " + target + ". (" + detail::sourcePlace(__FILE__, __LINE__) + ")");
    return false;
}

bool ConfigFile::load(const std::string& name)
{
    const std::string target = name.empty() ? fileName : name;
    if (platform::fileFacts(target).otherThanRegular())
        return false;
    std::ifstream in(target.c_str());
    if (!in.is_open())
        return false;
    std::string section;
    bool whole = true;
    for (std::string line; readLine(in, line);) {
        const std::string::size_type comment = commentStart(line);
        if (comment != std::string::npos)
            line.erase(comment);
        line = trim(line);
        if (line.empty())
            continue;
        // Only a line that starts with '[' names a section, so a value that
        // holds '[' (a player's name, say) reads back as written.
        if (line[0] == '[') {
            section = line.size() < 2 ? std::string() : line.substr(1, line.size() - 2);
            whole = whole && find(section) != nullptr;
            continue;
        }
        const std::string::size_type equals = line.find('=');
        whole = whole && equals != std::string::npos;
        if (equals == std::string::npos || section.empty())
            continue;
        setString(section, trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
    }
    if (!whole)
        partlyRead = target;
    else if (partlyRead == target)
        partlyRead.clear();
    return true;
}

}  // namespace vemo
