// Fuzz target: Latview's settings file (Last_Directories over its lines).
// Input: the file's lines. Every value is taken from a lastd line, in order, left-adjusted with
// no trailing blank, from its whole line (a deep folder is kept whole); the file written back
// from the last value gives that value again.
//
// Damage table: Latview's settings file (latv.set)
//   run: latview_settings_read latv.set
//   fixture: latview_settings
//   damage: latv.set
//   kept: defaults
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "recipview/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    for (std::string_view line : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) lines.emplace_back(line);
    const std::vector<std::string> values = bremtok::latview::Last_Directories(lines);
    bremtok_fuzz::Check(values.size() <= lines.size(), "more values than lines");
    for (const std::string& v : values) {
        bool in_a_line = v.empty();
        for (std::size_t i = 0; i < lines.size() && !in_a_line; ++i) in_a_line = lines[i].find(v) != std::string::npos;
        bremtok_fuzz::Check(in_a_line, "a value that is in no line");
        bremtok_fuzz::Check(v.empty() || (v.front() != ' ' && v.back() != ' '), "a value with blanks around it");
    }
    if (!values.empty() && !values.back().empty() && values.back().find_first_of("\r\n") == std::string::npos) {
        const std::vector<std::string> written = {"! Last Working Directory ", "  LastDirectory = " + values.back(), "   "};
        const std::vector<std::string> again = bremtok::latview::Last_Directories(written);
        bremtok_fuzz::Check(again.size() == 1 && again[0] == values.back(), "the written file reads back another value");
    }
    return 0;
}
