// Reference atoms to the head of a molecule (the three passes, their renumbering) and the frame
// they define: worked examples, every per-atom value in transit, refused positions and frames.
#include <gtest/gtest.h>

#include <random>

#include "halvane/structure/molecule_reference.h"
#include "molecule_fixtures.h"

using namespace halvane::molecules;
using molecule_fixture::Distance;

namespace {

Molecule_Type Numbered(int n)
{
    std::vector<Vec3_SP> x;
    for (int k = 1; k <= n; ++k) x.push_back({float(k), float(k * k % 7), float(k % 3)});
    return molecule_fixture::Molecule(x);
}

std::vector<int> Order(const Molecule_Type& m)
{
    std::vector<int> out;
    for (float b : m.Biso) out.push_back(static_cast<int>(b));
    return out;
}

}  // namespace

TEST(FixReference, ThreePassesMoveTheReferenceAtoms)
{
    struct Case {
        int n, o, x, p;
        std::vector<int> order;
    };
    for (const Case& c : std::vector<Case>{{6, 4, 6, 2, {4, 6, 2, 1, 3, 5}},
                                           {2, 2, 1, 3, {2, 1}},
                                           {5, 1, 2, 3, {1, 2, 3, 4, 5}},
                                           {3, 3, 1, 2, {3, 1, 2}},
                                           {7, 7, 5, 6, {7, 5, 6, 1, 2, 3, 4}}}) {
        Molecule_Type m = Numbered(c.n);
        Set_Molecule_Error("left from before");
        Fix_Reference(m, nullptr, c.o, c.x, c.p);
        EXPECT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
        EXPECT_EQ(Order(m), c.order);
    }
    Molecule_Type two = Numbered(2);
    Fix_Reference(two);
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(Order(two), (std::vector<int>{1, 2}));
}

TEST(FixReference, RenumbersTheConnectivity)
{
    struct Case {
        std::vector<Vec3_I> connect;
        int o, x, p;
        std::vector<int> order;
        std::vector<Vec3_I> result;
    };
    const std::vector<Case> cases{
        {{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 3, 1, 2, {3, 1, 2}, {{3, 2, 0}, {0, 0, 0}, {2, 0, 0}}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 1}},
         1,
         4,
         3,
         {1, 4, 3, 2},
         {{0, 0, 0}, {3, 4, 1}, {4, 1, 0}, {1, 0, 0}}},
        // Atoms after the moved block point into it: they are renumbered too.
        {{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 1}, {4, 3, 2}},
         1,
         2,
         4,
         {1, 2, 4, 3, 5},
         {{0, 0, 0}, {1, 0, 0}, {4, 2, 1}, {2, 1, 0}, {3, 4, 2}}},
    };
    for (const Case& c : cases) {
        for (bool set : {true, false}) {
            Molecule_Type m = Numbered(static_cast<int>(c.connect.size()));
            m.Connect = c.connect;
            m.Has_Connectivity = set;
            Fix_Reference(m, nullptr, c.o, c.x, c.p);
            EXPECT_FALSE(Err_Molecule);
            EXPECT_EQ(Order(m), c.order);
            if (set) {
                EXPECT_EQ(m.Connect, c.result);
            } else {
                for (std::size_t k = 0; k < c.order.size(); ++k)
                    EXPECT_EQ(m.Connect[k], c.connect[static_cast<std::size_t>(c.order[k] - 1)]);
            }
            EXPECT_EQ(m.Has_Connectivity, set);
        }
    }
}

TEST(FixReference, EveryValueTravelsAndTheRecordStays)
{
    Molecule_Type m = Numbered(6);
    m.Centre = {0.1f, 0.2f, 0.3f};
    m.Orient = {10, 20, 30};
    m.T_Tensor[2] = 0.5f;
    m.Rotation[1][2] = 0.25f;
    m.In_Crystal = true;
    const Molecule_Type before = m;
    Molecule_Type out = Numbered(2);
    Fix_Reference(m, &out, 5, 3, 1);
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(Order(m), (std::vector<int>{1, 2, 3, 4, 5, 6}));  // the input is only read
    molecule_fixture::Expect_Moved_Atoms(out, before, {5, 3, 1, 2, 4, 6}, true);
    EXPECT_TRUE(out.Name == before.Name);
    EXPECT_EQ(out.Centre, before.Centre);
    EXPECT_EQ(out.Orient, before.Orient);
    EXPECT_EQ(out.T_Tensor, before.T_Tensor);
    EXPECT_EQ(out.Rotation, before.Rotation);
    EXPECT_TRUE(out.In_Crystal);
    EXPECT_TRUE(out.Coord_Kind == "C");
}

TEST(FixReference, RefusedPositions)
{
    struct Case {
        int n;
        std::optional<int> o, x, p;
        const char* message;
    };
    const char* same_origin = "The atom defining origin and X axis is the same";
    const char* same_plane = "The atom defining the Plane XY is equal to the origin or that define the X axis";
    const char* outside = "Error in Fix_Reference: a reference atom lies outside the molecule";
    for (const Case& c : std::vector<Case>{{4, 2, 2, 2, same_origin},
                                           {4, 1, 3, 3, same_plane},
                                           {4, 3, 2, std::nullopt, same_plane},
                                           {4, 5, 1, 2, outside},
                                           {4, 1, 0, 2, outside},
                                           {2, 1, 2, 4, outside},
                                           {0, 2, 1, 3, outside}}) {
        Molecule_Type m = Numbered(c.n);
        const Molecule_Type before = m;
        Molecule_Type out = Numbered(3);
        Fix_Reference(m, &out, c.o, c.x, c.p);
        EXPECT_TRUE(Err_Molecule);
        EXPECT_EQ(Err_Molecule_Mess.trimmed(), c.message);
        EXPECT_EQ(Order(m), Order(before));
        EXPECT_EQ(out.N_Atoms, 0);
        EXPECT_TRUE(out.Coords.empty());
    }
    // No atoms: in place no failure; into an output the guard.
    Molecule_Type none;
    Fix_Reference(none);
    EXPECT_FALSE(Err_Molecule);
    Molecule_Type out;
    Fix_Reference(none, &out);
    EXPECT_TRUE(Err_Molecule);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in Fix_Reference: The optional variable was not dimensioned!");
}

