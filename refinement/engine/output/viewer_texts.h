// Texts shared by the viewer structure files (.vsr): atom comments and colours, species, the cell and box texts, and the record list a file is built in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine::viewer {

inline constexpr std::size_t Work_Length = 132;  // the view, background, comment and group texts

// Characters from..to (1-based, inclusive) of s; empty when from > to.
std::string Sub(std::string_view s, std::size_t from, std::size_t to);

// The colour named in s, from the last row of the table up (so DARKGREEN before GREEN), as its
// four numbers (4F5.2); position 0 when none stands in s (names padded to nine characters).
std::size_t Find_Colour(std::string_view s, std::string& numbers);

// The comment of an atom line: the atom's comment after its "#", up to BOND, else CONN, else
// (when poly_ends) POLY, with a colour name after COLOR turned into its numbers.
std::string Comment_Of(std::string_view info, bool poly_ends = true);

// The species of a nuclear atom line: first letter upper, second lower, a digit there blanked.
std::string Species_Of(std::string_view typ);

// The species of a magnetic form-factor name: characters 2 and 3 (MFE3 gives Fe, MV3 gives V).
std::string Magnetic_Species_Of(std::string_view typ);

// The cell text of the cell line and the box line, from "#Cell Info" of the phase.
struct Cell_Box {
    std::string cell_text, box;
};
Cell_Box Cell_Box_Of(std::string_view info);

// The records of a file, built before anything is written.
struct Lines {
    std::vector<std::string> records;
    void Put(std::string_view format, std::initializer_list<halvane::io::Out_Item> items);
};

}  // namespace bremtok::engine::viewer
