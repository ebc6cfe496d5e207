// The drawing-program file: the operators regenerated from a Schakal file's SYMM and DUPL lines
// against an independent list of the group, the polyhedral-drawing layout and its label split,
// and the file on disk.
#include "refinement/engine/output/drawing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "engine/cycle_job.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"

using namespace bremtok::engine;
using bremtok_test::Small_Job;

namespace {

// Sets up phase 1 with the given symbol, with jvi choosing the layout: 1 for Schakal, 2 for the
// polyhedral drawing. Nothing is returned, so tests that change the job afterwards fetch it
// through Job().
void One_Phase(const std::string& symbol, Integer jvi)
{
    Job_Model& m = Small_Job(4, 4, 0);
    Phase_Setup& ph = m.Phases;
    ph.Spg_Symbol(1) = symbol;
    halvane::symmetry::Set_SpaceGroup(symbol, ph.Spg(1));
    ph.Nsym(1) = ph.Spg(1).Num_Reduced_Ops;
    ph.Cen(1) = std::max(1, ph.Spg(1).Centring_Kind);
    ph.Jvi(1) = jvi;
    ph.Phase_Name(1) = "Test phase " + symbol;
    // The same monoclinic cell serves every group, even the cubic ones. The tests compare
    // operators and printed cell numbers, and do not need the cell to fit the symmetry.
    halvane::cells::Set_Crystal_Cell({5.1f, 6.2f, 7.3f}, {90.0f, 101.5f, 90.0f}, ph.Phase_Cell(1));
}

// A symmetry operator with its matrix stored row by row. Counting translations in twelfths makes
// halves, thirds, quarters and sixths whole numbers, so operators compare exactly.
struct Op {
    int r[9];
    int t[3];  // twelfths in 0..11
};

// Text form of an operator for use in a set: nine matrix entries, then three translations. The
// blanks keep neighbouring numbers from running together.
std::string Key(const Op& o)
{
    std::string s;
    for (int v : o.r) s += std::to_string(v) + " ";
    for (int v : o.t) s += std::to_string(v) + " ";
    return s;
}

// Rounding absorbs the cut decimals of the file: 0.3333 gives 4. The remainder of a negative
// number is negative in C++, hence the added 12: -0.25 gives -3 and then 9, while 1.0 gives 0.
int Twelfths(double x) { return ((static_cast<int>(std::lround(x * 12.0)) % 12) + 12) % 12; }

// Every operator the SYMM and DUPL lines stand for.
std::set<std::string> Regenerated(const std::vector<std::string>& records)
{
    std::vector<Op> base;
    bool inversion = false;
    std::vector<std::array<int, 3>> centring{{0, 0, 0}};
    for (const std::string& r : records) {
        if (r.rfind("SYMM ", 0) == 0) {
            // A SYMM record is the five-character keyword followed by three rows of 24 characters,
            // each a translation 12 wide and three matrix entries 4 wide, 77 characters in all.
            EXPECT_EQ(r.size(), 5u + 3u * 24u) << r;
            Op o{};
            for (int i = 0; i < 3; ++i) {
                const std::string row = r.substr(5 + 24 * i, 24);
                o.t[i] = Twelfths(std::stod(row.substr(0, 12)));
                for (int j = 0; j < 3; ++j) o.r[3 * i + j] = std::stoi(row.substr(12 + 4 * j, 4));
            }
            base.push_back(o);
        } else if (r == "DUPL  1-X,1-Y,1-Z") {
            // 1-X,1-Y,1-Z is the inversion through the origin up to whole cell steps, so a flag is
            // enough. This test must come before the general DUPL branch, which would report the
            // line as unknown.
            inversion = true;
        } else if (r.rfind("DUPL ", 0) == 0) {
            const std::string t = r.substr(5);
            // The comparison includes the trailing blanks that pad each text to the same width.
            // The vectors are in twelfths: 1/2 is 6, 1/3 is 4 and 2/3 is 8.
            if (t == "X, 1/2+Y, 1/2+Z    ") centring.push_back({0, 6, 6});
            else if (t == "1/2+X, Y, 1/2+Z    ") centring.push_back({6, 0, 6});
            else if (t == "1/2+X, 1/2+Y, Z    ") centring.push_back({6, 6, 0});
            else if (t == "1/2+X, 1/2+Y, 1/2+Z") centring.push_back({6, 6, 6});
            else if (t == "1/3+X, 2/3+Y, 2/3+Z") centring.push_back({4, 8, 8});
            else if (t == "2/3+X, 1/3+Y, 1/3+Z") centring.push_back({8, 4, 4});
            else ADD_FAILURE() << "unknown line " << r;
        }
    }
    std::set<std::string> all;
    // Each SYMM operator is combined with both signs, if there is an inversion line, and with
    // every centring vector. The set keeps one copy of an operator reached in two ways.
    for (const Op& o : base)
        for (int s : {1, -1}) {
            if (s == -1 && !inversion) continue;
            for (const auto& c : centring) {
                Op x{};
                for (int i = 0; i < 9; ++i) x.r[i] = s * o.r[i];
                // The sign acts on the operator's own translation before the centring is added: 3
                // twelfths, inverted and centred by 6, gives -3 + 6 = 3.
                for (int i = 0; i < 3; ++i) x.t[i] = (((s * o.t[i] + c[static_cast<std::size_t>(i)]) % 12) + 12) % 12;
                all.insert(Key(x));
            }
        }
    return all;
}

}  // namespace

