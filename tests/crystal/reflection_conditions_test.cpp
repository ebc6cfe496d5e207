// Reflection-condition texts and analysis: exact report layouts, the conditions of every
// standard setting against cctbx absences, the gating by the record's texts, and the lines API.
#include "common/space_groups.h"
#include "halvane/crystal/reflection_conditions.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace {

using halvane::reflections::Condition_Texts;
using halvane::reflections::Get_Reflection_Conditions;
using halvane::symmetry::Space_Group_Type;
namespace hr = halvane::reflections;
namespace io = halvane::io;
namespace text = halvane::text;

using bremtok_test::Group;

// The buffer goes in full of 'x', so any character the call leaves unwritten shows up in a
// comparison. Trimmed takes off trailing blanks only: the rows compared in the tests below keep
// their five leading blanks.
std::vector<std::string> Report(const Space_Group_Type& g)
{
    std::vector<std::string> lines(100, std::string(132, 'x'));
    int count = -1;
    Get_Reflection_Conditions(g, count, lines);
    // Three sections, each with four heading lines and at least one row or "no condition" notice:
    // 3 * (4 + 1) = 15.
    EXPECT_GE(count, 15);
    // Lines past the count must come back blanked over their full length, not with the caller's
    // old text.
    for (std::size_t i = static_cast<std::size_t>(count); i < lines.size(); ++i)
        EXPECT_EQ(lines[i], std::string(132, ' ')) << "line " << i + 1;
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(text::Trimmed(lines[i]));
    return out;
}

// The condition line of a row as the lines API returns it.
std::string Row(int row)
{
    // Refills the whole table directly, so an entry that a test replaced cannot leak into the
    // expected rows. The call leaves Condition_Texts_Set as it was.
    hr::Set_Condition_Texts();
    // The number always takes two columns: 7 becomes " 7". With five blanks, '#' and ": " the
    // prefix is ten characters, and the parsers below depend on finding the digits at offsets 6
    // and 7.
    const std::string number = (row < 10 ? " " : "") + std::to_string(row);
    return "     #" + number + ": " + std::string(Condition_Texts[row - 1].trimmed());
}

// With its leading blank this rule is 59 characters long. It belongs to the integral section; the
// zonal and serial sections share the shorter one.
const std::string Dashes58 = " " + std::string(58, '-');
const std::string Dashes51 = " " + std::string(51, '-');
const std::string Integral_Title = "  >>> Integral reflections conditions for centred lattices:";
const std::string Zonal_Title = "  >>> Zonal reflections conditions for glide planes:";
const std::string Serial_Title = "  >>> Serial reflections conditions for screw axes:";

// A report from its three lists of rows, as the lines API gives it.
std::vector<std::string> Expected(const std::vector<int>& integral, const std::vector<int>& zonal,
                                  const std::vector<int>& serial)
{
    std::vector<std::string> out;
    // Appends one section: blank line, title, rule, blank line, then a line per row. An empty list
    // still yields one line, the notice, so a section never has fewer than five lines.
    auto section = [&](const std::string& title, const std::string& rule, const std::vector<int>& rows,
                    const std::string& none) {
        out.insert(out.end(), {"", title, rule, ""});
        for (int r : rows) out.push_back(Row(r));
        if (rows.empty()) out.push_back("      =====>>> no " + none + " reflection condition");
    };
    // The notice for the integral section says "general", not "integral", so the word cannot be
    // derived from the title.
    section(Integral_Title, Dashes58, integral, "general");
    section(Zonal_Title, Dashes51, zonal, "zonal");
    section(Serial_Title, Dashes51, serial, "serial");
    return out;
}

// Recovers the row numbers in report order, skipping titles, rules and notices, which lack the "
// #" start. stoi skips the padding blank, so both " 7" and "12" parse.
std::vector<int> Reported_Rows(const std::vector<std::string>& report)
{
    std::vector<int> rows;
    for (const std::string& line : report)
        if (line.rfind("     #", 0) == 0) rows.push_back(std::stoi(line.substr(6, 2)));
    return rows;
}

