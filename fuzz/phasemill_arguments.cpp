// Fuzz target: Phasemill's command line and .buf list (Take_First_Argument, Read_File_List,
// Take_Resolution_Arguments) and the extension rule of the phase import. Input: the first line
// holds the command-line words separated by tabs; the rest is the list file.
//
// Damage table: Phasemill's list of structure files (.buf)
//   run: Phasemill t.buf
//   fixture: phasemill_list
//   damage: t.buf
//   outputs: t.pcr
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/phasemill/file_list.h"
#include "tools/phasemill/phase_import.h"

namespace pm = bremtok::phasemill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = bremtok_fuzz::As_Text(data, size);
    const std::vector<std::string_view> lines = bremtok_fuzz::Lines(text);
    std::vector<std::string> words;
    const std::string_view first = bremtok_fuzz::Line(lines, 0);
    for (std::size_t start = 0; start <= first.size() && !first.empty();) {
        const std::size_t tab = first.find('\t', start);
        words.emplace_back(first.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    const std::string_view rest = bremtok_fuzz::After_Lines(text, 1);

    pm::Phasemill_State s;
    if (words.empty() || !pm::Take_First_Argument(words[0], s)) {
        bremtok_fuzz::Check(s.Phase_Count == 0 && s.File_List[0].empty(), "usage error left a state");
        return 0;
    }
    bremtok_fuzz::Check(s.File_List[0].size() <= words[0].size(), "argument longer than given");
    bremtok_fuzz::Check(s.File_List[0].compare(0, s.Stem.size(), s.Stem) == 0, "stem not a prefix of the argument");
    if (s.List_Mode) {
        // The echo goes nowhere; the list is the input's rest, in a file of its own.
        (void)halvane::io::Open_Unit(halvane::io::Console_Out, "/dev/null",
                               {halvane::io::Open_Status::Unknown, halvane::io::Open_Action::Write});
        const std::string list = bremtok_fuzz::Input_File(reinterpret_cast<const std::uint8_t*>(rest.data()),
                                                          rest.size(), ".buf") + ".buf";
        bremtok_fuzz::Check(pm::Read_File_List(list, s).empty() || s.Phase_Count == 0, "a refused list gave names");
        halvane::io::Close_Unit(halvane::io::Console_Out);
    } else {
        bremtok_fuzz::Check(s.Phase_Count == 1 && s.File_List[1] == s.File_List[0], "single mode without its file");
    }
    bremtok_fuzz::Check(s.Phase_Count >= 0 && s.Phase_Count <= pm::Max_Phases, "more than 16 phases");
    for (int k = 1; k <= s.Phase_Count; ++k) {
        const std::string& n = s.File_List[static_cast<std::size_t>(k)];
        bremtok_fuzz::Check(n.empty() || n.back() != ' ', "name not trimmed");
        const std::string_view mode = pm::Structure_Mode(n);
        bremtok_fuzz::Check(mode.empty() || mode == "kvf" || mode == "cif" || mode == "pcr" || mode == "shx",
                            "mode outside the table");
    }
    if (pm::Take_Resolution_Arguments(words, s).empty())
        bremtok_fuzz::Check(words.size() > 1 || s.Resolution_Kind == 0, "resolution kind without argument 2");
    return 0;
}
