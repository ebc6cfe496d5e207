// Plane frames and in-plane lattice vectors, in single precision as the library's metric routines.
#include "tools/keltam/plane_vectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "halvane/base/integer_arith.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "halvane/base/vector3d.h"

namespace bremtok::keltam {

namespace mg = halvane::mathgen;
namespace m3 = halvane::math3d;

namespace {

// Out-of-plane candidates, tried in this order.
constexpr std::array<Vec3_SP, 16> Auxiliary_Vectors{{{1, 0, 0},   {0, 1, 0},   {0, 0, 1},   {1, 1, 0},
                                                     {1, 0, 1},   {0, 1, 1},   {-1, 1, 0},  {-1, 0, 1},
                                                     {0, -1, 1},  {1, 1, 1},   {-1, 1, 1},  {1, -1, 1},
                                                     {1, 1, -1},  {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}}};

// Beyond this many index pairs the scan would run for minutes.
constexpr double Max_Plane_Box_Points = 1.0e7;

Vec3_SP To_Real(const Vec3_I& v) { return {float(v[0]), float(v[1]), float(v[2])}; }

}  // namespace

// Sums plain products of components, so u and v must be in a Cartesian frame and both moduli
// non-zero. With u = (1, 0), nu = 1 and v = (1, 1), nv = 1.4142, c is 0.7071 and the angle 45
// degrees.
float Angle_From_Moduli(std::span<const float> u, float nu, std::span<const float> v, float nv)
{
    float c = 0.0f;
    for (std::size_t i = 0; i < std::min(u.size(), v.size()); ++i) c += u[i] * v[i];
    c = c / nu / nv;
    return mg::Acosd_SP(std::clamp(c, -1.0f, 1.0f));
}

// Solves M B = C for M, where the columns of B are a1, a2 and an auxiliary vector t, and those of
// C are their images in the plane frame. a1 and a2 must be non-zero and not parallel, because n1,
// n2 and sg are divisors.
void Get_Plane_Cartesian_Matrix(const Vec3_SP& a1, const Vec3_SP& a2, const halvane::cells::Cell_Type& cell, Mat3_SP& m,
                                std::optional<std::string_view> mode)
{
    m = {};
    const Mat3_SP& g = mode ? cell.GD : cell.GR;
    const float n1 = mg::Metric_Modulus_R(a1, g), n2 = mg::Metric_Modulus_R(a2, g);
    const float cg = mg::Metric_Dot_Product_R(a1, a2, g) / (n1 * n2);
    const float sg = std::sqrt(1.0f - std::min(1.0f, cg * cg));
    // t has to leave the plane, or the matrix of a1, a2 and t would have no inverse. For integer
    // a1 and a2 the triple product is either 0 or at least 1 in size, so 0.1 separates the two
    // cases.
    Vec3_SP t = Auxiliary_Vectors.back();
    float p = m3::Triple_Product_R(a1, a2, t);
    for (const Vec3_SP& cand : Auxiliary_Vectors) {
        const float q = m3::Triple_Product_R(a1, a2, cand);
        if (q > 0.1f) {
            t = cand;
            p = q;
            break;
        }
        // Reversing t keeps a1, a2, t right-handed: a1 = (0, 1, 0) and a2 = (1, 0, 0) give -1 with
        // (0, 0, 1), so t becomes (0, 0, -1) and p becomes 1.
        if (q < -0.1f) {
            t = {-cand[0], -cand[1], -cand[2]};
            p = -q;
            break;
        }
    }
    const float nt = mg::Metric_Modulus_R(t, g);
    const float ct = mg::Metric_Dot_Product_R(a1, t, g) / (n1 * nt);
    // Height of t over the plane as a fraction of its length: the volume spanned by a1, a2 and t,
    // divided by the base area n1 n2 sg and by nt.
    const float zeta = std::fabs(p) * std::sqrt(m3::Determinant_3x3_R(g)) / (n1 * n2 * nt * sg);
    // Columns: the images of a1, a2 and t.
    const Mat3_SP c{{{n1, n2 * cg, nt * ct},
                     {0.0f, n2 * sg, nt * std::sqrt(std::max(0.0f, 1.0f - ct * ct - zeta * zeta))},
                     {0.0f, 0.0f, nt * zeta}}};
    // The vectors are rows here, so the inverse is transposed below to give the inverse of the
    // matrix that has them as columns.
    const Mat3_SP b{{a1, a2, t}};
    const Mat3_SP bi = m3::Get_Inverse_3x3_SP(b);
    Mat3_SP bit{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) bit[i][j] = bi[j][i];
    m = m3::Matrix_Product_SP(c, bit);
}

bool Get_Plane_Lattice_Vectors(const Vec3_I& a1, const Vec3_I& a2, float dlim, const halvane::cells::Cell_Type& cell,
                               Plane_Vector_List_Type& list, std::optional<std::string_view> mode, std::size_t most)
{
    list = Plane_Vector_List_Type{};
    Mat3_SP m{};
    Get_Plane_Cartesian_Matrix(To_Real(a1), To_Real(a2), cell, m, mode);
    const Mat3_SP& g = mode ? cell.GD : cell.GR;
    const float limit = mode ? dlim : 1.0f / dlim;
    const std::array<int, 3> i1{a1[0], a1[1], a1[2]}, i2{a2[0], a2[1], a2[2]};
    // Nint saturates at the largest int: the bounds and the combinations count in 64 bits.
    const long long imax = static_cast<long long>(mg::Nint(limit / mg::Metric_Modulus_I(i1, g))) + 1;
    const long long jmax = static_cast<long long>(mg::Nint(limit / mg::Metric_Modulus_I(i2, g))) + 1;
    // Written as a negation so that a NaN limit is refused too; a reciprocal dlim of 0 arrives
    // here as infinity. The product is formed in double because two saturated bounds would
    // overflow even 64 bits.
    if (!(limit >= 0.0f) || !std::isfinite(limit) || imax < 0 || jmax < 0 ||
        (2.0 * static_cast<double>(imax) + 1.0) * (2.0 * static_cast<double>(jmax) + 1.0) > Max_Plane_Box_Points)
        return false;
    std::vector<Vec3_I> accepted;
    for (long long i = -imax; i <= imax; ++i) {
        for (long long j = -jmax; j <= jmax; ++j) {
            if (i == 0 && j == 0) continue;
            std::array<long long, 3> w{};
            for (std::size_t k = 0; k < 3; ++k) w[k] = i * a1[k] + j * a2[k];
            if (std::any_of(w.begin(), w.end(), [](long long x) {
                    return x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max();
                }))
                continue;
            const std::array<int, 3> v{static_cast<int>(w[0]), static_cast<int>(w[1]), static_cast<int>(w[2])};
            // Coprimality is tested on the vector itself, not on i and j. With a1 = (1, 0, 0) and
            // a2 = (0, 1, 0), the pair 2, 2 gives (2, 2, 0), which is dropped as a multiple of (1,
            // 1, 0).
            if (!mg::Is_Coprime(v) || mg::Metric_Modulus_I(v, g) > limit) continue;
            // A long limit would otherwise fill memory before the caller could refuse the list.
            if (accepted.size() == most) return false;
            accepted.push_back({v[0], v[1], v[2]});
        }
    }
    // The count is read before the move hands the vectors over.
    list.Nvec = static_cast<int>(accepted.size());
    list.Indices = std::move(accepted);
    list.Cart.reserve(list.Indices.size());
    list.Moduli.reserve(list.Indices.size());
    for (const Vec3_I& v : list.Indices) {
        const Vec3_SP c = m3::Matrix_Times_Vector_SP(m, To_Real(v));
        list.Cart.push_back(c);
        // This modulus comes from the Cartesian image, while the limit was tested with the metric
        // tensor, so the two may differ by rounding.
        list.Moduli.push_back(m3::Norm_SP(c));
    }
    return true;
}

}  // namespace bremtok::keltam
