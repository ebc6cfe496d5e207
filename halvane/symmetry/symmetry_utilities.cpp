// Point images, site multiplicities, symbol numbers and operator comparisons.
#include "halvane/symmetry/symmetry_utilities.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/kernel_clones.h"
#include "halvane/base/math_state.h"
#include "halvane/base/string_basics.h"
#include "halvane/symmetry/laue_class.h"
#include "halvane/symmetry/lattice_vectors.h"

namespace halvane::symmetry {

namespace {

constexpr float Site_Eps = 0.001f;

// Distinct images of p under the group's operators, counted one by one against those kept
// (modulo the group's lattice): the count when the operators do not divide as a group would.
int Distinct_Images_By_Search(const math3d::Vec3_SP& p, const Space_Group_Type& spg, const std::string& letter, int n)
{
    std::vector<math3d::Vec3_SP> images{p};
    for (int k = 1; k < n; ++k) {
        const math3d::Vec3_SP q = mathgen::Reduce_Into_Unit_Cell(Apply_Symmetry_Operator(spg.Ops[static_cast<std::size_t>(k)], p));
        const bool seen = std::any_of(images.begin(), images.end(), [&](const math3d::Vec3_SP& r) {
            return Is_Lattice_Vector({r[0] - q[0], r[1] - q[1], r[2] - q[2]}, letter);
        });
        if (!seen) images.push_back(q);
    }
    return static_cast<int>(images.size());
}

// n / (the operators of the n that leave p in place) when that divides n. Within the tolerance a
// point next to a special position may be left in place by a set that is no subgroup; its
// images are then counted one by one.
int Image_Count(const math3d::Vec3_SP& p, const Space_Group_Type& spg, const std::string& letter, int n, int fixing)
{
    return n < 1 ? 1 : n % fixing == 0 ? n / fixing : Distinct_Images_By_Search(p, spg, letter, n);
}

// mathgen::Is_Integer at Site_Eps without its call: below 2^22 the float sum with 1.5 x 2^23
// rounds to the nearest integer, and the difference from it is exact, as Nint's is. NaN and
// larger values go to the library.
bool Near_Integer(float x)
{
    constexpr float Exact_Below = 4194304.0f, Rounder = 12582912.0f;
    if (!(std::fabs(x) < Exact_Below)) return mathgen::Is_Integer(x);
    const float r = (x + Rounder) - Rounder;
    return !(std::fabs(r - x) > Site_Eps);
}

// Component i of Apply_Symmetry_Operator(op, p), in the same operations.
float Image_Component(const Symmetry_Operator_Type& op, const math3d::Vec3_SP& p, std::size_t i)
{
    float s = 0.0f;
    for (std::size_t j = 0; j < 3; ++j) s += static_cast<float>(op.Rot[i][j]) * p[j];
    return s + op.Tr[i];
}

// Is_Lattice_Vector(op(p) - p, letter) at Site_Eps, on the lattice's translations found once,
// one component at a time: most operators move a point off every translation in its first
// component, and the two others are then never computed. Bit 0 of the candidates stands for
// whole cells, bit c for translation c.
bool Leaves_In_Place(const Symmetry_Operator_Type& op, const math3d::Vec3_SP& p,
                     std::span<const math3d::Vec3_SP> centrings)
{
    const std::size_t nc = std::min<std::size_t>(centrings.size(), 63);
    std::uint64_t live = (std::uint64_t{2} << nc) - 1;
    for (std::size_t i = 0; i < 3; ++i) {
        const float d = Image_Component(op, p, i) - p[i];
        std::uint64_t kept = live & 1 && Near_Integer(d) ? 1 : 0;
        for (std::size_t c = 0; c < nc; ++c)
            if ((live >> (c + 1) & 1) && Near_Integer(centrings[c][i] - d)) kept |= std::uint64_t{1} << (c + 1);
        if (kept == 0) return false;
        live = kept;
    }
    return true;
}

// Distinct images of p under operators 2..Multiplicity modulo the group's lattice. The operators
// form a group, so each image is met as often as p itself is: the count is the number of
// operators over the number that leave p in place, one test per operator instead of one per
// operator and kept image.
int Distinct_Images(const math3d::Vec3_SP& p, const Space_Group_Type& spg)
{
    mathgen::Set_Eps(Site_Eps);
    const std::string letter(spg.Lattice_Letter.trimmed());
    const std::span<const math3d::Vec3_SP> centrings = Centring_Translations(letter);
    const int n = std::min<int>(spg.Multiplicity, static_cast<int>(spg.Ops.size()));
    int fixing = 1;
    for (int k = 1; k < n; ++k) {
        const Symmetry_Operator_Type& op = spg.Ops[static_cast<std::size_t>(k)];
        if (centrings.size() <= 63) {
            if (Leaves_In_Place(op, p, centrings)) ++fixing;
            continue;
        }
        const math3d::Vec3_SP q = Apply_Symmetry_Operator(op, p);
        if (Is_Lattice_Vector({q[0] - p[0], q[1] - p[1], q[2] - p[2]}, letter)) ++fixing;
    }
    const int count = Image_Count(p, spg, letter, n, fixing);
    mathgen::Init_Eps();
    return count;
}

// Eight floats: one register in the AVX2 clone, two SSE registers otherwise. The helpers are
// inlined into each clone, so GCC's vector ABI note does not concern them.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float V8 __attribute__((vector_size(32)));
typedef float V8_Unaligned __attribute__((vector_size(32), aligned(4), may_alias));
typedef std::int32_t I8 __attribute__((vector_size(32)));
typedef std::int32_t I8_Unaligned __attribute__((vector_size(32), aligned(4), may_alias));
constexpr int Lanes = 8;
// Per block of eight operators: the floats of one row (three rotation entries, the translation)
// and the masks of the component that row gives (three), of the operators always tested and of
// those counted (all but the identity and the lanes past the last operator).
constexpr int Row_Floats = 4 * Lanes;
constexpr int Mask_Words = 5 * Lanes;
// Per block: the three rows of every operator, each its rotation entries and its translation.
constexpr int Full_Floats = 12 * Lanes;

[[gnu::always_inline]] inline V8 Load(const float* p) { return *reinterpret_cast<const V8_Unaligned*>(p); }
[[gnu::always_inline]] inline I8 Load(const std::int32_t* p) { return *reinterpret_cast<const I8_Unaligned*>(p); }

// The lanes Near_Integer may call integers, with those it hands to the library (beyond 2^22,
// NaN): the same operations, so that no lane it accepts is lost.
[[gnu::always_inline]] inline I8 May_Be_Near_Integer(V8 x)
{
    constexpr float Exact_Below = 4194304.0f, Rounder = 12582912.0f;
    const V8 e = ((x + Rounder) - Rounder) - x;
    const I8 in_range = (x < Exact_Below) & (x > -Exact_Below);
    const I8 far = (e > Site_Eps) | (e < -Site_Eps);
    return ~(in_range & far);
}

// May_Be_Near_Integer for lanes known to lie in its exact range.
[[gnu::always_inline]] inline I8 Within_Site_Eps(V8 x)
{
    constexpr float Rounder = 12582912.0f;
    const V8 e = ((x + Rounder) - Rounder) - x;
    return ~((e > Site_Eps) | (e < -Site_Eps));
}

// Component f of each lane's v, f given by the masks m (one of them all ones per lane).
[[gnu::always_inline]] inline V8 Pick(float v0, float v1, float v2, I8 m0, I8 m1, I8 m2)
{
    return reinterpret_cast<V8>((reinterpret_cast<I8>(V8{} + v0) & m0) | (reinterpret_cast<I8>(V8{} + v1) & m1) |
                                (reinterpret_cast<I8>(V8{} + v2) & m2));
}

// The translation table of a lattice's centrings.
Site_Multiplicities::Translation_Table Table_Of(std::span<const math3d::Vec3_SP> centrings)
{
    using Translation_Table = Site_Multiplicities::Translation_Table;
    constexpr int Max_Values = Site_Multiplicities::Max_Values;
    Translation_Table t;
    t.Translations = static_cast<int>(centrings.size()) + 1;
    for (int i = 0; i < 3; ++i) t.Count[i] = 1;
    for (std::size_t c = 0; c < centrings.size(); ++c) {
        for (std::size_t i = 0; i < 3; ++i) {
            const float v = centrings[c][i];
            // Beyond a cell the exact range of the vector test would need a margin of its own.
            if (!(std::fabs(v) <= 1.0f)) return Translation_Table{};
            int k = 0;
            while (k < t.Count[i] && !(t.Values[i][k] == v)) ++k;
            if (k == t.Count[i]) {
                if (k == Max_Values) return Translation_Table{};
                t.Values[i][k] = v;
                ++t.Count[i];
            }
            t.Index[c + 1][i] = static_cast<std::uint8_t>(k);
        }
    }
    return t;
}

// The operators of blocks (<= 8) that leave p in place, counted where sure, and those that may. The
// operators that pass the test of their first row
// (most blocks have none) are tested in all three components for the whole cells and each
// translation, the image components in Image_Component's operations, each distinct translation
// component once. Inside May_Be_Near_Integer's exact range (2^22, less a margin for the
// translation) that is Leaves_In_Place's own answer: a component of 0 tests d where the whole
// cells do, and Near_Integer(-d) is Near_Integer(d), rounding to nearest being symmetric.
struct Fixing_Lanes {
    int sure = 0;               // operators of the blocks that leave p in place, surely
    std::uint64_t unsure = 0;   // bit 8b + l: operator l of block b may, to be tested one by one
};

BREMTOK_CLONES
Fixing_Lanes Block_Candidates(const float* rows, const std::int32_t* masks, const float* full, int blocks,
                              const math3d::Vec3_SP& p, std::span<const math3d::Vec3_SP> centrings,
                              const Site_Multiplicities::Translation_Table& table)
{
    constexpr float Sure_Below = 4194304.0f - 2.0f;
    const V8 p0 = V8{} + p[0], p1 = V8{} + p[1], p2 = V8{} + p[2];
    Fixing_Lanes bits;
    I8 sure_count = I8{};
    for (int b = 0; b < blocks; ++b) {
        const float* r = rows + static_cast<std::ptrdiff_t>(b) * Row_Floats;
        const std::int32_t* q = masks + static_cast<std::ptrdiff_t>(b) * Mask_Words;
        const I8 m0 = Load(q), m1 = Load(q + Lanes), m2 = Load(q + 2 * Lanes);
        V8 s = V8{} + Load(r) * p0;
        s = s + Load(r + Lanes) * p1;
        s = s + Load(r + 2 * Lanes) * p2;
        const V8 d = (s + Load(r + 3 * Lanes)) - Pick(p[0], p[1], p[2], m0, m1, m2);
        I8 maybe = Load(q + 3 * Lanes) | May_Be_Near_Integer(d);
        for (const math3d::Vec3_SP& c : centrings) maybe |= May_Be_Near_Integer(Pick(c[0], c[1], c[2], m0, m1, m2) - d);
        // Most blocks keep no lane: one test of the whole vector before its lanes.
        typedef std::uint64_t U4 __attribute__((vector_size(32)));
        if (const U4 wide = reinterpret_cast<U4>(maybe); (wide[0] | wide[1] | wide[2] | wide[3]) == 0) continue;
        I8 pass = maybe, sure = I8{};
        if (table.Count[0] != 0) {
            const float* f = full + static_cast<std::ptrdiff_t>(b) * Full_Floats;
            I8 near[3][Site_Multiplicities::Max_Values];
            sure = ~I8{};
            for (int i = 0; i < 3; ++i) {
                const float* g = f + static_cast<std::ptrdiff_t>(i) * 4 * Lanes;
                V8 t = V8{} + Load(g) * p0;
                t = t + Load(g + Lanes) * p1;
                t = t + Load(g + 2 * Lanes) * p2;
                const V8 e = (t + Load(g + 3 * Lanes)) - p[static_cast<std::size_t>(i)];
                sure &= (e < Sure_Below) & (e > -Sure_Below);
                near[i][0] = Within_Site_Eps(e);
                for (int v = 1; v < table.Count[i]; ++v) near[i][v] = Within_Site_Eps(table.Values[i][v] - e);
            }
            pass = I8{};
            for (int t = 0; t < table.Translations; ++t)
                pass |= near[0][table.Index[t][0]] & near[1][table.Index[t][1]] & near[2][table.Index[t][2]];
        }
        // The identity and the lanes past the last operator count for nothing.
        const I8 counted = Load(q + 4 * Lanes);
        sure_count -= pass & sure & counted;
        // Outside the exact range only the first row's answer holds: those lanes are tested one by one.
        const I8 unsure = maybe & ~sure & counted;
        if (const U4 w = reinterpret_cast<U4>(unsure); (w[0] | w[1] | w[2] | w[3]) != 0)
            for (int l = 0; l < Lanes; ++l)
                if (unsure[l] != 0) bits.unsure |= std::uint64_t{1} << (b * Lanes + l);
    }
    for (int l = 0; l < Lanes; ++l) bits.sure += sure_count[l];
    return bits;
}

template <std::size_t N>
int Symbol_Position(std::string_view s, const std::array<text::Fixed_Text<5>, N>& list)
{
    const std::string left = text::Adjust_Left(s);
    for (std::size_t i = 0; i < N; ++i)
        if (text::Equal(left, list[i].str())) return static_cast<int>(i) + 1;
    return 0;
}

bool One_Of(std::string_view s, std::string_view set)
{
    const std::string_view t = text::Trimmed(s);
    return t.size() == 1 && set.find(t[0]) != std::string_view::npos;
}

}  // namespace

math3d::Vec3_SP Apply_Symmetry_Operator(const Symmetry_Operator_Type& op, const math3d::Vec3_SP& p)
{
    math3d::Vec3_SP y{};
    for (std::size_t i = 0; i < 3; ++i) {
        float s = 0.0f;
        for (std::size_t j = 0; j < 3; ++j) s += static_cast<float>(op.Rot[i][j]) * p[j];
        y[i] = s + op.Tr[i];
    }
    return y;
}

int Get_Site_Multiplicity(const math3d::Vec3_SP& p, const Space_Group_Type& spg)
{
    return Distinct_Images(p, spg) * spg.Num_Centring;
}

Site_Multiplicities::Site_Multiplicities(const Space_Group_Type& spg)
    : spg_(spg), letter_(spg.Lattice_Letter.trimmed()), n_(std::max(0, std::min<int>(spg.Multiplicity, static_cast<int>(spg.Ops.size()))))
{
    const auto blocks = static_cast<std::size_t>((n_ + Lanes - 1) / Lanes);
    rows_.assign(blocks * Row_Floats, 0.0f);
    masks_.assign(blocks * Mask_Words, 0);
    full_.assign(blocks * Full_Floats, 0.0f);
    table_ = Table_Of(Centring_Translations(letter_));
    for (int k = 0; k < n_; ++k) {
        const Symmetry_Operator_Type& op = spg.Ops[static_cast<std::size_t>(k)];
        float* g = full_.data() + static_cast<std::ptrdiff_t>(k / Lanes) * Full_Floats + k % Lanes;
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = 0; j < 3; ++j) g[static_cast<std::ptrdiff_t>(4 * i + j) * Lanes] = static_cast<float>(op.Rot[i][j]);
            g[static_cast<std::ptrdiff_t>(4 * i + 3) * Lanes] = op.Tr[i];
        }
        // The first row that moves the point: a row of the identity leaves its component to the
        // translation alone, and every point would pass it.
        std::size_t f = 0;
        while (f < 3 && op.Rot[f] == math3d::Vec3_I{f == 0, f == 1, f == 2}) ++f;
        const std::ptrdiff_t block = k / Lanes, lane = k % Lanes;
        float* r = rows_.data() + block * Row_Floats + lane;
        std::int32_t* m = masks_.data() + block * Mask_Words + lane;
        if (k > 0) m[4 * Lanes] = -1;
        if (f == 3) {
            m[3 * Lanes] = -1;
            continue;
        }
        for (std::size_t j = 0; j < 3; ++j) r[static_cast<std::ptrdiff_t>(j) * Lanes] = static_cast<float>(op.Rot[f][j]);
        r[3 * Lanes] = op.Tr[f];
        m[static_cast<std::ptrdiff_t>(f) * Lanes] = -1;
    }
}

