// The Wyckoff-position table: lifecycle, every row against the spglib-checked fixture, the
// orbits and multiplicities of every text, the relations between the rows of one group, and
// the readers' exact look-up by setting-table symbol.
#include "halvane/symmetry/wyckoff_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "exact_affine.h"
#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/spacegroup_table.h"

using namespace halvane;
using namespace halvane::symtab;
using exact::Q;

namespace {

// The brace list in Checked_Rows fills this struct by position: five strings first, then the two
// numbers. Swapping two strings here would still compile but would put fixture fields under the
// wrong names. The verdict decides which of the two outside letters has to agree with the
// fixture's own letter.
struct Checked_Text {
    std::string text, letter, spglib_letter, cctbx_letter, verdict;
    int multiplicity = 0, spglib_multiplicity = 0;
};

// The position counts from 1, so it can be passed straight to Wyckoff_Row. The count is what the R
// line announces, while texts grows from the T lines that follow it; the two are compared once the
// file has been read.
struct Checked_Row {
    int position = 0;
    std::string hm, hall;
    int count = 0, cctbx_count = 0;
    std::vector<Checked_Text> texts;
};

// wyckoff_rows.txt: the rows as spglib and cctbx verified them.
const std::vector<Checked_Row>& Checked_Rows()
{
    // The fixture is parsed on the first call and shared by later ones. A malformed line is
    // therefore reported in whichever test asks first, while the row count below is checked again
    // on each call. If parsing throws, the static stays uninitialised and the next call parses
    // again.
    static const std::vector<Checked_Row> rows = [] {
        std::vector<Checked_Row> out;
        for (const std::string& line : bremtok_test::Fixture_Lines("wyckoff_rows.txt")) {
            // The tag and its separator take two characters, so field 0 is the first value after
            // them. A line with too few fields makes at() throw rather than yield an empty value.
            const std::vector<std::string> v = bremtok_test::Split(line.substr(2), '|');
            if (line[0] == 'R') {
                out.push_back({std::stoi(v.at(0)), v.at(1), v.at(3), std::stoi(v.at(2)), std::stoi(v.at(5)), {}});
            } else if (line[0] == 'T' && !out.empty()) {
                // A T line carries no row number and belongs to the last R line read, so the order
                // of lines in the fixture matters. A T line before any R line falls through to the
                // failure below.
                out.back().texts.push_back({v.at(1), v.at(2), v.at(4), v.at(6), v.at(7), std::stoi(v.at(3)), std::stoi(v.at(5))});
            } else {
                ADD_FAILURE() << "wyckoff_rows.txt: unexpected line " << line;
            }
        }
        // Catches a lost or surplus T line: without this, a text attached to the wrong row would
        // show up later as a wrong table entry.
        for (const Checked_Row& r : out)
            EXPECT_EQ(r.texts.size(), static_cast<std::size_t>(r.count)) << "wyckoff_rows.txt: row " << r.position;
        return out;
    }();
    bremtok_test::Expect_Cases(rows, 273, "wyckoff_rows.txt");
    return rows;
}

// wyckoff_operators.txt: every operator of each row's setting.
const std::map<std::string, std::vector<exact::Op>>& Operators()
{
    static const std::map<std::string, std::vector<exact::Op>> ops = [] {
        std::map<std::string, std::vector<exact::Op>> out;
        std::string cur;
        for (const std::string& line : bremtok_test::Fixture_Lines("wyckoff_operators.txt")) {
            if (line[0] == 'S') {
                cur = line.substr(2);
                // Creates the entry even if no O line follows, so a setting without operators
                // still counts towards the 273 settings. The keys are unpadded symbols, unlike the
                // 12-character symbols held in the table.
                out[cur];
            } else if (line[0] == 'O' && !cur.empty()) {
                out[cur].push_back(symtest::Read_Op(line.substr(2)));
            } else {
                ADD_FAILURE() << "wyckoff_operators.txt: unexpected line " << line;
            }
        }
        return out;
    }();
    // The operator total complements the setting count: dropping one operator leaves 273 settings
    // but would make orbits, and the multiplicities taken from them, too small.
    std::size_t n = 0;
    for (const auto& [symbol, list] : ops) n += list.size();
    EXPECT_EQ(n, 5436u) << "wyckoff_operators.txt: operators";
    bremtok_test::Expect_Cases(ops, 273, "wyckoff_operators.txt");
    return ops;
}

// The reader's look-up: the 12-character symbol compared exactly with rows 1, 2, ...; 0 when none.
std::size_t Find_Row(std::string_view symbol)
{
    const std::string key = text::Pad(symbol, 12);
    // Returns the index plus one, matching the numbering of Wyckoff_Row and leaving 0 free for
    // "not found". An empty table also gives 0, so callers need the table loaded first.
    for (std::size_t i = 0; i < Wyckoff_Table.size(); ++i)
        if (Wyckoff_Table[i].HM_Symbol.str() == key) return i + 1;
    return 0;
}

// Throws for an unknown symbol, so a misspelt symbol in a test ends that test instead of comparing
// against some other row. The result refers to the loaded table and must not be kept across
// Deallocate_Wyckoff_Table.
const Wyckoff_Entry_Type& Row(std::string_view symbol)
{
    const std::size_t p = Find_Row(symbol);
    if (p == 0) throw std::out_of_range(std::string(symbol));
    return Wyckoff_Row(p);
}

// Copies the used slots without their padding. The index in the result is the letter's place in
// the alphabet, so element 0 is position a and element 4 is position e; the tests that pair rows
// by letter rely on this.
std::vector<std::string> Texts(std::string_view symbol)
{
    const Wyckoff_Entry_Type& r = Row(symbol);
    std::vector<std::string> out;
    for (int i = 0; i < r.Num_Special; ++i) out.emplace_back(r.Representatives[i].trimmed());
    return out;
}

// Turns a text that does not parse into an exception, since going on with an empty result would
// make the orbit checks meaningless.
exact::Affine Parsed(const std::string& s)
{
    const std::optional<exact::Affine> a = exact::Parse(s);
    if (!a) throw std::invalid_argument(s);
    return *a;
}

// Applies the listed operators to the position and collects the canonical keys. Operators that
// leave the position where it is produce a key already present, so the set holds distinct images,
// and membership can be tested with the key of a single point, line or plane.
std::set<exact::Key> Orbit(const std::vector<exact::Op>& ops, const exact::Affine& a)
{
    std::set<exact::Key> out;
    for (const exact::Op& g : ops) out.insert(exact::Canonical(exact::Apply(g, a)));
    return out;
}

// Computes the multiplicities from the operator fixture and the table's texts, not from the
// numbers stored in wyckoff_rows.txt, so the two sources can be held against each other.
std::vector<std::size_t> Multiplicities(std::string_view symbol)
{
    std::vector<std::size_t> out;
    const std::vector<exact::Op>& ops = Operators().at(std::string(symbol));
    for (const std::string& t : Texts(symbol)) out.push_back(exact::Multiplicity(ops, Parsed(t)));
    return out;
}

// For a position Ax + t this gives M(Ax + t) + s, that is, matrix MA and translation Mt + s. The
// shift is added after the matrix has acted, so it is expressed in the target setting's
// coordinates. With the identity and a shift of 1/4,1/4,1/4, the text "0,0,0" becomes
// "1/4,1/4,1/4".
exact::Affine Carried(const exact::Mat& m, const exact::Vec& shift, const exact::Affine& a)
{
    exact::Affine b{exact::Mul(m, a.m), exact::Mul(m, a.t)};
    for (int i = 0; i < 3; ++i) b.t[i] = b.t[i] + shift[i];
    return b;
}

// Used where two settings share their axes and differ by an origin shift alone.
const exact::Mat Eye{{{Q(1), Q(0), Q(0)}, {Q(0), Q(1), Q(0)}, {Q(0), Q(0), Q(1)}}};

// Loads before each test that uses the fixture, so those tests do not depend on what an earlier
// test left behind, also when run singly or in shuffled order. Loading over an existing table
// rewrites it in place.
struct WyckoffTableLoaded : ::testing::Test {
    void SetUp() override { Load_Wyckoff_Table(); }
};

}  // namespace

