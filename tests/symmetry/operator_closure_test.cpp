// Closure of generators into the reduced operator table in twelfths: order of entries, the
// lattice reductions, the discard rule and the table limits.
#include "halvane/symmetry/operator_closure.h"

#include <gtest/gtest.h>

#include <vector>

using namespace halvane;
using namespace halvane::symmetry;

namespace {

Seitz_Matrix Seitz(const std::array<std::array<int, 3>, 3>& r, const std::array<int, 3>& t)
{
    Seitz_Matrix m{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) m[i][j] = r[i][j];
        m[i][3] = t[i];
    }
    m[3][3] = 1;
    return m;
}

constexpr std::array<std::array<int, 3>, 3> Four_Z = {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
constexpr std::array<std::array<int, 3>, 3> Two_Z = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
constexpr std::array<std::array<int, 3>, 3> Three_Z = {{{0, -1, 0}, {1, -1, 0}, {0, 0, 1}}};
constexpr std::array<std::array<int, 3>, 3> Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr std::array<std::array<int, 3>, 3> Inversion = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

std::array<int, 3> T(const Seitz_Matrix& m) { return {m[0][3], m[1][3], m[2][3]}; }

}  // namespace

TEST(CloseOperatorTable, IdentityOnly)
{
    Seitz_Table table{};
    int count = 0;
    for (const auto& r : {Identity, Inversion}) {
        Symmetry_Error = false;
        const std::vector<Seitz_Matrix> g = {Seitz(r, {0, 0, 0})};
        Close_Operator_Table(g, 1, '1', 1, count, table);
        EXPECT_FALSE(Symmetry_Error);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(table[0], Seitz_Identity);
    }
    Close_Operator_Table({}, 0, ' ', 1, count, table);
    EXPECT_EQ(count, 1);
}

