// Legendre functions, real, cubic and density-normalised harmonics, and the cubic point-group lists.
#include "halvane/base/harmonics.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/harmonics_tables.h"
#include "halvane/base/units.h"

namespace halvane::harmonics {

namespace {

// Evaluates real spherical harmonics as a Legendre function times a cosine or sine and a norm,
// from a direction or from polar angles. The cubic harmonics are weighted sums of these, with
// weights looked up by order and selector, and the density form scales a single one by a table
// factor. The group lists are separate constant data that pikout_lj_cubic copies out and can
// print. Only that function touches the module's error pair here; the numerical functions answer
// unusable orders with 0.
constexpr double Pi = 3.14159265358979323846;

// (2l+1) (l-m)! / (l+m)! in double, built by successive division as the normalisation needs.
double Factorial_Ratio(int l, int m)
{
    // Dividing by the 2m factors from l-m+1 to l+m avoids forming either factorial: l = 2, m = 1
    // gives 5/2/3 = 0.8333.
    double r = 2.0 * l + 1.0;
    for (int i = l - m + 1; i <= l + m; ++i) r /= static_cast<double>(i);
    return r;
}

float Harmonic_From_Unit(int l, int m, int p, float x, float y, float z)
{
    // On the z axis x and y are only rounding noise and atan2 would give an arbitrary angle, so
    // phi is fixed at 0 there.
    const bool pole = std::fabs(1.0f - z) < 1.0e-5f || std::fabs(z + 1.0f) < 1.0e-5f;
    const float phi = pole ? 0.0f : std::atan2(y, x);
    const float mphi = static_cast<float>(m) * phi;
    const float t = p >= 1 ? std::cos(mphi) : std::sin(mphi);
    // A vector used without normalising may have |z| a little above 1.
    const float zc = std::fmax(-1.0f, std::fmin(1.0f, z));
    // The clamp above matters because Associated_Legendre returns 0 outside [-1, 1], which would
    // wipe out a direction along z whose component rounds to just over 1.
    const float pl = Associated_Legendre(l, m, zc);
    // For m > 0 the squared cosine or sine averages 1/2 over phi, hence the extra factor 2 under
    // the root compared with m = 0. For l = 1, m = 0 the norm is 0.4886.
    const double norm = m == 0 ? std::sqrt(2.0 * l + 1.0) / (2.0 * std::sqrt(Pi))
                               : std::sqrt(0.5 * Factorial_Ratio(l, m)) / std::sqrt(Pi);
    return static_cast<float>(static_cast<double>(t * pl) * norm);
}

// Returns the first row of order l whose selector is 0 or fits j, or nullptr if there is none.
// Callers must test for that.
const detail::Cubic_Combination* Find_Cubic(int l, int j)
{
    const int wanted = j == 1 ? 1 : 2;
    for (int i = 0; i < detail::Cubic_Combination_Count; ++i) {
        const detail::Cubic_Combination& c = detail::Cubic_Combinations[i];
        if (c.l == l && (c.selector == 0 || c.selector == wanted)) return &c;
    }
    return nullptr;
}

// Only the first n pairs are meaningful; the rest of the array is zero-filled. n must therefore
// match the number of pairs listed, and the count spelled out in count_line.
struct Cubic_Group {
    const char* name;
    const char* heading;
    const char* count_line;
    int n;
    std::array<int, 2> pairs[11];
};

const Cubic_Group Cubic_Groups[] = {
    {"23", " => Allowed cubic harmonics for point group < T, 23 >", " => Eleven coefficients", 11,
     {{0, 1}, {3, 1}, {4, 1}, {6, 1}, {6, 2}, {7, 1}, {8, 1}, {9, 1}, {9, 2}, {10, 1}, {10, 2}}},
    {"m3", " => Allowed cubic harmonics for point group < Th, m3 >", " => Seven coefficients", 7,
     {{0, 1}, {4, 1}, {6, 1}, {6, 2}, {8, 1}, {10, 1}, {10, 2}}},
    {"432", " => Allowed cubic harmonics for point group < O, 432 >", " => Six coefficients", 6,
     {{0, 1}, {4, 1}, {6, 1}, {8, 1}, {9, 2}, {10, 1}}},
    {"-43m", " => Allowed cubic harmonics for point group < Td, -43m >", " => Eight coefficients", 8,
     {{0, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}},
    {"m3m", " => Allowed cubic harmonics for point group < Oh, m3m >", " => Five coefficients", 5,
     {{0, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}}},
};

}  // namespace

// Starts from the closed form for l = m, takes one step to l = m + 1, then climbs in l at fixed m.
// For l = 2, m = 0, x = 0.5 the start values are 1 and 0.5, and the recurrence gives (0.5*3*0.5 -
// 1*1)/2 = -0.125.
float Associated_Legendre(int l, int m, float x)
{
    if (m < 0 || l < m || std::fabs(x) > 1.0f) return 0.0f;
    float pmm = 1.0f;
    if (m > 0) {
        const float somx2 = std::sqrt((1.0f - x) * (1.0f + x));
        float fact = 1.0f;
        for (int i = 1; i <= m; ++i) {
            // The sign flips once per pass, giving the phase (-1)^m, while fact runs through 1, 3,
            // 5; m = 2 ends at 3(1 - x^2).
            pmm = -pmm * fact * somx2;
            fact += 2.0f;
        }
    }
    if (l == m) return pmm;
    float pmmp1 = x * static_cast<float>(2 * m + 1) * pmm;
    if (l == m + 1) return pmmp1;
    float pll = 0.0f;
    for (int k = m + 2; k <= l; ++k) {
        pll = (x * static_cast<float>(2 * k - 1) * pmmp1 - static_cast<float>(k + m - 1) * pmm) /
              static_cast<float>(k - m);
        pmm = pmmp1;
        pmmp1 = pll;
    }
    return pll;
}

float Real_Spherical_Harmonic(int l, int m, int p, const std::array<float, 3>& v)
{
    if (l == 0 && m == 0) return 0.28209478f;
    if (m < 0 || m > l) return 0.0f;
    float x = v[0], y = v[1], z = v[2];
    const float s = x * x + y * y + z * z;
    if (std::fabs(s - 1.0f) > 2.0e-5f) {
        // The limit applies to the squared length, so a vector shorter than about 0.0032 counts as
        // null.
        if (s <= 1.0e-5f) return 0.0f;
        const float r = std::sqrt(s);
        x /= r;
        y /= r;
        z /= r;
    }
    return Harmonic_From_Unit(l, m, p, x, y, z);
}

float Real_Spherical_Harmonic_Angles(int l, int m, int p, float theta, float phi)
{
    if (m < 0 || m > l) return 0.0f;
    const float x = static_cast<float>(std::cos(static_cast<double>(theta) * Pi / 180.0));
    const double arg = static_cast<double>(static_cast<float>(m) * phi) * Pi / 180.0;
    const double t = p >= 1 ? std::cos(arg) : std::sin(arg);
    const float pl = Associated_Legendre(l, m, x);
    // This is the same norm as in Harmonic_From_Unit, with the factors gathered under one root.
    const double norm = m == 0 ? std::sqrt((2.0 * l + 1.0) / (4.0 * Pi)) : std::sqrt(Factorial_Ratio(l, m) / (2.0 * Pi));
    return static_cast<float>(t * static_cast<double>(pl) * norm);
}

float Cubic_Harmonic(int l, int j, const std::array<float, 3>& v)
{
    const detail::Cubic_Combination* c = Find_Cubic(l, j);
    if (!c) return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < c->count; ++i)
        sum += c->terms[i].coefficient * Real_Spherical_Harmonic(l, c->terms[i].m, c->terms[i].p, v);
    return sum;
}

float Cubic_Harmonic_Angles(int l, int j, float theta, float phi)
{
    // The angle form stops at order 10, whereas Cubic_Harmonic goes as far as the table has rows.
    if (l > 10) return 0.0f;
    const detail::Cubic_Combination* c = Find_Cubic(l, j);
    if (!c) return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < c->count; ++i)
        sum += c->terms[i].coefficient * Real_Spherical_Harmonic_Angles(l, c->terms[i].m, c->terms[i].p, theta, phi);
    return sum;
}

