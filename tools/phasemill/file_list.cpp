// The command line and the .buf list of Phasemill.
#include "tools/phasemill/file_list.h"

#include <algorithm>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"

namespace bremtok::phasemill {

namespace io = halvane::io;
namespace reading = halvane::reading;

namespace {

// A name as given, trailing blanks off: never cut, which would name another file.
std::string Name_Of(std::string_view s)
{
    std::string n(s);
    n.erase(n.find_last_not_of(' ') + 1);
    return n;
}

}  // namespace

bool Take_First_Argument(std::string_view argument, Phasemill_State& s)
{
    const std::string arg = Name_Of(argument);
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

std::string Read_File_List(const std::string& list_name, Phasemill_State& s)
{
    // A list that does not open is named with the system's reason.
    if (std::string why = io::File_Reading_Problem(list_name); !why.empty()) return why;
    reading::Text_File list;
    if (std::string refusal = reading::Read_Text_File(list_name, list); !refusal.empty()) return refusal;
    s.Phase_Count = 0;
    for (const std::string& line : list.lines) {
        if (s.Phase_Count == Max_Phases) break;
        const int k = ++s.Phase_Count;
        s.File_List[static_cast<std::size_t>(k)] = Name_Of(line);
        io::Write_Formatted(io::Console_Out, "(a,i3,a,a)",
                            {" => Phase #", k, "  file: ", s.File_List[static_cast<std::size_t>(k)]});
    }
    io::Write_Formatted(io::Console_Out, "(a,i3)", {" => TOTAL number of phases: ", s.Phase_Count});
    // A last name without its line end is taken as written, and said.
    if (list.unended && static_cast<std::size_t>(s.Phase_Count) == list.lines.size() && !Name_Of(list.lines.back()).empty())
        io::Write_Record(io::Console_Out, " => " + reading::Unended_Line_Warning(list_name, s.Phase_Count));
    return {};
}

std::string Take_Resolution_Arguments(const std::vector<std::string>& words, Phasemill_State& s)
{
    s.Resolution_Kind = 0;
    s.Resolution_File_Name.clear();
    if (words.size() < 2) return {};
    if (words.size() > 2) s.Resolution_File_Name = Name_Of(words[2]);
    int kind = 0;
    if (std::string why = reading::Number_Problem(words[1], kind); !why.empty())
        return "argument 2 (irf): \"" + words[1] + "\" " + why;
    s.Resolution_Kind = kind;
    return {};
}

}  // namespace bremtok::phasemill
