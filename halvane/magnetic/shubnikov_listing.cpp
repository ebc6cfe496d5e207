// Listing of a Shubnikov group, written line by line through the shared formatter.
#include "halvane/magnetic/shubnikov_listing.h"

#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/symmetry_elements.h"

namespace halvane::magnetic {
namespace {

// The centring entries two to a 100-character line, from the second vector on.
std::vector<std::string> Centring_Lines(const std::vector<math3d::Vec3_SP>& v, int n, bool denom9)
{
    // Starts with one blank line, so a group with a single centring vector still yields that line.
    std::vector<std::string> lines(1, std::string(100, ' '));
    for (int i = 2; i <= n && static_cast<std::size_t>(i) <= v.size(); ++i) {
        // A 40-character blank buffer for the vector text, whose padding is trimmed off before the
        // entry is formatted.
        std::string t(40, ' ');
        if (denom9) strings::Get_Vector_Text_Denom9(v[static_cast<std::size_t>(i - 1)], t);
        else strings::Get_Vector_Text_Denom24(v[static_cast<std::size_t>(i - 1)], t);
        std::string entry = io::Format("(a,i2,a,a)", {" => Latt(", i - 1, "): ", text::Trimmed(t)});
        // Each entry is brought to exactly 50 characters, padded or cut, so that replacing half of
        // a line keeps its length at 100.
        entry.resize(50, ' ');
        // Entry numbers run one below the vector index. Odd entries go to the left half, even ones
        // to the right half, and an even entry also opens the next line. Three vectors thus give
        // entries 1 and 2 on one line, followed by a blank line.
        const bool odd = (i - 1) % 2 == 1;
        lines.back().replace(odd ? 0 : 50, 50, entry);
        if (!odd) lines.emplace_back(100, ' ');
    }
    return lines;
}

}  // namespace

// Writes straight from shub and changes nothing in it, so the group has to be built beforehand.
void Write_Shubnikov_Group_Info(const Shubnikov_Group_Type& shub, std::optional<int> unit)
{
    const int u = unit.value_or(6);
    const auto& g = shub.Space_Group;
    // For fixed text and finished lines, which go out as records without passing through a format.
    auto line = [&](std::string_view t) { io::Write_Record(u, t); };
    line("");
    line("");
    line("        Information on Space Group: ");
    line("        --------------------------- ");
    line("");
    io::Write_Formatted(u, "(a,a)", {" =>       Shubnikov Symbol: ", shub.Shubnikov_Symbol});
    io::Write_Formatted(u, "(a,i3)", {" =>  Number of Space group: ", g.Spg_Number});
    io::Write_Formatted(u, "(a,a)", {" => Hermann-Mauguin Symbol: ", g.HM_Symbol});
    io::Write_Formatted(u, "(a,a)", {" =>            Hall Symbol: ", g.Hall_Symbol});
    io::Write_Formatted(u, "(a,a)", {" =>   Table Setting Choice: ", g.Setting_Choice});
    io::Write_Formatted(u, "(a,a)", {" =>           Setting Type: ", g.Setting_Type});
    io::Write_Formatted(u, "(a,a)", {" =>         Crystal System: ", g.Crystal_System});
    io::Write_Formatted(u, "(a,a)", {" =>             Laue Class: ", g.Laue_Class});
    io::Write_Formatted(u, "(a,a)", {" =>            Point Group: ", g.Point_Group});
    io::Write_Formatted(u, "(a,a)", {" =>        Bravais Lattice: ", g.Lattice_Letter});
    io::Write_Formatted(u, "(a,a)", {" =>         Lattice Symbol: ", g.Lattice_Symbol});
    io::Write_Formatted(u, "(a,i3)", {" => Reduced Number of S.O.: ", g.Num_Reduced_Ops});
    io::Write_Formatted(u, "(a,i3)", {" =>   General multiplicity: ", g.Multiplicity});
    io::Write_Formatted(u, "(a,a)", {" =>         Centrosymmetry: ", g.Centre_Text});
    io::Write_Formatted(u, "(a,i3)", {" => Generators (exc. -1&L): ", g.Num_Generators});
    io::Write_Formatted(u, "(a,f6.3,a,f6.3)", {" =>        Asymmetric unit: ", g.Asym_Unit[0][0], " <= x <= ", g.Asym_Unit[0][1]});
    // The 28 blanks match the length of the label on the x line, so the three ranges stand under
    // each other.
    io::Write_Formatted(u, "(a,f6.3,a,f6.3)", {std::string(28, ' '), g.Asym_Unit[1][0], " <= y <= ", g.Asym_Unit[1][1]});
    io::Write_Formatted(u, "(a,f6.3,a,f6.3)", {std::string(28, ' '), g.Asym_Unit[2][0], " <= z <= ", g.Asym_Unit[2][1]});
    // The coordinates of the centre are listed only when Centring_Kind is 0; otherwise the line is
    // left out altogether.
    if (g.Centring_Kind == 0) {
        std::string t(40, ' ');
        strings::Get_Vector_Text_Denom9(g.Centre_Coord, t);
        io::Write_Formatted(u, "(a,a)", {" =>              Centre at: ", text::Trimmed(t)});
    }
    // For letters other than Z the count leaves out the first vector, as the entries below do:
    // Num_Centring = 4 prints 3, and entries 1 to 3 follow.
    if (g.Lattice_Letter.trimmed() == "Z")
        io::Write_Formatted(u, "(a,i3)", {" => Non-conventional Centring vectors:", g.Num_Centring});
    else
        io::Write_Formatted(u, "(a,i3)", {" => Centring vectors:", g.Num_Centring - 1});
    for (const auto& l : Centring_Lines(g.Centring_Vectors, g.Num_Centring, true)) line(l);
    line("");
    line(" => List of all Symmetry Operators and Symmetry Symbols");
    line("");
    // Also bounded by the number of stored symbols, so a multiplicity larger than that list cannot
    // index past its end.
    for (int i = 1; i <= g.Multiplicity && static_cast<std::size_t>(i) <= g.Op_Symbols.size(); ++i) {
        std::string sym(100, ' ');
        const auto& op = g.Op_Symbols[static_cast<std::size_t>(i - 1)];
        symmetry::Get_Symmetry_Symbol_Xyz(op.value, sym);
        // The prefix takes 15 columns and the element starts at column 50, which leaves 34
        // characters for the operator before the two would meet.
        io::Write_Formatted(u, "(a,i3,a,a,t50,a,a)", {" => SYMM(", i, "): ", op.trimmed(), "Symbol: ", text::Trimmed(sym)});
    }
}

}  // namespace halvane::magnetic
