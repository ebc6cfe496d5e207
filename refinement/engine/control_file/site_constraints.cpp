// Site-symmetry constraints on one atom's codewords: positions from the locations of the
// symmetry elements through the site, betas from the site's tensor relations.
#include "refinement/engine/control_file/site_constraints.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/integer_arith.h"
#include "halvane/crystal/site_constraints.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "refinement/engine/control_file/codewords.h"

namespace bremtok::engine {

namespace math3d = halvane::math3d;
namespace mathgen = halvane::mathgen;
namespace symmetry = halvane::symmetry;
namespace text = halvane::text;

namespace {

constexpr std::size_t Xyz_Length = 40;     // an operator in x,y,z form
constexpr std::size_t Symbol_Length = 40;  // the symbol of its element
constexpr std::size_t Component_Length = 10;

using Field = std::string;  // three characters, right-adjusted: "  0", "  a", " -a", " 2b" ...

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool One_Of(const Field& f, std::span<const std::string_view> set)
{
    return std::find(set.begin(), set.end(), std::string_view(f)) != set.end();
}

const Site_Stabilizer& Stabilizer_Of(const symmetry::Space_Group_Type& spg, const math3d::Vec3_SP& xr,
                                     const Site_Stabilizer* given, Site_Stabilizer& own)
{
    if (given) return *given;
    Find_Site_Stabilizer(spg, xr, own);
    return own;
}

// The location of the element of the symbol: after the first blank behind the first ")", or
// after the first blank; the inversion point of a roto-inversion follows a semicolon.
std::string Location_Of(std::string_view symbol)
{
    std::size_t from = 0;
    if (const std::size_t close = symbol.find(')'); close != std::string_view::npos) from = close;
    const std::size_t blank = symbol.find(' ', from);
    if (blank == std::string_view::npos) return std::string();
    return std::string(symbol.substr(blank + 1));
}

// One component of a location reduced to its coordinate letters: "x-1/4" gives "x", "2x-1/2"
// "2x", "-x" "-x"; blank when no x, y or z is left.
std::string Component_Letters(std::string_view component)
{
    std::string c(component.substr(0, Component_Length));
    for (char& ch : c)
        if (ch != ' ' && ch != 'x' && ch != 'y' && ch != 'z' && ch != '-' && ch != '2') ch = ' ';
    if (c.find_first_of("xyz") == std::string::npos) return std::string();
    auto drop_last = [&](char ch) {
        const std::size_t last = c.find_last_not_of(' ');
        if (last != std::string::npos && c[last] == ch) c[last] = ' ';
    };
    drop_last('2');
    drop_last('-');
    return std::string(text::Trimmed(text::Adjust_Left(c)));
}

// Applies the element of one operator of the stabilizer to the codes string: every field is
// "  0" when the atom sits on the element's inversion point.
void Apply_Element(std::string_view symbol_text, const math3d::Vec3_SP& xr, std::array<Field, 3>& fields)
{
    std::string symbol(text::Trimmed(symbol_text));
    if (const std::size_t semi = symbol.find(';'); semi != std::string::npos) {
        math3d::Mat3_I rot{};
        math3d::Vec3_SP point{};
        const std::string point_text = symbol.substr(semi + 1);
        symmetry::Read_Xyz_Operator(point_text, 1, rot, &point, false);
        const float d = std::fabs(point[0] - xr[0]) + std::fabs(point[1] - xr[1]) + std::fabs(point[2] - xr[2]);
        if (!symmetry::Symmetry_Error && d < 0.001f) {
            fields = {"  0", "  0", "  0"};
            return;
        }
        symbol.resize(semi);
    }
    const std::string location = Location_Of(symbol);
    std::array<std::string, 3> parts;
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t comma = k < 2 ? location.find(',', start) : std::string::npos;
        if (start <= location.size())
            parts[k] = location.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? location.size() + 1 : comma + 1;
    }
    // A doubled x stays doubled: a plane met later through the same site would undo the halving.
    static constexpr std::string_view keep_x[] = {"  0", "  a", " 2a"};
    static constexpr std::string_view keep_y[] = {"  0", "  a", "  b", " -a", " 2a"};
    static constexpr std::string_view keep_z[] = {"  0", "  a", "  b", "  c", " 2a", " 2b", " -a", " -b"};
    static constexpr std::span<const std::string_view> keep[3] = {keep_x, keep_y, keep_z};
    for (int k = 0; k < 3; ++k) {
        const std::string letters = Component_Letters(parts[k]);
        if (letters.empty()) {
            fields[k] = "  0";
            continue;
        }
        if (!One_Of(fields[k], keep[k])) fields[k] = text::Adjust_Right(text::Pad(letters.substr(0, 3), 3));
    }
    for (Field& f : fields) {
        char& last = f[2];
        if (last == 'x') last = 'a';
        else if (last == 'y') last = 'b';
        else if (last == 'z') last = 'c';
    }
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
            const double f = a[i][c] / a[rank][c];
            for (int j = 0; j < 3; ++j) a[i][j] -= f * a[rank][j];
        }
        ++rank;
    }
    return 3 - rank;
}

