// Wyckoff positions derived from the operators of a group, without the Wyckoff tables, and the
// two tools that write them beside the tabulated ones.
#include "tools/keltam/wyckoff_tools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symbolic_orbits.h"
#include "halvane/symmetry/wyckoff_positions.h"
#include "tools/keltam/menus.h"

namespace bremtok::keltam {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sym = halvane::symmetry;
namespace m3 = halvane::math3d;

namespace {

// An exact fraction; the numbers met here stay far inside 64 bits.
struct Q {
    // The constructor, through which each operation builds its result, keeps the fraction in
    // lowest terms with a positive denominator. Equality and the text keys rely on this: 2/4 and
    // -1/-2 both become 1/2, and zero becomes 0/1 because gcd(0, d) is d.
    std::int64_t n = 0, d = 1;
    Q() = default;
    Q(std::int64_t num, std::int64_t den = 1) : n(num), d(den)
    {
        if (d < 0) n = -n, d = -d;
        const std::int64_t g = std::gcd(n < 0 ? -n : n, d);
        if (g > 1) n /= g, d /= g;
    }
    friend Q operator+(Q a, Q b) { return {a.n * b.d + b.n * a.d, a.d * b.d}; }
    friend Q operator-(Q a, Q b) { return {a.n * b.d - b.n * a.d, a.d * b.d}; }
    friend Q operator*(Q a, Q b) { return {a.n * b.n, a.d * b.d}; }
    // The divisor must not be zero, as nothing is checked here; the callers divide by a pivot or a
    // component already found non-zero.
    friend Q operator/(Q a, Q b) { return {a.n * b.d, a.d * b.n}; }
    friend bool operator==(Q a, Q b) { return a.n == b.n && a.d == b.d; }
    // Cross-multiplying keeps the order only because both denominators are positive.
    friend bool operator<(Q a, Q b) { return a.n * b.d < b.n * a.d; }
    bool Zero() const { return n == 0; }
    bool Integer() const { return d == 1; }
    // Rounds towards minus infinity, which integer division alone does not do for negatives: -7/3
    // gives -((7 + 2) / 3) = -3.
    std::int64_t Floor() const { return n >= 0 ? n / d : -((-n + d - 1) / d); }
    std::int64_t Ceil() const { return -Q(-n, d).Floor(); }
    Q Frac() const { return *this - Q(Floor()); }
    float Real() const { return static_cast<float>(static_cast<double>(n) / static_cast<double>(d)); }
};

using QV = std::array<Q, 3>;
using IV = std::array<std::int64_t, 3>;

// A translation component of the record as a fraction (denominators up to 48).
Q Exact(float v)
{
    // Denominators are tried upwards, so the simplest fraction within 0.001 of v wins. The
    // tolerance grows with den because x does: 0.3333 fails for 1 and 2, then 0.9999 is within
    // 0.003 of 1 and gives 1/3.
    for (std::int64_t den = 1; den <= 48; ++den) {
        const double x = static_cast<double>(v) * static_cast<double>(den);
        if (std::fabs(x - std::round(x)) < 1e-3 * static_cast<double>(den)) return {static_cast<std::int64_t>(std::round(x)), den};
    }
    // A value near none of those fractions is rounded to the nearest 144th.
    return {static_cast<std::int64_t>(std::round(static_cast<double>(v) * 144.0)), 144};
}

// Maps x to r x + t in fractional coordinates. r is integral, so it takes lattice vectors to
// lattice vectors, which is what allows positions to be compared modulo the lattice.
struct Op {
    std::array<IV, 3> r{};
    QV t{};
};

IV Times(const std::array<IV, 3>& r, const IV& v)
{
    IV out{};
    for (std::size_t i = 0; i < 3; ++i) out[i] = r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2];
    return out;
}

// With both arguments in fractional coordinates the result n describes a plane by n.x = constant;
// no cell metric enters.
IV Cross(const IV& a, const IV& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

// Divided by the gcd of its entries, the first non-zero entry positive.
IV Primitive(IV v)
{
    std::int64_t g = 0;
    for (std::int64_t a : v) g = std::gcd(g, a < 0 ? -a : a);
    // A zero vector has no leading entry, so it must return before the search result below is
    // dereferenced.
    if (g == 0) return v;
    for (std::int64_t& a : v) a /= g;
    const auto lead = std::find_if(v.begin(), v.end(), [](std::int64_t a) { return a != 0; });
    // v and -v span the same line, so one sign is chosen and directions can be compared with ==:
    // (-2,4,0) becomes (-1,2,0), then (1,-2,0).
    if (*lead < 0)
        for (std::int64_t& a : v) a = -a;
    return v;
}

// A point, line or plane p + span(dirs) of dimension dim (3 is the whole space). A line keeps
// its primitive direction in dirs[0]; a plane two spanning vectors and its primitive normal.
struct Flat {
    QV p{};
    int dim = 3;
    std::array<IV, 2> dirs{};
    IV normal{};
};

// a and b must be independent, otherwise the normal is zero. They are stored as given; planes are
// compared by the normal, since many pairs of vectors span the same plane.
Flat Plane(const QV& p, const IV& a, const IV& b)
{
    Flat f;
    f.p = p;
    f.dim = 2;
    f.dirs = {a, b};
    f.normal = Primitive(Cross(a, b));
    return f;
}

// The base point is not reduced, so two equal lines may hold different p; Key and
// Same_Modulo_Lattice allow for that.
Flat Line(const QV& p, const IV& v)
{
    Flat f;
    f.p = p;
    f.dim = 1;
    f.dirs[0] = Primitive(v);
    return f;
}

Flat Point(const QV& p)
{
    Flat f;
    f.dim = 0;
    for (std::size_t i = 0; i < 3; ++i) f.p[i] = p[i].Frac();
    return f;
}

QV Apply(const Op& g, const QV& p)
{
    QV out{};
    for (std::size_t i = 0; i < 3; ++i) out[i] = Q(g.r[i][0]) * p[0] + Q(g.r[i][1]) * p[1] + Q(g.r[i][2]) * p[2] + g.t[i];
    return out;
}

// The base point takes the full operator, the directions only its rotation. Rebuilding through
// Line and Plane restores the primitive form and its sign; the whole space is its own image.
Flat Image(const Op& g, const Flat& f)
{
    const QV p = Apply(g, f.p);
    if (f.dim == 0) return Point(p);
    if (f.dim == 1) return Line(p, Times(g.r, f.dirs[0]));
    if (f.dim == 2) return Plane(p, Times(g.r, f.dirs[0]), Times(g.r, f.dirs[1]));
    return f;
}

bool All_Integer(const QV& u) { return u[0].Integer() && u[1].Integer() && u[2].Integer(); }

// u lies in the direction space of f plus a lattice vector.
bool In_Span_Plus_Lattice(const QV& u, const Flat& f)
{
    switch (f.dim) {
    case 0: return All_Integer(u);
    case 1: {
        // Looks for a lambda that makes u - lambda v integral. For v = (2,1,0) and u = (0,1/2,0),
        // j = 0 leaves 1/2 in the second place, but j = 1 gives lambda = -1/2 and the integer
        // vector (1,1,0), so u qualifies.
        const IV& v = f.dirs[0];
        const std::size_t k = static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](std::int64_t a) { return a != 0; }) - v.begin());
        // The k-th coordinate of u - lambda v is an integer j; j modulo v_k covers every lambda.
        for (std::int64_t j = 0; j < (v[k] < 0 ? -v[k] : v[k]); ++j) {
            const Q lambda = (u[k] - Q(j)) / Q(v[k]);
            bool on = true;
            for (std::size_t i = 0; i < 3 && on; ++i) on = (u[i] - lambda * Q(v[i])).Integer();
            if (on) return true;
        }
        return false;
    }
    // A primitive integer normal takes every integer value on the lattice, so parallel planes
    // coincide modulo the lattice exactly when their levels n.x differ by an integer.
    case 2: return (Q(f.normal[0]) * u[0] + Q(f.normal[1]) * u[1] + Q(f.normal[2]) * u[2]).Integer();
    default: return true;
    }
}

