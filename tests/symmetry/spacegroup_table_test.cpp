// The space-group setting table: lifecycle, row content against the checked fixture, the
// readers' keys and the classification codes.
#include "halvane/symmetry/spacegroup_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "halvane/base/fixed_text.h"
#include "symop_fixtures.h"

using namespace halvane;
using namespace halvane::symtab;

namespace {

// The length and the blanks stay as they are, so padded fields can be compared after the
// conversion.
std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u) c = text::To_Upper(c);
    return u;
}

// The readers' keys: first matching row from row 1, 0 when none.
std::size_t Key_Number(int n)
{
    // The result is a row number counted from 1, as SpaceGroup_Row takes it, which leaves 0 free
    // for "not found".
    for (std::size_t i = 0; i < SpaceGroup_Table.size(); ++i)
        if (SpaceGroup_Table[i].IT_Number == n) return i + 1;
    return 0;
}

// Leading blanks and case do not matter, but blanks inside the symbol do: "  p 21/c" finds a row
// and "P21/C" does not.
std::size_t Key_Symbol(std::string_view s)
{
    // Padding to 12 also cuts longer text, so "P 42/N B C:1 and more" is looked up as its first 12
    // characters.
    const std::string u = text::Pad(Upper(text::Adjust_Left(s)), 12);
    for (std::size_t i = 0; i < SpaceGroup_Table.size(); ++i)
        if (text::Equal(SpaceGroup_Table[i].HM_Symbol.str(), u)) return i + 1;
    return 0;
}

// Hall symbols are stored with lower-case letters, as in "-P 2ybc", so both sides are converted
// before the comparison. Unlike the symbol key, this one does not drop leading blanks.
std::size_t Key_Hall(std::string_view s)
{
    const std::string u = text::Pad(Upper(s), 16);
    for (std::size_t i = 0; i < SpaceGroup_Table.size(); ++i)
        if (Upper(SpaceGroup_Table[i].Hall_Symbol.str()) == u) return i + 1;
    return 0;
}

// Loads the table before each test that uses it. Loading also rewrites the rows, so a change made
// by an earlier test in the same process does not carry over.
struct SpacegroupTableLoaded : ::testing::Test {
    void SetUp() override { Load_SpaceGroup_Table(); }
};

}  // namespace

TEST(SpaceGroupTable, LoadKeepsOneAllocationAndRemoveFrees)
{
    // The test starts from an empty table, whatever ran before it in the same process.
    Deallocate_SpaceGroup_Table();
    EXPECT_FALSE(SpaceGroup_Table_Allocated());
    Deallocate_SpaceGroup_Table();  // nothing to free
    EXPECT_FALSE(SpaceGroup_Table_Allocated());

    Load_SpaceGroup_Table();
    ASSERT_EQ(SpaceGroup_Table.size(), Num_SpaceGroup_Rows);
    // The address and the row reference are kept to show that a second load fills the same
    // storage. Code that holds a reference to a row relies on this.
    const SpaceGroup_Entry_Type* storage = SpaceGroup_Table.data();
    const SpaceGroup_Entry_Type& row14 = SpaceGroup_Row(14);
    // This is a copy of the rows, so it outlives both the change below and the deallocation.
    const std::vector<SpaceGroup_Entry_Type> first = SpaceGroup_Table;
    // A load that returned early on a filled table would leave this text in place.
    SpaceGroup_Table[0].HM_Symbol = "spoiled";
    Load_SpaceGroup_Table();
    EXPECT_EQ(SpaceGroup_Table.data(), storage);
    EXPECT_EQ(&SpaceGroup_Row(14), &row14);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(SpaceGroup_Table[i].HM_Symbol.str(), first[i].HM_Symbol.str());
        EXPECT_EQ(SpaceGroup_Table[i].Asu_Limits, first[i].Asu_Limits);
    }

    Deallocate_SpaceGroup_Table();
    EXPECT_FALSE(SpaceGroup_Table_Allocated());
    // With the table gone, asking for a row must throw and not return a reference to freed
    // storage.
    EXPECT_THROW(SpaceGroup_Row(1), std::out_of_range);
    Load_SpaceGroup_Table();
    ASSERT_EQ(SpaceGroup_Table.size(), Num_SpaceGroup_Rows);
    EXPECT_EQ(SpaceGroup_Row(1).HM_Symbol.str(), first[0].HM_Symbol.str());
    // Row 612 is the last one. Row numbers start at 1 and vector indices at 0, hence 611.
    EXPECT_EQ(SpaceGroup_Row(612).Hall_Symbol.str(), first[611].Hall_Symbol.str());
}

