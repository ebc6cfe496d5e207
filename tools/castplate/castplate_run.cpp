// Castplate's run: names, the .buf list, the reading of each magnetic CIF file and its
// template, and the console lines that report them.
#include "tools/castplate/castplate_run.h"

#include <algorithm>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"
#include "halvane/symmetry/magnetic_listing.h"
#include "tools/castplate/pcr_template.h"

namespace bremtok::castplate {
namespace {

namespace io = halvane::io;
namespace text = halvane::text;

void Say(std::string_view line) { io::Write_Record(io::Console_Out, line); }

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

std::string Cut(std::string_view s) { return std::string(s.substr(0, std::min(s.size(), Name_Length))); }

}  // namespace

Mcif_Names Names_From(std::string_view t0)
{
    const std::string t = Cut(t0);
    Mcif_Names n;
    const std::size_t k = t.find(".mcif");
    if (k != std::string::npos) {
        n.mcif = Trim(t);
        n.code = t.substr(0, k);
    } else {
        n.mcif = Cut(Trim(t) + ".mcif");
        n.code = t;
    }
    n.pcr = Cut(Trim(n.code) + ".pcr");
    return n;
}

std::vector<std::string> List_From_Lines(std::span<const std::string> lines)
{
    std::vector<std::string> names;
    for (const auto& l : lines) {
        if (names.size() == Max_List_Names) break;
        names.push_back(Cut(l));
    }
    return names;
}

bool Read_Mcif_List(std::string_view file_name, std::vector<std::string>& names)
{
    names.clear();
    const int u = io::Lowest_Free_Unit();
    if (u < 0 || io::Open_Unit(u, file_name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return false;
    std::vector<std::string> lines;
    std::string rec;
    while (lines.size() < Max_List_Names && io::Read_Record(u, rec) == 0) lines.push_back(rec);
    io::Close_Unit(u);
    names = List_From_Lines(lines);
    return true;
}

void Treat_Mcif_File(const Mcif_Names& names, Castplate_State& s)
{
    namespace mag = halvane::magnetic;
    const std::string name = Trim(names.mcif);
    mag::Clear_Magnetic_Error();
    Say(" => Reading Input mCIF file: " + name);
    // The reader keeps the cell of an earlier file when this one gives none.
    s.cell = halvane::cells::Cell_Type{};
    mag::Read_Magnetic_Cif(name, s.cell, s.group, s.atoms);
    // A file cut before its atom sites would give a control file of no atoms.
    if (!mag::Mag_Error && s.atoms.Num_Atoms <= 0) mag::Set_Magnetic_Error("The file " + name + " gives no atom site");
    if (mag::Mag_Error) {
        Say(" => Error found in treating the input mCIF file: " + name);
        Say(" => " + Trim(mag::Mag_Error_Message.str()));
        Say(" => Warning! Input mCIF file: " + name + " has not been treated properly!");
        Say("    No PCR file has been written for it");
        s.bad_files.push_back(name);
        return;
    }
    Say(" => Input mCIF file: " + name + " treated correctly!");
    halvane::symmetry::Write_Magnetic_Group_Info(s.group, io::Console_Out, true);

    const std::string pcr = Trim(names.pcr);
    const int u = io::Lowest_Free_Unit();
    if (u < 0 || io::Open_Whole_File(u, pcr) != 0) {
        Say(" => " + io::Write_Failure_Message(pcr));
        ++s.unwritten;
        return;
    }
    if (!Write_Mag_Pcr_Template(names.code, u, s.cell, s.group, s.atoms)) {
        Say(" => The instrument file " + std::string(Instrument_File_Name) +
            " cannot be read: the default instrument values are used");
        ++s.unwritten;
    }
    if (io::Close_Unit(u) != 0) {
        Say(" => " + io::Write_Failure_Message(pcr));
        ++s.unwritten;
    }
}

int Run_Castplate(std::span<const std::string> args)
{
    if (args.empty()) {
        Say(" => The program should be invoked with the name of an mCIF file or a buffer file!");
        return 1;
    }
    const std::string arg = Cut(args[0]);
    Castplate_State s;
    if (arg.find(".buf") == std::string::npos) {
        Treat_Mcif_File(Names_From(arg), s);
    } else {
        std::vector<std::string> list;
        if (!Read_Mcif_List(Trim(arg), list)) {
            Say(" => " + io::Cannot_Open_Message(Trim(arg)));
            return 1;
        }
        for (const auto& t : list) {
            const Mcif_Names names = Names_From(t);
            Say(" => Treating file: " + Trim(names.mcif));
            Treat_Mcif_File(names, s);
        }
        io::Write_Formatted(io::Console_Out, "(a,i4)",
                            {" => The total number of treated files is: ", static_cast<int>(list.size())});
        if (!s.bad_files.empty()) {
            io::Write_Formatted(io::Console_Out, "(a,i4)",
                                {" => The number of bad files is: ", static_cast<int>(s.bad_files.size())});
            for (std::size_t k = 0; k < s.bad_files.size(); ++k)
                io::Write_Formatted(io::Console_Out, "(i4,a)", {static_cast<int>(k + 1), "   " + s.bad_files[k]});
        }
    }
    return s.bad_files.empty() && s.unwritten == 0 ? 0 : 1;
}

}  // namespace bremtok::castplate
