// Operator lists of every space-group type on other axes, and of table settings about other
// origins, named by the table setting they are carried to: its number is cctbx's and its
// operators are exactly the list's after the carry, whatever the list's order; never a subgroup
// (scripts/make_listed_setting_fixtures.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/symmetry/listed_operators.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

struct Fixture_Lines {
    struct Change {
        int number = 0, order = 0;
        std::string change;
        std::vector<std::string> generators;
    };
    struct Shifted {
        std::string symbol, shift;
        std::vector<std::string> ops;
    };
    std::vector<Change> changes;
    std::map<int, int> row_numbers;
    std::vector<Shifted> shifted;
};

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string op; std::getline(in, op, ';');) out.push_back(op);
    return out;
}

const Fixture_Lines& Fixture()
{
    static const Fixture_Lines f = [] {
        Fixture_Lines f;
        std::ifstream in(BREMTOK_FIXTURES "/listed_settings.txt");
        EXPECT_TRUE(in) << "listed_settings.txt";
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string kind, ops;
            words >> kind;
            if (kind == "C") {
                Fixture_Lines::Change c;
                words >> c.number >> c.order >> c.change >> ops;
                c.generators = Split(ops);
                f.changes.push_back(c);
            } else if (kind == "R") {
                int row = 0, number = 0;
                words >> row >> number;
                f.row_numbers[row] = number;
            } else if (kind == "S") {
                Fixture_Lines::Shifted s;
                words >> s.symbol >> s.shift >> ops;
                std::replace(s.symbol.begin(), s.symbol.end(), '_', ' ');
                s.ops = Split(ops);
                f.shifted.push_back(s);
            }
        }
        return f;
    }();
    return f;
}

std::vector<Symmetry_Operator_Type> Read(const std::vector<std::string>& texts)
{
    std::vector<Symmetry_Operator_Type> ops;
    Clear_Symmetry_Error();
    EXPECT_TRUE(Read_Listed_Operators(texts, ops)) << texts.front();
    return ops;
}

bool Whole(double v) { return std::fabs(v - std::round(v)) < 1e-4; }

// Each listed operator, carried by x' = B x + s, is one of the group's, and the group has as many
// operators as the carried list has (|det B| times the list's): the two are the same group.
void Expect_Carried_Exactly(std::span<const Symmetry_Operator_Type> ops, const Listed_Carry& carry,
                            const Space_Group_Type& spg)
{
    const auto& b = carry.Basis;
    const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) - b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                       b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
    ASSERT_GT(det, 0.0);
    EXPECT_NEAR(static_cast<double>(ops.size()) / det, static_cast<double>(spg.Ops.size()), 1e-4);
    // P = B^-1 by cofactors.
    double p[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            p[i][j] = (b[i1][j1] * b[i2][j2] - b[i1][j2] * b[i2][j1]) / det;
        }
    for (const Symmetry_Operator_Type& op : ops) {
        // (B R P, B t + s - B R P s)
        double r[3][3], t[3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r[i][j] = 0;
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < 3; ++l) r[i][j] += b[i][k] * op.Rot[k][l] * p[l][j];
            }
        }
        for (int i = 0; i < 3; ++i) {
            t[i] = carry.Shift[i];
            for (int k = 0; k < 3; ++k) t[i] += b[i][k] * op.Tr[k] - r[i][k] * carry.Shift[k];
        }
        const bool found = std::any_of(spg.Ops.begin(), spg.Ops.end(), [&](const Symmetry_Operator_Type& g) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    if (std::fabs(r[i][j] - g.Rot[i][j]) > 1e-4) return false;
                if (!Whole(t[i] - g.Tr[i])) return false;
            }
            return true;
        });
        EXPECT_TRUE(found);
        if (!found) return;
    }
}

