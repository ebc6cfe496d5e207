// The 3D viewer's structure files: every line of the nuclear layout read back record by record, the text rules of view, background, cell, colours and bonds, and the files of the cycle and end-of-run passes.
#include "refinement/engine/output/viewer_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Directory_Names;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// The tests that call Write_Phases_VSR directly open this unit themselves. The cycle pass opens a
// unit of its own, 131 in the error message expected further down.
constexpr int Unit = 40;

// label, typ and info go to Atom, Typ and Atom_Comment, and x, y, z to Atom_Par 1 to 3.
struct Atom_In {
    std::string label, typ, info;
    Real x, y, z;
};

// Phase ph of the current job with its name, symbol, cell, cell text and atoms, placed after
// the atoms of the phases before it.
void Set_Phase(Integer ph, const std::string& name, const std::vector<Atom_In>& atoms, const std::string& cell_info = "",
               const std::string& symbol = "F m -3 m")
{
    // This changes the current job, so New_Job_Model has to come first. Phases must be set in
    // ascending order, because the offset sums the Nat of the earlier ones: with two atoms in
    // phase 1, the first atom of phase 2 lands in row 3.
    Job_Model& m = Job();
    m.Flags.Nph = std::max(m.Flags.Nph, ph);
    Integer offset = 0;
    for (Integer q = 1; q < ph; ++q) offset += m.Phases.Nat(q);
    m.Phases.Phase_Name(ph) = name;
    m.Phases.Spg_Symbol(ph) = symbol;
    m.Phases.Nat(ph) = static_cast<Integer>(atoms.size());
    m.Phase_Params.Cell_Info(ph) = cell_info;
    // These values must agree with the text of Cell below, which spells them as 5.640000 and
    // 90.0000.
    const Real cell[6] = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
    for (int k = 1; k <= 6; ++k) m.Phase_Params.Cell_Pattern(k, ph, 1) = cell[k - 1];
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        // The atom tables count from 1 and the vector from 0, hence the added one.
        const Integer a = offset + static_cast<Integer>(i) + 1;
        m.Atoms.Atom(a) = atoms[i].label;
        m.Atoms.Typ(a) = atoms[i].typ;
        m.Atoms.Atom_Comment(a) = atoms[i].info;
        m.Atoms.Atom_Par(a, 1) = atoms[i].x;
        m.Atoms.Atom_Par(a, 2) = atoms[i].y;
        m.Atoms.Atom_Par(a, 3) = atoms[i].z;
    }
}