// The operators other than the identity, those fixing a point before those fixing a line
// before those fixing a plane, each kind in stabilizer order. Codes a field once left free
// keep it free, so an element that ties coordinates (2 along x,-x,0) must come before one that
// only frees them (m at x,y,0); in the stabilizer's own order that depends on the lattice
// translations, i.e. on where in the cell the atom sits.
std::vector<int> Element_Order(const symmetry::Space_Group_Type& spg, const Site_Stabilizer& st)
{
    std::vector<int> order;
    for (int s = 1; s < st.order; ++s) {
        const int op = st.ops[static_cast<std::size_t>(s)];
        if (op >= 1 && op <= static_cast<int>(spg.Ops.size())) order.push_back(s);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return Fixed_Dimension(spg.Ops[static_cast<std::size_t>(st.ops[a] - 1)].Rot) <
               Fixed_Dimension(spg.Ops[static_cast<std::size_t>(st.ops[b] - 1)].Rot);
    });
    return order;
}

}  // namespace

bool Find_Site_Stabilizer(const symmetry::Space_Group_Type& spg, const math3d::Vec3_SP& x, Site_Stabilizer& stabilizer)
{
    stabilizer = Site_Stabilizer{};
    if (spg.Ops.empty()) return false;
    const std::size_t room = spg.Ops.size() + 1;
    std::vector<int> ops(room);
    std::vector<math3d::Vec3_SP> translations(room);
    int n = 0;
    symmetry::Get_Site_Stabilizer(x, spg, n, ops, translations);
    if (symmetry::Symmetry_Error || n < 1 || n > Site_Stabilizer::Max_Order) return false;
    stabilizer.order = n;
    std::copy_n(ops.begin(), n, stabilizer.ops.begin());
    std::copy_n(translations.begin(), n, stabilizer.translations.begin());
    return true;
}

void Get_atompos_ctr(Integer& max_code, const symmetry::Space_Group_Type& spg, const std::array<Real, 3>& x,
                     std::array<Real, 3>& codes, const Site_Stabilizer* given)
{
    const math3d::Vec3_SP xr = mathgen::Reduce_Into_Unit_Cell(x);
    Site_Stabilizer own;
    const Site_Stabilizer& st = Stabilizer_Of(spg, xr, given, own);

    std::array<Integer, 3> n{};
    std::array<Real, 3> m{};
    for (int k = 0; k < 3; ++k) {
        const Codeword_Parts d = Decode_Codeword(codes[k]);
        n[k] = d.number;
        m[k] = d.multiplier;
        if (n[k] < 1 && std::fabs(m[k]) > 0.001f) n[k] = ++max_code;
    }

    std::array<Field, 3> f = {"  x", "  y", "  z"};
    if (st.order <= 1) {
        f = {"  a", "  b", "  c"};
    } else {
        for (const int s : Element_Order(spg, st)) {
            const symmetry::Symmetry_Operator_Type& o = spg.Ops[static_cast<std::size_t>(st.ops[s] - 1)];
            math3d::Vec3_SP tr = o.Tr;
            for (int k = 0; k < 3; ++k) tr[k] += st.translations[static_cast<std::size_t>(s)][k];
            std::string xyz(Xyz_Length, ' '), symbol(Symbol_Length, ' ');
            symmetry::Build_Xyz_String(o.Rot, tr, xyz);
            symmetry::Get_Symmetry_Symbol_Xyz(xyz, symbol);
            symbol.resize(Symbol_Length, ' ');
            Apply_Element(symbol, xr, f);
        }
    }

    for (int k = 0; k < 3; ++k)
        if (f[k] == "  0") {
            n[k] = 0;
            m[k] = 0.0f;
        }
    if (Contains(f[0], "a")) {
        for (int k = 1; k < 3; ++k) {
            if (Contains(f[k], "-a")) {
                n[k] = n[0];
                m[k] = -m[0];
            } else if (Contains(f[k], "a")) {
                n[k] = n[0];
                m[k] = m[0];
                if (Contains(f[k], "2")) m[k] *= 2.0f;
                else if (Contains(f[0], "2")) m[k] *= 0.5f;
            }
        }
    }
    // z tied to y also when x is free (x,y,y).
    if (!Contains(f[2], "a") && Contains(f[1], "b") && Contains(f[2], "b")) {
        n[2] = n[1];
        if (f[1] == f[2]) m[2] = m[1];
        else if ((f[1] == "  b" && f[2] == " -b") || (f[1] == " -b" && f[2] == "  b")) m[2] = -m[1];
    }
    for (int k = 0; k < 3; ++k) codes[k] = std::fabs(m[k]) >= 0.001f ? Encode_Codeword(n[k], m[k]) : 0.0f;
}

