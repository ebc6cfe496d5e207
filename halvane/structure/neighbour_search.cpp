// Checks and translation ranges of the shared neighbour search.
#include "halvane/structure/neighbour_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "halvane/base/format.h"

#include "halvane/structure/geometry_state.h"

namespace halvane::geometry::detail {

namespace {

// Translations tried per image: far beyond any structure (some 120 along each axis), low enough
// that a search cannot run for hours on a cell of a fraction of an angstrom.
constexpr double Max_Translations = 1 << 21;

bool Fail(std::string_view text)
{
    Set_Geometry_Error(text);
    return false;
}

constexpr std::size_t Scan_Limit = 32;
constexpr double Grid_Step = 0.002;  // twice the tolerance: a match lies in a neighbouring cell

// A position of no finite or no sensible value (one read from outside) takes cell 0: the lookup
// compares the positions themselves, and a bare cast of it would be undefined.
std::int64_t Cell_Index(float x)
{
    const double q = std::floor(x / Grid_Step);
    return std::fabs(q) < 0x1p62 ? static_cast<std::int64_t>(q) : 0;
}

std::uint64_t Grid_Key(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // Any mixing will do: a lookup compares the positions themselves.
    return static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4FULL ^
           static_cast<std::uint64_t>(c) * 0x165667B19E3779F9ULL;
}

void Enter(Position_Set& set, std::uint32_t n)
{
    const Vec3_SP& x = set.positions[n];
    set.grid[Grid_Key(Cell_Index(x[0]), Cell_Index(x[1]), Cell_Index(x[2]))].push_back(n);
}

bool Near(const Vec3_SP& a, const Vec3_SP& b)
{
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) <= 0.001f;
}

}  // namespace

void Reset_Positions(Position_Set& set, const Vec3_SP& first)
{
    set.positions.clear();
    if (!set.grid.empty()) set.grid = {};  // a large grid's buckets would cost every later clear
    set.positions.push_back(first);
}

bool Holds_Position(const Position_Set& set, const Vec3_SP& x)
{
    if (set.grid.empty()) {
        for (const Vec3_SP& p : set.positions)
            if (Near(x, p)) return true;
        return false;
    }
    const std::int64_t a = Cell_Index(x[0]), b = Cell_Index(x[1]), c = Cell_Index(x[2]);
    for (std::int64_t i = a - 1; i <= a + 1; ++i)
        for (std::int64_t j = b - 1; j <= b + 1; ++j)
            for (std::int64_t k = c - 1; k <= c + 1; ++k) {
                const auto it = set.grid.find(Grid_Key(i, j, k));
                if (it == set.grid.end()) continue;
                for (std::uint32_t n : it->second)
                    if (Near(x, set.positions[n])) return true;
            }
    return false;
}

void Add_Position(Position_Set& set, const Vec3_SP& x)
{
    set.positions.push_back(x);
    const auto n = static_cast<std::uint32_t>(set.positions.size() - 1);
    if (!set.grid.empty()) return Enter(set, n);
    if (set.positions.size() > Scan_Limit)
        for (std::uint32_t m = 0; m <= n; ++m) Enter(set, m);
}

bool Symbols_Held(const symmetry::Space_Group_Type& group, int n)
{
    if (n <= static_cast<int>(group.Op_Symbols.size())) return true;
    return Fail(" => Neighbour search: the space group holds fewer operator symbols than operators");
}

bool Plan_Search(float dmax, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
                 const atoms::Atom_List_Type& atom_list, Operator_Scheme scheme, Search_Plan& plan)
{
    if (atom_list.Num_Atoms > static_cast<int>(atom_list.Atoms.size()))
        return Fail(" => Neighbour search: the atom list holds fewer atoms than Num_Atoms");
    std::vector<Vec3_SP> positions;
    for (int k = 0; k < atom_list.Num_Atoms; ++k) positions.push_back(atom_list.Atoms[static_cast<std::size_t>(k)].X);
    return Plan_Search(dmax, cell, group, positions, scheme, plan);
}

