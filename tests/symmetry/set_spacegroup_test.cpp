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

namespace {

std::vector<std::string> Texts(const Space_Group_Type& g)
{
    std::vector<std::string> out;
    for (const auto& s : g.Op_Symbols) out.emplace_back(s.trimmed());
    return out;
}

}  // namespace

TEST(SetSpaceGroup, SymbolResolution)
{
    Space_Group_Type g;
    for (const char* s : {"14", " 14"}) {
        Set_SpaceGroup(s, g);
        ASSERT_FALSE(Symmetry_Error);
        EXPECT_EQ(g.HM_Symbol.str(), text::Pad("P 1 21/c 1", 20));
        EXPECT_EQ(g.Hall_Symbol.str(), text::Pad("-P 2ybc", 16));
        EXPECT_EQ(g.Setting_Choice, "b1");
        EXPECT_EQ(g.Setting_Type, "Generated from Hall symbol");
    }
    Set_SpaceGroup("P 21/c", g);
    EXPECT_EQ(g.Setting_Type, "IT (Generated from Hermann-Mauguin symbol)");
    EXPECT_EQ(g.Num_Generators, 1);
    EXPECT_EQ(g.HM_Symbol, "P 21/c");
    // With the Hall request the entry's Hall symbol builds it.
    Set_SpaceGroup("P 21/c", g, std::nullopt, std::nullopt, std::nullopt, "");
    EXPECT_EQ(g.Setting_Type, "Generated from Hall symbol");
    EXPECT_EQ(g.Num_Generators, 1);

    for (const char* s : {"231", "0", "-1"}) {
        Set_SpaceGroup(s, g);
        EXPECT_TRUE(Symmetry_Error);
        EXPECT_EQ(Symmetry_Error_Message, " Number of Space Group out of limits");
    }
    // Two numbers are no number, nor any symbol.
    Set_SpaceGroup("14 2", g);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message, " Set_SpaceGroup: 14 2 is neither a Hermann-Mauguin symbol nor a Hall symbol");

    // The seven rows read from their Hall symbols, in any case; their neighbours are not.
    for (const char* s : {"P N M 21", "p n m 21"}) {
        Set_SpaceGroup(s, g);
        EXPECT_EQ(g.Setting_Type, "Generated from Hall symbol");
        EXPECT_EQ(g.Hall_Symbol.str(), text::Pad("P 2bc -2bc", 16));
    }
    Set_SpaceGroup("P M N 21", g);
    EXPECT_EQ(g.Setting_Type, "IT (Generated from Hermann-Mauguin symbol)");
    for (const char* s : {"B B M B", "C 4 2 21", "C -4 B 2", "F -4 D 2", "P 21 N M", "P M 21 N"}) {
        Set_SpaceGroup(s, g);
        EXPECT_EQ(g.Setting_Type, "Generated from Hall symbol") << s;
    }
    // B b m b, the bca setting of C c c m (cctbx's "-C 2 2c (y,z,x)", the table's -B 2b 2b), and
    // its old spelling B a m b, which puts an a glide perpendicular to a: both name the group.
    for (const char* s : {"B b m b", "B B M B", "B a m b", "B A M B"}) {
        Set_SpaceGroup(s, g);
        EXPECT_FALSE(Symmetry_Error) << s;
        EXPECT_EQ(g.Spg_Number, 66) << s;
        EXPECT_EQ(g.Multiplicity, 16) << s;
        EXPECT_EQ(g.HM_Symbol.trimmed(), "B b m b") << s;
        EXPECT_EQ(g.Hall_Symbol.trimmed(), "-B 2b 2b") << s;
    }

    // An origin choice: from the entry's Hall symbol.
    Set_SpaceGroup("R 3:R", g, std::nullopt, std::nullopt, "HMS");
    EXPECT_EQ(g.Setting_Type, "Generated from Hall symbol");
    EXPECT_EQ(g.Hall_Symbol.str(), text::Pad("P 3*", 16));
    EXPECT_EQ(g.HM_Symbol, "R 3:r");

    // Hall symbols the table does not hold are never read as spellings of another group: a
    // change of basis is no H-M suffix, and a screw axis written whole is not two axes.
    Set_SpaceGroup("P 31 2 (0 0 4)", g);
    ASSERT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
    EXPECT_EQ(g.Setting_Type, "Generated from Hall symbol");
    EXPECT_EQ(g.Hall_Symbol.str(), text::Pad("P 31 2 (0 0 4)", 16));
    EXPECT_EQ(g.Multiplicity, 6);
    Space_Group_Type p312;
    Set_SpaceGroup("P 3 1 2", p312);
    EXPECT_EQ(p312.Spg_Number, 149);

    // A Hall symbol the table does not hold.
    Set_SpaceGroup("P 2yc", g);
    ASSERT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
    EXPECT_EQ(g.Spg_Number, 0);
    EXPECT_TRUE(g.HM_Symbol.blank());
    EXPECT_EQ(g.Hall_Symbol, "P 2YC");
    EXPECT_EQ(g.Wyckoff.Num_Orbits, 0);
}

