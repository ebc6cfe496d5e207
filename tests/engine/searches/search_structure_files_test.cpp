// The annealing's structure files written from a job model: the viewer file of a mode phase
// (positions with their modes, drawing parts, colours, bond lines) and the magnetic frames (the
// operator header once, distinct images, copied codes of a centric group, cones), and the
// rigid-body atom block of a phase-data file.
#include "refinement/engine/searches/search_structure_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "engine/pcr_test_file.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/searches/solution_files.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace io = halvane::io;
namespace text = halvane::text;

// Fortran-style unit number shared by Written, which opens and closes it, and by the writer calls
// in the lambdas, which print to it. Both sides have to name the same unit, or Written reads back
// an empty file.
constexpr int Unit = 30;

// Builds a fresh model with one pattern and one phase. The array dimensions are stored before
// Allocate_Job_Arrays, and the elements are filled after it. The cell goes in twice, as the
// crystal cell of the phase and as the six pattern parameters. Tests that later call
// Set_Crystal_Cell replace just the first of the two.
Job_Model& One_Phase_Job(const char* group, Integer nat)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 2;
    m.Dimensions.MaxREFLX = 2;
    m.Dimensions.MaxPARAM = 4;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    Allocate_Job_Arrays();
    m.Patterns.Data_File_Name(0) = "job";
    m.Phases.Nat(1) = nat;
    m.Phases.Phase_Name(1) = "searched";
    halvane::symmetry::Set_SpaceGroup(group, m.Phases.Spg(1));
    halvane::cells::Set_Crystal_Cell({6.2f, 7.1f, 8.3f}, {90.0f, 101.5f, 90.0f}, m.Phases.Phase_Cell(1));
    const float cell[6] = {6.2f, 7.1f, 8.3f, 90.0f, 101.5f, 90.0f};
    // The model's arrays count from 1 here while the local array counts from 0, hence k - 1.
    for (int k = 1; k <= 6; ++k) m.Phase_Params.Cell_Pattern(k, 1, 1) = cell[k - 1];
    return m;
}

// Fills one atom's label, type, coordinates (parameter slots 1 to 3) and comment text. Leaving out
// info stores an empty comment, so drawing parts of an earlier call for the same atom do not
// survive. Other slots, such as moments and codewords, are left as they stand.
void Atom(Job_Model& m, Integer a, const char* label, const char* typ, std::array<Real, 3> x, const char* info = "")
{
    m.Atoms.Atom(a) = label;
    m.Atoms.Typ(a) = typ;
    for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(a, c + 1) = x[static_cast<std::size_t>(c)];
    m.Atoms.Atom_Comment(a) = info;
}