// Each row equals the row that the fixture script checked: cctbx built the row's Hall symbol
// into a group of the row's number, point-group order and centring, read its HM symbol into
// the same group where it can, and spglib gave the Hall symbol of the row's setting.
TEST_F(SpacegroupTableLoaded, EveryRowIsTheCheckedRow)
{
    const auto fixture = symtest::Read_Setting_Rows();
    // The loop indexes the table by fixture row, so the two lengths must agree first.
    ASSERT_EQ(fixture.size(), Num_SpaceGroup_Rows);
    int from_spglib = 0;
    for (std::size_t i = 0; i < fixture.size(); ++i) {
        const auto& f = fixture[i];
        const SpaceGroup_Entry_Type& e = SpaceGroup_Table[i];
        SCOPED_TRACE("row " + f[0] + " " + f[2]);
        ASSERT_EQ(f.size(), 12u);
        EXPECT_EQ(std::stoul(f[0]), i + 1);
        EXPECT_EQ(e.IT_Number, std::stoi(f[1]));
        // The str() of a field has its full width with trailing blanks, so the fixture text is
        // padded to match: 12 for the symbol, 16 for the Hall symbol and 5 for the setting code.
        EXPECT_EQ(e.HM_Symbol.str(), text::Pad(f[2], 12));
        EXPECT_EQ(e.Hall_Symbol.str(), text::Pad(f[3], 16));
        EXPECT_EQ(e.Setting_Code.str(), text::Pad(f[4], 5));
        // A "-" marks a row without a spglib counterpart, and the comparison is skipped.
        if (f[5] != "-") {
            ++from_spglib;
            EXPECT_EQ(e.Hall_Symbol.str(), text::Pad(f[5], 16));
        }
        EXPECT_EQ(f[6], f[1]);  // cctbx's number of the Hall group
        // These columns hold verdicts stored in the fixture. The two fields here fail on one word
        // alone, so other entries pass, while the last one must read "ok".
        EXPECT_NE(f[9], "WRONG");
        EXPECT_NE(f[10], "differs");
        EXPECT_EQ(f[11], "ok");
    }
    // The exact count keeps the "-" entries from spreading unnoticed: 612 - 530 = 82 rows have no
    // spglib symbol.
    EXPECT_EQ(from_spglib, 530);
}

TEST_F(SpacegroupTableLoaded, SymbolsAreUpperCaseAndFitTheirFields)
{
    for (const SpaceGroup_Entry_Type& e : SpaceGroup_Table) {
        // Key_Symbol converts its argument but takes the stored symbol as it is, so the table
        // itself has to be in upper case.
        EXPECT_EQ(e.HM_Symbol.str(), Upper(e.HM_Symbol.str()));
        // Key_Symbol also drops leading blanks from its argument, so a stored symbol that began
        // with one could not be found.
        EXPECT_NE(e.HM_Symbol[0], ' ');
        EXPECT_NE(e.Hall_Symbol[0], ' ');
        // Index gives 0 when the text is not found. The symbol is trimmed first, because the
        // padding would otherwise count as a double blank.
        EXPECT_EQ(text::Index(e.HM_Symbol.trimmed(), "  "), 0u) << e.HM_Symbol.str();
    }
    // These symbols fill the field to its last character, so a field one character shorter would
    // lose the origin digit.
    for (const char* full : {"P 42/N B C:1", "P 42/N N M:1", "P 42/N M C:1", "P 42/N C M:1",
                             "I 41/A M D:1", "I 41/A C D:1"})
        EXPECT_EQ(SpaceGroup_Row(Key_Symbol(full)).HM_Symbol.len_trim(), 12u) << full;
}

