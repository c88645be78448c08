// The page the help text sends a player to: beside the game, under the name
// the help text gives, holding what README.md says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "main/commandline.h"

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The words of a text with its runs of white space made one space.
std::string words(const std::string& text)
{
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// The text of a piece of the page as a browser reads it: without the tags,
// the entities read, its white space as it stands.
std::string untagged(const std::string& html)
{
    std::string text;
    bool inTag = false;
    for (const char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (std::string::size_type at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
            text.replace(at, entity.size(), c), at += c.size();
    }
    return text;
}

// What a browser shows of the page's body, as words.
std::string shownText(const std::string& html)
{
    const std::string::size_type from = html.find("<body>");
    return words(untagged(html.substr(from == std::string::npos ? 0 : from)));
}

// The marks of code spans are not shown; what they hold is.
std::string withoutCodeMarks(const std::string& text)
{
    std::string plain;
    for (const char c : text)
        if (c != '`')
            plain += c;
    return plain;
}

// The contents of every `tag` element of the page, in order.
std::vector<std::string> elements(const std::string& html, const std::string& tag)
{
    std::vector<std::string> found;
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    for (std::string::size_type at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
        at += open.size();
        const std::string::size_type end = html.find(close, at);
        if (end == std::string::npos)
            break;
        found.push_back(html.substr(at, end - at));
        at = end;
    }
    return found;
}

// The page named in the help text: its last word that ends in ".html".
std::string pageNamedInHelp()
{
    const std::string help = commandLineHelpText;
    const std::string::size_type end = help.rfind(".html");
    if (end == std::string::npos)
        return "";
    const std::string::size_type start = help.find_last_of(" \t\n", end);
    return help.substr(start + 1, end + 5 - start - 1);
}

}  // namespace

TEST(ReadMePage, TheHelpTextNamesThePageBesideTheGame)
{
    const std::string name = pageNamedInHelp();
    EXPECT_EQ(name, "ReadMe.html");
    const std::filesystem::path dir = TARNIX_RUNTIME_DIR;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "tarnix"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / name)) << (dir / name) << " is missing";
}

TEST(ReadMePage, HoldsEveryHeadingAndLineOfTheReadMe)
{
    const std::string page = readFile(std::string(TARNIX_RUNTIME_DIR) + "/ReadMe.html");
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("<title>Tarnix</title>"), std::string::npos);
    const std::string shown = shownText(page);
    std::istringstream readme(readFile(std::string(TARNIX_SOURCE_DIR) + "/README.md"));
    int headings = 0, lines = 0;
    for (std::string line; std::getline(readme, line);) {
        std::string text = words(line);
        if (text.empty())
            continue;
        SCOPED_TRACE(line);
        std::string::size_type level = 0;
        while (level < text.size() && text[level] == '#')
            ++level;
        if (level > 0) {
            // A heading is a heading of its level on the page.
            const std::string tag = "h" + std::to_string(level);
            EXPECT_NE(page.find("<" + tag + ">" + text.substr(level + 1) + "</" + tag + ">"), std::string::npos);
            ++headings;
            continue;
        }
        if (text.rfind("- ", 0) == 0)
            text.erase(0, 2);
        EXPECT_NE(shown.find(withoutCodeMarks(text)), std::string::npos);
        ++lines;
    }
    EXPECT_GT(headings, 0);
    EXPECT_GT(lines, 0);
}

// Each item of a list, with the indented lines that go on with it, is one
// item on the page, and each block of commands one preformatted block, line
// for line.
TEST(ReadMePage, KeepsTheReadMesListItemsAndCommandBlocksWhole)
{
    const std::string page = readFile(std::string(TARNIX_RUNTIME_DIR) + "/ReadMe.html");
    std::istringstream readme(readFile(std::string(TARNIX_SOURCE_DIR) + "/README.md"));
    std::vector<std::string> items, commands;
    bool inItem = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("- ", 0) == 0) {
            items.push_back(words(withoutCodeMarks(line.substr(2))));
            inItem = true;
        } else if (inItem && line.rfind("  ", 0) == 0 && !words(line).empty()) {
            items.back() += " " + words(withoutCodeMarks(line));
        } else {
            inItem = false;
            if (line.rfind("    ", 0) == 0)
                commands.push_back(line.substr(4));
        }
    }
    ASSERT_FALSE(items.empty());
    ASSERT_FALSE(commands.empty());
    std::vector<std::string> pageItems, pageCommands;
    for (const std::string& item : elements(page, "li"))
        pageItems.push_back(shownText(item));
    for (const std::string& block : elements(page, "pre")) {
        std::istringstream lines(untagged(block));
        for (std::string line; std::getline(lines, line);)
            pageCommands.push_back(line);
    }
    EXPECT_EQ(pageItems, items);
    EXPECT_EQ(pageCommands, commands);
}
