// The space-group record's name texts, its Wyckoff orbits held when written, its reset and the
// hexagonal-operator rule.
#include "halvane/symmetry/spacegroup_type.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

namespace halvane::symmetry {

const std::array<text::Fixed_Text<12>, 7> Crystal_System_Names = {
    "Triclinic", "Monoclinic", "Orthorhombic", "Tetragonal", "Trigonal", "Hexagonal", "Cubic"};

const std::array<text::Fixed_Text<51>, 8> Bravais_Texts = {
    "  P: { 000 }",
    "  A: { 000;  0  1/2 1/2 }+",
    "  B: { 000; 1/2  0  1/2 }+",
    "  C: { 000; 1/2 1/2  0  }+",
    "  I: { 000; 1/2 1/2 1/2 }+",
    "  R: { 000; 2/3 1/3 1/3; 1/3 2/3 2/3   }+",
    "  F: { 000;  0  1/2 1/2; 1/2  0  1/2; 1/2 1/2  0 }+",
    "  Z: { 000;  Unconventional Z-centering vectors  }+"};

const std::array<text::Fixed_Text<26>, 3> Centre_Texts = {"Centric (-1 not at origin)", "Acentric",
                                                          "Centric (-1 at origin)"};

const Wyckoff_Orbit_Type& Wyckoff_Orbits::Blank()
{
    static const Wyckoff_Orbit_Type blank{};
    return blank;
}

Wyckoff_Orbit_Type& Wyckoff_Orbits::Own(std::size_t k)
{
    // Room for every orbit from the first write: the pages of those never reached stay untouched.
    held_.reserve(Max_Wyckoff_Orbits);
    if (k >= held_.size()) held_.resize(k + 1);
    return held_[k];
}

Wyckoff_Orbits::Wyckoff_Orbits(const Wyckoff_Orbits& other)
{
    if (other.held_.empty()) return;
    held_.reserve(Max_Wyckoff_Orbits);
    held_ = other.held_;
}

Wyckoff_Orbits& Wyckoff_Orbits::operator=(const Wyckoff_Orbits& other)
{
    // What is held stays, cleared where the other holds nothing, as the array's own elements did.
    if (this == &other) return *this;
    const std::size_t n = other.held_.size();
    if (n > 0) {
        Own(n - 1);
        std::copy(other.held_.begin(), other.held_.end(), held_.begin());
    }
    Clear_From(n);
    return *this;
}

void Wyckoff_Orbits::Clear_From(std::size_t first)
{
    const Wyckoff_Orbit_Type& blank = Blank();
    static_assert(decltype(blank.Site)::length() == 6);
    for (std::size_t k = first; k < held_.size(); ++k) {
        Wyckoff_Orbit_Type& o = held_[k];
        o.Multp = 0;
        o.Num_Positions = 0;
        // Compared in line: a build clears the whole table twice, and most orbits are blank.
        const std::string& site = o.Site.str();
        if (site.size() != 6 || std::memcmp(site.data(), "      ", 6) != 0) o.Site = blank.Site;
        std::size_t written = o.Origin_Text.str().size();
        for (const text::Lazy_Fixed_Text<40>& p : o.Positions) written |= p.str().size();
        if (written == 0) continue;
        if (!o.Origin_Text.str().empty()) o.Origin_Text = blank.Origin_Text;
        for (text::Lazy_Fixed_Text<40>& p : o.Positions)
            if (!p.str().empty()) p = blank.Origin_Text;
    }
}

void Clear_Wyckoff(Wyckoff_Type& w)
{
    w.Num_Orbits = 0;
    w.Orbits.clear();
}

void Reset_SpaceGroup(Space_Group_Type& spg)
{
    // Copied from a blank record, the texts keep their storage for the next build; the Wyckoff
    // table, most of the record, is cleared in place. The bindings name every member: one added
    // to the record and not here does not compile.
    static const Space_Group_Type blank{};
    auto& [number, hm, hall, generalized, system, laue, point, choice, type, hexagonal, letter, symbol, n_centring,
           centrings, bravais, centre, kind, coord, reduced, multiplicity, generators, ops, op_symbols, wyckoff, asym,
           key, eps] = spg;
    const auto& [b_number, b_hm, b_hall, b_generalized, b_system, b_laue, b_point, b_choice, b_type, b_hexagonal,
                 b_letter, b_symbol, b_n_centring, b_centrings, b_bravais, b_centre, b_kind, b_coord, b_reduced,
                 b_multiplicity, b_generators, b_ops, b_op_symbols, b_wyckoff, b_asym, b_key, b_eps] = blank;
    std::tie(number, hm, hall, generalized, system, laue, point, choice, type, hexagonal, letter, symbol, n_centring,
             centrings, bravais, centre, kind, coord, reduced, multiplicity, generators, ops, op_symbols, asym, key,
             eps) = std::tie(b_number, b_hm, b_hall, b_generalized, b_system, b_laue, b_point, b_choice, b_type,
                             b_hexagonal, b_letter, b_symbol, b_n_centring, b_centrings, b_bravais, b_centre, b_kind,
                             b_coord, b_reduced, b_multiplicity, b_generators, b_ops, b_op_symbols, b_asym, b_key, b_eps);
    Clear_Wyckoff(wyckoff);
    (void)b_wyckoff;
    std::vector<math3d::Vec3_SP>().swap(spg.Centring_Vectors);
    std::vector<Symmetry_Operator_Type>().swap(spg.Ops);
    std::vector<text::Fixed_Text<Op_Symbol_Length>>().swap(spg.Op_Symbols);
    for (auto& limits : spg.Asym_Unit) limits = {0.0f, 1.0f};
    Clear_Symmetry_Error();
}

bool Has_Hexagonal_Ops(std::span<const Symmetry_Operator_Type> ops, int n)
{
    if (n > static_cast<int>(ops.size())) {
        Set_Symmetry_Error(" Has_Hexagonal_Ops: more operators requested than the list holds");
        return false;
    }
    for (int k = 1; k < n; ++k) {
        const auto& r = ops[static_cast<std::size_t>(k)].Rot;
        for (int j = 0; j < 2; ++j) {
            const int sum = std::abs(r[0][j]) + std::abs(r[1][j]) + std::abs(r[2][j]);
            if (sum > 1) return true;
        }
    }
    return false;
}

}  // namespace halvane::symmetry