TEST(Condition_Texts, FilledOnceByTheReportEntryPoints)
{
    // The direct call fills the table but must not raise the flag; raising it is left to the
    // report entry points.
    hr::Condition_Texts_Set = false;
    hr::Set_Condition_Texts();
    EXPECT_FALSE(hr::Condition_Texts_Set);
    // A table the entry points take as filled is not filled again.
    Condition_Texts[0] = "replaced";
    // With the flag up the report has to use the replaced text. Index 4 is the first row of the
    // integral section, after its four heading lines.
    hr::Condition_Texts_Set = true;
    EXPECT_EQ(Report(Group("-C 2 2"))[4], "     # 1: replaced");
    // Lowering the flag makes the next report refill the table and raise the flag again. This also
    // undoes the replacement, so later tests see the real texts.
    hr::Condition_Texts_Set = false;
    EXPECT_EQ(Report(Group("-C 2 2"))[4], "     # 1: (h k l)    h+k=2n : xy0 centred face (C)");
    EXPECT_TRUE(hr::Condition_Texts_Set);
}

TEST(Condition_Texts, EightyCharactersEachAndFullOnlyForTheQuarterGlides)
{
    hr::Set_Condition_Texts();
    for (int row = 1; row <= hr::Num_Condition_Texts; ++row) {
        const std::string& t = Condition_Texts[row - 1].value;
        ASSERT_EQ(t.size(), 80u) << row;
        // Rows are numbered from 1 and the table from 0, hence the row - 1 in each lookup. These
        // six texts use all 80 characters; every other row must end in at least one blank.
        const bool full = row == 29 || row == 31 || row == 33 || row == 35 || row == 37 || row == 39;
        EXPECT_EQ(text::Len_Trim(t) == 80, full) << row;
        EXPECT_EQ(t[0], '(') << row;
    }
    // Three conditions appear twice in the table under different row numbers, and both copies have
    // to stay identical: 25 with 28, 26 with 32, 27 with 36.
    for (auto [a, b] : {std::pair{25, 28}, {26, 32}, {27, 36}})
        EXPECT_EQ(Condition_Texts[a - 1].value, Condition_Texts[b - 1].value);
    // The two spellings, with and without a blank before "(d)", are part of the exact report text,
    // so unifying them would fail here.
    for (int row : {33, 35, 37, 39}) EXPECT_TRUE(Condition_Texts[row - 1].trimmed().ends_with(" translation(d)"));
    for (int row : {29, 31}) EXPECT_TRUE(Condition_Texts[row - 1].trimmed().ends_with(" translation (d)"));
    EXPECT_EQ(Condition_Texts[4].trimmed(), "(h k l)  h,k,l same parity: all-face centred (F)");
    EXPECT_EQ(Condition_Texts[57].trimmed(), "(0 0 0 l)    l=6n : screw axis // [00l] axis with 5c/6 translation (65)");
}

TEST(Reflection_Conditions, GroupWithoutConditionsGivesFifteenLines)
{
    const std::vector<std::string> expected = {
        "",
        Integral_Title,
        Dashes58,
        "",
        "      =====>>> no general reflection condition",
        "",
        Zonal_Title,
        Dashes51,
        "",
        "      =====>>> no zonal reflection condition",
        "",
        Serial_Title,
        Dashes51,
        "",
        "      =====>>> no serial reflection condition",
    };
    // A centre of symmetry adds no condition, so P 1 and P -1 must give the same report.
    EXPECT_EQ(Report(Group("P 1")), expected);
    EXPECT_EQ(Report(Group("-P 1")), expected);
}

TEST(Reflection_Conditions, WorkedLayouts)
{
    struct Case {
        const char* hall;
        std::vector<int> integral, zonal, serial;
        std::size_t lines;
    };
    // The line totals follow from the lists as 12 heading lines plus, per section, its rows or one
    // notice. For "-F 4 2 3" that is 12 + 4 + 9 + 6 = 31; for "P 61" it is 12 + 1 + 1 + 7 = 21.
    const std::vector<Case> cases = {
        {"-F 4 2 3", {1, 2, 3, 5}, {7, 8, 9, 11, 12, 13, 15, 16, 17}, {40, 41, 44, 45, 48, 49}, 31},
        {"-I 4 2 3", {4}, {9, 13, 17, 25, 26, 27, 28, 30, 32, 34, 36, 38}, {40, 41, 44, 45, 48, 49}, 31},

        {"P 4w", {}, {}, {49, 50, 51}, 17},
        {"P 4c", {}, {}, {49}, 15},
        {"P 61", {}, {}, {52, 53, 54, 55, 56, 57, 58}, 21},
        {"P 6c", {}, {}, {52}, 15},
        {"P 31", {}, {}, {53, 54}, 16},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> report = Report(Group(c.hall));
        EXPECT_EQ(report, Expected(c.integral, c.zonal, c.serial)) << c.hall;
        EXPECT_EQ(report.size(), c.lines) << c.hall;
    }
    EXPECT_EQ(Row(1), "     # 1: (h k l)    h+k=2n : xy0 centred face (C)");
    // P 21/c has no screw axis along c: its 00l condition comes from the c glide.
    EXPECT_EQ(Report(Group("-P 2ybc")).back(),
              "     #48: (0 0 l)      l=2n : no screw axis: from the (010) glide plane with c/2 translation (c)");
    EXPECT_EQ(Row(12), "     #12: (  h  0  l)     l=2n : (010) glide plane with c/2 translation (c)");
}

