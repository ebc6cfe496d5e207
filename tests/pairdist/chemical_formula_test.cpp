// Chemical formulas of the pair-distribution program: the cases of the parser, the refusals,
// and every formula of tests/pairdist/fixtures/formulas.txt against pymatgen's Composition.
#include "pairdist/chemical_formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/fixed_text.h"
#include "pairdist/text_error.h"

using namespace bremtok::pairdist;
using halvane::text::Pad;

namespace {

using Entries = std::vector<std::pair<std::string, float>>;

// Outcome of one parse. Both counts start at -1, a value no successful parse gives, so a count the
// parser never wrote stays visible. entries is filled only when the formula was accepted.
struct Parsed {
    Entries entries;
    int count = -1;
    int distinct = -1;
    bool error = false;
    std::string console;
};

Parsed Parse(const std::string& formula, std::size_t capacity = 20)
{
    std::vector<std::string> symbols(capacity, "??");
    std::vector<float> amounts(capacity, -1.0f);
    Parsed p;
    {
        // The inner block keeps the capture to the parser call alone; its text has to be copied
        // out before the block ends.
        bremtok_test::Console_Capture console;
        Parse_Chemical_Formula(formula, symbols, amounts, &p.count, &p.distinct);
        p.console = console.text();
    }
    // Text_Error is shared state outside the parser's arguments, so it is copied at once, before
    // another parse can change it.
    p.error = Text_Error;
    if (p.error) {
        // A refused formula writes neither the arrays nor the counts.
        EXPECT_EQ(p.count, -1) << formula;
        for (std::size_t k = 0; k < capacity; ++k) EXPECT_EQ(symbols[k], "??") << formula;
        return p;
    }
    // Only the first count slots hold results. One-letter symbols come back padded to two
    // characters ("O "), hence the trimming before they are compared.
    for (int k = 0; k < p.count; ++k) p.entries.emplace_back(halvane::text::Trimmed(symbols[k]), amounts[k]);
    return p;
}

}  // namespace

TEST(PairdistFormula, Entries)
{
    // entries lists the symbols in the order they are written, repeats included, while distinct
    // counts different symbols. K2(SO4)(H2O)6 gives five entries but four distinct symbols,
    // because O occurs as 4 and again as 6; its H is 2 x 6 = 12.
    struct Case { std::string formula; Entries entries; int distinct; };
    for (const Case& c : std::vector<Case>{
             {"Fe2O3", {{"Fe", 2}, {"O", 3}}, 2},
             {"Ca(OH)2", {{"Ca", 1}, {"O", 2}, {"H", 2}}, 3},
             {"Ca3(PO4)2", {{"Ca", 3}, {"P", 2}, {"O", 8}}, 3},
             {"K2(SO4)(H2O)6", {{"K", 2}, {"S", 1}, {"O", 4}, {"H", 12}, {"O", 6}}, 4},
             // nested groups multiply as chemistry does
             {"Mg(Al(OH)2)3", {{"Mg", 1}, {"Al", 3}, {"O", 6}, {"H", 6}}, 4},
             {"((H2O)2)3", {{"H", 12}, {"O", 6}}, 2},
             // a multiplier followed by symbols multiplies its group and starts a new one
             {"(NH4)2SO4", {{"N", 2}, {"H", 8}, {"S", 1}, {"O", 4}}, 4},
             {"Ca(OH) 2", {{"Ca", 1}, {"O", 2}, {"H", 2}}, 3},
             {"Fe0.5Mn0.5O", {{"Fe", 0.5f}, {"Mn", 0.5f}, {"O", 1}}, 3},
             {"O0.3333333", {{"O", 0.3333f}}, 1},  // an amount is cut to 6 characters
             {"CO", {{"C", 1}, {"O", 1}}, 2},
             {"Co", {{"Co", 1}}, 1},
             {"Fe2O3Fe", {{"Fe", 2}, {"O", 3}, {"Fe", 1}}, 2},  // not merged
             // blanks separate symbols and are never entries
             {"Ca Ti O3", {{"Ca", 1}, {"Ti", 1}, {"O", 3}}, 3},
             {"  Ca  2 ", {{"Ca", 2}}, 1},
             {"", {}, 0},
             {"   ", {}, 0},
             {"Fe1.", {{"Fe", 1}}, 1},
             {"fe-1", {{"fe", 1}, {"-", 1}}, 2},  // any other character starts a symbol: the reader judges it
             {"Ca()2", {{"Ca", 1}}, 1}}) {
        const Parsed p = Parse(c.formula);
        ASSERT_FALSE(p.error) << c.formula << ": " << Text_Error_Message.trimmed();
        EXPECT_EQ(p.count, static_cast<int>(c.entries.size())) << c.formula;
        EXPECT_EQ(p.distinct, c.distinct) << c.formula;
        // This has to be an ASSERT: the loop below indexes p.entries by the expected size and
        // would run past its end if the parser returned fewer.
        ASSERT_EQ(p.entries.size(), c.entries.size()) << c.formula;
        for (std::size_t k = 0; k < c.entries.size(); ++k) {
            EXPECT_EQ(p.entries[k].first, c.entries[k].first) << c.formula;
            EXPECT_FLOAT_EQ(p.entries[k].second, c.entries[k].second) << c.formula;
        }
        // An accepted formula prints nothing.
        EXPECT_EQ(p.console, "") << c.formula;
    }
}

