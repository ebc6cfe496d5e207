// The listing "Information on Magnetic Space Group:" of a magnetic space group: numbers and
// symbols, parent group and transformations, lattice, centring and anti-centring vectors, and one
// line per operator with its action on the moment and its symmetry element (primed with time
// reversal).
//
// The magnetic record belongs to the magnetic area, which is built on this one; the listing is
// a template over any record with the members it reads (those of
// magnetic::Magnetic_Space_Group_Type), so this area needs nothing from that one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Pieces of the listing that do not depend on the record type.
namespace magnetic_listing_detail {

// The header lines, each without its record end.
struct Header_Fields {
    int shubnikov_number, mag_type, parent_number, num_centring, num_anti, num_reduced, multiplicity, centring_kind,
        num_generators;
    std::string_view bns_number, og_number, bns_symbol, og_symbol, parent_symbol, trn_from_parent, trn_to_standard,
        trn_from_standard, crystal_system, lattice_letter, lattice_symbol, centre_text;
    math3d::Vec3_SP centre;
};
std::vector<std::string> Header_Lines(const Header_Fields& h);

// " => Latt( 1): (1/2,1/2,0)" two to a 100-character line; first_number is that of vectors[0].
std::vector<std::string> Vector_Lines(std::string_view tag, int first_number, const std::vector<math3d::Vec3_SP>& vectors,
                                      std::size_t first, std::size_t count);

// " => SYMM(  2): -x+1/2,-y,z+1/2 mx,my,-mz -1", then from column 60 "Symbol: ..." (primed when
// time_value is negative).
std::string Operator_Line(int i, std::string_view op_symbol, const Symmetry_Operator_Type& op,
                          const math3d::Mat3_I& moment, float time_value);

}  // namespace magnetic_listing_detail

// Writes the listing on unit (the console when absent); the operator list covers Multiplicity
// operators when full is given and true, otherwise Num_Reduced_Ops. Counts beyond the arrays
// the record holds are cut to them.
template <class Magnetic_Group>
void Write_Magnetic_Group_Info(const Magnetic_Group& g, std::optional<int> unit = std::nullopt,
                               std::optional<bool> full = std::nullopt)
{
    namespace d = magnetic_listing_detail;
    const int u = unit.value_or(6);
    const auto put = [u](const std::string& line) { io::Write_Formatted(u, "(a)", {line}); };
    const d::Header_Fields h{g.Shubnikov_Number, g.Mag_Type, g.Parent_Number, g.Num_Centring, g.Num_Anti_Centring,
                             g.Num_Reduced_Ops, g.Multiplicity, g.Centring_Kind, g.Num_Generators,
                             g.BNS_Number.str(), g.OG_Number.str(), g.BNS_Symbol.str(), g.OG_Symbol.str(),
                             g.Parent_Symbol.str(), g.Trn_From_Parent.str(), g.Trn_To_Standard.str(),
                             g.Trn_From_Standard.str(), g.Crystal_System.str(), g.Lattice_Letter.str(),
                             g.Lattice_Symbol.str(), g.Centre_Text.str(), g.Centre_Coord};
    for (const auto& line : d::Header_Lines(h)) put(line);
    if (g.Num_Centring >= 2) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(g.Num_Centring), g.Centring_Vectors.size());
        put(" => Centring vectors:" + io::Format("(i3)", {g.Num_Centring - 1}));
        for (const auto& line : d::Vector_Lines(" => Latt(", 1, g.Centring_Vectors, 1, n > 1 ? n - 1 : 0)) put(line);
    }
    if (g.Num_Anti_Centring >= 1) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(g.Num_Anti_Centring), g.Anti_Centring_Vectors.size());
        put("");
        put(" => Anti-Centring vectors:" + io::Format("(i3)", {g.Num_Anti_Centring}));
        for (const auto& line : d::Vector_Lines(" => aLatt(", 1, g.Anti_Centring_Vectors, 0, n)) put(line);
    }
    const int n = (full.has_value() && *full) ? g.Multiplicity : g.Num_Reduced_Ops;
    put("");
    put(n == g.Multiplicity ? " => List of all Symmetry Operators and Symmetry Symbols"
                            : " => Reduced set (no centring) of Symmetry Operators and Symmetry Symbols");
    put("");
    const std::size_t held = std::min({g.Ops.size(), g.Op_Symbols.size(), g.MOps.size()});
    for (int i = 1; i <= n && static_cast<std::size_t>(i) <= held; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        put(d::Operator_Line(i, g.Op_Symbols[k].str(), g.Ops[k], g.MOps[k].Rot, g.MOps[k].Phase));
    }
}

}  // namespace halvane::symmetry
