// Zone bases, cells on new axes, primitive cells, matrix search onto a target cell and the
// cell-parameter derivatives of the Cartesian matrix.
#include "halvane/crystal/cell_transformations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "halvane/base/mathgen.h"
#include "halvane/base/trig.h"

namespace halvane::cells {

namespace {

using mathgen::Acosd_SP;
using math3d::Mat3_DP;

Mat3_SP Identity()
{
    Mat3_SP m{};
    for (int i = 0; i < 3; ++i) m[i][i] = 1.0f;
    return m;
}

// Lengths and angles of three Cartesian or metric-described axes from their dot products.
void Parameters_From_Metric(const Mat3_SP& g, Vec3_SP& lengths, Vec3_SP& angles)
{
    for (int i = 0; i < 3; ++i) lengths[i] = std::sqrt(g[i][i]);
    angles[0] = Acosd_SP(g[1][2] / (lengths[1] * lengths[2]));
    angles[1] = Acosd_SP(g[0][2] / (lengths[0] * lengths[2]));
    angles[2] = Acosd_SP(g[0][1] / (lengths[0] * lengths[1]));
}

// s = x^T G x in single precision, in the order of the sums as written.
float Metric_Square(const Vec3_I& x, const Mat3_SP& g)
{
    float s = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s += static_cast<float>(x[i]) * g[i][j] * static_cast<float>(x[j]);
    return s;
}

// A vector with more than one negative component, or one negative among two zeros, is turned
// round so that bases come out pointing the conventional way.
void Orient(Vec3_I& v)
{
    int neg = 0, zero = 0;
    for (int c : v) {
        if (c < 0) ++neg;
        if (c == 0) ++zero;
    }
    if (neg > 1 || (neg == 1 && zero == 2))
        for (int& c : v) c = -c;
}

int Det(const std::array<Vec3_I, 3>& r)
{
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
           r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
}

// Position of a matrix (given by its rows) in the search order: the entries read column by
// column, each running upwards from -2, outermost first.
std::array<int, 9> Search_Key(const std::array<Vec3_I, 3>& r)
{
    std::array<int, 9> k{};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) k[row + 3 * col] = r[row][col];
    return k;
}

Mat3_SP To_Matrix(const std::array<Vec3_I, 3>& r)
{
    Mat3_SP m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = static_cast<float>(r[i][j]);
    return m;
}

// The last matrix of determinant 1 in the search order, scanned from the end.
std::array<Vec3_I, 3> Last_Unimodular()
{
    std::array<int, 9> k;
    k.fill(2);
    while (true) {
        std::array<Vec3_I, 3> r{};
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) r[row][col] = k[row + 3 * col];
        if (Det(r) == 1) return r;
        int p = 8;
        while (p >= 0 && k[p] == -2) k[p--] = 2;
        if (p < 0) return r;  // not reached: such matrices exist
        --k[p];
    }
}

// The sum that decides a match, in single precision as the cells are built.
float Mismatch(const Cell_Type& c, const std::array<float, 6>& target)
{
    float s = 0.0f;
    for (int i = 0; i < 3; ++i) s += std::fabs(c.Cell_Lengths[i] - target[i]);
    for (int i = 0; i < 3; ++i) s += std::fabs(c.Cell_Angles[i] - target[3 + i]);
    return s;
}

struct Candidate_Row {
    Vec3_I r;
    double length;
    double length_error;  // |length - target length|
    double margin;        // bound of the single-precision rounding of that length
};

}  // namespace

