// What the Spintab and Symview tests share: an answer text cut into its CR LF lines, the lines of
// a fixture file without its comments, and a click on the calculator's form served as its loop does.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"

namespace spintab_test {

// A click on a field of the dialog, and the first message of the kind wanted that it sent
// served as the program's loop serves it; for a modal dialog that opens, then, the message that
// ends it. The service's answer (false: the loop ends).
template <class Serve>
bool Click_And_Serve(int dialog, int field, int wanted, Serve&& serve, const kit::Message* then = nullptr)
{
    kit::script::Settle();
    kit::script::Click(dialog, field);
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m))
        if (kind == wanted) {
            if (then) kit::script::Queue(kit::Push_Button, *then);
            return serve(kind, m);
        }
    ADD_FAILURE() << "no message from " << field;
    return false;
}

inline std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 2;
    }
}

inline std::vector<std::vector<std::string>> Fixture_Rows(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::vector<std::string> words;
        std::string w;
        while (s >> w) words.push_back(w);
        rows.push_back(words);
    }
    return rows;
}

// The numbers of a listing line, in order.
inline std::vector<double> Numbers(const std::string& line)
{
    std::vector<double> v;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if ((c >= '0' && c <= '9') || ((c == '-' || c == '.') && i + 1 < line.size() && (std::isdigit(line[i + 1]) || line[i + 1] == '.'))) {
            std::size_t used = 0;
            v.push_back(std::stod(line.substr(i), &used));
            i += used;
        } else {
            ++i;
        }
    }
    return v;
}

}  // namespace spintab_test
