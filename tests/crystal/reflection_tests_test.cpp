// Reflection tests: absences and multiplicities of every setting against cctbx, equivalents
// against the orbits of the operators, the worked cases, magnetic absences and caller sizes.
#include "halvane/crystal/reflection_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "hkl_fixtures.h"

using namespace halvane;
using namespace halvane::reflections;
using halvane::magnetic::Magnetic_Space_Group_Type;
using halvane::symmetry::Space_Group_Type;
using halvane::symmetry::Symmetry_Operator_Type;

namespace {

// Checks the reflection functions by two independent routes. One sweeps a cube of indices through
// each tabulated setting, comparing totals and a running hash with stored rows and small indices
// with orbits built here by brute force. The other uses short hand-made groups whose answers can
// be worked out on paper. Both feed an operator list with its counts into the functions under
// test. Those functions report bad sizes through the shared flag Reflection_Error, so a test
// clears it before provoking an error and again before leaving.
constexpr math3d::Mat3_I Identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

Symmetry_Operator_Type Op(const math3d::Mat3_I& r, const Vec3_SP& t = {}) { return {r, t}; }

// A hand-made record: reduced operators first, as the builder orders them.
Space_Group_Type Group(std::vector<Symmetry_Operator_Type> ops, int n_reduced, int centring_kind)
{
    // Multiplicity is taken from the whole list, while n_reduced says how many leading operators
    // are reduced. Centring translations and inversion copies must therefore come after the first
    // n_reduced entries.
    Space_Group_Type g;
    g.Ops = std::move(ops);
    g.Multiplicity = static_cast<int>(g.Ops.size());
    g.Num_Reduced_Ops = n_reduced;
    g.Centring_Kind = centring_kind;
    return g;
}

const math3d::Mat3_I Two_Y{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}};
const math3d::Mat3_I Minus_One{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

// One FNV-1a step, xor first and multiply second. The result depends on the order of the bytes, so
// the sweep must visit the indices and feed the three results in the order used for the stored
// hash.
std::uint64_t Fnv(std::uint64_t h, std::uint8_t byte) { return (h ^ byte) * 0x100000001b3ULL; }

// The distinct rotations of the full operator list.
std::vector<math3d::Mat3_I> Rotations(const Space_Group_Type& g)
{
    // Centring repeats each rotation with another translation. The set drops those repeats,
    // because a translation changes the phase of a reflection but not its indices.
    std::set<math3d::Mat3_I> r;
    for (const auto& op : g.Ops) r.insert(op.Rot);
    return {r.begin(), r.end()};
}

std::set<Vec3_I> Orbit(const Vec3_I& h, const std::vector<math3d::Mat3_I>& rotations, bool friedel)
{
    // Images that coincide collapse in the set, so its size is the multiplicity. With friedel each
    // image also brings its negative; in a centrosymmetric group that adds nothing new.
    std::set<Vec3_I> orbit;
    for (const auto& rot : rotations) {
        const Vec3_I r = Transform_Hkl_I(h, rot);
        orbit.insert(r);
        if (friedel) orbit.insert({-r[0], -r[1], -r[2]});
    }
    return orbit;
}

}  // namespace

