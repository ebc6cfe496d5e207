// Position constraints from the location texts of the symmetry elements through the site.
#include "halvane/codes/position_constraints.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/site_stabilizer.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::codes {

namespace {

constexpr std::size_t Xyz_Length = 40;
constexpr std::size_t Symbol_Length = 40;
constexpr std::size_t Location_Length = 10;

using Code_String = std::string;  // three characters: "  0", "  a", " -a", " 2b" ...

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// 1-based position of c in s after from (0: not found), as the location cuts count.
std::size_t After(std::string_view s, std::size_t from, char c)
{
    if (from >= s.size()) return 0;
    const std::size_t p = s.find(c, from);
    return p == std::string_view::npos ? 0 : p - from + 1;
}

// The three location texts of a symbol: after the first blank behind the first ")", split at
// the first two commas after it.
std::array<std::string, 3> Location_Texts(std::string_view symbol)
{
    const std::size_t close = symbol.find(')');
    const std::size_t r = close == std::string_view::npos ? 0 : close + 1;
    std::size_t s = r + After(symbol, r, ' ');
    std::size_t c1 = r + After(symbol, r, ',');
    std::size_t c2 = c1 + After(symbol, c1, ',');
    s = s == 0 ? 1 : s;
    c1 = c1 == 0 ? 1 : c1;
    c2 = c2 == 0 ? 1 : c2;
    auto piece = [&](std::size_t from, std::size_t to) {  // 1-based, both excluded
        std::string t;
        for (std::size_t k = from + 1; k < to && k <= symbol.size(); ++k) t += symbol[k - 1];
        return text::Pad(t, Location_Length);
    };
    return {piece(s, c1), piece(c1, c2), piece(c2, symbol.size() + 1)};
}

// A location text reduced to its coordinate letters: "x-1/4" gives "x", "2x-1/2" "2x", "-x"
// "-x"; empty when no x, y or z is left. The trailing 2 and minus of a constant are dropped
// whatever stands before them, so 2x-1/2 and -x-1/4 keep their letter last.
std::string Reduced(std::string c)
{
    for (char& ch : c)
        if (ch != ' ' && ch != 'x' && ch != 'y' && ch != 'z' && ch != '-' && ch != '2') ch = ' ';
    if (c.find_first_of("xyz") == std::string::npos) return std::string();
    auto drop_last = [&](char ch) {
        const std::size_t last = c.find_last_not_of(' ');
        if (last != std::string::npos && c[last] == ch) c.resize(last);
    };
    drop_last('2');
    drop_last('-');
    return text::Adjust_Left(c);
}

// The forms that a coordinate keeps once an element gave them. A doubled x stays doubled: a
// mirror met later through the same site would undo the halving of y.
bool Settled(int k, const Code_String& f)
{
    static constexpr std::string_view keep_x[] = {"  0", "  a", " 2a"};
    static constexpr std::string_view keep_y[] = {"  0", "  a", "  b", " -a", " 2a"};
    static constexpr std::string_view keep_z[] = {"  0", "  a", "  b", "  c", " 2a", " 2b", " -a", " -b"};
    static constexpr std::span<const std::string_view> keep[3] = {keep_x, keep_y, keep_z};
    return std::find(keep[k].begin(), keep[k].end(), std::string_view(f)) != keep[k].end();
}

// Applies one element to the code strings; true when the site is its inversion point.
bool Apply_Element(const std::string& symbol_text, const math3d::Vec3_SP& x, std::array<Code_String, 3>& f)
{
    std::string symbol = symbol_text;
    if (const std::size_t semi = symbol.find(';'); semi != std::string::npos) {
        math3d::Mat3_I rot{};
        math3d::Vec3_SP p{};
        symmetry::Read_Xyz_Operator(symbol.substr(semi + 1), 1, rot, &p, false);
        // An unreadable point is no point: it would fix every atom at the origin.
        if (!symmetry::Symmetry_Error && std::fabs(x[0] - p[0]) + std::fabs(x[1] - p[1]) + std::fabs(x[2] - p[2]) < 0.001f) {
            f = {"  0", "  0", "  0"};
            return true;
        }
        symbol.resize(semi);
    }
    const std::array<std::string, 3> locations = Location_Texts(symbol);
    for (int k = 0; k < 3; ++k) {
        const std::string letters = Reduced(locations[k]);
        if (letters.empty()) f[k] = "  0";
        else if (!Settled(k, f[k])) f[k] = text::Adjust_Right(text::Pad(letters.substr(0, 3), 3));
    }
    for (Code_String& s : f) {
        char& last = s[2];
        if (last == 'x') last = 'a';
        else if (last == 'y') last = 'b';
        else if (last == 'z') last = 'c';
    }
    return false;
}

// Dimension of the set of points an integer rotation leaves fixed: 3 - rank(R - I).
int Fixed_Dimension(const math3d::Mat3_I& r)
{
    double a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a[i][j] = r[i][j] - (i == j ? 1 : 0);
    int rank = 0;
    for (int c = 0; c < 3 && rank < 3; ++c) {
        int best = rank;
        for (int i = rank; i < 3; ++i)
            if (std::fabs(a[i][c]) > std::fabs(a[best][c])) best = i;
        if (std::fabs(a[best][c]) < 1e-9) continue;
        std::swap(a[best], a[rank]);
        for (int i = rank + 1; i < 3; ++i) {
            const double q = a[i][c] / a[rank][c];
            for (int j = 0; j < 3; ++j) a[i][j] -= q * a[rank][j];
        }
        ++rank;
    }
    return 3 - rank;
}

// Entries 2.. of the stabiliser, those fixing a point before those fixing a line before those
// fixing a plane, each kind in stabiliser order. A settled form is never undone, so an element
// that ties coordinates (2 along x,-x,0) must come before one that only frees them (m x,y,0);
// in the stabiliser's own order that hangs on the lattice translations, i.e. on the cell the
// atom sits in.
std::vector<std::size_t> Element_Order(const symmetry::Space_Group_Type& spg, const Stabilizer_Entries& st)
{
    std::vector<std::size_t> order;
    for (std::size_t s = 1; s < st.ops.size(); ++s) order.push_back(s);
    auto dim = [&](std::size_t s) { return Fixed_Dimension(spg.Ops[static_cast<std::size_t>(st.ops[s] - 1)].Rot); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return dim(a) < dim(b); });
    return order;
}

}  // namespace