// Plain equality is enough because directions and normals come out of Primitive with one fixed
// sign.
bool Same_Directions(const Flat& a, const Flat& b)
{
    if (a.dim != b.dim) return false;
    if (a.dim == 1) return a.dirs[0] == b.dirs[0];
    if (a.dim == 2) return a.normal == b.normal;
    return true;
}

// The same set of points up to a lattice translation.
bool Same_Modulo_Lattice(const Flat& a, const Flat& b)
{
    return Same_Directions(a, b) && In_Span_Plus_Lattice({a.p[0] - b.p[0], a.p[1] - b.p[1], a.p[2] - b.p[2]}, b);
}

// g fixes every point of f, up to a lattice translation.
bool Fixes(const Op& g, const Flat& f)
{
    // Each spanning vector has to map to itself, not to its negative: an inversion centre on a
    // line keeps the line but moves its points. For the whole space dirs are zero and the loop
    // passes, leaving the decision to the next test.
    for (int k = 0; k < std::min(f.dim, 2); ++k)
        if (Times(g.r, f.dirs[static_cast<std::size_t>(k)]) != f.dirs[static_cast<std::size_t>(k)]) return false;
    if (f.dim == 3) return g.r == std::array<IV, 3>{IV{1, 0, 0}, IV{0, 1, 0}, IV{0, 0, 1}} && All_Integer(g.t);
    // With the directions fixed, a single point decides for the whole set.
    const QV q = Apply(g, f.p);
    return All_Integer({q[0] - f.p[0], q[1] - f.p[1], q[2] - f.p[2]});
}

