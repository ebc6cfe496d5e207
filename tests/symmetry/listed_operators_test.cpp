// The group check of listed operators over every setting of the table: each whole group closes,
// in any order and with its translations written as decimals; a list that lost an operator (its
// identity among them) or repeats one does not.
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
                return op.Rot == math3d::Mat3_I{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}} && op.Tr == math3d::Vec3_SP{0, 0, 0};
            });
            ASSERT_EQ(no_identity.size() + 1, ops.size());
            EXPECT_FALSE(Operators_Form_Group(no_identity));
        }
    }
}

}  // namespace
