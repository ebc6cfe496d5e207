// Test helpers for the Wyckoff and setting-convention tables: exact rationals, x,y,z texts
// read as affine maps, the canonical form of a point, line or plane modulo lattice
// translations, and the fixture operators (integer rotation, translation in 24ths).
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "symop_fixtures.h"

namespace exact {

struct Q {
    std::int64_t n = 0, d = 1;
    Q() = default;
    Q(std::int64_t num, std::int64_t den = 1) : n(num), d(den)
    {
        if (d < 0) { n = -n; d = -d; }
        const std::int64_t g = std::gcd(n < 0 ? -n : n, d);
        if (g > 1) { n /= g; d /= g; }
    }
    friend Q operator+(Q a, Q b) { return Q(a.n * b.d + b.n * a.d, a.d * b.d); }
    friend Q operator-(Q a, Q b) { return Q(a.n * b.d - b.n * a.d, a.d * b.d); }
    friend Q operator*(Q a, Q b) { return Q(a.n * b.n, a.d * b.d); }
    friend Q operator/(Q a, Q b) { return Q(a.n * b.d, a.d * b.n); }
    Q operator-() const { return Q(-n, d); }
    friend bool operator==(Q a, Q b) { return a.n == b.n && a.d == b.d; }
    friend std::strong_ordering operator<=>(Q a, Q b) { return a.n * b.d <=> b.n * a.d; }
    bool integral() const { return d == 1; }
    bool zero() const { return n == 0; }
};

// Into [0, 1).
inline Q Frac(Q a)
{
    std::int64_t f = a.n / a.d;
    if (a.n % a.d != 0 && a.n < 0) --f;
    return a - Q(f);
}

using Mat = std::array<std::array<Q, 3>, 3>;
using Vec = std::array<Q, 3>;

inline Mat Mul(const Mat& a, const Mat& b)
{
    Mat c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) c[i][j] = c[i][j] + a[i][k] * b[k][j];
    return c;
}

inline Vec Mul(const Mat& a, const Vec& v)
{
    Vec c{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) c[i] = c[i] + a[i][k] * v[k];
    return c;
}

inline Q Det(const Mat& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The inverse of a matrix with non-zero determinant.
inline Mat Inverse(const Mat& m)
{
    const Q det = Det(m);
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return r;
}

// An affine map: component i = sum_j m[i][j] * (x, y, z)[j] + t[i].
struct Affine {
    Mat m{};
    Vec t{};
};

// Reads "x-y+1/4,-2x,3z-15/8" style texts, blanks ignored; nullopt for anything else.
inline std::optional<Affine> Parse(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;
    Affine a;
    std::size_t i = 0;
    for (int row = 0; row < 3; ++row) {
        bool any = false;
        while (i < s.size() && s[i] != ',') {
            int sign = 1;
            if (s[i] == '+' || s[i] == '-') { sign = s[i] == '-' ? -1 : 1; ++i; }
            std::int64_t num = -1, den = 1;
            if (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                num = 0;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9') num = 10 * num + (s[i++] - '0');
                if (i < s.size() && s[i] == '/') {
                    ++i;
                    den = 0;
                    if (i >= s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
                    while (i < s.size() && s[i] >= '0' && s[i] <= '9') den = 10 * den + (s[i++] - '0');
                    if (den == 0) return std::nullopt;
                }
            }
            if (i < s.size() && (s[i] == 'x' || s[i] == 'y' || s[i] == 'z')) {
                if (den != 1) return std::nullopt;
                a.m[row][s[i] - 'x'] = a.m[row][s[i] - 'x'] + Q(sign * (num < 0 ? 1 : num));
                ++i;
            } else if (num >= 0) {
                a.t[row] = a.t[row] + Q(sign * num, den);
            } else {
                return std::nullopt;
            }
            any = true;
        }
        if (!any) return std::nullopt;
        if (row < 2) {
            if (i >= s.size() || s[i] != ',') return std::nullopt;
            ++i;
        }
    }
    if (i != s.size()) return std::nullopt;
    return a;
}

// A symmetry operator of a fixture (integer rotation rows, translation in 24ths) as exact
// rationals.
using Op = symtest::Op;

inline Mat R(const Op& g)
{
    Mat m{};
    for (int i = 0; i < 9; ++i) m[i / 3][i % 3] = Q(g.r[i]);
    return m;
}

inline Vec T(const Op& g) { return {Q(g.t[0], 24), Q(g.t[1], 24), Q(g.t[2], 24)}; }

// g applied to the set a.
inline Affine Apply(const Op& g, const Affine& a)
{
    const Mat R = exact::R(g);
    Affine b{Mul(R, a.m), Mul(R, a.t)};
    const Vec t = T(g);
    for (int i = 0; i < 3; ++i) b.t[i] = b.t[i] + t[i];
    return b;
}

// The set a as a key independent of how it is parametrised and of lattice translations:
// the direction space in reduced row-echelon form, the free coordinates' constants zero and
// the others' constants in [0, 1).
struct Key {
    std::vector<Vec> basis;
    Vec t{};
    auto operator<=>(const Key&) const = default;
    bool operator==(const Key&) const = default;
};

inline Key Canonical(const Affine& a)
{
    std::vector<Vec> rows;
    for (int j = 0; j < 3; ++j) {
        Vec v{a.m[0][j], a.m[1][j], a.m[2][j]};
        if (!v[0].zero() || !v[1].zero() || !v[2].zero()) rows.push_back(v);
    }
    std::vector<int> piv;
    std::size_t r = 0;
    for (int c = 0; c < 3 && r < rows.size(); ++c) {
        std::size_t p = r;
        while (p < rows.size() && rows[p][c].zero()) ++p;
        if (p == rows.size()) continue;
        std::swap(rows[r], rows[p]);
        const Q lead = rows[r][c];
        for (Q& v : rows[r]) v = v / lead;
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (k != r && !rows[k][c].zero()) {
                const Q f = rows[k][c];
                for (int j = 0; j < 3; ++j) rows[k][j] = rows[k][j] - f * rows[r][j];
            }
        piv.push_back(c);
        ++r;
    }
    rows.resize(r);
    Key key{rows, a.t};
    for (std::size_t k = 0; k < r; ++k) {
        const Q f = key.t[piv[k]];
        for (int j = 0; j < 3; ++j) key.t[j] = key.t[j] - f * rows[k][j];
    }
    for (int j = 0; j < 3; ++j)
        if (std::find(piv.begin(), piv.end(), j) == piv.end()) key.t[j] = Frac(key.t[j]);
    return key;
}

// Number of distinct images, modulo lattice translations, of a generic point of the set.
inline std::size_t Multiplicity(const std::vector<Op>& ops, const Affine& a)
{
    const Vec generic{Q(1371, 10000), Q(2718, 10000), Q(3829, 10000)};
    Vec p = Mul(a.m, generic);
    for (int i = 0; i < 3; ++i) p[i] = p[i] + a.t[i];
    std::vector<Vec> seen;
    for (const Op& g : ops) {
        Vec q = Mul(R(g), p);
        const Vec t = T(g);
        for (int i = 0; i < 3; ++i) q[i] = Frac(q[i] + t[i]);
        if (std::find(seen.begin(), seen.end(), q) == seen.end()) seen.push_back(q);
    }
    return seen.size();
}

}  // namespace exact