std::string Key_Text(const QV& p)
{
    std::string s;
    for (const Q& v : p) s += std::to_string(v.n) + "/" + std::to_string(v.d) + " ";
    return s;
}

std::string Key_Text(const IV& v) { return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " "; }

// A text naming the set of points modulo the lattice, equal for equal sets; nothing for a line
// with no unit component in its direction, whose offsets have no such simple reduction.
std::optional<std::string> Key(const Flat& f)
{
    // The leading digit is the dimension, so sets of different kinds cannot share a key.
    switch (f.dim) {
    case 0: return "0 " + Key_Text(f.p);
    case 1: {
        const IV& v = f.dirs[0];
        const auto k = static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](std::int64_t a) { return a == 1 || a == -1; }) - v.begin());
        if (k == 3) return std::nullopt;
        // Slides the base point along the line until coordinate k is 0. For direction (1,1,0) the
        // points (1/4,3/4,0) and (3/4,1/4,0) both reduce to (0,1/2,0) and so give one key.
        const Q lambda = f.p[k] / Q(v[k]);
        QV p{};
        for (std::size_t i = 0; i < 3; ++i) p[i] = (f.p[i] - lambda * Q(v[i])).Frac();
        return "1 " + Key_Text(v) + Key_Text(p);
    }
    case 2: {
        // The level is the same at each point of the plane and a lattice translation changes it by
        // an integer, so its fractional part names the plane. Normal (1,-1,0) through (0,1/2,0)
        // has level -1/2, written as 1/2.
        const Q level = Q(f.normal[0]) * f.p[0] + Q(f.normal[1]) * f.p[1] + Q(f.normal[2]) * f.p[2];
        return "2 " + Key_Text(f.normal) + Key_Text(QV{level.Frac(), Q(0), Q(0)});
    }
    default: return "3";
    }
}

// The columns spanning f: its direction vectors (the unit vectors for the whole space).
std::vector<IV> Columns(const Flat& f)
{
    if (f.dim == 3) return {IV{1, 0, 0}, IV{0, 1, 0}, IV{0, 0, 1}};
    return std::vector<IV>(f.dirs.begin(), f.dirs.begin() + std::min(f.dim, 2));
}

// Solves M lambda = b (3 equations, d unknowns) exactly: a particular solution and an integer
// basis of the kernel, or nothing when inconsistent.
struct Solution {
    std::vector<Q> lambda;
    std::vector<std::vector<std::int64_t>> kernel;
};

