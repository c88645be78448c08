#pragma once
// The settings store: sections of named text entries with defaults and
// comments, kept in a plain text file. The schema lives in code: register
// every entry (addEntry), then load, read, change, and the destructor saves.
#include <ostream>
#include <string>
#include <vector>

namespace vemo {

class ConfigEntry {
public:
    ConfigEntry(const std::string& name, const std::string& value, const std::string& comment);

    const std::string& getName() const { return name; }
    const std::string& getValue() const { return value; }
    void setValue(const std::string& newValue) { value = newValue; }
    void reset() { value = defaultValue; }
    // name = value [// comment], no line end.
    std::ostream& write(std::ostream& os) const;

private:
    std::string name;
    std::string value;
    std::string defaultValue;
    std::string comment;
};

class ConfigSection {
public:
    explicit ConfigSection(const std::string& name);

    const std::string& getName() const { return name; }
    bool addEntry(const std::string& entryName, const std::string& value, const std::string& comment);
    std::string getValue(const std::string& entryName) const;
    void setValue(const std::string& entryName, const std::string& value);
    void reset();
    void resetEntry(const std::string& entryName);
    // [name] and the entry lines, each with a line end.
    std::ostream& write(std::ostream& os) const;

private:
    ConfigEntry* find(const std::string& entryName);
    const ConfigEntry* find(const std::string& entryName) const;

    std::string name;
    std::vector<ConfigEntry> entries;
};

class ConfigFile {
public:
    ConfigFile();
    explicit ConfigFile(const std::string& fileName);
    ConfigFile(const std::string& fileName, const std::string& header);
    // Saves to the store's own file, unless nothing was ever registered.
    ~ConfigFile();

    const std::string& getFileName() const { return fileName; }
    void setFileName(const std::string& name) { fileName = name; }
    void setHeader(const std::string& text) { header = text; }

    bool addEntry(const std::string& section, const std::string& name, const std::string& value,
                  const std::string& comment);
    bool addEntry(const std::string& section, const std::string& name, int value, const std::string& comment);
    std::string getString(const std::string& section, const std::string& name) const;
    int getInt(const std::string& section, const std::string& name) const;
    void setString(const std::string& section, const std::string& name, const std::string& value);
    void setInt(const std::string& section, const std::string& name, int value);
    void resetAll();
    void resetSection(const std::string& section);
    void resetEntry(const std::string& section, const std::string& name);

    // An empty name means the store's own file. Before the save replaces a
    // loaded file that held more than blank lines, comments, sections of
    // this store and entries, it copies the file aside (keepFileAside), once.
    bool load(const std::string& name);
    bool save(const std::string& name);

private:
    ConfigSection* find(const std::string& section);
    const ConfigSection* find(const std::string& section) const;
    void writeText(std::ostream& os, const std::string& target) const;

    std::string fileName;
    std::string header;
    std::vector<ConfigSection> sections;
    // The file last loaded, when it held lines the reader could not use.
    std::string partlyRead;
};

}  // namespace vemo