// Runs one write against a newly replaced out.txt and returns its lines. Replace makes the result
// hold this call's output alone, which the tests that write twice depend on. The unit is closed
// before the file is read, so that buffered lines have reached it.
template <typename Write>
std::vector<std::string> Written(Write write)
{
    EXPECT_EQ(io::Open_Unit(Unit, "out.txt", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    write();
    io::Close_Unit(Unit);
    return Lines_Of(Read_File("out.txt"));
}

// Expected operator line, with the operator text padded to 50 columns. The comparisons include
// trailing blanks, so the padding counts.
std::string Symm(const char* op) { return "SYMM " + text::Pad(op, 50); }

TEST(SearchStructureFiles, ModePhaseViewerFile)
{
    Work_Dir dir("search_structure_modes");
    Job_Model& m = One_Phase_Job("P 1 21/c 1", 4);
    m.Phases.Jbt(1) = 6;
    Atom(m, 1, "Fe1", "FE", {0.1234f, 0.2111f, 0.3321f}, "# COLOR RED");
    // The negative x is expected back unchanged as -0.25000: the viewer file keeps positions as
    // they are, whereas the magnetic frames reduce them into the cell.
    Atom(m, 2, "O2", "O", {-0.25f, 0.5f, 0.0f});
    // The text before BOND stays on the atom line, and the rest is written again after the atoms,
    // once from BOND and once from CONN. The comment is an 80-column field; BOND starts 5
    // characters into it and CONN 18, which gives the widths 80 - 5 and 80 - 18 expected below.
    Atom(m, 3, "O3", "O", {0.5f, 0.5f, 0.5f}, "Fe-O BOND O 0 2.1 CONN Fe O 0 2.5");
    Atom(m, 4, "O4", "O", {0.0f, 0.0f, 0.0f}, "POLY Fe # color darkgreen");
    // One mode moves Fe1 along x by 0.5 x 0.2 x 0.1; a record of another label moves nothing here.
    m.Atoms.Pol_Vector.allocate(2, 1);
    m.Atoms.N_vector_modes(1) = 2;
    m.Atoms.Pol_Vector(1, 1) = {1, "Fe1", "GM1+", 0.5f, {0.1f, 0.0f, 0.0f}};
    // Has the same leading 1 as the Fe1 record, so if the label were ignored, this record would
    // shift an atom by 1.0 x 0.2 x 1.0 = 0.2 along the three axes.
    m.Atoms.Pol_Vector(2, 1) = {1, "O9", "GM1+", 1.0f, {1.0f, 1.0f, 1.0f}};
    // With this amplitude the x of Fe1 becomes 0.1234 + 0.5 x 0.2 x 0.1 = 0.1334, while y and z
    // stay.
    m.Phase_Params.Phase_Par(1, First_Amplitude_Slot, 1) = 0.2f;
    const std::vector<std::string> got = Written([] { EXPECT_TRUE(Write_Search_Structure(1, Unit)); });
    // Four heading lines, then one line per atom, then the drawing parts. The box reaches past the
    // cell by the same margin at both ends of an axis, for example -0.29 and 1.29. RED becomes the
    // fractions 1.00 0.00 0.00 followed by 1.00.
    const std::vector<std::string> want = {
        "!Title: Current Structure output by Simulated Annealing",
        text::Pad("SPACEG P 1 21/c 1", 80),
        text::Pad("CELL      6.20000     7.10000     8.30000      90.000     101.500      90.000", 80),
        "box -0.29 1.29  -0.31 1.31 -0.25 1.25",
        "Atom Fe1    FE   0.13340     0.21110     0.33210   COLOR  1.00 0.00 0.00 1.00",
        "Atom O2     O   -0.25000     0.50000     0.00000  ",
        "Atom O3     O    0.50000     0.50000     0.50000  Fe-O",
        // POLY before "#": the drawing part is empty.
        "Atom O4     O    0.00000     0.00000     0.00000  ",
        text::Pad("BOND O 0 2.1 CONN Fe O 0 2.5", 80 - 5),
        text::Pad("CONN Fe O 0 2.5", 80 - 18),
        text::Pad("POLY Fe # color darkgreen", 80),
    };
    EXPECT_EQ(got, want);

    // The colour of a part after "#" in any case, the longer name first.
    m.Atoms.Atom_Comment(4) = "Fe # color darkgreen";
    const std::vector<std::string> again = Written([] { EXPECT_TRUE(Write_Search_Structure(1, Unit)); });
    // Index 7 is the line of O4, after four heading lines and three atoms. The assertion stops the
    // test before a shorter result could be indexed out of range.
    ASSERT_GE(again.size(), 8u);
    // The colour darkgreen has a green share of 100 out of 255, or 0.39. Taking the shorter name
    // green inside it would give another value. The word color keeps the case in which it was
    // typed.
    EXPECT_EQ(again[7], "Atom O4     O    0.00000     0.00000     0.00000   color  0.00 0.39 0.00 1.00");

    // Without atoms the call still succeeds but leaves the file empty, without even the title. The
    // magnetic writer differs here: it writes its header and a count for an empty phase.
    m.Phases.Nat(1) = 0;
    EXPECT_TRUE(Written([] { EXPECT_TRUE(Write_Search_Structure(1, Unit)); }).empty());
}

// P 21 made centric (Cen 2): the inverted operators take the codes of the operators they invert,
// in a copy; a general atom gives four images, one at the origin two (the others fall on them).
TEST(SearchStructureFiles, MagneticFramesOfACentricPhase)
{
    Work_Dir dir("search_structure_magnetic");
    // Pins down the rotation that code 3 below stands for. Codes count from 1 and this table from
    // 0, so code 3 is entry 2, which turns a moment (1, 2, 3) into (-1, 2, -3). If the table were
    // reordered, the expected moments would lose their meaning.
    ASSERT_EQ(halvane::symmetry::Standard_Rotations[2], (halvane::math3d::Mat3_I{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}));
    Job_Model& m = One_Phase_Job("P 1 21 1", 3);
    Phase_Setup& ph = m.Phases;
    ph.Jbt(1) = 1;
    // Doubles the two operators of P 1 21 1 to four. The MULT line therefore starts with 4, while
    // its second number and the SYMM lines still show the two operators of the group.
    ph.Cen(1) = 2;
    ph.Irf(1, 1) = 4;
    ph.Nvk(1) = 2;
    // Indices run over phase, vector and component: vector 1 is (0.5, 0, 0) and vector 2 is (0, 0,
    // 0.5).
    ph.Kvec(1, 1, 1) = 0.5f;
    ph.Kvec(1, 2, 3) = 0.5f;
    ph.Mag_Rot_Index(1, 1, 1) = 1;
    ph.Mag_Rot_Index(1, 1, 2) = 3;
    ph.Mag_Rot_Index(1, 1, 3) = 7;  // the model's own codes of operators 3 and 4 stay
    ph.Mag_Rot_Index(1, 1, 4) = 8;
    // Phase of operator 2 for vector 1. The inverted operator 4 takes over its rotation code but
    // not this 0.25, as the fourth image of Fe1 ends with 0.10000.
    ph.Mag_Phase(1, 1, 2) = 0.25f;
    Atom(m, 1, "Fe1", "MFE3", {0.1f, 0.2f, 0.3f});
    Atom(m, 2, "Fe2", "MFE3", {0.0f, 0.0f, 0.0f});
    Atom(m, 3, "O1", "O", {0.4f, 0.4f, 0.4f});
    Phase_Atoms& at = m.Atoms;
    for (Integer a = 1; a <= 2; ++a) {
        at.N_t(a) = 1;
        at.Mag(a) = 1;
        // Fe1 goes with vector 1 and Fe2 with vector 2. O1 gets no magnetic settings, and the
        // expected frame has no line for it.
        at.Vek(a) = a;
    }
    // Slots 6 to 8 hold the real part of the moment and 9 to 11 the imaginary part. A rotation
    // code acts on both, so code 3 turns the imaginary (0.5, 0, 0) of Fe1 into (-0.5, 0, 0).
    const Real moment1[6] = {1.0f, 2.0f, 3.0f, 0.5f, 0.0f, 0.0f}, moment2[6] = {0.2f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    for (int s = 0; s < 6; ++s) {
        at.Atom_Par(1, 6 + s) = moment1[s];
        at.Atom_Par(2, 6 + s) = moment2[s];
    }
    // Slot 12 is the atom's own magnetic phase, the starting value for the last column of its
    // images.
    at.Atom_Par(1, 12) = 0.1f;
    // The writer remembers between calls that the header is out. This reset makes the next call
    // write it again; without it the outcome would depend on the tests run before.
    Reset_Search_Magnetic_Frames();
    const std::vector<std::string> got = Written([] {
        EXPECT_TRUE(Write_Search_Magnetic_Structure(1, 0, Unit));
        EXPECT_TRUE(Write_Search_Magnetic_Structure(1, 0, Unit));
    });
    // The last column is the atom phase plus the operator phase plus k times the lattice shift
    // that brings the image into the cell. Image 2 of Fe1 is (-0.1, 0.7, -0.3), shifted by (1, 0,
    // 1): 0.1 + 0.25 + 0.5 = 0.85. Image 3 is shifted by (1, 1, 1) and has no operator phase: 0.1
    // + 0.5 = 0.6. Image 4 needs no shift along x and stays at 0.1.
    const std::vector<std::string> frame = {
        "     4",
        "ATOM Fe1         0.10000     0.20000     0.30000     MFE3",
        "Sk_j           1.00000     2.00000     3.00000     0.50000     0.00000     0.00000  0.10000",
        "ATOM Fe1         0.90000     0.70000     0.70000     MFE3",
        "Sk_j          -1.00000     2.00000    -3.00000    -0.50000     0.00000     0.00000  0.85000",
        "ATOM Fe1         0.90000     0.80000     0.70000     MFE3",
        "Sk_j           1.00000     2.00000     3.00000     0.50000     0.00000     0.00000  0.60000",
        "ATOM Fe1         0.10000     0.30000     0.30000     MFE3",
        "Sk_j          -1.00000     2.00000    -3.00000    -0.50000     0.00000     0.00000  0.10000",
        // Vek 2: moment lines only; the origin has two distinct images.
        "Sk_j           0.20000     0.00000     1.00000     0.00000     0.00000     0.00000  0.00000",
        "Sk_j          -0.20000     0.00000    -1.00000     0.00000     0.00000     0.00000  0.25000",
    };
    std::vector<std::string> want = {"MULT   4  2", Symm("x,y,z"), Symm("-x,y+1/2,-z")};
    want.insert(want.end(), frame.begin(), frame.end());
    // The second call adds a whole frame but no second header.
    want.insert(want.end(), frame.begin(), frame.end());
    EXPECT_EQ(got, want);
    // The codes copied for the inverted operators must not reach the model, since a search calls
    // the writer repeatedly on it.
    EXPECT_EQ(ph.Mag_Rot_Index(1, 1, 3), 7);
    EXPECT_EQ(ph.Mag_Rot_Index(1, 1, 4), 8);
}

// A cone (Jbt 5): one operator, the cone axis of the first atom, the moment along the axis
// when Irf is 0; a phase without atoms writes its header and count only.
TEST(SearchStructureFiles, ConicalFramesAndEmptyPhase)
{
    Work_Dir dir("search_structure_cone");
    Job_Model& m = One_Phase_Job("P 1 21 1", 1);
    Phase_Setup& ph = m.Phases;
    ph.Jbt(1) = 5;
    ph.Irf(1, 1) = 0;
    ph.Nvk(1) = 1;
    ph.Kvec(1, 1, 1) = 0.1f;
    // Orthogonal axes make the components on the cell axes equal to the cartesian ones, so the
    // expected numbers follow from sines and cosines alone.
    halvane::cells::Set_Crystal_Cell({5.0f, 5.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, ph.Phase_Cell(1));
    Atom(m, 1, "Mn1", "MMN2", {0.25f, 0.5f, 0.75f});
    Phase_Atoms& at = m.Atoms;
    at.N_t(1) = 1;
    const Real p[7] = {2.0f, 60.0f, 0.3f, 30.0f, 60.0f, 0.0f, 0.0f};
    for (int s = 0; s < 7; ++s) at.Atom_Par(1, 6 + s) = p[s];
    // Overwrites the 0.0 that the loop has just stored in slot 12, so it has to come after the
    // loop.
    at.Atom_Par(1, 12) = 0.05f;
    Reset_Search_Magnetic_Frames();
    // The first moment line is the unit vector at phi 30 and theta 60: (sin 60 cos 30, sin 60 sin
    // 30, cos 60) = (0.75, 0.43301, 0.5). The second line has a real and an imaginary part of
    // length 2, at right angles to each other and to that axis.
    EXPECT_EQ(Written([] { EXPECT_TRUE(Write_Search_Magnetic_Structure(1, 0, Unit)); }),
              (std::vector<std::string>{
                  "MULT   1  2", Symm("x,y,z"), Symm("-x,y+1/2,-z"), "     1",
                  "ATOM Mn1         0.25000     0.50000     0.75000     MMN2",
                  "Sk_j           0.75000     0.43301     0.50000     0.00000     0.00000     0.00000  0.00000",
                  "Sk_j          -0.86603    -0.50000     1.73205     1.00000    -1.73205     0.00000  0.32500"}));

    ph.Nat(1) = 0;
    // Needed for the header to appear again after the frame written above.
    Reset_Search_Magnetic_Frames();
    EXPECT_EQ(Written([] { EXPECT_TRUE(Write_Search_Magnetic_Structure(1, 0, Unit)); }),
              (std::vector<std::string>{"MULT   1  2", Symm("x,y,z"), Symm("-x,y+1/2,-z"), "     1"}));
}

// Jbt -1 gives its moments as modulus, phi and theta: turned into components on the cell axes.
TEST(SearchStructureFiles, SphericalMomentsOnTheCellAxes)
{
    Work_Dir dir("search_structure_spherical");
    Job_Model& m = One_Phase_Job("P 1", 1);
    m.Phases.Jbt(1) = -1;
    halvane::cells::Set_Crystal_Cell({5.0f, 5.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, m.Phases.Phase_Cell(1));
    // The frame reduces positions into the cell: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    Atom(m, 1, "Co1", "MCO2", {1.25f, -0.25f, 0.5f});
    m.Atoms.N_t(1) = 1;
    // Real part 2, 30, 60 gives 2 sin 60 cos 30 = 1.5, 2 sin 60 sin 30 = 0.86603 and 2 cos 60 = 1.
    // The imaginary part 1, 45, 45 gives 0.5, 0.5 and 0.70711.
    const Real p[6] = {2.0f, 30.0f, 60.0f, 1.0f, 45.0f, 45.0f};
    for (int s = 0; s < 6; ++s) m.Atoms.Atom_Par(1, 6 + s) = p[s];
    Reset_Search_Magnetic_Frames();
    EXPECT_EQ(Written([] { EXPECT_TRUE(Write_Search_Magnetic_Structure(1, 0, Unit)); }),
              (std::vector<std::string>{"MULT   1  1", Symm("x,y,z"), "     1",
                                        "ATOM Co1         0.25000     0.75000     0.50000     MCO2",
                                        "Sk_j           1.50000     0.86603     1.00000     0.50000     0.50000     0.70711  0.00000"}));
}

// F m -3 m has 192 operators, exactly the limit, and Cen 2 doubles them to 384. The call must
// return false with a console message and leave the file empty, without a header.
TEST(SearchStructureFiles, MoreThan192OperatorsAreRefused)
{
    Work_Dir dir("search_structure_refused");
    Job_Model& m = One_Phase_Job("F m -3 m", 0);
    m.Phases.Jbt(1) = 1;
    m.Phases.Cen(1) = 2;
    Reset_Search_Magnetic_Frames();
    bremtok_test::Console_Capture console;
    EXPECT_TRUE(Written([] { EXPECT_FALSE(Write_Search_Magnetic_Structure(1, 0, Unit)); }).empty());
    EXPECT_NE(console.text().find("would need 384 operators (at most 192): the frame file stops here"), std::string::npos)
        << console.text();
}

// The atom block of a rigid-body phase in a phase-data file: each label's layout, the values of
// the kept solution and zero codewords.
TEST(SearchStructureFiles, RigidBodyBlockOfAPhaseDataFile)
{
    Work_Dir dir("search_structure_rigid");
    Job_Model& m = One_Phase_Job("P 1 21/c 1", 3);
    Phase_Setup& ph = m.Phases;
    ph.Jbt(1) = 4;
    ph.Irf(1, 1) = 4;
    ph.Spg_Symbol(1) = "P 1 21/c 1";
    m.Search.Nsolu = 1;
    m.Search.Best_Costs = {1.5f};
    Refined_Parameters& rp = m.Refined;
    m.Flags.Nre = 1;
    rp.ILI(1) = 1;
    rp.NUMPAR(1) = 1;
    // The kept solution's value for parameter 1. It replaces the 0.2 of y in C1, which is linked
    // to that parameter below, so the file shows 0.37500.
    rp.SOLUC(1, 1) = 0.375f;
    Phase_Atoms& at = m.Atoms;
    Atom(m, 1, "C1", "C", {0.1f, 0.2f, 0.3f}, "# group");
    Atom(m, 2, "C2", "C", {0.0f, 0.0f, 0.0f});
    Atom(m, 3, "H", "H", {0.5f, 0.25f, 0.125f});
    at.Atom_Par_Number(1, 2) = 1;  // y of the group centre is searched
    // A codeword other than zero, to show that the file gets zeros whatever the model holds.
    at.Atom_Code(1, 2) = 1.0f;
    for (Integer a = 1; a <= 3; ++a) {
        at.Atom_Par(a, 4) = 1.0f;
        at.Atom_Par(a, 5) = 1.0f;
    }
    // Goes into slots 6 to 16 in the order of the two heading lines: P6, THETA, PHI, three
    // internal coordinates, X0, Y0, Z0, CHI and SAT.
    const Real group[11] = {1.0f, 45.0f, 90.0f, 1.5f, 2.5f, 3.5f, 0.1f, 0.2f, 0.3f, 12.0f, 2.0f};
    for (int s = 0; s < 11; ++s) at.Atom_Par(1, 6 + s) = group[s];
    at.Vek(1) = 2;  // DEG
    at.Mag(1) = 1;  // KIND
    at.Spc(1) = 1;
    // A fraction on purpose: the member's row prints P6, P7 and P8 as the integers 2, 1 and 3.
    at.Atom_Par(2, 6) = 2.4f;
    at.Atom_Par(2, 7) = 1.0f;
    at.Atom_Par(2, 8) = 3.0f;
    for (int s = 9; s <= 11; ++s) at.Atom_Par(2, s) = 0.5f * static_cast<Real>(s - 8);
    at.Vek(2) = 2;  // a member holds its group's DEG and KIND, as read
    at.Mag(2) = 1;
    at.Spc(2) = 1;
    // The third atom belongs to no group; its row shows N_t, and its six extra values come from
    // slots 13 to 18.
    at.N_t(3) = 2;
    at.Spc(3) = 2;
    for (int s = 13; s <= 18; ++s) at.Atom_Par(3, s) = 0.001f * static_cast<Real>(s - 12);
    Write_Solution_Files(1);
    const std::vector<std::string> got = Lines_Of(Read_File("job.so1"));
    const std::vector<std::string> want = {
        "!Atom   Typ       x        y        z         B      Occ       P6     THETA     PHI  Spc",
        "!    r/xc/rho the/yc/phi phi/zc/z   X0       Y0       Z0      CHI    P16:SAT   DEG  KIND",
        "C1     C       0.10000  0.37500  0.30000  1.00000  1.00000  1.00000   45.000   90.000  1  " + text::Pad("# group", 80),
        "                  0.00     0.00     0.00     0.00     0.00     0.00     0.00     0.00",
        "      1.50000  2.50000  3.50000  0.10000  0.20000  0.30000   12.000    2.000     2     1",
        "         0.00     0.00     0.00     0.00     0.00     0.00     0.00",
        "C2     C       0.00000  0.00000  0.00000  1.00000  1.00000           2   1   3         1  " + std::string(80, ' '),
        "                  0.00     0.00     0.00     0.00     0.00",
        "      0.50000  1.00000  1.50000",
        "         0.00     0.00     0.00",
        "H      H       0.50000  0.25000  0.12500  1.00000  1.00000                      2  0  0  2  " + std::string(80, ' '),
        "                  0.00     0.00     0.00     0.00     0.00",
        "      0.00100  0.00200  0.00300  0.00400  0.00500  0.00600",
        "         0.00     0.00     0.00     0.00     0.00     0.00",
    };
    const auto from = std::find(got.begin(), got.end(), want[0]);
    // Stops here if the heading is missing, because the iterator is dereferenced and advanced
    // below.
    ASSERT_NE(from, got.end()) << Read_File("job.so1");
    // Compares to the end of the file, so an extra line after the last atom fails too.
    EXPECT_EQ(std::vector<std::string>(from, got.end()), want);

    // The block reads back through the control-file reader with the values written.
    struct Kept {
        std::array<Real, 18> p{};
        Integer vek, mag, spc, nt;
        std::string info;
    };
    // Copied after the write, so y of C1 is compared as the file has it, and before the second
    // model is opened, so the comparison does not lean on what the reference still points to.
    std::vector<Kept> kept;
    for (Integer a = 1; a <= 3; ++a) {
        Kept k{{}, at.Vek(a), at.Mag(a), at.Spc(a), at.N_t(a), std::string(at.Atom_Comment(a).trimmed())};
        for (int s = 1; s <= 18; ++s) k.p[static_cast<std::size_t>(s - 1)] = at.Atom_Par(a, s);
        kept.push_back(k);
    }
    kept[1].p[5] = 2.0f;  // P6 of a group atom goes out as an integer
    std::string block;
    // Skips the two heading lines, leaving the atom records as the reader's input.
    for (auto it = from + 2; it != got.end(); ++it) block += *it + "\n";
    Job_Model& back = bremtok_test::Open_Pcr(block);
    back.Flags.N_Patterns = 1;
    back.Flags.Single_Pattern_Layout = true;
    // The pattern count has to be set before the arrays are allocated, and the phase entries
    // filled after that.
    Allocate_Job_Arrays();
    back.Flags.Nph = 1;
    back.Phases.Jbt(1) = 4;
    back.Phases.Nat(1) = 3;
    Read_Phase_Atoms(1, 3);
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(back.Error.Read_Error_Code, 0);
    ASSERT_EQ(back.Error.N_Error_Lines, 0) << back.Error.Error_Lines(1).str() << back.Error.Error_Lines(2).str();
    // Slots that have a column in the layout of that atom: a group's first atom, a member, a free
    // atom. Other slots are not in the file and cannot come back.
    const std::vector<std::vector<int>> slots = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                                                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                                 {1, 2, 3, 4, 5, 13, 14, 15, 16, 17, 18}};
    for (Integer a = 1; a <= 3; ++a) {
        const Kept& k = kept[static_cast<std::size_t>(a - 1)];
        for (int s : slots[static_cast<std::size_t>(a - 1)])
            EXPECT_NEAR(back.Atoms.Atom_Par(a, s), k.p[static_cast<std::size_t>(s - 1)], 1e-5f) << a << " " << s;
        EXPECT_EQ(back.Atoms.Spc(a), k.spc) << a;
        EXPECT_EQ(std::string(back.Atoms.Atom_Comment(a).trimmed()), k.info) << a;
        // Zero codewords read back as no parameter number, including for y of C1, which was
        // parameter 1 when written.
        for (int s = 1; s <= 16; ++s) EXPECT_EQ(back.Atoms.Atom_Par_Number(a, s), 0) << a << " " << s;
    }
    // DEG and KIND have columns in the first atom's record, and N_t in the free atom's, so they
    // are compared there.
    EXPECT_EQ(back.Atoms.Vek(1), kept[0].vek);
    EXPECT_EQ(back.Atoms.Mag(1), kept[0].mag);
    EXPECT_EQ(back.Atoms.N_t(3), kept[2].nt);
}

}  // namespace
