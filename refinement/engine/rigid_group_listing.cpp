// Listings of rigid-body groups: the eigen-analysis of the T and L tensors of a TLS group.
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/small_solvers.h"
#include "refinement/engine/rigid_groups.h"

namespace bremtok::engine {

namespace {

void Eigen_Block(const std::array<Real, 6>& t, Real factor, std::string_view title, const std::string& symbol,
                 Integer group, int unit)
{
    const Mat3_SP a{{{t[0] * factor, t[3] * factor, t[4] * factor},
                     {t[3] * factor, t[1] * factor, t[5] * factor},
                     {t[4] * factor, t[5] * factor, t[2] * factor}}};
    Vec3_SP values{};
    Mat3_SP vectors{};
    halvane::math3d::Diagonalize_Symmetric_3x3(a, values, vectors);
    namespace io = halvane::io;
    io::Write_Formatted(unit, "(A,I2,3A)", {title, group, "(", symbol, ")"});
    io::Write_Formatted(unit, "(A)", {"    Eigen Value ---->    Eigen vector(Orth. syst.)"});
    for (int k = 0; k < 3; ++k)
        io::Write_Formatted(unit, "(3X,F10.4,'   ----',3(1X,F10.5))",
                            {values[static_cast<std::size_t>(k)], vectors[0][k], vectors[1][k], vectors[2][k]});
}

}  // namespace

void Tl_Tensor_Analysis(const std::string& symbol, const std::array<Real, 6>& t, const std::array<Real, 6>& l,
                        Integer group, int listing, int summary, Integer cycle, Integer ncy)
{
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

}  // namespace bremtok::engine
