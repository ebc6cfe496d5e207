// Magnetic operators on complex coefficients, form-factor codes, induced moments, and the
// conversions between a magnetic group and the propagation-vector description.
#include "halvane/magnetic/magnetic_atom_services.h"

#include <gtest/gtest.h>

#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/symmetry_conversions.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace mag = halvane::magnetic;

TEST(Magnetic_Atom_Services, Operator_Phase)
{
    // Phase counts in turns: 0.5 is half a turn, a factor of -1, and 1.0 a full turn that leaves R
    // v as it is. Both factors are real, so the sign of the exponent does not show here.
    mag::Magnetic_Operator_Type op{{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, 0.5f};
    const mag::Complex_Vec3 v{std::complex<float>{1, 0}, {0, 2}, {3, 0}};
    const auto r = mag::Apply_Magnetic_Op_Complex(op, v);
    EXPECT_NEAR(r[0].imag(), 2.0f, 1e-6f);  // -(R v): R v = (-2i, 1, 3)
    EXPECT_NEAR(r[1].real(), -1.0f, 1e-6f);
    EXPECT_NEAR(r[2].real(), -3.0f, 1e-6f);
    op.Phase = 1.0f;
    EXPECT_NEAR(mag::Apply_Magnetic_Op_Complex(op, v)[2].real(), 3.0f, 1e-6f);
}

TEST(Magnetic_Atom_Services, Form_Factor_Codes)
{
    // Codes are compared at their full six characters, trailing blanks included. A label without a
    // charge still gets one: Fe gives 2, Gd and Ho give 3.
    const std::pair<const char*, const char*> cases[] = {
        {"Fe3+", "MFE3  "}, {"Fe", "MFE2  "}, {"Ce3+", "JCE3  "}, {"Gd", "JGD3  "}, {"Mn4+", "MMN4  "},
        {"Fe+", "MF3   "}, {"Ho", "JHO3  "}, {"Fer2+", "JFE3  "}, {"Ho2+", "JHO2  "},
    };
    for (const auto& [label, code] : cases) EXPECT_EQ(mag::Get_Magnetic_Form_Code(label), code) << label;
}

TEST(Magnetic_Atom_Services, Induced_Moments)
{
    halvane::cells::Cell_Type cell;
    // c differs from a and b so that the result shows which axis length scales the field: 2/5 =
    // 0.4 along c, where 4 would give 0.5.
    halvane::cells::Set_Crystal_Cell({4.0f, 4.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, cell);
    halvane::symmetry::Space_Group_Type spg;
    halvane::symmetry::Set_SpaceGroup("P 4/m m m", spg);
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    halvane::atoms::Allocate_Mag_Atom_List(1, atoms);
    // Equal diagonal terms and zero off-diagonal ones keep the moment parallel to the field, so x
    // stays 0 and z is 0.3 * 0.4 = 0.12.
    atoms.Atoms[0].Chi = {0.3f, 0.3f, 0.3f, 0.0f, 0.0f, 0.0f};
    mag::Calc_Induced_Moments(cell, spg, 2.0f, {0.0f, 0.0f, 1.0f}, atoms);
    EXPECT_NEAR(atoms.Atoms[0].SkR[0][2], 0.3f * 0.4f, 1e-6f);  // H = (0, 0, 0.4): Cartesian length 2
    EXPECT_FLOAT_EQ(atoms.Atoms[0].SkR[0][0], 0.0f);
}

TEST(Magnetic_Symmetry_Conversions, Modes)
{
    mag::Magnetic_Space_Group_Type g;
    g.Magnetic_Cell = false;
    g.MxMyMz_Notation = true;
    g.Multiplicity = 1;
    g.Ops.resize(1);
    g.MOps.resize(1);
    g.Op_Symbols = {"x,y,z"};
    g.MOp_Symbols = {"-mx,my,-mz"};
    mag::Magnetic_Symmetry_Type ms;
    mag::Clear_Magnetic_Error();
    mag::Magnetic_Symmetry_From_Group(g, "MC", ms);
    EXPECT_TRUE(mag::Mag_Error);
    // Mag_Error is shared state; left set by the call before, it would satisfy the next check
    // whatever this call did.
    mag::Clear_Magnetic_Error();
    mag::Magnetic_Symmetry_From_Group(g, "cc", ms);
    EXPECT_TRUE(mag::Mag_Error);
    g.Parent_Symbol = "P m m m";
    // The cell doubled along a is described by one propagation vector on the parent cell, hence
    // Num_Kvec 1 below.
    g.Trn_From_Parent = "2a,b,c;0,0,0";
    mag::Clear_Magnetic_Error();
    mag::Magnetic_Symmetry_From_Group(g, "CC", ms);
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    // The expected name stops inside a word, cut at 31 characters.
    EXPECT_EQ(ms.Model_Name.trimmed(), "Using the crystal cell and k-ve");
    EXPECT_EQ(ms.Lattice_Letter.trimmed(), "P");
    EXPECT_EQ(ms.MOp_Symbols[0][0].trimmed(), "-u,v,-w, 0.0");
    EXPECT_EQ(ms.Num_Kvec, 1);
    // g still holds one operator from above, so the zero count and empty list show that the old
    // contents are dropped.
    mag::Magnetic_Group_From_Symmetry(ms, g);
    EXPECT_TRUE(g.MxMyMz_Notation);
    EXPECT_FALSE(g.Magnetic_Cell);
    EXPECT_EQ(g.Multiplicity, 0);
    EXPECT_TRUE(g.Ops.empty());
}