TEST_F(SpacegroupTableLoaded, FixedPositionsAndCrystalSystems)
{
    // Rows 111 and 113 carry the same symbol on purpose. The key tests below depend on the lower
    // one being found.
    const std::map<std::size_t, std::string> fixed = {
        {1, "P 1"}, {111, "P 1 2/C 1"}, {113, "P 1 2/C 1"}, {125, "P 1 21/C 1"}, {126, "P 21/C"},
        {211, "P N M 21"}, {213, "P 21 N M"}, {215, "P M 21 N"}, {375, "B B M B"},
        {429, "C 4 2 21"}, {457, "C -4 B 2"}, {463, "F -4 D 2"}, {612, "I A 3 D"}};
    for (const auto& [pos, hm] : fixed) EXPECT_EQ(SpaceGroup_Row(pos).HM_Symbol.trimmed(), hm) << pos;
    EXPECT_EQ(SpaceGroup_Row(1).Hall_Symbol.trimmed(), "P 1");
    EXPECT_EQ(SpaceGroup_Row(612).Hall_Symbol.trimmed(), "-I 4bd 2c 3");

    // Both ends of a row range belong to it, as the loop and the step to the next range below
    // assume.
    struct System { Row_Range rows; int first_it, last_it; };
    const System systems[] = {{Triclinic_Rows, 1, 2}, {Monoclinic_Rows, 3, 15}, {Orthorhombic_Rows, 16, 74},
                              {Tetragonal_Rows, 75, 142}, {Trigonal_Rows, 143, 167},
                              {Hexagonal_Rows, 168, 194}, {Cubic_Rows, 195, 230}};
    // Each range must start right behind the previous one, so the seven ranges cover the table
    // without gaps or overlaps and end at row 612.
    std::size_t next = 1;
    // Kept across the systems, so the order is also checked where one range meets the next.
    int last = 0;
    for (const System& s : systems) {
        EXPECT_EQ(s.rows.first, next);
        for (std::size_t p = s.rows.first; p <= s.rows.last; ++p) {
            const int it = SpaceGroup_Row(p).IT_Number;
            EXPECT_GE(it, s.first_it) << p;
            EXPECT_LE(it, s.last_it) << p;
            EXPECT_GE(it, last) << p;  // numbers never go back
            last = it;
        }
        next = s.rows.last + 1;
    }
    EXPECT_EQ(next, Num_SpaceGroup_Rows + 1);
}

TEST_F(SpacegroupTableLoaded, KeyByNumberTakesTheFirstRow)
{
    struct Case { int n; const char* hm; const char* code; };
    // Where a group has several settings, the order of the rows decides. Number 48 gives the row
    // with code 1, number 146 the one with code H, and number 3 the one with code b.
    const Case cases[] = {{48, "P N N N:1", "1"}, {146, "R 3", "H"}, {3, "P 1 2 1", "b"},
                          {14, "P 1 21/C 1", "b1"}, {230, "I A -3 D", ""}, {62, "P N M A", ""}};
    for (const Case& c : cases) {
        const std::size_t p = Key_Number(c.n);
        // Row 0 stands for "not found" and must not be passed on to SpaceGroup_Row.
        ASSERT_NE(p, 0u);
        EXPECT_EQ(SpaceGroup_Row(p).HM_Symbol.trimmed(), c.hm);
        EXPECT_EQ(SpaceGroup_Row(p).Setting_Code.trimmed(), c.code);
    }
}

