// Symmetry-element symbols: every worked text verbatim, the location texts, and for every
// operator of the 530 settings an element that the operator really leaves in place, with the
// order, axis and sense of an independent computation.
#include "halvane/symmetry/symmetry_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_order.h"
#include "ops_settings.h"

using namespace halvane;
using namespace halvane::symmetry;
using math3d::Mat3_I;
using math3d::Vec3_SP;

namespace {

// Runs the text entry on a 100-character buffer and cuts the padding, so an operator without a
// symbol comes back as an empty string.
std::string Symbol(std::string_view xyz)
{
    std::string s(100, ' ');
    Get_Symmetry_Symbol_Xyz(xyz, s);
    return std::string(text::Trimmed(s));
}

// A number as the texts write it: "1/4", "-3/8", "2", "0.1234".
double Number(const std::string& s)
{
    // A coefficient of one is not written, so what stands before the letter in "x" or "-x" is
    // empty or a lone sign.
    if (s.empty() || s == "+") return 1.0;
    if (s == "-") return -1.0;
    const std::size_t slash = s.find('/');
    if (slash == std::string::npos) return std::strtod(s.c_str(), nullptr);
    // The sign travels with the numerator: "-3/8" is -3 divided by 8, or -0.375.
    return std::strtod(s.substr(0, slash).c_str(), nullptr) / std::strtod(s.substr(slash + 1).c_str(), nullptr);
}

// One component of a location text: constant + coefficient * parameter letter.
struct Component {
    // A blank letter marks a plain constant, with no parameter to look up.
    double constant = 0.0, coefficient = 0.0;
    char letter = ' ';
};

Component Parse_Component(const std::string& s)
{
    Component c;
    // The letter splits the text into coefficient and constant. "-x+1/4" gives "-" and "+1/4",
    // that is -1 and 0.25, since strtod accepts the leading plus.
    const std::size_t p = s.find_first_of("xyz");
    if (p == std::string::npos) {
        c.constant = Number(s);
        return c;
    }
    c.letter = s[p];
    c.coefficient = Number(s.substr(0, p));
    const std::string rest = s.substr(p + 1);
    // An empty rest must not reach Number, which would read it as 1 and move the element by a
    // whole cell.
    c.constant = rest.empty() ? 0.0 : Number(rest);
    return c;
}

// Holds a point, line or plane in parametric form. The number of distinct letters is its
// dimension: none for a point, one for an axis, two for a plane.
struct Location {
    std::array<Component, 3> part;
    // Every letter in the text needs a value in params, since map::at throws on a missing key. An
    // empty map therefore suits only texts made of constants.
    std::array<double, 3> At(const std::map<char, double>& params) const
    {
        std::array<double, 3> x{};
        for (std::size_t i = 0; i < 3; ++i) {
            x[i] = part[i].constant;
            if (part[i].letter != ' ') x[i] += part[i].coefficient * params.at(part[i].letter);
        }
        return x;
    }
    // Lists each letter once, in order of first appearance: "x,2x,z" gives x and z.
    std::vector<char> Letters() const
    {
        std::vector<char> v;
        for (const auto& c : part)
            if (c.letter != ' ' && std::find(v.begin(), v.end(), c.letter) == v.end()) v.push_back(c.letter);
        return v;
    }
    // Gives the change of the point when this one parameter grows by 1: in "x,2x,z" the letter x
    // runs along (1,2,0) and z along (0,0,1).
    std::array<double, 3> Direction(char letter) const
    {
        std::array<double, 3> d{};
        for (std::size_t i = 0; i < 3; ++i)
            if (part[i].letter == letter) d[i] = part[i].coefficient;
        return d;
    }
};

// Expects three parts divided by two commas. After the last part, start wraps round to zero, but
// the loop has ended by then.
Location Parse_Location(const std::string& s)
{
    Location l;
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t comma = s.find(',', start);
        l.part[i] = Parse_Component(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        start = comma + 1;
    }
    return l;
}

// Works out Wx + t - x. The result is zero for a fixed point and the screw or glide vector for a
// point on the element: "-x,y+1/2,-z" at the origin gives (0,1/2,0).
std::array<double, 3> Image_Minus_Point(const Mat3_I& w, const std::array<double, 3>& t, const std::array<double, 3>& x)
{
    std::array<double, 3> y{};
    for (std::size_t i = 0; i < 3; ++i) {
        y[i] = t[i] - x[i];
        for (std::size_t j = 0; j < 3; ++j) y[i] += w[i][j] * x[j];
    }
    return y;
}

// The triple product a·(b×c): zero when the three vectors lie in one plane, while its sign gives
// their handedness.
double Det(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

bool Parallel(const std::array<double, 3>& a, const std::array<int, 3>& b)
{
    const std::array<double, 3> bd{static_cast<double>(b[0]), static_cast<double>(b[1]), static_cast<double>(b[2])};
    const double cx = a[1] * bd[2] - a[2] * bd[1], cy = a[2] * bd[0] - a[0] * bd[2], cz = a[0] * bd[1] - a[1] * bd[0];
    // Opposite directions pass as well, since only the cross product is tested. The second
    // condition refuses a zero vector, whose cross product vanishes with anything.
    return std::fabs(cx) + std::fabs(cy) + std::fabs(cz) < 1e-6 && std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(a[2]) > 0;
}

void Expect_Near(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::string& what)
{
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 2e-4) << what;
}

}  // namespace

