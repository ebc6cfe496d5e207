// Regions of the reciprocal-space asymmetric unit by Laue class, and the search for an equivalent in them.
#include "halvane/crystal/reciprocal_asu.h"

#include <algorithm>
#include <string_view>

#include "halvane/crystal/reflection_tests.h"

namespace halvane::reflections {

namespace {

using math3d::Vec3_I;

// Each test returns h, -h or 0 0 0. The comparisons are exact; at most one of a triple and its
// negative satisfies any region.
template <class Inside>
Vec3_I Either_Sign(const Vec3_I& h, Inside inside)
{
    if (h[0] == 0 && h[1] == 0 && h[2] == 0) return {0, 0, 0};
    if (inside(h[0], h[1], h[2])) return h;
    if (inside(-h[0], -h[1], -h[2])) return {-h[0], -h[1], -h[2]};
    return {0, 0, 0};
}

Vec3_I Laue_Region_Triclinic(const Vec3_I& h)
{
    return Either_Sign(h, [](int x, int y, int z) { return z > 0 || (z == 0 && x > 0) || (z == 0 && x == 0 && y > 0); });
}

// With the 2-fold along a the region keeps h >= 0 and splits each pair (h, k, l), (h, -k, -l)
// on the sign of l, then of k, like the other two axes do on their own indices.
Vec3_I Laue_Region_Monoclinic(const Vec3_I& h, char axis)
{
    switch (axis) {
    case 'c':
        return Either_Sign(h, [](int x, int y, int z) { return z >= 0 && (y > 0 || (y == 0 && x >= 0)); });
    case 'a':
        return Either_Sign(h, [](int x, int y, int z) { return x >= 0 && (z > 0 || (z == 0 && y >= 0)); });
    default:
        return Either_Sign(h, [](int x, int y, int z) { return y >= 0 && (z > 0 || (z == 0 && x >= 0)); });
    }
}

Vec3_I Laue_Region_Orthorhombic(const Vec3_I& h)
{
    return Either_Sign(h, [](int x, int y, int z) { return x >= 0 && y >= 0 && z >= 0; });
}

Vec3_I Laue_Region_Tetragonal(const Vec3_I& h, bool mmm)
{
    if (mmm) return Either_Sign(h, [](int x, int y, int z) { return x >= y && y >= 0 && z >= 0; });
    return Either_Sign(h, [](int x, int y, int z) { return z >= 0 && ((x > 0 && y > 0) || (x == 0 && y >= 0)); });
}

// -3m1: above the plane l = 0 the 60-degree sector between the mirror lines along a* and b*
// holds one member of each set; in the plane the 30-degree sector up to the 2-fold line h = k.
// Nothing below the plane is needed: the Friedel mate covers it.
Vec3_I Laue_Region_Trigonal(const Vec3_I& h, Laue_Region region)
{
    switch (region) {
    case Laue_Region::Trigonal_3:
        return Either_Sign(h, [](int x, int y, int z) {
            return (z > 0 && ((x > 0 && x + y > 0) || (x == 0 && y >= 0))) || (z == 0 && x > 0 && y >= 0);
        });
    case Laue_Region::Trigonal_3m1:
        return Either_Sign(h, [](int x, int y, int z) {
            return (z > 0 && x >= 0 && y >= 0) || (z == 0 && x >= y && y >= 0 && x > 0);
        });
    default:
        return Either_Sign(h, [](int x, int y, int z) {
            return (z > 0 && x >= y && y >= 0) || (z == 0 && x >= y && y >= 0 && x > 0) || (z < 0 && x >= y && y > 0);
        });
    }
}

Vec3_I Laue_Region_Hexagonal(const Vec3_I& h, bool mmm) { return Laue_Region_Tetragonal(h, mmm); }

Vec3_I Laue_Region_Cubic(const Vec3_I& h, bool m3m)
{
    if (m3m) return Either_Sign(h, [](int x, int y, int z) { return x >= y && y >= z && z >= 0; });
    return Either_Sign(h, [](int x, int y, int z) { return z >= 0 && ((x > z && y > z) || (y == z && x >= y)); });
}

// Rhombohedral axes: the hexagonal region applied to the obverse indices; the sign found there
// is the sign of h.
Vec3_I Laue_Region_Rhombohedral(const Vec3_I& h, Laue_Region region)
{
    const Vec3_I hex{h[0] - h[1], h[1] - h[2], h[0] + h[1] + h[2]};
    const Vec3_I r = Laue_Region_Trigonal(
        hex, region == Laue_Region::Rhombohedral_3 ? Laue_Region::Trigonal_3 : Laue_Region::Trigonal_3m1);
    if (r[0] == 0 && r[1] == 0 && r[2] == 0) return r;
    if (r[0] == hex[0] && r[1] == hex[1] && r[2] == hex[2]) return h;
    return {-h[0], -h[1], -h[2]};
}

// First two characters of Setting_Choice, leading blanks dropped, a leading "-" skipped; lower-
// case a, b, c only. A choice that names none of them leaves the axis to the operators: the one
// a diagonal 2-fold or mirror singles out by its sign; b when there is none.
char Unique_Axis(const symmetry::Space_Group_Type& spg)
{
    std::string_view two = std::string_view(spg.Setting_Choice.str()).substr(0, 2);
    while (!two.empty() && two.front() == ' ') two.remove_prefix(1);
    if (!two.empty() && two.front() == '-') two.remove_prefix(1);
    const char c = two.empty() ? ' ' : two.front();
    if (c == 'b' || c == 'c' || c == 'a') return c;
    const std::size_t n = std::min<std::size_t>(spg.Num_Reduced_Ops > 0 ? spg.Num_Reduced_Ops : 0, spg.Ops.size());
    for (std::size_t i = 0; i < n; ++i) {
        const math3d::Mat3_I& r = spg.Ops[i].Rot;
        if (r[0][1] || r[0][2] || r[1][0] || r[1][2] || r[2][0] || r[2][1]) continue;
        const int d0 = r[0][0], d1 = r[1][1], d2 = r[2][2];
        if (d1 == d2 && d0 == -d1) return 'a';
        if (d0 == d2 && d1 == -d0) return 'b';
        if (d0 == d1 && d2 == -d0) return 'c';
    }
    return 'b';
}

// Rhombohedral axes: the Laue text says so, or a reduced operator is a 3-fold along [111] (a
// cyclic permutation of the axes, possibly with the inversion), which hexagonal axes never hold.
bool Rhombohedral_Axes(const symmetry::Space_Group_Type& spg)
{
    if (spg.Laue_Class == "-3 R" || spg.Laue_Class == "-3m R") return true;
    const std::size_t n = std::min<std::size_t>(spg.Num_Reduced_Ops > 0 ? spg.Num_Reduced_Ops : 0, spg.Ops.size());
    for (std::size_t i = 0; i < n; ++i) {
        const math3d::Mat3_I& r = spg.Ops[i].Rot;
        const bool cycle = (r[0][1] != 0 && r[1][2] != 0 && r[2][0] != 0) || (r[0][2] != 0 && r[1][0] != 0 && r[2][1] != 0);
        if (cycle && r[0][0] == 0 && r[1][1] == 0 && r[2][2] == 0) return true;
    }
    return false;
}

Laue_Region Region_Of_Number(int n, const symmetry::Space_Group_Type& spg)
{
    if (n <= 2) return Laue_Region::Triclinic;
    if (n <= 15) {
        switch (Unique_Axis(spg)) {
        case 'c': return Laue_Region::Monoclinic_c;
        case 'a': return Laue_Region::Monoclinic_a;
        default: return Laue_Region::Monoclinic_b;
        }
    }
    if (n <= 74) return Laue_Region::Orthorhombic;
    if (n <= 88) return Laue_Region::Tetragonal_4m;
    if (n <= 142) return Laue_Region::Tetragonal_4mmm;
    if (n <= 167) {
        const bool rhombohedral_axes = Rhombohedral_Axes(spg);
        if (n <= 148) return rhombohedral_axes ? Laue_Region::Rhombohedral_3 : Laue_Region::Trigonal_3;
        switch (n) {
        case 149: case 151: case 153: case 157: case 159: case 162: case 163:
            return Laue_Region::Trigonal_31m;
        default:
            return rhombohedral_axes ? Laue_Region::Rhombohedral_3m : Laue_Region::Trigonal_3m1;
        }
    }
    if (n <= 176) return Laue_Region::Hexagonal_6m;
    if (n <= 194) return Laue_Region::Hexagonal_6mmm;
    if (n <= 206) return Laue_Region::Cubic_m3;
    return Laue_Region::Cubic_m3m;
}

struct Named_Region {
    std::string_view text;
    Laue_Region region;
};

// Compared blank-padded and case-sensitive, leading blanks significant.
constexpr Named_Region Laue_Texts[] = {
    {"-1", Laue_Region::Triclinic},         {"2/m", Laue_Region::Monoclinic_b},
    {"mmm", Laue_Region::Orthorhombic},     {"4/m", Laue_Region::Tetragonal_4m},
    {"4/mmm", Laue_Region::Tetragonal_4mmm}, {"-3", Laue_Region::Trigonal_3},
    {"-3m", Laue_Region::Trigonal_3m1},     {"6/m", Laue_Region::Hexagonal_6m},
    {"6/mmm", Laue_Region::Hexagonal_6mmm}, {"m-3", Laue_Region::Cubic_m3},
    {"m-3m", Laue_Region::Cubic_m3m},       {"-3m1", Laue_Region::Trigonal_3m1},
    {"-31m", Laue_Region::Trigonal_31m},    {"-3 R", Laue_Region::Rhombohedral_3},
    {"-3m R", Laue_Region::Rhombohedral_3m}, {"m3", Laue_Region::Cubic_m3},
    {"m3m", Laue_Region::Cubic_m3m},
};

}  // namespace

Laue_Region Laue_Region_Of(const symmetry::Space_Group_Type& spg)
{
    if (spg.Spg_Number >= 1 && spg.Spg_Number <= 230) return Region_Of_Number(spg.Spg_Number, spg);
    for (const Named_Region& r : Laue_Texts) {
        if (!(spg.Laue_Class == r.text)) continue;
        if (r.region == Laue_Region::Monoclinic_b) return Region_Of_Number(3, spg);
        if (r.region == Laue_Region::Trigonal_3 && Rhombohedral_Axes(spg)) return Laue_Region::Rhombohedral_3;
        if (r.region == Laue_Region::Trigonal_3m1 && Rhombohedral_Axes(spg)) return Laue_Region::Rhombohedral_3m;
        return r.region;
    }
    return Laue_Region::None;
}

math3d::Vec3_I Select_Asu_Hkl(const math3d::Vec3_I& h, const symmetry::Space_Group_Type& spg)
{
    return Select_In_Region(h, Laue_Region_Of(spg));
}

math3d::Vec3_I Select_In_Region(const math3d::Vec3_I& h, Laue_Region region)
{
    switch (region) {
    case Laue_Region::None: return {0, 0, 0};
    case Laue_Region::Triclinic: return Laue_Region_Triclinic(h);
    case Laue_Region::Monoclinic_b: return Laue_Region_Monoclinic(h, 'b');
    case Laue_Region::Monoclinic_c: return Laue_Region_Monoclinic(h, 'c');
    case Laue_Region::Monoclinic_a: return Laue_Region_Monoclinic(h, 'a');
    case Laue_Region::Orthorhombic: return Laue_Region_Orthorhombic(h);
    case Laue_Region::Tetragonal_4m: return Laue_Region_Tetragonal(h, false);
    case Laue_Region::Tetragonal_4mmm: return Laue_Region_Tetragonal(h, true);
    case Laue_Region::Trigonal_3:
    case Laue_Region::Trigonal_3m1:
    case Laue_Region::Trigonal_31m: return Laue_Region_Trigonal(h, region);
    case Laue_Region::Rhombohedral_3:
    case Laue_Region::Rhombohedral_3m: return Laue_Region_Rhombohedral(h, region);
    case Laue_Region::Hexagonal_6m: return Laue_Region_Hexagonal(h, false);
    case Laue_Region::Hexagonal_6mmm: return Laue_Region_Hexagonal(h, true);
    case Laue_Region::Cubic_m3: return Laue_Region_Cubic(h, false);
    case Laue_Region::Cubic_m3m: return Laue_Region_Cubic(h, true);
    }
    return {0, 0, 0};
}

math3d::Vec3_I Get_Asu_Hkl(const math3d::Vec3_I& h, const symmetry::Space_Group_Type& spg)
{
    math3d::Vec3_I g = h;
    const int n = std::min<std::size_t>(spg.Num_Reduced_Ops > 0 ? spg.Num_Reduced_Ops : 0, spg.Ops.size());
    for (int i = 0; i < n; ++i) {
        g = Transform_Hkl_I(h, spg.Ops[i].Rot);
        const math3d::Vec3_I r = Select_Asu_Hkl(g, spg);
        if (r != math3d::Vec3_I{0, 0, 0}) return r;
    }
    return g;
}

}  // namespace halvane::reflections