TEST_F(SpacegroupTableLoaded, KeyBySymbol)
{
    struct Case { const char* text; const char* hm; const char* code; };
    // The plain symbol "P N N N" finds the row with code 2, while number 48 finds the one with
    // code 1. The two keys can thus give different settings of the same group.
    const Case found[] = {
        {"P N N N", "P N N N", "2"}, {"P N N N:1", "P N N N:1", "1"}, {"R 3:R", "R 3:R", "R"},
        {"  p 21/c", "P 21/C", "b1"}, {"P 1 2/C 1", "P 1 2/C 1", "b1"}, {"B B M B", "B B M B", "bca"},
        {"P 42/N B C:1", "P 42/N B C:1", "1"}, {"P 42/N B C:1 and more", "P 42/N B C:1", "1"},
        {"I 1 2 1", "I 1 2 1", "b3"}, {"I 2", "I 2", "b3"}, {"I 1 M 1", "I 1 M 1", "b3"},
        {"A 1 2 1", "A 1 2 1", "b2"}};
    for (const Case& c : found) {
        const std::size_t p = Key_Symbol(c.text);
        ASSERT_NE(p, 0u) << c.text;
        EXPECT_EQ(SpaceGroup_Row(p).HM_Symbol.trimmed(), c.hm) << c.text;
        EXPECT_EQ(SpaceGroup_Row(p).Setting_Code.trimmed(), c.code) << c.text;
    }
    // Row 113 has this symbol too, but the search stops at the first match.
    EXPECT_EQ(Key_Symbol("P 1 2/C 1"), 111u);
    EXPECT_EQ(Key_Symbol("B B M B"), 375u);
    // The old and the new spelling of a cubic symbol are separate rows with the same Hall symbol.
    EXPECT_EQ(SpaceGroup_Row(Key_Symbol("P M 3")).Hall_Symbol.str(), SpaceGroup_Row(Key_Symbol("P M -3")).Hall_Symbol.str());
    // The suffixes ":H" and ":2" are not part of a stored symbol: those rows have the plain symbol
    // and keep H or 2 in the setting code. The last two texts fail on a missing and a misplaced
    // blank.
    for (const char* none : {"R 3:H", "P N N N:2", "P 1 2 1:2", "B A M B", "P21/C", "P 21 /C"})
        EXPECT_EQ(Key_Symbol(none), 0u) << none;
}

TEST_F(SpacegroupTableLoaded, KeyByHallTakesTheFirstSharingRow)
{
    // The spelling in upper or lower case must not matter. Row 126, the short form "P 21/C",
    // shares this Hall symbol, and row 125 comes first.
    for (const char* hall : {"-P 2ybc", "-p 2YBC", "-P 2YBC", "-p 2ybc"}) EXPECT_EQ(Key_Hall(hall), 125u) << hall;
    struct Case { const char* hall; const char* hm; };
    // Several of these Hall symbols belong to more than one row, and the expected symbol is that
    // of the first. Going from a row to its Hall symbol and back can therefore end at another row.
    const Case cases[] = {{"C 2 2 -1bc", "C C C A:1"}, {"A 2 2 -1ac", "A B A A:1"}, {"B 2 2 -1bc", "B B C B:1"},
                          {"-B 2b 2b", "B B M B"}, {"C -4 2b", "C -4 B 2"}, {"-P 2 2 3", "P M -3"},
                          {"-P 2yc", "P 1 2/C 1"}};
    for (const Case& c : cases) EXPECT_EQ(SpaceGroup_Row(Key_Hall(c.hall)).HM_Symbol.trimmed(), c.hm) << c.hall;
    EXPECT_EQ(Key_Hall("-P 2yc"), 111u);
    // These three rows share their Hall symbols with the first three cases above, which come
    // earlier in the table and win the search.
    EXPECT_EQ(SpaceGroup_Row(Key_Symbol("C C C B:1")).Hall_Symbol.trimmed(), "C 2 2 -1bc");
    EXPECT_EQ(SpaceGroup_Row(Key_Symbol("A C A A:1")).Hall_Symbol.trimmed(), "A 2 2 -1ac");
    EXPECT_EQ(SpaceGroup_Row(Key_Symbol("B B A B:1")).Hall_Symbol.trimmed(), "B 2 2 -1bc");
    // The longest of these symbols, such as "P 32 2c (0 0 -1)", take exactly the 16 characters of
    // the field, so the closing bracket must not be cut off.
    for (const char* shifted : {"P 31 2c (0 0 1)", "P 32 2c (0 0 -1)", "P 61 2 (0 0 -1)", "P 65 2 (0 0 1)",
                                "P 62 2c (0 0 1)", "P 64 2c (0 0 -1)"})
        EXPECT_NE(Key_Hall(shifted), 0u) << shifted;
}