TEST(SymmetryElements, WorkedTexts)
{
    // The symbols can be checked by hand. For "-y+1/2,-x,z" the plane x,-x+1/4,z holds the point
    // (0,1/4,0), which moves to (1/4,0,0). The difference (1/4,-1/4,0) is the written glide
    // vector. Shifts of 0.0002 count as zero, and a matrix that is no symmetry operation, such as
    // 2x,y,z, gives a blank symbol.
    const std::pair<const char*, const char*> cases[] = {
        {"x,y,z", "1"},
        {"x+1/2,y+1/2,z", "t (1/2,1/2,0)"},
        {"x+0.0002,y+0.0002,z+0.0002", "1"},
        {"-x,-y,-z", "-1 0,0,0"},
        {"-x+1/2,-y,-z+1/2", "-1 1/4,0,1/4"},
        {"-x,-y,z", "2 0,0,z"},
        {"-x,y+1/2,-z", "2 (0,1/2,0) 0,y,0"},
        {"-y,x,z", "4+ 0,0,z"},
        {"y,-x,z", "4- 0,0,z"},
        {"-y,x-y,z", "3+ 0,0,z"},
        {"x,y,-z", "m x,y,0"},
        {"x+1/2,y,-z", "a x,y,0"},
        {"x+1/2,y+1/2,-z", "n (1/2,1/2,0) x,y,0"},
        {"x+1/4,-y+1/4,z+1/4", "d (1/4,0,1/4) x,1/8,z"},
        {"z,x,y", "3+ x,x,x"},
        {"y,z,x", "3- x,x,x"},
        {"z,-x,-y", "3- x,-x,x"},
        {"-z,-x,y", "3+ x,-x,-x"},
        {"y,x,-z", "2 x,x,0"},
        {"-x,z,y", "2 0,y,y"},
        {"x,-z,y", "4+ x,0,0"},
        {"-z,-x,-y", "-3+ x,x,x; 0,0,0"},
        {"-x+y,-x,-z", "-6+ 0,0,z; 0,0,0"},
        {"y,-x+y,-z", "-3+ 0,0,z; 0,0,0"},
        {"y,-x+y,z", "6- 0,0,z"},
        {"x-y,x,z+1/6", "6+ (0,0,1/6) 0,0,z"},
        {"-x+1/2,y,z", "m 1/4,y,z"},
        {"-x+1/2,-y+1/2,z", "2 1/4,1/4,z"},
        {"-y+1/4,x+3/4,z+1/4", "4+ (0,0,1/4) -1/4,1/2,z"},
        {"z+1/2,x+1/2,y", "3+ (1/3,1/3,1/3) x,x+1/6,x-1/6"},
        {"y+1/2,x,-z", "2 (1/4,1/4,0) x,x-1/4,0"},
        {"x+1/4,y+3/4,-z", "d (1/4,3/4,0) x,y,0"},
        {"-y+1/2,-x,z", "d (1/4,-1/4,0) x,-x+1/4,z"},
        {"x+1/2,-y,z+1/2", "n (1/2,0,1/2) x,0,z"},
        {"-y,-x,z+1/2", "c x,-x,z"},
        {"-y,x+1/2,z+1/4", "4+ (0,0,1/4) -1/4,1/4,z"},
        {"y,-x+1/2,-z+1/4", "-4+ 1/4,1/4,z; 1/4,1/4,1/8"},
        {"-x+1/4,-y+1/4,-z+1/4", "-1 1/8,1/8,1/8"},
        {"z+1/4,y+1/4,x+1/4", "d (1/4,1/4,1/4) x,y,x"},
        {"y+3/4,x+1/4,-z+1/4", "2 (1/2,1/2,0) x,x-1/4,1/8"},
        {"x-y,-y,-z", "2 x,0,0"},
        {"-y,-x,-z", "2 x,-x,0"},
        {"x,x-y,-z", "2 2x,x,0"},
        {"y,x,z", "m x,x,z"},
        {"-x+y,y,z", "m x,2x,z"},
        {"-x,-x+y,z", "m 0,y,z"},
        {"x,x-y,z", "m 2x,x,2z"},
        {"x,x-y,z+1/2", "c 2x,x,2z"},
        {"x+1/2,y+1/4,-z", "g (1/2,1/4,0) x,y,0"},
        {"x-1/2,y,-z", "g (-1/2,0,0) x,y,0"},
        {"2x,y,z", ""},
        {"x+1/3,y+2/3,z+2/3", "t (1/3,2/3,2/3)"},
    };
    for (const auto& [xyz, symbol] : cases) {
        // The flag is raised before each call, so finding it down shows that the call cleared it,
        // also for the blank symbol.
        Symmetry_Error = true;
        EXPECT_EQ(Symbol(xyz), symbol) << xyz;
        EXPECT_FALSE(Symmetry_Error) << xyz;
    }
}