int Site_Multiplicities::Of(const math3d::Vec3_SP& p) const
{
    const std::span<const math3d::Vec3_SP> centrings = Centring_Translations(letter_);
    if (centrings.size() > 63) return Get_Site_Multiplicity(p, spg_);
    mathgen::Set_Eps(Site_Eps);
    int fixing = 1;
    const int blocks = (n_ + Lanes - 1) / Lanes;
    for (int b0 = 0; b0 < blocks; b0 += 64 / Lanes) {
        const Fixing_Lanes lanes = Block_Candidates(rows_.data() + static_cast<std::ptrdiff_t>(b0) * Row_Floats,
                                                    masks_.data() + static_cast<std::ptrdiff_t>(b0) * Mask_Words,
                                                    full_.data() + static_cast<std::ptrdiff_t>(b0) * Full_Floats,
                                                    std::min(64 / Lanes, blocks - b0), p, centrings, table_);
        fixing += lanes.sure;
        for (std::uint64_t live = lanes.unsure; live != 0; live &= live - 1) {
            const int k = b0 * Lanes + std::countr_zero(live);
            if (Leaves_In_Place(spg_.Ops[static_cast<std::size_t>(k)], p, centrings)) ++fixing;
        }
    }
    const int count = Image_Count(p, spg_, letter_, n_, fixing);
    mathgen::Init_Eps();
    return count * spg_.Num_Centring;
}