TEST(WyckoffTable, LoadAllocatesOnceRewritesInPlaceAndRemoveFrees)
{
    // Starts from an unloaded table whichever tests ran before; this test manages the table itself
    // and so does not use the loading fixture.
    Deallocate_Wyckoff_Table();
    EXPECT_FALSE(Wyckoff_Table_Allocated());
    Deallocate_Wyckoff_Table();  // nothing to free
    EXPECT_FALSE(Wyckoff_Table_Allocated());
    EXPECT_THROW(Wyckoff_Row(1), std::out_of_range);

    Load_Wyckoff_Table();
    ASSERT_EQ(Wyckoff_Table.size(), Num_Wyckoff_Rows);
    // The address is kept for comparison and the contents are copied separately, because the
    // reload has to restore the values without moving the storage.
    const Wyckoff_Entry_Type* storage = Wyckoff_Table.data();
    const std::vector<Wyckoff_Entry_Type> first = Wyckoff_Table;
    // The damage covers a symbol, a count, a first text and the slot at index 25, so a reload that
    // skipped one kind of field would leave a visible difference.
    Wyckoff_Table[0].HM_Symbol = "spoiled";
    Wyckoff_Table[31].Num_Special = -1;
    Wyckoff_Table[31].Representatives[25] = "x";
    Wyckoff_Table[92].Representatives[0] = "spoiled";
    Load_Wyckoff_Table();
    EXPECT_EQ(Wyckoff_Table.data(), storage);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(Wyckoff_Table[i].HM_Symbol.str(), first[i].HM_Symbol.str());
        EXPECT_EQ(Wyckoff_Table[i].Num_Special, first[i].Num_Special);
        for (std::size_t k = 0; k < Max_Special_Positions; ++k)
            EXPECT_EQ(Wyckoff_Table[i].Representatives[k].str(), first[i].Representatives[k].str());
    }

    Deallocate_Wyckoff_Table();
    EXPECT_FALSE(Wyckoff_Table_Allocated());
    EXPECT_THROW(Wyckoff_Row(1), std::out_of_range);
    Load_Wyckoff_Table();
    EXPECT_EQ(Wyckoff_Row(273).HM_Symbol.str(), first[272].HM_Symbol.str());
}