TEST(SetSpaceGroup, Modes)
{
    Space_Group_Type g;
    const std::vector<std::string> gens = {"x+1/2,y+1/2,z", "-x,y,-z", "-x,-y,-z"};
    Set_SpaceGroup("", g, gens, 3, "  gen");
    ASSERT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
    EXPECT_EQ(g.Generalized_Hall, "-C 2");
    EXPECT_EQ(g.Spg_Number, 12);
    EXPECT_EQ(g.Hall_Symbol.str(), text::Pad("-C 2y", 16));
    EXPECT_EQ(g.HM_Symbol, "C 1 2/m 1");

    Set_SpaceGroup("C 2/m", g, std::nullopt, std::nullopt, "");
    EXPECT_EQ(Symmetry_Error_Message, " Problems in SpaceGroup");
    Set_SpaceGroup("", g, std::nullopt, std::nullopt, "GEN");
    EXPECT_EQ(Symmetry_Error_Message, " Generators should be provided in GEN calling Set_SpaceGroup");
    EXPECT_TRUE(g.Generalized_Hall.blank());
    Set_SpaceGroup("", g, gens, std::nullopt, "FIX");
    EXPECT_EQ(Symmetry_Error_Message, " Generators should be provided if FIX option is Used");
    const std::vector<std::string> bad = {"x,y,z", "x/2,y,z"};
    Set_SpaceGroup("", g, bad, 2, "GEN");
    EXPECT_EQ(Symmetry_Error_Message, "The matrix corresponding to a generator has non-integer values!");
    Set_SpaceGroup("Q 99", g, std::nullopt, std::nullopt, "ITC");
    EXPECT_EQ(Symmetry_Error_Message, " Problems in SpaceGroup: Q 99 => the HM symbol or the number is incorrect ");
    Set_SpaceGroup("", g, gens, 4, "GEN");
    EXPECT_TRUE(Symmetry_Error);  // more texts counted than given

    // A symbol that the table lacks, with generators and no mode, is read as generators.
    Set_SpaceGroup("my group", g, gens, 3);
    EXPECT_EQ(g.Setting_Type, "Non-Conventional (user-given operators)");
    // ITC by symbol.
    Set_SpaceGroup("P 21/c", g, std::nullopt, std::nullopt, "ITC");
    ASSERT_FALSE(Symmetry_Error);
    EXPECT_EQ(g.Setting_Type, "Generated from explicit IT generators");
    EXPECT_EQ(g.Multiplicity, 4);
}