// Gauss-Jordan elimination on copies of m and b. Each pivot column is cleared above and below the
// pivot, so the solution and the kernel can be read off without back-substitution.
std::optional<Solution> Solve(std::vector<std::vector<Q>> m, std::vector<Q> b, std::size_t d)
{
    std::vector<std::size_t> pivots;
    std::size_t row = 0;
    for (std::size_t c = 0; c < d && row < m.size(); ++c) {
        std::size_t p = row;
        while (p < m.size() && m[p][c].Zero()) ++p;
        // No pivot is left in this column: its unknown is free, and the row waits for the next
        // column.
        if (p == m.size()) continue;
        std::swap(m[p], m[row]);
        std::swap(b[p], b[row]);
        const Q inv = Q(1) / m[row][c];
        for (Q& v : m[row]) v = v * inv;
        b[row] = b[row] * inv;
        for (std::size_t r = 0; r < m.size(); ++r) {
            if (r == row || m[r][c].Zero()) continue;
            const Q f = m[r][c];
            for (std::size_t k = 0; k < d; ++k) m[r][k] = m[r][k] - f * m[row][k];
            b[r] = b[r] - f * b[row];
        }
        pivots.push_back(c);
        ++row;
    }
    // Rows below the last pivot have only zero coefficients, so a non-zero right side there cannot
    // be met.
    for (std::size_t r = row; r < m.size(); ++r)
        if (!b[r].Zero()) return std::nullopt;
    Solution s;
    s.lambda.assign(d, Q(0));
    for (std::size_t r = 0; r < pivots.size(); ++r) s.lambda[pivots[r]] = b[r];
    for (std::size_t c = 0; c < d; ++c) {
        if (std::find(pivots.begin(), pivots.end(), c) != pivots.end()) continue;
        std::vector<Q> k(d, Q(0));
        // One kernel vector per free unknown: that unknown is 1, the pivots take the negated
        // coefficients, and the whole is multiplied by the common denominator. (-1/2, 1) becomes
        // (-1, 2).
        k[c] = Q(1);
        for (std::size_t r = 0; r < pivots.size(); ++r) k[pivots[r]] = Q(0) - m[r][c];
        std::int64_t den = 1;
        for (const Q& v : k) den = std::lcm(den, v.d);
        std::vector<std::int64_t> ik;
        for (const Q& v : k) ik.push_back(v.n * (den / v.d));
        s.kernel.push_back(ik);
    }
    return s;
}

// The sets of points of f that g fixes up to some lattice translation: one per lattice
// translate of g's fixed set meeting the cell of f's parameters, so that every class modulo
// the lattice is among them. Nothing when g fixes all of f.
std::vector<Flat> Intersections(const Flat& f, const Op& g)
{
    std::vector<Flat> out;
    // A point has no smaller part to find, and an operator that fixes all of f does not narrow it.
    // The sets returned otherwise have a lower dimension than f, which is what lets the loop in
    // Run end.
    if (Fixes(g, f) || f.dim == 0) return out;
    const std::vector<IV> cols = Columns(f);
    const std::size_t d = cols.size();
    // M = (R - I) V and c = (R - I) p + t; the points p + V lambda with M lambda + c integral.
    std::vector<std::vector<Q>> m(3, std::vector<Q>(d));
    QV c{};
    for (std::size_t i = 0; i < 3; ++i) {
        c[i] = g.t[i];
        for (std::size_t j = 0; j < 3; ++j) c[i] = c[i] + Q(g.r[i][j] - (i == j ? 1 : 0)) * f.p[j];
        for (std::size_t k = 0; k < d; ++k) {
            std::int64_t s = 0;
            for (std::size_t j = 0; j < 3; ++j) s += (g.r[i][j] - (i == j ? 1 : 0)) * cols[k][j];
            m[i][k] = Q(s);
        }
    }
    // Bounds for the integer vector n = M lambda + c with each lambda in [0,1]: negative entries
    // of a row lower them, positive ones raise them. Lambdas outside that cell only repeat points
    // modulo the lattice, as the columns are integral. For the whole space and an inversion at the
    // origin, M = -2I and c = 0, so each n runs from -2 to 0 and each lambda is 0, 1/2 or 1.
    std::array<std::int64_t, 3> lo{}, hi{};
    for (std::size_t i = 0; i < 3; ++i) {
        Q a = c[i], b = c[i];
        for (std::size_t k = 0; k < d; ++k) (m[i][k] < Q(0) ? a : b) = (m[i][k] < Q(0) ? a : b) + m[i][k];
        lo[i] = a.Ceil();
        hi[i] = b.Floor();
    }
    for (std::int64_t n0 = lo[0]; n0 <= hi[0]; ++n0)
        for (std::int64_t n1 = lo[1]; n1 <= hi[1]; ++n1)
            for (std::int64_t n2 = lo[2]; n2 <= hi[2]; ++n2) {
                const std::vector<Q> rhs{Q(n0) - c[0], Q(n1) - c[1], Q(n2) - c[2]};
                const auto s = Solve(m, rhs, d);
                // The bounds hold for each row on its own, so a triple inside them may still have
                // no solution.
                if (!s) continue;
                QV p = f.p;
                for (std::size_t k = 0; k < d; ++k)
                    for (std::size_t i = 0; i < 3; ++i) p[i] = p[i] + s->lambda[k] * Q(cols[k][i]);
                // The kernel, carried back through the columns of f, gives the directions that
                // stay free.
                std::vector<IV> dirs;
                for (const auto& ker : s->kernel) {
                    IV v{};
                    for (std::size_t k = 0; k < d; ++k)
                        for (std::size_t i = 0; i < 3; ++i) v[i] += ker[k] * cols[k][i];
                    dirs.push_back(v);
                }
                // Repeated sets, such as coordinates 0 and 1 from that inversion, are not filtered
                // here; Run drops them through Known. A three-dimensional kernel does not occur:
                // it needs M = 0 with c integral, which Fixes has already caught.
                if (dirs.empty()) out.push_back(Point(p));
                else if (dirs.size() == 1) out.push_back(Line(p, dirs[0]));
                else out.push_back(Plane(p, dirs[0], dirs[1]));
            }
    return out;
}

