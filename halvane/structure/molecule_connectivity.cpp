// Bond table of a molecule, its reordering and the choice of the Z-matrix references.
#include "halvane/structure/molecule_connectivity.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "halvane/structure/conversion_frame.h"
#include "halvane/structure/geometry_measures.h"

namespace halvane::molecules {

namespace {

constexpr std::string_view Not_Cartesian = "Error in Connectivity: the input molecule is not in Cartesian coordinates";
constexpr std::string_view Zero_Index = "Error in Connectivity: Some Index are zeros";

bool Hydrogen(const Fixed_Text<4>& symbol) { return text::Equal(text::Adjust_Left(symbol.str()), "H"); }

// Bonds and their lengths, atoms numbered from 1.
struct Bond_Table {
    int n = 0;
    // Both arrays are n by n, stored row by row and symmetric. With n = 3 the pair (2, 3) is at
    // index 1 * 3 + 2 = 5 and its mirror (3, 2) at 2 * 3 + 1 = 7.
    std::vector<char> bonded;
    std::vector<float> length;
    bool Bonded(int i, int j) const { return bonded[static_cast<std::size_t>((i - 1) * n + (j - 1))] != 0; }
    float Length(int i, int j) const { return length[static_cast<std::size_t>((i - 1) * n + (j - 1))]; }
};

Bond_Table Bonds(const Molecule_Type& m, float dmin, float dmax)
{
    Bond_Table t;
    t.n = m.N_Atoms;
    const auto cells = static_cast<std::size_t>(t.n) * static_cast<std::size_t>(t.n);
    t.bonded.assign(cells, 0);
    t.length.assign(cells, 0.0f);
    for (int i = 1; i <= t.n; ++i)
        for (int j = i + 1; j <= t.n; ++j) {
            const auto ii = static_cast<std::size_t>(i - 1), jj = static_cast<std::size_t>(j - 1);
            const float d = geometry::Distance_By_Coord_Type(m.Coords[ii], m.Coords[jj]);
            // Written as a negated range test, this also drops a distance that is NaN. Both limits
            // are inclusive.
            if (!(d >= dmin && d <= dmax) || (Hydrogen(m.Atom_Symbol[ii]) && Hydrogen(m.Atom_Symbol[jj]))) continue;
            for (auto [r, c] : {std::pair{ii, jj}, std::pair{jj, ii}}) {
                t.bonded[r * static_cast<std::size_t>(t.n) + c] = 1;
                t.length[r * static_cast<std::size_t>(t.n) + c] = d;
            }
        }
    return t;
}

bool Follows_A_Partner(const Bond_Table& t)
{
    // Atom 1 is exempt as it has nothing before it. With the bonds 1-3 and 3-2 the result is
    // false, because the one partner of atom 2 comes after it.
    for (int i = 2; i <= t.n; ++i) {
        bool found = false;
        for (int j = 1; j < i && !found; ++j) found = t.Bonded(i, j);
        if (!found) return false;
    }
    return true;
}

// Nearest partner of atom `of` among atoms 1..last other than a and b: the smallest positive
// length, ties to the lowest number; 0 when none. A bond of length zero (dmin <= 0) is never
// chosen, so an alternative that finds only such bonds gives way to the next.
int Nearest(const Bond_Table& t, int of, int last, int a = 0, int b = 0)
{
    int best = 0;
    float dbest = 0.0f;
    for (int j = 1; j <= last; ++j) {
        if (j == a || j == b || !t.Bonded(of, j)) continue;
        const float d = t.Length(of, j);
        if (d > 0.0f && (best == 0 || d < dbest)) {
            best = j;
            dbest = d;
        }
    }
    return best;
}

Vec3_I References(const Bond_Table& t, int i)
{
    Vec3_I r{};
    if (i == 1) return r;
    // Atoms are searched up to i - 1, so a reference points to an earlier atom. Atom 1 stands in
    // when no bonded atom comes before.
    const int nearest = Nearest(t, i, i - 1), n1 = nearest != 0 ? nearest : 1;
    r[0] = n1;
    if (i >= 3) {
        // The second reference is sought first among the partners of n1, which follows the bond
        // chain, then among those of atom i, and last as the lowest atom other than n1.
        int n2 = Nearest(t, n1, i - 1, n1);
        if (n2 == 0) n2 = Nearest(t, i, i - 1, n1);
        if (n2 == 0) n2 = n1 == 1 ? 2 : 1;
        r[1] = n2;
    }
    if (i >= 4) {
        const int n2 = r[1];
        // In a chain bonded just as 1-2, 2-3, 3-4, atom 4 gets n1 = 3, n2 = 2 and n3 = 1. If the
        // partners of n2 give nothing, those of n1 and then of atom i are tried.
        int n3 = Nearest(t, n2, i - 1, n1, n2);
        if (n3 == 0) n3 = Nearest(t, n1, i - 1, n1, n2);
        if (n3 == 0) n3 = Nearest(t, i, i - 1, n1, n2);
        // From atom 4 on at least three atoms come before, so one other than n1 and n2 is left for
        // this last resort.
        for (int j = 1; n3 == 0 && j < i; ++j)
            if (j != n1 && j != n2) n3 = j;
        r[2] = n3;
    }
    return r;
}

}  // namespace

void Connectivity(Molecule_Type& m, std::optional<float> dmin, std::optional<float> dmax)
{
    // The kind is tested before the atom count, so an empty molecule of another kind is reported
    // as an error too.
    if (m.Coord_Kind[0] != 'C') return Set_Molecule_Error(Not_Cartesian);
    const int n = m.N_Atoms;
    if (n <= 0) return;
    if (!detail::Atom_Arrays_Match(m, "Connectivity")) return;
    const float lo = dmin.value_or(0.6f), hi = dmax.value_or(3.0f);

    Bond_Table t = Bonds(m, lo, hi);
    if (!Follows_A_Partner(t)) {
        // Atom 1 keeps its place. Rows are read in the old numbering, and each partner not yet
        // placed is appended: the bonds 1-3 and 3-2 give the order 1, 3, 2.
        std::vector<std::int32_t> order{1};
        std::vector<char> placed(static_cast<std::size_t>(n) + 1, 0);
        placed[1] = 1;
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n; ++c)
                if (t.Bonded(r, c) && !placed[static_cast<std::size_t>(c)]) {
                    order.push_back(c);
                    placed[static_cast<std::size_t>(c)] = 1;
                }
        // Atoms without any partner keep their old order behind the others.
        for (int c = 2; c <= n; ++c)
            if (!placed[static_cast<std::size_t>(c)]) order.push_back(c);
        Reorder_Atoms(m, order);
        // The table is indexed by atom number, so it has to be built again once the atoms have
        // moved.
        t = Bonds(m, lo, hi);
    }

    std::vector<Vec3_I> refs(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) refs[static_cast<std::size_t>(i - 1)] = References(t, i);
    for (int i = 1; i <= n; ++i) {
        const Vec3_I& r = refs[static_cast<std::size_t>(i - 1)];
        m.Connect[static_cast<std::size_t>(i - 1)] = r;
        // Atom 2 must have one reference, atom 3 two and each later atom three. The remaining
        // entries are zero by design and are not tested.
        for (int k = 0; k < std::min(i - 1, 3); ++k)
            if (r[static_cast<std::size_t>(k)] == 0) Set_Molecule_Error(Zero_Index);
    }
}

}  // namespace halvane::molecules