// Short monoclinic, old cubic and repeated rows copy every field of the row they repeat.
TEST_F(SpacegroupTableLoaded, RepeatedRowsCopyTheirTwin)
{
    int short_rows = 0, old_cubic = 0;
    // The loop starts at 2 because the row before is read.
    for (std::size_t p = 2; p <= Num_SpaceGroup_Rows; ++p) {
        const SpaceGroup_Entry_Type& e = SpaceGroup_Row(p);
        const SpaceGroup_Entry_Type* twin = nullptr;
        const std::string hm(e.HM_Symbol.trimmed());
        // One blank marks the short monoclinic form: "P 21/C" has one, while the long "P 1 21/C 1"
        // has three. The short row stands right behind its long one.
        if (e.IT_Number >= 3 && e.IT_Number <= 15 && std::count(hm.begin(), hm.end(), ' ') == 1) {
            twin = &SpaceGroup_Row(p - 1);
            ++short_rows;
        } else if (e.IT_Number >= 195 && hm.find("-3") == std::string::npos &&
                   SpaceGroup_Row(p - 1).IT_Number == e.IT_Number) {
            // An old cubic symbol lacks the "-3" and follows a row of the same number, as "I A 3
            // D" follows "I A -3 D". A group such as "P 2 3" also lacks it, but the row before has
            // another number, so it gets no twin.
            twin = &SpaceGroup_Row(p - 1);
            ++old_cubic;
        } else if (p == 113) {
            // Row 113 repeats the long symbol of row 111 and has three blanks, so the first branch
            // does not catch it. Its twin stands two rows back.
            twin = &SpaceGroup_Row(111);
        }
        if (!twin) continue;
        SCOPED_TRACE(hm);
        EXPECT_EQ(e.IT_Number, twin->IT_Number);
        EXPECT_EQ(e.Hall_Symbol.str(), twin->Hall_Symbol.str());
        EXPECT_EQ(e.Laue_Code, twin->Laue_Code);
        EXPECT_EQ(e.Point_Group_Code, twin->Point_Group_Code);
        EXPECT_EQ(e.Asu_Limits, twin->Asu_Limits);
        EXPECT_EQ(e.Setting_Code.str(), twin->Setting_Code.str());
    }
    // The totals show that the conditions above did pick out rows. If they matched nothing, the
    // comparisons would pass without having run.
    EXPECT_EQ(short_rows, 38);
    EXPECT_EQ(old_cubic, 17);
}

TEST_F(SpacegroupTableLoaded, SettingCodeVocabulary)
{
    // The counts add up to 612, one code for each row. A misspelt code shows up twice: as an extra
    // key and as a count that is one short.
    const std::map<std::string, int> rows_per_code = {
        {"", 219}, {"1", 24}, {"2", 30}, {"b", 12}, {"c", 5}, {"a", 5}, {"b1", 21}, {"b2", 16},
        {"b3", 16}, {"c1", 9}, {"c2", 8}, {"c3", 8}, {"a1", 8}, {"a2", 8}, {"a3", 8}, {"-b1", 4},
        {"-b2", 4}, {"-b3", 4}, {"-c1", 2}, {"-c2", 2}, {"-c3", 2}, {"-a1", 2}, {"-a2", 2}, {"-a3", 2},
        {"ba-c", 25}, {"cab", 44}, {"-cba", 23}, {"bca", 44}, {"a-cb", 23}, {"1cab", 3}, {"2cab", 3},
        {"1bca", 3}, {"2bca", 3}, {"1ba-c", 1}, {"2ba-c", 1}, {"1-cba", 1}, {"2-cba", 1},
        {"1a-cb", 1}, {"2a-cb", 1}, {"H", 7}, {"R", 7}};
    std::map<std::string, int> seen;
    // The code is trimmed, so a blank field is counted under the empty key.
    for (const SpaceGroup_Entry_Type& e : SpaceGroup_Table) ++seen[std::string(e.Setting_Code.trimmed())];
    EXPECT_EQ(seen, rows_per_code);
    // The extra ":1" origins carry a blank code and are never a number's first row.
    for (const char* hm : {"P M N B:1", "P B N M:1", "P M C N:1", "B M M B:1", "C C M B:1", "I C M A:1"}) {
        const std::size_t p = Key_Symbol(hm);
        ASSERT_NE(p, 0u) << hm;
        EXPECT_TRUE(SpaceGroup_Row(p).Setting_Code.blank()) << hm;
        // Each of these groups has an earlier row with the same number, so a lookup by number does
        // not end at the extra origin.
        EXPECT_NE(Key_Number(SpaceGroup_Row(p).IT_Number), p) << hm;
    }
}

