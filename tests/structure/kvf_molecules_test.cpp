// Molecule blocks of the general input file: every block of the chosen phase, XYZ_FRAME
// placement, and the molecule reader's failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/structure/kvf_molecules.h"
#include "halvane/structure/kvf_writers.h"
#include "halvane/structure/molecule_conversions.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::structure_files;

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> v;
    std::size_t a = 0;
    while (a < text.size()) {
        const std::size_t b = text.find('\n', a);
        v.push_back(text.substr(a, b - a));
        a = b + 1;
    }
    return v;
}

Molecular_Crystal_Type Read(const std::string& text, int phase = 1)
{
    const std::vector<std::string> lines = Lines(text);
    Molecular_Crystal_Type crystal;
    crystal.Cell = structure_fixture::Cell({10, 10, 10, 90, 90, 90});
    Clear_Structure_File_Error();
    Read_KVF_Molecules(lines, static_cast<int>(lines.size()), crystal, phase);
    return crystal;
}

}  // namespace

TEST(KvfMoleculeBlocks, BlocksOfThePhase)
{
    const std::string text =
        "MOLE 1 before C\nA C\nphase_1\nMOLEX 1 one C\n0.5 0.5 0.5 0 0 0 P NONE\n0 0 0 0 0 0\nA C 1 0 0\n"
        "mole 2 two z\nB C\nC C 1.5\nphase_2\nMOLE 1 three F\nD C 0.1 0.2 0.3\n";
    Molecular_Crystal_Type c = Read(text);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    ASSERT_EQ(c.N_Mol, 2);
    EXPECT_EQ(c.Molecules[0].Name.trimmed(), "one");
    EXPECT_TRUE(c.Molecules[0].In_Crystal);
    EXPECT_EQ(c.Molecules[1].Name.trimmed(), "two");
    EXPECT_EQ(c.Molecules[1].Connect[1], (math3d::Vec3_I{1, 0, 0}));
    c = Read(text, 2);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    ASSERT_EQ(c.N_Mol, 1);
    EXPECT_EQ(c.Molecules[0].Coords[0], (math3d::Vec3_SP{0.1f, 0.2f, 0.3f}));
}

TEST(KvfMoleculeBlocks, FramePlacesTheMolecule)
{
    // z along a, y along c, the centre at the third point.
    Molecular_Crystal_Type c = Read("MOLE 1 m C\nA C\nXYZ_FRAME 1 0 0, 0 1 0, 0 0 0\nXYZ_FRAME 1 1 1 0 0 1 0 1 0\n");
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    const molecules::Molecule_Type& m = c.Molecules[0];
    EXPECT_TRUE(m.In_Crystal);
    EXPECT_TRUE(m.Has_Rotation);
    EXPECT_EQ(m.Centre, (math3d::Vec3_SP{0, 0, 0}));
    // Column 3 of the rotation is the frame's z axis, column 2 its y axis, in the cell's frame.
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(m.Rotation[static_cast<std::size_t>(r)][2], r == 0 ? 1.0f : 0.0f, 1e-6) << r;
        EXPECT_NEAR(std::fabs(m.Rotation[static_cast<std::size_t>(r)][1]), r == 2 ? 1.0f : 0.0f, 1e-6) << r;
    }
    // A short frame line and one of three points on a line are passed over.
    for (const char* frame : {"XYZ_FRAME 1 0 0 0 1 0 0 0", "XYZ_FRAME 1 0 0 2 0 0 0 0 0", "XYZ_FRAME 1 0 0 0 x 0 0 0 0"}) {
        c = Read(std::string("MOLE 1 m C\nA C\n") + frame + "\n");
        EXPECT_FALSE(Structure_File_Error) << frame;
        EXPECT_FALSE(c.Molecules[0].In_Crystal) << frame;
    }
}

