// Listings of rigid-body groups: the banner, the phase listing after a set-up (free atoms,
// groups, satellite atoms, centres of mass) and the eigen-analysis of the T and L tensors.
#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/small_solvers.h"
#include "halvane/base/trig.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/structure_factors/rigid_groups.h"

namespace bremtok::engine {

namespace {

// Writes the eigenvalues of one symmetric tensor, each with its eigenvector, to the given unit.
// The factor scales the tensor before diagonalization, so it changes the units of the eigenvalues
// and leaves the eigenvectors as unit-free directions.
void Eigen_Block(const std::array<Real, 6>& t, Real factor, std::string_view title, const std::string& symbol,
                 Integer group, int unit)
{
    // The six components come as 11, 22, 33, 12, 13, 23, so t[3] fills both 12 and 21, t[4] both
    // 13 and 31, and t[5] both 23 and 32.
    const Mat3_SP a{{{t[0] * factor, t[3] * factor, t[4] * factor},
                     {t[3] * factor, t[1] * factor, t[5] * factor},
                     {t[4] * factor, t[5] * factor, t[2] * factor}}};
    Vec3_SP values{};
    Mat3_SP vectors{};
    halvane::math3d::Diagonalize_Symmetric_3x3(a, values, vectors);
    namespace io = halvane::io;
    io::Write_Formatted(unit, "(A,I2,3A)", {title, group, "(", symbol, ")"});
    io::Write_Formatted(unit, "(A)", {"    Eigen Value ---->    Eigen vector(Orth. syst.)"});
    // Eigenvectors are the columns of the matrix: line k pairs eigenvalue k with vectors[0..2][k].
    // Reading along a row instead would mix components of three different vectors.
    for (int k = 0; k < 3; ++k)
        io::Write_Formatted(unit, "(3X,F10.4,'   ----',3(1X,F10.5))",
                            {values[static_cast<std::size_t>(k)], vectors[0][k], vectors[1][k], vectors[2][k]});
}

// Sends one line to the messages and the same text to the listing, so the two cannot differ in
// wording or rounding.
void Both(const std::string& line)
{
    Write_Message(line);
    halvane::io::Write_Formatted(Listing_Unit, "(A)", {line});
}

// A row below 1 stands for no atom and gives six blanks. Other labels are padded or cut to six
// characters, which keeps the columns of the lines built from them aligned.
std::string Label(Integer row)
{
    std::string s = row >= 1 ? std::string(std::string_view(Job().Atoms.Atom(row))) : std::string();
    s.resize(6, ' ');
    return s;
}

// The line of one atom of a listed satellite group: its distance to reference atom a and, with
// a second reference atom bb, the angle at a between the atom and bb.
void Satellite_Line(Integer row, const Rigid_Group& g, const Mat3_SP& co)
{
    namespace io = halvane::io;
    namespace m3 = halvane::math3d;
    Job_Model& m = Job();
    const Rigid_Body_State& st = Rigid_State();
    auto pos = [&](Integer r) { return Vec3_SP{m.Atoms.Atom_Par(r, 1), m.Atoms.Atom_Par(r, 2), m.Atoms.Atom_Par(r, 3)}; };
    // Both are absolute atom rows, not counted from the start of the phase. A zero in bb means
    // that the satellite has a single reference atom, and then there is no angle to work out.
    const Integer a = g.Ref_Atom1, bb = g.Ref_Atom2;
    const Vec3_SP x = pos(row), xa = pos(a);
    // The matrix co turns the fractional difference into a Cartesian one before the length is
    // taken. The sign of the difference does not matter here.
    const Real d1 = m3::Matrix_Vector_Modulus(co, m3::Difference_SP(xa, x));
    Real d2 = 0.0f, d3 = 0.0f;
    auto zero = [&](Integer r1, Integer r2) { Both(" **** The distance (" + Label(r1) + ")-(" + Label(r2) + ") is zero ****"); };
    // A zero distance is reported but does not stop the listing: the tests further down skip the
    // angle and the atom still gets its short line.
    if (d1 < 1e-6f) zero(row, a);
    if (bb != 0) {
        const Vec3_SP xb = pos(bb);
        d2 = m3::Matrix_Vector_Modulus(co, m3::Difference_SP(xb, xa));
        d3 = m3::Matrix_Vector_Modulus(co, m3::Difference_SP(xb, x));
        if (d2 < 1e-6f) {
            Both(" *** PB of distance in the main chain ***");
            zero(a, bb);
        }
    }
    // Reads the stored state by absolute row, so the set-up must have copied its atoms there
    // before this line is written.
    const Rigid_Atom& at = st.Atoms[static_cast<std::size_t>(row)];
    const Integer n = at.Number, na = st.Atoms[static_cast<std::size_t>(a)].Number;
    // Both sides that meet at atom a must have a length, since the cosine rule divides by their
    // product. Without bb, d2 stays zero and the short line is used.
    if (bb != 0 && d1 > 1e-6f && d2 > 1e-6f) {
        // Cosine rule for the angle at a, opposite d3. With d1 = 3, d2 = 4 and d3 = 5 it gives (9
        // + 16 - 25) / 24 = 0, so 90 degrees. For nearly collinear atoms rounding can push the
        // quotient just past 1 or -1, where the arc cosine is undefined, hence the clamp.
        const Real c = std::clamp((d1 * d1 + d2 * d2 - d3 * d3) / (2.0f * d1 * d2), -1.0f, 1.0f);
        const Real alpha = halvane::mathgen::Acosd_SP(c);
        if (std::fabs(alpha) > 1e-7f) {
            const Integer nb = st.Atoms[static_cast<std::size_t>(bb)].Number;
            Both(io::Format("(' ',i2,3f6.3,f8.3,' D(',i2,'-',i2,') :',f6.3,' (',i2,'-',i2,'-',i2,') :',f8.3,' RZ:',f6.3)",
                            {n, x[0], x[1], x[2], m.Atoms.Atom_Par(row, 4), n, na, d1, n, na, nb, alpha, at.Int_Phi}));
            return;
        }
    }
    // Short form for a missing second reference, a zero distance or a zero angle. The blanks
    // before RZ take the place of the angle columns.
    Both(io::Format("(1X,I2,3F6.3,F8.3,2(A,I2),2(A,F6.3))",
                    {n, x[0], x[1], x[2], m.Atoms.Atom_Par(row, 4), " D(", n, "-", na, ") :", d1, "                      RZ:",
                     at.Int_Phi}));
}

}  // namespace

// Lists what the set-up has just stored for one phase. Its groups are numbers before + 1 to last
// and its atoms are rows offset + 1 to offset + nat. Both the atom slots and the rigid state are
// read back, so they must already hold the accepted values.
void List_Phase_Groups(Integer phase, Integer offset, Integer nat, Integer before, Integer last,
                       const std::vector<Integer>& converted)
{
    namespace io = halvane::io;
    Job_Model& m = Job();
    const Rigid_Body_State& st = Rigid_State();
    const auto& cell = m.Phases.Phase_Cell(phase);
    const Mat3_SP& co = cell.Cr_Orth_cel;
    const Mat3_SP& oc = cell.Orth_Cr_cel;
    auto group = [&](Integer g) -> const Rigid_Group& { return st.Groups[static_cast<std::size_t>(g)]; };

    for (Integer g = before + 1; g <= last; ++g) {
        const Rigid_Group& rg = group(g);
        // The group keeps Option 3 during the set-up that derived its angles, although P6 of its
        // head has by then been rewritten to 1 or -1. A later set-up reads it as option 1, so
        // these lines belong to the run that did the conversion.
        if (std::abs(rg.Option) != 3 || rg.Ipg != 1) continue;
        // Centre is a Cartesian offset from the group origin. It is turned into fractional units
        // before being added to Origin, which is fractional.
        const Vec3_SP c = halvane::math3d::Matrix_Times_Vector_SP(oc, rg.Centre);
        io::Write_Formatted(Listing_Unit, "(/,A,I2,A,F8.1,A)", {" => Mass of RBG no.: ", g, " is ", rg.Mass, " atomic units"});
        io::Write_Formatted(Listing_Unit, "(A,3F9.4,/)", {" => Fractional coordinates of the Center of Mass:",
                                                         rg.Origin[0] + c[0], rg.Origin[1] + c[1], rg.Origin[2] + c[2]});
    }

    // A negative option asks for the group to be listed. The phase heading is written once if at
    // least one group of the phase asks for it.
    bool listed = false;
    for (Integer g = before + 1; g <= last; ++g) listed = listed || group(g).Option < 0;
    if (listed) {
        Write_Message(" ");
        Write_Message(io::Format("(A,I2)", {"==========> Phase ", phase}));
        io::Write_Formatted(Listing_Unit, "(/,A,I2)", {" ==========> Phase ", phase});
    }
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = offset + j;
        const Rigid_Atom& at = st.Atoms[static_cast<std::size_t>(row)];
        auto P = [&](Integer p) { return m.Atoms.Atom_Par(row, p); };
        if (at.Group == 0) {
            // For a free atom P6 carries no group option; a negative value there requests its line
            // in the listing.
            if (P(6) < 0.0f)
                Both(io::Format("(1X,A,3F6.3,A,F6.3)", {std::string_view(m.Atoms.Atom(row)), P(1), P(2), P(3), "  Biso:", P(4)}));
            // Two conditions must hold: the set-up converted this row in the present call, and P8
            // is negative. P13 to P18 already contain the betas here, because the set-up writes
            // its slots back before it calls the listing.
            if (std::find(converted.begin(), converted.end(), row) != converted.end() && P(8) < 0.0f) {
                const std::string line = io::Format("(3A)", {"==> Converting ", "Uij", " factors into Betaij factors"});
                const std::string betas = io::Format("(A,6F10.5)", {" Betaij: ", P(13), P(14), P(15), P(16), P(17), P(18)});
                Both(line);
                Both(betas);
            }
            continue;
        }
        const Rigid_Group& rg = group(at.Group);
        if (rg.Option >= 0) continue;
        // The group heading is tied to the head atom, so it comes out before the lines of the
        // members that follow it.
        if (rg.Head == row) {
            // With one reference atom its label is printed twice. For groups that are not
            // satellites the labels are passed along but not printed.
            const Integer a = rg.Ref_Atom1, bb = rg.Ref_Atom2 != 0 ? rg.Ref_Atom2 : rg.Ref_Atom1;
            List_Rigid_Group(at.Group, rg, oc, Label(a), Label(bb), m.Flags.Cycle_Number, m.Flags.NCY);
        }
        if (std::abs(rg.Option) == 2) Satellite_Line(row, rg, co);
    }
}

