// Symmetry block: every Isy form read back, the operator tables checked against the symmetry
// library's groups, the magnetic, basis-function and time-reversal terms, and the errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/cctbx_operator_texts.h"
#include "common/capture.h"
#include "common/pcr_fragment.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/symmetry_block.h"
#include "refinement/engine/job/job_model.h"
#include "common/case_names.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Error_Lines;
using bremtok_test::Open_Pcr_Fragment;
namespace sym = halvane::symmetry;
using Mat3 = halvane::math3d::Mat3_I;
using Vec3 = halvane::math3d::Vec3_SP;
using Lines = std::vector<std::string>;

// Phase ph of kind jbt with symmetry source isy, its block in the fragment after the symbol line.
void Read_Block(const std::string& symbol, int jbt, int isy, const std::string& block, int ph = 1, bool fresh = true)
{
    // With fresh false the caller has already opened its own fragment and set job fields after it.
    // Opening again here would replace that fragment by the block argument, which such callers
    // leave empty.
    if (fresh) Open_Pcr_Fragment("symmetry.pcr", block);
    Phase_Setup& p = Job().Phases;
    p.Jbt(ph) = jbt;
    p.Isy(ph) = isy;
    p.Spg_Symbol(ph) = symbol;
    // With Isy 0 the operators come from the symbol, so the group has to be in Spg before the
    // block is read. The other sources bring their operators in the block itself.
    if (isy == 0) {
        sym::Set_SpaceGroup(symbol, p.Spg(ph));
        // A failed ASSERT returns from this helper only: the block stays unread, but the calling
        // test runs on.
        ASSERT_FALSE(sym::Symmetry_Error) << symbol;
    }
    Read_Symmetry_Block(ph, p.Spg_Symbol(ph).value);
}

// An operator as a rotation and its translation in 24ths reduced into the cell.
using Op_Key = std::tuple<Mat3, std::array<int, 3>>;

// Makes operators comparable as set members. Halves, thirds, quarters, sixths and eighths are
// whole numbers of 24ths, so rounding removes the float error of a value such as 1/3 (8 of 24).
Op_Key Key(const Mat3& r, const Vec3& t)
{
    std::array<int, 3> k{};
    // The % of a negative number is negative or zero in C++, hence the second wrap: -0.5 gives
    // -12, then 12, the same key as +0.5. A full cell, 1.0, gives 24 and then 0.
    for (int i = 0; i < 3; ++i) k[i] = ((static_cast<int>(std::lround(t[i] * 24.0f)) % 24) + 24) % 24;
    return {r, k};
}

// Turns a signed, 1-based table index into a matrix: 3 is the third standard rotation, -3 the same
// one multiplied by the inversion. The index must not be 0, which the phase tables use for "no
// matrix".
Mat3 Signed_Rotation(int index)
{
    const Mat3& r = sym::Standard_Rotations[static_cast<std::size_t>(std::abs(index) - 1)];
    return index < 0 ? sym::Negated(r) : r;
}

// The whole group from the phase's table: every kept operator, its inverse through the origin
// when the phase is centrosymmetric there, each moved by every centring translation.
std::set<Op_Key> Group_From_Table(int ph, const std::vector<Vec3>& centring)
{
    // The centring list must contain the zero vector, since the uncentred operator is not inserted
    // on its own. Operators that coincide after reduction into the cell merge in the set.
    const Phase_Setup& p = Job().Phases;
    std::set<Op_Key> ops;
    for (int i = 1; i <= p.Nsym(ph); ++i) {
        const Mat3 r = Signed_Rotation(p.Sym_Rot_Index(ph, i));
        const Vec3 t = {p.Sym_Trans(ph, i, 1), p.Sym_Trans(ph, i, 2), p.Sym_Trans(ph, i, 3)};
        for (const Vec3& c : centring) {
            ops.insert(Key(r, {t[0] + c[0], t[1] + c[1], t[2] + c[2]}));
            // The inverse through the origin of (R, t) is (-R, -t). The centring vector is added
            // after the sign change, so it moves both operators the same way.
            if (p.Cen(ph) == 2) ops.insert(Key(sym::Negated(r), {-t[0] + c[0], -t[1] + c[1], -t[2] + c[2]}));
        }
    }
    return ops;
}