// Every setting cctbx tabulates, the 230 standard ones among them.
TEST(Reflection_Conditions, EverySettingAgreesWithCctbxAbsences)
{
    std::set<int> standard_numbers;
    for (const std::string& line : bremtok_test::Fixture_Lines("conditions_groups.txt", 530)) {
        // Fields, split at '|': number and standard flag; Hall symbol; system with hexagonal and
        // 6/m flags; number of absent reflections; reported rows; rows that a screw axis gives.
        const std::vector<std::string> f = bremtok_test::Split(line, '|');
        ASSERT_EQ(f.size(), 6u) << line;
        std::istringstream head(f[0]);
        int number = 0, standard = 0;
        head >> number >> standard;
        if (standard == 1) standard_numbers.insert(number);
        // The first character of the field is dropped before trimming, since Trimmed does not
        // remove a leading blank.
        const std::string hall(text::Trimmed(f[1].substr(1)));
        std::istringstream kind(f[2]);
        std::string system;
        int hexagonal = 0, laue6 = 0;
        kind >> system >> hexagonal >> laue6;
        const int absent = std::stoi(f[3]);
        std::vector<int> rows, screws;
        std::istringstream rs(f[4]);
        for (int r; rs >> r;) rows.push_back(r);
        std::istringstream ss(f[5]);
        for (int r; ss >> r;) screws.push_back(r);

        // By its Hall symbol: "A 2" read as a symbol would be the table's A 1 2 1, not cctbx's group.
        const Space_Group_Type g = bremtok_test::Group_From_Hall(hall);
        SCOPED_TRACE(f[0] + hall);
        // The record's texts decide which conditions are tested: they must be cctbx's.
        EXPECT_EQ(g.Crystal_System.trimmed(), system);
        EXPECT_EQ(g.Lattice_Symbol[0] == 'h', hexagonal == 1);
        EXPECT_EQ(g.Laue_Class.trimmed().starts_with("6/m"), laue6 == 1);
        // Counts absences over the 13 * 13 * 13 = 2197 index triples of the cube. This checks the
        // absence test itself, apart from the report built below.
        int n = 0;
        for (int h = -6; h <= 6; ++h)
            for (int k = -6; k <= 6; ++k)
                for (int l = -6; l <= 6; ++l) n += hr::Is_Hkl_Absent_I({h, k, l}, g) ? 1 : 0;
        EXPECT_EQ(n, absent);

        const std::vector<std::string> report = Report(g);
        EXPECT_EQ(Reported_Rows(report), rows);
        std::vector<int> integral, zonal, serial;
        // Row numbers fix the section: 1 to 6 integral, 7 to 39 zonal, 40 and up serial.
        for (int r : rows) (r <= 6 ? integral : r <= 39 ? zonal : serial).push_back(r);
        // A serial row that no screw axis of the group gives (cctbx's screw rows) names a
        // centring or glide plane the report lists instead of a screw axis.
        std::vector<std::string> expected = Expected(integral, zonal, serial);
        for (std::string& l : expected) {
            if (l.rfind("     #", 0) != 0) continue;
            const int r = std::stoi(l.substr(6, 2));
            // Only serial rows without a screw axis behind them need the special wording; the rest
            // must match the table text as it stands.
            if (r < 40 || std::find(screws.begin(), screws.end(), r) != screws.end()) continue;
            // The first nine characters, such as "     #48:", identify the row whatever its
            // description says.
            const auto at = std::find_if(report.begin(), report.end(), [&](const std::string& x) { return x.rfind(l.substr(0, 9), 0) == 0; });
            ASSERT_NE(at, report.end()) << l;
            // Keeps the condition up to and including " : " and swaps the description. The row
            // number's own colon has no blank before it, so the search finds the separator inside
            // the text.
            const std::string prefix = l.substr(0, l.find(" : ") + 3) + "no screw axis: from the ";
            ASSERT_EQ(at->rfind(prefix, 0), 0u) << *at;
            const std::string cause = at->substr(prefix.size());
            // The cause quoted must be the complete description of an integral or zonal row
            // expected for this same group, not just any plane or centring.
            EXPECT_TRUE(std::any_of(integral.begin(), integral.end(), [&](int c) { return Row(c).ends_with(" : " + cause); }) ||
                        std::any_of(zonal.begin(), zonal.end(), [&](int c) { return Row(c).ends_with(" : " + cause); }))
                << *at;
            // Once its parts are checked, the reported line replaces the expected one, so the
            // comparison of whole reports below still covers order, headings and all other rows.
            l = *at;
        }
        EXPECT_EQ(report, expected);
    }
    // A set of 230 distinct integers whose smallest is 1 and largest 230 holds each number in
    // between, so no space group lacks a standard setting.
    EXPECT_EQ(standard_numbers.size(), 230u);
    EXPECT_EQ(*standard_numbers.begin(), 1);
    EXPECT_EQ(*standard_numbers.rbegin(), 230);
}