TEST(ListedSettings, EveryTypeOnOtherAxesIsCarriedToItsOwnTableSetting)
{
    const auto& changes = Fixture().changes;
    ASSERT_GT(changes.size(), 1000u);
    std::mt19937 rng(193);
    for (const auto& c : changes) {
        SCOPED_TRACE("No. " + std::to_string(c.number) + " on " + c.change);
        std::vector<Symmetry_Operator_Type> group;
        ASSERT_TRUE(Close_Listed_Operators(Read(c.generators), 192, group));
        ASSERT_EQ(static_cast<int>(group.size()), c.order);
        std::shuffle(group.begin(), group.end(), rng);
        Space_Group_Type spg;
        Listed_Carry carry;
        ASSERT_TRUE(Identify_Listed_Group(group, 0, spg, carry));
        EXPECT_EQ(spg.Spg_Number, c.number) << spg.HM_Symbol.str();
        Expect_Carried_Exactly(group, carry, spg);
    }
}

// Every table setting moved by a grid of shifts, its operators in the table's order, reversed and
// shuffled: the setting found holds exactly the moved operators, and its number is cctbx's.
TEST(ListedSettings, EverySettingAboutAnyOriginNamesTheSettingItIs)
{
    const auto& rows = Fixture().row_numbers;
    ASSERT_EQ(rows.size(), symtab::Num_SpaceGroup_Rows);
    const std::array<std::array<int, 3>, 5> shifts{{{0, 2, 0}, {1, 1, 0}, {2, 2, 0}, {12, 14, 0}, {5, 8, 4}}};
    std::mt19937 rng(576);
    for (const auto& [row, number] : rows) {
        const auto& entry = symtab::Compiled_SpaceGroup_Rows()[static_cast<std::size_t>(row - 1)];
        SCOPED_TRACE(std::string(entry.HM_Symbol.trimmed()) + " (" + std::string(entry.Hall_Symbol.trimmed()) + ")");
        Space_Group_Type setting;
        Clear_Symmetry_Error();
        Set_SpaceGroup(entry.Hall_Symbol.str(), setting, std::nullopt, std::nullopt, "HAL");
        ASSERT_FALSE(Symmetry_Error);
        for (const auto& s24 : shifts) {
            // The list about an origin at -s: (R, t + R s - s) for x' = x - s.
            std::vector<Symmetry_Operator_Type> ops = setting.Ops;
            for (auto& op : ops)
                for (int i = 0; i < 3; ++i) {
                    float t = op.Tr[i] - s24[static_cast<std::size_t>(i)] / 24.0f;
                    for (int k = 0; k < 3; ++k) t += op.Rot[i][k] * s24[static_cast<std::size_t>(k)] / 24.0f;
                    op.Tr[i] = t - std::floor(t);
                }
            for (int order = 0; order < 3; ++order) {
                if (order == 1) std::reverse(ops.begin(), ops.end());
                if (order == 2) std::shuffle(ops.begin(), ops.end(), rng);
                Space_Group_Type spg;
                Listed_Carry carry;
                ASSERT_TRUE(Identify_Listed_Group(ops, 0, spg, carry));
                EXPECT_EQ(spg.Spg_Number, number);
                EXPECT_FALSE(carry.Changes_Basis());
                Expect_Carried_Exactly(ops, carry, spg);
            }
        }
    }
}

// cctbx's own lists of shifted settings, in cctbx's order: the atoms move by the smallest shift
// that makes them the setting's (P 4/n and I 41/a, which the first-found rule got wrong).
TEST(ListedSettings, CctbxOrderOfShiftedLists)
{
    for (const auto& s : Fixture().shifted) {
        SCOPED_TRACE(s.symbol + " moved by " + s.shift);
        const std::vector<Symmetry_Operator_Type> ops = Read(s.ops);
        Space_Group_Type spg;
        Listed_Carry carry;
        ASSERT_TRUE(Identify_Listed_Group(ops, 0, spg, carry));
        EXPECT_EQ(spg.Spg_Number, s.symbol[0] == 'I' ? 88 : 85);
        Expect_Carried_Exactly(ops, carry, spg);
    }
}

}  // namespace