float Get_Site_Occupancy_Factor(const math3d::Vec3_SP& p, const Space_Group_Type& spg)
{
    const int count = Distinct_Images(p, spg) * spg.Num_Centring;
    if (spg.Multiplicity == 0) return 0.0f;
    return static_cast<float>(count) / static_cast<float>(spg.Multiplicity);
}

int Laue_Class_Number(std::string_view laue)
{
    const int i = Symbol_Position(laue, Laue_Class_Symbols);
    if (i == 15) return 13;
    if (i == 16) return 14;
    return i;
}

int Point_Group_Number(std::string_view point_group)
{
    const int i = Symbol_Position(point_group, Point_Group_Symbols);
    if (i == 40) return 36;
    if (i == 41) return 39;
    return i;
}

bool Same_SpaceGroup(const Space_Group_Type& a, const Space_Group_Type& b)
{
    if (a.Multiplicity == 0 || b.Multiplicity == 0 || a.Multiplicity != b.Multiplicity) return false;
    const auto n = static_cast<std::size_t>(a.Multiplicity);
    if (a.Op_Symbols.size() < n || b.Op_Symbols.size() < n) return false;
    std::vector<std::string> sa, sb;
    sa.reserve(n);
    sb.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        sa.push_back(a.Op_Symbols[i].str());
        sb.push_back(b.Op_Symbols[i].str());
    }
    return strings::Is_Equal_String_Set(sa, a.Multiplicity, sb, b.Multiplicity);
}