// The parameter matrix and constant of the text of f: a line runs with the letter of its first
// coordinate of unit coefficient, a plane gives its own letters to the two coordinates other
// than the last one of unit normal component; constants at those coordinates are 0 and the
// others are reduced into [0,1).
std::pair<std::array<std::array<Q, 3>, 3>, QV> Parametrised(const Flat& f)
{
    std::array<std::array<Q, 3>, 3> m{};
    QV p = f.p;
    if (f.dim == 1) {
        const IV& v = f.dirs[0];
        std::size_t k = 3;
        for (std::size_t i = 0; i < 3; ++i)
            if ((v[i] == 1 || v[i] == -1) && k == 3) k = i;
        if (k == 3) k = static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](std::int64_t a) { return a != 0; }) - v.begin());
        // Moves the base point along the line to make coordinate k zero, so that its letter stands
        // alone. Direction (1,2,0) through (1/3,0,0) has lambda 1/3 and second constant -2/3,
        // reduced to 1/3: the position x, 2x+1/3, 0.
        const Q lambda = p[k] / Q(v[k]);
        for (std::size_t i = 0; i < 3; ++i) {
            m[i][k] = Q(v[i]) / Q(v[k]);
            p[i] = p[i] - lambda * Q(v[i]);
            if (i != k && (v[k] == 1 || v[k] == -1)) p[i] = p[i].Frac();
        }
    } else if (f.dim == 2) {
        const IV& n = f.normal;
        // Later hits overwrite earlier ones, so j ends at the last unit component. Dividing by it
        // keeps the coefficients integral; without one, the last non-zero component is used.
        std::size_t j = 3;
        for (std::size_t i = 0; i < 3; ++i)
            if (n[i] == 1 || n[i] == -1) j = i;
        if (j == 3)
            for (std::size_t i = 0; i < 3; ++i)
                if (n[i] != 0) j = i;
        // Must be taken before the loop, which overwrites p.
        const Q level = Q(n[0]) * p[0] + Q(n[1]) * p[1] + Q(n[2]) * p[2];
        for (std::size_t i = 0; i < 3; ++i) {
            if (i == j) continue;
            m[i][i] = Q(1);
            // Solves n.x = level for coordinate j. With normal (1,-1,0) and level 0, j is 1 and
            // the coefficient of x is -1/-1 = 1, which gives x,x,z.
            m[j][i] = Q(-n[i]) / Q(n[j]);
            p[i] = Q(0);
        }
        p[j] = level / Q(n[j]);
        if (n[j] == 1 || n[j] == -1) p[j] = p[j].Frac();
    } else if (f.dim == 3) {
        for (std::size_t i = 0; i < 3; ++i) m[i][i] = Q(1), p[i] = Q(0);
    }
    return {m, p};
}

std::string Text_Of(const Flat& f)
{
    const auto [m, p] = Parametrised(f);
    m3::Mat3_SP mr{};
    m3::Vec3_SP pr{};
    for (std::size_t i = 0; i < 3; ++i) {
        pr[i] = p[i].Real();
        for (std::size_t j = 0; j < 3; ++j) mr[i][j] = m[i][j].Real();
    }
    std::string t(40, ' ');
    sym::Build_Xyz_String_Real(mr, pr, t);
    return std::string(text::Trimmed(t));
}

// The text a position is shown by, among the texts of its images: fewest minus signs, then the
// smallest sum of constants, then the earliest free coordinate, then the text itself.
struct Text_Rank {
    int minus = 0;
    Q constants;
    std::size_t first_free = 3;
    std::string text;
    bool operator<(const Text_Rank& o) const
    {
        if (minus != o.minus) return minus < o.minus;
        // The sums are exact fractions, so equal ones fall through to the next criterion without a
        // tolerance.
        if (!(constants == o.constants)) return constants < o.constants;
        if (first_free != o.first_free) return first_free < o.first_free;
        return text < o.text;
    }
};