bool Plan_Search(float dmax, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
                 std::span<const Vec3_SP> positions, Operator_Scheme scheme, Search_Plan& plan)
{
    for (const Vec3_SP& p : positions)
        for (float x : p)
            if (!(std::fabs(x) <= 1.0e6f)) return Fail(" => Neighbour search: an atom position is not a number or far out");
    if (!std::isfinite(dmax)) return Fail(" => Neighbour search: the maximum distance is not a finite number");
    plan = Search_Plan{};
    plan.dmax = dmax;
    if (scheme == Operator_Scheme::Full_List) {
        plan.num_ops = group.Multiplicity;
        plan.centring.push_back({0, 0, 0});
    } else {
        plan.num_ops = group.Num_Reduced_Ops * (Centrosymmetric(group) ? 2 : 1);
        if (group.Num_Centring > static_cast<int>(group.Centring_Vectors.size()))
            return Fail(" => Neighbour search: the space group holds fewer centring vectors than Num_Centring");
        for (int c = 0; c < group.Num_Centring; ++c) plan.centring.push_back(group.Centring_Vectors[static_cast<std::size_t>(c)]);
    }
    // A group never built (a structure read without operators) would find no neighbour at all.
    if (plan.num_ops < 1 || plan.centring.empty())
        return Fail(" => Neighbour search: the space group holds no symmetry operators");
    if (plan.num_ops > static_cast<int>(group.Ops.size()))
        return Fail(" => Neighbour search: the space group holds fewer operators than its counts");
    double count = 1.0;
    for (int l = 0; l < 3; ++l) {
        const float length = cell.Cell_Lengths[l], recip = cell.Recip_Lengths[l];
        if (!(length > 0.0f) || !std::isfinite(length) || !(recip > 0.0f) || !std::isfinite(recip))
            return Fail(" => Neighbour search: the cell has no valid direct and reciprocal lengths");
        plan.spacing[l] = 1.0f / recip;
        plan.reach[l] = std::max(0.0, static_cast<double>(dmax) * static_cast<double>(recip));
        // The window of one image spans 2 reach, one more for the centring vectors.
        count *= 2.0 * plan.reach[l] + 3.0;
    }
    if (count > Max_Translations) return Fail(" => Neighbour search: too many lattice translations for the cell and distance");
    return true;
}

void Translation_Window(const Search_Plan& plan, const Vec3_SP& xo, const Vec3_SP& xx, std::array<int, 3>& lo,
                        std::array<int, 3>& hi)
{
    for (int l = 0; l < 3; ++l) {
        // The box test runs in single precision on xx + t: a margin of many of its roundings.
        const double v = static_cast<double>(xo[l]) - static_cast<double>(xx[l]);
        const double r = plan.reach[l] * (1.0 + 1.0e-5) + 1.0e-5 + 1.0e-6 * (std::fabs(xo[l]) + std::fabs(xx[l]));
        double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
        // |xx + c + t - xo| <= reach: the whole t from v - c - reach to v - c + reach.
        for (const Vec3_SP& c : plan.centring) {
            low = std::min(low, std::ceil(v - c[l] - r));
            high = std::max(high, std::floor(v - c[l] + r));
        }
        lo[l] = static_cast<int>(low);
        hi[l] = static_cast<int>(high);
    }
}

void List_Inverted_Operators(int unit, const symmetry::Space_Group_Type& group, bool empty_line_first)
{
    if (empty_line_first) Line(unit, "");
    Line(unit, " => Symmetry operators combined with inversion centre:");
    std::array<std::string, 12> lines;
    lines.fill(std::string(80, ' '));
    std::size_t current = 0;
    const int nr = group.Num_Reduced_Ops;
    for (int q = nr + 1; q <= 2 * nr && current < lines.size(); ++q) {
        const std::string t = " => SYMM(" + io::Format("(i2)", {q}) + "): " +
                              std::string(group.Op_Symbols[static_cast<std::size_t>(q - 1)].trimmed());
        if (q % 2 == 1) {
            lines[current].replace(0, 34, text::Pad(t, 34));
        } else {
            lines[current].replace(35, 35, text::Pad(t, 35));
            ++current;
        }
    }
    for (std::size_t l = 0; l <= current && l < lines.size(); ++l) Line(unit, lines[l]);
}

void Atom_Heading(int unit, float dmax, std::string_view label, const Vec3_SP& xo, std::string_view columns)
{
    Empty_Lines(unit, 2);
    Line(unit, Long_Dashes);
    io::Write_Formatted(unit, "(a,f8.4,a,a,3f8.4)", {"    Distances less than", dmax, "  to atom: ", label, xo[0], xo[1], xo[2]});
    Line(unit, Long_Dashes);
    Empty_Lines(unit, 4);
    Line(unit, columns);
    Empty_Lines(unit, 2);
}

void Line(int unit, std::string_view text) { io::Write_Formatted(unit, "(a)", {text}); }

void Empty_Lines(int unit, int n)
{
    for (int i = 0; i < n; ++i) Line(unit, "");
}

}  // namespace halvane::geometry::detail