void Get_Position_Constraints(const math3d::Vec3_SP& x, const symmetry::Space_Group_Type& spg, int& next_code,
                              std::array<int, 3>& codes, std::array<float, 3>& mult,
                              std::optional<int> stabilizer_order, std::optional<std::span<const int>> stabilizer_ops,
                              std::optional<std::span<const math3d::Vec3_SP>> stabilizer_trans,
                              std::optional<int> unit)
{
    Stabilizer_Entries st;
    const bool given = stabilizer_order && stabilizer_ops && stabilizer_trans;
    if (!Take_Stabilizer("Get_Position_Constraints", x, spg, given ? stabilizer_order : std::nullopt,
                         given ? stabilizer_ops : std::nullopt, given ? stabilizer_trans : std::nullopt, st))
        return;

    for (int k = 0; k < 3; ++k)
        if (codes[k] <= 0 && std::fabs(mult[k]) > 0.001f) codes[k] = ++next_code;

    std::array<Code_String, 3> f = {"  x", "  y", "  z"};
    if (unit) io::Write_Formatted(*unit, "(/,a,3f10.5)", {" => Atom Position:", x[0], x[1], x[2]});
    if (st.ops.size() < 2) {
        f = {"  a", "  b", "  c"};
    } else {
        if (unit) io::Write_Formatted(*unit, "(a)", {" => List of symmetry element of the stabilizer without identity:"});
        for (const std::size_t s : Element_Order(spg, st)) {
            const symmetry::Symmetry_Operator_Type& o = spg.Ops[static_cast<std::size_t>(st.ops[s] - 1)];
            math3d::Vec3_SP tr = o.Tr;
            for (int k = 0; k < 3; ++k) tr[k] += st.translations[s][k];
            std::string xyz(Xyz_Length, ' '), symbol(Symbol_Length, ' ');
            symmetry::Build_Xyz_String(o.Rot, tr, xyz);
            symmetry::Get_Symmetry_Symbol_Xyz(xyz, symbol);
            symbol.resize(Symbol_Length, ' ');
            const bool on_point = Apply_Element(std::string(text::Trimmed(symbol)), x, f);
            if (unit)
                io::Write_Formatted(*unit, "(a,i2,a,t20,a,t55,a,t90,4a)",
                                    {"     Operator ", static_cast<int>(s + 1), ": ", text::Trimmed(xyz),
                                     text::Trimmed(symbol), on_point ? "  ssymb:" : "  Ssymb:", f[0] + "  ",
                                     f[1] + "  ", f[2] + "  "});
        }
    }

    for (int k = 0; k < 3; ++k)
        if (f[k] == "  0") {
            codes[k] = 0;
            mult[k] = 0.0f;
        }
    const float m1 = mult[0];
    if (Contains(f[0], "a")) {
        for (int k = 1; k < 3; ++k) {
            if (Contains(f[k], "-a")) {
                codes[k] = codes[0];
                mult[k] = -m1;
            } else if (Contains(f[k], "a")) {
                codes[k] = codes[0];
                mult[k] = m1;
                if (Contains(f[k], "2")) mult[k] = 2.0f * m1;
                else if (Contains(f[0], "2")) mult[k] = 0.5f * m1;
            }
        }
    }
    // z tied to y also while x is free (x,y,y and x,y,-y on the diagonal mirrors).
    if (Contains(f[1], "b") && Contains(f[2], "b")) {
        codes[2] = codes[1];
        if (f[1] == f[2]) mult[2] = mult[1];
        else if ((f[1] == "  b" && f[2] == " -b") || (f[1] == " -b" && f[2] == "  b")) mult[2] = -mult[1];
    }
    for (int k = 0; k < 3; ++k)
        if (std::fabs(mult[k]) < 0.001f) codes[k] = 0;

    if (!unit) return;
    io::Write_Formatted(*unit, "(a,3i5)", {"     Codes positions: ", codes[0], codes[1], codes[2]});
    io::Write_Formatted(*unit, "(a,3f5.1)", {"     Multipliers    : ", mult[0], mult[1], mult[2]});
    io::Write_Formatted(*unit, "(5a)", {"     Codes   string : ( ", f[0], f[1], f[2], " )"});
}

}  // namespace halvane::codes