Text_Rank Rank_Of(const Flat& f)
{
    const auto [m, p] = Parametrised(f);
    Text_Rank r;
    r.text = Text_Of(f);
    r.minus = static_cast<int>(std::count(r.text.begin(), r.text.end(), '-'));
    r.constants = p[0] + p[1] + p[2];
    // A point has no free coordinate and keeps 3. Among x,0,0 and 0,x,0 and 0,0,x the first two
    // criteria tie, and x,0,0 wins with 0.
    for (std::size_t i = 0; i < 3 && r.first_free == 3; ++i)
        if (!m[i][0].Zero() || !m[i][1].Zero() || !m[i][2].Zero()) r.first_free = i;
    return r;
}

class Derivation {
public:
    // Converts the operators to exact ones once, so the search itself needs no tolerance. spg is
    // held by reference for Get_Symbolic_Orbit and must outlive the object.
    explicit Derivation(const sym::Space_Group_Type& spg) : spg_(spg)
    {
        const int n = std::min<int>(spg.Multiplicity, static_cast<int>(spg.Ops.size()));
        for (int k = 0; k < n; ++k) {
            const auto& o = spg.Ops[static_cast<std::size_t>(k)];
            Op g;
            for (std::size_t i = 0; i < 3; ++i) {
                for (std::size_t j = 0; j < 3; ++j) g.r[i][j] = o.Rot[i][j];
                // Whole lattice translations are dropped, as Intersections tries them itself.
                g.t[i] = Exact(o.Tr[i]).Frac();
            }
            ops_.push_back(g);
        }
    }

    std::vector<Derived_Orbit> Run()
    {
        // reps doubles as the work list: new sets are appended while it is walked, and each is
        // intersected with all operators in turn, so intersections of several fixed sets are
        // reached one operator at a time.
        std::vector<Flat> reps{Flat{}};
        for (std::size_t r = 0; r < reps.size(); ++r) {
            // A copy, because push_back may move the elements of reps.
            const Flat a = reps[r];
            for (const Op& g : ops_) {
                for (const Flat& b : Intersections(a, g)) {
                    if (Known(b)) continue;
                    // Stores the images of b under all operators, so a later set equivalent to b
                    // is already known and each orbit keeps one representative.
                    Remember(b);
                    reps.push_back(b);
                }
            }
        }
        std::vector<Derived_Orbit> out;
        // Entry 0 is the whole space, the general position, and is left out.
        for (std::size_t r = 1; r < reps.size(); ++r) out.push_back(Orbit_Of(reps[r]));
        std::stable_sort(out.begin(), out.end(), [](const Derived_Orbit& a, const Derived_Orbit& b) {
            return a.Multp != b.Multp ? a.Multp < b.Multp : a.Dimension < b.Dimension;
        });
        return out;
    }

private:
    const sym::Space_Group_Type& spg_;
    std::vector<Op> ops_;
    // Every image of every position found, modulo the lattice: by key, or listed when it has none.
    std::unordered_set<std::string> keys_;
    std::vector<Flat> unkeyed_;

    bool Known(const Flat& b) const
    {
        if (const auto k = Key(b)) return keys_.count(*k) != 0;
        return std::any_of(unkeyed_.begin(), unkeyed_.end(), [&](const Flat& i) { return Same_Modulo_Lattice(i, b); });
    }

    void Remember(const Flat& b)
    {
        for (const Op& g : ops_) {
            const Flat i = Image(g, b);
            // Different operators may give the same image; testing first keeps unkeyed_ free of
            // repeats.
            if (Known(i)) continue;
            if (const auto k = Key(i)) keys_.insert(*k);
            else unkeyed_.push_back(i);
        }
    }

    Derived_Orbit Orbit_Of(const Flat& f) const
    {
        // Counts the operators that fix f point by point modulo the lattice. The multiplicity is
        // the number of operators divided by this count: 8 operators with a site group of 2 give
        // 4.
        const int site = static_cast<int>(std::count_if(ops_.begin(), ops_.end(), [&](const Op& g) { return Fixes(g, f); }));
        Text_Rank best = Rank_Of(f);
        // An equivalent image may have a plainer text than the set first found, so the best one
        // over the orbit becomes the representative from which the listed texts are generated.
        for (const Op& g : ops_) best = std::min(best, Rank_Of(Image(g, f)));
        std::vector<std::string> orbit(sym::Max_Orbit_Positions, std::string(40, ' '));
        int n = 0;
        sym::Get_Symbolic_Orbit(spg_, best.text, n, orbit);
        sym::Symmetry_Error = false;
        Derived_Orbit o;
        o.Dimension = f.dim;
        o.Multp = site > 0 ? static_cast<int>(ops_.size()) / site : 0;
        for (int k = 0; k < n; ++k) o.Positions.emplace_back(text::Trimmed(orbit[static_cast<std::size_t>(k)]));
        return o;
    }
};

}  // namespace

