// The general-input writers: exact columns, and structures read back through the KVF reader.
#include "halvane/structure/kvf_writers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/work_dir.h"
#include "read_structure.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_vectors.h"

using namespace halvane;
using namespace halvane::structure_files;
using namespace bremtok_test;
using namespace read_back_fixture;

namespace {

Structure Read(const std::string& file) { return Read_Back(file, "KVF"); }

// Runs a writer on a fresh file and gives back its lines.
template <class F>
std::vector<std::string> Written(const std::string& name, F write)
{
    // Replace empties a file left under the same name, so the line counts checked by the tests
    // come from this one write.
    io::Open_Options o;
    o.status = io::Open_Status::Replace;
    o.action = io::Open_Action::Write;
    const int unit = io::Lowest_Free_Unit();
    // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
    // compile in a function that returns one.
    EXPECT_EQ(io::Open_Unit(unit, name, o), 0);
    write(unit);
    // The unit is closed before the file is read back, so that buffered output has reached it.
    io::Close_Unit(unit);
    return Lines_Of(Read_File(name));
}

// The tests refer to these atoms by index: 0 is isotropic, 1 has the longest label, 2 comes with
// U_IJ and 3 with BETA. Changing their order or number shifts the expected line numbers below.
const std::string Source =
    "TITLE source\nCELL 5.4309 5.4309 7.1 90 90 120\nSPGR P 63/m\n"
    "ATOM Fe1 Fe 0.3333 0.6667 0.25 0.5 0.5\n"
    "ATOM O12345 O 0.1 0.2 0.25 0.7 1.0\n"
    "ATOM O2 O 0.4 0.15 0.0 0.0 1.0\n"
    "U_IJ 0.01 0.02 0.03 0.005 0.0 0.0\n"
    "ATOM Si1 Si 0.5 0.1 0.3 0.0 1.0\n"
    "BETA 0.001 0.002 0.003 0.0005 0.0 0.0\n";

}  // namespace

TEST(KvfWriters, ExactLinesOfAStructure)
{
    Work_Dir dir("kvf_writers_exact");
    Write_File("s.kvf", Source);
    Structure s = Read("s.kvf");
    // The source gives no deviations, so they are set by hand to bring out both forms: 0.0003 is
    // written as (3) and 0.0013 as (13).
    s.cell.Cell_Lengths_Std = {0.0003f, 0.0003f, 0.0013f};
    s.atoms.Atoms[0].X_Std = {0.0013f, 0.0f, 0.0f};
    s.atoms.Atoms[1].Label = "O12345";
    // The reader holds beta; this atom is given as U to write both kinds.
    s.atoms.Atoms[2].U = cells::Convert_Beta_To_U(s.atoms.Atoms[2].U, s.cell);
    // The kind picks the keyword of the tensor line, so it has to change together with the numbers
    // converted above; otherwise U values would be written under Beta.
    s.atoms.Atoms[2].U_Kind = "u_ij";
    const auto lines = Written("w.kvf", [&](int u) { Write_KVF(u, s.cell, s.spg, s.atoms, "A title   "); });
    // Fatal, since the lines below index into the vector.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "TITLE A title");
    EXPECT_EQ(lines[1], "!  Automatically generated KVF file (Write_KVF)");
    std::string cell_line = "Cell ";
    for (const char* t : {" 5.4309(3)", " 5.4309(3)", " 7.1000(13)", " 90.00000", " 90.00000", " 120.00000"})
        cell_line += text::Pad(t, 16);
    EXPECT_EQ(lines[3], cell_line);
    EXPECT_EQ(lines[4], "!     Space Group # 176");
    EXPECT_EQ(lines[5].substr(0, 6), "Spgr  ");
    // The keyword takes 6 columns and the symbol is padded to 20, which makes 26.
    EXPECT_EQ(lines[5].size(), 26u);
    // Longest label has six characters: the header shifts by three.
    EXPECT_EQ(lines[6].substr(0, 13), "!        Atom");
    // Labels are right-justified to end in column 14, so Fe1 and O12345 end at the same place; the
    // symbol follows after two blanks.
    EXPECT_EQ(lines[7].substr(0, 7 + 7 + 2 + 2 + 3), "Atom       Fe1  Fe   ");
    EXPECT_EQ(lines[7].substr(21, 14), " 0.3333(13)   ");
    EXPECT_EQ(lines[8].substr(0, 14), "Atom    O12345");
    // The U_ij line's fields start in column 7, the Beta line's in column 8; each has its comment.
    EXPECT_EQ(lines[10], "U_ij   0.01000       0.02000       0.03000       0.00500       0.00000       0.00000      ");
    // Each anisotropic atom gives three lines: the atom, the tensor in its own kind, and the other
    // kind as a comment. That makes 7 heading lines + 4 atoms + 2 x 2 tensor lines = 15.
    EXPECT_EQ(lines[11].substr(0, 7), "!Beta  ");
    EXPECT_EQ(lines[13].substr(0, 8), "Beta    ");
    EXPECT_EQ(lines[14].substr(0, 7), "!U_ij  ");
    EXPECT_EQ(lines.size(), 15u);
    // The atom lines are 152 columns wide, whether or not a deviation is written.
    for (int i : {7, 8, 9, 12}) EXPECT_EQ(lines[i].size(), 7u + 7u + 7u + 70u + 16u + 5u + 40u) << i;
}