TEST(SymmetryElements, EntriesAndLengths)
{
    // The matrix, operator and text entries agree; the caller's length cuts the text.
    Symmetry_Operator_Type op{{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, {0.0f, 0.5f, 0.25f}};
    std::string a(100, ' '), b(100, ' ');
    Get_Symmetry_Symbol_Operator(op, a);
    Get_Symmetry_Symbol_Matrix(op.Rot, op.Tr, b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(text::Trimmed(a), Symbol("-y,x+1/2,z+1/4"));
    // The full symbol is "4+ (0,0,1/4) -1/4,1/4,z". A four-character buffer keeps its first four
    // characters and its own length.
    std::string shorter(4, ' ');
    Get_Symmetry_Symbol_Operator(op, shorter);
    EXPECT_EQ(shorter, "4+ (");
    // An unreadable text gives a blank symbol and leaves no error.
    EXPECT_EQ(Symbol("x,y"), "");
    EXPECT_FALSE(Symmetry_Error);
}

TEST(SymmetryElements, LocationTexts)
{
    // For each component, p is the constant, c the coefficient and f the choice of letter: 1, 2
    // and 3 stand for x, y and z, and 0 for none.
    struct Case { Vec3_SP p, c; math3d::Vec3_I f; const char* text; };
    // Halves are cleared by doubling all the coefficients, so 1, 1/2, 1 is written 2x,x,2z, with z
    // doubled too. A third is not cleared and stays as 1/3y.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, "0,0,z"},
        {{0, -0.25f, 0}, {1, 1, 0}, {1, 1, 0}, "x,x-1/4,0"},
        {{0, 0, 0}, {1, 0.5f, 1}, {1, 1, 3}, "2x,x,2z"},
        {{0.25f, 0.25f, 0.25f}, {0, 0, 0}, {0, 0, 0}, "1/4,1/4,1/4"},
        {{-0.25f, 0.5f, 0}, {0, 0, 1}, {0, 0, 3}, "-1/4,1/2,z"},
        {{0.5f, 0, 0}, {-1, 1, 0}, {2, 2, 0}, "-y+1/2,y,0"},
        {{0, 0, 0}, {1.0f / 3.0f, 1, 0}, {2, 2, 0}, "1/3y,y,0"},
    };
    for (const Case& c : cases) {
        std::string t(80, ' ');
        Build_Location_String(c.p, c.c, c.f, t);
        EXPECT_EQ(text::Trimmed(t), c.text);
    }
}

// Takes each symbol apart and tests its parts against the operator itself, not against stored
// texts: the element must move only by the intrinsic part, and order, axis and sense must agree
// with the fixture.
TEST(SymmetryElements, EveryOperatorOfTheSettings)
{
    for (const auto& s : ops_fixture::Settings()) {
        for (const auto& op : s.ops) {
            // The fixture keeps translations in 24ths, so 18 stands for 3/4. The checks use the
            // double values and the call gets them as floats.
            const std::array<double, 3> t{op.t24[0] / 24.0, op.t24[1] / 24.0, op.t24[2] / 24.0};
            const Vec3_SP tf{static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2])};
            std::string text(100, ' ');
            Get_Symmetry_Symbol_Matrix(op.rot, tf, text);
            const std::string symbol(text::Trimmed(text));
            // The setting's number and the symbol go into every failure message, since one loop
            // runs through all operators.
            const std::string where = std::to_string(s.hall) + " " + symbol;
            // An empty symbol ends the whole test here, as the steps below have nothing to take
            // apart.
            ASSERT_FALSE(symbol.empty()) << where;
            // The symbol up to its first blank is the kind and the remainder its location: "-3+
            // x,x,x; 0,0,0" splits into "-3+" and "x,x,x; 0,0,0". The identity is a bare "1" and
            // leaves rest empty.
            const std::string kind = symbol.substr(0, symbol.find(' '));
            std::string rest = symbol.find(' ') == std::string::npos ? "" : symbol.substr(symbol.find(' ') + 1);

            // The intrinsic part in parentheses, zero when none is written.
            std::array<double, 3> intrinsic{};
            if (!rest.empty() && rest[0] == '(') {
                const std::size_t close = rest.find(')');
                const Location v = Parse_Location(rest.substr(1, close - 1));
                // The vector is made of constants only, so it can be evaluated without parameters.
                intrinsic = v.At({});
                // Skips the bracket and the blank after it. A pure translation ends at the
                // bracket, which leaves no location.
                rest = close + 1 < rest.size() ? rest.substr(close + 2) : "";
            }
            const int order = op.order;
            if (order == 1) {
                EXPECT_TRUE(kind == "1" || kind == "t") << where;
                // A pure translation has no element, so its vector must be the full translation.
                // For "1" the intrinsic part stayed zero, and the translation must be zero too.
                Expect_Near(intrinsic, t, where);
                continue;
            }
            if (order == -1) {
                EXPECT_EQ(kind, "-1") << where;
                // An inversion has a single fixed point, written without letters, and the operator
                // must map it onto itself.
                Expect_Near(Image_Minus_Point(op.rot, t, Parse_Location(rest).At({})), {0, 0, 0}, where);
                continue;
            }
            // The located element is left in place: each of its points moves by the intrinsic part.
            const std::string element = rest.substr(0, rest.find(';'));
            // In a rotoinversion the part after the semicolon is the inversion point and is left
            // for later. Without a semicolon the whole of rest is kept.
            const Location l = Parse_Location(element);
            const std::vector<char> letters = l.Letters();
            if (order == -2) {
                EXPECT_TRUE(std::string("mabcndg").find(kind) != std::string::npos && kind.size() == 1) << where;
                // This has to stop the test rather than only report, because letters[1] is read
                // just below.
                ASSERT_EQ(letters.size(), 2u) << where;
                // The axial glides a, b, c are named without their vector.
                if (kind == "a") intrinsic = {0.5, 0, 0};
                if (kind == "b") intrinsic = {0, 0.5, 0};
                if (kind == "c") intrinsic = {0, 0, 0.5};
                // The displacement is an affine function of the two parameters, so if it equals
                // the glide vector at these four points it does so on the whole plane.
                for (double u : {0.0, 1.0})
                    for (double v : {0.0, 1.0})
                        Expect_Near(Image_Minus_Point(op.rot, t, l.At({{letters[0], u}, {letters[1], v}})), intrinsic,
                                    where);
                // The written directions must span a real plane that does not contain the
                // operator's axis. A zero determinant would mean that they are parallel or that
                // the axis lies within the plane.
                EXPECT_GT(std::fabs(Det(l.Direction(letters[0]), l.Direction(letters[1]),
                                        {double(op.axis[0]), double(op.axis[1]), double(op.axis[2])})),
                          1e-6)
                    << where;
                continue;
            }
            ASSERT_EQ(letters.size(), 1u) << where;
            const std::array<double, 3> d = l.Direction(letters[0]);
            EXPECT_TRUE(Parallel(d, op.axis)) << where;
            const int n = std::abs(order);
            // atoi stops at the sense sign, so "-3+" gives -3 and "4-" gives 4, to be compared
            // with the signed order.
            EXPECT_EQ(std::atoi(kind.c_str()), order) << where;
            if (order > 0) {
                // Two points settle the whole line, since the displacement is linear in the single
                // parameter.
                for (double u : {0.0, 1.0})
                    Expect_Near(Image_Minus_Point(op.rot, t, l.At({{letters[0], u}})), intrinsic, where);
            } else {
                // The inversion point is fixed and lies on the axis.
                const std::array<double, 3> p = Parse_Location(rest.substr(rest.find(';') + 2)).At({});
                Expect_Near(Image_Minus_Point(op.rot, t, p), {0, 0, 0}, where);
                // A point lies on the axis when its offset from any axis point is parallel to the
                // direction, so the cross product of the two must vanish.
                const std::array<double, 3> x0 = l.At({{letters[0], 0.0}});
                const std::array<double, 3> off{p[0] - x0[0], p[1] - x0[1], p[2] - x0[2]};
                const double cx = off[1] * d[2] - off[2] * d[1], cy = off[2] * d[0] - off[0] * d[2],
                             cz = off[0] * d[1] - off[1] * d[0];
                EXPECT_NEAR(std::fabs(cx) + std::fabs(cy) + std::fabs(cz), 0.0, 1e-4) << where;
            }
            // A twofold turn is the same in both directions and carries no sense sign.
            if (n > 2) {
                // Sense: the turn of the proper part about the written axis direction.
                const int sign = math3d::Determinant_3x3_I(op.rot);
                // The probe vector must not be parallel to the axis, or its turn could not be
                // seen, so an axis along x is probed with y.
                std::array<double, 3> e{1, 0, 0};
                if (std::fabs(d[1]) + std::fabs(d[2]) < 1e-9) e = {0, 1, 0};
                std::array<double, 3> re{};
                // Multiplying by the determinant removes the inversion from a rotoinversion, which
                // leaves a proper rotation to turn the probe.
                for (std::size_t i = 0; i < 3; ++i)
                    for (std::size_t j = 0; j < 3; ++j) re[i] += sign * op.rot[i][j] * e[j];
                // For "-y,x,z" the axis is (0,0,1) and the probe (1,0,0) turns into (0,1,0). The
                // determinant is 1, so the sign is plus. Reversing the written direction would
                // change the sign, which is why d is used here and not the fixture's axis.
                const char sense = Det(d, e, re) > 0 ? '+' : '-';
                EXPECT_EQ(kind.back(), sense) << where;
            }
        }
    }
}