TEST_F(SpacegroupTableLoaded, ClassificationCodes)
{
    struct Case { const char* hm; int laue, pg; };
    // The codes depend on the setting as well as on the group. "R 3 2" has Laue code 9 and "R 3
    // 2:R" has 7, and "P M M 2", "P M 2 M" and "P 2 M M" get point-group codes 7, 8 and 9 by the
    // direction of the twofold axis.
    const Case cases[] = {
        {"P 1", 1, 1}, {"F -1", 1, 2}, {"P 21/C", 2, 5}, {"R 3 2:R", 7, 21}, {"R 3 2", 9, 21},
        {"R 3:R", 6, 19}, {"R -3", 8, 20}, {"R -3 C:R", 7, 23}, {"P 3 1 2", 10, 24},
        {"P 3 2 1", 9, 21}, {"P 3 1 M", 10, 25}, {"P 3 M 1", 9, 22}, {"P M M 2", 3, 7},
        {"P M 2 M", 3, 8}, {"P 2 M M", 3, 9}, {"P M C 21", 3, 7}, {"P 21 M A", 3, 9}, {"P B 21 M", 3, 8},
        {"C -4 B 2", 5, 17}, {"F -4 D 2", 5, 16}, {"P -6 M 2", 12, 33}, {"P -6 2 M", 12, 32},
        {"P M 3", 13, 36}, {"F D 3 M", 14, 39}, {"I A -3 D", 14, 39}};
    for (const Case& c : cases) {
        const std::size_t p = Key_Symbol(c.hm);
        ASSERT_NE(p, 0u) << c.hm;
        EXPECT_EQ(SpaceGroup_Row(p).Laue_Code, c.laue) << c.hm;
        EXPECT_EQ(SpaceGroup_Row(p).Point_Group_Code, c.pg) << c.hm;
    }
    std::set<int> laue, pg;
    for (const SpaceGroup_Entry_Type& e : SpaceGroup_Table) {
        laue.insert(e.Laue_Code);
        pg.insert(e.Point_Group_Code);
    }
    // 14 different whole numbers with lowest 1 and highest 14 leave no gap, so every Laue code
    // occurs in the table. The same reasoning holds for the 39 point-group codes.
    EXPECT_EQ(laue.size(), 14u);
    EXPECT_EQ(*laue.begin(), 1);
    EXPECT_EQ(*laue.rbegin(), 14);
    EXPECT_EQ(pg.size(), 39u);
    EXPECT_EQ(*pg.begin(), 1);
    EXPECT_EQ(*pg.rbegin(), 39);

    EXPECT_EQ(Laue_Class_Symbols[0].trimmed(), "-1");
    // Codes count from 1 and the symbol array from 0, so code 6, that of "R 3:R", is found at
    // index 5. The comparison takes the whole field, trailing blank included.
    EXPECT_EQ(Laue_Class_Symbols[5].str(), "-3 R ");
    EXPECT_EQ(Laue_Class_Symbols[6].str(), "-3m R");
    // Indices 14 and 15 belong to codes 15 and 16, which no row of the table uses. They hold the
    // cubic classes in the spelling without the minus sign.
    EXPECT_EQ(Laue_Class_Symbols[14].trimmed(), "m3");
    EXPECT_EQ(Laue_Class_Symbols[15].trimmed(), "m3m");
    EXPECT_EQ(Point_Group_Symbols[8].trimmed(), "2mm");
    EXPECT_EQ(Point_Group_Symbols[23].trimmed(), "312");
    EXPECT_EQ(Point_Group_Symbols[38].trimmed(), "m-3m");
    // This entry too lies beyond the highest code in the table, 39, and is compared with its
    // padding to five characters.
    EXPECT_EQ(Point_Group_Symbols[40].str(), "m3m  ");
}
