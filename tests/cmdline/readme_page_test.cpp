// The page the help text sends a player to: beside the game, under the name
// the help text gives, holding what README.md says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/commandline.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The words of a text with its runs of white space made one space.
std::string words(const std::string& text) {
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// What a browser shows of the page's body: its text without the tags, the
// entities read.
std::string shownText(const std::string& html) {
    const std::string::size_type from = html.find("<body>");
    std::string text;
    bool inTag = false;
    for (std::string::size_type i = from == std::string::npos ? 0 : from; i < html.size(); ++i) {
        if (html[i] == '<') inTag = true;
        else if (html[i] == '>') inTag = false;
        else if (!inTag) text += html[i];
    }
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (std::string::size_type at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
            text.replace(at, entity.size(), c), at += c.size();
    }
    return words(text);
}

// The page named in the help text: its last word that ends in ".html".
std::string pageNamedInHelp() {
    const std::string help = commandLineHelpText;
    const std::string::size_type end = help.rfind(".html");
    if (end == std::string::npos) return "";
    const std::string::size_type start = help.find_last_of(" \t\n", end);
    return help.substr(start + 1, end + 5 - start - 1);
}

}  // namespace

TEST(ReadMePage, TheHelpTextNamesThePageBesideTheGame) {
    const std::string name = pageNamedInHelp();
    EXPECT_EQ(name, "ReadMe.html");
    const std::filesystem::path dir = TARNIX_RUNTIME_DIR;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "tarnix"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / name)) << (dir / name) << " is missing";
}

TEST(ReadMePage, HoldsEveryHeadingAndLineOfTheReadMe) {
    const std::string page = readFile(std::string(TARNIX_RUNTIME_DIR) + "/ReadMe.html");
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("<title>Tarnix</title>"), std::string::npos);
    const std::string shown = shownText(page);
    std::istringstream readme(readFile(std::string(TARNIX_SOURCE_DIR) + "/README.md"));
    int headings = 0, lines = 0;
    for (std::string line; std::getline(readme, line);) {
        std::string text = words(line);
        if (text.empty()) continue;
        SCOPED_TRACE(line);
        std::string::size_type level = 0;
        while (level < text.size() && text[level] == '#') ++level;
        if (level > 0) {
            // A heading is a heading of its level on the page.
            const std::string tag = "h" + std::to_string(level);
            EXPECT_NE(page.find("<" + tag + ">" + text.substr(level + 1) + "</" + tag + ">"), std::string::npos);
            ++headings;
            continue;
        }
        if (text.rfind("- ", 0) == 0) text.erase(0, 2);
        // The marks of code spans are not shown; what they hold is.
        std::string plain;
        for (const char c : text)
            if (c != '`') plain += c;
        EXPECT_NE(shown.find(plain), std::string::npos);
        ++lines;
    }
    EXPECT_GT(headings, 0);
    EXPECT_GT(lines, 0);
}
