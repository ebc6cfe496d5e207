// Sgprobe's space-group test: the accepted groups and absence counts against cctbx's absences,
// the powder peak counts against cctbx's reflection sets, and the rules of the test.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "halvane/symmetry/spacegroup_table.h"
#include "sgprobe_session.h"
#include "tools/sgprobe/reflection_files.h"
#include "tools/sgprobe/space_group_test.h"

namespace {

using namespace bremtok::sgprobe;
using sgprobe_test::Fixture_Lines;
using sgprobe_test::Fixture_Rows;
namespace symtab = halvane::symtab;

struct Probe_Run {
    Sgprobe_Settings s;
    Reflection_Data d;
    Test_Output out;
};

Probe_Run Probe(const std::vector<std::string>& lines, Sgprobe_Settings s)
{
    symtab::Load_SpaceGroup_Table();
    Probe_Run r{s, {}, {}};
    EXPECT_EQ(Read_Reflections(lines, "f", r.s, r.d), "");
    std::string name;
    r.out = Probe_Space_Groups(r.s, r.d, name);
    return r;
}

Sgprobe_Settings Job(const char* file, char system)
{
    Sgprobe_Settings s;
    s.Hkl_File = file;
    s.Syst_Letter = system;
    s.Cent_Answer = 'Y';
    return s;
}

Sgprobe_Settings Monoclinic() { return Job("p21c_fixed.hkl", 'M'); }
Sgprobe_Settings Orthorhombic() { return Job("pnma_weak.hkl", 'O'); }

// The rows of a listing's table, after its third heading line: the possible groups, or the
// rejected ones of the table that begins with the heading given.
std::vector<std::string> Table_Rows(const std::vector<std::string>& listing, std::string_view heading = {})
{
    std::vector<std::string> v;
    bool in = heading.empty();
    int dashes = 0;
    for (const std::string& l : listing) {
        if (!in && l.starts_with(heading)) in = true;
        if (!in) continue;
        if (dashes >= 2 && l.empty()) break;  // the next table follows
        if (dashes >= 2 && l.rfind("     ----", 0) != 0) v.push_back(l);
        if (l.rfind("     -------", 0) == 0) ++dashes;
    }
    return v;
}

std::vector<std::string> Group_Lines(const std::vector<std::string>& listing) { return Table_Rows(listing); }
std::vector<std::string> Rejected_Lines(const std::vector<std::string>& listing)
{
    return Table_Rows(listing, " => LIST OF REJECTED SPACE GROUPS");
}

TEST(Sgprobe_Probe, MonoclinicGroupsEqualCctbxAbsences)
{
    const Probe_Run r = Probe(Fixture_Lines("p21c_fixed.hkl"), Monoclinic());
    // The first row of each IT number that cctbx does not reject, with its count.
    std::map<int, int> expected;
    std::vector<int> first_rows;
    for (const auto& row : Fixture_Rows("monoclinic_absences.txt")) {
        const int it = std::stoi(row[1]);
        ASSERT_EQ(symtab::SpaceGroup_Row(std::stoul(row[0])).IT_Number, it);
        if (row[3] == "0" && !expected.count(it)) {
            expected[it] = std::stoi(row[4]);
            first_rows.push_back(std::stoi(row[0]));
        }
    }
    ASSERT_EQ(Fixture_Rows("monoclinic_absences.txt").size(), 148u);
    EXPECT_TRUE(expected.count(14) && expected.count(4));
    std::map<int, int> got;
    std::vector<int> rows;
    for (const Possible_Group& g : r.out.Groups) {
        got[symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry)).IT_Number] = g.Absences;
        rows.push_back(g.Entry);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(rows, first_rows);

    // Listed with the most absences first, each line 74 characters.
    const std::vector<std::string> lines = Group_Lines(r.out.Listing);
    ASSERT_EQ(lines.size(), expected.size());
    int last = 1 << 30;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.size(), 74u);
        const int absences = std::stoi(l.substr(66));
        EXPECT_LE(absences, last);
        last = absences;
        EXPECT_EQ(absences, expected.at(std::stoi(l.substr(0, 10))));
    }
    EXPECT_EQ(lines.front(), "        14                   P 1 21/c 1            -P 2ybc              41");
    EXPECT_EQ(r.out.Info.back(), lines.back());
}

