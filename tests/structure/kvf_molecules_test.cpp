// Molecule blocks of the general input file: every block of the chosen phase, XYZ_FRAME
// placement, and the molecule reader's failures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "halvane/structure/kvf_molecules.h"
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
