// Spintab's magnetic-group listings against spglib's and pymatgen's tables of all 1651 groups,
// its operators and orbits against spglib's operators (numpy), and their layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "common/suite_variable.h"
#include "halvane/base/fixed_text.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/magnetic_database.h"
#include "halvane/magnetic/magnetic_state.h"
#include "spintab_test_lines.h"
#include "tools/spintab/magnetic_listings.h"

namespace {

namespace mag = halvane::magnetic;
namespace text = halvane::text;
using namespace bremtok::spintab;
using spintab_test::Lines;

// Calls Spintab's listing writers directly and compares the text they fill in, line by line, with
// the reference tables. Each test first makes sure the magnetic database is loaded, since both the
// writers and the checks draw on it. The list tests go through the groups in number order with a
// line cursor that has to arrive exactly at the end, so a missing or an extra line fails. The
// other tests first set up a group by its number, then write its general information, operators or
// orbit.
struct Reference {
    int type = 0;
    std::string bns, og, trn;
    int ops = 0, primed = 0;
};

// Built on the first call and shared by the tests afterwards. The key is the group number, and
// at() throws for a number the fixture does not have.
const std::map<int, Reference>& References()
{
    static const std::map<int, Reference> refs = [] {
        // The file gives type, BNS label, OG label, operator count, primed count and then the
        // transformation, while the struct has the transformation before the counts; hence the
        // jump in the indices. A row of six words has no transformation and gets an empty one.
        std::map<int, Reference> m;
        for (const auto& w : spintab_test::Fixture_Rows(std::string(BREMTOK_FIXTURES) + "/magnetic_groups.txt"))
            m[std::stoi(w[0])] = {std::stoi(w[1]), w[2], w[3], w.size() > 6 ? w[6] : "", std::stoi(w[4]), std::stoi(w[5])};
        return m;
    }();
    return refs;
}

// The build's database.
void Load()
{
    // The loaded database is shared by the whole test program, so only the first test that needs
    // it pays for reading it.
    if (!mag::Db_Loaded) {
        // Has to be alive during the read, which is why it is a named variable and not a
        // temporary.
        const bremtok_test::Suite_Variable build_suite(std::nullopt);
        mag::Read_Magnetic_Database();
    }
    ASSERT_TRUE(mag::Db_Loaded) << mag::Db_Error_Message.trimmed();
}

// "(1/4,1/4,0; b,c,a)" as pymatgen's "1/4,1/4,0;b,c,a" is written here.
std::string Packed(std::string t)
{
    std::erase(t, ' ');
    if (t.size() > 1 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
    return t;
}

// One list line: the running count, the group number, the labels and the type.
void Check_Group_Line(const std::string& line, int count, int group, std::string_view number_text, std::size_t og_end)
{
    // The heading number_text differs between the system and the family lists, and og_end is the
    // width that remains between the OG block's start and the type digit.
    const Reference& r = References().at(group);
    const mag::Db_Group& g = mag::Db_Group_Of(group);
    EXPECT_EQ(line.substr(0, 3), "  #");
    EXPECT_EQ(std::stoi(line.substr(3, 4)), count);
    EXPECT_EQ(line.substr(7, number_text.size()), number_text);
    // Where the group number starts: 7 + 12 = 19 for " -> Number: " and 7 + 18 = 25 for " -> Group
    // Number: ".
    const std::size_t n = 7 + number_text.size();
    EXPECT_EQ(std::stoi(line.substr(n, 4)), group);
    // The labels are compared in two steps: the database's, trimmed, with the reference here, and
    // then the line with the database's untrimmed text, so that the padding is checked too.
    EXPECT_EQ(text::Trimmed(g.BNS_Number.str()), r.bns) << group;
    EXPECT_EQ(text::Trimmed(g.OG_Number.str()), r.og) << group;
    EXPECT_NE(line.find(" BNS: " + g.BNS_Number.str()), std::string::npos) << line;
    EXPECT_NE(line.find("  OG: " + g.OG_Number.str()), std::string::npos) << line;
    // For the system lists this is 19 + 4 + 33 + 40 + 1 = 97 characters, for the families 25 + 4 +
    // 33 + 42 + 1 = 105.
    ASSERT_EQ(line.size(), n + 4 + 33 + og_end + 1) << line;
    EXPECT_EQ(line.back() - '0', r.type) << line;
}

// Writes all 35 combinations of the seven crystal systems with the five list types.
TEST(MagneticListings, EverySystemAndTypeListAgreesWithSpglib)
{
    Load();
    // Entry system - 1 is a system's first group and the next entry is one past its last: the
    // first system has groups 1 to 7, and the final 1652 closes the range at 1651.
    const int bounds[8] = {1, 8, 99, 661, 1231, 1339, 1503, 1652};
    int type4_seen = 0;
    std::size_t longest = 0;
    int per_type[5] = {};
    for (int system = 1; system <= 7; ++system) {
        EXPECT_EQ(System_Range(system).first, bounds[system - 1]);
        EXPECT_EQ(System_Range(system).last, bounds[system] - 1);
        // List type 1 means all groups; 2 to 5 stand for the magnetic types 1 to 4, hence the type
        // - 1 in the heading and in the filter below.
        for (int type = 1; type <= 5; ++type) {
            Output_Text out;
            Write_Group_List(system, type, out);
            const auto lines = Lines(out.text);
            const std::string name(System_Range(system).name);
            EXPECT_EQ(lines[1], type == 1 ? " List of Magnetic Space Group of all types for Crystal System: " + std::string(text::Trimmed(name))
                                          : " List of Magnetic Space Group of type: " + std::to_string(type - 1) +
                                                " for Crystal System: " + std::string(text::Trimmed(name)));
            EXPECT_EQ(lines[2], " " + std::string(71, '='));
            std::size_t k = 4;
            int count = 0;
            for (int g = bounds[system - 1]; g < bounds[system]; ++g) {
                const Reference& r = References().at(g);
                if (type > 1 && r.type != type - 1) continue;
                ASSERT_LT(k, lines.size());
                Check_Group_Line(lines[k++], ++count, g, " -> Number: ", 40);
                // Counted in the single-type lists only, so that each group enters once.
                if (type > 1) ++per_type[type - 1];
                if (r.type == 4) {
                    ++type4_seen;
                    const std::string head = "           OG-BNS transformation: ";
                    ASSERT_EQ(lines[k].substr(0, head.size()), head);
                    EXPECT_EQ(Packed(lines[k].substr(head.size())), r.trn) << g;
                    // The transformation takes a line of its own after the group's, so the cursor
                    // moves twice for type 4.
                    ++k;
                }
            }
            // Each list whole, to its last group.
            EXPECT_EQ(k + 1, lines.size()) << system << " " << type;
            longest = std::max(longest, out.text.size());
        }
    }
    // Every type-4 group is checked in its type list and in its "all" list; the "all" lists of
    // the orthorhombic and tetragonal systems pass 65,500 characters.
    EXPECT_GT(longest, 65500u);
    // The four counts add up to 230 + 230 + 674 + 517 = 1651, so each group turned up in exactly
    // one type list.
    EXPECT_EQ(per_type[1], 230);
    EXPECT_EQ(per_type[2], 230);
    EXPECT_EQ(per_type[3], 674);
    EXPECT_EQ(per_type[4], 517);
    EXPECT_EQ(type4_seen, 2 * 517);
}

TEST(MagneticListings, FamilyOf62HasNineOGAndSixteenBNSGroups)
{
    Load();
    struct Case {
        std::string name;
        bool og;
        int groups;
    };
    // A group's BNS or OG label, or its symbol in the other notation, names its family too.
    const Case cases[] = {{"62", true, 9},         {"62", false, 16},      {"Pnma", false, 16},  {"62.448", false, 16},
                          {"62.448", true, 9},     {"62.8.509", true, 9},  {"62.8.509", false, 16},
                          {"9999", true, 0},       {"Qxyz", true, 0},      {"62.4480", false, 0}};
    // The heading repeats the name as it was given, also when nothing is found.
    for (const Case& c : cases) {
        Output_Text out;
        Write_Family(c.name, c.og, out);
        const auto lines = Lines(out.text);
        EXPECT_EQ(lines[1], std::string(c.og ? " List of the OG Family of Magnetic Space Group: " : " List of the BNS Family of Magnetic Space Group: ") + c.name);
        EXPECT_EQ(lines[2], " " + std::string(56, '='));
        int count = 0;
        std::size_t k = 4;
        for (int g = 1; g <= mag::Num_Magnetic_Groups; ++g) {
            const Reference& r = References().at(g);
            // Conversion stops at the first dot, so "62.8.509" and "62.448" both give 62.
            const int family = std::stoi(c.og ? r.og : r.bns);
            // A case that expects no groups skips them all. The cursor then stays at 4, and the
            // final check allows nothing after the heading. "62.4480" shows that a label has to
            // match whole, not just at its start.
            if (family != 62 || c.groups == 0) continue;
            Check_Group_Line(lines[k++], ++count, g, " -> Group Number: ", 42);
            if (r.type == 4) { EXPECT_EQ(Packed(lines[k++].substr(34)), r.trn) << g; }
        }
        EXPECT_EQ(count, c.groups) << c.name;
        EXPECT_EQ(k + 1, lines.size()) << c.name;
    }
}

TEST(MagneticListings, GeneralInformationListsTheSettingAndTheCentrings)
{
    Load();
    // An empty list stands for a group whose text is checked only in part, by the lines after the
    // comparison.
    struct Case {
        const char* group;
        std::vector<std::string> lines;  // after the leading empty line
    };
    const Case cases[] = {
        {"1", {"Setting: a,b,c;0,0,0", "", ""}},
        {"448", {}},  // 54.350: type 4, an anti-centring vector
    };
    for (const Case& c : cases) {
        mag::Magnetic_Space_Group_Type g;
        mag::Set_Magnetic_Group_BNS(c.group, "", g);
        Output_Text out;
        Write_General_Information(g, out);
        const auto lines = Lines(out.text);
        EXPECT_TRUE(lines[0].empty());
        EXPECT_EQ(lines[1].substr(0, 9), "Setting: ");
        if (!c.lines.empty()) {
            // Compares everything after the first line at once, the two empty lines at the end
            // included, so an added centring line would fail.
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.lines) << c.group;
            continue;
        }
        ASSERT_EQ(g.Num_Anti_Centring, 1);
        ASSERT_GE(lines.size(), 5u);
        // The vector stands on the last line but one, because the text goes on with one more line
        // after it.
        EXPECT_EQ(lines[lines.size() - 2].substr(0, 32), "   Anti-centring vector #   1   ") << lines[lines.size() - 2];
    }
}

TEST(MagneticListings, OperatorsCarryTheirPrimeAndTimeReversal)
{
    Load();
    for (const int group : {546, 1651, 448}) {
        mag::Magnetic_Space_Group_Type g;
        mag::Set_Magnetic_Group_BNS(std::to_string(group), "", g);
        ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
        Output_Text out;
        Write_Operators(g, out);
        const auto lines = Lines(out.text);
        const Reference& r = References().at(group);
        EXPECT_EQ(lines[1], " Full List of Symmetry Operators and Symbols of Group: " + std::string(g.BNS_Symbol.trimmed()));
        EXPECT_EQ(lines[2], " " + std::string(66, '='));
        EXPECT_TRUE(lines[3].empty() && lines[4].empty());
        // Five lines come before the operators, then one for each of them, so the line count gives
        // the number of operators.
        ASSERT_EQ(static_cast<int>(lines.size()) - 5, r.ops) << group;
        int primed = 0;
        for (int i = 1; i <= r.ops; ++i) {
            const std::string& l = lines[static_cast<std::size_t>(4 + i)];
            // The number is right-aligned in four places: operator 7 starts with "SymmOp   7: ",
            // which is 6 + 4 + 2 = 12 characters.
            EXPECT_EQ(l.substr(0, 12), "SymmOp" + std::string(4 - std::to_string(i).size(), ' ') + std::to_string(i) + ": ");
            ASSERT_GE(l.size(), 52u) << l;
            EXPECT_EQ(l.substr(44, 8), "Symbol: ") << l;
            const std::string op(text::Trimmed(l.substr(13, 31)));
            // The operator ends with its time reversal, "-1" or " 1", and nothing else is
            // accepted.
            const bool time = op.ends_with(",-1");
            EXPECT_TRUE(time || op.ends_with(", 1")) << l;
            const std::string symbol = l.substr(52);
            const std::size_t blank = symbol.find(' ');
            // The prime belongs to the symbol's first word, directly before the first blank. It
            // has to be there exactly when time is reversed; a symbol without a blank counts as
            // unprimed.
            EXPECT_EQ(time, blank != std::string::npos && blank > 0 && symbol[blank - 1] == '\'') << l;
            primed += time;
        }
        EXPECT_EQ(primed, r.primed) << group;
        // The text ends with the last operator, without a line break after it.
        EXPECT_EQ(out.text.substr(out.text.size() - 2) == "\r\n", false);
    }
}

// The order of the orbit is left open: each printed atom needs a partner among the reference rows,
// wherever that stands.
TEST(MagneticListings, OrbitsAgreeWithSpglibOperators)
{
    Load();
    const auto rows = spintab_test::Fixture_Rows(std::string(BREMTOK_FIXTURES) + "/orbits.txt");
    // The fixture is a sequence of blocks: a head row with the group, position, moment and number
    // of atoms, then one row per atom. The step to the next block is made at the end of the body,
    // because its length comes from the head.
    for (std::size_t r = 0; r < rows.size();) {
        const auto& head = rows[r];
        ASSERT_EQ(head[0], "group");
        const int group = std::stoi(head[1]);
        auto f = [&](int i) { return std::stof(head[static_cast<std::size_t>(i)]); };
        const int n = std::stoi(head[8]);
        mag::Magnetic_Space_Group_Type g;
        mag::Set_Magnetic_Group_BNS(std::to_string(group), "", g);
        Output_Text out;
        Write_Orbit(g, {f(2), f(3), f(4)}, {f(5), f(6), f(7)}, out);
        const auto lines = Lines(out.text);
        EXPECT_EQ(lines[1], "  Equivalent positions and moments of the atom provided in Orbit of an Atom");
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(n) + 5) << group;
        // A reference row can be used once only, so an atom printed twice cannot stand in for a
        // missing one.
        std::vector<bool> matched(static_cast<std::size_t>(n), false);
        for (int i = 0; i < n; ++i) {
            const auto v = spintab_test::Numbers(lines[static_cast<std::size_t>(4 + i)]);
            ASSERT_EQ(v.size(), 7u);
            EXPECT_EQ(v[0], i + 1);
            bool found = false;
            for (int j = 0; j < n && !found; ++j) {
                const auto& w = rows[r + 1 + static_cast<std::size_t>(j)];
                bool same = true;
                for (int c = 0; c < 6; ++c) {
                    double d = v[static_cast<std::size_t>(c + 1)] - std::stod(w[static_cast<std::size_t>(c)]);
                    // Positions are equal when they differ by whole cells: 0.75 and -0.25 give d =
                    // 1, which becomes 0. The moments, from c = 3 on, have to agree as they are.
                    if (c < 3) d -= std::round(d);
                    same = same && std::fabs(d) < 1e-5;
                }
                if (same && !matched[static_cast<std::size_t>(j)]) found = matched[static_cast<std::size_t>(j)] = true;
            }
            EXPECT_TRUE(found) << group << ": " << lines[static_cast<std::size_t>(4 + i)];
        }
        // Past the head row and its n atoms.
        r += 1 + static_cast<std::size_t>(n);
    }
}

}  // namespace