// A P n m a crystal with weak reflections of its absent classes, above the threshold but weak
// against their sigmas: P n m a stays, and each rejected group's row gives the number of good
// reflections above the threshold that it forbids and the weakest five, as cctbx's absences say.
TEST(Sgprobe_Probe, WeakAbsentReflectionsAboveTheThresholdAgreeWithCctbx)
{
    const Probe_Run r = Probe(Fixture_Lines("pnma_weak.hkl"), Orthorhombic());
    std::map<int, int> accepted;
    std::map<int, std::pair<int, std::string>> rejected;
    std::set<int> accepted_numbers;
    const auto rows = Fixture_Rows("orthorhombic_absences.txt");
    for (const auto& row : rows)
        if (row[3] == "0") accepted_numbers.insert(std::stoi(row[1]));
    for (const auto& row : rows) {
        const int entry = std::stoi(row[0]), it = std::stoi(row[1]);
        ASSERT_EQ(symtab::SpaceGroup_Row(static_cast<std::size_t>(entry)).IT_Number, it);
        if (row[3] == "0" && !accepted.count(it)) accepted[it] = std::stoi(row[4]);
        if (row[3] == "1" && !accepted_numbers.count(it)) rejected[entry] = {std::stoi(row[5]), row[6]};
    }
    EXPECT_TRUE(accepted.count(62));
    std::map<int, int> got;
    for (const Possible_Group& g : r.out.Groups) got[symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry)).IT_Number] = g.Absences;
    EXPECT_EQ(got, accepted);
    // Each rejected row: its count and its weakest reflections, the weakest first.
    std::map<int, std::pair<int, std::string>> listed;
    for (const Rejected_Group& g : r.out.Rejected) {
        std::string weakest;
        for (const int i : g.Weakest) {
            const auto& h = r.d.Hkl[static_cast<std::size_t>(i)];
            weakest += (weakest.empty() ? "" : ";") + std::to_string(h[0]) + "," + std::to_string(h[1]) + "," + std::to_string(h[2]);
        }
        listed[g.Entry] = {g.Forbidden, weakest};
    }
    EXPECT_EQ(listed, rejected);
    const std::vector<std::string> lines = Rejected_Lines(r.out.Listing);
    ASSERT_EQ(lines.size(), rejected.size());
    const Rejected_Group& first = r.out.Rejected.front();
    const auto& h = r.d.Hkl[static_cast<std::size_t>(first.Weakest[0])];
    EXPECT_NE(lines.front().find(std::to_string(h[0]) + " " + std::to_string(h[1]) + " " + std::to_string(h[2]) + ": "), std::string::npos)
        << lines.front();
    EXPECT_EQ(std::stoi(lines.front().substr(66, 8)), first.Forbidden) << lines.front();
}

TEST(Sgprobe_Probe, ListingHeaderAndSummary)
{
    const Probe_Run r = Probe(Fixture_Lines("p21c_fixed.hkl"), Monoclinic());
    const auto& l = r.out.Listing;
    EXPECT_EQ(l[0], "   ----------------------------------------------------------------------- ");
    EXPECT_EQ(l[5].size(), 75u);
    EXPECT_TRUE(l[5].ends_with("(version 0.01, based on Halvane)"));
    EXPECT_EQ(l[9], "                Input hkl-file      : p21c_fixed.hkl");
    EXPECT_EQ(l[10], "                Crystal System      : Monoclinic  ");
    EXPECT_EQ(l[11], "                Check centred cells?: Y");
    EXPECT_EQ(l[12], "                Threshold in %      :     3.00");
    EXPECT_EQ(l[17], "       h   k   l   Intensity       Sigma    Goodness(1: good) ");
    EXPECT_EQ(l[18], "      -5   0   1      0.0000      1.0000   0");
    const auto at = std::find(l.begin(), l.end(), "    Number of Space Group tested: 148");
    ASSERT_NE(at, l.end());
    EXPECT_EQ(*(at + 2), " => LIST OF POSSIBLE SPACE GROUPS, a total of   8 groups are possible");
    // The threshold field now holds the absolute threshold, 3 % of the largest intensity.
    EXPECT_FLOAT_EQ(r.s.Thre_Percent, 0.03f * r.d.I_Max);
    // The window gets the conditions, the summary and the groups, not the reflections.
    EXPECT_EQ(r.out.Info.front(), "    ");
    EXPECT_EQ(std::count(r.out.Info.begin(), r.out.Info.end(), l[18]), 0);
    EXPECT_EQ(r.out.Info.back(), Group_Lines(l).back());
}