TEST(KvfMoleculeBlocks, ExtraEntriesAndFailures)
{
    // A title holding MOLECULE counts one more entry, which stays an empty molecule.
    Molecular_Crystal_Type c = Read("TITLE a MOLECULE crystal\nMOLE 1 m C\nA C\n");
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    ASSERT_EQ(c.N_Mol, 2);
    EXPECT_EQ(c.Molecules[1].N_Atoms, 0);
    // A failing second block: one molecule counted, the reader's message.
    c = Read("MOLE 1 m C\nA C\nMOLE 2 n C extra\n");
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Structure_File_Message.trimmed(), "Instruction: MOLE[X] N_Atoms Molecule_Name Coordinates_Type, not found!");
    EXPECT_EQ(c.N_Mol, 1);
    EXPECT_EQ(c.Molecules.size(), 2u);
    // A block read well clears an error left by the caller.
    const std::vector<std::string> lines = Lines("MOLE 1 m C\nA C\n");
    Molecular_Crystal_Type d;
    Set_Structure_File_Error("earlier");
    Read_KVF_Molecules(lines, 2, d);
    EXPECT_FALSE(Structure_File_Error);
}

TEST(KvfMoleculeBlocks, WrittenBlocksReadBack)
{
    // The writer lays out no tensor lines: a tensor word that selects none reads back whole.
    Molecular_Crystal_Type c;
    c.Cell = structure_fixture::Cell({6, 7, 8, 90, 100, 90});
    c.N_Mol = 2;
    c.Molecules.resize(2);
    const char* kinds[2] = {"C", "Z"};
    for (int i = 0; i < 2; ++i) {
        molecules::Molecule_Type& m = c.Molecules[static_cast<std::size_t>(i)];
        molecules::Allocate_Molecule(m, 3);
        m.Name = i == 0 ? "first" : "second";
        m.Coord_Kind = kinds[i];
        m.Orient_Kind = i == 0 ? "E" : "P";
        m.TLS_Kind = "NON";
        m.Centre = {0.25f, 0.5f, -0.125f};
        m.Orient = {10, 20, 30};
        m.Centre_Codes = {1, 0, 2};
        m.Atom_Label = {"C1", "O1", "H1"};
        m.Atom_Symbol = {"C", "O", "H"};
        m.Coords = {{0, 0, 0}, {1.2f, 0, 0}, {1.1f, 109.5f, 0}};
        m.Connect = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
        m.Biso = {1.25f, 1.5f, 2.0f};
        m.Occ = {1.0f, 1.0f, 0.5f};
    }
    bremtok_test::Work_Dir wd("kvf_molecules_written_" + std::to_string(getpid()));
    ASSERT_EQ(io::Open_Unit(35, "m.kvf", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    Write_KVF_Molecular_Crystal(35, c);
    io::Close_Unit(35);
    const std::vector<std::string> lines = bremtok_test::Lines_Of(bremtok_test::Read_File("m.kvf"));
    Molecular_Crystal_Type r;
    Clear_Structure_File_Error();
    Read_KVF_Molecules(lines, static_cast<int>(lines.size()), r);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    ASSERT_EQ(r.N_Mol, 2);
    for (std::size_t i = 0; i < 2; ++i) {
        const molecules::Molecule_Type& a = c.Molecules[i];
        const molecules::Molecule_Type& b = r.Molecules[i];
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.Coord_Kind, a.Coord_Kind);
        EXPECT_EQ(b.Orient_Kind, a.Orient_Kind);
        EXPECT_EQ(b.Centre, a.Centre);
        EXPECT_EQ(b.Orient, a.Orient);
        EXPECT_EQ(b.Centre_Mult, (math3d::Vec3_SP{1, 0, 2}));  // the codes as written
        EXPECT_EQ(b.Atom_Label, a.Atom_Label);
        EXPECT_EQ(b.Coords, a.Coords);
        EXPECT_EQ(b.Connect, a.Connect);
        EXPECT_EQ(b.Biso, a.Biso);
        EXPECT_EQ(b.Occ, a.Occ);
    }
}
