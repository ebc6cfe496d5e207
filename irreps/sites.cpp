// Sublattices of a site under the little group of k.
#include "irreps/sites.h"
#include "irreps/modegen_text.h"

#include <array>
#include <cmath>
#include <span>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/operator_text.h"

namespace bremtok::irreps {

namespace io = halvane::io;

namespace {


// Finds the atoms of a site that the little group makes out of one position, or checks that a
// given list is such an orbit. Both public functions apply the operators to atom 1 through Image
// and compare positions up to a lattice vector, centring included. For each atom they store the
// operator that reached it, as a label with the lattice shift and as an x,y,z text. All of it is
// written to st.sites[s], where atoms count from 1.
Vec3_SP Image(const Gk_Irreps_Type& gk, int w, const Vec3_SP& x)
{
    Vec3_SP y{};
    for (int i = 0; i < 3; ++i) {
        float v = gk.op_trans[static_cast<std::size_t>(w)][static_cast<std::size_t>(i)];
        for (int j = 0; j < 3; ++j) v += static_cast<float>(gk.op_rot[static_cast<std::size_t>(w)][i][j]) * x[static_cast<std::size_t>(j)];
        y[static_cast<std::size_t>(i)] = v;
    }
    return y;
}

Vec3_SP Minus(const Vec3_SP& a, const Vec3_SP& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

std::string Xyz(const Mat3_I& rot, const Vec3_SP& t)
{
    std::string text(60, ' ');
    halvane::symmetry::Build_Xyz_String(rot, t, text);
    return halvane::strings::Remove_Blanks(text);
}

std::string Vector_Text(const Vec3_SP& v)
{
    std::string text(40, ' ');
    halvane::strings::Get_Vector_Text_Denom9(std::span<const float>(v.data(), 3), text);
    return Trim_Both(text);
}

// One digit or two, chosen so that no blank enters the label: i2 would turn atom 3 into "A_ 3"
// instead of "A_3".
std::string Atom_Label(std::string_view site_label, int m)
{
    return io::Format(m <= 9 ? "(a,i1)" : "(a,i2)", {Trim_Both(site_label) + "_", m});
}

}  // namespace

// Operator 1 is taken to be the identity: atom 1 gets x unchanged with the text of that operator,
// and the loop starts at 2.
void Build_Site_Sublattices(bool keep_raw_images, std::string_view site_label, const Vec3_SP& x, int s)
{
    Modegen_State& st = Modegen();
    const Gk_Irreps_Type& gk = st.gk_irreps;
    Site_Type& site = st.sites[static_cast<std::size_t>(s)];
    const std::string& lat = st.lattice_letter;
    site.position[1] = x;
    site.sublattice_label[1] = Trim_Both(site_label) + "_1";
    site.symmetry_label[1] = "(" + Trim_Both(st.op_xyz[1]) + ")";
    site.operator_text[1] = Trim_Both(st.op_xyz[1]);
    int m = 1;
    const auto& spg = st.run_space_group;
    for (int w = 2; w <= gk.nops; ++w) {
        Vec3_SP y = Image(gk, w, x);
        // L collects what is added to the raw image, so that y = R x + t + L holds throughout. An
        // image at -0.25 becomes 0.75 with L = 1.
        Vec3_SP L{};
        for (int i = 0; i < 3; ++i) {
            while (y[static_cast<std::size_t>(i)] < 0.0f) {
                y[static_cast<std::size_t>(i)] += 1.0f;
                L[static_cast<std::size_t>(i)] += 1.0f;
            }
            while (y[static_cast<std::size_t>(i)] >= 1.0f) {
                y[static_cast<std::size_t>(i)] -= 1.0f;
                L[static_cast<std::size_t>(i)] -= 1.0f;
            }
        }
        if (lat != "P" && spg.Num_Centring >= 2) {
            // Of a centred lattice's equivalent positions, takes the first one that stays
            // non-negative after subtracting a centring vector: (0.75, 0.75, 0.75) less (0.5, 0.5,
            // 0.5) gives (0.25, 0.25, 0.25). L is reduced by the same vector to keep its relation
            // to y.
            for (int c = 1; c < spg.Num_Centring && c < static_cast<int>(spg.Centring_Vectors.size()); ++c) {
                const Vec3_SP& cv = spg.Centring_Vectors[static_cast<std::size_t>(c)];
                const Vec3_SP yc = Minus(y, cv);
                if (yc[0] >= 0.0f && yc[1] >= 0.0f && yc[2] >= 0.0f) {
                    y = yc;
                    L = Minus(L, cv);
                    break;
                }
            }
        }
        bool known = false;
        // An image equal to an earlier atom up to a lattice vector is the same sublattice, so the
        // first operator to reach an atom is the one recorded.
        for (int a = 1; a <= m && !known; ++a) known = halvane::symmetry::Is_Lattice_Vector(Minus(y, site.position[static_cast<std::size_t>(a)]), lat);
        if (known) continue;
        // Tested before m grows, so that no atom is written past the limit.
        if (m >= Max_Site_Atoms) Modegen_Fatal("A site has more than 48 atoms in the primitive cell");
        ++m;
        const std::string sym = Trim_Both(st.op_xyz[static_cast<std::size_t>(w)]);
        if (keep_raw_images) {
            // Taking L off again restores R x + t, which is why the label and the operator text
            // need no shift here.
            site.position[static_cast<std::size_t>(m)] = Minus(y, L);
            site.symmetry_label[static_cast<std::size_t>(m)] = "(" + sym + ")";
            site.operator_text[static_cast<std::size_t>(m)] = Xyz(gk.op_rot[static_cast<std::size_t>(w)], gk.op_trans[static_cast<std::size_t>(w)]);
        } else {
            site.position[static_cast<std::size_t>(m)] = y;
            site.symmetry_label[static_cast<std::size_t>(m)] = "(" + sym + ")" + " + " + Vector_Text(L);
            // The shift goes into the translation, so that the operator text applied to x gives
            // the stored position itself.
            Vec3_SP t = gk.op_trans[static_cast<std::size_t>(w)];
            for (int i = 0; i < 3; ++i) t[static_cast<std::size_t>(i)] += L[static_cast<std::size_t>(i)];
            site.operator_text[static_cast<std::size_t>(m)] = Xyz(gk.op_rot[static_cast<std::size_t>(w)], t);
        }
        site.sublattice_label[static_cast<std::size_t>(m)] = Atom_Label(site_label, m);
    }
    site.sublattice_count = m;
}

void Check_Given_Sublattices(int s)
{
    Modegen_State& st = Modegen();
    const Gk_Irreps_Type& gk = st.gk_irreps;
    Site_Type& site = st.sites[static_cast<std::size_t>(s)];
    const int n = site.sublattice_count;
    // Marks the atoms no operator has reached yet. Each is claimed once, by the first operator
    // that lands on it, and the search ends when all are found.
    std::array<bool, Max_Site_Atoms + 1> open{};
    for (int i = 1; i <= n; ++i) open[static_cast<std::size_t>(i)] = true;
    int found = 0;
    for (int d = 1; d <= gk.nops && found < n; ++d) {
        const Vec3_SP y = Image(gk, d, site.position[1]);
        for (int i = 1; i <= n; ++i) {
            if (!open[static_cast<std::size_t>(i)]) continue;
            const Vec3_SP a = Minus(site.position[static_cast<std::size_t>(i)], y);
            if (!halvane::symmetry::Is_Lattice_Vector(a, st.lattice_letter)) continue;
            open[static_cast<std::size_t>(i)] = false;
            ++found;
            site.symmetry_label[static_cast<std::size_t>(i)] = "(" + Trim_Both(st.op_xyz[static_cast<std::size_t>(d)]) + ")" + " + " + Vector_Text(a);
            // Adding a to the translation makes the operator text lead from atom 1 to the position
            // as given, not merely to an equivalent one.
            Vec3_SP t = gk.op_trans[static_cast<std::size_t>(d)];
            for (int q = 0; q < 3; ++q) t[static_cast<std::size_t>(q)] += a[static_cast<std::size_t>(q)];
            site.operator_text[static_cast<std::size_t>(i)] = Xyz(gk.op_rot[static_cast<std::size_t>(d)], t);
            // One operator gives one image of atom 1, so it can account for one atom at most.
            break;
        }
    }
    if (found == n) return;
    // On the console too: the stopped run's listing does not replace an earlier one.
    const Vec3_SP& x1 = site.position[1];
    for (const int u : {Listing_Unit, io::Console_Out}) {
        io::Write_Formatted(u, "(/,/,a,i2)", {" Fatal error: analysis for site ", s});
        for (int i = 1; i <= n; ++i) {
            if (!open[static_cast<std::size_t>(i)]) continue;
            const Vec3_SP& xi = site.position[static_cast<std::size_t>(i)];
            io::Write_Formatted(u, "(2(a,3f8.4),a)", {" => The atom at (", xi[0], xi[1], xi[2],
                                                      ") does not belong to the same sublattice as that of (", x1[0], x1[1], x1[2], ")"});
        }
    }
    io::Write_Formatted(io::Console_Out, "(a)", {" => The program has finished with errors!"});
    halvane::program::Stop_Program(1);
}

}  // namespace bremtok::irreps