// The builder's one-row look-up gives the loaded table's row of each symbol, the same row on every
// ask, and nothing for a symbol of another length or spelling.
TEST_F(WyckoffTableLoaded, OneRowLookUpGivesTheTablesRow)
{
    for (const Wyckoff_Entry_Type& r : Wyckoff_Table) {
        // The look-up is asked with the full padded symbol, which it requires; the unpadded "P -1"
        // below finds nothing. The null check has to stop the test because the pointer is
        // dereferenced next.
        const Wyckoff_Entry_Type* one = Compiled_Wyckoff_Row(r.HM_Symbol.str());
        ASSERT_NE(one, nullptr) << r.HM_Symbol.str();
        EXPECT_EQ(one, Compiled_Wyckoff_Row(r.HM_Symbol.str()));
        EXPECT_EQ(one->HM_Symbol.str(), r.HM_Symbol.str());
        EXPECT_EQ(one->Num_Special, r.Num_Special);
        for (std::size_t k = 0; k < Max_Special_Positions; ++k)
            EXPECT_EQ(one->Representatives[k].str(), r.Representatives[k].str()) << r.HM_Symbol.str() << " " << k;
    }
    EXPECT_EQ(Compiled_Wyckoff_Row("P -1"), nullptr);  // unpadded
    // This has the right length after padding but is a spelling the table does not use: the
    // setting is keyed as "P 21/C".
    EXPECT_EQ(Compiled_Wyckoff_Row(text::Pad("P 1 21/C 1", 12)), nullptr);
    EXPECT_EQ(Compiled_Wyckoff_Row(std::string(12, ' ')), nullptr);
}

TEST_F(WyckoffTableLoaded, EveryRowEqualsTheVerifiedFixture)
{
    const std::vector<Checked_Row>& rows = Checked_Rows();
    ASSERT_EQ(rows.size(), Num_Wyckoff_Rows);
    int total = 0;
    for (const Checked_Row& c : rows) {
        const Wyckoff_Entry_Type& r = Wyckoff_Row(c.position);
        SCOPED_TRACE(c.hm);
        EXPECT_EQ(r.HM_Symbol.str(), text::Pad(c.hm, 12));
        EXPECT_EQ(r.Num_Special, c.count);
        EXPECT_EQ(r.Num_Special, c.cctbx_count);
        ASSERT_EQ(c.texts.size(), static_cast<std::size_t>(c.count));
        for (std::size_t k = 0; k < Max_Special_Positions; ++k) {
            // Slots past the last text are compared too and must be 15 blanks, so leftovers behind
            // the used texts are caught as well as wrong texts.
            const std::string want = k < c.texts.size() ? c.texts[k].text : "";
            EXPECT_EQ(r.Representatives[k].str(), text::Pad(want, 15));
        }
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            const Checked_Text& t = c.texts[k];
            // The letters must run from a without a gap in the order of the slots. Index 0 gives a
            // and index 25 gives z, which is why 26 special positions still fit single lower-case
            // letters.
            EXPECT_EQ(t.letter, std::string(1, static_cast<char>('a' + k)));
            EXPECT_EQ(t.multiplicity, t.spglib_multiplicity);
            // spglib's letter, or cctbx's where spglib letters the position otherwise (the
            // reference setting's carried through the change of basis): never one of our own.
            if (t.verdict == "ok") {
                EXPECT_EQ(t.letter, t.spglib_letter);
            } else {
                EXPECT_EQ(t.verdict, "cctbx");
                EXPECT_EQ(t.letter, t.cctbx_letter);
            }
        }
        total += c.count;
    }
    // The sum over the rows guards the fixture and the table together: had both lost the same
    // text, each row would still agree with its counterpart.
    EXPECT_EQ(total, 1783);
}

TEST_F(WyckoffTableLoaded, TextsAreOperatorTextsOfTheAllowedForms)
{
    // The set fixes spelling as well as value: "-y+1/4" is accepted, while "1/4-y" for the same
    // coordinate is not. An empty component between two commas fails too.
    const std::set<std::string> components{
        "0",   "1/8", "1/6", "1/4",    "1/3",    "3/8",    "1/2",    "5/8",    "2/3",    "3/4",   "5/6",
        "7/8", "x",   "y",   "z",      "-x",     "-y",     "2x",     "x+1/2",  "x+1/4",  "y+1/2", "y+1/4",
        "-x+1/2",     "-y+1/2",        "-y+1/4"};
    int with_sign = 0;
    for (const Wyckoff_Entry_Type& r : Wyckoff_Table) {
        ASSERT_GE(r.Num_Special, 0);
        ASSERT_LE(r.Num_Special, 26);
        for (int k = 0; k < r.Num_Special; ++k) {
            const std::string s(r.Representatives[k].trimmed());
            SCOPED_TRACE(r.HM_Symbol.str() + " " + s);
            EXPECT_FALSE(s.empty());
            // The field is 15 wide, but the longest texts take 12 characters, as in
            // "1/8,y,-y+1/4".
            EXPECT_LE(s.size(), 12u);
            EXPECT_EQ(s.find(' '), std::string::npos);
            std::istringstream in(s);
            std::string comp;
            int n = 0;
            while (std::getline(in, comp, ',')) {
                EXPECT_TRUE(components.count(comp)) << comp;
                ++n;
            }
            EXPECT_EQ(n, 3);
            EXPECT_TRUE(exact::Parse(s).has_value());
            with_sign += s[0] == '-';
        }
        // The cast relies on the lower bound asserted above; a negative count would turn into a
        // huge start index and skip this loop.
        for (std::size_t k = static_cast<std::size_t>(r.Num_Special); k < Max_Special_Positions; ++k)
            EXPECT_TRUE(r.Representatives[k].blank());
    }
    EXPECT_EQ(with_sign, 1);  // "-x,x,0" of "I 41 2 2"
}

