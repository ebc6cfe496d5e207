// The condition texts and the probing of integral, zonal and serial reflection conditions.
#include "halvane/crystal/reflection_conditions.h"

#include <string_view>
#include <vector>

#include "halvane/base/error_pair.h"
#include "halvane/base/format.h"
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

void Integral_Lines(const Space_Group_Type& spg, std::vector<std::string>& out)
{
    Section_Lines p{out};
    p.Header(" >>> Integral reflections conditions for centred lattices:", 58);
    const std::array<bool, 6> holds = {
        All_Absent_3(spg, [](int h, int k, int) { return Odd(h + k); }),
        All_Absent_3(spg, [](int, int k, int l) { return Odd(k + l); }),
        All_Absent_3(spg, [](int h, int, int l) { return Odd(h + l); }),
        All_Absent_3(spg, [](int h, int k, int l) { return Odd(h + k + l); }),
        All_Absent_3(spg, [](int h, int k, int l) { return !(Odd(h) == Odd(k) && Odd(k) == Odd(l)); }),
        All_Absent_3(spg, [](int h, int k, int l) { return Not_Multiple(-h + k + l, 3); }),
    };
    bool any = false;
    for (int row = 1; row <= 6; ++row)
        if (holds[row - 1]) {
            p.Condition(row);
            any = true;
        }
    if (!any) p.Free("     =====>>> no general reflection condition");
}

void Zonal_Lines(const Space_Group_Type& spg, std::vector<std::string>& out)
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
    for (int row : rows) p.Condition(row);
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