void Get_Basis_From_Uvw(float limit, const Vec3_I& uvw, const Cell_Type& cell, Zone_Basis_Type& zone,
                        bool& ok, Zone_Lattice lattice)
{
    zone.Layer = 0;
    zone.Zone_Axis = uvw;
    ok = false;
    Vec3_I first{71, 121, 113};
    Vec3_I second{117, 91, -111};
    zone.Basis_1 = first;
    zone.Basis_2 = second;
    const int mx = std::max({std::abs(uvw[0]), std::abs(uvw[1]), std::abs(uvw[2])});
    // A zero axis defines no plane and a limit that is not a positive length admits nothing.
    if (mx == 0 || !(limit > 0.0f) || !std::isfinite(limit)) return;

    const int m = 3 * mx;
    int p;
    if (std::abs(uvw[2]) > std::max(std::abs(uvw[0]), std::abs(uvw[1])))
        p = 2;
    else if (std::abs(uvw[0]) < std::abs(uvw[1]))
        p = 1;
    else
        p = 0;
    Vec3_I u = uvw;
    if (u[p] < 0)
        for (int& c : u) c = -c;
    const int q1 = p == 0 ? 1 : 0;
    const int q2 = p == 2 ? 1 : 2;

    const bool direct = lattice == Zone_Lattice::Direct;
    const Mat3_SP& g = direct ? cell.GD : cell.GR;
    const float l1 = cell.Cell_Lengths[q1], l2 = cell.Cell_Lengths[q2];
    float big;
    int n1, n2;
    if (direct) {
        big = limit * limit;
        n1 = std::min(m, mathgen::Nint(limit / l1 + 1.0f));
        n2 = std::min(m, mathgen::Nint(limit / l2 + 1.0f));
    } else {
        big = 1.0f / (limit * limit);
        n1 = std::min(m, mathgen::Nint(l1 / limit + 1.0f));
        n2 = std::min(m, mathgen::Nint(l2 / limit + 1.0f));
    }

    float best1 = 100000.0f, best2 = 100000.0f;
    int c1 = 0, c2 = 0;
    for (int i = n1; i >= -n1; --i) {
        for (int j = n2; j >= -n2; --j) {
            if (i == 0 && j == 0) continue;
            const int k = -(i * u[q1] + j * u[q2]);
            if (k % u[p] != 0) continue;
            Vec3_I x{};
            x[p] = k / u[p];
            x[q1] = i;
            x[q2] = j;
            const float s = Metric_Square(x, g);
            if (s > big || s < 1.0e-20f) continue;
            if (s < best1) {
                if (!mathgen::Is_Collinear_I(x, first, 3)) {
                    second = first;
                    best2 = best1;
                    if (c1 > 0) ++c2;
                }
                first = x;
                best1 = s;
                ++c1;
            } else if (s < best2 && !mathgen::Is_Collinear_I(x, first, 3)) {
                second = x;
                best2 = s;
                ++c2;
            }
        }
    }
    ok = c1 > 0 && c2 > 0;
    Orient(first);
    Orient(second);
    zone.Basis_1 = first;
    zone.Basis_2 = second;
}

void Transform_Cell(const Cell_Type& cell, const Mat3_SP& m, Cell_Type& new_cell,
                    std::optional<std::string_view> code)
{
    const bool columns = code && code->size() >= 2 &&
                         (code->substr(0, 2) == "IT" || code->substr(0, 2) == "it");
    // Rows: G' = M G M^T; columns: G' = M^T G M, i.e. the same with M transposed.
    Mat3_SP t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = columns ? m[j][i] : m[i][j];
    const Mat3_SP& g = cell.GD;
    Mat3_SP tg{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 3; ++k) s += t[i][k] * g[k][j];
            tg[i][j] = s;
        }
    Mat3_SP gn{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 3; ++k) s += tg[i][k] * t[j][k];
            gn[i][j] = s;
        }
    Vec3_SP lengths, angles;
    Parameters_From_Metric(gn, lengths, angles);
    Set_Crystal_Cell(lengths, angles, new_cell);
}

void Primitive_Cell_From_Centred(std::string_view lattice, const Cell_Type& cell, Cell_Type& primitive,
                                 Mat3_SP& m)
{
    const std::size_t first = lattice.find_first_not_of(' ');
    const char letter = first == std::string_view::npos ? ' ' : text::To_Upper(lattice[first]);
    constexpr float h = 0.5f, t1 = 1.0f / 3.0f, t2 = 2.0f / 3.0f;
    switch (letter) {
    case 'A': m = {{{1, 0, 0}, {0, h, h}, {0, -h, h}}}; break;
    case 'B': m = {{{h, 0, h}, {0, 1, 0}, {-h, 0, h}}}; break;
    case 'C': m = {{{h, h, 0}, {-h, h, 0}, {0, 0, 1}}}; break;
    case 'I': m = {{{1, 0, 0}, {0, 1, 0}, {h, h, h}}}; break;
    case 'R': m = {{{t2, t1, t1}, {-t1, t1, t1}, {-t1, -t2, t1}}}; break;
    case 'F': m = {{{h, 0, h}, {h, h, 0}, {0, h, h}}}; break;
    default:
        primitive = cell;
        m = Identity();
        return;
    }
    // New Cartesian axes: row i of M applied to the columns (a, b, c) of Cr_Orth_cel.
    std::array<Vec3_SP, 3> axis{};
    for (int i = 0; i < 3; ++i)
        for (int x = 0; x < 3; ++x) {
            float s = 0.0f;
            for (int j = 0; j < 3; ++j) s += m[i][j] * cell.Cr_Orth_cel[x][j];
            axis[i][x] = s;
        }
    Mat3_SP g{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) g[i][j] = axis[i][0] * axis[j][0] + axis[i][1] * axis[j][1] + axis[i][2] * axis[j][2];
    Vec3_SP lengths, angles;
    Parameters_From_Metric(g, lengths, angles);
    Set_Crystal_Cell(lengths, angles, primitive);
}

