// The Atomistic Calculations menu: the loaded structure, its listing and site multiplicities.
#include "tools/keltam/atomistics.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/words.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "tools/keltam/menus.h"

namespace bremtok::keltam {

namespace text = halvane::text;
namespace io = halvane::io;
namespace sym = halvane::symmetry;
namespace files = halvane::structure_files;

namespace {

// Console tools around one loaded crystal structure, plus a multiplicity calculator that needs no
// structure. Reading fills a fresh record, adds its charge totals and only then replaces the
// shared Structure and sets Structure_Loaded, which the listing tool tests before it shows
// anything. The multiplicity tool works from a space group and positions typed by the user. In the
// reading and position prompts a blank answer is the way back, and unusable input leads to another
// prompt.
std::string File_Name(256, ' ');
std::string Position_Text(30, ' ');

}  // namespace

// Starts from zero, so it can be run again on the same record. Atom multiplicities must already be
// filled in: four atoms of charge +1 and four of -1 per cell give 4 and 4, the negative total
// being kept as a magnitude.
void Set_Charge_Totals(Loaded_Structure& s)
{
    s.Total_Positive_Charge = 0.0f;
    s.Total_Negative_Charge = 0.0f;
    for (int i = 0; i < s.Atomistic_Atoms.Num_Atoms && i < static_cast<int>(s.Atomistic_Atoms.Atoms.size()); ++i) {
        const auto& a = s.Atomistic_Atoms.Atoms[static_cast<std::size_t>(i)];
        // A neutral atom takes the else branch and adds 0.
        if (a.Charge > 0.01f) s.Total_Positive_Charge += static_cast<float>(a.Mult) * a.Charge;
        else s.Total_Negative_Charge += static_cast<float>(a.Mult) * std::abs(a.Charge);
    }
}

void Atomistics_Menu(Console& con)
{
    static constexpr std::array<std::string_view, 14> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Atomistic Calculations ",
        " ==============================", " ", " ", " [0] Back...", " ",
        " [1] Multiplicity of an atom position", " [2] Read a KVF or CIF file to load a crystal structure",
        " [3] Show current structure information",
        " [4] Calculate Ionic Dipolar moment & polarisation of a symmetrized single unit cell", " "};
    // The tools stand in the order of the screen's items [1] to [4]; an item added or moved in one
    // list must be added or moved in the other.
    static constexpr std::array<Menu_Tool, 4> tools{Site_Multiplicity_Tool, Read_Structure_Tool, Show_Structure_Tool,
                                               Ionic_Polarisation_Tool};
    Run_Menu(con, screen, tools);
}

// Two nested loops: the outer one asks for a space group, the inner one for any number of
// positions in that group. A blank position goes back to the group prompt, and leaving that prompt
// ends the tool.
void Site_Multiplicity_Tool(Console& con)
{
    static constexpr std::array<std::string_view, 7> group_screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Space Groups Information ",
        " ================================", " ", " "};
    static constexpr std::array<std::string_view, 7> position_screen{
        " ", "       GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Multiplicity and Occupancy of Position ",
        "   ===========================================", " ", " "};
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, group_screen);
        const Entry e = Enter_Space_Group(con, " Space Group (HM/Hall/Num): ", 30, spg);
        if (e == Entry::Leave) return;
        // No usable group was given, so the screen is shown again and the positions are not
        // reached.
        if (e == Entry::Again) continue;
        for (;;) {
            Show_Screen(con, position_screen);
            Position_Text = con.Ask_Text(" Position: ", 30);
            if (text::Is_Blank(Position_Text)) break;
            std::array<float, 15> values{};
            std::array<int, 15> ivalues{};
            int n = 0;
            halvane::strings::GETNUM(text::Adjust_Left(Position_Text), values, ivalues, n);
            // A position needs exactly three numbers; with any other count the question is put
            // again without a message.
            if (n != 3) continue;
            const int m = sym::Get_Site_Multiplicity({values[0], values[1], values[2]}, spg);
            // The site's multiplicity over that of the general position. Both are converted first,
            // since integer division would give 0 for each special position: 4 of 192 shows as
            // 0.0208.
            const float occupancy = static_cast<float>(m) / static_cast<float>(spg.Multiplicity);
            con.Free(" ");
            con.Line(io::Format("(a,i4,a,f7.4)",
                                {" Multiplicity: ", m, "     Occupancy(SHELX/Bremtok) proportional to: ", occupancy}));
            con.Pause();
        }
    }
}