TEST(Sgprobe_Probe, PowderPeaksEqualCctbx)
{
    Sgprobe_Settings s = Monoclinic();
    s.Powder_Data = true;
    s.Wavelength = 1.5406f;
    s.Ang_Max = 50.0f;
    s.Dfwh = 1.5f;
    s.Cell_Par = {7.134f, 9.271f, 11.482f, 90.0f, 104.37f, 90.0f};
    const Probe_Run r = Probe(Fixture_Lines("p21c_powder.hkl"), s);
    EXPECT_EQ(r.s.Title.substr(0, 7), "Pattern");
    std::map<int, int> peaks;
    for (const auto& row : Fixture_Rows("powder_peaks.txt")) peaks[std::stoi(row[0])] = std::stoi(row[3]);
    ASSERT_FALSE(r.out.Groups.empty());
    int compared = 0, p_max = 0;
    for (const Possible_Group& g : r.out.Groups) {
        p_max = std::max(p_max, g.Peaks);
        if (!peaks.count(g.Entry)) continue;  // another unique axis than the cell's
        SCOPED_TRACE(g.Entry);
        EXPECT_EQ(g.Peaks, peaks.at(g.Entry));
        ++compared;
    }
    EXPECT_GE(compared, 5);
    // Ascending peak counts: the largest merit first, 1.00 last.
    const std::vector<std::string> lines = Group_Lines(r.out.Listing);
    ASSERT_EQ(lines.size(), r.out.Groups.size());
    float last = 1e30f;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Possible_Group& g = r.out.Groups[static_cast<std::size_t>(r.out.Order[k] - 1)];
        const float merit = std::stof(lines[k].substr(66));
        EXPECT_NEAR(merit, static_cast<float>(p_max) / static_cast<float>(g.Peaks), 0.005f);
        EXPECT_LE(merit, last);
        last = merit;
    }
    EXPECT_EQ(lines.back().substr(66), "    1.00");
    EXPECT_NE(std::find(r.out.Listing.begin(), r.out.Listing.end(),
                        "                Maximum angle       :  50.0000"), r.out.Listing.end());
}

TEST(Sgprobe_Probe, PowderMeritNeedsWavelengthAndCell)
{
    for (const float w : {0.0f, -1.0f, 1.5406f}) {
        Sgprobe_Settings s = Monoclinic();
        s.Powder_Data = true;
        s.Wavelength = w;
        s.Ang_Max = 50.0f;
        if (w > 0) s.Cell_Par = {};
        else s.Cell_Par = {7.134f, 9.271f, 11.482f, 90.0f, 104.37f, 90.0f};
        const Probe_Run r = Probe(Fixture_Lines("p21c_powder.hkl"), s);
        EXPECT_FALSE(r.out.Error.empty());
        EXPECT_TRUE(Group_Lines(r.out.Listing).empty());
        EXPECT_EQ(r.out.Listing.back(), " => " + r.out.Error);
    }
}

std::vector<std::string> Single(const std::vector<std::string>& rows)
{
    return rows;
}