// Writes the analysis of T and L to the listing at each call and, in the last cycle, to the
// summary as well. T is scaled to 100 x Angstroms**2 and L goes from radians**2 to degrees**2.
void Tl_Tensor_Analysis(const std::string& symbol, const std::array<Real, 6>& t, const std::array<Real, 6>& l,
                        Integer group, int listing, int summary, Integer cycle, Integer ncy)
{
    // Square of 180 / pi: 57.29578 * 57.29578 is about 3282.806. An L component of 0.001
    // radians**2 is therefore listed as about 3.283 degrees**2.
    constexpr Real To_Degrees2 = 3282.8064f;
    const std::string_view t_title = " => Diagonalization of T-tensor(100xAngstroms**2) of RBG no.";
    const std::string_view l_title = " => Diagonalization of L-tensor(degrees**2) of RBG no.";
    Eigen_Block(t, 100.0f, t_title, symbol, group, listing);
    if (cycle == ncy) {
        halvane::io::Write_Formatted(summary, "(/,A,/)", {" => TL-tensors of RBG defined for the refined phase(s) below:"});
        Eigen_Block(t, 100.0f, t_title, symbol, group, summary);
    }
    Eigen_Block(l, To_Degrees2, l_title, symbol, group, listing);
    if (cycle == ncy) Eigen_Block(l, To_Degrees2, l_title, symbol, group, summary);
}