TEST_F(WyckoffTableLoaded, TextsOfARowLieInDistinctOrbitsWithNonDecreasingMultiplicities)
{
    for (const Checked_Row& c : Checked_Rows()) {
        SCOPED_TRACE(c.hm);
        const std::vector<exact::Op>& ops = Operators().at(c.hm);
        std::vector<std::set<exact::Key>> orbits;
        std::size_t last = 0;
        for (const std::string& t : Texts(c.hm)) {
            const exact::Affine a = Parsed(t);
            const exact::Key key = exact::Canonical(a);
            // One key is enough to compare whole orbits, because two orbits of the same group are
            // either identical or disjoint. A hit means that two letters describe the same
            // position.
            for (const auto& o : orbits) EXPECT_FALSE(o.count(key)) << t;
            orbits.push_back(Orbit(ops, a));
            const std::size_t m = exact::Multiplicity(ops, a);
            // Letters are handed out from the smallest multiplicity upwards, with ties allowed: "I
            // 41/A M D" runs 4, 4, 8, 8, 8, 16, 16, 16.
            EXPECT_GE(m, last) << t;
            // A special position is left in place by some operator besides the identity, so it has
            // fewer images than there are operators. The list has to include the centring
            // translations: the 96 expected for two texts of "F D -3 M" exceeds the 48 operators
            // of its point group.
            EXPECT_LT(m, ops.size()) << t;  // a special position
            last = m;
        }
        for (std::size_t k = 0; k < c.texts.size(); ++k)
            EXPECT_EQ(Multiplicities(c.hm)[k], static_cast<std::size_t>(c.texts[k].spglib_multiplicity));
    }
}

TEST_F(WyckoffTableLoaded, InventoryOrderAndCounts)
{
    EXPECT_EQ(Wyckoff_Row(1).HM_Symbol.str(), text::Pad("P 1", 12));
    EXPECT_EQ(Wyckoff_Row(1).Num_Special, 0);
    for (const auto& t : Wyckoff_Row(1).Representatives) EXPECT_EQ(t.str(), std::string(15, ' '));
    EXPECT_EQ(Wyckoff_Row(273).HM_Symbol.str(), text::Pad("I A -3 D", 12));
    EXPECT_EQ(Wyckoff_Row(273).Num_Special, 7);

    std::set<std::string> zero, symbols;
    for (const Wyckoff_Entry_Type& r : Wyckoff_Table) {
        symbols.insert(r.HM_Symbol.str());
        if (r.Num_Special == 0) zero.insert(std::string(r.HM_Symbol.trimmed()));
    }
    // Distinct symbols make the first match in Find_Row the sole match.
    EXPECT_EQ(symbols.size(), Num_Wyckoff_Rows);
    // In these groups no operation other than the identity fixes a point, since they hold just
    // translations, screws and glides; a row without texts is therefore complete, not unfilled.
    EXPECT_EQ(zero, (std::set<std::string>{"P 1", "P 21", "P C", "C C", "P 21 21 21", "P C A 21", "P N A 21",
                                           "P 41", "P 43", "P 31", "P 32", "P 61", "P 65"}));
    int full = 0;
    for (const Wyckoff_Entry_Type& r : Wyckoff_Table) full += r.Num_Special == 26;
    EXPECT_EQ(full, 1);
    EXPECT_EQ(Row("P M M M").Num_Special, 26);

    // The family blocks and their first and last rows.
    const struct { std::size_t first, last; const char* a; const char* b; } blocks[] = {
        {1, 27, "P 1", "I 2/A"},           {28, 91, "P 2 2 2", "I M M A"},
        {92, 172, "P 4", "I 41/A C D"},    {173, 204, "P 3", "R -3 C:R"},
        {205, 231, "P 6", "P 63/M M C"},   {232, 273, "P 2 3", "I A -3 D"}};
    // The blocks join without gaps from row 1 to row 273, so checking both ends of each one
    // detects a row inserted or dropped anywhere before its end.
    for (const auto& b : blocks) {
        EXPECT_EQ(Wyckoff_Row(b.first).HM_Symbol.str(), text::Pad(b.a, 12));
        EXPECT_EQ(Wyckoff_Row(b.last).HM_Symbol.str(), text::Pad(b.b, 12));
    }
    // The most positions of each family, and the blank texts behind them.
    for (const auto& [sym, n] : std::vector<std::pair<const char*, int>>{
             {"P 4/M M M", 20}, {"P 6/M M M", 17}, {"P M -3 M", 13}, {"P 21 3", 1}}) {
        EXPECT_EQ(Row(sym).Num_Special, n) << sym;
        EXPECT_FALSE(Row(sym).Representatives[n - 1].blank());
        EXPECT_TRUE(Row(sym).Representatives[n].blank());
    }
}