TEST(FixOrientCartesian, WorkedExampleAndFrame)
{
    Molecule_Type m = molecule_fixture::Molecule(std::vector<Vec3_SP>{{1, 1, 1}, {1, 1, 3}, {2, 1, 1}});
    Mat3_SP frame{};
    Fix_Orient_Cartesian(m, nullptr, std::nullopt, std::nullopt, std::nullopt, &frame);
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(m.Coords, (std::vector<Vec3_SP>{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(frame, (Mat3_SP{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}));

    Molecule_Type framed =
        molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.5f, 0, 0}, {0.3f, 1.2f, 0}, {0.5f, 0.5f, 0.9f}});
    const Molecule_Type before = framed;
    Fix_Orient_Cartesian(framed, nullptr, std::nullopt, std::nullopt, std::nullopt, &frame);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_LT(Distance(framed.Coords[k], before.Coords[k]), 1e-6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(frame[r][c], r == c ? 1.0 : 0.0, 1e-6);
}

TEST(FixOrientCartesian, RandomCloudsKeepTheirShape)
{
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> u(-4.0f, 4.0f);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 3 + trial % 38;
        std::vector<Vec3_SP> x;
        for (int k = 0; k < n; ++k) x.push_back({u(gen), u(gen), u(gen)});
        Molecule_Type m = molecule_fixture::Molecule(x, "F");  // the kind is not looked at
        const int o = 1 + trial % n, xa = 1 + (trial + 1) % n, p = 1 + (trial + 2) % n;
        Molecule_Type out;
        Mat3_SP f{};
        Fix_Orient_Cartesian(m, &out, o, xa, p, &f);
        ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
        EXPECT_TRUE(out.Coord_Kind == "F");
        EXPECT_EQ(m.Coords, x);
        const auto& y = out.Coords;
        EXPECT_EQ(y[0], (Vec3_SP{0, 0, 0}));
        EXPECT_NEAR(y[1][0], Distance(x[o - 1], x[xa - 1]), 1e-5);
        EXPECT_NEAR(y[1][1], 0.0f, 1e-5);
        EXPECT_NEAR(y[1][2], 0.0f, 1e-5);
        EXPECT_GT(y[2][1], 0.0f);
        EXPECT_NEAR(y[2][2], 0.0f, 1e-5);
        // Right-handed and orthonormal, old = origin + frame new, distances kept.
        double det = f[0][0] * (f[1][1] * f[2][2] - f[1][2] * f[2][1]) -
                     f[0][1] * (f[1][0] * f[2][2] - f[1][2] * f[2][0]) +
                     f[0][2] * (f[1][0] * f[2][1] - f[1][1] * f[2][0]);
        EXPECT_NEAR(det, 1.0, 1e-5);
        for (std::size_t k = 0; k < y.size(); ++k) {
            const std::size_t old = static_cast<std::size_t>(out.Biso[k] - 1);
            Vec3_SP back{};
            for (int r = 0; r < 3; ++r)
                back[r] =
                    x[static_cast<std::size_t>(o - 1)][r] + f[r][0] * y[k][0] + f[r][1] * y[k][1] + f[r][2] * y[k][2];
            EXPECT_LT(Distance(back, x[old]), 1e-5);
            EXPECT_NEAR(Distance(y[k], y[0]), Distance(x[old], x[static_cast<std::size_t>(o - 1)]), 1e-5);
        }
    }
}

TEST(FixOrientCartesian, RefusedMolecules)
{
    struct Case {
        std::vector<Vec3_SP> x;
        const char* message;
    };
    const char* too_few = "Error in Fix_Orient_Cartesian: You need at least three atoms";
    const char* no_frame = "Error in Fix_Orient_Cartesian: the reference atoms coincide or lie on one line";
    for (const Case& c : std::vector<Case>{{{{0, 0, 0}, {1, 0, 0}}, too_few},
                                           {{{1, 2, 3}}, too_few},
                                           {{{1, 1, 1}, {1, 1, 1}, {0, 1, 0}}, no_frame},
                                           {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, no_frame},
                                           {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, no_frame}}) {
        Molecule_Type m = molecule_fixture::Molecule(c.x);
        Molecule_Type out = Numbered(3);
        Fix_Orient_Cartesian(m, &out);
        EXPECT_TRUE(Err_Molecule);
        EXPECT_EQ(Err_Molecule_Mess.trimmed(), c.message);
        EXPECT_EQ(m.Coords, c.x);
        EXPECT_EQ(out.N_Atoms, 0);
    }
    Molecule_Type m = Numbered(4);
    Fix_Orient_Cartesian(m, nullptr, 2, 2, 3);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "The atom defining origin and X axis is the same");
}
