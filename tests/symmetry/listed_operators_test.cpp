// The group check of listed operators over every setting of the table: each whole group closes,
// in any order and with its translations written as decimals; a list that lost an operator (its
// identity among them) or repeats one does not. One centring line gives a lattice's others, and
// a list with a line mistyped is read in a setting only when the others are half its group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "halvane/symmetry/listed_operators.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

constexpr math3d::Mat3_I Identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

std::vector<Space_Group_Type> Table_Groups()
{
    symtab::Load_SpaceGroup_Table();
    std::vector<std::string> halls;
    for (const auto& e : symtab::SpaceGroup_Table) halls.push_back(e.Hall_Symbol.str());
    std::vector<Space_Group_Type> groups;
    for (const std::string& hall : halls) {
        Space_Group_Type spg;
        Clear_Symmetry_Error();
        Set_SpaceGroup(hall, spg, std::nullopt, std::nullopt, "HAL");
        if (!Symmetry_Error) groups.push_back(std::move(spg));
    }
    Clear_Symmetry_Error();
    return groups;
}

TEST(ListedOperators, EveryTableGroupClosesAndNoBrokenListDoes)
{
    const std::vector<Space_Group_Type> groups = Table_Groups();
    ASSERT_GT(groups.size(), 500u);
    std::mt19937 rng(130);
    for (const Space_Group_Type& g : groups) {
        SCOPED_TRACE(std::string(g.Hall_Symbol.trimmed()));
        std::vector<Symmetry_Operator_Type> ops = g.Ops;
        ASSERT_EQ(static_cast<int>(ops.size()), g.Multiplicity);
        std::shuffle(ops.begin(), ops.end(), rng);
        EXPECT_TRUE(Operators_Form_Group(ops));
        EXPECT_TRUE(Group_Is_Listed(g, ops));
        EXPECT_TRUE(Lists_Whole_Group(g, ops));

        // "0.3333" for 1/3, as files write it, is read as the same operator.
        std::vector<Symmetry_Operator_Type> decimals = ops;
        for (auto& op : decimals)
            for (float& t : op.Tr) t = std::round(t * 1.0e4f) / 1.0e4f;
        EXPECT_TRUE(Operators_Form_Group(decimals));
        EXPECT_TRUE(Group_Holds_Operators(g, decimals));
        EXPECT_TRUE(Lists_Whole_Group(g, decimals));

        std::vector<Symmetry_Operator_Type> repeated = ops;
        repeated.push_back(ops[rng() % ops.size()]);
        EXPECT_FALSE(Operators_Form_Group(repeated));
        EXPECT_FALSE(Lists_Whole_Group(g, repeated));
        if (ops.size() > 1) {
            // As long as the group, one operator in place of another: listed twice, one missing.
            std::vector<Symmetry_Operator_Type> replaced = ops;
            replaced[0] = replaced[1];
            EXPECT_FALSE(Lists_Whole_Group(g, replaced));
        }
        // A group of order above 2 without one of its operators g is not closed: g is g h^-1
        // times h for any h outside {1, g} (and 1 is h^-1 times h).
        if (ops.size() > 2) {
            std::vector<Symmetry_Operator_Type> short_list = ops;
            short_list.erase(short_list.begin() + static_cast<long>(rng() % short_list.size()));
            EXPECT_FALSE(Operators_Form_Group(short_list));
            EXPECT_FALSE(Group_Is_Listed(g, short_list));
            EXPECT_FALSE(Lists_Whole_Group(g, short_list));
            EXPECT_TRUE(Group_Holds_Operators(g, short_list));
            // Without its identity (which the check needs as no generator) a list is not closed either.
            std::vector<Symmetry_Operator_Type> no_identity = ops;
            std::erase_if(no_identity, [](const Symmetry_Operator_Type& op) {
                return op.Rot == Identity && op.Tr == math3d::Vec3_SP{0, 0, 0};
            });
            ASSERT_EQ(no_identity.size() + 1, ops.size());
            EXPECT_FALSE(Operators_Form_Group(no_identity));
        }
    }
}

// Repeats dropped from every table group's list, shuffled, with lines written again as they
// stand or a cell on, and one line off the grid of 24ths among them (from which on the rest is
// compared pair by pair): what stays is each operator's first line, as a comparison of rotations
// and of translations modulo whole cells gives it, and a list without repeats says so itself.
TEST(ListedOperators, RepeatsAreDroppedKeepingEachFirstLine)
{
    const std::vector<Space_Group_Type> groups = Table_Groups();
    std::mt19937 rng(220);
    const auto same = [](const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b) {
        if (a.Rot != b.Rot) return false;
        for (std::size_t k = 0; k < 3; ++k) {
            const float d = a.Tr[k] - b.Tr[k];
            if (std::fabs(d - std::round(d)) > 1.0e-4f) return false;
        }
        return true;
    };
    for (const Space_Group_Type& g : groups) {
        SCOPED_TRACE(std::string(g.Hall_Symbol.trimmed()));
        std::vector<Symmetry_Operator_Type> ops = g.Ops;
        std::shuffle(ops.begin(), ops.end(), rng);
        EXPECT_TRUE(Operator_List(ops).Distinct());
        for (int k = 0; k < 3; ++k) {
            Symmetry_Operator_Type again = ops[rng() % ops.size()];
            if (k == 1) again.Tr[rng() % 3] += 1.0f;
            ops.insert(ops.begin() + static_cast<long>(rng() % (ops.size() + 1)), again);
        }
        if (g.Multiplicity % 3 == 0) {
            Symmetry_Operator_Type off = ops[0];
            off.Tr[0] += 0.1f;
            ops.insert(ops.begin() + static_cast<long>(rng() % (ops.size() + 1)), off);
        }
        EXPECT_FALSE(Operator_List(ops).Distinct());
        std::vector<std::size_t> expected;
        std::vector<Symmetry_Operator_Type> kept;
        for (std::size_t k = 0; k < ops.size(); ++k)
            if (std::none_of(kept.begin(), kept.end(), [&](const Symmetry_Operator_Type& o) { return same(o, ops[k]); })) {
                expected.push_back(k);
                kept.push_back(ops[k]);
            }
        std::vector<Symmetry_Operator_Type> dropped = ops;
        EXPECT_EQ(Drop_Repeated_Operators(dropped), expected);
        ASSERT_EQ(dropped.size(), kept.size());
        for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_TRUE(dropped[k].Rot == kept[k].Rot && dropped[k].Tr == kept[k].Tr);
    }
}

