// The VESTA project-file layout shared by the programs that write one.
#include "halvane/structure/vesta_layout.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace halvane::vesta {

namespace {

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Only the blank character is skipped, so a tab counts as text; blanks alone give an empty string.
std::string Without_Leading_Blanks(std::string_view s)
{
    const std::size_t f = s.find_first_not_of(' ');
    return f == std::string_view::npos ? std::string() : std::string(s.substr(f));
}

}  // namespace

std::string Vesta_Bound_Line(std::string_view box)
{
    return text::Is_Blank(box) ? std::string(Default_Bound_Line) : Trim(box);
}

std::string Vesta_Bond_Line(int k, std::string_view entry, bool polyhedron)
{
    // Every number takes three columns: bond 1 with entry "Fe O 0 2.5" and polyhedra gives "  1
    // Fe O 0 2.5  0  1  1  0  1".
    return io::Format("(i3,a,5i3)", {k, "  " + Trim(entry), 0, 1, polyhedron ? 1 : 0, 0, 1});
}

std::string Vesta_Conn_Entry(std::string_view after_conn)
{
    const std::string t = Without_Leading_Blanks(after_conn);
    // For a single word find gives npos; min turns that into the length, so the word is all of t
    // and u stays empty.
    const std::size_t w = std::min(t.find(' '), t.size());
    const std::string u = Without_Leading_Blanks(std::string_view(t).substr(w));
    const std::size_t k = u.find(' ');
    const std::string head = k == std::string::npos ? u : u.substr(0, k + 1);
    const std::string tail = k == std::string::npos ? std::string() : u.substr(k + 1);
    // "Fe O 0 2.5" splits into "Fe", "O " and "0 2.5" and is joined as "Fe  O   0 2.5" before the
    // padding to 80.
    return text::Pad(text::Pad(t.substr(0, w), 2) + "  " + head + "  " + tail, 80);
}

std::string Vesta_Poly_Species(std::string_view after_poly) { return text::Pad(Without_Leading_Blanks(after_poly), 2); }

std::vector<std::string> Vesta_Records(const Vesta_Layout& layout)
{
    std::vector<std::string> r = {"#VESTA_FORMAT_VERSION 3.1.9", " ", " ", "CRYSTAL", "TITLE", "  " + Trim(layout.title),
                                  " ", "IMPORT_STRUCTURE", layout.structure_file};
    if (!layout.density_grid.empty()) {
        r.insert(r.end(), {" ", "IMPORT_DENSITY 1", "+1.000000E+000 " + layout.density_grid, " "});
    } else {
        // The blank-line count matters only without a grid. A negative one is raised to 0 first,
        // as the cast to an unsigned size would make it enormous.
        r.insert(r.end(), static_cast<std::size_t>(std::max(layout.blank_lines_before_bound, 0)), " ");
    }
    r.insert(r.end(), {"BOUND", layout.box_as_written ? layout.box : Vesta_Bound_Line(layout.box), "  0   0   0   0  0",
                       "SBOND"});
    // Bonds are numbered from 1 in list order; the zero line after them closes the list and is
    // written even when there are no bonds.
    for (std::size_t b = 0; b < layout.bonds.size(); ++b)
        r.push_back(Vesta_Bond_Line(static_cast<int>(b + 1), layout.bonds[b].entry, layout.bonds[b].polyhedron));
    r.insert(r.end(), {"  0 0 0 0", " ", "STYLE", "MODEL   2  1  0", "SURFS   0  1  1", "SECTS  96  0",
                       std::string("POLYS  ") + (layout.polyhedra ? "1" : "0")});
    return r;
}

int Write_Vesta_Records(std::string_view file_name, const std::vector<std::string>& records)
{
    // A unit still open on this file is closed before the replacement: it would otherwise stay
    // tied to the old contents or, on Windows, could block the rename.
    const int held = io::Unit_Of_File(file_name);
    if (held > 0) io::Close_Unit(held);
    return io::Write_Whole_File(file_name, records);
}

}  // namespace halvane::vesta
