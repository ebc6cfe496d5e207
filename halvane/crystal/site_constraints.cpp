// Site-symmetry constraints on a symmetric tensor, read off a probe tensor summed over the site
// stabiliser.
#include "halvane/crystal/site_constraints.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/symmetry/orbits.h"

namespace halvane::atoms {

namespace {

// Derives what site symmetry imposes on an atom's parameters. For a symmetric tensor, a probe with
// unequal entries is summed over the site stabiliser, the equalities and zeros left in the sum
// select a pattern, and that pattern rewrites the values, refinement codes and multipliers. For a
// position, the mean of the stabiliser's rotations gives the free coordinates, and their sigmas
// are spread into a covariance matrix. Both routes obtain operators from the same stabiliser
// search, though the tensor route also accepts a list from the caller. Tensor components run in
// the order 11, 22, 33, 12, 13, 23.
constexpr int Max_Stabiliser = 48;

using Mat3_F = std::array<std::array<float, 3>, 3>;

// Six distinct entries, so that only symmetry makes two of them equal in the sum.
constexpr Mat3_F Probe = {{{17, 7, 3}, {7, 13, 5}, {3, 5, 11}}};

// Component i equals mult[i] times the component its letter names, 'a' being index 0 and 'f' index
// 5; '0' marks a component that vanishes. A component named by its own letter is independent and
// has multiplier 1.
struct Pattern {
    const char* letters;
    std::array<float, 6> mult;
};

constexpr Pattern Free = {"abcdef", {1, 1, 1, 1, 1, 1}};

void Fail(std::string_view text) { Set_Error(Atom_Error, Atom_Error_Message, text); }

// Matches the summed probe, scaled by 1000, to a pattern. Diagonal equalities pick the branch, and
// within it the tests for zeros come first, since two zero terms would also pass the equality
// tests. A threefold axis along z in hexagonal axes sums the probe to 46, 46, 33, 23, 0, 0; t12 is
// half of t11, so the result is aaca00 with multiplier 0.5 on component 12. Sums that match no
// test leave all six components free.
Pattern Choose(const std::array<int, 6>& t)
{
    const int t11 = t[0], t22 = t[1], t33 = t[2], t12 = t[3], t13 = t[4], t23 = t[5];
    // The halves are exact: the rotations and the probe are integers, so every scaled entry is a
    // multiple of 1000.
    auto h = [](int n) { return n / 2; };
    if (t11 == t22 && t11 == t33) {
        if (t12 == 0 && t13 == 0 && t23 == 0) return {"aaa000", {1, 1, 1, 0, 0, 0}};
        if (t12 == t13 && t12 == t23) return {"aaaddd", {1, 1, 1, 1, 1, 1}};
        if (t12 == -t13 && t12 == -t23) return {"aaaddd", {1, 1, 1, 1, -1, -1}};
        if (t12 == -t13 && t12 == t23) return {"aaaddd", {1, 1, 1, 1, -1, 1}};
        if (t12 == t13 && t12 == -t23) return {"aaaddd", {1, 1, 1, 1, 1, -1}};
        return Free;
    }
    if (t11 == t22) {
        if (t12 == 0 && t13 == 0 && t23 == 0) return {"aac000", {1, 1, 1, 0, 0, 0}};
        if (t13 == 0 && t23 == 0 && t12 == h(t11)) return {"aaca00", {1, 1, 1, 0.5f, 0, 0}};
        if (t13 == 0 && t23 == 0) return {"aacd00", {1, 1, 1, 1, 0, 0}};
        if (t13 == t23) return {"aacdee", {1, 1, 1, 1, 1, 1}};
        if (t13 == -t23) return {"aacdee", {1, 1, 1, 1, 1, -1}};
        return Free;
    }
    if (t11 == t33) {
        if (t12 == 0 && t23 == 0 && t13 == 0) return {"aba000", {1, 1, 1, 0, 0, 0}};
        if (t12 == 0 && t23 == 0) return {"aba0e0", {1, 1, 1, 0, 1, 0}};
        if (t12 == t23) return {"abaded", {1, 1, 1, 1, 1, 1}};
        if (t12 == -t23) return {"abaded", {1, 1, 1, 1, 1, -1}};
        return Free;
    }
    if (t22 == t33) {
        if (t12 == 0 && t13 == 0 && t23 == 0) return {"abb000", {1, 1, 1, 0, 0, 0}};
        if (t12 == 0 && t13 == 0) return {"abb00f", {1, 1, 1, 0, 0, 1}};
        if (t12 == t13) return {"abbddf", {1, 1, 1, 1, 1, 1}};
        if (t12 == -t13) return {"abbddf", {1, 1, 1, 1, -1, 1}};
        return Free;
    }
    if (t12 == 0 && t13 == 0 && t23 == 0) return {"abc000", {1, 1, 1, 0, 0, 0}};
    if (t12 == 0 && t13 == 0) return {"abc00f", {1, 1, 1, 0, 0, 1}};
    if (t13 == 0 && t23 == 0 && t12 == h(t11)) return {"abca00", {1, 1, 1, 0.5f, 0, 0}};
    if (t13 == 0 && t23 == 0 && t12 == h(t22)) return {"abcb00", {1, 1, 1, 0.5f, 0, 0}};
    if (t13 == 0 && t23 == 0) return {"abcd00", {1, 1, 1, 1, 0, 0}};
    if (t12 == 0 && t23 == 0) return {"abc0e0", {1, 1, 1, 0, 1, 0}};
    if (t12 == h(t11) && t13 == 0) return {"abca0f", {1, 1, 1, 0.5f, 0, 1}};
    if (t12 == h(t22) && t23 == 0) return {"abcbe0", {1, 1, 1, 0.5f, 1, 0}};
    if (t12 == h(t22) && t13 == h(t23)) return {"abcbff", {1, 1, 1, 0.5f, 0.5f, 1}};
    if (t12 == h(t11) && t23 == h(t13)) return {"abcaee", {1, 1, 1, 0.5f, 1, 0.5f}};
    return Free;
}

}  // namespace

void Get_Tensor_Constraints(const Vec3_SP& position, Tensor6_SP& tens_val, const symmetry::Space_Group_Type& spg,
                            int& last_code, Tensor6_I& codes, Tensor6_SP& multipliers,
                            std::optional<int> stabiliser_order, std::optional<std::span<const int>> stabiliser_ops,
                            std::optional<int> unit, const Tensor_Listing_Names& names)
{
    const int held = static_cast<int>(spg.Ops.size());
    std::vector<int> ops;
    if (stabiliser_order && stabiliser_ops) {
        const int n = std::max(*stabiliser_order, 0);
        // A supplied list is checked in full before it indexes Ops. 48 is the order of the largest
        // crystallographic point group. Each failing return comes before the values, codes,
        // multipliers or last_code are changed.
        if (n > static_cast<int>(stabiliser_ops->size()) || n > Max_Stabiliser)
            return Fail(" Get_Tensor_Constraints: the stabiliser order exceeds the operators given or 48");
        ops.assign(stabiliser_ops->begin(), stabiliser_ops->begin() + n);
        for (int op : ops)
            if (op < 1 || op > held)
                return Fail(" Get_Tensor_Constraints: a stabiliser operator names no operator of the group");
    } else {
        // One entry per operator at most: room for all of them, whatever the group holds.
        const std::size_t room = static_cast<std::size_t>(std::max(held, 1));
        std::vector<int> found(room);
        std::vector<math3d::Vec3_SP> shifts(room);
        int n = 0;
        symmetry::Get_Site_Stabilizer(position, spg, n, found, shifts);
        if (symmetry::Symmetry_Error)
            return Fail(" Get_Tensor_Constraints: the site stabiliser cannot be computed");
        ops.assign(found.begin(), found.begin() + std::clamp(n, 0, static_cast<int>(room)));
    }

    // Components without a code but with a non-zero multiplier get new numbers before the
    // constraints are known. Starting from last_code 10 with six such components they become 11 to
    // 16, and pattern aaca00 then turns them into 11, 11, 13, 11, 0, 0, so the numbers in use can
    // have gaps.
    for (int i = 0; i < 6; ++i)
        if (codes[i] < 1 && std::fabs(multipliers[i]) > 0.01f) codes[i] = ++last_code;

    Mat3_F tot = Probe;
    // The unrotated probe stands for the first operator, so ops[0] must be the identity. Each
    // further operator adds R Probe R^T; with an empty or one-entry list the tensor stays free.
    for (std::size_t s = 1; s < ops.size(); ++s) {
        const auto& r = spg.Ops[static_cast<std::size_t>(ops[s] - 1)].Rot;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                float v = 0;
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < 3; ++l) v += static_cast<float>(r[i][k] * r[j][l]) * Probe[k][l];
                tot[i][j] += v;
            }
    }
    const std::array<int, 6> t = {mathgen::Nint(1000.0f * tot[0][0]), mathgen::Nint(1000.0f * tot[1][1]),
                                  mathgen::Nint(1000.0f * tot[2][2]), mathgen::Nint(1000.0f * tot[1][0]),
                                  mathgen::Nint(1000.0f * tot[2][0]), mathgen::Nint(1000.0f * tot[2][1])};
    const Pattern p = Choose(t);

    // Copies are taken so that a component naming a later one, as component 13 does in abcbff,
    // reads the incoming value and code whatever the loop order.
    const Tensor6_SP incoming = tens_val;
    const Tensor6_I incoming_codes = codes;
    for (int i = 0; i < 6; ++i) {
        const char letter = p.letters[i];
        if (letter == '0') {
            tens_val[i] = 0;
            codes[i] = 0;
        } else {
            const int named = letter - 'a';
            if (named != i) {
                tens_val[i] = p.mult[i] * incoming[named];
                codes[i] = incoming_codes[named];
            }
        }
        // The caller's multiplier has served its purpose in the numbering above and is replaced by
        // the pattern's.
        multipliers[i] = p.mult[i];
        if (std::fabs(multipliers[i]) < 0.01f || letter == '0') codes[i] = 0;
    }

    if (!unit) return;
    io::Write_Formatted(*unit, "(a,6i5)",
                        {"     Codes on " + std::string(names.values) + "       :  ", codes[0], codes[1], codes[2], codes[3], codes[4], codes[5]});
    std::string letters;
    for (int i = 0; i < 6; ++i) letters += std::string(1, p.letters[i]) + " ";
    io::Write_Formatted(*unit, "(a,a,6f7.3)",
                        {"     Codes and multipliers:  ", letters, multipliers[0], multipliers[1], multipliers[2],
                         multipliers[3], multipliers[4], multipliers[5]});
    io::Write_Formatted(*unit, "(a)", {"     " + std::string(names.matrix) + "_TOT matrix:  "});
    for (const auto& row : tot) io::Write_Formatted(*unit, "(22x,3f12.4)", {row[0], row[1], row[2]});
}