// Symbol, lattice points and order of the group (International Tables), its Laue class number.
struct Group_Case {
    std::string symbol;
    int lattice_points;
    int order;
    int laue;
};

// Needs no state of its own; it only ties the parameter type to the tests below.
class GroupOperators : public ::testing::TestWithParam<Group_Case> {};

// Expands the reduced operator table back to the full group and compares it with the library's
// complete operator list. A missing, surplus or wrongly translated operator makes the two sets
// differ.
TEST_P(GroupOperators, TableRebuildsTheGroup)
{
    const Group_Case& c = GetParam();
    Read_Block(c.symbol, 0, 0, "");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    const Phase_Setup& p = Job().Phases;
    const sym::Space_Group_Type& g = p.Spg(1);
    // The library is first held to the order written in the case, so that an error in the library
    // cannot pass by agreeing with itself further down.
    ASSERT_EQ(g.Multiplicity, c.order);
    EXPECT_EQ(p.Laue(1), c.laue);
    // A centring kind of 0 in the library counts as 1 in the phase, because Cen is used as a
    // factor in the lines below.
    EXPECT_EQ(p.Cen(1), std::max(1, g.Centring_Kind));
    // The factor is the number of group operators that one kept operator stands for. For F m -3 m
    // it is 4 lattice points times 2 for the centre, 8, which leaves 192 / 8 = 24 kept operators.
    EXPECT_EQ(p.Symm_Factor(1), static_cast<float>(c.lattice_points * p.Cen(1)));
    EXPECT_EQ(p.Symm_Factor_Sq(1), c.lattice_points * p.Cen(1) * c.lattice_points * p.Cen(1));
    EXPECT_EQ(p.Nsym(1) * p.Symm_Factor(1), static_cast<float>(c.order));
    EXPECT_EQ(p.N_Mag_Group_Lines(1), 0);

    std::vector<Vec3> centring(g.Centring_Vectors.begin(), g.Centring_Vectors.begin() + g.Num_Centring);
    ASSERT_EQ(static_cast<int>(centring.size()), c.lattice_points);
    std::set<Op_Key> library;
    for (const auto& op : g.Ops) library.insert(Key(op.Rot, op.Tr));
    EXPECT_EQ(Group_From_Table(1, centring), library);
    for (int i = 1; i <= p.Nsym(1); ++i) {
        if (p.Cen(1) == 2) {
            // With a centre at the origin only proper rotations may be kept; their negatives come
            // back through the centre in Group_From_Table.
            EXPECT_GT(p.Sym_Rot_Index(1, i), 0);
        }
        // Groups on hexagonal axes must take their rotations from entry 25 of the table onwards,
        // the identity included, although entry 1 is an identity as well.
        if (g.Hexagonal_Ops) {
            EXPECT_GE(std::abs(p.Sym_Rot_Index(1, i)), 25);
        }
    }
}