std::vector<Derived_Orbit> Derive_Wyckoff(const sym::Space_Group_Type& spg) { return Derivation(spg).Run(); }

namespace {

bool Same_Operators(const sym::Space_Group_Type& a, const sym::Space_Group_Type& b)
{
    // Equal counts make the one-way search below enough: when each of n distinct operators of a is
    // in b, nothing of b is left over. Their order does not matter.
    if (a.Multiplicity != b.Multiplicity || a.Multiplicity <= 0) return false;
    const auto n = static_cast<std::size_t>(a.Multiplicity);
    if (a.Ops.size() < n || b.Ops.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& x = a.Ops[i];
        const bool found = std::any_of(b.Ops.begin(), b.Ops.begin() + static_cast<std::ptrdiff_t>(n), [&](const auto& y) {
            if (x.Rot != y.Rot) return false;
            for (std::size_t k = 0; k < 3; ++k) {
                // Translations are compared modulo 1: 1/2 and -1/2 differ by 1, which rounds away
                // to 0.
                const float d = x.Tr[k] - y.Tr[k];
                if (std::fabs(d - std::round(d)) > 1e-4f) return false;
            }
            return true;
        });
        if (!found) return false;
    }
    return true;
}

}  // namespace

bool Identify_Table_Setting(sym::Space_Group_Type& spg)
{
    // A record that already has a number is left as it is, and one without operators has nothing
    // to compare.
    if (spg.Spg_Number != 0 || spg.Multiplicity <= 0) return false;
    halvane::symtab::Load_SpaceGroup_Table();
    // The builder's lattice and flag describe the record's group again when the look-up ends.
    const sym::Lattice_Type lattice_state = sym::Current_Lattice;
    const bool hexagonal_state = sym::Hexagonal_Flag;
    // The destructor puts both globals back on each way out below, the early return included. l
    // refers to lattice_state, which is declared earlier and so is still alive then.
    struct Restore {
        const sym::Lattice_Type& l;
        bool h;
        ~Restore() { sym::Current_Lattice = l, sym::Hexagonal_Flag = h; }
    } restore{lattice_state, hexagonal_state};
    // The table's groups, built once, on demand.
    static std::vector<std::optional<sym::Space_Group_Type>> built(halvane::symtab::Num_SpaceGroup_Rows);
    const std::string lattice = spg.Lattice_Letter.str().substr(0, 1);
    for (std::size_t r = 0; r < halvane::symtab::SpaceGroup_Table.size(); ++r) {
        const std::string hall(text::Trimmed(halvane::symtab::SpaceGroup_Table[r].Hall_Symbol.str()));
        // Skips the leading minus and blanks of a Hall symbol: in "-P 2ybc" the letter is P.
        // Settings with another lattice letter are passed over without being built.
        const std::size_t letter = hall.find_first_not_of("- ");
        if (letter == std::string::npos || hall.compare(letter, 1, lattice) != 0) continue;
        if (!built[r]) {
            sym::Space_Group_Type t;
            sym::Set_SpaceGroup(hall, t, std::nullopt, std::nullopt, "HAL");
            // A row that failed to build is cached with multiplicity 0, which Same_Operators
            // rejects, so it is neither matched nor built again. The error is cleared because it
            // concerns the table, not the caller's group.
            if (sym::Symmetry_Error) t.Multiplicity = 0;
            sym::Clear_Symmetry_Error();
            built[r] = std::move(t);
        }
        const sym::Space_Group_Type& t = *built[r];
        if (t.Spg_Number == 0 || !Same_Operators(spg, t)) continue;
        spg.Spg_Number = t.Spg_Number;
        spg.HM_Symbol = t.HM_Symbol;
        spg.Laue_Class = t.Laue_Class;
        spg.Point_Group = t.Point_Group;
        spg.Setting_Choice = t.Setting_Choice;
        spg.Asym_Unit = t.Asym_Unit;
        sym::Space_Group_Type room;
        spg.Wyckoff = sym::Wyckoff_Positions(t, room);
        spg.Wyckoff_Key = "";
        return true;
    }
    return false;
}

