// Listings of rigid-body groups: the banner, the description of each listed group and the
// eigen-analysis of the T and L tensors of a TLS group.
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/small_solvers.h"
#include "refinement/engine/messages.h"
#include "refinement/engine/rigid_groups.h"
#include "refinement/engine/setup_run.h"

namespace bremtok::engine {

namespace {

// Writes one titled block for a symmetric tensor given as six packed values. The factor is applied
// before the diagonalisation, so it scales the eigenvalues while the directions of the
// eigenvectors stay the same.
void Eigen_Block(const std::array<Real, 6>& t, Real factor, std::string_view title, const std::string& symbol,
                 Integer group, int unit)
{
    // The packed order is 11, 22, 33, 12, 13, 23, so t[3], t[4] and t[5] each fill two mirrored
    // places. Another order would still give a symmetric matrix, with wrong eigenvalues and no
    // error.
    const Mat3_SP a{{{t[0] * factor, t[3] * factor, t[4] * factor},
                     {t[3] * factor, t[1] * factor, t[5] * factor},
                     {t[4] * factor, t[5] * factor, t[2] * factor}}};
    Vec3_SP values{};
    Mat3_SP vectors{};
    halvane::math3d::Diagonalize_Symmetric_3x3(a, values, vectors);
    namespace io = halvane::io;
    io::Write_Formatted(unit, "(A,I2,3A)", {title, group, "(", symbol, ")"});
    io::Write_Formatted(unit, "(A)", {"    Eigen Value ---->    Eigen vector(Orth. syst.)"});
    // Eigenvectors are the columns of the matrix: the row for values[k] takes component k from
    // each of the three rows of vectors.
    for (int k = 0; k < 3; ++k)
        io::Write_Formatted(unit, "(3X,F10.4,'   ----',3(1X,F10.5))",
                            {values[static_cast<std::size_t>(k)], vectors[0][k], vectors[1][k], vectors[2][k]});
}

}  // namespace

// T and L arrive unscaled, in the packed order of Eigen_Block. The listing gets both blocks at
// every call; the summary gets them only when cycle equals ncy, with one heading ahead of the T
// block that serves the L block too.
void Tl_Tensor_Analysis(const std::string& symbol, const std::array<Real, 6>& t, const std::array<Real, 6>& l,
                        Integer group, int listing, int summary, Integer cycle, Integer ncy)
{
    // Square of 180/pi (57.29578 squared), because L is quadratic in angle: an L element of 0.001
    // rad**2 is listed as about 3.28 degrees**2.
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
    // The slashes make the blank lines here, where the messages above need separate calls.
    io::Write_Formatted(Listing_Unit, "(/,8X,A,/,/,A,/)", {title, rule});
}

void List_Rigid_Group(Integer number, const Rigid_Group& g, const Mat3_SP& orth_cr, const std::string& label_a,
                      const std::string& label_bb, Integer cycle, Integer ncy)
{
    namespace io = halvane::io;
    // The sign of Option plays no part in the listing: -2 and 2 are described alike.
    const Integer opt = std::abs(g.Option);
    // Leaves before any output, so such a group gets no column header either.
    if (opt == 4) return;
    if (opt == 2) {
        // Only this branch uses the two atom labels and Ref_Group.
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
    const std::string group_line =
        io::Format("(1X,A2,A,3F6.3,A,F6.3,A,F6.3,A,F6.3)", {g.Symbol, " :", g.Origin[0], g.Origin[1], g.Origin[2],
                                                            "    Theta :", g.Theta, "  Phi :", g.Phi, "  Chi :", g.Chi});
    Write_Message(group_line);
    io::Write_Formatted(Listing_Unit, "(A)", {group_line});
    if (opt == 5) {
        // x0 + O c, O turning Cartesian into fractional.
        const Vec3_SP oc = halvane::math3d::Matrix_Times_Vector_SP(orth_cr, g.Centre);
        // The centre is held as a Cartesian offset from the group's origin, so it must be turned
        // into fractions before the two can be added.
        const Vec3_SP x{g.Origin[0] + oc[0], g.Origin[1] + oc[1], g.Origin[2] + oc[2]};
        io::Write_Formatted(Listing_Unit, "(2A,3F6.3)", {" ==> TLS option: coord. ", "of centre of mass:", x[0], x[1], x[2]});
        Write_Message(io::Format("(2A,3F7.3)", {" ==> TLS option: coord.", " of centre of mass:", x[0], x[1], x[2]}));
        // L takes the squared factor, S the plain one since it pairs one rotation with one
        // displacement, and T none. An S element of 0.01 is thus printed as 0.5730.
        constexpr Real D2 = 3282.8064f, D1 = 57.29578f;
        const auto& T = g.T;
        const auto& L = g.L;
        const auto& S = g.S;  // 11, 22, 33, 12, 13, 23, 21, 31, 32
        // T and L are symmetric and show their upper triangle only; S is not, and shows all nine
        // elements. The values run across the three tensors row by row, 9, then 7, then 5, and
        // must keep step with the format. Row two of S is therefore S[6], S[1], S[5], that is 21,
        // 22, 23.
        io::Write_Formatted(
            Listing_Unit,
            "('    |',3(f6.4,' '),'|    |', 3(f6.2,' '),'|    |',3(f6.4,' '),'|',/, ' T= |       ',2(f6.4,' '),'| L= "
            "|       ',2(f6.2,' '),'| S= |', 3(f6.4,' '),'|'/ '    |              ',(f6.4,' '),'|    |              ',"
            "(f6.2,' '),'|    |', 3(f6.4,' '),'|')",
            {T[0], T[3], T[4], L[0] * D2, L[3] * D2, L[4] * D2, S[0] * D1, S[3] * D1, S[4] * D1,
             T[1], T[5], L[1] * D2, L[5] * D2, S[6] * D1, S[1] * D1, S[5] * D1,
             T[2], L[2] * D2, S[7] * D1, S[8] * D1, S[2] * D1});
        // The same three rows again, one message per row; a change to the order or factors above
        // has to be repeated here.
        Write_Message(io::Format("(1X,2X,'|',3(f6.4,1X),'|',1X,2X,'|', 3(f6.2,1X),'|',1X,2X,'|',3(f6.4,1X),'|')",
                                 {T[0], T[3], T[4], L[0] * D2, L[3] * D2, L[4] * D2, S[0] * D1, S[3] * D1, S[4] * D1}));
        Write_Message(io::Format("(1X,'T=|',7X,2(f6.4,1X),'|',1X,'L=|',7X,2(f6.2,1X),'|',1X,'S=|',3(f6.4,1X),'|')",
                                 {T[1], T[5], L[1] * D2, L[5] * D2, S[6] * D1, S[1] * D1, S[5] * D1}));
        Write_Message(io::Format("(1X,2X,'|',14X,(f6.4,1X),'|',1X,2X,'|',14X,(f6.2,1X),'|',1X,2X,'|', 3(f6.4,1X),'|')",
                                 {T[2], L[2] * D2, S[7] * D1, S[8] * D1, S[2] * D1}));
        // Passes the unscaled tensors, since the analysis applies its own factors; scaled ones
        // would be converted twice.
        Tl_Tensor_Analysis(g.Symbol, T, L, number, Listing_Unit, Summary_Unit, cycle, ncy);
    }
    // Column titles for the atom rows; a satellite group goes without them.
    if (opt != 2) {
        const std::string header = " Nr   X     Y     Z     Biso      D     Alpha     Rz";
        io::Write_Formatted(Listing_Unit, "(A)", {header});
        Write_Message(header);
    }
}

}  // namespace bremtok::engine
