// The structure reader of the general input file: phases, cell, group and atoms.
#include "halvane/structure/kvf_structure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "halvane/crystal/cell_vectors.h"
#include "structure/structure_lines.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Count;
using bremtok_test::Padded_Lines;

namespace {

// The expected texts keep their leading blank, as in " Bad Cell Parameters...", so the message is
// compared with just its padding at the end cut off.
std::string Message() { return std::string(Structure_File_Message.trimmed()); }

struct Read_Result {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
};

// The outcome is in two places: the records are returned, while success or failure stays in the
// global error pair. A test must look at the flag and Message() before its next Read, which clears
// them.
Read_Result Read(const std::vector<std::string>& lines, std::optional<int> phase = std::nullopt,
                 Job_Info_Type* job = nullptr, std::optional<std::string_view> frame = std::nullopt)
{
    Read_Result r;
    // The error pair is global and outlives a call, so without this a failure of an earlier test
    // would be taken for one of this read.
    Clear_Structure_File_Error();
    Read_KVF_Structure(lines, Count(lines), r.cell, r.spg, r.atoms, frame, phase, job);
    return r;
}

}  // namespace

TEST(KvfStructure, CubicCellGroupAndOccupancy)
{
    // The items after the symbol are x, y, z, Biso and occupancy. Ca1 therefore has Biso 0.5 and
    // occupancy 0, which asks the reader to work the occupancy out from the site.
    const auto lines = Padded_Lines({"Cell 4.0215(3) 4.0215(3) 4.0215(3) 90 90 90", "Spgr P m -3 m", "ATOM Ca1 Ca 0 0 0 0.5 0",
                                     "ATOM Ti1 Ti 0.5 0.5 0.5 0.5 1.0"});
    const Read_Result r = Read(lines);
    ASSERT_FALSE(Structure_File_Error) << Message();
    EXPECT_FLOAT_EQ(r.cell.Cell_Lengths[0], 4.0215f);
    // The digits in parentheses count in the last decimal place: 4.0215(3) gives 0.0003. A value
    // without parentheses, like the angles here, gets deviation 0.
    EXPECT_FLOAT_EQ(r.cell.Cell_Lengths_Std[1], 0.0003f);
    EXPECT_EQ(r.cell.Cell_Angles_Std[0], 0.0f);
    EXPECT_EQ(r.cell.Frame_Letter.str(), "A");
    EXPECT_EQ(r.spg.Spg_Number, 221);
    ASSERT_EQ(r.atoms.Num_Atoms, 2);
    EXPECT_EQ(r.atoms.Atoms[0].Mult, 1);
    // An occupancy given as 0 becomes site multiplicity over general multiplicity. The origin of P
    // m -3 m has multiplicity 1 of 48, so Occ is 1/48, about 0.0208; the 1.0 given for Ti1 stays
    // as it is.
    EXPECT_NEAR(r.atoms.Atoms[0].Occ, 1.0 / 48.0, 1e-7);
    EXPECT_FLOAT_EQ(r.atoms.Atoms[1].Occ, 1.0f);

    const Read_Result c = Read(lines, std::nullopt, nullptr, "C");
    EXPECT_EQ(c.cell.Frame_Letter.str(), "C");
}