bool Derive_Wyckoff_Positions(const sym::Space_Group_Type& spg, std::string_view file_name)
{
    const std::vector<Derived_Orbit> derived = Derive_Wyckoff(spg);
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0 || io::Open_Whole_File(unit, file_name) != 0) return false;
    sym::Space_Group_Type room;
    const sym::Wyckoff_Type& tabulated = sym::Wyckoff_Positions(spg, room);
    // Equal counts write nothing and leave the file empty; only the numbers of positions are
    // compared, not the positions.
    if (static_cast<int>(derived.size()) != tabulated.Num_Orbits) {
        sym::Write_Wyckoff_Positions(tabulated, spg.HM_Symbol.str(), unit);
        // A record holds 26 positions: the listing stops there, the count above does not.
        sym::Wyckoff_Type record;
        record.Num_Orbits = std::min<int>(static_cast<int>(derived.size()), sym::Max_Wyckoff_Orbits);
        for (std::size_t k = 0; k < static_cast<std::size_t>(record.Num_Orbits); ++k) {
            record.Orbits[k].Multp = derived[k].Multp;
            record.Orbits[k].Num_Positions = static_cast<int>(derived[k].Positions.size());
            for (std::size_t p = 0; p < derived[k].Positions.size(); ++p) record.Orbits[k].Positions[p] = derived[k].Positions[p];
        }
        sym::Write_Wyckoff_Positions(record, spg.HM_Symbol.str(), unit);
    }
    // Closing counts too: false can come from here although the file was opened.
    return io::Close_Unit(unit) == 0;
}

std::optional<std::string> Batch_Symbol(std::string_view line)
{
    // Cut and padded to 40 characters first, so compare and substr stay inside the text even for
    // an empty line.
    const std::string record = text::Pad(line.substr(0, std::min<std::size_t>(line.size(), 40)), 40);
    if (record.compare(0, 4, "SPGR") != 0) return std::nullopt;
    return text::Pad(record.substr(11), 40);
}

namespace {

std::string Output_Name(const Console& con) { return con.output_path ? con.output_path(Wyckoff_File) : std::string(Wyckoff_File); }

// Derives and writes; a file that cannot be written is said so.
void Derive_And_Report(Console& con, const sym::Space_Group_Type& spg)
{
    if (!Derive_Wyckoff_Positions(spg, Output_Name(con)))
        con.Refused_File(" => " + io::Write_Failure_Message(Wyckoff_File));
}

}  // namespace

void Wyckoff_Information_Tool(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{" ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                                            "             Wyckoff Information ",
                                                            "        ===========================", " ", " "};
    halvane::symtab::Load_SpaceGroup_Table();
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Enter_Space_Group(con, " Space Group (HM/Hall/Num): ", 40, spg);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        // The result is not needed: a group that matches no setting goes on with the record it
        // has.
        Identify_Table_Setting(spg);
        Derive_And_Report(con, spg);
        con.Free(" ");
        con.Pause();
        return;
    }
}

void Wyckoff_Batch_Tool(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{" ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                                            "             Wyckoff Information ",
                                                            "         ===========================", " ", " "};
    halvane::symtab::Load_SpaceGroup_Table();
    Show_Screen(con, screen);
    const int unit = io::Lowest_Free_Unit();
    io::Open_Options options;
    options.status = io::Open_Status::Old;
    options.action = io::Open_Action::Read;
    if (unit < 0 || io::Open_Unit(unit, "itgen.spg", options) != 0) {
        con.Line(" ");
        con.Line(" The file ITGEN.SPG is not present or some problems are present");
        con.Line(" ");
        return;
    }
    // The input unit stays open through the loop, while each derivation takes another free unit
    // for its output.
    sym::Space_Group_Type spg;
    for (std::string line; io::Read_Record(unit, line) == 0;) {
        const auto symbol = Batch_Symbol(line);
        if (!symbol) continue;
        con.Line(" Grupo Espacial: " + *symbol);
        sym::Set_SpaceGroup(*symbol, spg);
        // The record of a refused symbol is not a group: it is said so and skipped.
        if (sym::Symmetry_Error) {
            con.Line(sym::Symmetry_Error_Message.trimmed());
            continue;
        }
        Identify_Table_Setting(spg);
        Derive_And_Report(con, spg);
    }
    io::Close_Unit(unit);
    con.Free(" ");
    con.Pause();
}

}  // namespace bremtok::keltam
