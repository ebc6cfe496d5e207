// Two-fold axes, conventional cells from them, and the crystal family of a cell.
#include "halvane/crystal/conventional_cells.h"

#include <cmath>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/mathgen.h"
#include "halvane/base/trig.h"

namespace halvane::cells {

namespace {

using mathgen::Acosd_SP;

Vec3_SP Combine(const Vec3_I& r, const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c)
{
    Vec3_SP t;
    for (int x = 0; x < 3; ++x)
        t[x] = static_cast<float>(r[0]) * a[x] + static_cast<float>(r[1]) * b[x] + static_cast<float>(r[2]) * c[x];
    return t;
}

float Dot(const Vec3_SP& u, const Vec3_SP& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }
float Norm(const Vec3_SP& u) { return std::sqrt(Dot(u, u)); }
float Cosine(const Vec3_SP& u, const Vec3_SP& v) { return Dot(u, v) / (Norm(u) * Norm(v)); }
float Angle(const Vec3_SP& u, const Vec3_SP& v) { return Acosd_SP(Cosine(u, v)); }

bool Coprime(const Vec3_I& v, int limit) { return mathgen::Is_Coprime(std::span<const int>(v), limit); }
bool Has_Common_Factor(const Vec3_I& v) { return !Coprime(v, 3); }

Vec3_I Add(const Vec3_I& u, const Vec3_I& v) { return {u[0] + v[0], u[1] + v[1], u[2] + v[2]}; }
Vec3_I Neg(const Vec3_I& u) { return {-u[0], -u[1], -u[2]}; }
Vec3_I Scale(int s, const Vec3_I& u) { return {s * u[0], s * u[1], s * u[2]}; }

Mat3_I Identity_I()
{
    Mat3_I m{};
    for (int i = 0; i < 3; ++i) m[i][i] = 1;
    return m;
}

// The centring of a doubled cell from the rows a, b, c: which face (or the body) carries the
// extra lattice point. "" when none of them does.
std::string Doubled_Centring(const Mat3_I& tr, bool with_b_face)
{
    const Vec3_I &a = tr[0], &b = tr[1], &c = tr[2];
    if (Has_Common_Factor(Add(b, c))) return "A";
    if (Has_Common_Factor(Add(Add(a, b), c))) return "I";
    if (Has_Common_Factor(Add(a, b))) return "C";
    if (with_b_face && Has_Common_Factor(Add(a, c))) return "B";
    return "";
}

struct Search_Context {
    const Twofold_Search_Type& tf;
    float tau;
    float sin_tau;
    Vec3_SP Cart(const Vec3_I& r) const { return Combine(r, tf.Cell_A, tf.Cell_B, tf.Cell_C); }
    bool Perpendicular(const Vec3_SP& u, const Vec3_SP& v) const { return std::fabs(Cosine(u, v)) < sin_tau; }
    bool At(const Vec3_SP& u, const Vec3_SP& v, float theta) const { return std::fabs(Angle(u, v) - theta) < tau; }
};

}  // namespace

void Find_Twofold_Axes(const Cell_Type& cell, float tol, Twofold_Search_Type& twofold)
{
    twofold = Twofold_Search_Type{};
    for (int x = 0; x < 3; ++x) {
        twofold.Cell_A[x] = cell.Cr_Orth_cel[x][0];
        twofold.Cell_B[x] = cell.Cr_Orth_cel[x][1];
        twofold.Cell_C[x] = cell.Cr_Orth_cel[x][2];
    }
    const Vec3_SP &a = twofold.Cell_A, &b = twofold.Cell_B, &c = twofold.Cell_C;
    Vec3_SP as = math3d::Cross_Product_SP(b, c), bs = math3d::Cross_Product_SP(c, a),
            cs = math3d::Cross_Product_SP(a, b);
    for (int x = 0; x < 3; ++x) {
        as[x] /= cell.Volume;
        bs[x] /= cell.Volume;
        cs[x] /= cell.Volume;
    }

    struct Found {
        Vec3_SP cart;
        Vec3_I direct, recip;
        int dot;
        float angle, length;
    };
    std::vector<Found> found;
    const Vec3_I weights{17, 41, 71};
    for (int u = 2; u >= 0 && found.size() < Max_Twofold_Axes; --u)
    for (int v = 2; v >= -2 && found.size() < Max_Twofold_Axes; --v)
    for (int w = 2; w >= -2 && found.size() < Max_Twofold_Axes; --w) {
        const Vec3_I row{u, v, w};
        if (!Coprime(row, 2)) continue;
        const Vec3_SP t = Combine(row, a, b, c);
        for (int h = 2; h >= 0 && found.size() < Max_Twofold_Axes; --h)
        for (int k = 2; k >= -2 && found.size() < Max_Twofold_Axes; --k)
        for (int l = 2; l >= -2 && found.size() < Max_Twofold_Axes; --l) {
            const Vec3_I plane{h, k, l};
            if (!Coprime(plane, 2)) continue;
            const int m = std::abs(u * h + v * k + w * l);
            if (m != 1 && m != 2) continue;
            const Vec3_SP s = Combine(plane, as, bs, cs);
            const float phi = mathgen::Atand_SP(Norm(math3d::Cross_Product_SP(t, s)) / static_cast<float>(m));
            if (!(std::fabs(phi) <= tol)) continue;
            bool parallel = false;
            for (const Found& f : found)
                if (math3d::Triple_Product_I(weights, row, f.direct) == 0) parallel = true;
            if (parallel) continue;
            found.push_back({t, row, plane, m, phi, Norm(t)});
        }
    }

    const int n = static_cast<int>(found.size());
    std::vector<float> lengths(n);
    for (int i = 0; i < n; ++i) lengths[i] = found[i].length;
    std::vector<int> order(n);
    mathgen::SORT_R(lengths, n, order);
    for (int i = 0; i < n; ++i) {
        const Found& f = found[order[i] - 1];
        twofold.Axis_Cart[i] = f.cart;
        twofold.Axis_Direct[i] = f.direct;
        twofold.Axis_Recip[i] = f.recip;
        twofold.Axis_Dot[i] = f.dot;
        twofold.Axis_Angle[i] = f.angle;
        twofold.Axis_Length[i] = f.length;
    }
    twofold.Num_Axes = n;
    twofold.Angle_Tol = tol;
}

void Get_Conventional_Cell(const Twofold_Search_Type& twofold, Cell_Type& cell, Mat3_I& tr, std::string& message,
                           bool& ok, std::optional<float> length_tol)
{
    tr = Identity_I();
    ok = true;
    const float ltol = length_tol.value_or(0.2f);
    const Search_Context ctx{twofold, twofold.Angle_Tol, mathgen::Sind_SP(twofold.Angle_Tol)};
    const auto& ax = twofold.Axis_Cart;
    const auto& len = twofold.Axis_Length;
    const int n = twofold.Num_Axes;
    auto det = [&] { return math3d::Determinant_3x3_I(tr); };
    bool monoclinic_error = false;  // the cell is still built, ok false
    auto fail = [&](std::string_view text) {
        message = text;
        ok = false;
    };

    switch (n) {
    case 1: {
        tr[1] = twofold.Axis_Direct[0];
        std::vector<Vec3_I> kept;
        for (int i = -3; i <= 3; ++i)
            for (int j = -3; j <= 3; ++j)
                for (int k = 0; k <= 3; ++k) {
                    const Vec3_I v{i, j, k};
                    if (Has_Common_Factor(v) || !ctx.Perpendicular(ctx.Cart(v), ax[0])) continue;
                    bool parallel = false;
                    for (const Vec3_I& q : kept)
                        if (mathgen::Is_Collinear_I(v, q, 3)) parallel = true;
                    if (!parallel) kept.push_back(v);
                }
        // The shortest vector is a, the shortest of the others c (the first met among equals).
        int ia = -1, ic = -1;
        for (int p = 0; p < static_cast<int>(kept.size()); ++p)
            if (ia < 0 || Norm(ctx.Cart(kept[p])) < Norm(ctx.Cart(kept[ia]))) ia = p;
        for (int p = 0; p < static_cast<int>(kept.size()); ++p)
            if (p != ia && (ic < 0 || Norm(ctx.Cart(kept[p])) < Norm(ctx.Cart(kept[ic])))) ic = p;
        if (ic < 0) {  // no plane normal to the axis within reach
            fail("Error in monoclinic cell");
            return;
        }
        tr[0] = kept[ia];
        tr[2] = kept[ic];
        if (det() < 0) tr[1] = Neg(tr[1]);
        if (Cosine(ctx.Cart(tr[0]), ctx.Cart(tr[2])) > 0.0f) {
            tr[1] = Neg(tr[1]);
            tr[2] = Neg(tr[2]);
        }
        const int d = det();
        if (d == 1) {
            message = "Monoclinic, primitive cell";
        } else if (d == 2) {
            const std::string c = Doubled_Centring(tr, false);
            if (!c.empty()) message = "Monoclinic, " + c + "-centred cell";
        } else {
            message = "Error in monoclinic cell";
            monoclinic_error = true;
        }
        break;
    }
    case 3: {
        int i1 = len[1] < len[0] ? 2 : 1;
        if (len[2] < std::min(len[0], len[1])) i1 = 3;
        int i3 = len[0] < len[1] ? 2 : 1;
        if (std::max(len[0], len[1]) < len[2]) i3 = 3;
        int i2;
        if (i1 == i3) {
            i1 = 1;
            i2 = 2;
            i3 = 3;
        } else {
            i2 = 6 - i1 - i3;
        }
        const int pos[3] = {i1 - 1, i2 - 1, i3 - 1};
        for (int r = 0; r < 3; ++r) tr[r] = twofold.Axis_Direct[pos[r]];
        const Vec3_SP &a = ax[pos[0]], &b = ax[pos[1]], &c = ax[pos[2]];
        if (ctx.Perpendicular(a, b) && ctx.Perpendicular(b, c) && ctx.Perpendicular(a, c)) {
            if (det() < 0) tr[2] = Neg(tr[2]);
            const int d = det();
            if (d == 1) {
                message = "Orthorhombic, Primitive cell";
            } else if (d == 2) {
                const std::string f = Doubled_Centring(tr, true);
                if (!f.empty()) message = "Orthorhombic, " + f + "-centred cell";
            } else if (d > 2) {
                message = "Orthorhombic, F-centred cell";
            }
            break;
        }
        // Trigonal: two axes at 120 degrees (or 60, one of them turned round) make a and b.
        const Vec3_I rows[3] = {tr[0], tr[1], tr[2]};
        const Vec3_SP* cart[3] = {&a, &b, &c};
        const int pairs[3][2] = {{1, 2}, {2, 0}, {0, 1}};
        int chosen = -1, sign = 1;
        for (int p = 0; p < 3 && chosen < 0; ++p)
            if (ctx.At(*cart[pairs[p][0]], *cart[pairs[p][1]], 120.0f)) chosen = p;
        if (chosen < 0) {
            for (int p = 0; p < 3 && chosen < 0; ++p)
                if (ctx.At(*cart[pairs[p][0]], *cart[pairs[p][1]], 60.0f)) chosen = p;
            sign = -1;
        }
        constexpr std::string_view trigonal_failed = "Trigonal/Rhombohedral test failed! Supply only one two-fold axis";
        if (chosen < 0) {
            fail(trigonal_failed);
            return;
        }
        const int first = std::min(pairs[chosen][0], pairs[chosen][1]);
        const int other = std::max(pairs[chosen][0], pairs[chosen][1]);
        const int aside = 3 - first - other;
        tr[0] = rows[first];
        tr[1] = Scale(sign, rows[other]);
        tr[2] = rows[aside];
        const Vec3_SP ap = ctx.Cart(tr[0]), bp = ctx.Cart(tr[1]);
        bool found_c = false;
        for (int i = -3; i <= 3 && !found_c; ++i)
            for (int j = -3; j <= 3 && !found_c; ++j)
                for (int k = 0; k <= 3 && !found_c; ++k) {
                    const Vec3_I v{i, j, k};
                    if (Has_Common_Factor(v)) continue;
                    const Vec3_SP t = ctx.Cart(v);
                    if (ctx.Perpendicular(t, ap) && ctx.Perpendicular(t, bp)) {
                        tr[2] = v;
                        found_c = true;
                    }
                }
        if (!found_c) {
            fail(trigonal_failed);
            return;
        }
        if (det() < 0) tr[2] = Neg(tr[2]);
        const int d = det();
        if (d == 1)
            message = "Primitive hexagonal cell";
        else if (d == 3)
            message = Has_Common_Factor(Add(Add(Scale(2, tr[0]), tr[1]), tr[2])) ? "Rhombohedral, obverse setting cell"
                                                                                  : "Rhombohedral, reverse setting cell";
        break;
    }
    case 5: {
        bool marked[Max_Twofold_Axes] = {};
        int ia = -1, ib = -1;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const float ang = Angle(ax[i], ax[j]);
                if (std::fabs(ang - 45.0f) < ctx.tau || std::fabs(ang - 135.0f) < ctx.tau) {
                    marked[i] = marked[j] = true;
                    const int shorter = len[i] <= len[j] ? i : j;
                    if (ia < 0)
                        ia = shorter;
                    else
                        ib = shorter;
                }
            }
        int ic = -1;
        for (int i = 0; i < n && ic < 0; ++i)
            if (!marked[i]) ic = i;
        if (ia < 0 || ib < 0) {
            fail("Basis vectors a-b not found!");
            return;
        }
        // Every axis in a 45-degree pair (pseudo-symmetric metrics) leaves nothing for c.
        if (ic < 0) {
            fail("Basis vector c not found!");
            return;
        }
        tr[0] = twofold.Axis_Direct[ia];
        tr[1] = twofold.Axis_Direct[ib];
        tr[2] = twofold.Axis_Direct[ic];
        if (det() < 0) tr[2] = Neg(tr[2]);
        const int d = det();
        if (d == 1) {
            message = "Tetragonal, Primitive cell";
        } else if (d == 2) {
            message = "Tetragonal, I-centred cell";
        } else {  // above 2, or a and b parallel (0)
            fail("Error in tetragonal cell");
            return;
        }
        break;
    }
    case 7: {
        int pi = -1, pj = -1;
        for (int i = 0; i < n && pi < 0; ++i)
            for (int j = i + 1; j < n && pi < 0; ++j)
                if (ctx.At(ax[i], ax[j], 120.0f) && std::fabs(len[i] - len[j]) < ltol) {
                    pi = i;
                    pj = j;
                }
        if (pi < 0) {
            ok = false;
            return;
        }
        int pc = -1;
        for (int k = 0; k < n && pc < 0; ++k)
            if (ctx.At(ax[k], ax[pi], 90.0f) && ctx.At(ax[k], ax[pj], 90.0f)) pc = k;
        if (pc < 0) {
            fail("The c-axis of a hexagonal cell was not found!");
            return;
        }
        tr[0] = twofold.Axis_Direct[pi];
        tr[1] = twofold.Axis_Direct[pj];
        tr[2] = twofold.Axis_Direct[pc];
        if (det() < 0) tr[2] = Neg(tr[2]);
        message = det() == 1 ? "Hexagonal, Primitive cell" : "Hexagonal, centred cell? possible mistake";
        break;
    }
    case 9: {
        constexpr std::string_view pseudo = "Pseudo-cubic but tolerance too small ... ";
        int ti = -1, tj = -1, tk = -1;
        for (int i = 0; i < n && ti < 0; ++i)
            for (int j = i + 1; j < n && ti < 0; ++j)
                for (int k = j + 1; k < n && ti < 0; ++k)
                    if (ctx.At(ax[i], ax[j], 90.0f) && ctx.At(ax[i], ax[k], 90.0f) && ctx.At(ax[j], ax[k], 90.0f) &&
                        std::fabs(len[i] - len[j]) < ltol && std::fabs(len[i] - len[k]) < ltol &&
                        std::fabs(len[j] - len[k]) < ltol) {
                        ti = i;
                        tj = j;
                        tk = k;
                    }
        if (ti < 0) {
            tr = Mat3_I{};
            fail(pseudo);
            return;
        }
        tr[0] = twofold.Axis_Direct[ti];
        tr[1] = twofold.Axis_Direct[tj];
        tr[2] = twofold.Axis_Direct[tk];
        if (det() < 0) tr[2] = Neg(tr[2]);
        const int d = det();
        if (d == 0) {
            fail(pseudo);
            return;
        }
        if (d == 1) {
            message = "Cubic, Primitive cell";
        } else if (d == 2) {
            const std::string f = Doubled_Centring(tr, true);
            if (!f.empty()) message = "Cubic, " + f + "-centred cell";
        } else {
            message = "Cubic, F-centred cell";
        }
        break;
    }
    default:
        fail(io::Format("(a,i3)", {"Wrong number of two-fold axes! ", n}));
        return;
    }