TEST(KvfStructure, PhaseBlocks)
{
    const auto lines = Padded_Lines({
        "CELL 9 9 9 90 90 90",  // above the first phase: seen by none
        "phase_1 first",
        "SPGR P 1",
        "ATOM A1 C 0.1 0.1 0.1",
        "Phase_2 second",
        "CELL 5 6 7 90 90 90",
        "SPGR P -1",
        "ATOM B1 C 0.2 0.2 0.2",
        "ATOM B2 C 0.3 0.3 0.3",
    });
    // Phase 1 has a group and an atom but no cell of its own. The CELL above its header and the
    // one below Phase_2 must not be borrowed, and the missing cell ends the read before the group
    // and the atoms are filled.
    Read_Result r = Read(lines, 1);
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Message(), " Bad Cell Parameters... => no line of the phase begins with CELL");
    EXPECT_EQ(r.spg.Multiplicity, 0);
    EXPECT_EQ(r.atoms.Num_Atoms, 0);

    r = Read(lines, 2);
    ASSERT_FALSE(Structure_File_Error) << Message();
    EXPECT_FLOAT_EQ(r.cell.Cell_Lengths[1], 6.0f);
    EXPECT_EQ(r.spg.Multiplicity, 2);
    ASSERT_EQ(r.atoms.Num_Atoms, 2);
    EXPECT_EQ(r.atoms.Atoms[0].Label.trimmed(), "B1");

    // Phase 1 runs to the phase_2 line, whose cell is below it.
    int first = 0, last = 0;
    ASSERT_TRUE(Get_KVF_Phase_Range(lines, Count(lines), 1, first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 5);
    // An absent phase within 1 to 20 is no error: its range shrinks to the last line of the file,
    // here 9 to 9.
    ASSERT_TRUE(Get_KVF_Phase_Range(lines, Count(lines), 7, first, last));
    EXPECT_EQ(first, 9);
    EXPECT_EQ(last, 9);
    EXPECT_FALSE(Get_KVF_Phase_Range(lines, Count(lines), 21, first, last));
    EXPECT_EQ(Message(), " => Phase number out of the range 1 to 20");

    const std::vector<std::string> none;
    // For an empty file the range is empty, last before first, so a loop from first to last does
    // nothing and the read ends with the missing cell.
    ASSERT_TRUE(Get_KVF_Phase_Range(none, 0, 2, first, last));
    EXPECT_LT(last, first);
    Read(none, 2);
    EXPECT_EQ(Message(), " Bad Cell Parameters... => no line of the phase begins with CELL");

    std::vector<std::string> many;
    for (int k = 1; k <= 22; ++k) many.push_back("phase_" + std::to_string(k));
    EXPECT_FALSE(Get_KVF_Phase_Range(many, Count(many), 1, first, last));
    EXPECT_EQ(Message(), " => Too many phase_ blocks in this file (more than 21)");
    many.pop_back();
    Clear_Structure_File_Error();
    EXPECT_TRUE(Get_KVF_Phase_Range(many, Count(many), 20, first, last));
    EXPECT_EQ(first, 20);
    EXPECT_EQ(last, 21);
}

// A keyword is a line's first word: the cell, the group and the atoms of a title are no keywords.
TEST(KvfStructure, KeywordsAreALinesFirstWord)
{
    // The title holds a complete cell and group of its own. Had the reader searched for the word
    // anywhere in a line, the length would be 7.0 and the group P 1 instead of 7.154 and number
    // 62.
    const Read_Result r = Read(Padded_Lines({"! cell of a comment", "TITLE barite cell 7.0 8.7 5.3 90 90 90 as spgr P 1",
                                             "CELL 7.154 8.879 5.454 90 90 90", "SPGR P n m a", "ATOM Ba Ba 0.18 0.25 0.16"}));
    ASSERT_FALSE(Structure_File_Error) << Message();
    EXPECT_FLOAT_EQ(r.cell.Cell_Lengths[0], 7.154f);
    EXPECT_EQ(r.spg.Spg_Number, 62);
    // The letters "cell" also stand inside "excellent", so a plain substring search would stop at
    // the title.
    const Read_Result excellent = Read(Padded_Lines({"TITLE an excellent NaCl sample", "CELL 5.64 5.64 5.64 90 90 90",
                                                     "SPGR F m -3 m", "ATOM Na Na 0 0 0"}));
    ASSERT_FALSE(Structure_File_Error) << Message();
    EXPECT_EQ(excellent.spg.Spg_Number, 225);
    // CELLS is no CELL.
    Read(Padded_Lines({"CELLS 5 5 5 90 90 90", "SPGR P 1"}));
    EXPECT_EQ(Message(), " Bad Cell Parameters... => no line of the phase begins with CELL");
}