// Symbols contain spaces, slashes and minus signs, which gtest does not accept in test names, so
// Case_Name derives a name from them. The names must stay distinct: "P 1" and "P -1" may not fall
// together.
INSTANTIATE_TEST_SUITE_P(Symbols, GroupOperators,
                         ::testing::Values(Group_Case{"P 1", 1, 1, 1}, Group_Case{"P -1", 1, 2, 1},
                                           Group_Case{"P m", 1, 2, 2}, Group_Case{"P 21/c", 1, 4, 2},
                                           Group_Case{"C 1 2/m 1", 2, 8, 2}, Group_Case{"P n m a", 1, 8, 3},
                                           Group_Case{"I 41/a m d", 2, 32, 5}, Group_Case{"R -3 c", 3, 36, 9},
                                           Group_Case{"P 3 1 m", 1, 6, 10}, Group_Case{"P 63/m m c", 1, 24, 12},
                                           Group_Case{"P 6 2 2", 1, 12, 12}, Group_Case{"P 4 3 2", 1, 24, 14},
                                           Group_Case{"F m -3 m", 4, 192, 14}, Group_Case{"I a -3 d", 2, 96, 14}),
                         [](const ::testing::TestParamInfo<Group_Case>& i) { return bremtok_test::Case_Name(i.param.symbol); });

// Order 8 divided by the factor 4 (two lattice points times the centre) leaves the identity and
// the 2-fold axis.
TEST(SymmetryBlock, CentredCentrosymmetricGroupKeepsTwo)
{
    Read_Block("C 1 2/m 1", 0, 0, "");
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Nsym(1), 2);
    EXPECT_EQ(p.Symm_Factor(1), 4.0f);
    EXPECT_EQ(p.Sym_Rot_Index(1, 1), 1);
    EXPECT_EQ(p.Sym_Rot_Index(1, 2), 3);  // the 2-fold along b
}

TEST(SymmetryBlock, MatrixOperatorsWithMagneticMatrices)
{
    // MagMat 2 makes two matrix lines follow every operator line, each ending in its phase. Cen is
    // 1 because the inversion is listed as an operator of its own.
    Read_Block("P 21/c", 1, 1,
               "! Nsym Cen Laue MagMat\n  4  1  2  2\n"
               "! S11 S12 S13  T1  S21 S22 S23  T2  S31 S32 S33  T3\n"
               "  1 0 0 0.0  0 1 0 0.0  0 0 1 0.0\n"
               "! M11 M12 M13 M21 M22 M23 M31 M32 M33 Phase\n"
               "  1 0 0 0 1 0 0 0 1 0.0\n"
               "  1 0 0 0 1 0 0 0 1 0.5\n"
               " -1 0 0 0.0  0 1 0 0.5  0 0 -1 0.5\n"
               " -1 0 0 0 1 0 0 0 -1 0.0\n"
               "  1 0 0 0 -1 0 0 0 1 0.25\n"
               " -1 0 0 0.0  0 -1 0 0.0  0 0 -1 0.0\n"
               " -1 0 0 0 -1 0 0 0 -1 0.0\n"
               "  1 0 0 0 1 0 0 0 1 0.0\n"
               "  1 0 0 0.0  0 -1 0 0.5  0 0 1 0.5\n"
               "  1 0 0 0 -1 0 0 0 1 0.0\n"
               " -1 0 0 0 1 0 0 0 -1 0.0\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Nsym(1), 4);
    EXPECT_EQ(p.MagMat(1), 2);
    EXPECT_EQ(p.Symm_Factor(1), 1.0f);
    const std::array<int, 4> rot = {1, 3, -1, -3};
    // Matrices are stored as signed table indices, independent of the operator's own rotation: the
    // second operator is 3, while its matrices diag(-1,1,-1) and diag(1,-1,1) become 3 and -3.
    const std::array<std::array<int, 2>, 4> mag = {{{1, 1}, {3, -3}, {-1, 1}, {-3, 3}}};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(p.Sym_Rot_Index(1, j), rot[j - 1]) << j;
        EXPECT_EQ(p.Mag_Rot_Index(1, 1, j), mag[j - 1][0]) << j;
        EXPECT_EQ(p.Mag_Rot_Index(1, 2, j), mag[j - 1][1]) << j;
    }
    EXPECT_EQ(p.Sym_Trans(1, 2, 2), 0.5f);
    EXPECT_EQ(p.Sym_Trans(1, 2, 3), 0.5f);
    EXPECT_EQ(p.Mag_Phase(1, 2, 1), 0.5f);
    EXPECT_EQ(p.Mag_Phase(1, 2, 2), 0.25f);
    // Listed operators are marked as fixed, in contrast to the generator lines tested further
    // down.
    EXPECT_TRUE(p.Fixed_Operators(1));
    EXPECT_EQ(p.Spg(1).Multiplicity, 4);
    // Comment lines count too: three of them, the header, and four operators of three lines each
    // make 16.
    EXPECT_EQ(Pcr_Line_Number(), 16);
}