float Density_Spherical_Harmonic(int l, int m, int p, const std::array<float, 3>& v)
{
    // These tests keep the table indices within 0 to 10. A negative l is caught too, since m is
    // then either negative or greater than l.
    if (l > 10 || m > 10 || m > l || m < 0) return 0.0f;
    const int block = p >= 1 ? 0 : 1;
    return static_cast<float>(static_cast<double>(Real_Spherical_Harmonic(l, m, p, v)) *
                              Density_Normalisation_Table[block][m][l]);
}

void pikout_lj_cubic(std::string_view group, std::span<std::array<int, 2>> lj, int& n, std::optional<int> unit)
{
    Clear_Harmonics_Error();
    const std::string_view g = text::Trimmed(group);
    const Cubic_Group* found = nullptr;
    for (const Cubic_Group& c : Cubic_Groups)
        if (g == c.name) {
            found = &c;
            break;
        }
    if (!found) {
        Set_Error(Harmonics_Error, Harmonics_Error_Message,
                  " Wrong cubic point group passed to subroutine: pikout_lj_cubic ");
        return;
    }
    // The size is checked before n or lj is written, so a failed call leaves both as they were.
    if (lj.size() < static_cast<std::size_t>(found->n)) {
        Set_Error(Harmonics_Error, Harmonics_Error_Message,
                  " The (l,j) list passed to pikout_lj_cubic is too short for the point group");
        return;
    }
    n = found->n;
    for (int k = 0; k < n; ++k) lj[static_cast<std::size_t>(k)] = found->pairs[k];
    if (unit && *unit > 0) {
        io::Write_Record(*unit, found->heading);
        io::Write_Record(*unit, found->count_line);
        std::vector<io::Out_Item> items;
        for (int k = 0; k < n; ++k) {
            items.emplace_back(found->pairs[k][0]);
            items.emplace_back(found->pairs[k][1]);
        }
        // The repeat count equals the number of pairs, and items holds l and j alternately. For
        // \"m3m\" the format is (5('  (',i3,i3,')')), which consumes ten integers.
        io::Write_Formatted(*unit, "(" + std::to_string(n) + "('  (',i3,i3,')'))", items);
    }
}

}  // namespace halvane::harmonics