// A file may give one line of each rotation and, of the centrings, only those that generate the
// rest: the lattice translations of every table group of two or three lattice points (I, A, B, C,
// R on hexagonal axes) follow from any one of its centrings, the second R centring
// (x+1/3,y+2/3,z+2/3 of x+2/3,y+1/3,z+1/3) being the first summed with itself, which no rotation
// of R 1, R 3, R 3 m or R 3 c gives. Without any centring line they are translations of no line.
TEST(ListedOperators, OneCentringLineOfALatticeOfTwoOrThreePointsGivesTheOthers)
{
    const std::vector<Space_Group_Type> groups = Table_Groups();
    std::size_t r_groups = 0;
    for (const Space_Group_Type& g : groups) {
        SCOPED_TRACE(std::string(g.Hall_Symbol.trimmed()));
        std::vector<Symmetry_Operator_Type> centrings, one_per_rotation;
        for (const Symmetry_Operator_Type& op : g.Ops) {
            if (op.Rot == Identity && op.Tr != math3d::Vec3_SP{0, 0, 0}) centrings.push_back(op);
            if (std::none_of(one_per_rotation.begin(), one_per_rotation.end(),
                             [&](const Symmetry_Operator_Type& o) { return o.Rot == op.Rot; }))
                one_per_rotation.push_back(op);
        }
        if (centrings.empty() || centrings.size() > 2) continue;
        if (centrings.size() == 2) ++r_groups;
        EXPECT_TRUE(New_Lattice_Translation(g.Ops, one_per_rotation).has_value());
        for (const Symmetry_Operator_Type& c : centrings) {
            std::vector<Symmetry_Operator_Type> listed = one_per_rotation;
            listed.push_back(c);
            const auto t = New_Lattice_Translation(g.Ops, listed);
            EXPECT_FALSE(t.has_value()) << "centring " << c.Tr[0] << "," << c.Tr[1] << "," << c.Tr[2] << " gives no "
                                        << (*t)[0] << "," << (*t)[1] << "," << (*t)[2];
        }
    }
    EXPECT_GE(r_groups, 7u);  // the R types on hexagonal axes
}

// A list of which one line is mistyped stands for the setting that holds its others only when
// they are at least half that setting's group (a whole list with a line mistyped): under every
// primitive table group of order 4 or more (no setting of its number has a smaller group), its
// first operators, the last of them moved by 1/12 along c, are read in a setting of its number
// when the others are half the group, and are no such list when one fewer, though the group
// holds all of them but one.
TEST(ListedOperators, AllButOneStandForASettingOnlyWhenTheyAreHalfTheGroup)
{
    const std::vector<Space_Group_Type> groups = Table_Groups();
    std::size_t read = 0;
    for (const Space_Group_Type& g : groups) {
        if (g.Multiplicity < 4 || std::count_if(g.Ops.begin(), g.Ops.end(), [](const Symmetry_Operator_Type& op) {
                                      return op.Rot == Identity;
                                  }) > 1)
            continue;
        SCOPED_TRACE(std::string(g.Hall_Symbol.trimmed()));
        const std::size_t half = static_cast<std::size_t>(g.Multiplicity) / 2;
        for (const std::size_t others : {half, half - 1}) {
            std::vector<Symmetry_Operator_Type> ops(g.Ops.begin(), g.Ops.begin() + static_cast<long>(others + 1));
            ops.back().Tr[2] += 1.0f / 12.0f;
            const Operator_List list(ops);
            Space_Group_Type spg;
            Listed_Carry carry;
            std::size_t odd = 99;
            const bool found = list.Setting_Of_All_But_One(g.Spg_Number, spg, carry, odd);
            if (others < half) {
                EXPECT_FALSE(found) << others << " of " << g.Multiplicity << " read in " << spg.HM_Symbol.trimmed();
                EXPECT_EQ(odd, 99u);
            } else {
                EXPECT_TRUE(found) << others << " of " << g.Multiplicity;
                EXPECT_EQ(spg.Spg_Number, g.Spg_Number);
                EXPECT_EQ(odd, others);  // the line moved
                read += found ? 1 : 0;
            }
        }
    }
    EXPECT_GT(read, 250u);  // the primitive settings of the table
}

}  // namespace