TEST_F(WyckoffTableLoaded, RowsAreKeyedByTheSettingTableSymbols)
{
    Load_SpaceGroup_Table();
    std::set<std::string> setting_symbols;
    int settings_with_row = 0;
    for (const SpaceGroup_Entry_Type& s : SpaceGroup_Table) {
        setting_symbols.insert(s.HM_Symbol.str());
        settings_with_row += Find_Row(s.HM_Symbol.str()) != 0;
    }
    // Together with the loop below, which finds a setting for each row, this total proves a
    // one-to-one match. A symbol shared by two settings would push the count above 273.
    EXPECT_EQ(settings_with_row, 273);  // each row the symbol of exactly one setting
    int it = 0;
    for (const Wyckoff_Entry_Type& r : Wyckoff_Table) {
        EXPECT_TRUE(setting_symbols.count(r.HM_Symbol.str())) << r.HM_Symbol.str();
        // the table runs in the order of the IT numbers
        for (const SpaceGroup_Entry_Type& s : SpaceGroup_Table)
            if (s.HM_Symbol.str() == r.HM_Symbol.str()) {
                // Equal numbers are allowed because one group may have several rows, such as "R 3"
                // and "R 3:R"; only a step backwards fails.
                EXPECT_GE(s.IT_Number, it) << r.HM_Symbol.str();
                it = s.IT_Number;
                break;
            }
    }
    // Symbols that find a row, and spellings of the same settings that find none.
    for (const char* s : {"P 21/C", "P M -3", "R 3:R", "R -3:R", "R 3", "P N N N", "P N N N:1", "C C C A",
                          "P 4 21 2", "P -4 B 2", "I -4 2 D", "I 4/M M M", "P M A 2"})
        EXPECT_NE(Find_Row(s), 0u) << s;
    // These must fail although they resemble valid keys: "P N N N:2" because origin choice 2
    // carries the plain symbol, and "P 21/c" because the comparison is case-sensitive.
    for (const char* s : {"P 1 21/C 1", "P M 3", "P 21/c", "P N N N:2", "A 1", "I -1", "P 1 2 1",
                          "C 1 2/M 1", "B 21/C", "F 2/M", "P N", "P A", "P 21 2 2", "P B N M", "P B M 2",
                          "P 2 M B", "C C C B", "P N C B:1", "P N C B", "C 4 2 21", "C -4 B 2", "F -4 D 2",
                          "F 4/M M M", "F D 3 M", "P N 3 N", "I A 3 D", "p 21/c"})
        EXPECT_EQ(Find_Row(s), 0u) << s;
}

