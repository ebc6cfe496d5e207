// The space-group builder over the whole setting table (by Hall symbol, IT number, Hermann-Mauguin
// symbol, tabulated and user generators) against cctbx, and its modes, special rows and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "sg_fixtures.h"

using namespace halvane;
using namespace halvane::symmetry;
using sg_fixture::Key;
using sg_fixture::Row;

namespace {

constexpr math3d::Mat3_I Inversion = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

std::string Lower_After_First(std::string s)
{
    for (std::size_t i = 1; i < s.size(); ++i) s[i] = text::To_Lower(s[i]);
    return s;
}

math3d::Mat3_I Negated(math3d::Mat3_I r)
{
    for (auto& row : r)
        for (int& e : row) e = -e;
    return r;
}

bool In_Group(const Row& row, const math3d::Mat3_I& rot, const math3d::Vec3_SP& tr)
{
    return row.ops.count(sg_fixture::Key_Of(rot, tr)) == 1;
}

// Everything the builder derives from the operators, checked against the row's group.
void Check_Group(const Space_Group_Type& g, const Row& row, bool names = true)
{
    ASSERT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
    EXPECT_EQ(g.Multiplicity, row.order);
    ASSERT_EQ(static_cast<int>(g.Ops.size()), g.Multiplicity);
    ASSERT_EQ(g.Op_Symbols.size(), g.Ops.size());
    EXPECT_EQ(sg_fixture::Operator_Set(g), row.ops);
    EXPECT_EQ(g.Num_Centring, row.n_centring);
    std::set<std::array<int, 3>> vectors, expected(row.centring.begin(), row.centring.end());
    for (int j = 0; j < g.Num_Centring && j < static_cast<int>(g.Centring_Vectors.size()); ++j) {
        const auto& v = g.Centring_Vectors[static_cast<std::size_t>(j)];
        vectors.insert({sg_fixture::Twenty_Fourths(v[0]), sg_fixture::Twenty_Fourths(v[1]), sg_fixture::Twenty_Fourths(v[2])});
    }
    EXPECT_EQ(vectors, expected);
    EXPECT_EQ(g.Lattice_Letter.str(), std::string(1, row.lattice));
    EXPECT_EQ(g.Lattice_Symbol[1], row.lattice);
    EXPECT_EQ(g.Centring_Kind, row.centring_kind);
    if (g.Centring_Kind == 0) {
        const math3d::Vec3_SP twice = {2 * g.Centre_Coord[0], 2 * g.Centre_Coord[1], 2 * g.Centre_Coord[2]};
        EXPECT_TRUE(In_Group(row, Inversion, twice)) << "centre " << g.Centre_Coord[0] << " " << g.Centre_Coord[1]
                                                      << " " << g.Centre_Coord[2];
    } else {
        EXPECT_EQ(g.Centre_Coord, (math3d::Vec3_SP{0, 0, 0}));
    }
    // The reduced list: the identity first, one operator per rotation, in a centric group only
    // the proper one of each pair, all in the group.
    const int factor = row.n_centring * (row.centring_kind == 1 ? 1 : 2);
    EXPECT_EQ(g.Num_Reduced_Ops * factor, row.order);
    ASSERT_LE(g.Num_Reduced_Ops, static_cast<int>(g.Ops.size()));
    EXPECT_EQ(g.Ops[0].Rot, (math3d::Mat3_I{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
    std::set<math3d::Mat3_I> seen;
    for (int k = 0; k < g.Num_Reduced_Ops; ++k) {
        const auto& op = g.Ops[static_cast<std::size_t>(k)];
        EXPECT_TRUE(In_Group(row, op.Rot, op.Tr));
        EXPECT_TRUE(seen.insert(op.Rot).second);
        if (row.centring_kind != 1) {
            EXPECT_EQ(seen.count(Negated(op.Rot)), 0u);
        }
    }
    EXPECT_EQ(g.Crystal_System.str(), Crystal_System_Names[static_cast<std::size_t>(row.system - 1)].str());
    if (names) {
        EXPECT_EQ(g.Laue_Class.str(), text::Pad(row.laue, 5));
        EXPECT_EQ(g.Point_Group.str(), text::Pad(row.point_group, 5));
        EXPECT_EQ(g.Spg_Number, row.it);
    }
}

}  // namespace

TEST(SetSpaceGroup, EveryRowByHallSymbol)
{
    ASSERT_EQ(sg_fixture::Rows().size(), 612u);
    for (const Row& row : sg_fixture::Rows()) {
        SCOPED_TRACE(row.hall);
        Space_Group_Type g;
        Set_SpaceGroup(row.hall, g, std::nullopt, std::nullopt, "HAL");
        const Row& first = sg_fixture::First_Row([&](const Row& r) { return text::Equal(r.hall, row.hall); });
        ASSERT_NO_FATAL_FAILURE(Check_Group(g, first));
        EXPECT_EQ(g.Hall_Symbol.str(), text::Pad(row.hall, 16));
        EXPECT_EQ(g.HM_Symbol.str(), text::Pad(Lower_After_First(first.hm), 20));
        EXPECT_EQ(g.Setting_Type.str(), text::Pad("Generated from Hall symbol", 90));
    }
}

TEST(SetSpaceGroup, EveryNumberGivesItsFirstRow)
{
    for (int n = 1; n <= 230; ++n) {
        SCOPED_TRACE(n);
        Space_Group_Type g;
        Set_SpaceGroup(" " + std::to_string(n), g);
        const Row& first = sg_fixture::First_Row([&](const Row& r) { return r.it == n; });
        ASSERT_NO_FATAL_FAILURE(Check_Group(g, first));
        EXPECT_EQ(g.HM_Symbol.str(), text::Pad(Lower_After_First(first.hm), 20));
        EXPECT_EQ(g.Setting_Type.str(), text::Pad("Generated from Hall symbol", 90));
    }
}

TEST(SetSpaceGroup, EveryHermannMauguinSymbol)
{
    for (const Row& row : sg_fixture::Rows()) {
        SCOPED_TRACE(row.hm);
        Space_Group_Type g;
        Set_SpaceGroup(row.hm, g);
        const Row& first = sg_fixture::First_Row([&](const Row& r) { return r.hm == row.hm; });
        ASSERT_NO_FATAL_FAILURE(Check_Group(g, first));
        EXPECT_EQ(g.HM_Symbol.str(), text::Pad(Lower_After_First(first.hm), 20));
        EXPECT_EQ(g.Hall_Symbol.str(), text::Pad(first.hall, 16));
    }
}

TEST(SetSpaceGroup, EveryNumberFromTabulatedGenerators)
{
    for (int n = 1; n <= 230; ++n) {
        SCOPED_TRACE(n);
        Space_Group_Type g;
        Set_SpaceGroup(std::to_string(n), g, std::nullopt, std::nullopt, "itc");
        // The row of the generators' setting (origin choice 2 where there are two).
        const Row& first = sg_fixture::First_Row([&](const Row& r) { return text::Equal(Lower_After_First(r.hm), g.HM_Symbol.str()); });
        EXPECT_EQ(first.it, n);
        ASSERT_NO_FATAL_FAILURE(Check_Group(g, first));
        EXPECT_EQ(g.Setting_Type.str(), text::Pad("Generated from explicit IT generators", 90));
    }
}

namespace {

// Laue names of the operator-based naming, where the table's axis-specific names are not used.
std::string Operator_Laue(const std::string& laue)
{
    if (laue == "-3m1" || laue == "-3m R") return "-3m";
    if (laue == "-3 R") return "-3";
    return laue;
}

}  // namespace

TEST(SetSpaceGroup, ShuffledGeneratorsGiveTheGroupAndAHallSymbolThatReadsBack)
{
    for (const Row& row : sg_fixture::Rows()) {
        SCOPED_TRACE(row.hall);
        Space_Group_Type g;
        Set_SpaceGroup("", g, row.gen_input, static_cast<int>(row.gen_input.size()), "GEN");
        ASSERT_NO_FATAL_FAILURE(Check_Group(g, row, false));
        EXPECT_EQ(g.Setting_Type.str(), text::Pad("Non-Conventional (user-given operators)", 90));
        if (g.Spg_Number != 0) {
            EXPECT_EQ(g.Spg_Number, row.it);
            EXPECT_EQ(g.Laue_Class.str(), text::Pad(row.laue, 5));
            EXPECT_EQ(g.Point_Group.str(), text::Pad(row.point_group, 5));
        } else {
            EXPECT_EQ(g.HM_Symbol.str(), text::Pad("Unknown", 20));
            EXPECT_EQ(g.Laue_Class.str(), text::Pad(Operator_Laue(row.laue), 5));
            EXPECT_EQ(g.Point_Group.str(), text::Pad(row.point_group, 5));
        }
        Space_Group_Type back;
        Set_SpaceGroup(g.Hall_Symbol.str(), back, std::nullopt, std::nullopt, "HAL");
        ASSERT_FALSE(Symmetry_Error) << g.Hall_Symbol.str() << Symmetry_Error_Message.trimmed();
        EXPECT_EQ(sg_fixture::Operator_Set(back), row.ops) << g.Hall_Symbol.str();
    }
}