bool Equal_Symmetry_Operators(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(a.Tr[i] - b.Tr[i]) > Eps_Symm) return false;
    return a.Rot == b.Rot;
}

bool Equivalent_Symmetry_Operators(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b,
                                   std::string_view lattice)
{
    if (!Is_Lattice_Vector({a.Tr[0] - b.Tr[0], a.Tr[1] - b.Tr[1], a.Tr[2] - b.Tr[2]}, lattice)) return false;
    return a.Rot == b.Rot;
}

bool Is_New_Symmetry_Operator(const Symmetry_Operator_Type& op, int n, std::span<const Symmetry_Operator_Type> list)
{
    const int m = std::min<int>(n, static_cast<int>(list.size()));
    for (int i = 0; i < m; ++i)
        if (Equal_Symmetry_Operators(op, list[static_cast<std::size_t>(i)])) return false;
    return true;
}

Symmetry_Operator_Type Multiply_Symmetry_Operators(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b)
{
    Symmetry_Operator_Type c;
    for (std::size_t i = 0; i < 3; ++i) {
        float s = 0.0f;
        for (std::size_t j = 0; j < 3; ++j) {
            for (std::size_t k = 0; k < 3; ++k) c.Rot[i][j] += a.Rot[i][k] * b.Rot[k][j];
            s += static_cast<float>(a.Rot[i][j]) * b.Tr[j];
        }
        c.Tr[i] = s + a.Tr[i];
    }
    return c;
}

bool Is_Hexagonal_Rotation_Set(int n, std::span<const math3d::Mat3_I> rotations)
{
    const int m = std::min<int>(n, static_cast<int>(rotations.size()));
    for (int k = 1; k < m; ++k) {
        const math3d::Mat3_I& r = rotations[static_cast<std::size_t>(k)];
        for (std::size_t j = 0; j < 2; ++j)
            if (std::abs(r[0][j]) + std::abs(r[1][j]) + std::abs(r[2][j]) > 1) return true;
    }
    return false;
}

bool Is_Digit_One_To_Six(std::string_view s) { return One_Of(s, "123456"); }
bool Is_Glide_Plane_Letter(std::string_view s) { return One_Of(s, "ABCDMN"); }
bool Is_Xyz_Letter(std::string_view s) { return One_Of(s, "xXyYzZ"); }

bool Is_Decimal_Digit(std::string_view s)
{
    return text::Index("0123456789", s) > 0;
}

}  // namespace halvane::symmetry
