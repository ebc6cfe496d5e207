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

}  // namespace