TEST(ReflectionTests, EverySettingAgainstCctbx)
{
    const auto rows = hkltest::Absence_Rows();
    ASSERT_EQ(rows.size(), 530u);
    for (const auto& row : rows) {
        const Space_Group_Type g = hkltest::Group_From_Hall(row.hall, row.number, row.axis);
        const auto rotations = Rotations(g);
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        long absent = 0, mf = 0, ma = 0;
        // One image and its Friedel mate for each reduced operator. A shorter list would cut the
        // returned count, and the comparison with the multiplicity would then fail.
        std::vector<Vec3_I> list(2 * static_cast<std::size_t>(g.Num_Reduced_Ops));
        std::vector<Vec3_SP> real_list(list.size());
        for (int h = -6; h <= 6; ++h)
            for (int k = -6; k <= 6; ++k)
                for (int l = -6; l <= 6; ++l) {
                    // The origin is left out of the totals and the hash, leaving 13 * 13 * 13 - 1
                    // = 2196 reflections for each setting.
                    if (h == 0 && k == 0 && l == 0) continue;
                    const Vec3_I hkl{h, k, l};
                    const Vec3_SP real{float(h), float(k), float(l)};
                    const bool a = Is_Hkl_Absent_I(hkl, g);
                    const int f = Get_Hkl_Multiplicity(hkl, g, true);
                    const int n = Get_Hkl_Multiplicity(hkl, g, false);
                    absent += a;
                    mf += f;
                    ma += n;
                    // The absence flag goes in first, then the multiplicity with Friedel mates,
                    // then the one without. The hash catches errors at single reflections that
                    // would cancel out in the three sums.
                    hash = Fnv(Fnv(Fnv(hash, a), static_cast<std::uint8_t>(f)), static_cast<std::uint8_t>(n));
                    // The costlier comparisons below run on the inner cube of indices from -2 to
                    // 2, which is 124 reflections for each setting. The sums and the hash have
                    // already been updated by then.
                    if (std::abs(h) > 2 || std::abs(k) > 2 || std::abs(l) > 2) continue;
                    ASSERT_EQ(Is_Hkl_Absent_R(real, g), a) << row.hall;
                    ASSERT_EQ(Get_Hkl_Multiplicity_R(real, g, true), f) << row.hall;
                    ASSERT_EQ(Get_Hkl_Multiplicity_R(real, g, false), n) << row.hall;
                    for (bool friedel : {true, false}) {
                        int count = 0;
                        Get_Equiv_Hkl_I(hkl, g, friedel, count, list);
                        ASSERT_EQ(count, friedel ? f : n) << row.hall << " " << h << k << l;
                        // Only the first count entries belong to this reflection, as the list is
                        // longer than most orbits need. Comparing sets leaves the order of the
                        // images free; MultiplicitiesAndEquivalents pins the order.
                        const std::set<Vec3_I> got(list.begin(), list.begin() + count);
                        ASSERT_EQ(got, Orbit(hkl, rotations, friedel)) << row.hall << " " << h << " " << k << " " << l;
                        for (const Vec3_I& e : got) ASSERT_TRUE(Is_Hkl_Equivalent_I(hkl, e, g, friedel));
                        Get_Equiv_Hkl_R(real, g, friedel, count, real_list);
                        ASSERT_EQ(count, friedel ? f : n);
                    }
                }
        // EXPECT lets the sweep go on and name each setting that differs, whereas a failed ASSERT
        // inside the loops ends the whole test.
        EXPECT_EQ(absent, row.absent) << row.hall;
        EXPECT_EQ(mf, row.mult_friedel) << row.hall;
        EXPECT_EQ(ma, row.mult_anomalous) << row.hall;
        EXPECT_EQ(hash, row.hash) << row.hall;
    }
}

TEST(ReflectionTests, Absences)
{
    // C-centred: the centring translation 1/2 1/2 0 in the full list.
    const Space_Group_Type c = Group({Op(Identity), Op(Identity, {0.5f, 0.5f, 0.0f})}, 1, 1);
    // The product of 1 0 0 with 1/2 1/2 0 is 1/2, so the two contributions cancel. For 1 1 0 it is
    // 1 and they add up.
    EXPECT_TRUE(Is_Hkl_Absent_I({1, 0, 0}, c));
    EXPECT_FALSE(Is_Hkl_Absent_I({1, 1, 0}, c));
    EXPECT_FALSE(Is_Hkl_Absent_I({0, 0, 0}, c));

    // 2_1 along b: -x, y+1/2, -z.
    const Space_Group_Type screw = Group({Op(Identity), Op(Two_Y, {0.0f, 0.5f, 0.0f})}, 2, 1);
    // An operator can extinguish a reflection only if its rotation maps the reflection onto
    // itself. 0 1 0 is kept by the two-fold and has the product 1/2, so it is absent; 0 2 0 gives
    // 1. 1 1 0 goes to -1 1 0, so the screw sets no condition on it.
    EXPECT_TRUE(Is_Hkl_Absent_I({0, 1, 0}, screw));
    EXPECT_FALSE(Is_Hkl_Absent_I({0, 2, 0}, screw));
    EXPECT_FALSE(Is_Hkl_Absent_I({1, 1, 0}, screw));
    // Real indices are compared with a tolerance. 0.99995 still counts as 1 and 2.0001 as 2, but
    // 0.01 0 0 is carried to -0.01, too far away for the operator to count as keeping the
    // reflection.
    EXPECT_TRUE(Is_Hkl_Absent_R({0.0f, 0.99995f, 0.0f}, screw));
    EXPECT_FALSE(Is_Hkl_Absent_R({0.0f, 2.0001f, 0.0f}, screw));
    EXPECT_FALSE(Is_Hkl_Absent_R({0.01f, 1.0f, 0.0f}, screw));
}

