// The condition texts and the probing of integral, zonal and serial reflection conditions.
#include "halvane/crystal/reflection_conditions.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/error_pair.h"
#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/crystal/reflection_type.h"

namespace halvane::reflections {

using symmetry::Space_Group_Type;

namespace {

// Each index of a trial runs over these values.
constexpr int Box = 6;
// Longest record the report is read back through (lines are 90 characters at most).
constexpr std::size_t Read_Back_Length = 132;

constexpr std::array<std::string_view, Num_Condition_Texts> Texts = {
    "(h k l)    h+k=2n : xy0 centred face (C)",
    "(h k l)    k+l=2n : 0yz centred face (A)",
    "(h k l)    h+l=2n : x0z centred face (B)",
    "(h k l)  h+k+l=2n : body centred (I)",
    "(h k l)  h,k,l same parity: all-face centred (F)",
    "(h k l) -h+k+l=3n : rhombohedrally centred (R)",
    "(  0  k  l)     k=2n : (100) glide plane with b/2 translation (b)",
    "(  0  k  l)     l=2n : (100) glide plane with c/2 translation (c)",
    "(  0  k  l)   k+l=2n : (100) glide plane with b/2 + c/2 translations (n)",
    "(  0  k  l)   k+l=4n : (100) glide plane with b/4 +- c/4 translations (d)",
    "(  h  0  l)     h=2n : (010) glide plane with a/2 translation (a)",
    "(  h  0  l)     l=2n : (010) glide plane with c/2 translation (c)",
    "(  h  0  l)   l+h=2n : (010) glide plane with c/2 + a/2 translations (n)",
    "(  h  0  l)   l+h=4n : (010) glide plane with c/4 +- a/4 translations (d)",
    "(  h  k  0)     h=2n : (001) glide plane with a/2 translation (a)",
    "(  h  k  0)     k=2n : (001) glide plane with b/2 translation (b)",
    "(  h  k  0)   h+k=2n : (001) glide plane with a/2 + b/2 translations (n)",
    "(  h  k  0)   h+k=4n : (001) glide plane with a/4 +- b/4 translations (d)",
    "(  h  -h   0 l) l=2n : (11-20) glide plane with c/2 translation (c)",
    "(  0   k  -k l) l=2n : (-2110) glide plane with c/2 translation (c)",
    "( -h   0   h l) l=2n : (1-210) glide plane with c/2 translation (c)",
    "(  h   h -2h l) l=2n : (1-100) glide plane with c/2 translation (c)",
    "(-2h   h   h l) l=2n : (01-10) glide plane with c/2 translation (c)",
    "(  h -2h   h l) l=2n : (-1010) glide plane with c/2 translation (c)",
    "(  h  h  l)     l=2n : (1-10) glide plane with c/2 translation (c,n)",
    "(  h  k  k)     h=2n : (01-1) glide plane with a/2 translation (a,n)",
    "(  h  k  h)     k=2n : (-101) glide plane with b/2 translation (b,n)",
    "(  h  h  l)     l=2n : (1-10) glide plane with c/2 translation (c,n)",
    "(  h  h  l)  2h+l=4n : (1-10) glide plane with a/4 +- b/4 +- c/4 translation (d)",
    "(  h -h  l)     l=2n : (110)  glide plane with c/2 translation (c,n)",
    "(  h -h  l)  2h+l=4n : (110)  glide plane with a/4 +- b/4 +- c/4 translation (d)",
    "(  h  k  k)     h=2n : (01-1) glide plane with a/2 translation (a,n)",
    "(  h  k  k)  2k+h=4n : (01-1) glide plane with +-a/4 + b/4 +- c/4 translation(d)",
    "(  h  k -k)     h=2n : (011)  glide plane with a/2 translation (a,n)",
    "(  h  k -k)  2k+h=4n : (011)  glide plane with +-a/4 + b/4 +- c/4 translation(d)",
    "(  h  k  h)     k=2n : (-101) glide plane with b/2 translation (b,n)",
    "(  h  k  h)  2h+k=4n : (-101) glide plane with +-a/4 +- b/4 + c/4 translation(d)",
    "( -h  k  h)     k=2n : (101)  glide plane with b/2 translation (b,n)",
    "( -h  k  h)  2h+k=4n : (101)  glide plane with +-a/4 +- b/4 + c/4 translation(d)",
    "(h 0 0)      h=2n : screw axis // [100] with  a/2 translation (21)",
    "(h 0 0)      h=2n : screw axis // [100] with 2a/4 translation (42)",
    "(h 0 0)      h=4n : screw axis // [100] with  a/4 translation (41)",
    "(h 0 0)      h=4n : screw axis // [100] with 3a/4 translation (43)",
    "(0 k 0)      k=2n : screw axis // [010] with  b/2 translation (21)",
    "(0 k 0)      k=2n : screw axis // [010] with 2b/4 translation (42)",
    "(0 k 0)      k=4n : screw axis // [010] with  b/4 translation (41)",
    "(0 k 0)      k=4n : screw axis // [010] with 3b/4 translation (43)",
    "(0 0 l)      l=2n : screw axis // [00l] with  c/2 translation (21)",
    "(0 0 l)      l=2n : screw axis // [00l] with 2c/4 translation (42)",
    "(0 0 l)      l=4n : screw axis // [00l] with  c/4 translation (41)",
    "(0 0 l)      l=4n : screw axis // [00l] with 3c/4 translation (43)",
    "(0 0 0 l)    l=2n : screw axis // [00l] axis with 3c/6 translation (63)",
    "(0 0 0 l)    l=3n : screw axis // [00l] axis with  c/3 translation (31)",
    "(0 0 0 l)    l=3n : screw axis // [00l] axis with 2c/3 translation (32)",
    "(0 0 0 l)    l=3n : screw axis // [00l] axis with 2c/6 translation (62)",
    "(0 0 0 l)    l=3n : screw axis // [00l] axis with 4c/6 translation (64)",
    "(0 0 0 l)    l=6n : screw axis // [00l] axis with  c/6 translation (61)",
    "(0 0 0 l)    l=6n : screw axis // [00l] axis with 5c/6 translation (65)",
};

// Which tests a group takes, read once from its record.
struct Group_Kind {
    bool monoclinic, orthorhombic, tetragonal, cubic;
    bool hexagonal_indices;  // Lattice_Symbol begins with "h"
    bool laue_6m;            // Laue_Class begins with "6/m"
};

Group_Kind Kind_Of(const Space_Group_Type& spg)
{
    const std::string_view system = spg.Crystal_System.value;
    return {system.starts_with("Monoclinic"), system.starts_with("Orthorhombic"),
            system.starts_with("Tetragonal"), system.starts_with("Cubic"),
            spg.Lattice_Symbol[0] == 'h', std::string_view(spg.Laue_Class.value).starts_with("6/m")};
}

bool Odd(int x) { return x % 2 != 0; }
bool Not_Multiple(int x, int m) { return x % m != 0; }

// True when every trial reflection that fails the condition is absent.
template <class Cond>
bool All_Absent_3(const Space_Group_Type& spg, Cond violates)
{
    for (int h = -Box; h <= Box; ++h)
        for (int k = -Box; k <= Box; ++k)
            for (int l = -Box; l <= Box; ++l)
                if (violates(h, k, l) && !Is_Hkl_Absent_I(Vec3_I{h, k, l}, spg)) return false;
    return true;
}

// A zone of two free indices a, b: make(a, b) is the reflection, violates(a, b) the trial test.
template <class Make, class Cond>
bool All_Absent_2(const Space_Group_Type& spg, Make make, Cond violates)
{
    for (int a = -Box; a <= Box; ++a)
        for (int b = -Box; b <= Box; ++b)
            if (violates(a, b) && !Is_Hkl_Absent_I(make(a, b), spg)) return false;
    return true;
}

// A row of one free index along an axis (0-based).
template <class Cond>
bool All_Absent_1(const Space_Group_Type& spg, int axis, Cond violates)
{
    for (int a = -Box; a <= Box; ++a) {
        if (!violates(a)) continue;
        Vec3_I h{0, 0, 0};
        h[axis] = a;
        if (!Is_Hkl_Absent_I(h, spg)) return false;
    }
    return true;
}

// The records of one section of the report, as they go to a unit.
struct Section_Lines {
    std::vector<std::string>& out;