// Repeats until a file has been read or the answer is blank. Each failure shows its reason, pauses
// and asks again.
void Read_Structure_Tool(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Atomistic Calculations ",
        " ================================", " Reading a KVF or CIF file ...", " "};
    for (;;) {
        Show_Screen(con, screen);
        File_Name = con.Ask_Text(" => Enter the full name of the file: ", 256);
        if (text::Is_Blank(File_Name)) return;
        const std::string name(text::Trimmed(text::Adjust_Left(File_Name)));
        std::string_view mode;
        // The match is case-sensitive and looks anywhere in the name, with .cif tried first, so a
        // name holding both endings is read as CIF.
        if (name.find(".cif") != std::string::npos) mode = "CIF";
        else if (name.find(".kvf") != std::string::npos) mode = "KVF";
        else {
            con.Line(" => Illegal File name: " + name);
            con.Pause();
            continue;
        }
        std::error_code ec;
        // With the error code argument a failed lookup does not throw; it returns false and is
        // reported like a missing file.
        if (!std::filesystem::exists(name, ec)) {
            con.Line(" => File: " + name + "  does not exist!");
            con.Pause();
            continue;
        }
        // Read into fresh records: a failed read leaves the loaded structure as it was.
        Loaded_Structure fresh;
        files::Read_Structure_File(name, fresh.Atomistic_Cell, fresh.Atomistic_SpG, fresh.Atomistic_Atoms, mode);
        if (files::Structure_File_Error) {
            con.Line(files::Structure_File_Message.trimmed());
            con.Pause();
            continue;
        }
        con.Line(" => File: " + name + " successfully read!");
        // The totals are worked out on the fresh record, so the shared structure never holds new
        // atoms beside old charges.
        Set_Charge_Totals(fresh);
        // The record is moved in whole and the flag set after it; fresh must not be used past this
        // point.
        Structure = std::move(fresh);
        Structure_Loaded = true;
        con.Pause();
        return;
    }
}

// Shows cell, space group and atoms as three pages, with a pause before each clearing of the
// screen so that a page can be read.
void Show_Structure_Tool(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "     Atomistic Calculations ",
        " ================================", " Showing Cell, Space Group and Atom positions ...", " "};
    Show_Screen(con, screen);
    // Before the first successful read Structure holds just default values, so there is nothing to
    // list.
    if (!Structure_Loaded) {
        con.Line(" => A CIF or KVF file must read before using this option! ");
        con.Pause();
        return;
    }
    con.Line("");
    con.Line(" => UNIT CELL information: ");
    con.Line("");
    halvane::cells::Write_Crystal_Cell(Structure.Atomistic_Cell);
    con.Pause();
    con.Clear();
    con.Line("");
    con.Line(" => SPACE GROUP information: ");
    con.Line("");
    sym::Write_SpaceGroup_Info(Structure.Atomistic_SpG, std::nullopt, true);
    con.Pause();
    con.Clear();
    con.Line("");
    con.Line(" => ATOMS information: ");
    con.Line("");
    halvane::atoms::Write_Atom_List(Structure.Atomistic_Atoms, 1);
    con.Line("");
    con.Line(io::Format("(a,f8.4)", {" => Total positive charge per unit cell: ", Structure.Total_Positive_Charge}));
    // The total is stored as a magnitude and gets its sign here. Subtracting from 0 rather than
    // negating prints a total of zero without a minus sign, as 0 - 0 is +0 while negating 0 gives
    // -0.
    con.Line(io::Format("(a,f8.4)", {" => Total negative charge per unit cell: ", 0.0f - Structure.Total_Negative_Charge}));
    con.Line("");
    con.Pause();
}

}  // namespace bremtok::keltam