TEST(SetSpaceGroup, FixedList)
{
    const std::vector<std::string> ops = {"x,y,z",  "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2",
                                          "x+1/2,y+1/2,z", "-x+1/2,y+1,-z+1/2", "-x+1/2,-y+1/2,-z", "x+1/2,-y+1,z+1/2"};
    Space_Group_Type g;
    Set_SpaceGroup("", g, ops, 8, "FIX");
    ASSERT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
    EXPECT_EQ(g.Multiplicity, 8);
    EXPECT_EQ(g.Num_Reduced_Ops, 8);
    EXPECT_EQ(g.Num_Generators, 7);
    EXPECT_EQ(g.HM_Symbol, "unknown");
    EXPECT_EQ(g.Setting_Choice, "Fixed");
    EXPECT_TRUE(g.Crystal_System.blank());
    EXPECT_EQ(g.Lattice_Letter, "Z");  // a blank symbol asks for explicit centring
    EXPECT_EQ(g.Num_Centring, 2);
    EXPECT_EQ(g.Centring_Kind, 2);
    EXPECT_FLOAT_EQ(g.Ops[5].Tr[1], 1.0f);  // as read, not reduced
    EXPECT_EQ(Texts(g)[5], "-x+1/2,y+1,-z+1/2");
    EXPECT_EQ(g.Lattice_Symbol, "mZ");

    // Read without a letter, the pure translations name the lattice.
    Set_SpaceGroup(" ", g, ops, 8, "fix");
    EXPECT_EQ(g.Lattice_Letter, "Z");
    const std::vector<std::string> off = {"x,y,z", "-x+1/2,-y,-z"};
    Set_SpaceGroup("P", g, off, 2, "FIX");
    EXPECT_EQ(g.Centring_Kind, 0);
    EXPECT_EQ(g.Centre_Text, "Centric (-1 not at origin)  Gen(-1):-x+1/2,-y,-z");

    std::vector<std::string> many(385, "x,y,z");
    Set_SpaceGroup("P", g, many, 385, "FIX");
    EXPECT_TRUE(Symmetry_Error);
}

TEST(SetSpaceGroup, FullListOrderAndTexts)
{
    Space_Group_Type g;
    Set_SpaceGroup("-P 1", g, std::nullopt, std::nullopt, "HAL");
    EXPECT_EQ(Texts(g), (std::vector<std::string>{"x,y,z", "-x,-y,-z"}));
    EXPECT_EQ(g.Num_Reduced_Ops, 1);

    Set_SpaceGroup("C 1 2/c 1", g);
    EXPECT_EQ(Texts(g), (std::vector<std::string>{"x,y,z", "-x,y,-z+1/2", "-x,-y,-z", "x,-y,z+1/2", "x+1/2,y+1/2,z",
                                                  "-x+1/2,y+1/2,-z+1/2", "-x+1/2,-y+1/2,-z", "x+1/2,-y+1/2,z+1/2"}));
    // Built again, the record holds only the second group.
    Set_SpaceGroup("P 1", g);
    EXPECT_EQ(g.Multiplicity, 1);
    EXPECT_EQ(g.Ops.size(), 1u);

    // Inversion at 1/4,1/4,1/4: the inverted operators have 1/2 - t.
    Set_SpaceGroup("P 4n 2n -1n", g, std::nullopt, std::nullopt, "HAL");
    ASSERT_FALSE(Symmetry_Error);
    EXPECT_EQ(g.Centring_Kind, 0);
    EXPECT_EQ(Texts(g)[static_cast<std::size_t>(g.Num_Reduced_Ops)], "-x+1/2,-y+1/2,-z+1/2");
    EXPECT_EQ(g.Centre_Text, "Centric (-1 not at origin)  Gen(-1):-x+1/2,-y+1/2,-z+1/2");

    // F: the reduced operators, their inverses, then three shifted blocks in vector order.
    Set_SpaceGroup("F m -3 m", g);
    ASSERT_EQ(g.Multiplicity, 192);
    EXPECT_EQ(Texts(g)[48], "x+1/2,y+1/2,z");
    EXPECT_EQ(Texts(g)[96], "x+1/2,y,z+1/2");
    EXPECT_EQ(Texts(g)[144], "x,y+1/2,z+1/2");

    // Hexagonal operators set the flags; a cubic group does not.
    Set_SpaceGroup("P 3", g);
    EXPECT_TRUE(g.Hexagonal_Ops);
    EXPECT_TRUE(Hexagonal_Flag);
    Set_SpaceGroup("P m -3 m", g);
    EXPECT_FALSE(g.Hexagonal_Ops);
    EXPECT_FALSE(Hexagonal_Flag);
}