TEST(KvfWriters, StructureReadsBack)
{
    Work_Dir dir("kvf_writers_back");
    Write_File("s.kvf", Source);
    const Structure s = Read("s.kvf");
    // The reader stores beta, so both anisotropic atoms are written as Beta with a "!U_ij"
    // comment, which the reader has to pass over when it reads the file back.
    Written("w.kvf", [&](int u) { Write_KVF(u, s.cell, s.spg, s.atoms); });
    const Structure r = Read("w.kvf");
    EXPECT_EQ(r.spg.Spg_Number, 176);
    // The text carries a limited number of decimals, so values agree within a tolerance and not
    // bit for bit.
    Expect_Same_Structure(s, r, 1e-5f, 0.0f);
}

TEST(KvfWriters, EmptyListAndNoCell)
{
    Work_Dir dir("kvf_writers_empty");
    Write_File("s.kvf", Source);
    Structure s = Read("s.kvf");
    const atoms::Atom_List_Type none;
    auto lines = Written("e.kvf", [&](int u) { Write_KVF(u, s.cell, s.spg, none); });
    // Without a title the lines move up by one: five heading lines, then the remark in place of
    // the atom table.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "!  Automatically generated KVF file (Write_KVF)");
    EXPECT_EQ(lines[5], "!  No atoms ...");
    // Without a cell the tensor lines come without their converted comments.
    s.atoms.Atoms[2].U_Kind = "u_ij";
    lines = Written("a.kvf", [&](int u) { Write_KVF_Atoms(s.atoms, u); });
    // One heading, four atom lines and two tensor lines.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4].substr(0, 6), "U_ij  ");
    EXPECT_EQ(lines[6].substr(0, 6), "Beta  ");
    // An aniso atom of any other kind gets its atom line alone.
    s.atoms.Atoms[2].U_Kind = "b_ij";
    // The kind is compared with its case: "beta" is known, "Beta" is not. Both anisotropic atoms
    // now lose their tensor lines although a cell is given, leaving the heading and four atoms.
    s.atoms.Atoms[3].U_Kind = "Beta";
    lines = Written("k.kvf", [&](int u) { Write_KVF_Atoms(s.atoms, u, &s.cell); });
    EXPECT_EQ(lines.size(), 5u);
}

TEST(KvfWriters, MolecularCrystalBlocks)
{
    Work_Dir dir("kvf_writers_molecules");
    Write_File("s.kvf", Source);
    const Structure s = Read("s.kvf");
    molecules::Molecular_Crystal_Type c;
    c.Cell = s.cell;
    c.Group = s.spg;
    c.N_Mol = 3;
    // The count and the vector are separate and must be set to agree; the same holds for N_Free
    // and Free_Atoms below.
    c.Molecules.resize(3);
    // The kind selects the column titles: "c" gives XC YC ZC even in lower case, "Z" gives
    // distance and angles, and the unknown "Q" falls back to Coor1 to Coor3.
    const char* kinds[3] = {"c", "Q", "Z"};
    for (int i = 0; i < 3; ++i) {
        molecules::Molecule_Type& m = c.Molecules[i];
        m.Name = "mol  ";
        m.Coord_Kind = kinds[i];
        m.Orient_Kind = "E";
        m.TLS_Kind = "T  ";
        m.Centre = {0.25f, 0.5f, -0.125f};
        m.Orient = {10.0f, 20.0f, 30.0f};
        m.Centre_Codes = {1, 0, 2};
    }
    molecules::Molecule_Type& m = c.Molecules[0];
    // Just the first molecule gets an atom, and each per-atom vector then needs one entry. The
    // other two show a block without atoms.
    m.N_Atoms = 1;
    m.Atom_Label = {"C1"};
    m.Atom_Symbol = {"C"};
    m.Coords = {{1.5f, -0.25f, 0.0f}};
    m.Connect = {{0, 2, 3}};
    m.Biso = {1.25f};
    m.Occ = {1.0f};
    // No free atoms: the heading lines go straight to the first molecule.
    const auto lines = Written("m.kvf", [&](int u) { Write_KVF_Molecular_Crystal(u, c); });
    // Five heading lines, then six lines for each molecule plus one for each of its atoms: 7 + 6 +
    // 6.
    ASSERT_EQ(lines.size(), 5u + 7u + 6u + 6u);
    EXPECT_EQ(lines[4], "Spgr  P 63/m              ");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "MOLEX    1  mol  c");
    EXPECT_EQ(lines[8], "    0.25000    0.50000   -0.12500   10.00000   20.00000   30.00000      E          T  ");
    EXPECT_EQ(lines[9], "         1         0         2         0         0         0   ! Refinemencodes");
    EXPECT_EQ(lines[10], "!Atom   Type        XC          YC          ZC    N1  N2  N3      Biso        Occ ");
    EXPECT_EQ(lines[11], "C1                    C        1.50000    -0.25000     0.00000   0   2   3     1.25000     1.00000");
    EXPECT_EQ(lines[17], "!Atom   Type      Coor1       Coor2       Coor3   N1  N2  N3      Biso        Occ ");
    EXPECT_EQ(lines[23], "!Atom   Type    distance  Bond-Angle Torsion-Ang  N1  N2  N3      Biso        Occ ");
    // Free atoms come first, converted with the crystal's cell.
    c.N_Free = 1;
    c.Free_Atoms = {s.atoms.Atoms[3]};
    // This writer gives no cell or group, so the file starts with the atom table: heading, atom,
    // Beta, its U_ij comment, then the blank line that opens the first molecule.
    const auto free = Written("f.kvf", [&](int u) { Write_KVF_Molecular_Crystal_Atoms(c, u); });
    EXPECT_EQ(free[3].substr(0, 7), "!U_ij  ");
    EXPECT_EQ(free[4], "");
}