TEST(Reflection_Conditions, HexagonalTestsFollowTheLatticeSymbolAndLaueClass)
{
    Space_Group_Type g = Group("P 61");
    // The operators stay those of 6_1 while the texts change. Without a 6/m class rows 55 to 58
    // disappear; without the 'h' lattice symbol the remaining hexagonal rows go too.
    g.Laue_Class = "-3";
    EXPECT_EQ(Reported_Rows(Report(g)), (std::vector<int>{52, 53, 54}));
    g.Lattice_Symbol = "P";
    EXPECT_TRUE(Reported_Rows(Report(g)).empty());
    // Hexagonal-index trials on a record whose system names no family of its own.
    g = Group("P 3 -2\"c");
    g.Crystal_System = "Whatever";
    EXPECT_EQ(Reported_Rows(Report(g)), (std::vector<int>{19, 20, 21, 52}));
    // A system text counts by its leading word only.
    g = Group("-P 2ybc");
    g.Crystal_System = "Monoclinic?";
    EXPECT_EQ(Reported_Rows(Report(g)), (std::vector<int>{12, 44, 48}));
    // The match is case-sensitive: in lower case the system is not recognised and no row is
    // reported.
    g.Crystal_System = "monoclinic";
    EXPECT_TRUE(Reported_Rows(Report(g)).empty());
}