TEST_F(WyckoffTableLoaded, TextsTheDesignNames)
{
    // The index counts from 1, so 1 is letter a, and one is subtracted when the text is fetched.
    const struct { const char* hm; std::size_t index; const char* text; } cases[] = {
        {"P 2 2 2", 1, "0,0,0"},       {"P 2 2 2", 2, "1/2,0,0"},      {"P 2 2 2", 3, "0,1/2,0"},
        {"P 2 2 2", 4, "0,0,1/2"},     {"P M M M", 2, "1/2,0,0"},      {"P M M M", 3, "0,0,1/2"},
        {"P M M M", 4, "1/2,0,1/2"},   {"C 2 2 2", 2, "0,1/2,0"},      {"C 2 2 2", 3, "1/2,0,1/2"},
        {"C 2 2 2", 4, "0,0,1/2"},     {"P N N N", 1, "1/4,1/4,1/4"},  {"P N N N:1", 1, "0,0,0"},
        {"C 2/M", 5, "1/4,1/4,0"},     {"A 2/M", 5, "0,1/4,1/4"},      {"I 2/M", 5, "1/4,1/4,3/4"},
        {"C 2/M", 6, "1/4,1/4,1/2"},   {"A 2/M", 6, "1/2,1/4,3/4"},    {"I 2/M", 6, "3/4,1/4,3/4"},
        {"P 2/C", 5, "0,y,1/4"},       {"P 2/N", 5, "3/4,y,1/4"},      {"P 2/A", 5, "1/4,y,0"},
        {"P 4/N:1", 1, "0,0,0"},       {"P 4/N", 1, "1/4,3/4,0"},      {"I 41 2 2", 4, "x,x,0"},
        {"I 41 2 2", 5, "-x,x,0"},     {"P 4 2 2", 5, "1/2,0,0"},      {"P 4 2 2", 6, "1/2,0,1/2"},
        {"P -4 2 M", 5, "1/2,0,0"},    {"P -4 2 M", 6, "1/2,0,1/2"},   {"P 4 M M", 3, "1/2,0,z"},
        {"I 4 C M", 2, "1/2,0,z"},     {"P 4/N N C:1", 3, "1/2,0,0"},  {"P 4/N N C:1", 4, "1/2,0,1/4"},
        {"P 4/N N C:1", 7, "1/2,0,z"}, {"R 3", 1, "0,0,z"},            {"R 3:R", 1, "x,x,x"},
        {"R 3 M", 2, "x,-x,z"},        {"R 3 M:R", 2, "x,x,z"},        {"P 6 2 2", 12, "x,-x,0"},
        {"P 6 2 2", 13, "x,-x,1/2"},   {"P 62 2 2", 4, "1/2,0,1/2"},   {"P 61 2 2", 2, "x,2x,1/4"},
        {"P 65 2 2", 2, "x,2x,3/4"},   {"P 21 3", 1, "x,x,x"},         {"F 4 3 2", 7, "0,y,y"},
        {"F 4 3 2", 8, "1/2,y,y"},     {"F 4 3 2", 9, "x,1/4,1/4"},      {"F D -3 M:1", 1, "0,0,0"},
        {"F D -3 M:1", 7, "x,x,z"},    {"F D -3 M:1", 8, "1/8,y,-y+1/4"}, {"F D -3 M", 7, "x,x,z"},
        {"F D -3 M", 8, "0,y,-y"},     {"I -4 3 D", 1, "3/8,0,1/4"},   {"I -4 3 D", 2, "7/8,0,1/4"},
        {"P N -3 N", 5, "x,1/4,1/4"},  {"P N -3 N:1", 5, "x,0,0"},     {"P -4 3 N", 3, "1/4,1/2,0"},
        {"P -4 3 N", 4, "1/4,0,1/2"},  {"P -4 3 N", 7, "x,1/2,0"},     {"P -4 3 N", 8, "x,0,1/2"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> t = Texts(c.hm);
        ASSERT_LE(c.index, t.size()) << c.hm;
        EXPECT_EQ(t[c.index - 1], c.text) << c.hm << " " << c.index;
    }
    // The rows written out whole.
    const std::map<std::string, std::vector<std::string>> whole{
        {"R -3", {"0,0,0", "0,0,1/2", "0,0,z", "1/2,0,1/2", "1/2,0,0"}},
        {"R -3:R", {"0,0,0", "1/2,1/2,1/2", "x,x,x", "1/2,0,0", "0,1/2,1/2"}},
        {"R -3 C:R", {"1/4,1/4,1/4", "0,0,0", "x,x,x", "1/2,0,0", "x,-x+1/2,1/4"}},
        {"C C C A", {"0,1/4,1/4", "0,1/4,3/4", "1/4,3/4,0", "0,0,0", "x,1/4,1/4", "0,y,1/4", "0,1/4,z", "1/4,0,z"}},
        {"F D D D:1", {"0,0,0", "0,0,1/2", "1/8,1/8,1/8", "5/8,5/8,5/8", "x,0,0", "0,y,0", "0,0,z"}},
        {"I 41/A M D:1", {"0,0,0", "0,0,1/2", "0,1/4,1/8", "0,1/4,5/8", "0,0,z", "x,1/4,1/8", "x,x,0", "0,y,z"}},
        {"P N -3 M", {"1/4,1/4,1/4", "0,0,0", "1/2,1/2,1/2", "1/4,3/4,3/4", "x,x,x", "1/2,1/4,3/4", "x,1/4,1/4",
                      "x,1/4,3/4", "1/2,y,y+1/2", "1/2,y,-y", "x,x,z"}}};
    for (const auto& [hm, texts] : whole) EXPECT_EQ(Texts(hm), texts) << hm;

    // Pairs that hold the same texts, and orders the design fixes.
    EXPECT_EQ(Texts("P 62"), Texts("P 64"));
    EXPECT_EQ(Texts("P 62 2 2"), Texts("P 64 2 2"));
    std::vector<std::string> a = Texts("P 61 2 2"), b = Texts("P 65 2 2");
    // The second texts differ, "x,2x,1/4" against "x,2x,3/4", as the two screw axes turn in
    // opposite senses. With those removed, the remaining texts must agree in content and order.
    a.erase(a.begin() + 1);
    b.erase(b.begin() + 1);
    EXPECT_EQ(a, b);
    // Looks for exact spellings and takes the first occurrence. A missing text fails the check
    // too, so it cannot pass merely because one of the two was not found.
    const auto before = [](const char* hm, const char* first, const char* second) {
        const std::vector<std::string> t = Texts(hm);
        const auto i = std::find(t.begin(), t.end(), first), j = std::find(t.begin(), t.end(), second);
        EXPECT_TRUE(i != t.end() && j != t.end() && i < j) << hm << ": " << first << " before " << second;
    };
    before("P 4 3 2", "x,1/2,0", "0,y,y");
    for (const char* hm : {"P M -3 N", "P 42 3 2"}) {
        before(hm, "1/4,0,1/2", "1/4,1/2,0");
        before(hm, "x,0,1/2", "x,1/2,0");
    }
    before("F M -3 M", "x,1/4,1/4", "0,y,y");
    before("F M -3 M", "0,y,y", "1/2,y,y");
    // "-x,x,0" and "x,x,0" of "I 41 2 2" are two positions of multiplicity 8.
    const std::vector<std::size_t> m = Multiplicities("I 41 2 2");
    EXPECT_EQ(m[3], 8u);
    EXPECT_EQ(m[4], 8u);
    // Every cubic row holds the body diagonal once.
    for (std::size_t p = 232; p <= 273; ++p) {
        const std::vector<std::string> t = Texts(Wyckoff_Row(p).HM_Symbol.trimmed());
        EXPECT_EQ(std::count(t.begin(), t.end(), "x,x,x"), 1) << p;
    }
}

TEST_F(WyckoffTableLoaded, MultiplicitySequencesTheDesignStates)
{
    using V = std::vector<std::size_t>;
    // Moving the origin changes coordinates but not the number of images, so both origin choices
    // of a group must give the same sequence.
    const std::map<std::string, V> cases{
        {"I 41/A M D:1", {4, 4, 8, 8, 8, 16, 16, 16}}, {"I 41/A M D", {4, 4, 8, 8, 8, 16, 16, 16}},
        {"P 4/N:1", {2, 2, 2, 4, 4, 4}},              {"P 4/N", {2, 2, 2, 4, 4, 4}},
        {"F D -3 C:1", {16, 32, 32, 48, 64, 96, 96}}, {"F D -3 C", {16, 32, 32, 48, 64, 96, 96}},
        {"F D D D:1", {8, 8, 16, 16, 16, 16, 16}},    {"F D D D", {8, 8, 16, 16, 16, 16, 16}},
        {"C C C A:1", {4, 4, 8, 8, 8, 8, 8, 8}},      {"C C C A", {4, 4, 8, 8, 8, 8, 8, 8}},
    };
    for (const auto& [hm, want] : cases) EXPECT_EQ(Multiplicities(hm), want) << hm;
    EXPECT_EQ(Multiplicities("I -4 3 D")[0], 12u);
    EXPECT_EQ(Multiplicities("I -4 3 D")[1], 12u);
    EXPECT_EQ(Multiplicities("F D -3 M")[6], 96u);
    EXPECT_EQ(Multiplicities("F D -3 M")[7], 96u);
}

// Origin choice 1 and 2, hexagonal and rhombohedral axes, and monoclinic cell choices hold the
// same positions: text i of one row carried into the other setting lies in the orbit of text i
// there, or, in the rows lettered as International Tables letters the setting (the reference's
// letters carried by another change of basis than this), in the orbit of one text there.
// The rows whose letters are another setting's carried by cctbx's change of basis, not by the
// formula of the cell choice or the change of origin.
const std::set<std::string> Lettered_Apart = {"A 2/M", "I 2/M", "P 2/N", "P 21/N", "P 21/A", "A 2/N", "I 2/A",
                                              "P 42/N N M:1", "P 42/N M C:1", "P 42/N C M:1", "P N -3:1"};

// Whether the point lies in the orbit of text i of the row, or of any text when i is past the end.
bool In_Orbit_Of(const std::vector<exact::Op>& ops, const std::vector<std::string>& texts, std::size_t i,
                 const exact::Key& point)
{
    // Passing the size of the list as the index asks for any letter; a smaller index demands that
    // particular letter. Callers use the first form for rows in Lettered_Apart.
    if (i < texts.size()) return Orbit(ops, Parsed(texts[i])).count(point) > 0;
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return Orbit(ops, Parsed(t)).count(point) > 0; });
}