TEST(DrawingFile, SchakalOperatorsRegenerateTheGroup)
{
    const std::vector<std::string> lines = bremtok_test::Fixture_Lines("drawing_file_groups.txt");
    std::vector<std::pair<std::string, std::set<std::string>>> groups;
    for (const std::string& line : lines) {
        if (line.rfind("group ", 0) == 0) {
            // The symbol is the text between "group " and the bar.
            groups.push_back({line.substr(6, line.find('|') - 6), {}});
            continue;
        }
        std::istringstream in(line);
        Op o{};
        for (int& v : o.r) in >> v;
        for (int& v : o.t) in >> v;
        // An operator line belongs to the latest group line, so the fixture has to begin with a
        // group line for back() to have an element.
        groups.back().second.insert(Key(o));
    }
    // The loop below would pass without comparing anything if the list were empty, so the list is
    // checked first.
    bremtok_test::Expect_Cases(groups, 11, "drawing_file_groups.txt");
    for (const auto& [symbol, expected] : groups) {
        One_Phase(symbol, 1);
        const std::vector<std::string> records = Drawing_File_Records(1);
        EXPECT_EQ(Regenerated(records), expected) << symbol;
        ASSERT_GE(records.size(), 3u);
        EXPECT_EQ(records.end()[-3], "BOX    0.05  0.05  0.05");
        EXPECT_EQ(records.end()[-2], "ADD");
        EXPECT_EQ(records.back(), "END");
    }
}

TEST(DrawingFile, SchakalHeadAndAtoms)
{
    One_Phase("F m -3 m", 1);
    Job_Model& m = Job();
    m.Phases.Nat(1) = 1;
    m.Atoms.Atom(1) = "Na1";
    m.Atoms.Atom_Par(1, 1) = 0.25f;
    const std::vector<std::string> r = Drawing_File_Records(1);
    ASSERT_GE(r.size(), 5u);
    // "Test phase F m -3 m" has 19 characters, and the title field is 70 wide.
    EXPECT_EQ(r[0], "TITL " + std::string("Test phase F m -3 m") + std::string(70 - 19, ' '));
    EXPECT_EQ(r[1], "Remark: F m -3 m" + std::string(12, ' '));
    EXPECT_EQ(r[2], "CELL     5.1000    6.2000    7.3000   90.0000  101.5000   90.0000");
    EXPECT_EQ(r[3], "ATOM Na1       0.25000   0.00000   0.00000");
    // One inversion line, then three centring lines, before the box.
    const auto inv = std::find(r.begin(), r.end(), "DUPL  1-X,1-Y,1-Z");
    // The lines after the inversion are read relative to this iterator, so it must point at a
    // record. Finding BOX at inv[4] then shows that exactly three centring lines lie between.
    ASSERT_NE(inv, r.end());
    EXPECT_EQ(inv[1], "DUPL X, 1/2+Y, 1/2+Z    ");
    EXPECT_EQ(inv[2], "DUPL 1/2+X, Y, 1/2+Z    ");
    EXPECT_EQ(inv[3], "DUPL 1/2+X, 1/2+Y, Z    ");
    EXPECT_EQ(inv[4], "BOX    0.05  0.05  0.05");
}