TEST(KvfStructure, GroupsFromGeneratorsAndOperators)
{
    // The twofold axis and the C centring give 2 x 2 = 4 operators, and the centring sets the
    // lattice letter. The second generator is lower case and indented, which the reader accepts.
    Read_Result r = Read(Padded_Lines({"CELL 5 5 5 90 90 90", "GEN -x,-y,z", "  gen x+1/2,y+1/2,z", "ATOM O1 O 0.1 0.2 0.3"}));
    EXPECT_FALSE(Structure_File_Error) << Message();
    EXPECT_EQ(r.spg.Multiplicity, 4);
    EXPECT_EQ(r.spg.Lattice_Letter.str(), "C");
    EXPECT_EQ(r.atoms.Atoms[0].Mult, 4);

    r = Read(Padded_Lines({"CELL 5 5 5 90 90 90", "GEN -x,-y,z", "GEN x+1/2,y+1/2,z"}));
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Message(), " Problems reading the Space Group symbol/number");
    // The group can be filled although the read failed, so a caller has to go by the error flag
    // and not by a nonzero multiplicity.
    EXPECT_EQ(r.spg.Multiplicity, 4);

    r = Read(Padded_Lines({"CELL 5 5 5 90 90 90", "SYMM x,y,z", "SYMM -x,-y,z", "SYMM -x,y,-z", "SYMM x,-y,-z",
                           "ATOM O1 O 0.1 0.2 0.3"}));
    EXPECT_FALSE(Structure_File_Error) << Message();
    EXPECT_EQ(r.spg.Multiplicity, 4);
    // The four operators form 222 on a primitive lattice without inversion. None of them follows
    // from another by centring or inversion, so the reduced count equals the multiplicity.
    EXPECT_EQ(r.spg.Num_Reduced_Ops, 4);

    r = Read(Padded_Lines({"CELL 5 5 5 90 90 90", "ATOM O1 O 0.1 0.2 0.3"}));
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(r.atoms.Num_Atoms, 0);

    std::vector<std::string> too_many = {"CELL 5 5 5 90 90 90"};
    // The limit counts lines, not distinct operators: 193 copies of the identity are one line too
    // many.
    for (int k = 0; k < 193; ++k) too_many.push_back("GEN x,y,z");
    r = Read(too_many);
    EXPECT_EQ(Message(), " => Too many GEN/SYMM lines (more than 192)");
}

TEST(KvfStructure, AnisotropicAtomsBecomeBeta)
{
    // With a = 4 the first U gives 2 pi^2 x 0.01 / 16, about 0.01234. In 0.01(1) the deviation
    // equals the value, so both are expected to convert to the same number.
    const Read_Result r = Read(Padded_Lines({"CELL 4 5 6 90 90 90", "SPGR P 1", "ATOM C1 C 0.1 0.2 0.3 0 1",
                                             "U_IJ 0.01(1) 0.02 0.03 0 0 0", "ATOM C2 C 0.1 0.2 0.3 0 1",
                                             "BETA 0.001 0.002 0.003 0 0 0", "ATOM C3 C 0.1 0.2 0.3 0 1",
                                             "B_IJ 1 1 1 0 0 0"}));
    ASSERT_FALSE(Structure_File_Error) << Message();
    const auto& a = r.atoms.Atoms;
    // beta_ii = 2 pi^2 a*_i^2 U_ii in an orthogonal cell; B_ii a*_i^2 / 4.
    EXPECT_NEAR(a[0].U[0], 2 * M_PI * M_PI * 0.01 / 16, 1e-7);
    EXPECT_NEAR(a[0].U[2], 2 * M_PI * M_PI * 0.03 / 36, 1e-7);
    // The deviations convert with the values.
    EXPECT_NEAR(a[0].U_Std[0], 2 * M_PI * M_PI * 0.01 / 16, 1e-7);
    // BETA input is already in the stored kind and passes unchanged.
    EXPECT_FLOAT_EQ(a[1].U[1], 0.002f);
    // With b = 5, B = 1 gives 1 / 25 / 4 = 0.01.
    EXPECT_NEAR(a[2].U[1], 1.0 / 25 / 4, 1e-7);
    for (const auto& atom : a) EXPECT_EQ(atom.U_Kind.str(), "beta");
}

