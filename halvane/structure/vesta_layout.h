// The layout of the small VESTA project files the programs leave beside their CIF: header and
// title, the imported structure and density grid, the drawing box, the bond rules and the fixed
// style lines. Each program decides the content (names, box text, bond entries); this unit only
// lays it out and writes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halvane::vesta {

// The box VESTA draws when the user gave none (55 characters, ending in one blank).
inline constexpr std::string_view Default_Bound_Line = "    -0.1      1.1      -0.1      1.1      -0.1     1.1 ";

struct Vesta_Bond {
    std::string entry;        // what the SBOND line holds after its number
    bool polyhedron = false;  // draw polyhedra around the entry's first species
};

struct Vesta_Layout {
    std::string title;            // written after two blanks, trailing blanks removed
    std::string structure_file;   // the file VESTA imports (a CIF)
    std::string density_grid;     // imported as density 1 when not empty
    int blank_lines_before_bound = 2;  // between the structure name and BOUND when no grid is imported
    std::string box;              // the BOUND text; blank gives the default box
    bool box_as_written = false;  // the BOUND line is box itself, blanks and all (the refinement's)
    std::vector<Vesta_Bond> bonds;
    bool polyhedra = false;       // the POLYS switch
};

// The BOUND line: the box without trailing blanks (leading blanks kept), or the default box.
std::string Vesta_Bound_Line(std::string_view box);

// One SBOND line (I3,A,5I3): k, two blanks and the entry without trailing blanks, then 0 1 p 0 1.
std::string Vesta_Bond_Line(int k, std::string_view entry, bool polyhedron);

// The bond entry of the text after a CONN word: its first word cut or padded to 2 characters,
// two blanks, the second word with the blank after it, two blanks and the rest as given, all
// cut to 80 characters.
std::string Vesta_Conn_Entry(std::string_view after_conn);

// The species of the text after a POLY word: its first two characters once left-adjusted.
std::string Vesta_Poly_Species(std::string_view after_poly);

// The records of the file, in order.
std::vector<std::string> Vesta_Records(const Vesta_Layout& layout);

// Writes the records to the file, replaced whole (written beside it and renamed over it); a file
// that cannot be created or written is left as it was. Returns 0 or the unit status of the failure.
int Write_Vesta_Records(std::string_view file_name, const std::vector<std::string>& records);

}  // namespace halvane::vesta
