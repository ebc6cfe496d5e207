// Test helper: the fenced blocks of a documentation page in their order, each with the info
// string of its opening fence ("text file=NAME", "sh run", ...) and its lines. A reader sees the
// lines only; the info string tells a test what the block is.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace bremtok_test {

struct Page_Block {
    std::string info;  // the opening fence's line after its backquotes
    std::string text;  // the lines up to the closing fence, each ending in a line end
};

// A fence may stand indented by up to three blanks (a block in a list item); its lines lose as
// many leading blanks as the opening fence has.
inline std::vector<Page_Block> Fenced_Blocks(const std::string& page)
{
    std::vector<Page_Block> blocks;
    std::istringstream in(page);
    bool open = false;
    std::size_t indent = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t blanks = std::min(line.find_first_not_of(' '), line.size());
        const bool fence = blanks <= 3 && line.compare(blanks, 3, "```") == 0;
        if (!open && fence) {
            blocks.push_back({line.substr(blanks + 3), ""});
            indent = blanks;
            open = true;
        } else if (open && fence) {
            open = false;
        } else if (open) {
            blocks.back().text += line.substr(std::min({indent, blanks, line.size()})) + "\n";
        }
    }
    return blocks;
}

// The value of the word "key=value" of an info string; empty when it has none.
inline std::string Info_Value(const std::string& info, const std::string& key)
{
    std::istringstream words(info);
    for (std::string w; words >> w;)
        if (w.rfind(key + "=", 0) == 0) return w.substr(key.size() + 1);
    return "";
}

}  // namespace bremtok_test
