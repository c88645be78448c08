// readmepage README.md ReadMe.html: the README as a page a browser shows.
// It reads the little Markdown the README is written in: "#" headings,
// paragraphs, "- " lists whose items go on in indented lines, code blocks
// indented by four spaces, and `code` inside a line. Anything else is text.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A line's text with its `code` spans; a lone backtick stays as it is.
std::string inline_(const std::string& text)
{
    std::string out;
    std::string::size_type at = 0;
    while (at < text.size()) {
        const std::string::size_type open = text.find('`', at);
        const std::string::size_type close = open == std::string::npos ? open : text.find('`', open + 1);
        if (close == std::string::npos) {
            out += escaped(text.substr(at));
            break;
        }
        out += escaped(text.substr(at, open - at)) + "<code>" + escaped(text.substr(open + 1, close - open - 1)) +
               "</code>";
        at = close + 1;
    }
    return out;
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

std::string trimmed(const std::string& line)
{
    const std::string::size_type from = line.find_first_not_of(" \t");
    if (from == std::string::npos)
        return "";
    return line.substr(from, line.find_last_not_of(" \t") + 1 - from);
}

// The heading level of a line ("## x" is 2), 0 for none.
int headingLevel(const std::string& line)
{
    std::string::size_type n = 0;
    while (n < line.size() && line[n] == '#')
        ++n;
    return n >= 1 && n <= 6 && n < line.size() && line[n] == ' ' ? int(n) : 0;
}

bool listItem(const std::string& line) { return line.rfind("- ", 0) == 0; }
bool codeLine(const std::string& line) { return line.rfind("    ", 0) == 0; }

class Page {
public:
    explicit Page(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    std::string body()
    {
        while (at_ < lines_.size()) {
            const std::string& line = lines_[at_];
            if (blank(line))
                ++at_;
            else if (headingLevel(line))
                heading();
            else if (codeLine(line))
                code();
            else if (listItem(line))
                list();
            else
                paragraph();
        }
        return out_.str();
    }
    const std::string& title() const { return title_; }

private:
    void heading()
    {
        const std::string& line = lines_[at_++];
        const int level = headingLevel(line);
        const std::string text = trimmed(line.substr(level));
        if (title_.empty())
            title_ = text;
        out_ << "<h" << level << ">" << inline_(text) << "</h" << level << ">\n";
    }

    // Up to the first line that is neither indented nor blank; blank lines
    // inside stay, those at its end go.
    void code()
    {
        std::vector<std::string> kept;
        while (at_ < lines_.size() && (codeLine(lines_[at_]) || blank(lines_[at_])))
            kept.push_back(blank(lines_[at_]) ? "" : lines_[at_].substr(4)), ++at_;
        while (!kept.empty() && kept.back().empty())
            kept.pop_back();
        out_ << "<pre><code>";
        for (std::size_t i = 0; i < kept.size(); ++i)
            out_ << (i ? "\n" : "") << escaped(kept[i]);
        out_ << "</code></pre>\n";
    }

    void list()
    {
        out_ << "<ul>\n";
        while (at_ < lines_.size() && listItem(lines_[at_])) {
            std::string text = lines_[at_++].substr(2);
            while (at_ < lines_.size() && !blank(lines_[at_]) && !listItem(lines_[at_]) &&
                   lines_[at_].rfind("  ", 0) == 0)
                text += " " + trimmed(lines_[at_++]);
            out_ << "<li>" << inline_(trimmed(text)) << "</li>\n";
        }
        out_ << "</ul>\n";
    }

    void paragraph()
    {
        std::string text;
        while (at_ < lines_.size() && !blank(lines_[at_]) && !headingLevel(lines_[at_]) && !listItem(lines_[at_]))
            text += (text.empty() ? "" : " ") + trimmed(lines_[at_++]);
        out_ << "<p>" << inline_(text) << "</p>\n";
    }

    std::vector<std::string> lines_;
    std::size_t at_ = 0;
    std::ostringstream out_;
    std::string title_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: readmepage README.md ReadMe.html\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "readmepage: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    Page page(lines);
    const std::string body = page.body();
    // Written whole to a new name first, so that a failed build leaves no
    // half page that the next build would take as made.
    const std::string made = std::string(argv[2]) + ".new";
    {
        std::ofstream out(made, std::ios::binary);
        out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << escaped(page.title())
            << "</title>\n"
            << "<style>body{max-width:46em;margin:2em auto;padding:0 1em;font-family:sans-serif;line-height:1.45}"
               "pre{background:#f3f3f3;padding:.6em 1em}code{font-family:monospace}</style>\n"
            << "</head>\n<body>\n"
            << body << "</body>\n</html>\n";
        out.close();
        if (!out) {
            std::cerr << "readmepage: cannot write " << made << "\n";
            std::remove(made.c_str());
            return 1;
        }
    }
    if (std::rename(made.c_str(), argv[2]) != 0) {
        std::cerr << "readmepage: cannot write " << argv[2] << "\n";
        std::remove(made.c_str());
        return 1;
    }
    return 0;
}