// Binary mode keeps the bytes as written, which matters where trailing blanks are compared.
std::string Read_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Reflection_Conditions, UnitReportKeepsTrailingBlanks)
{
    const std::string path = bremtok_test::Temp_Dir() + "/conditions_report.txt";
    int u = 0;
    halvane::strings::Get_Free_Unit(u);
    ASSERT_EQ(io::Open_Unit(u, path, {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    hr::Write_Reflection_Conditions(Group("-P 4bc 2bc 3"), u);  // P n -3 m
    // The unit is closed before the file is read back, so buffered output has reached it.
    io::Close_Unit(u);
    const std::string bytes = Read_File(path);
    std::remove(path.c_str());

    std::vector<std::string> records;
    std::istringstream in(bytes);
    for (std::string r; std::getline(in, r);) records.push_back(r);
    std::vector<std::string> expected = Expected({}, {9, 13, 17}, {40, 41, 44, 45, 48, 49});
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A row is written at its full width, ten characters of prefix plus 80 of text. Blank
        // lines go out as two blanks, and titles, rules and notices without padding.
        if (records[i].rfind("     #", 0) == 0)
            EXPECT_EQ(records[i], expected[i] + std::string(90 - expected[i].size(), ' '));
        else if (expected[i].empty())
            EXPECT_EQ(records[i], "  ");
        else
            EXPECT_EQ(records[i], expected[i]);
    }
}

TEST(Reflection_Conditions, FullWidthTextsLeaveNoTrailingBlank)
{
    const std::vector<std::string> ia3d = Report(Group("-I 4bd 2c 3"));  // I a -3 d
    const std::vector<int> rows = Reported_Rows(ia3d);
    for (int r : {29, 31, 33, 35, 37, 39}) EXPECT_NE(std::find(rows.begin(), rows.end(), r), rows.end()) << r;
    for (const std::string& line : ia3d)
        if (line.rfind("     #", 0) == 0) {
            const int r = std::stoi(line.substr(6, 2));
            const bool full = r == 29 || r == 31 || r == 33 || r == 35 || r == 37 || r == 39;
            // A trimmed row reaches 90 characters only if its text fills all 80; any other row
            // must come out shorter.
            EXPECT_EQ(line.size() == 90, full) << line;
        }
}

TEST(Reflection_Conditions, NoUnitWritesNothing)
{
    // The group is built before the capture starts, so only the four Write calls can add to the
    // captured text.
    const Space_Group_Type g = Group("-F 4 2 3");
    bremtok_test::Console_Capture console;
    hr::Write_Reflection_Conditions(g);
    hr::Write_Integral_Conditions(g);
    hr::Write_Zonal_Conditions(g);
    hr::Write_Serial_Conditions(g);
    EXPECT_EQ(console.text(), "");
}

TEST(Reflection_Conditions, LinesTakeTheCallersLength)
{
    const Space_Group_Type g = Group("-P 2ybc");
    // Each string's own size is its line length: text is cut or padded to 30 here and to 5 in the
    // last one. The count is 12 headings + 1 notice + 1 zonal row + 2 serial rows = 16.
    std::vector<std::string> lines(20, std::string(30, 'x'));
    lines[19] = std::string(5, 'y');
    int count = 0;
    Get_Reflection_Conditions(g, count, lines);
    ASSERT_EQ(count, 16);
    EXPECT_EQ(lines[1], std::string("  >>> Integral reflections con"));
    EXPECT_EQ(lines[4], "      =====>>> no general refl");
    // Index 9 is the first zonal row: five integral lines, then four heading lines.
    EXPECT_EQ(lines[9], "     #12: (  h  0  l)     l=2n");
    EXPECT_EQ(lines[0], std::string(30, ' '));
    EXPECT_EQ(lines[19], std::string(5, ' '));
}

TEST(Reflection_Conditions, ShortListKeepsWhatFitsAndSaysSo)
{
    const Space_Group_Type g = Group("-F 4 2 3");
    hr::Clear_Reflection_Error();
    // The full report has 31 lines. Ten hold the integral heading (0 to 3), rows 1, 2, 3 and 5 (4
    // to 7), a blank line and the zonal title.
    std::vector<std::string> lines(10, std::string(100, ' '));
    int count = 0;
    Get_Reflection_Conditions(g, count, lines);
    EXPECT_EQ(count, 10);
    EXPECT_TRUE(hr::Reflection_Error);
    EXPECT_EQ(text::Trimmed(lines[7]), Row(5));
    EXPECT_EQ(text::Trimmed(lines[9]), Zonal_Title);
    hr::Clear_Reflection_Error();

    // The boundary case: a list of exactly the needed length is no error. The error state is
    // cleared beforehand, as the flag would otherwise still be up from the short list.
    std::vector<std::string> exact(31, std::string(100, ' '));
    Get_Reflection_Conditions(g, count, exact);
    EXPECT_EQ(count, 31);
    EXPECT_FALSE(hr::Reflection_Error);
    Get_Reflection_Conditions(g, count, std::span<std::string>{});
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(hr::Reflection_Error);
    hr::Clear_Reflection_Error();
}

// Names are sorted because readdir promises no order. A directory that cannot be opened gives an
// empty list.
std::vector<std::string> Directory_Entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Reflection_Conditions, LinesNeverTouchTheCurrentDirectory)
{
    const std::string dir = bremtok_test::Temp_Dir() + "/conditions_cwd";
    // Leftovers of an earlier run would otherwise appear in the directory listing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream user(dir + "/search_extin_xyx.tmp");
        user << "a user's file\n";
    }
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::vector<std::string> lines(100, std::string(132, ' '));
    int count = 0;
    Get_Reflection_Conditions(Group("-I 4 2 3"), count, lines);
    // The working directory belongs to the whole process, so it is restored before the results are
    // checked and the directory is deleted.
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(count, 31);
    EXPECT_EQ(Directory_Entries(dir), std::vector<std::string>{"search_extin_xyx.tmp"});
    EXPECT_EQ(Read_File(dir + "/search_extin_xyx.tmp"), "a user's file\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