TEST_F(WyckoffTableLoaded, RowsOfOneGroupCorrespondLetterByLetter)
{
    // Exact fractions are needed because the carried positions are compared as keys, where a
    // rounding error would make equal positions differ.
    const Q q(1, 4), e(1, 8);
    // Origin choice 2 in the coordinates of origin choice 1.
    const std::map<std::string, exact::Vec> origin2{
        {"P N N N", {q, q, q}},          {"P B A N", {q, q, 0}},           {"P M M N", {q, q, 0}},
        {"C C C A", {0, q, q}},          {"F D D D", {-e, -e, -e}},        {"P 4/N", {q, -q, 0}},
        {"P 4/N M M", {q, -q, 0}},       {"P 4/N C C", {q, -q, 0}},        {"P 4/N B M", {q, q, 0}},
        {"P 42/N", {q, q, q}},           {"P 4/N N C", {q, q, q}},         {"P 42/N B C", {q, -q, q}},
        {"P 42/N N M", {q, -q, q}},      {"P 42/N M C", {q, -q, q}},       {"P 42/N C M", {q, -q, q}},
        {"I 41/A", {0, q, e}},           {"I 41/A M D", {0, -q, e}},       {"I 41/A C D", {0, -q, e}},
        {"P N -3", {q, q, q}},           {"P N -3 N", {q, q, q}},          {"P N -3 M", {q, q, q}},
        {"F D -3", {e, e, e}},           {"F D -3 M", {e, e, e}},          {"F D -3 C", {-e, -e, -e}}};
    // The orthorhombic pairs are given as x2 = x1 + s; the others as the origin's place.
    const std::set<std::string> as_change{"P N N N", "P B A N", "P M M N", "C C C A", "F D D D"};
    int pairs = 0;
    for (const auto& [plain, s] : origin2) {
        const std::vector<std::string> t1 = Texts(plain + ":1"), t2 = Texts(plain);
        ASSERT_EQ(t1.size(), t2.size()) << plain;
        exact::Vec shift = s;
        // An origin's place p means x2 = x1 - p, hence the sign change. For "P 4/N" the place
        // 1/4,-1/4,0 becomes the shift -1/4,1/4,0, so "0,0,0" of choice 1 lands on 3/4,1/4,0. That
        // is not the listed text "1/4,3/4,0" but lies in its orbit, which is why membership is
        // tested and not equality.
        if (!as_change.count(plain))
            for (Q& v : shift) v = -v;
        for (std::size_t i = 0; i < t1.size(); ++i) {
            const exact::Key moved = exact::Canonical(Carried(Eye, shift, Parsed(t1[i])));
            EXPECT_TRUE(In_Orbit_Of(Operators().at(plain), t2, Lettered_Apart.contains(plain + ":1") ? t2.size() : i, moved))
                << plain << " " << t1[i];
            if (plain == "P N N N") {
                EXPECT_EQ(moved, exact::Canonical(Parsed(t2[i]))) << t1[i];
            }
        }
        ++pairs;
    }
    EXPECT_EQ(pairs, 24);

    // Maps x,y,z to x+z, -x+y+z, -y+z. The hexagonal axis "0,0,z" becomes z,z,z, which has to
    // match "x,x,x" in the rhombohedral row, so the canonical key must not depend on which
    // parameter describes the line. The determinant is 3 because the hexagonal cell is three times
    // as large.
    const exact::Mat to_rh{{{Q(1), Q(0), Q(1)}, {Q(-1), Q(1), Q(1)}, {Q(0), Q(-1), Q(1)}}};
    for (const char* hex : {"R 3", "R -3", "R 3 2", "R 3 M", "R 3 C", "R -3 M", "R -3 C"}) {
        const std::string rh = std::string(hex) + ":R";
        const std::vector<std::string> th = Texts(hex), tr = Texts(rh);
        ASSERT_EQ(th.size(), tr.size()) << hex;
        for (std::size_t i = 0; i < th.size(); ++i) {
            const exact::Key moved = exact::Canonical(Carried(to_rh, {0, 0, 0}, Parsed(th[i])));
            EXPECT_TRUE(Orbit(Operators().at(rh), Parsed(tr[i])).count(moved)) << rh << " " << th[i];
        }
    }

    // Cell choices: x1,y1,z1 is -z1,y1,x1-z1 in cell choice 2 and z1-x1,y1,-x1 in cell choice 3.
    const exact::Mat to_2{{{Q(0), Q(0), Q(-1)}, {Q(0), Q(1), Q(0)}, {Q(1), Q(0), Q(-1)}}};
    const exact::Mat to_3{{{Q(-1), Q(0), Q(1)}, {Q(0), Q(1), Q(0)}, {Q(-1), Q(0), Q(0)}}};
    const char* cells[][3] = {{"C 2", "A 2", "I 2"},          {"C M", "A M", "I M"},
                              {"C 2/M", "A 2/M", "I 2/M"},    {"P 2/C", "P 2/N", "P 2/A"},
                              {"P 21/C", "P 21/N", "P 21/A"}, {"C 2/C", "A 2/N", "I 2/A"}};
    // Column 0 is cell choice 1, from which both others are derived; k = 1 therefore goes with
    // to_2 and k = 2 with to_3.
    for (const auto& c : cells) {
        const std::vector<std::string> t1 = Texts(c[0]);
        for (int k : {1, 2}) {
            const std::vector<std::string> tk = Texts(c[k]);
            ASSERT_EQ(tk.size(), t1.size()) << c[k];
            for (std::size_t i = 0; i < t1.size(); ++i) {
                const exact::Key moved = exact::Canonical(Carried(k == 1 ? to_2 : to_3, {0, 0, 0}, Parsed(t1[i])));
                // In "I 2/M" the letters are exchanged: "1/4,1/4,0" of "C 2/M", its fifth text, is
                // carried to 3/4,1/4,3/4, which is the sixth text there. Hence any letter is
                // accepted for such rows.
                if (Lettered_Apart.contains(c[k])) {
                    EXPECT_TRUE(In_Orbit_Of(Operators().at(c[k]), tk, tk.size(), moved)) << c[k] << " " << t1[i];
                } else {
                    // Elsewhere the carried text must be the listed one itself, not just a member
                    // of its orbit: "0,y,1/4" of "P 2/C" goes to 1/4,y,0, the fifth text of "P
                    // 2/A".
                    EXPECT_EQ(moved, exact::Canonical(Parsed(tk[i]))) << c[k] << " " << t1[i];
                }
                // Both matrices keep y apart from x and z, so the plane y = 0 maps onto itself.
                // Its text and letter must therefore stay the same, even in the rows of
                // Lettered_Apart.
                if (t1[i] == "x,0,z") {
                    EXPECT_EQ(tk[i], "x,0,z");
                }
            }
        }
    }
}