    const Vec3_SP a = ctx.Cart(tr[0]), b = ctx.Cart(tr[1]), c = ctx.Cart(tr[2]);
    Set_Crystal_Cell({Norm(a), Norm(b), Norm(c)}, {Angle(b, c), Angle(a, c), Angle(a, b)}, cell);
    if (Cell_Error) {
        fail(Cell_Error_Message.trimmed());
        return;
    }
    ok = !monoclinic_error;
}

void Crystal_Family_Of_Cell(const Cell_Type& cell, std::string& family, std::string& family_letter,
                            std::string& system)
{
    family.clear();
    family_letter.clear();
    system.clear();
    auto eq = [](float x, float y) { return std::fabs(x - y) <= 1.0e-4f; };
    const float a = cell.Cell_Lengths[0], b = cell.Cell_Lengths[1], c = cell.Cell_Lengths[2];
    const float al = cell.Cell_Angles[0], be = cell.Cell_Angles[1], ga = cell.Cell_Angles[2];
    auto set = [&](const char* f, const char* l, const char* s) {
        family = f;
        family_letter = l;
        system = s;
    };
    bool bad = false;
    if (!eq(be, al) && !eq(ga, al)) {
        set("Triclinic", "a", "Triclinic");
    } else if (eq(ga, al) && !eq(be, al)) {
        if (eq(al, 90.0f))
            set("Monoclinic", "m", "Monoclinic");
        else
            bad = true;
    } else if (eq(be, al) && !eq(ga, al)) {
        if (!eq(ga, 120.0f))
            set("Monoclinic", "m", "Monoclinic");
        else if (eq(a, b))
            set("Hexagonal", "h", "Hexagonal");
        else
            bad = true;
    } else if (eq(al, 90.0f)) {
        if (eq(a, b) && eq(a, c))
            set("Cubic", "c", "Cubic");
        else if (eq(a, b))
            set("Tetragonal", "t", "Tetragonal");
        else if (eq(a, c))
            bad = true;
        else
            set("Orthorhombic", "o", "Orthorhombic");
    } else if (eq(a, b) && eq(a, c)) {
        set("Hexagonal", "h", "Trigonal");
    } else {
        bad = true;
    }
    if (bad) Set_Error(Cell_Error, Cell_Error_Message, Crystal_Family_Message);
}

}  // namespace halvane::cells