TEST(DrawingFile, NoAtomsGiveAnEmptyAtomLine)
{
    One_Phase("P -1", 1);
    const std::vector<std::string> r = Drawing_File_Records(1);
    ASSERT_GE(r.size(), 4u);
    // With no atoms, one empty record stands where the atom lines would begin.
    EXPECT_EQ(r[3], "");
}

TEST(DrawingFile, PolyhedralLayoutAndLabelSplit)
{
    One_Phase("C 2/c", 2);
    Job_Model& m = Job();
    // Eighty characters are more than the title field takes, so the expected TITL record keeps 70
    // of them.
    m.Phases.Phase_Name(1) = std::string(80, 'n');
    // These labels cover the split into element and number: one letter, two letters, no number at
    // all, and two digits. Bare "Fe" is written with the number 1, and the coordinates start in
    // the same column for all four.
    const char* labels[] = {"O1", "Fe1", "Fe", "Ca12"};
    m.Phases.Nat(1) = 4;
    for (int a = 1; a <= 4; ++a) {
        m.Atoms.Atom(a) = labels[a - 1];
        m.Atoms.Atom_Par(a, 1) = 0.1f * a;
        m.Atoms.Atom_Par(a, 2) = 0.5f;
        m.Atoms.Atom_Par(a, 3) = -0.125f;
    }
    const std::vector<std::string> r = Drawing_File_Records(1);
    // In this layout the atoms follow END, while the Schakal layout lists them right after CELL.
    const std::vector<std::string> want = {
        "TITL " + std::string(70, 'n') + "   C",
        "CELL     5.1000    6.2000    7.3000   90.0000  101.5000   90.0000",
        "SPGR C 2/c" + std::string(15, ' '),
        "FORM 4",
        "VIEW 1 0 0",
        "XYZR  -0.2 1.2 -0.2 1.2 -0.20 1.20",
        "OCTA 90 10 2.1 0.1",
        "TETR 109 10 1.7 0.36",
        "SHAD -1 ",
        "BZRR 3.25 !Put here the correct information",
        "PARA 1 1 1 1 1 1 1 3.3",
        "END",
        "O 1     0.10000   0.50000  -0.12500",
        "Fe 1    0.20000   0.50000  -0.12500",
        "Fe  1   0.30000   0.50000  -0.12500",
        "Ca 12   0.40000   0.50000  -0.12500",
    };
    EXPECT_EQ(r, want);
}

TEST(DrawingFile, OtherJviGivesNoRecords)
{
    One_Phase("P -1", 5);
    EXPECT_TRUE(Drawing_File_Records(1).empty());
}

TEST(DrawingFile, WrittenUnderTheCodeAndPhaseNumber)
{
    // The process number keeps test processes that run at the same time out of each other's
    // directory.
    bremtok_test::Work_Dir dir("drawing_file_" + std::to_string(getpid()));
    One_Phase("P -1", 1);
    Job().Patterns.Data_File_Name(0) = "code";
    Write_SCH_File(1);
    EXPECT_FALSE(Job().Error.Error_Flag);
    const std::string content = bremtok_test::Read_File("code1.sch");
    std::string want;
    // Every record ends in a newline, the last one included.
    for (const std::string& r : Drawing_File_Records(1)) want += r + "\n";
    EXPECT_EQ(content, want);
}