TEST(SymmetryBlock, ShubnikovOperators)
{
    // Covers the spellings of the time-reversal part: a number after a comma or a space, u,v,w and
    // mx,my,mz. The last two lines are the same operator, and both stay in the table.
    Read_Block("P 21/m", 1, 2,
               "  6 1 2 0\n"
               "SHSYM x,y,z,+1\n"
               "! a comment between operators\n"
               "SHSYM -x,y+1/2,-z,-1\n"
               "SHSYM -x,-y,-z -u,-v,-w   ! moments inverted\n"
               "SHSYM x,-y+1/2,z mx,-my,mz\n"
               "SHSYM x,-y,z -1 spare\n"
               "SHSYM x,-y,z,-1\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    // The header gives 0 matrices, yet a Shubnikov operator carries its own, so the phase ends
    // with one per operator.
    EXPECT_EQ(p.MagMat(1), 1);
    ASSERT_EQ(p.Nsym(1), 6);
    const std::array<int, 6> rot = {1, 3, -1, -3, -3, -3};
    // det(R) n R for the number forms; the u,v,w and mx,my,mz forms as written.
    const std::array<int, 6> mag = {1, -3, -1, -3, -3, -3};
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(p.Sym_Rot_Index(1, j), rot[j - 1]) << j;
        EXPECT_EQ(p.Mag_Rot_Index(1, 1, j), mag[j - 1]) << j;
        EXPECT_EQ(p.Mag_Phase(1, 1, j), 0.0f);
    }
    EXPECT_EQ(p.Sym_Trans(1, 4, 2), 0.5f);
    EXPECT_EQ(p.N_Mag_Group_Lines(1), 6);
    EXPECT_EQ(p.Mag_Group_Lines(1, 3).trimmed(), "SHSYM -x,-y,-z -u,-v,-w   ! moments inverted");
    EXPECT_TRUE(p.Fixed_Operators(1));
    EXPECT_EQ(Pcr_Line_Number(), 8);
}

