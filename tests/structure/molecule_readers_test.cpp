// Molecule blocks read from lines and from a unit, and free-atom blocks: the layout's rules,
// every message, where each reader leaves its cursor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/structure/molecule_conversions.h"
#include "halvane/structure/molecule_readers.h"

using namespace halvane;
using namespace halvane::molecules;
using bremtok_test::Lines_Of;

namespace {

std::string Dir(const std::string& name) { return name + "_" + std::to_string(getpid()); }

struct Lines_Result {
    Molecule_Type m;
    int start = 1;
};

Lines_Result From_Lines(const std::string& text, int start = 1)
{
    Lines_Result r;
    const std::vector<std::string> lines = Lines_Of(text);
    r.start = start;
    Read_Molecule_Lines(lines, r.start, static_cast<int>(lines.size()), r.m);
    return r;
}

constexpr int Unit = 37;

void Open_Text(const std::string& text)
{
    bremtok_test::Write_File("block.txt", text);
    ASSERT_EQ(io::Open_Unit(Unit, "block.txt", {io::Open_Status::Old, io::Open_Action::Read}), 0);
}

Molecule_Type From_File(const std::string& text)
{
    bremtok_test::Work_Dir wd(Dir("molecule_file"));
    Open_Text(text);
    Molecule_Type m;
    Read_Molecule_File(Unit, m);
    io::Close_Unit(Unit);
    return m;
}

std::string Message() { return std::string(Err_Molecule_Mess.trimmed()); }

const std::string Molex_Tls =
    "! a molecule placed in the crystal\n"
    "  molex 3 \"my mol\" cartesian   ! with a comment\n"
    "0.1 0.2 0.3  10 20 30  euler TLS\n"
    "! between the lines\n"
    "1 1 1 0 0 0\n"
    "0.01 0.02 0.03 0.004 0.005 0.006\n"
    "1 1 1 0 0 0\n"
    "0.1 0.2 0.3 0.4 0.5 0.6\n"
    "0 0 0 0 0 1\n"
    "1 2 3 4 5 6 7 8 9\n"
    "1 0 0 0 1 0 0 0 1\n"
    "C1 C 0 0 0\n"
    "O1 O 1.2 0 0 1 0 0 2.0 VARY\n"
    "1 0 0 0 0\n"
    "H1 H 1.5 1.0 0 1 2 0 3.0 0.5 vary\n"
    "0 1 0\n";

}  // namespace

