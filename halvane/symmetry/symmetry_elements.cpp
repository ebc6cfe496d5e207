// Symmetry-element symbols: order, sense, intrinsic translation and location of an operator.
#include "halvane/symmetry/symmetry_elements.h"

#include <cmath>
#include <cstdlib>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/strings.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

namespace {

using math3d::Mat3_I;
using math3d::Vec3_I;
using math3d::Vec3_SP;

// Solution set of a small integer system: component j is x[j] + slope[j] t_param[j]
// (param[j] = 0: fixed at x[j]); t_k stands for component k itself.
//
// The 3D module's exact small solvers choose the free components in a fixed way that the
// location texts and the sense of an axis depend on; this is that same procedure, kept here
// until the module offers it.
struct Solution {
    std::array<float, 3> x{0.0f, 0.0f, 0.0f};
    std::array<float, 3> slope{1.0f, 1.0f, 1.0f};
    std::array<int, 3> param{0, 0, 0};
};

struct Solution2 {
    std::array<float, 2> x{0.0f, 0.0f};
    std::array<float, 2> slope{1.0f, 1.0f};
    std::array<int, 2> param{0, 0};
};

float Eps() { return math3d::Eps_3D; }

void Fail(std::string_view message) { math3d::Set_3D_Error(message); }

Solution2 Solve_1x2(const std::array<int, 2>& a, float b)
{
    Solution2 s;
    if (a[0] != 0 && a[1] != 0) {
        s.param = {1, 1};
        s.x[1] = b / static_cast<float>(a[1]);
        s.slope[1] = -static_cast<float>(a[0]) / static_cast<float>(a[1]);
    } else if (a[1] != 0) {
        s.param[0] = 1;
        s.x[1] = b / static_cast<float>(a[1]);
        s.slope[1] = 0.0f;
    } else if (a[0] != 0) {
        s.x[0] = b / static_cast<float>(a[0]);
        s.slope[0] = 0.0f;
        s.param[1] = 2;
    } else if (std::fabs(b) < Eps()) {
        s.param = {1, 2};
    } else {
        Fail("Inconsistent solution (1x2)");
    }
    return s;
}

Solution Solve_1x3(const std::array<int, 3>& a, float b)
{
    Solution s;
    int zeros = 0;
    for (int v : a) zeros += v == 0 ? 1 : 0;
    if (zeros == 3) {
        if (std::fabs(b) < Eps()) s.param = {1, 2, 3};
        else Fail("Inconsistent solution (1 x 3)");
    } else if (zeros == 2) {
        for (std::size_t j = 0; j < 3; ++j) {
            if (a[j] != 0) {
                s.x[j] = b / static_cast<float>(a[j]);
                s.slope[j] = 0.0f;
            } else {
                s.param[j] = static_cast<int>(j) + 1;
            }
        }
    } else if (zeros == 1) {
        std::size_t i = 0;
        while (a[i] != 0) ++i;
        const std::size_t p = i == 0 ? 1 : 0;
        const std::size_t q = i == 2 ? 1 : 2;
        s.param[i] = static_cast<int>(i) + 1;
        s.param[p] = static_cast<int>(p) + 1;
        s.x[q] = b / static_cast<float>(a[q]);
        s.slope[q] = -static_cast<float>(a[p]) / static_cast<float>(a[q]);
        s.param[q] = static_cast<int>(p) + 1;
    } else {
        Fail("Inconsistent case ax+by+cz=t (1x3)");
    }
    return s;
}

Solution2 Solve_2x2(const std::array<std::array<int, 2>, 2>& a, const std::array<float, 2>& b)
{
    const int det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    if (det != 0) {
        Solution2 s;
        const float d = static_cast<float>(det);
        s.x[0] = (static_cast<float>(a[1][1]) * b[0] - static_cast<float>(a[0][1]) * b[1]) / d;
        s.x[1] = (static_cast<float>(a[0][0]) * b[1] - static_cast<float>(a[1][0]) * b[0]) / d;
        s.slope = {0.0f, 0.0f};
        return s;
    }
    const bool zero0 = a[0][0] == 0 && a[0][1] == 0;
    const bool zero1 = a[1][0] == 0 && a[1][1] == 0;
    if (zero0 && zero1) {
        Solution2 s;
        if (std::fabs(b[0]) <= Eps() && std::fabs(b[1]) <= Eps()) s.param = {1, 2};
        else Fail("Inconsistent solution (2x2)");
        return s;
    }
    if (zero0) return Solve_1x2(a[1], b[1]);
    if (zero1) return Solve_1x2(a[0], b[0]);
    const bool col0 = a[0][0] == 0 && a[1][0] == 0;
    const bool col1 = a[0][1] == 0 && a[1][1] == 0;
    if (col0 != col1) {
        Solution2 s;
        const std::size_t i = col0 ? 1 : 0;
        const std::size_t other = 1 - i;
        s.x[i] = a[0][i] != 0 ? b[0] / static_cast<float>(a[0][i]) : b[1] / static_cast<float>(a[1][i]);
        s.slope[i] = 0.0f;
        s.param[other] = static_cast<int>(other) + 1;
        return s;
    }
    return Solve_1x2(a[0], b[0]);
}

Solution Solve_2x3(const std::array<std::array<int, 3>, 2>& a, const std::array<float, 2>& b)
{
    std::array<bool, 3> zero_col{};
    int zero_cols = 0;
    for (std::size_t j = 0; j < 3; ++j) {
        zero_col[j] = a[0][j] == 0 && a[1][j] == 0;
        zero_cols += zero_col[j] ? 1 : 0;
    }
    Solution s;
    if (zero_cols == 3) {
        if (std::fabs(b[0]) <= Eps() && std::fabs(b[1]) <= Eps()) s.param = {1, 2, 3};
        else Fail("Inconsistent solution in (2x3)");
        return s;
    }
    if (zero_cols == 2) {
        for (std::size_t j = 0; j < 3; ++j) {
            if (!zero_col[j]) {
                s.x[j] = a[0][j] != 0 ? b[0] / static_cast<float>(a[0][j]) : b[1] / static_cast<float>(a[1][j]);
                s.slope[j] = 0.0f;
            } else {
                s.param[j] = static_cast<int>(j) + 1;
            }
        }
        return s;
    }
    if (zero_cols == 1) {
        std::size_t i = 0;
        while (!zero_col[i]) ++i;
        const std::array<std::size_t, 2> cols = {i == 0 ? 1u : 0u, i == 2 ? 1u : 2u};
        const std::array<std::array<int, 2>, 2> sub = {
            {{a[0][cols[0]], a[0][cols[1]]}, {a[1][cols[0]], a[1][cols[1]]}}};
        const Solution2 s2 = Solve_2x2(sub, b);
        s.param[i] = static_cast<int>(i) + 1;
        for (std::size_t k = 0; k < 2; ++k) {
            s.x[cols[k]] = s2.x[k];
            s.slope[cols[k]] = s2.slope[k];
            s.param[cols[k]] = s2.param[k] == 0 ? 0 : static_cast<int>(cols[static_cast<std::size_t>(s2.param[k] - 1)]) + 1;
        }
        return s;
    }

    const auto row_zero = [&a](std::size_t r) { return a[r][0] == 0 && a[r][1] == 0 && a[r][2] == 0; };
    const auto zeros_in = [&a](std::size_t r) {
        int z = 0;
        for (int v : a[r]) z += v == 0 ? 1 : 0;
        return z;
    };
    if (row_zero(0) || row_zero(1) || (zeros_in(0) == 0 && zeros_in(1) == 0)) {
        const std::size_t r = row_zero(0) ? 1 : 0;
        return Solve_1x3(a[r], b[r]);
    }
    for (std::size_t r = 0; r < 2; ++r) {
        if (zeros_in(r) != 2) continue;
        const std::size_t o = 1 - r;
        std::size_t k = 0;
        while (a[r][k] == 0) ++k;
        const std::size_t p = k == 0 ? 1 : 0;
        const std::size_t q = k == 2 ? 1 : 2;
        s.x[k] = b[r] / static_cast<float>(a[r][k]);
        s.slope[k] = 0.0f;
        s.param[k] = 0;
        s.param[p] = static_cast<int>(p) + 1;
        s.x[q] = (b[o] - static_cast<float>(a[o][k]) * s.x[k]) / static_cast<float>(a[o][q]);
        s.slope[q] = -static_cast<float>(a[o][p]) / static_cast<float>(a[o][q]);
        s.param[q] = static_cast<int>(p) + 1;
        return s;
    }
    // A line: the parameter is the lowest component along which it runs.
    const std::array<int, 3> dir = {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
                                    a[0][0] * a[1][1] - a[0][1] * a[1][0]};
    std::size_t k = 0;
    while (k < 3 && dir[k] == 0) ++k;
    if (k == 3) {
        Fail("Inconsistent case ax+by+cz=t (1x3)");
        return s;
    }
    const std::size_t u = k == 0 ? 1 : 0;
    const std::size_t v = k == 2 ? 1 : 2;
    const float det = static_cast<float>(a[0][u] * a[1][v] - a[0][v] * a[1][u]);
    s.x[k] = 0.0f;
    s.slope[k] = 1.0f;
    s.param[k] = static_cast<int>(k) + 1;
    s.x[u] = (b[0] * static_cast<float>(a[1][v]) - b[1] * static_cast<float>(a[0][v])) / det;
    s.x[v] = (static_cast<float>(a[0][u]) * b[1] - static_cast<float>(a[1][u]) * b[0]) / det;
    s.slope[u] = static_cast<float>(dir[u]) / static_cast<float>(dir[k]);
    s.slope[v] = static_cast<float>(dir[v]) / static_cast<float>(dir[k]);
    s.param[u] = static_cast<int>(k) + 1;
    s.param[v] = static_cast<int>(k) + 1;
    return s;
}

Solution Solve_3x3(const Mat3_I& a, const Vec3_SP& b)
{
    math3d::Clear_3D_Error();
    const int det = math3d::Determinant_3x3_I(a);
    if (det != 0) {
        Solution s;
        for (std::size_t j = 0; j < 3; ++j) {
            math3d::Mat3_SP m{};
            for (std::size_t r = 0; r < 3; ++r)
                for (std::size_t c = 0; c < 3; ++c) m[r][c] = c == j ? b[r] : static_cast<float>(a[r][c]);
            s.x[j] = math3d::Determinant_3x3_R(m) / static_cast<float>(det);
        }
        s.slope = {0.0f, 0.0f, 0.0f};
        return s;
    }
    const auto row_zero = [&a](std::size_t r) { return a[r][0] == 0 && a[r][1] == 0 && a[r][2] == 0; };
    int zero_rows = 0;
    for (std::size_t r = 0; r < 3; ++r) zero_rows += row_zero(r) ? 1 : 0;
    if (zero_rows == 3) {
        Solution s;
        if (std::fabs(b[0]) < Eps() && std::fabs(b[1]) < Eps() && std::fabs(b[2]) < Eps()) s.param = {1, 2, 3};
        else Fail("Inconsistent system (3 x 3)");
        return s;
    }
    if (zero_rows == 2) {
        std::size_t r = 0;
        while (row_zero(r)) ++r;
        return Solve_1x3(a[r], b[r]);
    }
    if (zero_rows == 1) {
        std::array<std::size_t, 2> rows{};
        std::size_t n = 0;
        for (std::size_t r = 0; r < 3; ++r)
            if (!row_zero(r)) rows[n++] = r;
        return Solve_2x3({a[rows[0]], a[rows[1]]}, {b[rows[0]], b[rows[1]]});
    }

    Mat3_I w = a;
    Vec3_SP bw = b;
    static constexpr std::size_t Pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    const auto multiple = [&w](std::size_t big, std::size_t small, int k) {
        for (std::size_t c = 0; c < 3; ++c)
            if (w[big][c] != k * w[small][c]) return false;
        return true;
    };
    for (const auto& pr : Pairs) {
        const std::size_t r = pr[0], s = pr[1];
        for (std::size_t i = 0; i < 3; ++i) {
            if (std::abs(w[s][i]) < std::abs(w[r][i])) {
                if (w[s][i] != 0) {
                    const int k = w[r][i] / w[s][i];
                    if (k != 0 && multiple(r, s, k)) {
                        w[r] = w[s];
                        bw[r] = bw[s];
                        break;
                    }
                }
            } else if (w[r][i] != 0) {
                const int k = w[s][i] / w[r][i];
                if (k != 0 && multiple(s, r, k)) {
                    w[s] = w[r];
                    bw[s] = bw[r];
                    break;
                }
            }
        }
    }
    if (w[0] == w[1] && w[1] == w[2]) return Solve_1x3(w[0], bw[0]);
    if (w[0] == w[1]) return Solve_2x3({w[1], w[2]}, {bw[1], bw[2]});
    return Solve_2x3({w[0], w[1]}, {bw[0], bw[1]});
}

// Solution of (m) x = rhs as the location triple (p, c, f).
struct Location {
    Vec3_SP p{}, c{};
    Vec3_I f{};
};

Location Solve_Location(const Mat3_I& m, const Vec3_SP& rhs)
{
    const Solution s = Solve_3x3(m, rhs);
    Location l;
    for (std::size_t i = 0; i < 3; ++i) {
        l.p[i] = s.x[i];
        l.c[i] = s.slope[i];
        l.f[i] = s.param[i];
    }
    return l;
}

Location Point(const Vec3_SP& p) { return Location{p, {0.0f, 0.0f, 0.0f}, {0, 0, 0}}; }

std::string Location_Text(const Location& l)
{
    std::string t(80, ' ');
    Build_Location_String(l.p, l.c, l.f, t);
    return std::string(text::Trimmed(t));
}

std::string Fraction(float x)
{
    std::string t(25, ' ');
    strings::Get_Fraction_Text(x, t);
    return std::string(text::Trimmed(t));
}

Mat3_I Minus_Identity(const Mat3_I& w)
{
    Mat3_I m = w;
    for (std::size_t i = 0; i < 3; ++i) m[i][i] -= 1;
    return m;
}

Mat3_I Product(const Mat3_I& a, const Mat3_I& b)
{
    Mat3_I c{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
}

Vec3_SP Apply(const Mat3_I& w, const Vec3_SP& v)
{
    Vec3_SP r{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) r[i] += static_cast<float>(w[i][j]) * v[j];
    return r;
}

Vec3_SP Negated(const Vec3_SP& v) { return {-v[0], -v[1], -v[2]}; }

// Sign of the turn of (w, t) about the axis, seen from a test point off the axis.
float Sense_Determinant(const Location& axis, const Mat3_I& w, const Vec3_SP& t)
{
    const Vec3_SP x0 = axis.p;
    Vec3_SP x1;
    for (std::size_t i = 0; i < 3; ++i) x1[i] = axis.f[i] == 0 ? axis.p[i] : axis.p[i] + axis.c[i];
    std::size_t k = 0;
    while (k < 3 && !(x1[k] > 0.0f)) ++k;
    if (k == 3) return 0.0f;
    Vec3_SP q{};
    if (k == 0) {
        q[1] = 0.7f * x1[1];
        q[2] = 0.5f * x1[2];
        q[0] = -(x1[1] * q[1] + x1[2] * q[2]) / x1[0];
    } else if (k == 1) {
        q[0] = 0.5f * x1[0];
        q[2] = 0.7f * x1[2];
        q[1] = -(x1[0] * q[0] + x1[2] * q[2]) / x1[1];
    } else {
        q[0] = 0.5f * x1[0];
        q[1] = 0.7f * x1[1];
        q[2] = -(x1[0] * q[0] + x1[1] * q[1]) / x1[2];
    }
    static constexpr float Lift[3] = {0.5f, 1.0f, 1.5f};
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(q[i] - x0[i]) <= Eps_Symm) q[i] = q[i] * q[i] + Lift[i];
    Vec3_SP y = Apply(w, q);
    for (std::size_t i = 0; i < 3; ++i) y[i] += t[i];
    math3d::Mat3_SP m{};
    for (std::size_t i = 0; i < 3; ++i) {
        m[0][i] = x1[i] - x0[i];
        m[1][i] = q[i] - x0[i];
        m[2][i] = y[i] - x0[i];
    }
    return math3d::Determinant_3x3_R(m);
}

bool Is_Vector(const Vec3_SP& g, float a, float b, float c)
{
    return std::fabs(g[0] - a) <= Eps_Symm && std::fabs(g[1] - b) <= Eps_Symm && std::fabs(g[2] - c) <= Eps_Symm;
}

// The glide letter of a glide vector g (a, b, c, n, d; g for any other).
char Glide_Letter(const Vec3_SP& g)
{
    char letter = 'g';
    if (Is_Vector(g, 0.5f, 0.0f, 0.0f)) letter = 'a';
    if (Is_Vector(g, 0.0f, 0.5f, 0.0f)) letter = 'b';
    if (Is_Vector(g, 0.0f, 0.0f, 0.5f)) letter = 'c';
    static constexpr float N_Rows[7][3] = {{0.5f, 0.5f, 0.0f},  {0.0f, 0.5f, 0.5f},  {0.5f, 0.0f, 0.5f},
                                           {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                           {0.5f, 0.5f, -0.5f}};
    for (const auto& r : N_Rows)
        if (Is_Vector(g, r[0], r[1], r[2])) letter = 'n';

    Vec3_SP h;
    for (std::size_t i = 0; i < 3; ++i) {
        float v = g[i] + 10.0f;
        v -= std::trunc(v);
        if (v > 0.5f) v -= 1.0f;
        h[i] = v;
    }
    // Per component: 'q' a quarter, 'm' minus a quarter, 's' a quarter of either sign, '0' zero.
    static constexpr const char* D_Rows[9] = {"qs0", "0qs", "s0q", "qqs", "sqq", "qsq", "mqs", "smq", "qsm"};
    const auto fits = [](float v, char code) {
        switch (code) {
            case 'q': return std::fabs(v - 0.25f) <= Eps_Symm;
            case 'm': return std::fabs(v + 0.25f) <= Eps_Symm;
            case '0': return std::fabs(v) <= Eps_Symm;
            default: return std::fabs(std::fabs(v) - 0.25f) <= Eps_Symm;
        }
    };
    for (const char* row : D_Rows)
        if (fits(h[0], row[0]) && fits(h[1], row[1]) && fits(h[2], row[2])) letter = 'd';
    return letter;
}

std::string Order_Text(int n)
{
    return std::string(text::Trimmed(text::Adjust_Left(io::Format("(i2)", {n}))));
}

}  // namespace

void Build_Location_String(const math3d::Vec3_SP& p, const math3d::Vec3_SP& c, const math3d::Vec3_I& f,
                           std::string& text)
{
    static constexpr char Letters[4] = {' ', 'x', 'y', 'z'};
    Vec3_SP coefficient = c;
    bool half = false;
    for (float v : c) half = half || Fraction(v).find("1/2") != std::string::npos;
    if (half)
        for (float& v : coefficient) v *= 2.0f;

    std::string result;
    for (std::size_t i = 0; i < 3; ++i) {
        std::string component;
        if (std::fabs(coefficient[i]) <= Eps_Symm) {
            component = Fraction(p[i]);
            if (!component.empty() && component[0] == '+') component.erase(0, 1);
        } else {
            if (std::fabs(std::fabs(coefficient[i]) - 1.0f) <= Eps_Symm) {
                component = coefficient[i] < 0.0f ? "-" : "";
            } else {
                component = Fraction(coefficient[i]);
                if (!component.empty() && component[0] == '+') component.erase(0, 1);
            }
            if (f[i] >= 1 && f[i] <= 3) component += Letters[f[i]];
            if (p[i] != 0.0f) component += Fraction(p[i]);
        }
        if (i > 0) result += ',';
        result += component;
    }
    text::Assign(text, text::Trimmed(strings::Remove_Blanks(result)));
}

void Get_Symmetry_Symbol_Matrix(const math3d::Mat3_I& rot, const math3d::Vec3_SP& tr, std::string& symbol)
{
    Clear_Symmetry_Error();
    text::Assign(symbol, "");
    const int n = Signed_Rotation_Order(rot);
    std::string s;
    if (n == 0) return;

    if (n == 1) {
        if (std::fabs(tr[0]) + std::fabs(tr[1]) + std::fabs(tr[2]) <= Eps_Sum) s = "1";
        else s = "t (" + Location_Text(Point(tr)) + ")";
    } else if (n == -1) {
        s = "-1 " + Location_Text(Point({tr[0] / 2.0f, tr[1] / 2.0f, tr[2] / 2.0f}));
    } else if (n > 1) {
        Vec3_SP sum = tr;
        Mat3_I power = rot;
        for (int k = 1; k < n; ++k) {
            const Vec3_SP wt = Apply(power, tr);
            for (std::size_t i = 0; i < 3; ++i) sum[i] += wt[i];
            power = Product(rot, power);
        }
        const bool screw = std::fabs(sum[0]) > Eps_Symm || std::fabs(sum[1]) > Eps_Symm || std::fabs(sum[2]) > Eps_Symm;
        Vec3_SP u{};
        Vec3_SP located = tr;
        if (screw) {
            for (std::size_t i = 0; i < 3; ++i) {
                u[i] = sum[i] / static_cast<float>(n);
                located[i] = tr[i] - u[i];
            }
        }
        const Location axis = Solve_Location(Minus_Identity(rot), Negated(located));
        s = Order_Text(n);
        if (n != 2) s += Sense_Determinant(axis, rot, tr) > 0.0f ? "+" : "-";
        if (screw) s += " (" + Location_Text(Point(u)) + ")";
        s += " " + Location_Text(axis);
    } else if (n == -2) {
        Vec3_SP sum = Apply(rot, tr);
        for (std::size_t i = 0; i < 3; ++i) sum[i] += tr[i];
        const bool glide = std::fabs(sum[0]) > Eps_Symm || std::fabs(sum[1]) > Eps_Symm || std::fabs(sum[2]) > Eps_Symm;
        if (!glide) {
            s = "m " + Location_Text(Solve_Location(Minus_Identity(rot), Negated(tr)));
        } else {
            Vec3_SP g, located;
            for (std::size_t i = 0; i < 3; ++i) {
                g[i] = sum[i] / 2.0f;
                located[i] = tr[i] - g[i];
            }
            const std::string plane = Location_Text(Solve_Location(Minus_Identity(rot), Negated(located)));
            const char letter = Glide_Letter(g);
            if (letter == 'a' || letter == 'b' || letter == 'c') s = std::string(1, letter) + " " + plane;
            else s = std::string(1, letter) + " (" + Location_Text(Point(g)) + ") " + plane;
        }
    } else {
        const Location centre = Solve_Location(Minus_Identity(rot), Negated(tr));
        const Mat3_I w2 = Product(rot, rot);
        Vec3_SP t2 = Apply(rot, tr);
        for (std::size_t i = 0; i < 3; ++i) t2[i] += tr[i];
        const Location axis = Solve_Location(Minus_Identity(w2), Negated(t2));
        s = Order_Text(n) + (Sense_Determinant(axis, rot, tr) > 0.0f ? "-" : "+") + " " + Location_Text(axis) + "; " +
            Location_Text(centre);
    }
    text::Assign(symbol, s);
    Clear_Symmetry_Error();
}

void Get_Symmetry_Symbol_Operator(const Symmetry_Operator_Type& op, std::string& symbol)
{
    Get_Symmetry_Symbol_Matrix(op.Rot, op.Tr, symbol);
}

void Get_Symmetry_Symbol_Xyz(std::string_view xyz, std::string& symbol)
{
    Mat3_I w{};
    Vec3_SP t{};
    Read_Xyz_Operator(xyz, 1, w, &t);
    if (Symmetry_Error) {
        text::Assign(symbol, "");
        Clear_Symmetry_Error();
        return;
    }
    Get_Symmetry_Symbol_Matrix(w, t, symbol);
}

}  // namespace halvane::symmetry