TEST(SymmetryBlock, GeneratorLines)
{
    // The header's 2 counts generators here. The screw axis and the inversion generate the other
    // operators, so the multiplicity must reach that of the full group.
    Read_Block("P 21/m", 1, 2, "  2 1 2 0\nGEN -x,y+1/2,-z,+1\nGEN -x,-y,-z,+1\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_FALSE(p.Fixed_Operators(1));
    EXPECT_EQ(p.Nsym(1), 2);
    sym::Space_Group_Type expected;
    sym::Set_SpaceGroup("P 1 21/m 1", expected);
    EXPECT_EQ(p.Spg(1).Multiplicity, expected.Multiplicity);
}

TEST(SymmetryBlock, XyzOperatorsWithMomentMatrices)
{
    // The number after the third component of an MSYM line is the phase. A comment may stand
    // between a SYMM line and its MSYM line.
    Read_Block("P 21", -1, -1,
               "  2 1 2 1\n"
               "SYMM x,y,z\n"
               "MSYM u,v,w,0.0\n"
               "SYMM -x,y+1/2,-z\n"
               "! moment operator of the screw axis\n"
               "MSYM -u,v,-w,0.5\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Nsym(1), 2);
    EXPECT_EQ(p.Sym_Rot_Index(1, 2), 3);
    EXPECT_EQ(p.Sym_Trans(1, 2, 2), 0.5f);
    EXPECT_EQ(p.Mag_Rot_Index(1, 1, 1), 1);
    EXPECT_EQ(p.Mag_Rot_Index(1, 1, 2), 3);
    EXPECT_EQ(p.Mag_Phase(1, 1, 2), 0.5f);
    // Two SYMM and two MSYM lines; the comment between them is not stored.
    EXPECT_EQ(p.N_Mag_Group_Lines(1), 4);
    EXPECT_EQ(p.Spg(1).Multiplicity, 2);
}

TEST(SymmetryBlock, DisplacementMatricesOfAModulatedPhase)
{
    // For Jbt 15 the header has a fifth number, with DepMat before MagMat, and the DSYM line comes
    // before the MSYM line in the same order. Opposite signs for the second operator show that the
    // two tables are not mixed up.
    Read_Block("P 2", 15, -1,
               "! Nsym Cen Laue DepMat MagMat\n  2 1 2 1 1\n"
               "SYMM x,y,z\nDSYM u,v,w,0.0\nMSYM u,v,w,0.0\n"
               "SYMM -x,y,-z\nDSYM -u,v,-w,0.0\nMSYM u,-v,w,0.5\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.DepMat(1), 1);
    EXPECT_EQ(p.Dep_Rot_Index(1, 1, 2), 3);
    EXPECT_EQ(p.Mag_Rot_Index(1, 1, 2), -3);
    EXPECT_EQ(p.Mag_Phase(1, 1, 2), 0.5f);
}

TEST(SymmetryBlock, BasisFunctions)
{
    // The negative Ireps announces a BASI line after each BASR line; its absolute value is the
    // number of representations, as Total_Ireps shows. A line holds three components for each of
    // the N_Bas functions.
    Read_Block("P 2", 1, -2,
               "! Nsym Cen Laue Ireps N_Bas\n  2 1 2 -1 3\n"
               "! Real(0)-Imaginary(1) indicator for Ci\n  0 1 0\n"
               "SYMM x,y,z\n"
               "BASR 1 0 0  0 1 0  0 0 1\n"
               "BASI 0 0 0  0 0.5 0  0 0 0\n"
               "SYMM -x,y,-z\n"
               "BASR -1 0 0  0 1 0  0 0 -1\n"
               "BASI 0 0 0  0 -0.5 0  0 0 0\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Total_Ireps, 1);
    EXPECT_EQ(p.N_Bas(1), 3);
    EXPECT_EQ(p.Bas_Imag_Flag(1, 1), 0);
    EXPECT_EQ(p.Bas_Imag_Flag(2, 1), 1);
    // The indices are component, basis function, representation and operator.
    EXPECT_EQ(p.Bas_Real(1, 1, 1, 1), 1.0f);
    EXPECT_EQ(p.Bas_Real(3, 3, 1, 2), -1.0f);
    EXPECT_EQ(p.Bas_Imag(2, 2, 1, 1), 0.5f);
    EXPECT_EQ(p.Bas_Imag(2, 2, 1, 2), -0.5f);
    EXPECT_EQ(p.Mag_Rot_Index(1, 1, 2), 0);  // no matrices in basis mode
    EXPECT_EQ(p.Symm_Factor(1), 1.0f);
    EXPECT_EQ(p.N_Mag_Group_Lines(1), 6);
}

TEST(SymmetryBlock, RepresentationsAddUpOverPhases)
{
    // Phases 1-3 hold 3, 3 and 1 representations; phase 4 is magnetic with four matrices per
    // operator, which are no representations.
    auto earlier_phases = [] {
        Phase_Setup& p = Job().Phases;
        const std::array<int, 4> isy = {-2, -2, -2, 1};
        const std::array<int, 4> magmat = {3, 3, 1, 4};
        for (int q = 1; q <= 4; ++q) {
            p.Jbt(q) = 1;
            p.Isy(q) = isy[q - 1];
            p.MagMat(q) = magmat[q - 1];
        }
    };
    // The earlier phases hold 3 + 3 + 1 = 7 representations, so three more make 10 and are
    // refused. Counting phase 4's matrices would give 11 before phase 5 is even read.
    Open_Pcr_Fragment("ireps.pcr", "  1 1 1 3 1\n 0\nSYMM x,y,z\nBASR 1 0 0\nBASR 0 1 0\nBASR 0 0 1\n");
    earlier_phases();
    Read_Block("P 1", 1, -2, "", 5, false);
    EXPECT_EQ(Job().Error.Read_Error_Code, 100);
    EXPECT_EQ(Error_Lines(), Lines{" Too many irreducible representations. Phase:   5"});

    // Two more make 9, which is still accepted. This pins the limit from both sides and would fail
    // if phase 4 were counted.
    Open_Pcr_Fragment("ireps2.pcr", "  1 1 1 2 1\n 0\nSYMM x,y,z\nBASR 1 0 0\nBASR 0 0 1\n");
    earlier_phases();
    Read_Block("P 1", 1, -2, "", 5, false);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Total_Ireps, 9);
    EXPECT_EQ(p.Bas_Real(1, 1, 8, 1), 1.0f);  // representations 8 and 9 of the job
    EXPECT_EQ(p.Bas_Real(3, 1, 9, 1), 1.0f);
}

TEST(SymmetryBlock, CentringCopiesDroppedButShubnikovKept)
{
    // The second operator is the identity moved by the C centring (1/2, 1/2, 0). It adds nothing
    // to the lattice, so one operator is kept and the lattice alone gives the factor 2.
    const std::string matrices =
        "  2 1 2 1\n"
        "  1 0 0 0.0  0 1 0 0.0  0 0 1 0.0\n  1 0 0 0 1 0 0 0 1 0.0\n"
        "  1 0 0 0.5  0 1 0 0.5  0 0 1 0.0\n -1 0 0 0 -1 0 0 0 -1 0.0\n";
    Read_Block("C 1 2/m 1", 1, 1, matrices);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Nsym(1), 1);
    EXPECT_EQ(p.Symm_Factor(1), 2.0f);
    EXPECT_EQ(p.Mag_Rot_Index(1, 1, 2), -1);  // the dropped entry keeps its matrix

    // The same translation combined with time reversal is not a plain lattice translation.
    // Dropping it as a centring copy would lose the reversed moments, so both operators stay.
    Read_Block("C 1 2/m 1", 1, 2, "  2 1 2 0\nSHSYM x,y,z,+1\nSHSYM x+1/2,y+1/2,z,-1\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    EXPECT_EQ(Job().Phases.Nsym(1), 2);
}

TEST(SymmetryBlock, MatrixOutsideTheTableIsReported)
{
    // The capture has to exist before the block is read, since the message is written during the
    // reading.
    bremtok_test::Console_Capture console;
    Read_Block("P 1", 1, 1, "  1 1 1 1\n  1 0 0 0.0  0 1 0 0.0  0 0 1 0.0\n  2 0 0 0 1 0 0 0 1 0.0\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    // No standard rotation or its negative has a 2 in it. The index stays 0 and the hint goes to
    // the console, but the reading does not count as failed.
    EXPECT_EQ(Job().Phases.Mag_Rot_Index(1, 1, 1), 0);
    EXPECT_EQ(console.text(),
              " =>  Try to re-write your S.O. using a rotational part identical to a S.O. of the space group P m -3 m "
              "or P 6/m m m\n");
}

struct Time_Case {
    std::string symbol;
    std::string signs;
    // Expected indices in table order, each the sign times det(R) times the rotation index. For P
    // m with signs 1 1 the mirror -3 has det -1, giving 3. In the cases whose last sign is -1, the
    // entries are followed by a second set with opposite signs.
    std::vector<int> mag;
};

class TimeReversal : public ::testing::TestWithParam<Time_Case> {};

TEST_P(TimeReversal, MagneticIndices)
{
    const Time_Case& c = GetParam();
    Open_Pcr_Fragment("time.pcr", "! Time reversal\n" + c.signs + "\n");
    // Isy 0 has no operator lines to read; this flag is what makes the reader take the line of
    // signs. It is set after the fragment is opened and before the block is read.
    Job().Phases.Mag_Symmetry_Below(1) = true;
    Read_Block(c.symbol, 10, 0, "", 1, false);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.MagMat(1), 1);
    for (std::size_t i = 0; i < c.mag.size(); ++i)
        EXPECT_EQ(p.Mag_Rot_Index(1, 1, static_cast<int>(i) + 1), c.mag[i]) << c.signs << " entry " << i + 1;
    // The entry after the last expected one must be empty, which catches a second set written
    // where none belongs.
    EXPECT_EQ(p.Mag_Rot_Index(1, 1, static_cast<int>(c.mag.size()) + 1), 0);
}

// P 21/c keeps x,y,z (1) and the 2-fold along b (3), centrosymmetric: a third sign for the
// centre; P m keeps x,y,z and the mirror (-3), whose determinant turns the sign once more.
INSTANTIATE_TEST_SUITE_P(Signs, TimeReversal,
                         ::testing::Values(Time_Case{"P 21/c", " 1 -1  1", {1, -3}},
                                           Time_Case{"P 21/c", "-1  1 -1", {-1, 3, 1, -3}},
                                           Time_Case{"P m", " 1  1", {1, 3}},
                                           Time_Case{"P m", " 1 -1", {1, -3, -1, 3}}),
                         [](const ::testing::TestParamInfo<Time_Case>& i) {
                             // Symbols repeat among these cases, so the signs are needed to keep
                             // the test names distinct.
                             return bremtok_test::Case_Name(i.param.symbol + " signs " + i.param.signs);
                         });

// A SYMM line of every text of tests/symmetry/fixtures/operator_texts_cctbx.txt (cctbx's reading,
// scripts/make_operator_text_fixtures.py): refused exactly when cctbx refuses the text (the
// symmetry library's reader, whose readings are checked there against cctbx's matrices).
TEST(SymmetryBlock, SymmLinesReadAsCctbxDoes)
{
    const std::vector<bremtok_test::Cctbx_Reading> cases = bremtok_test::Cctbx_Readings();
    for (const bremtok_test::Cctbx_Reading& c : cases) {
        SCOPED_TRACE(c.text);
        Read_Block("P 1", 0, -1, "1 1 1 0\nSYMM " + c.text + "\n");
        // The reader may accept a text that cctbx refuses; there is then no error line, and taking
        // the first one would run past the end of the list.
        EXPECT_EQ(Job().Error.Read_Error_Code != 0, !c.Read()) << (Error_Lines().empty() ? "" : Error_Lines()[0]);
    }
    // Guards against a fixture that is cut short or empty, for which the loop would pass without
    // testing anything.
    EXPECT_EQ(cases.size(), 83u);
}

TEST(SymmetryBlock, Errors)
{
    struct Case {
        std::string symbol;
        int jbt, isy;
        std::string block;
        Lines lines;
        // The line the reader had reached when it stopped, comment lines included.
        int line_number;
    };
    // The counts 385 and 13 lie one above their limits and are refused at the header, before any
    // operator is read. In the short BASR case the keyword and six numbers are seven items, while
    // three functions need ten, so item 8 is the first one missing.
    const std::vector<Case> cases = {
        {"P 1", 1, 1, "1 1 1 9\n", {" Too many magnetic rotation matrices in phase  1"}, 1},
        {"P 1", 15, 1, "1 1 1 9 0\n", {" Too many atomic shifts rotation matrices in phase  1"}, 1},
        {"P 1", 0, 1, "385 1 1 0\n", {" Wrong number of symmetry operators in phase  1:     385, limited to 384"}, 1},
        {"P 1", 1, -2, "1 1 1 1 13\n0\n", {" Wrong number of basis functions in phase  1:    13, limited to 12"}, 1},
        {"P 1",
         1,
         -2,
         "1 1 1 1 3\n0 0 0\nSYMM x,y,z\n! real parts\nBASR 1 0 0 0 1 0\n",
         {" Error Reading BASR! ...less Basis Functions than asked. Phase:  1",
          " <file>, line 5: \"BASR 1 0 0 0 1 0\" ends before item 8", " => Please check your input file at line:      5 !"},
         5},
        {"P 1",
         1,
         -2,
         "1 1 1 -1 1\n0\nSYMM x,y,z\nBASR 1 0 0\nBASI\n",
         {" Error Reading BASI! ...less Basis Functions than asked. Phase:  1", " <file>, line 5: \"BASI\" ends before item 2",
          " => Please check your input file at line:      5 !"},
         5},
        {"P 1",
         1,
         2,
         "1 1 1 0\nSHSYM x,y,z,1 u,v,w 1 2\n",
         {" Error in Shubnikov operator: SHSYM x,y,z,1 u,v,w 1 2, for phase:  1"},
         2},
        {"P 1", 1, 2, "1 1 1 0\nSHSYM\n", {" Error in Shubnikov operator: SHSYM, for phase:  1"}, 2},
        {"P 1",
         1,
         2,
         "1 1 1 0\nSHSYM x,y,z,a\n",
         {" Error Reading the time inversion part of the operator: SHSYM x,y,z,a  for phase:  1",
          " <file>, line 2, time inversion: \"a\" is not a number"},
         2},
        {"P 1",
         1,
         2,
         "1 1 1 0\nSHSYM x,y,z t\n",
         {" Error Reading the time inversion part of the operator: SHSYM x,y,z t  for phase:  1",
          " <file>, line 2, time inversion: \"t\" is not a number"},
         2},
        {"P 1",
         0,
         -1,
         "1 1 1 0\nSYMM x,y,q\n",
         {" Error in symmetry operator: SYMM x,y,q, for phase:  1", "  Invalid character... q in operator string"},
         2},
        {"P 1",
         1,
         -1,
         "1 1 1 1\nSYMM x,y,z\nMSYM u,v,k,0.0\n",
         {" Error in magnetic operator: MSYM u,v,k,0.0, for phase:  1", "  Invalid character... k in Sym. Op."},
         3},
        {"P 1",
         0,
         -1,
         "2 1 1 0\nSYMM x,y,z\n! the file ends\n",
         {" => Non FATAL End of file !,  logical unit:    1"},
         3},
    };
    for (const Case& c : cases) {
        Read_Block(c.symbol, c.jbt, c.isy, c.block);
        // The code only has to be nonzero here, as it differs between kinds of error; the messages
        // are compared in full.
        EXPECT_NE(Job().Error.Read_Error_Code, 0) << c.block;
        EXPECT_EQ(Error_Lines(), c.lines) << c.block;
        EXPECT_EQ(Pcr_Line_Number(), c.line_number) << c.block;
    }

    // A sign of 0 is neither +1 nor -1. P 21/c needs three signs: two for the kept operators and
    // one for the centre, which is the 3 in the message.
    Open_Pcr_Fragment("time0.pcr", " 1 0 1\n");
    Job().Phases.Mag_Symmetry_Below(1) = true;
    Read_Block("P 21/c", 10, 0, "", 1, false);
    EXPECT_EQ(Job().Error.Read_Error_Code, 100);
    EXPECT_EQ(
        Error_Lines(),
        Lines{" Error Reading time reversal symbols! ...please provide +1 or -1 for the first  3 symmetry operators"});
}

}  // namespace
