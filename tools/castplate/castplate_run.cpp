// Castplate's run: names, the .buf list, the reading of each magnetic CIF file and its
// template, and the console lines that report them.
#include "tools/castplate/castplate_run.h"

#include <algorithm>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/magnetic_listing.h"
#include "tools/castplate/pcr_template.h"

namespace bremtok::castplate {
namespace {

namespace io = halvane::io;
namespace text = halvane::text;

// Turns one magnetic CIF file, or each file named in a list, into a control-file template, and
// reports every step on the console. Run_Castplate chooses between the two cases, Names_From
// derives the file names, and Treat_Mcif_File reads, checks and writes. One Castplate_State passes
// through all files of a run: it holds the data last read and gathers the failures from which the
// exit status is made. A failure in one file ends only that file's treatment, and the list goes
// on.
void Say(std::string_view line) { io::Write_Record(io::Console_Out, line); }

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

}  // namespace

// Names are taken whole: cut to a length, a long one would name another file.
Mcif_Names Names_From(std::string_view t)
{
    Mcif_Names n;
    const std::size_t k = t.find(".mcif");
    // The name is cut at the first ".mcif". Both "abc" and "abc.mcif" give the input "abc.mcif",
    // the code "abc" and the output "abc.pcr".
    if (k != std::string_view::npos) {
        n.mcif = Trim(t);
        n.code = std::string(t.substr(0, k));
    } else {
        n.mcif = Trim(t) + ".mcif";
        n.code = std::string(t);
    }
    n.pcr = Trim(n.code) + ".pcr";
    return n;
}

std::vector<std::string> List_From_Lines(std::span<const std::string> lines)
{
    std::vector<std::string> names;
    for (const auto& l : lines) {
        // Lines beyond Max_List_Names are dropped without a message here.
        if (names.size() == Max_List_Names) break;
        names.push_back(l);
    }
    return names;
}

// Returns an empty text on success, otherwise the reason for the refusal. The names are cleared
// first, so a refused list leaves none from an earlier call.
std::string Read_Mcif_List(std::string_view file_name, std::vector<std::string>& names)
{
    names.clear();
    if (std::string why = io::File_Reading_Problem(file_name); !why.empty()) return why;
    halvane::reading::Text_File list;
    if (std::string refusal = halvane::reading::Read_Text_File(file_name, list); !refusal.empty()) return refusal;
    names = List_From_Lines(list.lines);
    // A last name without its line end is taken as written, and said.
    if (list.unended && names.size() == list.lines.size() && !text::Is_Blank(list.lines.back()))
        Say(" => " + halvane::reading::Unended_Line_Warning(file_name, static_cast<int>(list.lines.size())));
    return {};
}

void Treat_Mcif_File(const Mcif_Names& names, Castplate_State& s)
{
    namespace mag = halvane::magnetic;
    const std::string name = Trim(names.mcif);
    // The error state is shared between files, so it is cleared here to keep one file's failure
    // from being charged to the next.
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
    halvane::structure_files::Write_Structure_File_Warning(io::Console_Out);
    halvane::symmetry::Write_Magnetic_Group_Info(s.group, io::Console_Out, true);

    // The instrument values are read again for every file: a refused file writes no template.
    Pcr_Instrument instrument;
    std::string warning;
    // This comes after the CIF has been accepted and before the output is opened, so a refused
    // instrument file leaves the template's file untouched. Such a file counts as unwritten, not
    // as bad.
    if (const std::string refusal = Read_Instrument_File(Instrument_File_Name, instrument, &warning); !refusal.empty()) {
        Say(" => The instrument file " + std::string(Instrument_File_Name) + " cannot be read: " + refusal);
        Say("    No PCR file has been written for " + name);
        ++s.unwritten;
        return;
    }
    if (!warning.empty()) Say(" => " + warning);
    const std::string pcr = Trim(names.pcr);
    const int u = io::Lowest_Free_Unit();
    // The unit is tested first, so no open is tried on a negative number. Either failure gives the
    // same message and counts the file as unwritten.
    if (u < 0 || io::Open_Whole_File(u, pcr) != 0) {
        Say(" => " + io::Write_Failure_Message(pcr));
        ++s.unwritten;
        return;
    }
    Write_Mag_Pcr_Template(names.code, u, s.cell, s.group, s.atoms, instrument);
    // The close is checked as well as the open, because a failed write may show only when the unit
    // is closed.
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
    const std::string& arg = args[0];
    Castplate_State s;
    // The text ".buf" anywhere in the first argument makes it a list: "list.buf" is read for
    // names, while "code" is treated as a single CIF. Further arguments are not used.
    if (arg.find(".buf") == std::string::npos) {
        Treat_Mcif_File(Names_From(arg), s);
    } else {
        std::vector<std::string> list;
        if (const std::string refusal = Read_Mcif_List(Trim(arg), list); !refusal.empty()) {
            Say(" => " + refusal);
            return 1;
        }
        for (const auto& t : list) {
            const Mcif_Names names = Names_From(t);
            Say(" => Treating file: " + Trim(names.mcif));
            Treat_Mcif_File(names, s);
        }
        // The total counts the names taken from the list, whether or not they succeeded. With
        // three names, one unreadable CIF and one failed write, it prints 3 treated and 1 bad.
        io::Write_Formatted(io::Console_Out, "(a,i4)",
                            {" => The total number of treated files is: ", static_cast<int>(list.size())});
        if (!s.bad_files.empty()) {
            io::Write_Formatted(io::Console_Out, "(a,i4)",
                                {" => The number of bad files is: ", static_cast<int>(s.bad_files.size())});
            for (std::size_t k = 0; k < s.bad_files.size(); ++k)
                io::Write_Formatted(io::Console_Out, "(i4,a)", {static_cast<int>(k + 1), "   " + s.bad_files[k]});
        }
    }
    // Unwritten templates are not in the printed bad count, but they too make the status 1.
    return s.bad_files.empty() && s.unwritten == 0 ? 0 : 1;
}

}  // namespace bremtok::castplate
