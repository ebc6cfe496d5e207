// The command line and the .buf list of Phasemill.
#include "tools/phasemill/file_list.h"

#include <algorithm>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok::phasemill {

namespace io = halvane::io;

namespace {

std::string Cut_Name(std::string_view s)
{
    std::string n(s.substr(0, std::min(s.size(), Name_Length)));
    n.erase(n.find_last_not_of(' ') + 1);
    return n;
}

}  // namespace

bool Take_First_Argument(std::string_view argument, Phasemill_State& s)
{
    const std::string arg = Cut_Name(argument);
    std::size_t i = arg.find(".buf");
    s.List_Mode = i != std::string::npos;
    if (!s.List_Mode) i = arg.find(".cif");
    if (i == std::string::npos) return false;
    s.File_List[0] = arg;
    s.Stem = arg.substr(0, i);
    if (s.List_Mode) {
        s.Source_Name = arg;
    } else {
        s.File_List[1] = arg;
        s.Phase_Count = 1;
        s.Source_Name = s.Stem;
    }
    return true;
}

bool Read_File_List(const std::string& list_name, Phasemill_State& s)
{
    const int u = io::Lowest_Free_Unit();
    if (u < 0 || io::Open_Unit(u, list_name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return false;
    s.Phase_Count = 0;
    std::string line;
    while (s.Phase_Count < Max_Phases && io::Read_Record(u, line) == 0) {
        const int k = ++s.Phase_Count;
        s.File_List[static_cast<std::size_t>(k)] = Cut_Name(line);
        io::Write_Formatted(io::Console_Out, "(a,i3,a,a)",
                            {" => Phase #", k, "  file: ", s.File_List[static_cast<std::size_t>(k)]});
    }
    io::Write_Formatted(io::Console_Out, "(a,i3)", {" => TOTAL number of phases: ", s.Phase_Count});
    io::Close_Unit(u);
    return true;
}

bool Take_Resolution_Arguments(const std::vector<std::string>& words, Phasemill_State& s)
{
    s.Resolution_Kind = 0;
    s.Resolution_File_Name.clear();
    if (words.size() < 2) return true;
    const std::string text = Cut_Name(words[1]);
    if (words.size() > 2) s.Resolution_File_Name = Cut_Name(words[2]);
    int kind = 0;
    if (io::Read_List_Internal(text, {kind}) != 0) return false;
    s.Resolution_Kind = kind;
    return true;
}

}  // namespace bremtok::phasemill