void Match_Cell_Transformation(const Cell_Type& cell, const std::array<float, 6>& target, Mat3_SP& m,
                               bool& ok, std::optional<float> tol)
{
    ok = false;
    const float limit = tol.value_or(0.3f);
    m = To_Matrix(Last_Unimodular());
    if (!(limit > 0.0f)) return;

    // Every candidate's own cell must lie within limit of the target in each length and each
    // angle, so the rows that can occur are sifted first in double precision. The margins
    // bound the rounding of the single-precision cells built for the final test: the new
    // metric M GD M^T, with entries of M up to 2, is off by at most dg, which moves a length
    // by dg / 2L and an angle by about 3 dg / (L L' sin) radians.
    Mat3_DP g{};
    double gmax = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            g[i][j] = cell.GD[i][j];
            gmax = std::max(gmax, std::fabs(g[i][j]));
        }
    const double dg = 2.0e-5 * gmax;
    const double span = std::isfinite(limit) ? static_cast<double>(limit) : 1.0e30;
    auto dot = [&](const Vec3_I& u, const Vec3_I& v) {
        double s = 0.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) s += u[i] * g[i][j] * v[j];
        return s;
    };

    std::array<std::vector<Candidate_Row>, 3> rows;
    for (int a = -2; a <= 2; ++a)
        for (int b = -2; b <= 2; ++b)
            for (int c = -2; c <= 2; ++c) {
                if (a == 0 && b == 0 && c == 0) continue;
                const Vec3_I r{a, b, c};
                const double len = std::sqrt(std::max(0.0, dot(r, r)));
                if (!(len > 0.0)) continue;
                const double margin = 1.0e-4 + dg / (2.0 * len);
                for (int i = 0; i < 3; ++i) {
                    const double e = std::fabs(len - target[i]);
                    if (e < span + margin) rows[i].push_back({r, len, e, margin});
                }
            }

    struct Angle_Error {
        double error, margin;
    };
    auto angle_error = [&](const Candidate_Row& u, const Candidate_Row& v, float t) {
        const double cs = std::clamp(dot(u.r, v.r) / (u.length * v.length), -1.0, 1.0);
        const double sn = std::max(std::sqrt(1.0 - cs * cs), 1.0e-3);
        return Angle_Error{std::fabs(std::acos(cs) * mathgen::Rad_To_Deg - t),
                           1.0e-3 + (3.0 * dg / (u.length * v.length) + 1.0e-6) / sn * mathgen::Rad_To_Deg};
    };

    struct Hit {
        std::array<int, 9> key;
        std::array<Vec3_I, 3> r;
    };
    std::vector<Hit> hits;
    for (const auto& r1 : rows[0]) {
        for (const auto& r2 : rows[1]) {
            const double e12 = r1.length_error + r2.length_error;
            const double m12 = r1.margin + r2.margin;
            if (e12 >= span + m12) continue;
            const Angle_Error g12 = angle_error(r1, r2, target[5]);
            if (g12.error >= span + g12.margin || e12 + g12.error >= span + m12 + g12.margin) continue;
            for (const auto& r3 : rows[2]) {
                const std::array<Vec3_I, 3> r{r1.r, r2.r, r3.r};
                if (Det(r) != 1) continue;
                double e = e12 + g12.error + r3.length_error;
                double margin = m12 + g12.margin + r3.margin;
                if (e >= span + margin) continue;
                const Angle_Error g23 = angle_error(r2, r3, target[3]);
                if (g23.error >= span + g23.margin) continue;
                const Angle_Error g13 = angle_error(r1, r3, target[4]);
                if (g13.error >= span + g13.margin) continue;
                e += g23.error + g13.error;
                margin += g23.margin + g13.margin;
                if (e >= span + margin) continue;
                hits.push_back({Search_Key(r), r});
            }
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.key < y.key; });

    // The decision itself is the single-precision one on the built cell, in search order.
    Cell_Type scratch;
    for (const Hit& h : hits) {
        const Mat3_SP candidate = To_Matrix(h.r);
        Transform_Cell(cell, candidate, scratch);
        if (Mismatch(scratch, target) < limit) {
            m = candidate;
            ok = true;
            return;
        }
    }
}