Position_Covariance Get_Position_Covariance(const Vec3_SP& position, const Vec3_SP& sigmas,
                                            const symmetry::Space_Group_Type& spg)
{
    Position_Covariance out;
    // Starts from independent coordinates. This diagonal is returned unchanged when the stabiliser
    // search fails or finds fewer than two operators.
    for (int i = 0; i < 3; ++i) out.C[i][i] = sigmas[i] * sigmas[i];
    const std::size_t room = std::max<std::size_t>(spg.Ops.size(), 1);
    std::vector<int> found(room);
    std::vector<math3d::Vec3_SP> shifts(room);
    int n = 0;
    symmetry::Get_Site_Stabilizer(position, spg, n, found, shifts);
    if (symmetry::Symmetry_Error || n < 2) return out;

    // The mean of the stabiliser's rotations projects onto the displacements the site allows;
    // its rows in reduced echelon form give each coordinate in terms of the free ones.
    double e[3][3] = {};
    for (int s = 0; s < std::min<int>(n, static_cast<int>(room)); ++s) {
        const auto& r = spg.Ops[static_cast<std::size_t>(found[static_cast<std::size_t>(s)] - 1)].Rot;
        // Allowed displacements are the columns of the mean rotation, so it is transposed for row
        // reduction to act on them. For a mirror holding x, 2x, z the rows reduce to 1 2 0 and 0 0
        // 1.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i][j] += r[j][i] / static_cast<double>(n);  // transposed
    }
    constexpr double Tiny = 1.0e-6;
    int rows = 0;
    std::array<int, 3> pivot{};
    for (int c = 0; c < 3 && rows < 3; ++c) {
        int best = rows;
        for (int i = rows; i < 3; ++i)
            if (std::fabs(e[i][c]) > std::fabs(e[best][c])) best = i;
        // A column without a usable pivot belongs to a coordinate that is fixed or follows from
        // the free ones; rows does not advance, so it ends as the number of free coordinates.
        if (std::fabs(e[best][c]) < Tiny) continue;
        std::swap(e[best], e[rows]);
        const double lead = e[rows][c];
        for (double& v : e[rows]) v /= lead;
        // Clearing the column above the pivot as well as below leaves each row as the shift caused
        // by a unit change of its own free coordinate.
        for (int i = 0; i < 3; ++i) {
            if (i == rows) continue;
            const double q = e[i][c];
            for (int j = 0; j < 3; ++j) e[i][j] -= q * e[rows][j];
        }
        pivot[static_cast<std::size_t>(rows++)] = c;
    }
    // Rounding residues become exact zeros because the test below compares with 0.0.
    for (int m = 0; m < rows; ++m)
        for (double& v : e[m])
            if (std::fabs(v) < Tiny) v = 0.0;

    bool plain = true;
    std::array<bool, 3> free{};
    for (int m = 0; m < rows; ++m) {
        free[static_cast<std::size_t>(pivot[static_cast<std::size_t>(m)])] = true;
        for (int j = 0; j < 3; ++j) plain = plain && (j == pivot[static_cast<std::size_t>(m)] || e[m][j] == 0.0);
    }
    // The diagonal is enough only if no free coordinate moves another one and every coordinate
    // that is not free already has zero sigma.
    for (int j = 0; j < 3; ++j) plain = plain && (free[static_cast<std::size_t>(j)] || sigmas[j] == 0.0f);
    if (plain) return out;

    out.Plain = false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Free coordinates are taken as uncorrelated, and the sigmas given for the others are
            // ignored. For x, 2x, z with a sigma of 0.002 on x, C[0][0] is 4e-6, C[0][1] 8e-6 and
            // C[1][1] 16e-6. A site with no free coordinate gets a zero matrix.
            double c = 0.0;
            for (int m = 0; m < rows; ++m) {
                const double s = sigmas[pivot[static_cast<std::size_t>(m)]];
                c += e[m][i] * e[m][j] * s * s;
            }
            out.C[i][j] = static_cast<float>(c);
        }
    return out;
}

}  // namespace halvane::atoms