TEST(ReflectionTests, LatticeAbsencesTestEveryCentringVector)
{
    const std::vector<Vec3_SP> c{{0, 0, 0}, {0.5f, 0.5f, 0}};
    EXPECT_TRUE(Is_Hkl_Lattice_Absent({1, 0, 0}, c, 2));
    EXPECT_FALSE(Is_Hkl_Lattice_Absent({1, 1, 0}, c, 2));
    // With a count of 1 just the zero vector is tested, so the C centring that extinguishes 1 0 0
    // goes unseen.
    EXPECT_FALSE(Is_Hkl_Lattice_Absent({1, 0, 0}, c, 1));

    // F: 1 1 0 passes the first vector (0 1/2 1/2) only after the second one is looked at.
    const std::vector<Vec3_SP> f{{0, 0, 0}, {0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}};
    // 0 1 1 gives 1 with 0 1/2 1/2 and 1/2 with 1/2 0 1/2, so a search that stopped after the
    // first non-zero vector would miss the absence.
    EXPECT_TRUE(Is_Hkl_Lattice_Absent({0, 1, 1}, f, 4));
    EXPECT_TRUE(Is_Hkl_Lattice_Absent({1, 1, 0}, f, 4));
    EXPECT_FALSE(Is_Hkl_Lattice_Absent({1, 1, 1}, f, 4));
    EXPECT_FALSE(Is_Hkl_Lattice_Absent({2, 0, 0}, f, 4));
    // R (obverse): -h + k + l = 3n.
    const std::vector<Vec3_SP> r{{0, 0, 0}, {2.0f / 3, 1.0f / 3, 1.0f / 3}, {1.0f / 3, 2.0f / 3, 2.0f / 3}};
    // 2/3 + 1/3 = 1 and 1/3 + 2/3 = 1, so 1 0 1 is present. 1 0 0 gives 2/3 and is absent.
    EXPECT_FALSE(Is_Hkl_Lattice_Absent({1, 0, 1}, r, 3));
    EXPECT_TRUE(Is_Hkl_Lattice_Absent({1, 0, 0}, r, 3));
    // A quarter vector: h . t = 3/4 is not a half, yet not integral.
    const std::vector<Vec3_SP> q{{0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.75f, 0.75f}};
    EXPECT_TRUE(Is_Hkl_Lattice_Absent({1, 1, 1}, q, 4));
    EXPECT_FALSE(Is_Hkl_Lattice_Absent({2, 1, 1}, q, 4));

    // A count beyond the vectors given is cut to them and reported.
    Clear_Reflection_Error();
    // 1 1 0 is allowed by both vectors held, so the answer stays false and the flag alone tells
    // that the count of 5 was too large.
    EXPECT_FALSE(Is_Hkl_Lattice_Absent({1, 1, 0}, c, 5));
    EXPECT_TRUE(Reflection_Error);
    Clear_Reflection_Error();
}