void get_atombet_ctr(const symmetry::Space_Group_Type& spg, std::array<Real, 6>& betas, const std::array<Real, 3>& x,
                     Integer& max_code, std::array<Real, 6>& codes, const Site_Stabilizer* given,
                     std::optional<int> unit)
{
    std::array<Integer, 6> n{};
    std::array<Real, 6> m{};
    Real sum = 0.0f;
    for (int k = 0; k < 6; ++k) {
        const Codeword_Parts d = Decode_Codeword(codes[k]);
        n[k] = d.number;
        m[k] = d.multiplier;
        if (n[k] < 1 && std::fabs(m[k]) > 0.1f) n[k] = ++max_code;
        sum += std::fabs(codes[k]);
    }
    if (sum < 0.1f) return;

    const math3d::Vec3_SP xr = mathgen::Reduce_Into_Unit_Cell(x);
    Site_Stabilizer own;
    const Site_Stabilizer& st = Stabilizer_Of(spg, xr, given, own);
    if (st.order < 1) return;

    // The tensor analysis gets the numbers; weak components carry no multiplier into it, so it
    // numbers nothing of its own.
    halvane::atoms::Tensor6_SP values = betas;
    halvane::atoms::Tensor6_I numbers{};
    halvane::atoms::Tensor6_SP labels{};
    for (int k = 0; k < 6; ++k) {
        numbers[k] = n[k];
        labels[k] = n[k] >= 1 ? m[k] : 0.0f;
    }
    int last = max_code;
    halvane::atoms::Clear_Atom_Error();
    halvane::atoms::Get_Tensor_Constraints(xr, values, spg, last, numbers, labels, st.order,
                                           std::span<const int>(st.ops.data(), static_cast<std::size_t>(st.order)),
                                           unit);
    if (halvane::atoms::Atom_Error) return;
    betas = values;
    for (int k = 0; k < 6; ++k) {
        const Real q = labels[k];
        codes[k] = (std::fabs(m[k]) < 0.1f || q == 0.0f) ? 0.0f : Encode_Codeword(numbers[k], q);
    }
}

void Biso_To_Betas(Integer ph, Real biso, Real biso_code, std::array<Real, 6>& betas, std::array<Real, 6>& codes)
{
    const math3d::Mat3_SP& o = Job().Phases.Phase_Cell(ph).Orth_Cr_cel;
    auto g = [&](int i, int j) { return o[i][0] * o[j][0] + o[i][1] * o[j][1] + o[i][2] * o[j][2]; };
    const Real q = biso / 4.0f;
    betas = {q * g(0, 0), q * g(1, 1), q * g(2, 2), q * g(0, 1), q * g(0, 2), q * g(1, 2)};
    if (std::fabs(biso_code) > 1e-5f) codes = {biso_code, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    else codes = {};
}

}  // namespace bremtok::engine