void Rigid_Body_Banner()
{
    namespace io = halvane::io;
    const std::string title = "Rigid-body-constraints / TLS option  Version 2.0 (January 2005)";
    const std::string rule = "    " + std::string(72, '=');
    Write_Message(" ");
    Write_Message(io::Format("(8X,A)", {title}));
    Write_Message(" ");
    Write_Message(rule);
    io::Write_Formatted(Listing_Unit, "(/,8X,A,/,/,A,/)", {title, rule});
}

// Writes the heading of one group and, for a TLS group, its centre of mass and tensors. The sign
// of the option is dropped here, because the caller has already used it to decide whether to list
// the group.
void List_Rigid_Group(Integer number, const Rigid_Group& g, const Mat3_SP& orth_cr, const std::string& label_a,
                      const std::string& label_bb, Integer cycle, Integer ncy)
{
    namespace io = halvane::io;
    const Integer opt = std::abs(g.Option);
    // Molecules are written in full by Rb_Write_Molecule at the end of the set-up, so they get no
    // heading here.
    if (opt == 4) return;
    if (opt == 2) {
        const std::string line = io::Format("(A,A2,A,I2,A,A,A,A,A,I2)",
                                            {" ==> Satellite group ", g.Symbol, " Nr ", number, "  -> reference atoms : (",
                                             label_a, ",", label_bb, ") of group Nr ", g.Ref_Group});
        Write_Message(line);
        io::Write_Formatted(Listing_Unit, "(A)", {line});
    } else {
        Write_Message(" ");
        Write_Message(io::Format("(1X,A,A2,A,I2)", {"==> Standard option : rigid-body group ", g.Symbol, " Nr ", number}));
        io::Write_Formatted(Listing_Unit, "(/,A,A2,A,I2)", {" ==> Standard option : rigid-body group ", g.Symbol, " Nr ", number});
        if (opt == 3) {
            Write_Message(" ==> Generating spherical coordinates");
            io::Write_Formatted(Listing_Unit, "(A)", {" ==> Generating spherical coordinates"});
        }
    }
    // The three angles are printed as stored, in radians.
    const std::string group_line =
        io::Format("(1X,A2,A,3F6.3,A,F6.3,A,F6.3,A,F6.3)", {g.Symbol, " :", g.Origin[0], g.Origin[1], g.Origin[2],
                                                            "    Theta :", g.Theta, "  Phi :", g.Phi, "  Chi :", g.Chi});
    Write_Message(group_line);
    io::Write_Formatted(Listing_Unit, "(A)", {group_line});
    if (opt == 5) {
        // x0 + O c, O turning Cartesian into fractional.
        const Vec3_SP oc = halvane::math3d::Matrix_Times_Vector_SP(orth_cr, g.Centre);
        const Vec3_SP x{g.Origin[0] + oc[0], g.Origin[1] + oc[1], g.Origin[2] + oc[2]};
        io::Write_Formatted(Listing_Unit, "(2A,3F6.3)", {" ==> TLS option: coord. ", "of centre of mass:", x[0], x[1], x[2]});
        Write_Message(io::Format("(2A,3F7.3)", {" ==> TLS option: coord.", " of centre of mass:", x[0], x[1], x[2]}));
        // L is quadratic in the rotation and takes the squared factor, while S is linear in it and
        // takes 180 / pi once. T contains no rotation and is printed unscaled.
        constexpr Real D2 = 3282.8064f, D1 = 57.29578f;
        const auto& T = g.T;
        const auto& L = g.L;
        const auto& S = g.S;  // 11, 22, 33, 12, 13, 23, 21, 31, 32
        // The values go row by row: the upper triangles of T and L, and all nine components of S.
        // Since S is stored diagonal first, its second row 21, 22, 23 is S[6], S[1], S[5] and its
        // third row 31, 32, 33 is S[7], S[8], S[2].
        io::Write_Formatted(
            Listing_Unit,
            "('    |',3(f6.4,' '),'|    |', 3(f6.2,' '),'|    |',3(f6.4,' '),'|',/, ' T= |       ',2(f6.4,' '),'| L= "
            "|       ',2(f6.2,' '),'| S= |', 3(f6.4,' '),'|'/ '    |              ',(f6.4,' '),'|    |              ',"
            "(f6.2,' '),'|    |', 3(f6.4,' '),'|')",
            {T[0], T[3], T[4], L[0] * D2, L[3] * D2, L[4] * D2, S[0] * D1, S[3] * D1, S[4] * D1,
             T[1], T[5], L[1] * D2, L[5] * D2, S[6] * D1, S[1] * D1, S[5] * D1,
             T[2], L[2] * D2, S[7] * D1, S[8] * D1, S[2] * D1});
        Write_Message(io::Format("(1X,2X,'|',3(f6.4,1X),'|',1X,2X,'|', 3(f6.2,1X),'|',1X,2X,'|',3(f6.4,1X),'|')",
                                 {T[0], T[3], T[4], L[0] * D2, L[3] * D2, L[4] * D2, S[0] * D1, S[3] * D1, S[4] * D1}));
        Write_Message(io::Format("(1X,'T=|',7X,2(f6.4,1X),'|',1X,'L=|',7X,2(f6.2,1X),'|',1X,'S=|',3(f6.4,1X),'|')",
                                 {T[1], T[5], L[1] * D2, L[5] * D2, S[6] * D1, S[1] * D1, S[5] * D1}));
        Write_Message(io::Format("(1X,2X,'|',14X,(f6.4,1X),'|',1X,2X,'|',14X,(f6.2,1X),'|',1X,2X,'|', 3(f6.4,1X),'|')",
                                 {T[2], L[2] * D2, S[7] * D1, S[8] * D1, S[2] * D1}));
        Tl_Tensor_Analysis(g.Symbol, T, L, number, Listing_Unit, Summary_Unit, cycle, ncy);
    }
    // Satellite lines carry their own labels for distance and angle, so satellites get no column
    // header.
    if (opt != 2) {
        const std::string header = " Nr   X     Y     Z     Biso      D     Alpha     Rz";
        io::Write_Formatted(Listing_Unit, "(A)", {header});
        Write_Message(header);
    }
}

}  // namespace bremtok::engine