TEST(PairdistFormula, Refused)
{
    // The console copy of the message has a leading blank and a line end that Text_Error_Message
    // lacks. The limit is right-justified in three columns, so 20 shows as " 20" and 1 as "  1".
    const std::string too_long = " Formula is too long! Limited to  20 elements\n";
    struct Case { std::string formula; std::string message; std::string console; };
    // The element list holds 21 symbols, one above the 20 slots; the eleven groups are refused
    // with the same message although they hold only 11. H1234567 is refused because cutting it to
    // six characters would change its size, unlike the lost decimals of 0.3333333. Seven factors
    // of 999999 make about 1e42, beyond the float limit of about 3.4e38, where six would still
    // fit.
    for (const Case& c : std::vector<Case>{
             {"(H)(H)(H)(H)(H)(H)(H)(H)(H)(H)(H)", "Formula is too long! Limited to  20 elements", too_long},
             {"HHeLiBeBCNOFNeNaMgAlSiPSClArKCaSc", "Formula is too long! Limited to  20 elements", too_long},
             {"Fe1.2.3", "Unreadable amount in chemical formula: 1.2.3", ""},
             {"O.", "Unreadable amount in chemical formula: .", ""},
             {"(OH).", "Unreadable amount in chemical formula: .", ""},
             {"H1234567", "Unreadable amount in chemical formula: 1234567", ""},
             {"Cu1 .07Mn0 .93O2", "Amount without an element in chemical formula: .07", ""},
             {"2H2O", "Amount without an element in chemical formula: 2", ""},
             {"Ca(2H2O)", "Amount without an element in chemical formula: 2", ""},
             {"Ca(OH)2 3", "Amount without an element in chemical formula: 3", ""},
             {"(H2O", "Unbalanced parentheses in chemical formula", ""},
             {"H2O)", "Unbalanced parentheses in chemical formula", ""},
             {"(((((((H)999999)999999)999999)999999)999999)999999)999999", "Amount out of range in chemical formula: 999999", ""}}) {
        const Parsed p = Parse(c.formula);
        ASSERT_TRUE(p.error) << c.formula;
        EXPECT_EQ(Text_Error_Message.trimmed(), c.message) << c.formula;
        EXPECT_EQ(p.console, c.console) << c.formula;
    }
    // The capacity is that of the caller's arrays.
    const Parsed small = Parse("Fe2O3", 1);
    // Fe2O3 needs two slots: one is refused, two are just enough.
    EXPECT_TRUE(small.error);
    EXPECT_EQ(small.console, " Formula is too long! Limited to   1 elements\n");
    EXPECT_FALSE(Parse("Fe2O3", 2).error);
}

TEST(PairdistFormula, GroupAlone)
{
    // The group is passed as a variable because the call changes it: its eight characters are all
    // blank afterwards, with the length kept.
    std::string group = "Fe2 O3  ";
    std::vector<std::string> symbols(4);
    std::vector<float> amounts(4);
    int n = -1;
    Parse_Formula_Group(group, symbols, amounts, n);
    EXPECT_FALSE(Text_Error);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(symbols[0], "Fe");
    EXPECT_EQ(symbols[1], "O ");
    EXPECT_EQ(amounts[1], 3.0f);
    EXPECT_EQ(group, "        ");
    // An amount before any element is refused, and n must keep the -1 set just before the call.
    group = "3Fe";
    n = -1;
    Parse_Formula_Group(group, symbols, amounts, n);
    EXPECT_TRUE(Text_Error);
    EXPECT_EQ(n, -1);
}

// Sums per symbol against pymatgen's Composition; refused where pymatgen refuses.
TEST(PairdistFormula, AgainstPymatgen)
{
    // formula|source|error   or   formula|source|El amount El amount ...
    for (const std::string& line : bremtok_test::Fixture_Lines("formulas.txt", 41)) {
        const std::vector<std::string> f = bremtok_test::Split(line, '|');
        ASSERT_EQ(f.size(), 3u) << line;
        const Parsed p = Parse(f[0]);
        if (f[2] == "error") {
            // Only the refusal is compared here, not its wording.
            EXPECT_TRUE(p.error) << f[0] << " (" << f[1] << ")";
            continue;
        }
        ASSERT_FALSE(p.error) << f[0] << " (" << f[1] << "): " << Text_Error_Message.trimmed();
        std::map<std::string, double> want, got;
        std::istringstream e(f[2]);
        // The third field alternates symbol and amount; the loop ends when no further symbol can
        // be read.
        for (std::string el; e >> el;) e >> want[el];
        // The parser does not merge repeated symbols, so they are added up here: Fe2O3Fe gives Fe
        // 2 + 1 = 3.
        for (const auto& [el, a] : p.entries) got[el] += a;
        EXPECT_EQ(p.distinct, static_cast<int>(want.size())) << f[0];
        ASSERT_EQ(got.size(), want.size()) << f[0];
        for (const auto& [el, a] : want) {
            // Checked before got[el] is used, since operator[] would insert a missing element with
            // amount 0.
            ASSERT_TRUE(got.count(el)) << f[0] << " " << el;
            // Amounts are cut to 6 characters: 1e-4 of a unit at most.
            EXPECT_NEAR(got[el], a, 1e-4 * std::max(1.0, std::fabs(a)) + 1e-6) << f[0] << " " << el;
        }
    }
}