TEST(Sgprobe_Probe, Rules)
{
    // Five good reflections; 0 1 0 (k odd) is good and observed: every 21 along b is rejected.
    const std::vector<std::string> base = {"   1   0   0  100.00    1.00", "   0   1   0  100.00    1.00",
                                           "   1   1   0  100.00    1.00", "   0   0   1  100.00    1.00",
                                           "   1   1   1  100.00    1.00"};
    Sgprobe_Settings s = Monoclinic();
    Probe_Run r = Probe(Single(base), s);
    std::set<std::string> symbols;
    for (const Possible_Group& g : r.out.Groups)
        symbols.insert(std::string(halvane::text::Trimmed(symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry)).HM_Symbol.value)));
    EXPECT_TRUE(symbols.count("P 1 2 1"));
    for (const std::string& hm : symbols) EXPECT_EQ(hm.find("1 21"), std::string::npos) << hm;

    // Without the centring box only P groups are tested.
    s.Cent_Answer = 'N';
    s.Check_Centred = false;
    r = Probe(Single(base), s);
    for (const Possible_Group& g : r.out.Groups)
        EXPECT_EQ(halvane::text::Adjust_Left(symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry)).HM_Symbol.value)[0], 'P');

    // A reflection at the threshold neither rejects nor counts: 0 1 0 at 3 % of 100.
    std::vector<std::string> at = base;
    at[1] = "   0   1   0    3.00    0.10";
    s = Monoclinic();
    r = Probe(Single(at), s);
    bool p21 = false;
    for (const Possible_Group& g : r.out.Groups)
        if (symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry)).IT_Number == 4) {
            p21 = true;
            EXPECT_EQ(g.Absences, 0);
        }
    EXPECT_TRUE(p21);

    // A threshold of 0 rejects every group forbidding a good reflection.
    at[1] = "   0   1   0    0.50    0.10";
    s.Thre_Percent = 0.0f;
    r = Probe(Single(at), s);
    for (const Possible_Group& g : r.out.Groups) EXPECT_NE(symtab::SpaceGroup_Row(static_cast<std::size_t>(g.Entry)).IT_Number, 4);

    // Cubic: 59 rows tested; an unknown system tests none and keeps the last name.
    s = Monoclinic();
    s.Syst_Letter = 'C';
    r = Probe(Single(base), s);
    EXPECT_NE(std::find(r.out.Listing.begin(), r.out.Listing.end(), "    Number of Space Group tested:  59"),
              r.out.Listing.end());
    s.Syst_Letter = ' ';
    Reflection_Data d;
    Read_Reflections(base, "f", s, d);
    std::string name = "Cubic";
    const Test_Output none = Probe_Space_Groups(s, d, name);
    EXPECT_TRUE(none.Groups.empty());
    EXPECT_EQ(none.Listing[10], "                Crystal System      : Cubic       ");
    EXPECT_NE(std::find(none.Listing.begin(), none.Listing.end(), "    Number of Space Group tested:   0"),
              none.Listing.end());
    EXPECT_TRUE(Group_Lines(none.Listing).empty());
}

TEST(Sgprobe_Probe, TooFewGoodReflections)
{
    Sgprobe_Settings s = Monoclinic();
    Probe_Run r = Probe({"   1   0   0    1.00    1.00", "   0   1   0  100.00    1.00"}, s);
    EXPECT_EQ(r.out.N_Good, 1);
    EXPECT_EQ(r.out.Stop, "Too few GOOD reflections! \r\nHumm..., re-measure your crystal!");
    EXPECT_TRUE(r.out.Groups.empty());
    s.Powder_Data = true;
    r = Probe(bremtok_test::Lines_Of("Pattern\n5\n1 0 0 2 10 1 10 1\n0 1 0 2 20 1 11 1\n0 0 1 2 30 1 12 1\n"
                                     "1 1 0 2 40 1 13 1\n1 0 1 2 50 1 14 1\n"), s);
    EXPECT_EQ(r.out.Stop, "Too few GOOD reflections! \r\n... diminish de value of DFW, now DFW=   1.5000");
    // The first is good and the last is not listed.
    EXPECT_EQ(r.out.N_Good, 1);
    EXPECT_EQ(std::count_if(r.out.Listing.begin(), r.out.Listing.end(),
                            [](const std::string& l) { return l.size() == 68 && l.rfind("    ", 0) == 0; }), 4);
}

TEST(Sgprobe_Probe, ListedSymbols)
{
    EXPECT_EQ(Listed_Symbol("P N M A"), "P n m a     ");
    EXPECT_EQ(Listed_Symbol("P 1 21/C 1"), "P 1 21/c 1  ");
    EXPECT_EQ(Listed_Symbol("  C 2/M"), "C 2/m       ");
}

}  // namespace
