// The metric a space group keeps, and the cells that break it.
#include "halvane/crystal/cell_metric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "halvane/base/format.h"

namespace halvane::cells {

namespace {

using Mat3_D = std::array<std::array<double, 3>, 3>;

constexpr double Degree = std::numbers::pi / 180.0;

// Builds the tensor of dot products of the cell edges in double precision. With a = b = 4 and
// gamma = 120 the diagonal elements are 16 and the a-b element is 4 * 4 * (-0.5) = -8.
Mat3_D Metric(const math3d::Vec3_SP& l, const math3d::Vec3_SP& a)
{
    Mat3_D g{};
    for (int i = 0; i < 3; ++i) g[i][i] = double(l[i]) * double(l[i]);
    const auto off = [&](int i, int j, float angle) {
        g[i][j] = g[j][i] = double(l[i]) * double(l[j]) * std::cos(double(angle) * Degree);
    };
    // Each angle lies between the two axes it is not named after: alpha between b and c, beta
    // between a and c, gamma between a and b.
    off(1, 2, a[0]);
    off(0, 2, a[1]);
    off(0, 1, a[2]);
    return g;
}

// A length with four decimals, an angle with three, without blanks.
std::string Number_Text(float x, bool length)
{
    // Values of a million or more would crowd the fixed format, so they are written with an
    // exponent. An undefined number fails the comparison and goes the same way.
    const bool plain = std::fabs(x) < 1.0e6f;
    const std::string t = io::Format(!plain ? "(es14.6)" : length ? "(f14.4)" : "(f14.3)", {x});
    return t.substr(std::min(t.find_first_not_of(' '), t.size()));
}

}  // namespace

std::string Cell_Values_Text(const math3d::Vec3_SP& lengths, const math3d::Vec3_SP& angles)
{
    std::string values;
    for (int k = 0; k < 6; ++k) values += " " + Number_Text(k < 3 ? lengths[k] : angles[k - 3], k < 3);
    return values;
}

// Averages the metric tensor over the group's rotations, which leaves the part that all of them
// preserve. Under a fourfold axis along c, a = 4.00 and b = 4.02 have squares 16 and 16.1604; both
// become 16.0802, a length of about 4.0100.
void Group_Metric_Cell(const math3d::Vec3_SP& lengths, const math3d::Vec3_SP& angles,
                       const symmetry::Space_Group_Type& spg, math3d::Vec3_SP& kept_lengths,
                       math3d::Vec3_SP& kept_angles)
{
    const Mat3_D g = Metric(lengths, angles);
    Mat3_D sum{};
    // The negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(spg.Multiplicity, 0)), spg.Ops.size());
    for (std::size_t k = 0; k < n; ++k) {
        const math3d::Mat3_I& r = spg.Ops[k].Rot;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double s = 0.0;
                // This is one element of the transposed rotation times g times the rotation.
                for (int p = 0; p < 3; ++p)
                    for (int q = 0; q < 3; ++q) s += r[p][i] * g[p][q] * r[q][j];
                sum[i][j] += s;
            }
    }
    // Without operators the given metric is used alone, so the cell comes back unchanged apart
    // from rounding.
    if (n == 0) sum = g;
    const double scale = n == 0 ? 1.0 : 1.0 / static_cast<double>(n);
    std::array<double, 3> l{};
    for (int i = 0; i < 3; ++i) l[i] = std::sqrt(sum[i][i] * scale);
    for (int i = 0; i < 3; ++i) kept_lengths[i] = static_cast<float>(l[i]);
    const auto angle = [&](int i, int j) {
        // Rounding can push the cosine slightly past 1 in size, where acos has no result.
        const double c = std::clamp(sum[i][j] * scale / (l[i] * l[j]), -1.0, 1.0);
        return static_cast<float>(std::acos(c) / Degree);
    };
    kept_angles = {angle(1, 2), angle(0, 2), angle(0, 1)};
}

// Returns an empty text when the cell agrees with its group or the group has no operators to test
// it with.
std::string Cell_Metric_Breach(const math3d::Vec3_SP& lengths, const math3d::Vec3_SP& angles,
                               const symmetry::Space_Group_Type& spg)
{
    if (spg.Multiplicity <= 0 || spg.Ops.empty()) return {};
    math3d::Vec3_SP kl{}, ka{};
    Group_Metric_Cell(lengths, angles, spg, kl, ka);
    static constexpr std::array<const char*, 6> names = {"a", "b", "c", "alpha", "beta", "gamma"};
    // The parameter most off, in units of its tolerance.
    int worst = -1;
    // Starting at 1 means that a deviation exactly at its tolerance still passes.
    double worst_ratio = 1.0, worst_off = 0.0;
    for (int k = 0; k < 6; ++k) {
        const bool length = k < 3;
        const double given = length ? lengths[k] : angles[k - 3];
        const double kept = length ? kl[k] : ka[k - 3];
        const double off = std::fabs(given - kept);
        // Lengths have a relative tolerance and angles an absolute one; dividing by it makes them
        // comparable. With ratios of 1.5 for b and 3 for gamma, the message names gamma.
        const double ratio = off / (length ? Metric_Length_Tolerance * given : Metric_Angle_Tolerance);
        // Written as a negated comparison so that an undefined ratio counts as a breach instead of
        // slipping through.
        if (!(ratio <= worst_ratio)) {
            worst = k;
            worst_ratio = ratio;
            worst_off = off;
        }
    }
    if (worst < 0) return {};
    const bool length = worst < 3;
    const std::string values = Cell_Values_Text(lengths, angles);
    const std::string by = Number_Text(static_cast<float>(worst_off), length);
    return " => The cell" + values + " breaks the metric of " + std::string(spg.HM_Symbol.trimmed()) + " (" +
           names[static_cast<std::size_t>(worst)] + " off by " + by + (length ? " A)" : " degrees)");
}

}  // namespace halvane::cells