TEST(KvfStructure, IndentedAtomsAndNoAtoms)
{
    // An indented ATOM line is passed over without an error, unlike the indented gen line of the
    // generator test.
    Read_Result r = Read(Padded_Lines({"CELL 5 5 5 90 90 90", "SPGR P 1", "ATOM O1 O 0.1 0.2 0.3", "  ATOM O2 O 0 0 0"}));
    EXPECT_FALSE(Structure_File_Error);
    EXPECT_EQ(r.atoms.Num_Atoms, 1);
    // The list holds no record it does not count.
    EXPECT_EQ(r.atoms.Atoms.size(), 1u);

    r = Read(Padded_Lines({"CELL 5 5 5 90 90 90", "SPGR P 1"}));
    EXPECT_FALSE(Structure_File_Error);
    EXPECT_EQ(r.atoms.Num_Atoms, 0);

    // A failing last ATOM line leaves its message and the atoms uncompleted.
    r = Read(Padded_Lines({"CELL 5 5 5 90 90 90", "SPGR P 1", "ATOM O1 O 0.1 0.2 0.3", "ATOM O2 O 0.1"}));
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Message(), "Error reading Coordinates of atom:O2 => line 4: \"ATOM O2 O 0.1\" ends before item 5 (y)");
    // O1 was read before the failure and stays counted, but its multiplicity is still 0 because
    // that is worked out after the atom lines have been read. Atoms left by a failed read are not
    // ready for use.
    EXPECT_EQ(r.atoms.Num_Atoms, 1);
    EXPECT_EQ(r.atoms.Atoms[0].Mult, 0);
}

TEST(KvfStructure, JobInformationOfThePhase)
{
    Job_Info_Type job;
    // A value other than 0, so that the 0 expected below shows that the reader set it.
    job.Num_Cmd = 3;
    const auto lines = Padded_Lines({"phase_1 a", "CELL 5 5 5 90 90 90", "SPGR P 1", "phase_2 b", "phase_3 c"});
    Read(lines, 1, &job);
    // The range of phase 1 ends on the phase_2 header, so two of the three headers fall inside it.
    EXPECT_EQ(job.Num_Phases, 2);
    EXPECT_EQ(job.Num_Cmd, 0);
    // The name is what follows "phase_2", with the blank before it; index 1 is the second header.
    EXPECT_EQ(job.Phase_Name[1].trimmed(), " b");
}

// A number that does not fit single precision (it reads as infinite) is refused where it stands:
// a written file would hold "Infinity" and a search a cost of NaN.
TEST(KvfStructure, NumbersBeyondSinglePrecisionAreRefused)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string message;
    };
    // The largest float is about 3.4e38. 1e308 still fits a double and 1.0E39 lies just above the
    // float limit, so both are readable numbers that turn infinite on narrowing.
    const Case cases[] = {
        {"a coordinate", {"CELL 5 6 7 90 90 90", "SPGR P 1", "ATOM Pb Pb 0.1877 1e308 0.1675"},
         "Error reading parameters of atom:Pb => line 3, item 5 (y): \"1e308\" is outside its range of size below 10^6"},
        {"a displacement parameter", {"CELL 5 6 7 90 90 90", "SPGR P 1", "ATOM Pb Pb 0.1877 0.25 0.1675 1.0E39"},
         "Error reading parameters of atom:Pb => line 3, item 7 (Biso): \"1.0E39\" is outside its range of size below 10^6"},
        {"a cell length", {"CELL 1e308 6 7 90 90 90", "SPGR P 1", "ATOM Pb Pb 0.1877 0.25 0.1675"},
         " Bad Cell Parameters... => line 1, item 2 (a): \"1e308\" is outside its range above 0 and below 10^5"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> padded;
        // A case line may have at most 132 characters: the difference is unsigned and would wrap
        // to a huge length.
        for (const std::string& l : c.lines) padded.push_back(l + std::string(132 - l.size(), ' '));
        const Read_Result r = Read(padded);
        EXPECT_TRUE(Structure_File_Error) << c.what;
        EXPECT_EQ(Message(), c.message) << c.what;
        EXPECT_EQ(r.atoms.Num_Atoms, 0) << c.what;
    }
}