TEST(ReflectionTests, MultiplicitiesAndEquivalents)
{
    const Space_Group_Type p1 = Group({Op(Identity)}, 1, 1);
    const Space_Group_Type pm1 = Group({Op(Identity), Op(Minus_One)}, 1, 2);
    const Space_Group_Type p2 = Group({Op(Identity), Op(Two_Y)}, 2, 1);
    struct Case {
        const Space_Group_Type* g;
        Vec3_I h;
        int without, with;
    };
    const Case cases[] = {
        {&p1, {1, 2, 3}, 1, 2}, {&pm1, {1, 2, 3}, 2, 2}, {&p2, {1, 2, 3}, 2, 4},
        {&p2, {0, 1, 0}, 1, 2},
        // 1 0 3 and its image -1 0 -3 are two reflections of the acentric group.
        {&p2, {1, 0, 3}, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get_Hkl_Multiplicity(c.h, *c.g, false), c.without);
        EXPECT_EQ(Get_Hkl_Multiplicity(c.h, *c.g, true), c.with);
    }

    // The filler 9 9 9 cannot be mistaken for an image or for a cleared entry.
    std::vector<Vec3_I> list(4, Vec3_I{9, 9, 9});
    int n = 0;
    Get_Equiv_Hkl_I({1, 2, 3}, p2, true, n, list);
    ASSERT_EQ(n, 4);
    // The order is fixed: images in operator order first, then their Friedel mates in the same
    // order.
    EXPECT_EQ(list, (std::vector<Vec3_I>{{1, 2, 3}, {-1, 2, -3}, {-1, -2, -3}, {1, -2, 3}}));
    Get_Equiv_Hkl_I({1, 2, 3}, p2, false, n, list);
    ASSERT_EQ(n, 2);
    // The entries past the count are set to zero, so the mates left by the previous call do not
    // survive in the list.
    EXPECT_EQ(list, (std::vector<Vec3_I>{{1, 2, 3}, {-1, 2, -3}, {0, 0, 0}, {0, 0, 0}}));

    EXPECT_FALSE(Is_Hkl_Equivalent_I({1, 2, 3}, {-1, -2, -3}, p1));
    EXPECT_FALSE(Is_Hkl_Equivalent_I({1, 2, 3}, {-1, -2, -3}, p1, false));
    EXPECT_TRUE(Is_Hkl_Equivalent_I({1, 2, 3}, {-1, -2, -3}, p1, true));
    EXPECT_TRUE(Is_Hkl_Equivalent_I({1, 2, 3}, {-1, -2, -3}, pm1));
    // The tolerance on each index lies between 0.0001, accepted here, and 0.001, refused on the
    // next line.
    EXPECT_TRUE(Is_Hkl_Equivalent_R({1, 2, 3}, {-1.0001f, 2, -3}, p2));
    EXPECT_FALSE(Is_Hkl_Equivalent_R({1, 2, 3}, {-1.001f, 2, -3}, p2));

    // No reduced operators: h alone, or its pair.
    const Space_Group_Type empty = Group({}, 0, 1);
    EXPECT_EQ(Get_Hkl_Multiplicity({1, 2, 3}, empty, false), 1);
    EXPECT_EQ(Get_Hkl_Multiplicity({1, 2, 3}, empty, true), 2);
    // Without operators there is no image to compare with, so even a reflection and itself are not
    // equivalent, although the multiplicity still counts h.
    EXPECT_FALSE(Is_Hkl_Equivalent_I({1, 2, 3}, {1, 2, 3}, empty));
}

TEST(ReflectionTests, InversionCentreOffTheOriginCounts)
{
    // P n n n, origin choice 1: the inversion at 1/4 1/4 1/4 (Centring_Kind 0).
    const Space_Group_Type g = hkltest::Group_From_Hall("P 2 2 -1n", 48, '-');
    ASSERT_EQ(g.Centring_Kind, 0);
    ASSERT_EQ(g.Multiplicity, 8);
    // The group holds its own inversion, so all eight images appear without asking for Friedel
    // mates. With l = 0 they coincide in pairs, which leaves four.
    EXPECT_EQ(Get_Hkl_Multiplicity({1, 2, 3}, g, false), 8);
    EXPECT_EQ(Get_Hkl_Multiplicity({1, 2, 0}, g, false), 4);
    std::vector<Vec3_I> list(8);
    int n = 0;
    Get_Equiv_Hkl_I({1, 2, 3}, g, false, n, list);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(std::set<Vec3_I>(list.begin(), list.end()).size(), 8u);
    EXPECT_TRUE(Is_Hkl_Equivalent_I({1, 2, 3}, {-1, -2, -3}, g));
    EXPECT_TRUE(Is_Hkl_Absent_I({1, 2, 0}, g));  // the n glide
    EXPECT_FALSE(Is_Hkl_Absent_I({1, 1, 0}, g));
}

TEST(ReflectionTests, CallerSizesAreChecked)
{
    const Space_Group_Type g = hkltest::Group_From_Hall("-F 4 2 3", 225, '-');
    Clear_Reflection_Error();
    std::vector<Vec3_I> short_list(5);
    int n = -1;
    // The orbit has 48 members but there is room for five, so the count returned is the number
    // written, not the multiplicity, and the flag is raised.
    Get_Equiv_Hkl_I({1, 2, 3}, g, true, n, short_list);
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(Reflection_Error);
    Clear_Reflection_Error();
    Get_Equiv_Hkl_I({1, 2, 3}, g, true, n, std::span<Vec3_I>{});
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(Reflection_Error);

    // Counts beyond the operators held.
    Space_Group_Type cut = g;
    // This shortens the vector alone. Multiplicity and Num_Reduced_Ops keep the values of the full
    // group and now exceed the operators held.
    cut.Ops.resize(10);
    Clear_Reflection_Error();
    EXPECT_FALSE(Is_Hkl_Absent_I({1, 0, 0}, cut));  // the centring translations are gone
    EXPECT_TRUE(Reflection_Error);
    Clear_Reflection_Error();
    EXPECT_GT(Get_Hkl_Multiplicity({1, 2, 3}, cut, true), 0);
    EXPECT_TRUE(Reflection_Error);
    Clear_Reflection_Error();
}

