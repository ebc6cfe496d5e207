// Atom list from the peaks of a density map and a known atom list.
#include "halvane/crystal/density_peaks.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::atoms {

namespace {

// Compares every known atom with the symmetry images of every peak, then builds the output list
// from what was found. The two halves share on_atom, which holds a peak number for each atom; the
// used flags derived from it make a peak either a mark on an atom or a new atom, not both. The
// result is cleared first and the counts are checked before anything is indexed, so a refused call
// leaves an empty list. For the same reason the result must be a different object from the input
// atom list.
constexpr float Peak_Distance = 0.25f;

void Fail(std::string_view text) { Set_Error(Atom_Error, Atom_Error_Message, text); }

Atom_Type Peak_Atom(const Density_Peak& p, int n, const symmetry::Space_Group_Type& spg)
{
    Atom_Type a;
    // The format right-aligns in four columns, so the blanks are moved and trimmed: n = 7 gives "
    // 7" and then "Pk_7".
    a.Label = "Pk_" + std::string(text::Trimmed(text::Adjust_Left(io::Format("(i4)", {n}))));
    a.Chem_Symbol = "**";
    a.X = {p[0], p[1], p[2]};
    a.Occ = p[3];
    a.Active = true;
    a.Mult = symmetry::Get_Site_Multiplicity(a.X, spg);
    return a;
}

}  // namespace

void Peaks_To_Atom_List(const cells::Cell_Type& cell, const Atom_List_Type& atoms, int n_peaks,
                        std::span<const Density_Peak> peaks, const symmetry::Space_Group_Type& spg,
                        Atom_List_Type& result)
{
    result = Atom_List_Type{};
    const int np = std::max(n_peaks, 0);
    if (np > static_cast<int>(peaks.size()))
        return Fail(" Peaks_To_Atom_List: the number of peaks exceeds the peaks given");
    if (atoms.Num_Atoms > static_cast<int>(atoms.Atoms.size()))
        return Fail(" Peaks_To_Atom_List: the atom list holds fewer atoms than Num_Atoms");
    if (spg.Multiplicity > static_cast<int>(spg.Ops.size()))
        return Fail(" Peaks_To_Atom_List: the group holds fewer operators than its Multiplicity");
    const int na = std::max(atoms.Num_Atoms, 0);

    // The peak (1-based, 0 for none) that falls on each atom: the last one found.
    std::vector<int> on_atom(static_cast<std::size_t>(na), 0);
    for (int f = 0; f < na; ++f) {
        const Vec3_SP x = mathgen::Reduce_Into_Unit_Cell(atoms.Atoms[static_cast<std::size_t>(f)].X);
        for (int c = 0; c < np; ++c) {
            const Density_Peak& p = peaks[static_cast<std::size_t>(c)];
            for (int j = 0; j < spg.Multiplicity; ++j) {
                const Vec3_SP img = mathgen::Reduce_Into_Unit_Cell(
                    symmetry::Apply_Symmetry_Operator(spg.Ops[static_cast<std::size_t>(j)], {p[0], p[1], p[2]}));
                // The difference is fractional; Cr_Orth_cel turns it into angstroms, so the limit
                // means the same in oblique cells.
                const Vec3_SP d = {img[0] - x[0], img[1] - x[1], img[2] - x[2]};
                float s = 0;
                for (int i = 0; i < 3; ++i) {
                    const float v = cell.Cr_Orth_cel[i][0] * d[0] + cell.Cr_Orth_cel[i][1] * d[1] +
                                    cell.Cr_Orth_cel[i][2] * d[2];
                    s += v * v;
                }
                if (std::sqrt(s) <= Peak_Distance) {
                    on_atom[static_cast<std::size_t>(f)] = c + 1;
                    // Leaves only the operator loop. Later peaks are still tried and overwrite
                    // this one: if peaks 2 and 5 both fall on the atom, 5 stays.
                    break;
                }
            }
        }
    }

    std::vector<bool> used(static_cast<std::size_t>(np), false);
    for (int v : on_atom)
        if (v > 0) used[static_cast<std::size_t>(v - 1)] = true;

    std::vector<Atom_Type> out;
    for (int f = 0; f < na; ++f) {
        const int v = on_atom[static_cast<std::size_t>(f)];
        if (v == 0) continue;
        out.push_back(atoms.Atoms[static_cast<std::size_t>(f)]);
        out.back().Chem_Symbol = io::Format("(i2)", {v});
    }
    for (int f = 0; f < na; ++f)
        if (on_atom[static_cast<std::size_t>(f)] == 0) out.push_back(atoms.Atoms[static_cast<std::size_t>(f)]);
    // The two loops above have put in each atom once, so with 3 atoms the first unmatched peak
    // becomes "Pk_4", whatever its own number.
    for (int c = 0; c < np; ++c)
        if (!used[static_cast<std::size_t>(c)])
            out.push_back(Peak_Atom(peaks[static_cast<std::size_t>(c)], static_cast<int>(out.size()) + 1, spg));

    // The count is taken before the move, which leaves out with unspecified contents.
    result.Num_Atoms = static_cast<std::int32_t>(out.size());
    result.Atoms = std::move(out);
}

}  // namespace halvane::atoms
