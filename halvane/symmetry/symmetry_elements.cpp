// Symmetry-element symbols: order, sense, intrinsic translation and location of an operator.
#include "halvane/symmetry/symmetry_elements.h"

#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/small_solvers.h"
#include "halvane/base/strings.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

namespace {

using math3d::Mat3_I;
using math3d::Vec3_I;
using math3d::Vec3_SP;

// A solution set x(i) = p(i) + c(i) t_f(i), as the small solvers return it.
struct Location {
    Vec3_SP p{}, c{};
    // f[i] names the free coordinate, 1 to 3 for x to z; 0 marks a fixed coordinate, whose value
    // is p[i] alone.
    Vec3_I f{};
};

Location Solve_Location(const Mat3_I& m, const Vec3_SP& rhs)
{
    Location l;
    math3d::Solve_Linear_System_3x3(m, rhs, l.p, l.c, l.f);
    return l;
}

// With no free coordinate Location_Text prints plain numbers, so this also serves for writing
// translation and glide vectors.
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
    // x0 and x1 are two points on the axis, x1 one step further along the free coordinates; their
    // difference is the direction against which the turn is judged.
    const Vec3_SP x0 = axis.p;
    Vec3_SP x1;
    for (std::size_t i = 0; i < 3; ++i) x1[i] = axis.f[i] == 0 ? axis.p[i] : axis.p[i] + axis.c[i];
    // The first positive component of x1 becomes the divisor below, which rules out division by
    // zero. Without one the result is 0.
    std::size_t k = 0;
    while (k < 3 && !(x1[k] > 0.0f)) ++k;
    if (k == 3) return 0.0f;
    // q is chosen so that the sum of products x1[i] q[i] is zero, which points it away from the
    // direction of x1.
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
    // A component of q that coincides with x0 is moved off it. For the axis 0,0,z the choice above
    // gives q = (0,0,0), on the axis itself, where the determinant would vanish; the lift makes it
    // (0.5,1,1.5).
    static constexpr float Lift[3] = {0.5f, 1.0f, 1.5f};
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(q[i] - x0[i]) <= Eps_Symm) q[i] = q[i] * q[i] + Lift[i];
    // y is the image of q. A screw part in t runs along the axis, parallel to the first row of m,
    // and so leaves the determinant unchanged. For the turn -y,x,z about 0,0,z the rows (0,0,1),
    // (0.5,1,1.5) and (-1,0.5,1.5) give 1.25, a positive sense.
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
    // The tests run in order and a later match replaces an earlier one; g remains when none fits.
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
    // Only the d test uses components brought into (-1/2,1/2], so that 3/4 counts as minus a
    // quarter: (1/4,3/4,0) becomes (1/4,-1/4,0) and fits "qs0".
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
    // Doubling every coefficient together only rescales the free parameters, so the same line or
    // plane is described without halves: x/2,x,0 becomes x,2x,0. p is a point on it and stays as
    // it is.
    if (half)
        for (float& v : coefficient) v *= 2.0f;

    std::string result;
    for (std::size_t i = 0; i < 3; ++i) {
        std::string component;
        // A coordinate without a free part is its constant alone, and a leading plus is dropped.
        if (std::fabs(coefficient[i]) <= Eps_Symm) {
            component = Fraction(p[i]);
            if (!component.empty() && component[0] == '+') component.erase(0, 1);
        } else {
            // Coefficients of 1 and -1 leave only their sign before the letter; others are written
            // out, as in 2x.
            if (std::fabs(std::fabs(coefficient[i]) - 1.0f) <= Eps_Symm) {
                component = coefficient[i] < 0.0f ? "-" : "";
            } else {
                component = Fraction(coefficient[i]);
                if (!component.empty() && component[0] == '+') component.erase(0, 1);
            }
            if (f[i] >= 1 && f[i] <= 3) component += Letters[f[i]];
            // Here the plus of the fraction is kept, because it joins the constant to the letter,
            // as in x+1/4.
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
    // An order of 0 leaves the symbol blank and sets no error here.
    if (n == 0) return;

    if (n == 1) {
        if (std::fabs(tr[0]) + std::fabs(tr[1]) + std::fabs(tr[2]) <= Eps_Sum) s = "1";
        else s = "t (" + Location_Text(Point(tr)) + ")";
    } else if (n == -1) {
        // The centre solves -x + t = x and so lies at t/2: a translation of 1/2,0,0 puts it at
        // 1/4,0,0.
        s = "-1 " + Location_Text(Point({tr[0] / 2.0f, tr[1] / 2.0f, tr[2] / 2.0f}));
    } else if (n > 1) {
        // Sums t + W t + ... up to the power n-1, the translation of the operation applied n
        // times. As W to the power n is the identity, this is n times the part along the axis.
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
            // The axis part must be removed first, since a screw leaves no point fixed and the
            // system would have no solution. For -x,-y,z with t = (1/2,0,1/2) the sum is (0,0,1),
            // u is (0,0,1/2), and the rest (1/2,0,0) puts the axis at 1/4,0,z.
            for (std::size_t i = 0; i < 3; ++i) {
                u[i] = sum[i] / static_cast<float>(n);
                located[i] = tr[i] - u[i];
            }
        }
        const Location axis = Solve_Location(Minus_Identity(rot), Negated(located));
        s = Order_Text(n);
        // A half turn is the same in both directions, so order 2 gets no sign.
        if (n != 2) s += Sense_Determinant(axis, rot, tr) > 0.0f ? "+" : "-";
        if (screw) s += " (" + Location_Text(Point(u)) + ")";
        s += " " + Location_Text(axis);
    } else if (n == -2) {
        // A reflection applied twice is the identity, so W t + t is twice the glide vector and
        // vanishes for a plain mirror.
        Vec3_SP sum = Apply(rot, tr);
        for (std::size_t i = 0; i < 3; ++i) sum[i] += tr[i];
        const bool glide = std::fabs(sum[0]) > Eps_Symm || std::fabs(sum[1]) > Eps_Symm || std::fabs(sum[2]) > Eps_Symm;
        if (!glide) {
            s = "m " + Location_Text(Solve_Location(Minus_Identity(rot), Negated(tr)));
        } else {
            Vec3_SP g, located;
            // The rest of t is normal to the plane and fixes its position. For x,-y,z with t =
            // (1/2,1/2,0), g is (1/2,0,0) and the rest (0,1/2,0), giving "a x,1/4,z".
            for (std::size_t i = 0; i < 3; ++i) {
                g[i] = sum[i] / 2.0f;
                located[i] = tr[i] - g[i];
            }
            const std::string plane = Location_Text(Solve_Location(Minus_Identity(rot), Negated(located)));
            const char letter = Glide_Letter(g);
            // The letters a, b and c already state their vector; n, d and g do not, so it is
            // written out for them.
            if (letter == 'a' || letter == 'b' || letter == 'c') s = std::string(1, letter) + " " + plane;
            else s = std::string(1, letter) + " (" + Location_Text(Point(g)) + ") " + plane;
        }
    } else {
        const Location centre = Solve_Location(Minus_Identity(rot), Negated(tr));
        // The axis is taken from the operation applied twice, a proper rotation about the same
        // axis with translation W t + t. The parts of t along the axis cancel in that sum, so no
        // screw part has to be removed.
        const Mat3_I w2 = Product(rot, rot);
        Vec3_SP t2 = Apply(rot, tr);
        for (std::size_t i = 0; i < 3; ++i) t2[i] += tr[i];
        const Location axis = Solve_Location(Minus_Identity(w2), Negated(t2));
        // The signs are the reverse of those for proper rotations: the inversion adds half a turn
        // as seen along the axis, so a +90 degree turn appears as 270, that is -90.
        s = Order_Text(n) + (Sense_Determinant(axis, rot, tr) > 0.0f ? "-" : "+") + " " + Location_Text(axis) + "; " +
            Location_Text(centre);
    }
    text::Assign(symbol, s);
    // An error set by a helper while the symbol was built is not passed on to the caller.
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
    // Text that does not read as an operator gives a blank symbol with the error cleared, so the
    // caller can tell only by the blank.
    if (Symmetry_Error) {
        text::Assign(symbol, "");
        Clear_Symmetry_Error();
        return;
    }
    Get_Symmetry_Symbol_Matrix(w, t, symbol);
}

}  // namespace halvane::symmetry