void Get_Cartesian_Matrix_Derivatives(const Cell_Type& cell, Cell_Matrix_Derivatives& d,
                                      std::optional<std::string_view> frame)
{
    for (auto& k : d) k = {};
    const double a = cell.Cell_Lengths[0], b = cell.Cell_Lengths[1], c = cell.Cell_Lengths[2];
    const double al = cell.Cell_Angles[0] * mathgen::Deg_To_Rad;
    const double be = cell.Cell_Angles[1] * mathgen::Deg_To_Rad;
    const double ga = cell.Cell_Angles[2] * mathgen::Deg_To_Rad;
    const double ca = std::cos(al), cb = std::cos(be), cg = std::cos(ga);
    const double sa = std::sin(al), sb = std::sin(be), sg = std::sin(ga);
    const double dd = 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
    const double rd = std::sqrt(std::fabs(dd));
    auto set = [&](int i, int j, int k, double v) { d[k][i][j] = static_cast<float>(v); };
    const bool x_along_a = frame && !frame->empty() && ((*frame)[0] == 'A' || (*frame)[0] == 'a');
    // Both frames written with the volume factor D: the (3,3) element of the x-along-a frame
    // is c sqrt(D) / sin(gamma) and the (1,1) element of the z-along-c frame a sqrt(D) / sin(alpha).
    if (x_along_a) {
        set(0, 0, 0, 1.0);
        set(0, 1, 1, cg);
        set(0, 1, 5, -b * sg);
        set(1, 1, 1, sg);
        set(1, 1, 5, b * cg);
        set(0, 2, 2, cb);
        set(0, 2, 4, -c * sb);
        // (2,3) = c (cos a - cos b cos g) / sin g
        set(1, 2, 2, (ca - cb * cg) / sg);
        set(1, 2, 3, -c * sa / sg);
        set(1, 2, 4, c * sb * cg / sg);
        set(1, 2, 5, c * (cb - ca * cg) / (sg * sg));
        // (3,3) = c sqrt(D) / sin g
        set(2, 2, 2, rd / sg);
        set(2, 2, 3, c * sa * (ca - cb * cg) / (sg * rd));
        set(2, 2, 4, c * sb * (cb - ca * cg) / (sg * rd));
        set(2, 2, 5, c * (sg * sg * (cg - ca * cb) - dd * cg) / (sg * sg * rd));
    } else {
        set(2, 2, 2, 1.0);
        set(1, 1, 1, sa);
        set(1, 1, 3, b * ca);
        set(2, 1, 1, ca);
        set(2, 1, 3, -b * sa);
        set(2, 0, 0, cb);
        set(2, 0, 4, -a * sb);
        // (2,1) = a (cos g - cos a cos b) / sin a
        set(1, 0, 0, (cg - ca * cb) / sa);
        set(1, 0, 3, a * (cb - ca * cg) / (sa * sa));
        set(1, 0, 4, a * sb * ca / sa);
        set(1, 0, 5, -a * sg / sa);
        // (1,1) = a sqrt(D) / sin a
        set(0, 0, 0, rd / sa);
        set(0, 0, 3, a * (sa * sa * (ca - cb * cg) - dd * ca) / (sa * sa * rd));
        set(0, 0, 4, a * sb * (cb - ca * cg) / (sa * rd));
        set(0, 0, 5, a * sg * (cg - ca * cb) / (sa * rd));
    }
}

}  // namespace halvane::cells