TEST(MoleculeLines, ExtendedBlockWithEveryLine)
{
    Clear_Molecule_Error();
    const Lines_Result r = From_Lines(Molex_Tls);
    ASSERT_FALSE(Err_Molecule) << Message();
    const Molecule_Type& m = r.m;
    EXPECT_EQ(r.start, 16);  // the code line of the last atom
    EXPECT_EQ(m.Name.trimmed(), "my mol");
    EXPECT_EQ(m.Coord_Kind.str(), "C");
    EXPECT_EQ(m.N_Atoms, 3);
    EXPECT_TRUE(m.In_Crystal);
    EXPECT_TRUE(m.Has_Rotation);
    EXPECT_EQ(m.Orient_Kind.str(), "E");
    EXPECT_EQ(m.TLS_Kind.str(), "TLS");
    EXPECT_EQ(m.Centre, (Vec3_SP{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(m.Orient, (Vec3_SP{10, 20, 30}));
    EXPECT_EQ(m.Centre_Mult, (Vec3_SP{1, 1, 1}));
    EXPECT_EQ(m.Orient_Mult, (Vec3_SP{0, 0, 0}));
    EXPECT_EQ(m.T_Tensor[5], 0.006f);
    EXPECT_EQ(m.L_Mult[5], 1.0f);
    EXPECT_EQ(m.S_Tensor[1][2], 6.0f);  // row by row
    EXPECT_EQ(m.S_Mult[2][2], 1.0f);
    Mat3_SP r_expected{};
    Angles_To_Rotation_Matrix("E", 10, 20, 30, r_expected);
    EXPECT_EQ(m.Rotation, r_expected);
    // Three numbers: Biso 0.5, Occ 1; seven with VARY and five codes.
    EXPECT_EQ(m.Biso[0], 0.5f);
    EXPECT_EQ(m.Occ[0], 1.0f);
    EXPECT_EQ(m.Coords[1], (Vec3_SP{1.2f, 0, 0}));
    EXPECT_EQ(m.Connect[1], (Vec3_I{1, 0, 0}));
    EXPECT_EQ(m.Biso[1], 2.0f);
    EXPECT_EQ(m.Occ[1], 1.0f);
    EXPECT_EQ(m.Coords_Mult[1], (Vec3_SP{1, 0, 0}));
    EXPECT_EQ(m.Biso_Mult[1], 0.0f);
    EXPECT_EQ(m.Occ[2], 0.5f);
    EXPECT_EQ(m.Coords_Mult[2], (Vec3_SP{0, 1, 0}));
    EXPECT_EQ(m.Atom_Symbol[2].str(), "H   ");
    EXPECT_TRUE(m.Has_Connectivity);
    // The parameter numbers are left to the codeword parser.
    EXPECT_EQ(m.Coords_Codes[1], (Vec3_I{0, 0, 0}));
}

TEST(MoleculeLines, TensorWordsSelectByPosition)
{
    const std::string head = "MOLEX 1 m F\n0 0 0 0 0 0 polar ";
    const std::string pair6 = "1 2 3 4 5 6\n0 0 0 0 0 0\n";
    // "T" alone reads one pair and then the atom; "L" in first place selects nothing.
    Lines_Result r = From_Lines(head + "T\n0 0 0 0 0 0\n" + pair6 + "A1 C 0.5 0.5 0.5\n");
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_EQ(r.m.T_Tensor[2], 3.0f);
    EXPECT_EQ(r.m.Orient_Kind.str(), "P");
    EXPECT_EQ(r.m.Coords[0][0], 0.5f);
    r = From_Lines(head + "L\n0 0 0 0 0 0\nA1 C 0.5 0.5 0.5\n");
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_EQ(r.m.L_Tensor[0], 0.0f);
    EXPECT_EQ(r.m.Atom_Label[0].trimmed(), "A1");
    // MOLECULE is a MOLE block; a MOLE block places nothing.
    r = From_Lines("Molecule 1 m z\nA1 C\n");
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_EQ(r.m.Coord_Kind.str(), "Z");
    EXPECT_FALSE(r.m.In_Crystal);
    EXPECT_FALSE(r.m.Has_Rotation);
    EXPECT_TRUE(r.m.Orient_Kind.blank());
}

TEST(MoleculeLines, ConnectivityByKind)
{
    // Z-matrix: the second atom gets 1 0 0; a zero N2 or a reference to itself is refused.
    Lines_Result r = From_Lines("MOLE 3 w Z\nO1 O\nH1 H 0.96\nH2 H 0.96 104.5 0 1 2 0\n");
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_EQ(r.m.Connect[1], (Vec3_I{1, 0, 0}));
    EXPECT_EQ(r.m.Connect[2], (Vec3_I{1, 2, 0}));
    r = From_Lines("MOLE 3 w Z\nO1 O\nH1 H 0.96\nH2 H   1.5 109.5 0 2 0 0  \n");
    EXPECT_TRUE(Err_Molecule);
    EXPECT_EQ(Message(), "The Z-matrix connectivity is wrong: 1.5 109.5 0 2 0 0");
    EXPECT_EQ(r.start, 4);
    for (const char* third : {"H2 H 1.5 109.5 0 3 1 0", "H2 H 1.5 109.5 0 -1 2 0", "H2 H 1 2 3 1 2 0 VARY"}) {
        From_Lines(std::string("MOLE 3 w Z\nO1 O\nH1 H 0.96\n") + third + "\n1 1 1\n");
        EXPECT_EQ(Err_Molecule, std::string(third).find("VARY") == std::string::npos) << third;
    }
    // Other kinds: a wrong triple only marks the connectivity incomplete.
    r = From_Lines("MOLE 3 w C\nO1 O\nH1 H 0.96\nH2 H 1.5 109.5 0 2 0 0\n");
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_FALSE(r.m.Has_Connectivity);
    EXPECT_EQ(r.m.Connect[1], (Vec3_I{0, 0, 0}));
    r = From_Lines("MOLE 2 w C\nO1 O\nH1 H 0.96\n");
    EXPECT_TRUE(r.m.Has_Connectivity);
}

TEST(MoleculeLines, AtomLinesAndComments)
{
    // A blank atom line is an atom; comment lines never use up an atom; torsions are kept.
    const Lines_Result r = From_Lines("MOLE 4 m C\nA1 C\n! no atom\nA2 C 1.5\n\nA4 C 1.5 100 200 2 1 3 1.0 0.25\n");
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_TRUE(r.m.Atom_Label[2].blank());
    EXPECT_EQ(r.m.Coords[2], (Vec3_SP{0, 0, 0}));
    EXPECT_EQ(r.m.Biso[2], 0.5f);
    EXPECT_EQ(r.m.Coords[3][2], 200.0f);
    EXPECT_EQ(r.m.Occ[3], 0.25f);
    EXPECT_EQ(r.start, 6);
    // A word that is not a number is an error naming the line, never a coordinate of 0.
    From_Lines("MOLE 1 m C\nA1 C 1 2 x 4\n");
    ASSERT_TRUE(Err_Molecule);
    EXPECT_EQ(Message(), "Error reading a number in the atom line (\"x\" is not a number): A1 C 1 2 x 4");
    // So is one past any crystal's range.
    From_Lines("MOLE 1 m C\nA1 C 1 2 -1000000.1 4\n");
    ASSERT_TRUE(Err_Molecule);
    EXPECT_EQ(Message(), "Error reading a number in the atom line (\"-1000000.1\" is outside its range -1e+06 to 1e+06): A1 C 1 2 -1000000.1 4");
}

TEST(MoleculeLines, MalformedBlocks)
{
    struct Case {
        std::string text, message;
        int start;
    };
    const std::vector<Case> cases = {
        {"nothing\nhere\n", "Not found Molecule", 3},
        {"MOLE 2 m C extra\n", "Instruction: MOLE[X] N_Atoms Molecule_Name Coordinates_Type, not found! ", 1},
        {"MOLE 2 m\n", "Instruction: MOLE[X] N_Atoms Molecule_Name Coordinates_Type, not found! ", 1},
        {"MOLE 0 m C ! none\n", "Error reading the number of atoms in a molecule: MOLE 0 m C", 1},
        {"MOLE two m C\n", "Error reading the number of atoms in a molecule: MOLE two m C", 1},
        {"MOLE 2.0 m C\n", "Error reading the number of atoms in a molecule: MOLE 2.0 m C", 1},
        {"MOLE 99999999999 m C\n", "Error reading the number of atoms in a molecule: MOLE 99999999999 m C", 1},
        {"MOLE 2 m Q\n", "Coordinates Type for Molecule Unknown! ", 1},
        {"MOLEX 2 m C\n", "Error reading Molecule information! ", 2},
        {"MOLEX 2 m C\n\n", "Error reading the position and angles of the molecule: m", 2},
        {"MOLEX 2 m C\n0 0 0 0 0 0 P\n", "Error reading the position and angles of the molecule: m", 2},
        {"MOLEX 2 m C\n0 0 x 0 0 0 P T\n", "Error reading the position and angles of the molecule: m", 2},
        {"MOLEX 2 m C\n0 0 0 0 0 0 P T\n1 1 1 1 1\n", "Error reading the position and angles of the molecule: m", 3},
        {"MOLEX 2 m C\n0 0 0 0 0 0 P T\n0 0 0 0 0 0\n1 2 3\n", "Error reading the tensor T of the molecule: m", 4},
        {"MOLEX 2 m C\n0 0 0 0 0 0 P T\n0 0 0 0 0 0\n1 2 3 4 5 6\n\n",
         "Error reading the codes of tensor T of the molecule: m", 5},
        {"MOLEX 2 m C\n0 0 0 0 0 0 P NL\n0 0 0 0 0 0\n1 2 3 4 5 6 7\n", "Error reading the tensor L of the molecule: m", 4},
        {"MOLEX 2 m C\n0 0 0 0 0 0 P NL\n0 0 0 0 0 0\n1 2 3 4 5 6\n1\n",
         "Error reading the codes of the tensor L of the molecule: m", 5},
        {"MOLEX 2 m C\n0 0 0 0 0 0 P NNS\n0 0 0 0 0 0\n1 2 3 4 5 6 7 8\n", "Error reading the tensor S of the molecule: m", 4},
        {"MOLEX 2 m C\n0 0 0 0 0 0 P NNS\n0 0 0 0 0 0\n1 2 3 4 5 6 7 8 9\n1 2 3 4 5 6 7 8 9 10\n",
         "Error reading the code of tensor S of the molecule: m", 5},
        {"MOLE 2 m C\nA1 C Vary\n", "Error reading Molecule information (II)! ", 2},
        {"MOLE 2 m C\nA1 C 1 2 3 4 5 6 7 8 9\n", "Error reading the atoms in the molecule: m", 2},
        {"MOLE 2 m C\nA1 C 1 2 3\n! only a comment\n", "Error reading Molecule information! ", 4},
        {"MOLE 2 m C\nA1 C 1 2 3 VARY\n", "Error reading the refinement codes of atoms in the molecule: m", 3},
        {"MOLE 2 m C\nA1 C 1 2 3 VARY\n1 1 1 1\n", "Error reading the refinement codes of atoms in the molecule: m", 3},
    };
    for (const Case& c : cases) {
        const Lines_Result r = From_Lines(c.text);
        EXPECT_TRUE(Err_Molecule) << c.text;
        EXPECT_EQ(Message(), text::Trimmed(c.message)) << c.text;
        EXPECT_EQ(r.start, c.start) << c.text;
    }
}

TEST(MoleculeLines, StartAndEndBoundTheSearch)
{
    const std::vector<std::string> lines = Lines_Of("MOLE 1 a C\nA1 C\nMOLE 1 b C\nB1 C\n");
    Molecule_Type m;
    int start = 2;
    Read_Molecule_Lines(lines, start, 4, m);
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_EQ(m.Name.trimmed(), "b");
    EXPECT_EQ(start, 4);
    start = 2;
    Read_Molecule_Lines(lines, start, 2, m);
    EXPECT_EQ(Message(), "Not found Molecule");
    EXPECT_EQ(start, 3);
    // An end past the lines reads as the last line; the block runs out there.
    start = 3;
    Read_Molecule_Lines(std::span(lines).first(3), start, 40, m);
    EXPECT_EQ(Message(), "Error reading Molecule information!");
}

TEST(MoleculeFile, BlocksOneAfterTheOther)
{
    bremtok_test::Work_Dir wd(Dir("molecule_file_blocks"));
    Open_Text("title line\n   mole 2 first Z ! c\nA C\nB C 1.5 200\n\nMOLE 1 second c\nX C 1 2 3\ntrailing\n");
    Molecule_Type m;
    Read_Molecule_File(Unit, m);
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_EQ(m.Name.trimmed(), "first");
    EXPECT_EQ(m.Coords[1][1], 200.0f);  // a bond angle is never shifted
    Read_Molecule_File(Unit, m);
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_EQ(m.Name.trimmed(), "second");
    EXPECT_EQ(m.Coords[0], (Vec3_SP{1, 2, 3}));
    std::string rest;
    EXPECT_EQ(io::Read_Record(Unit, rest), 0);  // the unit stands just behind the block
    EXPECT_EQ(rest, "trailing");
    Read_Molecule_File(Unit, m);
    EXPECT_EQ(Message(), "Molecule not found in file!");
    EXPECT_NE(io::Read_Record(Unit, rest), 0);
    io::Close_Unit(Unit);
}

TEST(MoleculeFile, TorsionsAndItsOwnMessages)
{
    const std::string block = "MOLE 4 t Z\nA C\nB C 1.5\nC C 1.5 100 0 2 1 0\nD C 1.5 100 ";
    for (auto [torsion, expected] : std::vector<std::pair<const char*, float>>{{"200", -160}, {"-190", 170}, {"600", 240}}) {
        const std::string text = block + torsion + " 3 2 1\n";
        const Molecule_Type f = From_File(text);
        ASSERT_FALSE(Err_Molecule) << Message();
        EXPECT_FLOAT_EQ(f.Coords[3][2], expected);
        const Lines_Result l = From_Lines(text);
        EXPECT_FLOAT_EQ(l.m.Coords[3][2], std::stof(torsion));
    }
    From_File("MOLE 4 t Z extra\n");
    EXPECT_EQ(Message(), "Instruction: MOLE[X] N_Atoms Molecule_Name Coordinates_Type, not found in file!");
    From_File("no block\n");
    EXPECT_EQ(Message(), "Molecule not found in file!");
    const Molecule_Type partial = From_File("MOLE 3 p C\nA C 1 1 1\n");
    EXPECT_EQ(Message(), "Error reading Molecule information!");
    EXPECT_EQ(partial.Coords[0], (Vec3_SP{1, 1, 1}));
    From_File("MOLE 3 p C\nA C 1 1 1 vary\n");
    EXPECT_EQ(Message(), "Error reading the refinement codes of atoms in the molecule: p");
}

TEST(MoleculeFile, SameRecordAsTheLineReader)
{
    const Molecule_Type f = From_File(Molex_Tls);
    ASSERT_FALSE(Err_Molecule) << Message();
    const Lines_Result l = From_Lines(Molex_Tls);
    EXPECT_EQ(f.Name, l.m.Name);
    EXPECT_EQ(f.Rotation, l.m.Rotation);
    EXPECT_EQ(f.S_Tensor, l.m.S_Tensor);
    EXPECT_EQ(f.Coords, l.m.Coords);
    EXPECT_EQ(f.Connect, l.m.Connect);
    EXPECT_EQ(f.Biso, l.m.Biso);
    EXPECT_EQ(f.Occ_Mult, l.m.Occ_Mult);
}

namespace {

struct Free_Result {
    std::vector<atoms::Atom_Type> atoms;
    int n = -99;
};

Free_Result Free(const std::string& text, std::size_t size = 4)
{
    bremtok_test::Work_Dir wd(Dir("free_atoms"));
    Open_Text(text);
    Free_Result r;
    r.atoms.resize(size);
    for (atoms::Atom_Type& a : r.atoms) a.Label = "untouched";
    Read_Free_Atoms(Unit, r.atoms, r.n);
    io::Close_Unit(Unit);
    return r;
}

}  // namespace

TEST(FreeAtoms, BlockWithCodes)
{
    const Free_Result r = Free(
        "other\n   atoms 2.7 free\nOxygen12 O2-x 0.1 0.2 0.3 VARY 9 9\n! skipped before the codes\n"
        "1 1 1 0 1\n! read as an atom\n");
    ASSERT_FALSE(Err_Molecule) << Message();
    EXPECT_EQ(r.n, 2);
    EXPECT_EQ(r.atoms[0].Label.str(), std::string("Oxygen") + std::string(14, ' '));
    EXPECT_EQ(r.atoms[0].Chem_Symbol.str(), "O2");
    EXPECT_EQ(r.atoms[0].X, (Vec3_SP{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(r.atoms[0].Biso, 0.0f);
    EXPECT_EQ(r.atoms[0].Occ, 1.0f);
    EXPECT_EQ(r.atoms[0].X_Mult, (Vec3_SP{1, 1, 1}));
    EXPECT_EQ(r.atoms[0].Occ_Mult, 1.0f);
    EXPECT_EQ(r.atoms[1].Label.trimmed(), "!");
    EXPECT_EQ(r.atoms[1].Chem_Symbol.str(), "re");
    EXPECT_EQ(r.atoms[2].Label.trimmed(), "untouched");
    const Free_Result two = Free("ATOM 1\nA1 C 0.5 0.5\n");
    EXPECT_EQ(two.atoms[0].X, (Vec3_SP{0, 0, 0}));
    const Free_Result five = Free("ATOM 1\nA1 C 0.5 0.5 0.5 1.5 0.25\n");
    EXPECT_EQ(five.atoms[0].Biso, 1.5f);
    EXPECT_EQ(five.atoms[0].Occ, 0.25f);
}

TEST(FreeAtoms, CountsAndMessages)
{
    Free_Result r = Free("ATOM 0\nA1 C 1 1 1\n");
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(r.n, 0);
    r = Free("ATOM -3\n");
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(r.n, -3);
    struct Case {
        std::string text, message;
        int n;
    };
    const std::vector<Case> cases = {
        {"no block\n", "Atoms Information not found in file! ", 0},
        {"ATOM 2 3\n", "Number of Free atoms not found in file! ", 0},
        {"ATOM\n", "Number of Free atoms not found in file! ", 0},
        {"ATOM 3\nA1 C 0 0 0\n", "Free atoms Information was incomplete ", 3},
        {"ATOM 1\nA1 C 0 0 0 VARY\n! only a comment\n", "Error reading the refinement codes of free atoms ", 1},
        {"ATOM 1\nA1 C 0 0 0 VARY\n1 1 1 1\n", "Error reading the refinement codes of free atoms  ", 1},
        {"ATOM 5\n", "The list of free atoms is shorter than the count in file! ", 5},
        {"ATOM 1\nA1 C 1 2 3 4 5 6\n", "Error reading the free atoms: more than five numbers on a line ", 1},
    };
    for (const Case& c : cases) {
        r = Free(c.text);
        EXPECT_TRUE(Err_Molecule) << c.text;
        EXPECT_EQ(Err_Molecule_Mess.str(), text::Pad(c.message, 150)) << c.text;
        EXPECT_EQ(r.n, c.n) << c.text;
    }
    // The list is never written past: a count beyond it leaves every element as it was.
    r = Free("ATOM 5\nA C 1 1 1\n", 2);
    EXPECT_EQ(r.atoms[0].Label.trimmed(), "untouched");
    const Free_Result kept = Free("ATOM 3\nA1 C 0.5 0 0\nA2 C\n");
    EXPECT_EQ(kept.atoms[0].X[0], 0.5f);
    EXPECT_EQ(kept.atoms[1].Label.trimmed(), "A2");
}