TEST(ReflectionTests, ImagesAndPhases)
{
    const math3d::Mat3_I four{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};  // x -> -y, y -> x
    // The indices act as a row vector on the left of the matrix: the first is 1 * 0 + 2 * 1 = 2
    // and the second 1 * -1 + 2 * 0 = -1.
    EXPECT_EQ(Transform_Hkl_I({1, 2, 3}, four), (Vec3_I{2, -1, 3}));
    EXPECT_EQ(Transform_Hkl_R({1, 2, 3}, four), (Vec3_SP{2, -1, 3}));

    Vec3_I hp{};
    float phase = 0;
    const Symmetry_Operator_Type op = Op(four, {0.5f, 0, 0});
    // h . t = 1/2 adds half a turn, 10 + 180 = 190, and the result is not folded into -180..180.
    Get_Hkl_Equivalent_Phase_I({1, 0, 0}, 10.0f, op, hp, phase);
    EXPECT_EQ(hp, (Vec3_I{0, -1, 0}));
    EXPECT_FLOAT_EQ(phase, 190.0f);
    // 21 * 1/2 is 10.5 turns. The whole turns are dropped, and the remaining half turn comes back
    // as -180.
    Get_Hkl_Equivalent_Phase_I({21, 0, 0}, 0.0f, op, hp, phase);
    EXPECT_FLOAT_EQ(phase, -180.0f);
    Vec3_SP rp{};
    Get_Hkl_Equivalent_Phase_R({1, 0, 0}, 10.0f, op, rp, phase);
    EXPECT_FLOAT_EQ(phase, 190.0f);
    EXPECT_EQ(rp, (Vec3_SP{0, -1, 0}));
}

