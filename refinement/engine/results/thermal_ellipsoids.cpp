// The eigen-analysis of an atom's anisotropic displacement tensor in the listing.
#include "refinement/engine/results/thermal_ellipsoids.h"

#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/small_solvers.h"
#include "halvane/base/trig.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace m3 = halvane::math3d;

void Thermal_Ellipsoids(Integer phase, const std::array<Real, 6>& b)
{
    const auto& cell = Job().Phases.Phase_Cell(phase);
    const m3::Mat3_SP& a = cell.Cr_Orth_cel;
    // 2 pi squared, the factor between beta and U. The betas come in x 10000, and that scale stays
    // in u and uc until the eigenvalues are rescaled below.
    constexpr Real two_pi2 = 2.0f * 9.869604f;
    // The input order is 11, 22, 33, 12, 13, 23, so elements 3 to 5 each fill two mirrored places
    // and u is symmetric, as the diagonalisation needs.
    const m3::Mat3_SP u{{{b[0] / two_pi2, b[3] / two_pi2, b[4] / two_pi2},
                         {b[3] / two_pi2, b[1] / two_pi2, b[5] / two_pi2},
                         {b[4] / two_pi2, b[5] / two_pi2, b[2] / two_pi2}}};
    m3::Mat3_SP uc{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Forms a u aT; indexing the second factor as a[j][l] does the transpose. For an
            // orthogonal cell with a diagonal element of 10, a scaled beta of 19.739 gives u = 1
            // and uc = 100, which ends as 0.01 A**2.
            Real s = 0.0f;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l) s += a[i][k] * u[k][l] * a[j][l];
            uc[i][j] = s;
        }
    m3::Vec3_SP value{};
    m3::Mat3_SP vector{};
    // The eigenvector of value[j] is column j of vector, not row j; both print loops below rely on
    // this.
    m3::Diagonalize_Symmetric_3x3(uc, value, vector);
    io::Write_Formatted(Listing_Unit, "(/,a)", {"    U-Eigen Value (A**2) ----      Eigen vector(Orth. syst.)"});
    bool positive = true;
    Real sum = 0.0f;
    for (int j = 0; j < 3; ++j) {
        // Takes out the x 10000 of the betas. It must come before the sum and the square roots;
        // the directions do not depend on the scale.
        value[j] *= 0.0001f;
        sum += value[j];
        io::Write_Formatted(Listing_Unit, "(5x,f10.5,a,3(1x,f10.5))",
                            {value[j], "          ----", vector[0][j], vector[1][j], vector[2][j]});
    }
    for (int j = 0; j < 3; ++j)
        if (value[j] < 0.0f) {
            // The warning is written once for each negative eigenvalue. An eigenvalue of exactly
            // zero passes and later lists an r.m.s. of 0.
            positive = false;
            io::Write_Formatted(Listing_Unit, "(/,a)", {"   -> Matrix U non-positive definite! "});
        }
    // The sum of the eigenvalues equals the trace of the Cartesian tensor, so a third of it is the
    // mean over the three axes.
    const Real u_equiv = sum / 3.0f;
    io::Write_Formatted(Listing_Unit, "(/,a,f8.4)", {"    Isotropic temperature factor Uequiv(A**2): ", u_equiv});
    // B is 8 pi squared times U: a Uequiv of 0.01 lists as 0.7896.
    io::Write_Formatted(Listing_Unit, "(a,f8.4,/)", {"    Isotropic temperature factor Bequiv(A**2): ", 8.0f * 9.869604f * u_equiv});
    // A negative eigenvalue has no real square root, so the r.m.s. table is left out; the values,
    // Uequiv and Bequiv are already listed by then.
    if (!positive) return;
    io::Write_Formatted(Listing_Unit, "(a)", {"     R.M.S. in ANGSTROMS ------       Angles with A, B, C"});
    for (int j = 0; j < 3; ++j) {
        Real angle[3];
        for (int i = 0; i < 3; ++i) {
            Real c = 0.0f;
            // Column i of a is cell axis i in Cartesian components. Divided by the axis length it
            // is a unit vector, and its dot product with the unit eigenvector is the cosine of the
            // angle between them.
            for (int k = 0; k < 3; ++k) c += a[k][i] / cell.Cell_Lengths[static_cast<std::size_t>(i)] * vector[k][j];
            // Rounding can carry the cosine of a nearly parallel pair just past 1, outside the
            // domain of the arc cosine. The clamp keeps the sign, so such a pair gives 0 or 180
            // degrees.
            if (std::fabs(c) > 1.0f) c = std::copysign(1.0f, c);
            angle[i] = halvane::mathgen::Acosd_SP(c);
        }
        io::Write_Formatted(Listing_Unit, "(5x,f10.5,a,3(1x,f10.3))",
                            {std::sqrt(value[j]), "          ----", angle[0], angle[1], angle[2]});
    }
    io::Write_Formatted(Listing_Unit, "(a)", {" "});
}

}  // namespace bremtok::engine
