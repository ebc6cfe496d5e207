// Gransim's random supercell over the library's orbits and site multiplicities.
#include "tools/gransim/supercell.h"

#include <chrono>
#include <ctime>
#include <map>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math_state.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace bremtok::gransim {

namespace io = halvane::io;
namespace sym = halvane::symmetry;
using halvane::math3d::Vec3_SP;

namespace {

// Grows a P 1 supercell from the loaded structure in two stages. Each listed atom is first
// expanded into its symmetry images within one subcell; that list is then repeated over N1 x N2 x
// N3 subcells, each copy moved by its own three random numbers. The generator comes from
// Supercell_Generator and is advanced in loop order, so changing the order of loops or draws
// changes the atoms a given seed yields. The library's comparison tolerance is shared state that
// this code changes and leaves changed.
constexpr int Orbit_Room = 192;

// One symmetry image at its ideal place, in fractions of the subcell; the second stage copies it
// into every subcell.
struct Subcell_Atom {
    std::string Symbol;
    std::string Name;  // the symbol and its number among the subcell's atoms of that species
    float Biso = 0.0f;
    float Occ = 0.0f;
    Vec3_SP X{};
};

// A uniform deviate in the open interval (0, 1).
float Open_Uniform(std::mt19937& random)
{
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    // Draws again on 0, and on 1, which rounding to float can produce. An end value would put an
    // atom exactly on the face of its box.
    for (;;)
        if (const float u = d(random); u > 0.0f && u < 1.0f) return u;
}

}  // namespace

std::mt19937 Supercell_Generator(const Gransim_State& s)
{
    if (s.Seed) return std::mt19937(*s.Seed);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto day_seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count() % 86400;
    const auto cpu = static_cast<long long>(std::clock());
    // The product can reach 86399 * 1000003, about 8.6e10, so it is formed in long long; the
    // conversion to unsigned then wraps modulo 2^32, which is well defined.
    return std::mt19937(static_cast<unsigned>(day_seconds * 1000003LL + cpu));
}

// Refusals can come after out has been partly filled, so its contents count only when the returned
// text is empty. Cell lengths must not be zero, as they divide the box.
std::string Generate_Supercell_Atoms(const Gransim_State& s, std::mt19937& random, Supercell_Type& out)
{
    if (s.N1 < 1 || s.N2 < 1 || s.N3 < 1 || s.N1 > 200 || s.N2 > 200 || s.N3 > 200)
        return "The supercell multipliers must lie between 1 and 200!";
    const auto& l = s.Cell.Cell_Lengths;
    // Box_Side is the full side in angstroms: a side of 0.4 on an axis of 5 gives a half box of
    // 0.04 of the subcell.
    const float half = 0.5f * s.Box_Side;
    out.Half_Box = {half / l[0], half / l[1], half / l[2]};
    halvane::cells::Set_Crystal_Cell({l[0] * s.N1, l[1] * s.N2, l[2] * s.N3}, s.Cell.Cell_Angles, out.Cell);
    halvane::mathgen::Set_Eps(0.0011f);

    std::vector<Subcell_Atom> sub;
    std::map<std::string, int> of_species;
    // 192 is the largest number of general positions a space group has in its conventional cell.
    std::vector<Vec3_SP> orbit(Orbit_Room);
    for (int a = 0; a < s.Atoms.Num_Atoms && a < static_cast<int>(s.Atoms.Atoms.size()); ++a) {
        const auto& at = s.Atoms.Atoms[static_cast<std::size_t>(a)];
        int n = 0;
        sym::Clear_Symmetry_Error();
        sym::Get_Point_Orbit(at.X, s.Spg, n, orbit);
        if (sym::Symmetry_Error) return std::string(sym::Symmetry_Error_Message.trimmed());
        for (int j = 0; j < n; ++j) {
            const int mj = sym::Get_Site_Multiplicity(orbit[static_cast<std::size_t>(j)], s.Spg);
            const std::string symbol(at.Chem_Symbol.trimmed());
            // The form's Occ is the site's multiplicity times its occupancy: each image, an atom of
            // its own in P 1, holds the occupancy.
            sub.push_back({symbol, symbol + std::to_string(++of_species[symbol]), at.Biso,
                           mj > 0 ? at.Occ / static_cast<float>(mj) : 0.0f, orbit[static_cast<std::size_t>(j)]});
        }
    }
    // Get_Site_Multiplicity restores the default tolerance: the supercell's tests want 0.0011.
    halvane::mathgen::Set_Eps(0.0011f);

    // Counted in long long before anything is allocated: 200 x 200 x 200 subcells of 300 atoms
    // make 2.4e9, more than a 32-bit int holds.
    const long long total = static_cast<long long>(s.N1) * s.N2 * s.N3 * static_cast<long long>(sub.size());
    if (total > Max_Supercell_Atoms)
        return "The supercell would hold " + std::to_string(total) + " atoms: at most " +
               std::to_string(Max_Supercell_Atoms) + " are calculated!";
    sym::Clear_Symmetry_Error();
    sym::Set_SpaceGroup("P 1", out.P1);
    int status = 0;
    halvane::atoms::Allocate_Atom_List(static_cast<std::int32_t>(total), out.Atoms, &status);
    if (status != 0) return "Error allocating the atom list";

    std::size_t n = 0;
    for (int i = 0; i < s.N1; ++i)
        for (int j = 0; j < s.N2; ++j)
            for (int k = 0; k < s.N3; ++k)
                for (const Subcell_Atom& a : sub) {
                    // Separate declarators are evaluated from left to right, which fixes the order
                    // of the draws; as arguments of one call their order would be unspecified.
                    const float u1 = Open_Uniform(random), u2 = Open_Uniform(random), u3 = Open_Uniform(random);
                    // 2u - 1 maps (0, 1) onto (-1, 1): u1 = 0.75 with a half box of 0.04 moves the
                    // atom by 0.02.
                    const Vec3_SP d = {(2.0f * u1 - 1.0f) * out.Half_Box[0], (2.0f * u2 - 1.0f) * out.Half_Box[1],
                                       (2.0f * u3 - 1.0f) * out.Half_Box[2]};
                    auto& at = out.Atoms.Atoms[n++];
                    // Si1 in subcell 0, 1, 2 becomes Si1_000102.
                    at.Label = io::Format("(a,a,3i2.2)", {a.Name, "_", i, j, k});
                    at.Chem_Symbol = a.Symbol;
                    at.Sfac_Symbol = a.Symbol;
                    // From subcell to supercell fractions: i = 1, shift 0.02 and x = 0.25 with N1
                    // = 2 give 0.635. Results are not wrapped, so an atom at a cell edge may lie
                    // slightly below 0 or above 1.
                    at.X = {(static_cast<float>(i) + d[0] + a.X[0]) / static_cast<float>(s.N1),
                            (static_cast<float>(j) + d[1] + a.X[1]) / static_cast<float>(s.N2),
                            (static_cast<float>(k) + d[2] + a.X[2]) / static_cast<float>(s.N3)};
                    at.Occ = a.Occ;
                    at.Biso = a.Biso;
                    at.Mult = 1;
                }
    out.Atoms.Num_Atoms = static_cast<std::int32_t>(n);
    return {};
}

}  // namespace bremtok::gransim