    void Free(std::string_view text) { out.push_back(io::List_Record({text})); }
    void Header(std::string_view title, std::size_t dashes)
    {
        Free(" ");
        Free(title);
        Free(std::string(dashes, '-'));
        Free(" ");
    }
    void Condition(int row)
    {
        out.push_back(io::Format("(a,i2,a,a)", {"     #", row, ": ", Condition_Texts[row - 1]}));
    }
};

// Rows 1 to 6 (at 0 to 5): the centrings' conditions that hold.
std::array<bool, 6> Integral_Holds(const Space_Group_Type& spg)
{
    return {
        All_Absent_3(spg, [](int h, int k, int) { return Odd(h + k); }),
        All_Absent_3(spg, [](int, int k, int l) { return Odd(k + l); }),
        All_Absent_3(spg, [](int h, int, int l) { return Odd(h + l); }),
        All_Absent_3(spg, [](int h, int k, int l) { return Odd(h + k + l); }),
        All_Absent_3(spg, [](int h, int k, int l) { return !(Odd(h) == Odd(k) && Odd(k) == Odd(l)); }),
        All_Absent_3(spg, [](int h, int k, int l) { return Not_Multiple(-h + k + l, 3); }),
    };
}

// The condition a centring vector t puts on every reflection, h.t integral: c.h = m n, with c
// taken among the forms u c (u prime to m, coefficients in (-m/2, m/2]) that has the fewest
// negative terms, so that one condition has one form: (2/3,1/3,1/3) gives -h+k+l=3n as row 6.
struct Lattice_Condition {
    std::array<int, 3> c{};
    int m = 1;
    std::vector<math3d::Vec3_SP> vectors;  // the centring vectors that give it
    bool operator==(const Lattice_Condition& o) const { return c == o.c && m == o.m; }
};

// A translation in 24ths (the library's centrings are), each in [0, 24).
using Tr24 = std::array<int, 3>;
Tr24 In_24ths(const math3d::Vec3_SP& t)
{
    Tr24 n{};
    for (std::size_t i = 0; i < 3; ++i) n[i] = static_cast<int>(((std::lround(t[i] * 24.0f) % 24) + 24) % 24);
    return n;
}

Lattice_Condition Condition_Of(const math3d::Vec3_SP& t)
{
    const Tr24 n = In_24ths(t);
    const int g = std::gcd(std::gcd(n[0], n[1]), std::gcd(n[2], 24));
    Lattice_Condition best;
    best.m = 24 / g;
    int best_negative = 4, best_size = 0;
    for (int u = 1; u < best.m; ++u) {
        if (std::gcd(u, best.m) != 1) continue;
        std::array<int, 3> c{};
        int negative = 0, size = 0;
        for (int i = 0; i < 3; ++i) {
            c[i] = (u * n[i] / g) % best.m;
            if (2 * c[i] > best.m) c[i] -= best.m;
            negative += c[i] < 0 ? 1 : 0;
            size += std::abs(c[i]);
        }
        if (negative < best_negative || (negative == best_negative && size < best_size)) {
            best.c = c;
            best_negative = negative;
            best_size = size;
        }
    }
    return best;
}

// "-2h+2k+l=6n".
std::string Expression(const Lattice_Condition& l)
{
    std::string e;
    for (int i = 0; i < 3; ++i) {
        const int c = l.c[static_cast<std::size_t>(i)];
        if (c == 0) continue;
        if (c < 0) e += '-';
        else if (!e.empty()) e += '+';
        if (std::abs(c) != 1) e += std::to_string(std::abs(c));
        e += "hkl"[i];
    }
    return e + "=" + std::to_string(l.m) + "n";
}

// The translations the group's centring vectors add to those of the numbered rows that hold, as
// few conditions as say them all: a vector whose condition follows from those before it (from
// the group they generate) gives none. The coarsest first, so that the supercell 2a,2b,2c of an
// F lattice gives h+k=4n and h+l=4n after rows 1 to 5, and R -3 c in a,b,2c l=2n and h-k+l=3n
// (-2h+2k+l=6n of (2/3,1/3,1/6) follows).
std::vector<Lattice_Condition> Other_Lattice_Conditions(const Space_Group_Type& spg, const std::array<bool, 6>& holds)
{
    std::vector<Lattice_Condition> found;
    const int n = std::min(spg.Num_Centring, static_cast<int>(spg.Centring_Vectors.size()));
    for (int i = 1; i < n; ++i) {
        const math3d::Vec3_SP& t = spg.Centring_Vectors[static_cast<std::size_t>(i)];
        Lattice_Condition l = Condition_Of(t);
        if (l.m == 1) continue;
        const auto same = std::find(found.begin(), found.end(), l);
        if (same != found.end()) {
            same->vectors.push_back(t);
            continue;
        }
        l.vectors.push_back(t);
        found.push_back(std::move(l));
    }
    std::stable_sort(found.begin(), found.end(), [](const Lattice_Condition& a, const Lattice_Condition& b) { return a.m < b.m; });

    std::set<Tr24> generated{{0, 0, 0}};
    const auto add = [&generated](const Tr24& g) {
        const std::vector<Tr24> before(generated.begin(), generated.end());
        for (int j = 1; j < 24; ++j)
            for (const Tr24& e : before)
                generated.insert({(e[0] + j * g[0]) % 24, (e[1] + j * g[1]) % 24, (e[2] + j * g[2]) % 24});
    };
    // The centrings of rows 1 to 4 and 6 (row 5 holds with rows 1 to 3).
    static constexpr Tr24 rows[] = {{12, 12, 0}, {0, 12, 12}, {12, 0, 12}, {12, 12, 12}, {0, 0, 0}, {16, 8, 8}};
    for (std::size_t r = 0; r < 6; ++r)
        if (holds[r]) add(rows[r]);
    std::vector<Lattice_Condition> kept;
    for (Lattice_Condition& l : found) {
        const Tr24 t = In_24ths(l.vectors.front());
        if (generated.count(t)) continue;
        add(t);
        kept.push_back(std::move(l));
    }
    return kept;
}

// The text of a lattice condition after its indices: "lattice centring vector (1/2,0,0)".
std::string Lattice_Cause(const Lattice_Condition& l)
{
    std::string t = l.vectors.size() == 1 ? "lattice centring vector" : "lattice centring vectors";
    constexpr std::size_t Shown = 3;
    for (std::size_t i = 0; i < std::min(l.vectors.size(), Shown); ++i) {
        std::string v(40, ' ');
        strings::Get_Vector_Text_Denom24(l.vectors[i], v);
        t += (i == 0 ? " " : ", ") + std::string(text::Trimmed(v));
    }
    if (l.vectors.size() > Shown) t += " and " + std::to_string(l.vectors.size() - Shown) + " more";
    return t;
}

void Integral_Lines(const Space_Group_Type& spg, std::vector<std::string>& out)
{
    Section_Lines p{out};
    p.Header(" >>> Integral reflections conditions for centred lattices:", 58);
    const std::array<bool, 6> holds = Integral_Holds(spg);
    bool any = false;
    for (int row = 1; row <= 6; ++row)
        if (holds[row - 1]) {
            p.Condition(row);
            any = true;
        }
    // Unnumbered, their texts under those of the numbered rows.
    for (const Lattice_Condition& l : Other_Lattice_Conditions(spg, holds)) {
        const std::string e = Expression(l);
        out.push_back(io::Format("(t11,a,a,a,a)", {"(h k l)", std::string(e.size() < 10 ? 10 - e.size() : 1, ' '), e,
                                                   " : " + Lattice_Cause(l)}));
        any = true;
    }
    if (!any) p.Free("     =====>>> no general reflection condition");
}

// Rows 8 to 40 (at 7 to 39): the glide planes' conditions that hold.
std::array<bool, 40> Zonal_Holds(const Space_Group_Type& spg)
{
    const Group_Kind g = Kind_Of(spg);
    const bool mono_to_cubic = g.monoclinic || g.tetragonal || g.orthorhombic || g.cubic;
    const bool ortho_cubic = g.orthorhombic || g.cubic;
    const bool tetra_cubic = g.tetragonal || g.cubic;

    auto zero_kl = [](int k, int l) { return Vec3_I{0, k, l}; };
    auto h_zero_l = [](int h, int l) { return Vec3_I{h, 0, l}; };
    auto hk_zero = [](int h, int k) { return Vec3_I{h, k, 0}; };
    auto hhl = [](int h, int l) { return Vec3_I{h, h, l}; };
    auto h_mh_l = [](int h, int l) { return Vec3_I{h, -h, l}; };
    auto hkk = [](int h, int k) { return Vec3_I{h, k, k}; };
    auto hk_mk = [](int h, int k) { return Vec3_I{h, k, -k}; };
    auto hkh = [](int h, int k) { return Vec3_I{h, k, h}; };
    auto mh_kh = [](int h, int k) { return Vec3_I{-h, k, h}; };
    auto first_odd = [](int a, int) { return Odd(a); };
    auto second_odd = [](int, int b) { return Odd(b); };
    auto sum_odd = [](int a, int b) { return Odd(a + b); };
    auto sum_not_4n = [](int a, int b) { return Not_Multiple(a + b, 4); };
    auto twice_first_plus_second_not_4n = [](int a, int b) { return Not_Multiple(2 * a + b, 4); };
    auto twice_second_plus_first_not_4n = [](int a, int b) { return Not_Multiple(2 * b + a, 4); };

    // Rows in report order; a row not tested for the group never holds.
    std::array<bool, 40> holds{};
    if (mono_to_cubic) {
        holds[7] = All_Absent_2(spg, zero_kl, first_odd);
        holds[8] = All_Absent_2(spg, zero_kl, second_odd);
        holds[9] = All_Absent_2(spg, zero_kl, sum_odd);
    }
    if (ortho_cubic) holds[10] = All_Absent_2(spg, zero_kl, sum_not_4n);
    if (mono_to_cubic) {
        holds[11] = All_Absent_2(spg, h_zero_l, first_odd);
        holds[12] = All_Absent_2(spg, h_zero_l, second_odd);
        holds[13] = All_Absent_2(spg, h_zero_l, sum_odd);
    }
    if (ortho_cubic) holds[14] = All_Absent_2(spg, h_zero_l, sum_not_4n);
    if (mono_to_cubic) {
        holds[15] = All_Absent_2(spg, hk_zero, first_odd);
        holds[16] = All_Absent_2(spg, hk_zero, second_odd);
        holds[17] = All_Absent_2(spg, hk_zero, sum_odd);
    }
    if (ortho_cubic) holds[18] = All_Absent_2(spg, hk_zero, sum_not_4n);
    if (g.hexagonal_indices) {
        holds[19] = All_Absent_2(spg, h_mh_l, second_odd);
        holds[20] = All_Absent_2(spg, zero_kl, second_odd);
        holds[21] = All_Absent_2(spg, h_zero_l, second_odd);
        holds[22] = All_Absent_2(spg, hhl, second_odd);
        holds[23] = All_Absent_2(spg, [](int h, int l) { return Vec3_I{-2 * h, h, l}; }, second_odd);
        holds[24] = All_Absent_2(spg, [](int h, int l) { return Vec3_I{h, -2 * h, l}; }, second_odd);
    }
    holds[25] = All_Absent_2(spg, hhl, second_odd);
    holds[26] = All_Absent_2(spg, hkk, first_odd);
    holds[27] = All_Absent_2(spg, hkh, second_odd);
    if (tetra_cubic) {
        holds[28] = All_Absent_2(spg, hhl, second_odd);
        holds[29] = All_Absent_2(spg, hhl, twice_first_plus_second_not_4n);
        holds[30] = All_Absent_2(spg, h_mh_l, second_odd);
        holds[31] = All_Absent_2(spg, h_mh_l, twice_first_plus_second_not_4n);
    }
    if (g.cubic) {
        holds[32] = All_Absent_2(spg, hkk, first_odd);
        holds[33] = All_Absent_2(spg, hkk, twice_second_plus_first_not_4n);
        holds[34] = All_Absent_2(spg, hk_mk, first_odd);
        holds[35] = All_Absent_2(spg, hk_mk, twice_second_plus_first_not_4n);
        holds[36] = All_Absent_2(spg, hkh, second_odd);
        holds[37] = All_Absent_2(spg, hkh, twice_first_plus_second_not_4n);
        holds[38] = All_Absent_2(spg, mh_kh, second_odd);
        holds[39] = All_Absent_2(spg, mh_kh, twice_first_plus_second_not_4n);
    }
    return holds;
}

void Zonal_Lines(const Space_Group_Type& spg, std::vector<std::string>& out)
{
    const std::array<bool, 40> holds = Zonal_Holds(spg);
    Section_Lines p{out};
    p.Header(" >>> Zonal reflections conditions for glide planes:", 51);
    bool any = false;
    for (int row = 7; row <= 39; ++row)
        if (holds[row]) {
            p.Condition(row);
            any = true;
        }
    if (!any) p.Free("     =====>>> no zonal reflection condition");
}

// The axis (0 a, 1 b, 2 c) and the modulus of the index of a serial row (41 to 59).
struct Serial_Row {
    int axis, modulus;
};

Serial_Row Serial_Row_Of(int row)
{
    if (row <= 47) {
        const int in_axis = (row - 40) % 4;  // 21, 42, 41, 43
        return {(row - 40) / 4, in_axis < 2 ? 2 : 4};
    }
    if (row <= 51) return {2, row <= 49 ? 2 : 4};
    if (row == 52) return {2, 2};
    if (row <= 56) return {2, 3};
    return {2, 6};
}

// Whether some operator of the group is a rotation about the axis whose screw translation along
// it is p/modulus with p and modulus coprime: a screw axis that makes the serial condition.
bool Has_Screw(const Space_Group_Type& spg, int axis, int modulus)
{
    for (const auto& op : spg.Ops) {
        const auto& r = op.Rot;
        const int det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                        r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
        if (det != 1) continue;
        bool fixes = true, identity = true;
        for (int i = 0; i < 3; ++i) {
            fixes = fixes && r[i][axis] == (i == axis ? 1 : 0);
            for (int j = 0; j < 3; ++j) identity = identity && r[i][j] == (i == j ? 1 : 0);
        }
        if (!fixes || identity) continue;
        // The screw part: the mean of the translation's images under the rotation's powers.
        math3d::Mat3_I power{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        double sum = 0.0;
        int order = 0;
        do {
            double t = 0.0;
            for (int j = 0; j < 3; ++j) t += power[axis][j] * op.Tr[j];
            sum += t;
            math3d::Mat3_I next{};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    for (int k = 0; k < 3; ++k) next[i][j] += r[i][k] * power[k][j];
            power = next;
            ++order;
        } while (order < 6 && !(power[0][0] == 1 && power[1][1] == 1 && power[2][2] == 1 && power[0][1] == 0 &&
                                power[0][2] == 0 && power[1][0] == 0 && power[1][2] == 0 && power[2][0] == 0 &&
                                power[2][1] == 0));
        const double tau = sum / order;
        const double p = (tau - std::floor(tau)) * modulus;
        const long whole = std::lround(p);
        if (std::fabs(p - static_cast<double>(whole)) > 1e-3 || whole == 0) continue;
        if (std::gcd(whole, static_cast<long>(modulus)) == 1) return true;
    }
    return false;
}

// The zonal or integral condition, among those that hold, that gives the serial row: its text
// after the indices ("(010) glide plane with c/2 translation (c)").
std::string Cause_Of(const Serial_Row& r, const std::array<bool, 6>& integral, const std::array<bool, 40>& zonal,
                     const std::vector<Lattice_Condition>& lattice)
{
    // Row as the report numbers it, the axes it restricts with modulus 2 (bits 1 a, 2 b, 4 c),
    // then those it restricts with modulus 4.
    struct Implies {
        int row, axes2, axes4;
    };
    static constexpr Implies table[] = {
        {1, 3, 0},  {2, 6, 0},  {3, 5, 0},  {4, 7, 0},  {5, 7, 0},  {7, 2, 0},  {8, 4, 0},  {9, 6, 0},  {10, 0, 6},
        {11, 1, 0}, {12, 4, 0}, {13, 5, 0}, {14, 0, 5}, {15, 1, 0}, {16, 2, 0}, {17, 3, 0}, {18, 0, 3}, {19, 4, 0},
        {20, 4, 0}, {21, 4, 0}, {22, 4, 0}, {23, 4, 0}, {24, 4, 0}, {25, 4, 0}, {26, 1, 0}, {27, 2, 0}, {28, 4, 0},
        {29, 0, 4}, {30, 4, 0}, {31, 0, 4}, {32, 1, 0}, {33, 0, 1}, {34, 1, 0}, {35, 0, 1}, {36, 2, 0}, {37, 0, 2},
        {38, 2, 0}, {39, 0, 2}};
    const int bit = 1 << r.axis;
    const auto cause = [&](bool integral_rows) -> std::optional<std::string> {
        for (const Implies& e : table) {
            if ((e.row <= 6) != integral_rows) continue;
            // The integral rows stand at row - 1, the zonal ones at their row.
            const bool holds = e.row <= 6 ? integral[static_cast<std::size_t>(e.row - 1)] : zonal[static_cast<std::size_t>(e.row)];
            if (!holds || !((r.modulus == 2 ? e.axes2 : r.modulus == 4 ? e.axes4 : 0) & bit)) continue;
            const std::string_view t = Condition_Texts[e.row - 1].trimmed();
            const std::size_t colon = t.find(" : ");
            return std::string(colon == std::string_view::npos ? t : t.substr(colon + 3));
        }
        return std::nullopt;
    };
    if (std::optional<std::string> c = cause(true)) return *c;
    // The other lattice conditions before the glide planes: on the row they leave a = M n.
    for (const Lattice_Condition& l : lattice) {
        const int along = l.m / std::gcd(l.c[static_cast<std::size_t>(r.axis)], l.m);
        if (along % r.modulus == 0) return Lattice_Cause(l);
    }
    if (std::optional<std::string> c = cause(false)) return *c;
    // A rhombohedral centring gives 000l: l=3n on hexagonal axes.
    if (r.modulus == 3 && integral[5]) {
        const std::string_view t = Condition_Texts[5].trimmed();
        return std::string(t.substr(t.find(" : ") + 3));
    }
    return "symmetry as a whole";
}

void Serial_Lines(const Space_Group_Type& spg, std::vector<std::string>& out)
{
    const Group_Kind g = Kind_Of(spg);
    const bool mono_ortho_tetra_cubic = g.monoclinic || g.orthorhombic || g.tetragonal || g.cubic;
    auto odd = [](int a) { return Odd(a); };
    auto not_4n = [](int a) { return Not_Multiple(a, 4); };
    auto not_3n = [](int a) { return Not_Multiple(a, 3); };
    auto not_6n = [](int a) { return Not_Multiple(a, 6); };

    std::vector<int> rows;
    auto test = [&](bool tested, int axis, auto violates, std::initializer_list<int> written) {
        if (tested && All_Absent_1(spg, axis, violates)) rows.insert(rows.end(), written);
    };
    test(mono_ortho_tetra_cubic, 0, odd, {40});
    test(g.cubic, 0, odd, {41});
    test(g.cubic, 0, not_4n, {42, 43});
    test(mono_ortho_tetra_cubic, 1, odd, {44});
    test(g.cubic, 1, odd, {45});
    test(g.cubic, 1, not_4n, {46, 47});
    test(g.monoclinic || g.orthorhombic || g.cubic, 2, odd, {48});
    test(g.tetragonal || g.cubic, 2, odd, {49});
    test(g.tetragonal || g.cubic, 2, not_4n, {50, 51});
    test(g.hexagonal_indices, 2, odd, {52});
    // The absences cannot tell 3-fold from 6-fold screws with the same lattice of l.
    if (g.laue_6m)
        test(g.hexagonal_indices, 2, not_3n, {53, 54, 55, 56});
    else
        test(g.hexagonal_indices, 2, not_3n, {53, 54});
    test(g.hexagonal_indices && g.laue_6m, 2, not_6n, {57, 58});

    Section_Lines p{out};
    p.Header(" >>> Serial reflections conditions for screw axes:", 51);
    // A serial condition that no screw axis of the group gives follows from a centring or a glide
    // plane (00l: l=2n of P 21/c from its c glide): the line names that cause, not a screw axis.
    std::array<bool, 6> integral{};
    std::array<bool, 40> zonal{};
    std::vector<Lattice_Condition> lattice;
    bool causes_known = false;
    for (int row : rows) {
        const Serial_Row r = Serial_Row_Of(row);
        if (Has_Screw(spg, r.axis, r.modulus)) {
            p.Condition(row);
            continue;
        }
        if (!causes_known) {
            integral = Integral_Holds(spg);
            zonal = Zonal_Holds(spg);
            lattice = Other_Lattice_Conditions(spg, integral);
            causes_known = true;
        }
        const std::string cause = Cause_Of(r, integral, zonal, lattice);
        const std::string_view own = Condition_Texts[row - 1].trimmed();
        const std::size_t colon = own.find(" : ");
        const std::string line = std::string(own.substr(0, colon == std::string_view::npos ? own.size() : colon + 3)) +
                                 "no screw axis: from the " + cause;
        out.push_back(io::Format("(a,i2,a,a)", {"     #", row, ": ", line}));
    }
    if (rows.empty()) p.Free("     =====>>> no serial reflection condition");
}

void Write_Lines(int unit, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) io::Write_Record(unit, line);
}

void Fill_Table_Once()
{
    if (Condition_Texts_Set) return;
    Set_Condition_Texts();
    Condition_Texts_Set = true;
}

}  // namespace

void Set_Condition_Texts()
{
    for (int i = 0; i < Num_Condition_Texts; ++i) Condition_Texts[i] = Texts[i];
}

// Without a unit a section would only probe the group and write nothing, so it returns at once.
void Write_Integral_Conditions(const Space_Group_Type& spg, std::optional<int> unit)
{
    if (!unit) return;
    std::vector<std::string> lines;
    Integral_Lines(spg, lines);
    Write_Lines(*unit, lines);
}

void Write_Zonal_Conditions(const Space_Group_Type& spg, std::optional<int> unit)
{
    if (!unit) return;
    std::vector<std::string> lines;
    Zonal_Lines(spg, lines);
    Write_Lines(*unit, lines);
}

void Write_Serial_Conditions(const Space_Group_Type& spg, std::optional<int> unit)
{
    if (!unit) return;
    std::vector<std::string> lines;
    Serial_Lines(spg, lines);
    Write_Lines(*unit, lines);
}

void Write_Reflection_Conditions(const Space_Group_Type& spg, std::optional<int> unit)
{
    Fill_Table_Once();
    Write_Integral_Conditions(spg, unit);
    Write_Zonal_Conditions(spg, unit);
    Write_Serial_Conditions(spg, unit);
}

void Get_Reflection_Conditions(const Space_Group_Type& spg, int& count, std::span<std::string> lines)
{
    count = 0;
    for (std::string& line : lines) text::Assign(line, "");
    Fill_Table_Once();

    std::vector<std::string> report;
    Integral_Lines(spg, report);
    Zonal_Lines(spg, report);
    Serial_Lines(spg, report);

    for (const std::string& record : report) {
        if (static_cast<std::size_t>(count) == lines.size()) {
            Set_Error(Reflection_Error, Reflection_Error_Message,
                      " The list is too short for the reflection-condition report");
            return;
        }
        const std::string_view read = std::string_view(record).substr(0, Read_Back_Length);
        text::Assign(lines[count], text::Trimmed(read));
        ++count;
    }
}

}  // namespace halvane::reflections