// The records Write_Phases_VSR writes for phase ph in the nuclear layout.
std::vector<std::string> Nuclear_Records(Integer ph, Integer natoff)
{
    // A directory of the test's own: the tests of this file may run at once.
    Work_Dir dir(std::string("viewer_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    EXPECT_EQ(io::Open_Unit(Unit, "one.vsr", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    EXPECT_TRUE(Write_Phases_VSR(ph, natoff, Unit, Vsr_Nuclear));
    // Closing comes before reading, so that no record still waiting in a buffer is missed. The
    // reading in turn must happen while dir exists.
    io::Close_Unit(Unit);
    return Lines_Of(Read_File("one.vsr"));
}

// The trailing blank belongs to the record. Lines are compared exactly, so trimming these
// constants would fail the tests.
const std::string Header = "!   FILE for Vistrom: generated automatically by Bremtok ";
// Expected where the cell text brings no BOX of its own; one that does replaces this record.
const std::string Fixed_Box = "BOX   -0.15  1.15   -0.15  1.15    -0.15  1.15 ";
// Only the start of the record: " DISPLAY MULTIPLE" follows when there is no cell text, otherwise
// the text found after #.
const std::string Cell = "CELL     5.640000    5.640000    5.640000  90.0000  90.0000  90.0000  ";

}  // namespace

// The whole list is compared at once, so an additional, missing or reordered record fails as
// surely as a wrong character.
TEST(ViewerFile, NuclearLayoutRecordByRecord)
{
    New_Job_Model();
    // The name carries two commands. The SVIEW record stops where the upper-case BKG begins, BKG
    // becomes a record with WHITE turned into four numbers, and the title still keeps both.
    const std::string name = "NaCl rock salt  SVIEW 30 40 BKG WHITE";
    Set_Phase(1, name,
              {{"Na", "NA", "# Na1+ COLOR RED", 0.0f, 0.0f, 0.0f},
               {"Cl", "CL-1", "# Cl1- BOND Na Cl 2.0 3.0 POLY Na", 0.5f, 0.5f, 0.5f}});
    const std::vector<std::string> r = Nuclear_Records(1, 0);
    // Types change case on the way, NA to Na and CL-1 to Cl-1. In the second atom's text BOND
    // starts after 7 characters and POLY after 26, which gives the lengths 73 and 54 of the last
    // two records.
    const std::vector<std::string> expected = {
        Header,
        "!Title: " + text::Pad(name, 164),  // the whole name, trailing blanks kept
        "SPACEG " + text::Pad("F m -3 m", 20),
        Cell + " DISPLAY MULTIPLE",
        Fixed_Box,
        "SVIEW 30 40",
        "BKG  1.00 1.00 1.00 1.00",
        "ATOM Na      Na      0.00000  0.00000  0.00000   Na1+ COLOR  1.00 0.00 0.00 1.00",
        "ATOM Cl      Cl-1    0.50000  0.50000  0.50000   Cl1-",
        // From each keyword to the 80th character of the atom's text, the later keyword included.
        text::Pad("BOND Na Cl 2.0 3.0 POLY Na", 80 - 7),
        text::Pad("POLY Na", 80 - 26),
    };
    EXPECT_EQ(r, expected);
}

// A case varies the name, the cell text or the atom of a one-phase job and leaves the rest plain,
// so a failure points at the rule given in what.
TEST(ViewerFile, TextRules)
{
    // An empty atom_typ means a phase without atoms, not an atom without a type.
    struct Case {
        const char* what;
        std::string name, cell_info, atom_typ, atom_info;
        std::vector<std::string> expected_tail;  // the records after the title and space-group lines
    };
    const std::string atom_head = "ATOM A1      ";  // the label in six characters and two blanks
    // Padded lengths are 80 less the characters before the text. The cell text after # therefore
    // has 79, and a BOX two characters in has 78. In the last case POLY stands at 4 and BOND at
    // 12, and the BOND record is still written first.
    const Case cases[] = {
        {"no atoms: the file ends with the background line", "empty bkg red", "", "", "",
         {Cell + " DISPLAY MULTIPLE", Fixed_Box, "BKG  1.00 0.00 0.00 1.00"}},
        {"after a view keyword a lower-case bkg is no background", "x VIEW 1 2 bkg red", "", "", "",
         {Cell + " DISPLAY MULTIPLE", Fixed_Box, "VIEW 1 2 bkg red"}},
        {"ROTXYZ found last wins over VIEW", "ROTXYZ 10 VIEW 3", "", "", "",
         {Cell + " DISPLAY MULTIPLE", Fixed_Box, "ROTXYZ 10 VIEW 3"}},
        {"a cell text after #", "p", "#  MULTIPLE", "", "",
         {Cell + text::Pad("  MULTIPLE", 79), Fixed_Box}},
        {"a box in the cell text: one blank before it", "p", "# BOX -0.2 1.2 -0.2 1.2 -0.2 1.2", "", "",
         {Cell + " ", text::Pad("BOX -0.2 1.2 -0.2 1.2 -0.2 1.2", 78)}},
        {"DARKGREEN before GREEN", "p", "", "O2-", "#COLOR DARKGREEN",
         {Cell + " DISPLAY MULTIPLE", Fixed_Box,
          atom_head + "O -     0.10000  0.20000  0.30000  COLOR  0.00 0.39 0.00 1.00"}},
        {"deeppink before PINK, in any case", "p", "", "Fe", "# big COLOR deeppink",
         {Cell + " DISPLAY MULTIPLE", Fixed_Box,
          atom_head + "Fe      0.10000  0.20000  0.30000   big COLOR  1.00 0.08 0.57 1.00"}},
        {"a name followed by a number within nine characters is no colour", "p", "", "Fe", "# COLOR RED 2",
         {Cell + " DISPLAY MULTIPLE", Fixed_Box, atom_head + "Fe      0.10000  0.20000  0.30000   COLOR RED 2"}},
        {"without # the comment starts at the first character", "p", "", "Fe", "plain text",
         {Cell + " DISPLAY MULTIPLE", Fixed_Box, atom_head + "Fe      0.10000  0.20000  0.30000  plain text"}},
        {"# after the ending keyword: an empty comment", "p", "", "Fe", "CONN Fe O 0 2.1 # late",
         {Cell + " DISPLAY MULTIPLE", Fixed_Box, atom_head + "Fe      0.10000  0.20000  0.30000  ",
          text::Pad("CONN Fe O 0 2.1 # late", 80)}},
        {"BOND ends the comment where POLY comes first", "p", "", "Fe", "# a POLY Fe BOND Fe O 1 2",
         {Cell + " DISPLAY MULTIPLE", Fixed_Box, atom_head + "Fe      0.10000  0.20000  0.30000   a POLY Fe",
          text::Pad("BOND Fe O 1 2", 80 - 12), text::Pad("POLY Fe BOND Fe O 1 2", 80 - 4)}},
    };
    for (const Case& c : cases) {
        // A fresh job for each case keeps the atoms, cell text and name of the case before from
        // leaking into this one.
        New_Job_Model();
        std::vector<Atom_In> atoms;
        if (!c.atom_typ.empty()) atoms.push_back({"A1", c.atom_typ, c.atom_info, 0.1f, 0.2f, 0.3f});
        Set_Phase(1, c.name, atoms, c.cell_info);
        const std::vector<std::string> r = Nuclear_Records(1, 0);
        // The tail below starts at the fourth record; with fewer than three records, begin() + 3
        // would run past the end.
        ASSERT_GE(r.size(), 3u) << c.what;
        EXPECT_EQ(r[0], Header) << c.what;
        // Title and space group are left out here, since the record-by-record test covers them.
        EXPECT_EQ(std::vector<std::string>(r.begin() + 3, r.end()), c.expected_tail) << c.what;
    }
}

// A wrong offset would show at once, because the labels, types and coordinates of the two phases
// all differ.
TEST(ViewerFile, AtomsOfTheirOwnPhase)
{
    New_Job_Model();
    Set_Phase(1, "first", {{"A1", "Fe", "", 0.1f, 0.1f, 0.1f}, {"A2", "Fe", "", 0.2f, 0.2f, 0.2f}});
    Set_Phase(2, "second", {{"B1", "Co", "", 0.3f, 0.3f, 0.3f}});
    // The caller supplies the offset: phase 1 holds two atoms, so 2 is passed and B1 is read from
    // row 3.
    const std::vector<std::string> r = Nuclear_Records(2, 2);
    // Header, title, space group, cell, box and one atom. A name without keywords adds neither a
    // view nor a background record.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[5], "ATOM B1      Co      0.30000  0.30000  0.30000  ");
}

TEST(ViewerFile, RefusesPhasesAtomsAndLayoutsOutsideTheJob)
{
    New_Job_Model();
    Set_Phase(1, "p", {{"A1", "Fe", "", 0.1f, 0.1f, 0.1f}});
    Work_Dir dir("viewer_refusals");
    EXPECT_EQ(io::Open_Unit(Unit, "one.vsr", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    Console_Capture console;
    EXPECT_FALSE(Write_Phases_VSR(1, 0, Unit, -5));
    EXPECT_FALSE(Write_Phases_VSR(1, 0, Unit, NPHT + 1));
    // The job has one phase, so 2 is beyond Nph.
    EXPECT_FALSE(Write_Phases_VSR(2, 1, Unit, Vsr_Nuclear));
    // With an offset of NATS the phase's single atom would fall in row NATS + 1, past the end of
    // the table.
    EXPECT_FALSE(Write_Phases_VSR(1, NATS, Unit, Vsr_Nuclear));
    io::Close_Unit(Unit);
    // The file was opened but stays empty, which shows that a refusal comes before the first
    // record and leaves no half-written structure.
    EXPECT_EQ(Read_File("one.vsr"), "");
    const std::string out = console.text();
    // Both refused layouts belong to phase 1, so this search is satisfied by either message.
    EXPECT_NE(out.find("Viewer structure file of phase 1 not written: no such layout"), std::string::npos);
    EXPECT_NE(out.find("Viewer structure file of phase 2 not written: no such phase"), std::string::npos);
    EXPECT_NE(out.find("Viewer structure file of phase 1 not written: its atoms lie outside the atom table"),
              std::string::npos);
}

namespace {

// Twelve phases: nuclear phases but 2 (profile matching), 3 (Jvi 1) and the magnetic ones: 5
// linked to phase 4 ("magph5 "), 6 of its own, 8 of its own (phase 7 names "magph8," and a
// comma does not link) and 12 linked to phase 11 ("magph12").
void Twelve_Phases()
{
    New_Job_Model();
    // The stem of the file names: phase 4 is written to job4.vsr.
    Job().Patterns.Data_File_Name(0) = "job";
    const std::map<Integer, std::string> names = {{4, "host magph5 "}, {7, "x magph8,"}, {11, "magph12"}};
    // One atom per phase makes atom row and phase number equal. The label and x = ph/100 tell
    // which phase a record came from: phase 10 gives A10 at 0.10000.
    for (Integer ph = 1; ph <= 12; ++ph)
        Set_Phase(ph, names.count(ph) ? names.at(ph) : "phase " + std::to_string(ph),
                  {{"A" + std::to_string(ph), "Fe", "", 0.01f * static_cast<Real>(ph), 0.0f, 0.0f}});
    Job().Phases.Jbt(2) = 2;
    Job().Phases.Jvi(3) = 1;
    Job().Phases.Jbt(5) = 1;
    Job().Phases.Jbt(6) = -1;
    Job().Phases.Jbt(8) = 5;
    Job().Phases.Jbt(12) = 1;
}

std::vector<std::string> Vsr_Names(const std::vector<Integer>& phases)
{
    std::vector<std::string> v;
    for (Integer p : phases) v.push_back("job" + std::to_string(p) + ".vsr");
    // Text order puts job10.vsr before job2.vsr. The vectors are compared element by element, so
    // this list needs the order of the directory listing.
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(ViewerFile, CycleAndFinalPasses)
{
    Work_Dir dir("viewer_passes");
    Twelve_Phases();
    {
        Console_Capture console;
        EXPECT_TRUE(Write_Cycle_Viewer_Files(1));
        // Every phase of the cycle pass, profile matching included; the linked magnetic phases 5
        // and 12 go into the files of 4 and 11.
        EXPECT_EQ(Directory_Names(), Vsr_Names({1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
        EXPECT_EQ(console.text(), "");
        EXPECT_NE(Read_File("job4.vsr").find("MATOM A5"), std::string::npos);
        EXPECT_NE(Read_File("job11.vsr").find("MATOM A12"), std::string::npos);
        EXPECT_NE(Read_File("job8.vsr").find("MATOM A8"), std::string::npos);
    }
    const std::vector<std::string> r = Lines_Of(Read_File("job10.vsr"));
    // Six records mean that the host phases' magnetic blocks did not spill into a plain nuclear
    // file.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[1], "!Title: " + text::Pad("phase 10", 164));
    EXPECT_EQ(r[5], "ATOM A10     Fe      0.10000  0.00000  0.00000  ");
    const std::string first = Read_File("job10.vsr");
    {
        // Later cycles rewrite the files.
        Console_Capture console;
        // Row 10 is the atom of phase 10. Moving x from 0.1 to 0.5 makes a rewritten file differ
        // from the copy kept in first.
        Job().Atoms.Atom_Par(10, 1) = 0.5f;
        EXPECT_TRUE(Write_Cycle_Viewer_Files(2));
        EXPECT_EQ(console.text(), "");
    }
    EXPECT_NE(Read_File("job10.vsr"), first);
    EXPECT_NE(Read_File("job10.vsr").find("ATOM A10     Fe      0.50000"), std::string::npos);

    // The directory is emptied so that the names listed below can only come from the final pass.
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove(e.path());
    Console_Capture console;
    EXPECT_TRUE(Write_Final_Viewer_Files());
    // The final pass leaves out phases 2 and 3, which the cycle pass wrote; 5 and 12 remain inside
    // the files of their hosts.
    EXPECT_EQ(Directory_Names(), Vsr_Names({1, 4, 6, 7, 8, 9, 10, 11}));
}

TEST(ViewerFile, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten)
{
    // in_the_way names a directory to create before the pass; it is empty when the file code alone
    // causes the failure.
    struct Case {
        const char* what;
        std::string code, in_the_way, message;
    };
    // The two cases fail at different steps. With job1.vsr taken by a directory, the writing
    // succeeds and the rename to the final name fails; under none/ the file cannot even be opened.
    const Case cases[] = {
        {"a directory of the name: the rename fails", "job", "job1.vsr",
         " => Error writing file: job1.vsr (Is a directory; the file is left as it was)"},
        {"a directory that does not exist", "none/job", "", " => Error opening file: none/job1.vsr Unit:131"},
    };
    for (const Case& c : cases) {
        Work_Dir dir("viewer_failure");
        New_Job_Model();
        Job().Patterns.Data_File_Name(0) = c.code;
        Set_Phase(1, "one", {{"A1", "Fe", "", 0.1f, 0.1f, 0.1f}});
        // The second phase shows that the pass goes on after a failure, although its result is
        // still false.
        Set_Phase(2, "two", {{"A2", "Fe", "", 0.1f, 0.1f, 0.1f}});
        if (!c.in_the_way.empty()) std::filesystem::create_directory(c.in_the_way);
        Console_Capture console;
        EXPECT_FALSE(Write_Cycle_Viewer_Files(1)) << c.what;
        // The added line end checks that nothing follows the message on its line.
        EXPECT_NE(console.text().find(c.message + "\n"), std::string::npos) << c.what;
        // Told, not kept: no later check of the job's error stops the run for a viewer file.
        EXPECT_FALSE(Job().Error.Error_Flag) << c.what;
        if (!c.in_the_way.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(c.in_the_way));
            // job1.vsr here is the directory itself, left in place, and job2.vsr the written file.
            // A leftover temporary file would make the list longer.
            EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"job1.vsr", "job2.vsr"})) << c.what;
        }
    }
}

TEST(ViewerFile, RewrittenWholeAndTheSameTwice)
{
    Work_Dir dir("viewer_twice");
    New_Job_Model();
    Job().Patterns.Data_File_Name(0) = "job";
    Set_Phase(1, "one", {{"A1", "Fe", "# COLOR GOLD", 0.1f, 0.1f, 0.1f}});
    // An older file of the same name must vanish completely; the six records counted below leave
    // no room for its line.
    Write_File("job1.vsr", "an older file\n");
    EXPECT_TRUE(Write_Cycle_Viewer_Files(2));
    const std::string once = Read_File("job1.vsr");
    // The cycle number changes from 2 to 3 while the job stays the same, so equal text shows that
    // the number does not enter the file.
    EXPECT_TRUE(Write_Cycle_Viewer_Files(3));
    EXPECT_EQ(Read_File("job1.vsr"), once);
    EXPECT_EQ(Lines_Of(once).size(), 6u);
    EXPECT_EQ(Directory_Names(), std::vector<std::string>{"job1.vsr"});  // no temporary file left
}