TEST(CloseOperatorTable, ScrewPowersInOrder)
{
    Seitz_Table table{};
    int count = 0;
    const std::vector<Seitz_Matrix> g = {Seitz(Four_Z, {0, 0, 3})};
    Close_Operator_Table(g, 1, '4', 1, count, table);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(table[1], g[0]);
    EXPECT_EQ(table[2], Seitz(Two_Z, {0, 0, 6}));
    EXPECT_EQ(table[3], Seitz({{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, {0, 0, 9}));
}

TEST(CloseOperatorTable, CentredPowerDiscarded)
{
    // On I the square (2z, (6,6,6)) is a lattice translation of the 2-fold at the origin: dropped
    // as a power; the 2-fold comes later from a product.
    Seitz_Table table{};
    int count = 0;
    // The generators of "I 4bw 2bw".
    const std::vector<Seitz_Matrix> g = {Seitz(Four_Z, {0, 6, 3}), Seitz({{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, {0, 6, 3})};
    Clear_Symmetry_Error();  // the error pair keeps what an earlier call met
    Close_Operator_Table(g, 2, '4', 5, count, table);
    EXPECT_FALSE(Symmetry_Error);
    ASSERT_EQ(count, 8);
    EXPECT_EQ(table[3], Seitz({{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, {6, 0, 9}));
    bool two_z_late = false;
    for (int k = 4; k < count; ++k) two_z_late = two_z_late || table[static_cast<std::size_t>(k)] == Seitz(Two_Z, {0, 0, 0});
    EXPECT_TRUE(two_z_late);
}

TEST(CloseOperatorTable, LatticeReductions)
{
    struct Case { int lattice; std::array<int, 3> in, out; bool applied; };
    const Case cases[] = {
        {2, {3, 6, 6}, {3, 0, 0}, true},   {2, {3, 6, 5}, {3, 6, 5}, false},
        {3, {7, 1, 9}, {1, 1, 3}, true},   {4, {6, 11, 2}, {0, 5, 2}, true},
        {5, {6, 6, 6}, {0, 0, 0}, true},   {5, {6, 6, 5}, {6, 6, 5}, false},
        {6, {8, 4, 4}, {0, 0, 0}, true},   {6, {4, 8, 8}, {0, 0, 0}, true},
        // Only a whole R centring vector is taken away.
        {6, {8, 8, 8}, {0, 4, 4}, true},   {6, {11, 9, 5}, {3, 5, 1}, true},
        {6, {5, 9, 10}, {1, 1, 2}, true},  {6, {8, 3, 4}, {8, 3, 4}, false},
        {7, {0, 6, 6}, {0, 0, 0}, true},   {7, {6, 7, 1}, {0, 1, 1}, true},
        {7, {7, 2, 6}, {1, 2, 0}, true},   {7, {1, 2, 3}, {1, 2, 3}, false},
        {1, {6, 6, 6}, {6, 6, 6}, false},
    };
    for (const Case& c : cases) {
        std::array<int, 3> t = c.in;
        EXPECT_EQ(Reduce_Lattice_Translation(c.lattice, t), c.applied) << c.lattice;
        EXPECT_EQ(t, c.out) << c.lattice << " " << c.in[0] << c.in[1] << c.in[2];
    }
    // The R reduction keeps every R operator: (3z, (8,8,8)) closes into R 3 with three entries
    // of different rotations.
    Seitz_Table table{};
    int count = 0;
    const std::vector<Seitz_Matrix> g = {Seitz(Three_Z, {8, 8, 8})};
    Close_Operator_Table(g, 1, '3', 6, count, table);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(T(table[1]), (std::array<int, 3>{8, 8, 8}));
}

TEST(CloseOperatorTable, TranslationsTakenIntoTheCell)
{
    // Whole cell edges of any sign are dropped, also far below -4 edges.
    Seitz_Table table{};
    int count = 0;
    const std::vector<Seitz_Matrix> g = {Seitz(Two_Z, {-61, 25, -600})};
    Close_Operator_Table(g, 1, '2', 1, count, table);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(T(table[1]), (std::array<int, 3>{11, 1, 0}));
    std::array<int, 3> t{-13, 12, 47};
    Reduce_Twelfths(t);
    EXPECT_EQ(t, (std::array<int, 3>{11, 0, 11}));
    const Seitz_Matrix p = Seitz_Product(Seitz(Two_Z, {3, 0, 0}), Seitz(Identity, {-100, 0, 0}));
    EXPECT_EQ(T(p), (std::array<int, 3>{7, 0, 0}));
}

TEST(CloseOperatorTable, LatticeTest)
{
    EXPECT_TRUE(Is_Lattice_Twelfths(2, {5, 6, 6}));
    EXPECT_TRUE(Is_Lattice_Twelfths(3, {6, 1, 6}));
    EXPECT_TRUE(Is_Lattice_Twelfths(4, {0, 0, 7}));
    EXPECT_TRUE(Is_Lattice_Twelfths(5, {6, 6, 6}));
    EXPECT_FALSE(Is_Lattice_Twelfths(5, {6, 6, 0}));
    EXPECT_TRUE(Is_Lattice_Twelfths(6, {4, 8, 8}));
    EXPECT_FALSE(Is_Lattice_Twelfths(6, {8, 8, 4}));
    EXPECT_TRUE(Is_Lattice_Twelfths(7, {6, 0, 6}));
    EXPECT_FALSE(Is_Lattice_Twelfths(1, {0, 0, 0}));
}

TEST(CloseOperatorTable, TableLimits)
{
    // A 6-fold screw of 1/12 with a 4-fold: never closes modulo the lattice.
    Seitz_Table table{};
    int count = 0;
    const std::vector<Seitz_Matrix> powers = {Seitz({{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, {0, 0, 1}),
                                              Seitz(Four_Z, {0, 0, 0}), Seitz(Inversion, {1, 0, 0}),
                                              Seitz({{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}, {0, 0, 0})};
    Close_Operator_Table(powers, 4, '6', 1, count, table);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(count, 24);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Dimension of Table exceeded (II)");

    std::vector<Seitz_Matrix> many(24, Seitz(Two_Z, {0, 0, 0}));
    Close_Operator_Table(many, 24, '2', 1, count, table);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Dimension of Table exceeded (I)");
    EXPECT_EQ(count, 24);

    // Powers beyond the table: 23 generators of order 6 leave no room for their squares.
    std::vector<Seitz_Matrix> sixfolds(23, Seitz({{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, {0, 0, 0}));
    Close_Operator_Table(sixfolds, 23, '6', 1, count, table);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Dimension of Table exceeded (I)");

    Close_Operator_Table(powers, 5, '6', 1, count, table);
    EXPECT_TRUE(Symmetry_Error);
    Close_Operator_Table(powers, 1, '6', 9, count, table);
    EXPECT_TRUE(Symmetry_Error);
}