TEST(ReflectionTests, SinThetaOverLambdaAndUnitVectors)
{
    const cells::Cell_Type cubic = hkltest::Cell_Of({4, 4, 4, 90, 90, 90});
    EXPECT_FLOAT_EQ(Get_Hkl_S_I({1, 0, 0}, cubic), 0.125f);
    EXPECT_FLOAT_EQ(Get_Hkl_S_R({1, 1, 1}, cubic), 0.125f * std::sqrt(3.0f));

    // Triclinic: s = 1 / (2 d) with d from the cell's own inverse metric, and the unit vector is
    // normal to the lattice plane (1 2 3): it is orthogonal to the directions 2 -1 0 and 3 0 -1.
    const cells::Cell_Type tri = hkltest::Cell_Of({6.13f, 7.27f, 8.41f, 83.3f, 97.7f, 104.1f});
    const Vec3_SP u = Get_Hkl_Unit_Vector_I({1, 2, 3}, tri);
    EXPECT_NEAR(u[0] * u[0] + u[1] * u[1] + u[2] * u[2], 1.0f, 1e-6f);
    // Both directions lie in the plane, as 2 - 2 = 0 and 3 - 3 = 0. Cr_Orth_cel turns them into
    // Cartesian vectors, and two independent ones fix the normal up to its sign.
    for (const Vec3_SP& x : {Vec3_SP{2, -1, 0}, Vec3_SP{3, 0, -1}}) {
        Vec3_SP c{};
        for (int i = 0; i < 3; ++i)
            c[i] = tri.Cr_Orth_cel[i][0] * x[0] + tri.Cr_Orth_cel[i][1] * x[1] + tri.Cr_Orth_cel[i][2] * x[2];
        EXPECT_NEAR(u[0] * c[0] + u[1] * c[1] + u[2] * c[2], 0.0f, 1e-5f);
    }
    // The vector points towards +h: its product with the direction 1 0 0 is positive (h . x = 1).
    EXPECT_GT(u[0] * tri.Cr_Orth_cel[0][0] + u[1] * tri.Cr_Orth_cel[1][0] + u[2] * tri.Cr_Orth_cel[2][0], 0.0f);
    EXPECT_EQ(Get_Hkl_Unit_Vector_R({1, 2, 3}, tri), u);
    // 0 0 0 has no direction, so the result is the zero vector, not a division by a zero length.
    EXPECT_EQ(Get_Hkl_Unit_Vector_I({0, 0, 0}, tri), (Vec3_SP{0, 0, 0}));
    EXPECT_TRUE(Is_Equal_Hkl({1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(Is_Equal_Hkl({1, 2, 3}, {1, 2, -3}));
    EXPECT_TRUE(Is_Equal_Hkl_R({1, 2, 3}, {1.00015f, 2, 3}));
    EXPECT_FALSE(Is_Equal_Hkl_R({1, 2, 3}, {1.0003f, 2, 3}));
}

TEST(ReflectionTests, MagneticGroups)
{
    Magnetic_Space_Group_Type m;
    m.Num_Reduced_Ops = 2;
    m.Multiplicity = 2;
    // Identity and the pure translation 0 0 1/2 acting on moments as the identity.
    m.Ops = {Op(Identity), Op(Identity, {0, 0, 0.5f})};
    m.MOps = {{Identity, 1.0f}, {Identity, 1.0f}};
    for (int type : {1, 3}) {
        m.Mag_Type = type;
        // 0 0 1 gives 1/2 with the translation and the equal moments cancel; 0 0 2 gives 1 and
        // they add up.
        EXPECT_TRUE(Is_Magnetic_Hkl_Absent({0, 0, 1}, m));
        EXPECT_FALSE(Is_Magnetic_Hkl_Absent({0, 0, 2}, m));
    }
    m.Mag_Type = 2;
    // The same operators left 0 0 2 present under types 1 and 3, so here Mag_Type decides the
    // answer.
    EXPECT_TRUE(Is_Magnetic_Hkl_Absent({0, 0, 2}, m));
    for (int type : {0, 5}) {
        m.Mag_Type = type;
        // Types outside 1 to 4 report no absence, even for 0 0 1, which the operators would
        // extinguish.
        EXPECT_FALSE(Is_Magnetic_Hkl_Absent({0, 0, 1}, m));
    }
    m.Mag_Type = 4;
    EXPECT_TRUE(Is_Magnetic_Hkl_Absent({0, 0, 1}, m));  // no anti-translations
    // The count and the vectors are set together. An anti-translation reverses the moment, so the
    // rule is turned round: the product 1/2 of 0 0 1 makes it present and the product 1 of 0 0 2
    // makes it absent.
    m.Num_Anti_Centring = 1;
    m.Anti_Centring_Vectors = {{0, 0, 0.5f}};
    EXPECT_FALSE(Is_Magnetic_Hkl_Absent({0, 0, 1}, m));
    EXPECT_TRUE(Is_Magnetic_Hkl_Absent({0, 0, 2}, m));

    // Nuclear absence through the crystallographic operators.
    EXPECT_TRUE(Is_Hkl_Absent_MagGroup({0, 0, 1}, m));
    EXPECT_FALSE(Is_Hkl_Absent_MagGroup({0, 0, 2}, m));

    Magnetic_Space_Group_Type two;
    two.Num_Reduced_Ops = 2;
    two.Multiplicity = 2;
    two.Ops = {Op(Identity), Op(Two_Y)};
    two.MOps = {{Identity, 1.0f}, {Two_Y, 1.0f}};
    // Two operators give four reflections because Friedel mates are counted without a flag. For 1
    // 0 3 the image is already the mate, which leaves two.
    EXPECT_EQ(Get_Mag_Hkl_Multiplicity({1, 2, 3}, two), 4);
    EXPECT_EQ(Get_Mag_Hkl_Multiplicity({1, 0, 3}, two), 2);
    EXPECT_TRUE(Is_Hkl_Equivalent_MagGroup({1, 2, 3}, {-1, 2, -3}, two));
    EXPECT_TRUE(Is_Hkl_Equivalent_MagGroup({1, 2, 3}, {1, -2, 3}, two));
    EXPECT_FALSE(Is_Hkl_Equivalent_MagGroup({1, 2, 3}, {1, 2, -3}, two));
    Magnetic_Space_Group_Type none;
    EXPECT_EQ(Get_Mag_Hkl_Multiplicity({1, 2, 3}, none), 2);
}
