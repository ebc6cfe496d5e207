// What Sgprobe's tests share: the fixtures, a fresh kit with the program's dialog registered and
// the space-group table loaded, in a working folder of the test's own.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "kit/offscreen.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "resources/sgprobe/dialogs.h"
#include "tools/sgprobe/settings.h"

namespace sgprobe_test {

inline std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }

inline std::vector<std::string> Fixture_Lines(const std::string& name)
{
    std::vector<std::string> lines;
    bremtok::sgprobe::Read_Text_Lines(Fixture(name), lines);
    return lines;
}

// The fixture's lines without its comment lines ("#"), split into words.
inline std::vector<std::vector<std::string>> Fixture_Rows(const std::string& name)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Fixture_Lines(name)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> words;
        std::string w;
        bool quoted = false;
        for (const char c : line + " ") {
            if (c == '\'') quoted = !quoted;
            else if (c == ' ' && !quoted) {
                if (!w.empty()) words.push_back(w);
                w.clear();
            } else w += c;
        }
        rows.push_back(words);
    }
    return rows;
}

class Session {
public:
    explicit Session(const std::string& name) : dir_(name)
    {
        kit_tests::Use_Offscreen_Platform();
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        kit::Register_Dialogs(bremtok::resources::sgprobe::Dialogs);
        halvane::symtab::Load_SpaceGroup_Table();
    }
    ~Session() { kit::script::Reset(); }
    const std::filesystem::path& Path() const { return dir_.path(); }

private:
    bremtok_test::Work_Dir dir_;
};

using kit::script::Box_Texts;

// The damage values of the reader tables: NaN, Inf, +-1e308, 2147483648, a word and nothing.
inline const std::vector<std::string> Damage_Values = {"NaN", "Inf", "1e308", "-1e308", "2147483648", "x", ""};

// The blank-separated words of a line.
inline std::vector<std::string> Words_Of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The words joined by one blank, word k given value (left out when empty).
inline std::string With_Word(std::vector<std::string> words, std::size_t k, const std::string& value)
{
    words.at(k) = value;
    std::string line;
    for (const std::string& x : words)
        if (!x.empty()) line += (line.empty() ? "" : " ") + x;
    return line;
}

}  // namespace sgprobe_test
