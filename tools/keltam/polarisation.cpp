// The ionic polarisation of one unit cell of the loaded structure, from point charges shared
// among the images of ions on the faces, edges and corners of the closed cell.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/math3d.h"
#include "halvane/base/trig.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/symmetry_state.h"
#include "tools/keltam/atomistics.h"
#include "tools/keltam/menus.h"

namespace bremtok::keltam {

namespace io = halvane::io;
namespace text = halvane::text;
using halvane::math3d::Vec3_SP;

namespace {

// Serves both as the length of the orbit buffer and as the limit on an atom's positions once the
// images are added.
constexpr int Max_Cell_Positions = 384;
constexpr float Zero_Coordinate = 1.0e-5f;
// One elementary charge, 1.6021766e-19 C, times one Angstrom, 1e-10 m.
constexpr float Electron_Angstrom_To_Coulomb_Metre = 1.6021766e-29f;
// The same charge over 1e-20 square metres. The next factor is 100 times larger, since 1 C/m^2 is
// 100 uC/cm^2.
constexpr float Per_Square_Angstrom_To_Coulomb_Per_Square_Metre = 16.021765f;
constexpr float Per_Square_Angstrom_To_Micro_Coulomb_Per_Square_Centimetre = 1602.1765f;

// One ion image in the closed cell: x is fractional and may reach 1, and qeff is the part of the
// ion's charge this image carries.
struct Cell_Position {
    Vec3_SP x{};
    float qeff = 0.0f;
};

// The orbit positions with the charge shared over their images in the closed cell; false when
// they would need more than Max_Cell_Positions.
bool Share_Charge(std::span<const Vec3_SP> orbit, float q, std::vector<Cell_Position>& positions)
{
    positions.clear();
    // The orbit goes in first, so positions[j] stays the entry of orbit[j] while the images are
    // appended behind it.
    for (const Vec3_SP& x : orbit) positions.push_back({x, 0.0f});
    for (std::size_t j = 0; j < orbit.size(); ++j) {
        std::array<int, 3> zero{};
        int nz = 0;
        for (int c = 0; c < 3; ++c) {
            if (std::abs(orbit[j][static_cast<std::size_t>(c)]) < Zero_Coordinate) zero[static_cast<std::size_t>(nz++)] = c;
        }
        // A position with nz zero coordinates lies on a face, an edge or a corner and has 2^nz
        // images in the closed cell. An ion of charge 4 at (0, 0, 0) becomes 8 positions of 0.5,
        // so the total charge is kept.
        const float share = q / static_cast<float>(1 << nz);
        positions[j].qeff = share;
        // Every non-empty subset of the zero coordinates moved to 1, in the order of the table:
        // singles first, then pairs, then all three.
        static constexpr std::array<std::array<int, 3>, 7> subsets{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                                                                    {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}};
        // The flags refer to entries of zero, not to axes, and a subset that uses an entry from nz
        // on is skipped. For (0, 0.3, 0), zero holds axes 0 and 2, so the images added are (1,
        // 0.3, 0), (0, 0.3, 1) and (1, 0.3, 1). With no zero coordinate nothing is added.
        for (const auto& s : subsets) {
            bool inside = true;
            for (int k = nz; k < 3; ++k) inside = inside && s[static_cast<std::size_t>(k)] == 0;
            if (!inside || (s[0] + s[1] + s[2]) == 0) continue;
            Cell_Position copy{orbit[j], share};
            for (int k = 0; k < nz; ++k) {
                if (s[static_cast<std::size_t>(k)] != 0) copy.x[static_cast<std::size_t>(zero[static_cast<std::size_t>(k)])] += 1.0f;
            }
            positions.push_back(copy);
        }
    }
    return positions.size() <= static_cast<std::size_t>(Max_Cell_Positions);
}

}  // namespace

// Both directions must be given in Cartesian components, but they need not be normalised. A null
// direction is reported on the console and returns 0, which is also the angle of parallel
// directions, so a caller has to exclude it beforehand if the difference matters.
float Angle_Between_Directions(Console& con, std::span<const float> u, std::span<const float> v)
{
    float uu = 0.0f, vv = 0.0f, uv = 0.0f;
    for (std::size_t i = 0; i < u.size() && i < v.size(); ++i) {
        uu += u[i] * u[i];
        vv += v[i] * v[i];
        uv += u[i] * v[i];
    }
    const float nu = std::sqrt(uu), nv = std::sqrt(vv);
    if (nu < 1.0e-5f || nv < 1.0e-5f) {
        con.Line(" -> One of the directions is [0 0 0] ... retry!");
        con.Pause();
        return 0.0f;
    }
    const float c = std::clamp(uv / nu / nv, -1.0f, 1.0f);
    return halvane::mathgen::Acosd_SP(c);
}

// Works in three stages: check the charges, spread every atom over the closed cell while summing
// the positions by sign of charge, then turn the separation of the two centres into a dipole
// moment and divide it by the cell volume. The loaded structure is only read.
void Ionic_Polarisation_Tool(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{
        " ", "               GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "                     Atomistic Calculations ",
        " =======================================================================",
        " Calculating the ionic polarisation of a single symmetrized unit cell...", " "};
    Show_Screen(con, screen);
    const auto& s = Structure;
    // The smaller of the stated count and the stored atoms keeps the indexing within the list.
    const int num_atoms = std::min<int>(s.Atomistic_Atoms.Num_Atoms, static_cast<int>(s.Atomistic_Atoms.Atoms.size()));
    // One atom without a charge is enough to stop, because the sign test further down would count
    // it among the negative ions.
    for (int i = 0; i < num_atoms; ++i) {
        if (std::abs(s.Atomistic_Atoms.Atoms[static_cast<std::size_t>(i)].Charge) <= 0.001f) {
            con.Line(" => Calculation of P impossible. No charges have been provided! ");
            con.Pause();
            return;
        }
    }
    // With no atoms the loop above finds nothing to refuse, so this case needs its own message.
    if (num_atoms <= 0) {
        con.Line(" => Calculation of P impossible. No atoms have been loaded! ");
        con.Pause();
        return;
    }
    Vec3_SP sum_pos{}, sum_neg{};
    int n_pos = 0, n_neg = 0;
    std::vector<Vec3_SP> orbit(Max_Cell_Positions);
    std::vector<Cell_Position> positions;
    for (int i = 0; i < num_atoms; ++i) {
        const auto& atom = s.Atomistic_Atoms.Atoms[static_cast<std::size_t>(i)];
        int n = 0;
        halvane::symmetry::Get_Point_Orbit(atom.X, s.Atomistic_SpG, n, orbit);
        // The orbit starts with the position as given: it too goes into [0,1), as the images do.
        if (n > 0) orbit[0] = halvane::mathgen::Reduce_Into_Unit_Cell(orbit[0]);
        // The error flag is tested first, so after a failed orbit n is not used to cut the span.
        // Both failures end in the same message.
        if (halvane::symmetry::Symmetry_Error ||
            !Share_Charge(std::span<const Vec3_SP>(orbit).first(static_cast<std::size_t>(n)), atom.Charge, positions)) {
            con.Line(io::Format("(a,i3,a)", {" => Calculation of P impossible. More than ", Max_Cell_Positions,
                                             " positions in the cell for atom: "}) +
                     std::string(atom.Label.trimmed()));
            con.Pause();
            return;
        }
        const std::string label = std::string(atom.Label.trimmed()) + ",  Charge: ";
        // The multiplicity shown counts the images as well: an ion at the origin that the group
        // leaves in place is listed with 8, not 1.
        con.Line(io::Format("(a,a15,f8.2,a,i3)", {" => Atom: ", label, atom.Charge, "     Modified Multiplicity:",
                                                 static_cast<int>(positions.size())}));
        Vec3_SP sum_atom{};
        for (const Cell_Position& p : positions) {
            con.Line(io::Format("(a,3f9.5,a,f9.5)", {" => (x,y,z): ", p.x[0], p.x[1], p.x[2], "  Qeff=", p.qeff}));
            // Charges up to 0.001 in size were refused above and a share is at least an eighth of
            // the charge, so a positive ion has qeff above 0.000125 and cannot fall under this
            // threshold. qeff only selects the side; each position then counts once in its centre.
            Vec3_SP& sum = p.qeff > 1.0e-5f ? sum_pos : sum_neg;
            (p.qeff > 1.0e-5f ? n_pos : n_neg) += 1;
            for (std::size_t c = 0; c < 3; ++c) {
                sum[c] += p.x[c];
                // Measured from the cell centre, so a set of images symmetric about it averages to
                // zero, as the eight corners do.
                sum_atom[c] += p.x[c] - 0.5f;
            }
        }
        const float np = static_cast<float>(positions.size());
        con.Line(io::Format("(a,3f10.5,a)", {"    Average of vector positions w.r.to (1/2,1/2,1/2): (", sum_atom[0] / np,
                                             sum_atom[1] / np, sum_atom[2] / np, " )"}));
    }
    // Both counts are divisors below, so each sign needs at least one position.
    if (n_pos == 0 || n_neg == 0) {
        con.Line(" => Calculation of P impossible. All charges have the same sign! ");
        con.Pause();
        return;
    }
    Vec3_SP cp{}, cm{}, d{}, dq{};
    for (std::size_t c = 0; c < 3; ++c) {
        cp[c] = sum_pos[c] / static_cast<float>(n_pos);
        cm[c] = sum_neg[c] / static_cast<float>(n_neg);
        // Points from the negative centre to the positive one, the usual direction of a dipole
        // moment.
        d[c] = cp[c] - cm[c];
        dq[c] = d[c] * s.Total_Positive_Charge;
    }
    // Fractional components are not lengths along perpendicular axes, so the vector is made
    // Cartesian before its modulus is taken. The result is in electron.Angstrom.
    const Vec3_SP p = halvane::cells::Get_Cartesian_Vector("D", dq, s.Atomistic_Cell);
    const float modulus = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const Vec3_SP dc = halvane::cells::Get_Cartesian_Vector("D", d, s.Atomistic_Cell);
    const float distance = std::sqrt(dc[0] * dc[0] + dc[1] * dc[1] + dc[2] * dc[2]);
    const float volume = s.Atomistic_Cell.Volume;
    con.Line("");
    con.Line(io::Format("(a,3f12.4,a)", {" => Geometric centre of Q+ (fract. coordinates): (", cp[0], cp[1], cp[2], " )"}));
    con.Line(io::Format("(a,3f12.4,a)", {" => Geometric centre of Q- (fract. coordinates): (", cm[0], cm[1], cm[2], " )"}));
    con.Line(io::Format("(a,f12.4)", {" => Distance between  Q+  and  Q- (Angstrom): ", distance}));
    con.Line(io::Format("(a,f12.4)", {" => Ionic Dipolar Moment (electron.Angstrom): ", modulus}));
    // Exponent format, because a value of the order of 1e-29 would print as zero with four
    // decimals.
    con.Line(io::Format("(a,e12.4)", {" => Ionic Dipolar Moment (Coulomb.Metre): ", Electron_Angstrom_To_Coulomb_Metre * modulus}));
    con.Line(io::Format("(a,3f12.4,a)", {" => Cartesian Dipolar Moment vector   :(", p[0], p[1], p[2], " )"}));
    // Moment over volume is in electrons per square Angstrom, which the factor converts. A modulus
    // of 5 in a cell of 64 cubic Angstrom gives 16.021765 * 5 / 64 = 1.2517 C/m^2, or 125.17
    // uC/cm^2 on the next line.
    con.Line(io::Format("(a,f12.4)", {" => Ionic Polarisation (Coulomb/m^2)  : ",
                                      Per_Square_Angstrom_To_Coulomb_Per_Square_Metre * modulus / volume}));
    con.Line(io::Format("(a,f12.4)", {" => Ionic Polarisation (uCoulomb/cm^2): ",
                                      Per_Square_Angstrom_To_Micro_Coulomb_Per_Square_Centimetre * modulus / volume}));
    // A vanishing moment has no direction, and without this test the angle function would complain
    // and pause once for each axis.
    if (modulus > 1.0e-5f) {
        static constexpr std::array<std::string_view, 3> axes{"a", "b", "c"};
        for (std::size_t k = 0; k < 3; ++k) {
            Vec3_SP unit{};
            unit[k] = 1.0f;
            // The axis is converted as well, so that both arguments of the angle are in the same
            // Cartesian frame; its length cancels there.
            const Vec3_SP e = halvane::cells::Get_Cartesian_Vector("D", unit, s.Atomistic_Cell);
            const float angle = Angle_Between_Directions(con, e, p);
            con.Line(io::Format("(a,f10.3,a)", {" => Angle of Polarisation vector with " + std::string(axes[k]) + "-axis: ",
                                                angle, " degrees"}));
        }
    }
    con.Pause();
}

}  // namespace bremtok::keltam
