// Atom lines of the other phase kinds: form-factor objects, magnetic, nuclear-magnetic,
// modulated and rigid-body atoms, and the mode block of symmetry-mode phases.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pcr_fragment.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_model.h"
#include "common/case_names.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Error_Lines;
using bremtok_test::Open_Pcr_Fragment;
using Lines = std::vector<std::string>;

// Reads the fragment as the atom lines of phase 1. The phase kind, atom count and number of
// propagation vectors, which a whole control file would have given earlier, are set by hand
// between opening the fragment and reading it. The results stay in Job() for the caller to check.
void Read_Atoms(const std::string& fragment, int nat, int jbt, int nvk = 0)
{
    Open_Pcr_Fragment("atoms.pcr", fragment);
    Job().Phases.Jbt(1) = jbt;
    Job().Phases.Nat(1) = nat;
    Job().Phases.Nvk(1) = nvk;
    Read_Phase_Atoms(1, nat);
}

// The first error line as a message for a failed assertion, or an empty string when there is none,
// so that the empty list is not indexed.
std::string First_Error() { return Error_Lines().empty() ? "" : Error_Lines()[0]; }

// Two object lines of seven values, each followed by its line of codes. The values 0.1 to 0.7 go
// to slots 19-25 and 0.8 to 1.4 to slots 26-32, with codes 1 to 14 in the same slots.
const std::string Two_Object_Lines =
    " 0.1 0.2 0.3 0.4 0.5 0.6 0.7\n 1 2 3 4 5 6 7\n 0.8 0.9 1.0 1.1 1.2 1.3 1.4\n 8 9 10 11 12 13 14\n";

// Checks the order of a SASH atom's lines: atom and codes, two object lines with codes, the SASH
// line, its indices, then the beta lines. A line taken too early or too late shifts the slots and
// the final line number.
TEST(FormFactorObjects, ObjectLinesAndSashTerms)
{
    struct Case {
        std::string sash_line, index_line;
        std::array<std::array<float, 3>, 3> matrix;  // [column][row]
        std::array<std::array<int, 3>, 2> terms;
    };
    const std::array<std::array<float, 3>, 3> unit{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // A matrix of zeros and one holding only three values of 0.3 both come back as the unit
    // matrix, while a single 1 is enough to keep the matrix as written, its first three numbers
    // forming the first column. A klj term takes two indices and leaves the third 0, so "3 1 2 2"
    // is (3,1) and (2,2); a ylmp term takes three, so the 7 of the second case is left over.
    const std::vector<Case> cases = {
        {"KLJ 2 0 0 0 0 0 0 0 0 0", "3 1 2 2", unit, {{{3, 1, 0}, {2, 2, 0}}}},
        {"ylmp 2 0.3 0.3 0.3 0 0 0 0 0 0", "1 2 3 4 5 6 7", unit, {{{1, 2, 3}, {4, 5, 6}}}},
        {"Ylmp 1 0 1 0 0 0 0 0 0 0", "4 0 0", {{{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}}, {{{4, 0, 0}, {0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        Read_Atoms("Ce1 SASH 0 0 0 0.5 1 0 0 5 0\n 0 0 0 0 0\n" + Two_Object_Lines + c.sash_line + "\n" + c.index_line +
                       "\n 0.01 0.02 0.03 0 0 0\n 1 2 3 4 5 6\n",
                   1, 0);
        ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
        const Phase_Atoms& at = Job().Atoms;
        EXPECT_FLOAT_EQ(at.Atom_Par(1, 19), 0.1f);
        EXPECT_FLOAT_EQ(at.Atom_Par(1, 32), 1.4f);
        EXPECT_EQ(at.Atom_Code(1, 25), 7.0f);
        EXPECT_EQ(at.Atom_Code(1, 32), 14.0f);
        // Each pass expects record 1, so the count of SASH records has to start again with each
        // fragment.
        EXPECT_EQ(at.Spc(1), 1);
        const Sash_Term& t = at.Sash_Terms(1);
        EXPECT_EQ(t.Matrix, c.matrix) << c.sash_line;
        EXPECT_EQ(t.Indices[0], c.terms[0]) << c.sash_line;
        EXPECT_EQ(t.Indices[1], c.terms[1]) << c.sash_line;
        // The type is stored in lower case however the line spells it: KLJ becomes klj, and Ylmp
        // becomes ylmp.
        EXPECT_EQ(std::string(t.Type.trimmed()), c.sash_line[0] == 'K' ? "klj" : "ylmp");
        // N_t = 5: the beta lines after the whole object block.
        EXPECT_FLOAT_EQ(at.Atom_Par(1, 15), 0.03f);
        // The six beta codes fill slots 13-18, so the last of them, 6, is in slot 18.
        EXPECT_EQ(at.Atom_Code(1, 18), 6.0f);
        // Two atom lines, four object lines, the SASH line, the index line and two beta lines make
        // 10.
        EXPECT_EQ(Pcr_Line_Number(), 10);
    }
}

TEST(FormFactorObjects, SecondSashAtomAndTableLimits)
{
    // N_t is 4 here, so no beta lines follow the index line and the next atom starts at once.
    const std::string sash = "Ce SASH 0 0 0 0.5 1 0 0 4 0\n 0 0 0 0 0\n" + Two_Object_Lines + "klj 1 1 0 0 0 1 0 0 0 1\n 1 1\n";
    Read_Atoms("O O 0 0 0 0 1 0 0 0 0\n 0 0 0 0 0\n" + sash + sash, 3, 0);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    // Spc numbers the SASH records, not the atoms: the third atom is the second SASH atom, after a
    // plain O.
    EXPECT_EQ(Job().Atoms.Spc(3), 2);
    EXPECT_EQ(Job().Atoms.N_Sash, 2);

    // One refused fragment, with the number of records counted before it is read and the exact
    // error lines expected.
    struct Case {
        std::string fragment;
        int used;  // records already taken
        Lines lines;
    };
    const std::vector<Case> cases = {
        {sash, 50, {" Atom Ce of phase  1: more SASH objects in the job than the table holds: 50",
                    " => Please check your input file at line:      6 !"}},
        {"Ce SASH 0 0 0 0.5 1 0 0 4 0\n 0 0 0 0 0\n" + Two_Object_Lines + "klj 13 1 0 0 0 1 0 0 0 1\n",
         0,
         {" Atom Ce of phase  1: the SASH object has    13 terms, at most 12",
          " => Please check your input file at line:      7 !"}},
    };
    for (const Case& c : cases) {
        Open_Pcr_Fragment("limits.pcr", c.fragment);
        Job().Phases.Nat(1) = 1;
        // The count is set after the fragment is opened and before the atoms are read, so that
        // this one atom would need record 51.
        Job().Atoms.N_Sash = c.used;
        Read_Phase_Atoms(1, 1);
        EXPECT_EQ(Job().Error.Read_Error_Code, 100);
        EXPECT_EQ(Error_Lines(), c.lines);
    }
}

TEST(FormFactorObjects, LocalFramesOfNuclearMagneticAtoms)
{
    // One object line and its codes, despite the name. MULT takes five such pairs, slots 19-53 (5
    // x 7 = 35 values), and HXAP three, slots 19-39.
    const std::string five = " 1 2 3 4 5 6 7\n 0 0 0 0 0 0 0\n";
    // MULT: five object lines, exponents, a frame by atoms; HXAP: three lines, a frame by angle.
    Read_Atoms("Fe1 MULT 0 0 0 0 0.3 1 0 4 0\n 0 0 0 0 0\n" + five + five + five + five +
                   " 8 9 10 11 12 13 14\n 0 0 0 0 0 0 0\n 4 4 2 2 3 4\n 1 2 Fe1 O1 O2 O3\n"
                   "Cu1 HXAP 0 0 0 0 0.3 1 0 4 0\n 0 0 0 0 0\n" +
                   five + five + five + " 1 2 3 4 5 6\n 90 0 0 0\n",
               2, 10);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    const Phase_Atoms& at = Job().Atoms;
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 53), 14.0f);  // slots 19-53
    EXPECT_EQ(at.Spc(1), 1);
    // Both atoms draw on one count of local frames, whatever their form factor, and Spc holds the
    // atom's own number in it.
    EXPECT_EQ(at.Spc(2), 2);
    const Local_Frame& by_atoms = at.Local_Frames(1);
    // Form tells the two kinds of frame line apart: -1 for a frame by atoms, whose text is kept as
    // written, and 0 for one by angle.
    EXPECT_EQ(by_atoms.Form, -1);
    EXPECT_EQ(by_atoms.Text_Line, "1 2 Fe1 O1 O2 O3");
    EXPECT_EQ(by_atoms.Exponents, (std::array<int, 6>{4, 4, 2, 2, 3, 4}));
    EXPECT_EQ(by_atoms.Axis, (std::array<float, 3>{0, 0, 1}));
    const Local_Frame& by_angle = at.Local_Frames(2);
    EXPECT_EQ(by_angle.Form, 0);
    EXPECT_EQ(by_angle.Angle, 90.0f);
    // The frame line gives the axis as 0 0 0, and z is stored in its place.
    EXPECT_EQ(by_angle.Axis, (std::array<float, 3>{0, 0, 1}));
    EXPECT_FLOAT_EQ(at.Atom_Par(2, 39), 7.0f);  // three lines: slots 19-39
    // Fe1 takes 14 lines (2 of the atom, 10 of objects, exponents, frame) and Cu1 takes 10, its
    // objects being 6.
    EXPECT_EQ(Pcr_Line_Number(), 24);

    // A frame line of neither form.
    Read_Atoms("Fe1 DIPO 0 0 0 0 0.3 1 0 4 0\n 0 0 0 0 0\n" + five + five + " 1 2 3 4 5 6\n 1.5 2 Fe1 O1\n", 1, 10);
    EXPECT_NE(Job().Error.Read_Error_Code, 0);
    // Only the last error line is compared: it places the fault on the frame line, the eighth of a
    // DIPO atom with two object pairs.
    EXPECT_EQ(Error_Lines().back(), " => Please check your input file at line:      8 !");
}

TEST(MagneticAtoms, SecondLineSlotOrderAndVectorMarks)
{
    Read_Atoms("Mn1 MMN3 1 2 0.1 0.2 0.3 0.4 1.0 3.0 4.0 5.0 # moment\n"
               " 11 21 31 41 51 61 71 81\n"
               " 6.0 7.0 8.0 0.01 0.02 0.03 0.25\n"
               " 91 101 111 131 141 151 121\n"
               "Mn2 MMN3 0 3 0 0 0 0.4 1.0 1 1 1\n 0 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n",
               2, 1, 3);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    const Phase_Atoms& at = Job().Atoms;
    EXPECT_EQ(at.N_t(1), 1);
    EXPECT_EQ(at.Mag(1), 1);
    EXPECT_EQ(at.Vek(1), 2);
    EXPECT_EQ(at.Atom_Comment(1), "# moment");
    const std::vector<std::pair<int, float>> values = {{6, 3.0f},  {8, 5.0f},  {9, 6.0f},  {11, 8.0f},
                                                       {13, 0.01f}, {15, 0.03f}, {12, 0.25f}};
    for (auto [s, v] : values) EXPECT_FLOAT_EQ(at.Atom_Par(1, s), v) << s;
    const std::vector<std::pair<int, float>> codes = {{8, 81}, {9, 91}, {11, 111}, {13, 131}, {15, 151}, {12, 121}};
    for (auto [s, c] : codes) EXPECT_EQ(at.Atom_Code(1, s), c) << s;
    // Mn1 has Mag 1 and Vek 2, which marks vector 2. Mn2 names vector 3, but its Mag is 0.
    EXPECT_EQ(at.Mag_Vector_Used(1, 2), 1);
    EXPECT_EQ(at.Mag_Vector_Used(1, 3), 0);  // Mag 0 marks nothing
    EXPECT_EQ(Pcr_Line_Number(), 8);

    // No propagation vectors: Vek becomes 0 and vector 1 is marked.
    Read_Atoms("Mn1 MMN3 1 2 0 0 0 0.4 1 0 0 0\n 0 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n", 1, -1, 0);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    EXPECT_EQ(Job().Atoms.Vek(1), 0);
    EXPECT_EQ(Job().Atoms.Mag_Vector_Used(1, 1), 1);

    // A vector beyond the table is refused.
    Read_Atoms("Mn1 MMN3 1 385 0 0 0 0.4 1 0 0 0\n 0 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n", 1, 1, 1);
    EXPECT_EQ(Error_Lines(), (Lines{" Atom Mn1 of phase  1: propagation vector     385 is outside the table of 1 to 384",
                                    " => Please check your input file at line:      4 !"}));
}

// A component of 15 passes the limit of 14 but is only warned of, never an error. Kinds -1 and 5
// read the same lines without a word.
TEST(MagneticAtoms, MomentWarningsByPhaseKind)
{
    const std::string warning = " =>  Warning!!, Some magnetic moment component of atom Mn1    exceeds 14 muB!\n";
    for (int jbt : {1, -1, 5}) {
        // A capture for each pass, so that the text compared holds this phase kind's output alone.
        bremtok_test::Console_Capture console;
        Read_Atoms("Mn1 MMN3 1 0 0 0 0 0.4 1 15 0 0\n 0 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n", 1, jbt);
        ASSERT_EQ(Job().Error.Read_Error_Code, 0);
        EXPECT_EQ(console.text(), jbt == 1 ? warning : "") << jbt;
    }
}

TEST(NuclearMagneticAtoms, LinesByNt)
{
    bremtok_test::Console_Capture console;
    // N_t, the number before the last on the atom line, decides which lines follow: 3 brings the
    // moment lines and the beta lines, 2 the beta lines alone, 0 neither. The atoms therefore take
    // 6, 4 and 2 lines, 12 in all. The x of 1.5 is there to pass the warning's limit of 1.2.
    Open_Pcr_Fragment("nucmag.pcr",
                      "Fe1 FE 1 1 1.5 0 0 0.4 1 3 2\n 11 21 31 41 51\n"
                      " 1 2 3 4 5 6 0.5\n 61 71 81 91 101 111 121\n"
                      " 0.01 0.02 0.03 0 0 0\n 131 141 151 161 171 181 999\n"
                      "O1 O 0 0 0 0 0 0.4 1 2 0\n 0 0 0 0 0\n 0.1 0 0 0 0 0\n 0 0 0 0 0 0 0\n"
                      "O2 O 0 0 0 0 0 0.4 1 0 0\n 0 0 0 0 0\n");
    Job().Phases.Jbt(1) = 10;
    Job().Phases.Nat(1) = 3;
    Job().Phases.Nvk(1) = 1;
    Job().Phases.Layer_Axis(1) = 3;  // a layered phase still warns here
    Read_Phase_Atoms(1, 3);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    const Phase_Atoms& at = Job().Atoms;
    // Here Spc is the last number of the atom line, not a count of records as for the object
    // atoms.
    EXPECT_EQ(at.Spc(1), 2);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 12), 0.5f);
    EXPECT_EQ(at.Atom_Code(1, 12), 121.0f);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 15), 0.03f);
    // A beta code line has six codes in use: the seventh number, 999, must not displace 181 from
    // slot 18.
    EXPECT_EQ(at.Atom_Code(1, 18), 181.0f);
    EXPECT_FLOAT_EQ(at.Atom_Par(2, 13), 0.1f);
    EXPECT_EQ(at.Mag_Vector_Used(1, 1), 1);
    EXPECT_EQ(Pcr_Line_Number(), 12);
    EXPECT_EQ(console.text(), " =>  Warning!!, Fractional coordinate of atom Fe1    exceeds 1.2!\n");
}

TEST(ModulatedAtoms, HarmonicsAndMarks)
{
    // The last two numbers of the atom line are N_t 1, for the moment lines, and Nki 2, for two
    // harmonics. A harmonic line holds seven values and then two integers, Dep and the vector
    // number: "1 2" depends on vector 2, while "0 3" names vector 3 with Dep 0.
    Read_Atoms("Fe1 FE 1 1 0 0 0 0.4 1 1 2\n 0 0 0 0 0\n"
               " 1 0 0 0 0 0 0\n 61 0 0 0 0 0 0\n"
               " 0.1 0.2 0.3 0.4 0.5 0.6 0.7 1 2\n 191 0 0 0 0 0 251\n"
               " 0.8 0.9 1.0 1.1 1.2 1.3 1.4 0 3\n 261 0 0 0 0 0 321\n"
               "O1 O 0 0 0 0 0 0.4 1 0 0\n 0 0 0 0 0\n",
               2, 15, 3);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    const Phase_Atoms& at = Job().Atoms;
    EXPECT_EQ(at.Nki(1), 2);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 19), 0.1f);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 32), 1.4f);
    EXPECT_EQ(at.Atom_Code(1, 25), 251.0f);
    // Harmonics follow each other without a gap: the first ends in slot 25 and the second starts
    // in slot 26, for values and codes alike.
    EXPECT_EQ(at.Atom_Code(1, 26), 261.0f);
    EXPECT_EQ(at.Atom_Code(1, 6), 61.0f);
    EXPECT_EQ(at.Dvek(1, 2), 3);
    // Entry 0 is marked as well, though neither harmonic names a vector 0.
    EXPECT_EQ(at.Mod_Vector_Used(1, 0), 1);
    EXPECT_EQ(at.Mod_Vector_Used(1, 2), 1);
    EXPECT_EQ(at.Mod_Vector_Used(1, 3), 0);  // Dep 0 marks nothing
    EXPECT_EQ(at.Mag_Vector_Used(1, 1), 1);
    EXPECT_EQ(Pcr_Line_Number(), 10);

    struct Case {
        std::string fragment;
        Lines lines;
    };
    // Both faults are found on the atom line, so no further lines are needed. A label may have 4
    // characters, and the arrow points at the fifth, the 3 of Fe123.
    const std::vector<Case> cases = {
        {"Fe1 FE 1 1 0 0 0 0.4 1 0 7\n", {" Atom Fe1 of phase  1: Nki =     7, at most 6",
                                          " => Please check your input file at line:      1 !"}},
        {"Fe123 FE 1 1 0 0 0 0.4 1 0 0\n",
         {" FindFMT: separator missing !",
          " <file>, line 1, item 1 (Atom): \"Fe123\" is longer than the 4 characters it may have",
          " 'Fe123 FE 1 1 0 0 0 0.4 1 0 0'", " -----^",
          " => Please check your input file at line:      1 !"}},
    };
    for (const Case& c : cases) {
        Read_Atoms(c.fragment, 1, -15);
        EXPECT_NE(Job().Error.Read_Error_Code, 0);
        EXPECT_EQ(Error_Lines(), c.lines);
    }
}

TEST(RigidBodyAtoms, LabelsGroupsAndConversions)
{
    // O free; C1 opens a group (KIND -1, DEG 1); C2, C12 continue it; Fe1 opens a second group
    // (KIND 0, DEG -1); Fe12 continues that one.
    const double pi = 3.14159265358979;
    // The number in the label decides an atom's part: 1 opens a group, and a higher one continues
    // the group before it. C12 and Fe12 check that the whole number is read, since their first
    // digit alone would open a new group. The last two numbers of an opening atom's third line are
    // DEG and KIND.
    Read_Atoms("O O 0.1 0.2 0.3 0.5 1 2.0 0 0 0\n 11 21 31 41 51 0\n 0.01 0 0 0 0 0\n 61 0 0 0 0 0\n"
               "C1 C 0 0 0 0.5 1 0 0.5 0.25 0\n 0 0 0 0 0 0 0 0\n 2 90 0 0.1 0.2 0.3 1.0 0 1 -1\n 0 0 0 0 0 0 0\n"
               "C2 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1 90 90 0 0 0 0 0\n 0 0 0 0 0 0 0\n"
               "C12 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n"
               "Fe1 FE 0 0 0 0.5 1 0 1 1 0\n 0 0 0 0 0 0 0 0\n 2 1.5707963 0.5 0 0 0 1 0 -1 0\n 0 0 0 0 0 0 0\n"
               "Fe12 FE 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1 1 1 0 0 0 0 0\n 0 0 0 0 0 0 0\n",
               6, 4);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    const Phase_Atoms& at = Job().Atoms;
    // A free atom's N_t comes from the 2.0 after the occupancy, and it brings the two beta lines.
    EXPECT_EQ(at.N_t(1), 2);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 13), 0.01f);
    EXPECT_EQ(at.Atom_Code(1, 5), 51.0f);
    // The first group in Cartesian form after the conversion.
    EXPECT_NEAR(at.Atom_Par(2, 9), 2.0f, 1e-5);
    // The coordinates start as radius, polar angle and azimuth: C1 (2, 90, 0) becomes (2, 0, 0),
    // C2 (1, 90, 90) becomes (0, 1, 0) and C12 (1, 0, 0) becomes (0, 0, 1). The tolerance allows
    // for sines and cosines that are not exactly 0.
    EXPECT_NEAR(at.Atom_Par(2, 10), 0.0f, 1e-5);
    EXPECT_NEAR(at.Atom_Par(2, 11), 0.0f, 1e-5);
    EXPECT_NEAR(at.Atom_Par(3, 9), 0.0f, 1e-5);
    EXPECT_NEAR(at.Atom_Par(3, 10), 1.0f, 1e-5);
    EXPECT_NEAR(at.Atom_Par(4, 11), 1.0f, 1e-5);
    // C2 and C12 give neither DEG nor KIND, so these values have to reach them from C1, the
    // opening atom.
    for (int a : {2, 3, 4}) {
        EXPECT_EQ(at.Mag(a), 1) << a;
        EXPECT_EQ(at.Vek(a), 1) << a;
    }
    EXPECT_FLOAT_EQ(at.Atom_Par(2, 12), 0.1f);  // X0
    // The second group: its angles turned to degrees, DEG positive at the end.
    EXPECT_NEAR(at.Atom_Par(5, 7), 180.0 / pi, 1e-4);
    EXPECT_NEAR(at.Atom_Par(5, 10), 90.0, 1e-4);
    EXPECT_NEAR(at.Atom_Par(5, 11), 0.5 * 180.0 / pi, 1e-4);
    // Fe12 is converted by the DEG of Fe1: its angle of 1 radian becomes 57.2958 degrees, while
    // its radius in slot 9 stays 1.
    EXPECT_NEAR(at.Atom_Par(6, 10), 180.0 / pi, 1e-4);
    EXPECT_FLOAT_EQ(at.Atom_Par(6, 9), 1.0f);
    EXPECT_EQ(at.Vek(6), 1);
    // Mag stays 0 in the second group, whose atoms keep radius and angles, against 1 in the group
    // turned to Cartesian form.
    EXPECT_EQ(at.Mag(6), 0);
    EXPECT_EQ(Pcr_Line_Number(), 24);

    Read_Atoms("C2 C 0 0 0 0.5 1 0 0 0 0\n", 1, -4);
    EXPECT_EQ(Error_Lines(),
              (Lines{" Atom C2 of phase  1: a numbered group atom before the first atom (number 1) of any group",
                     " => Please check your input file at line:      1 !"}));
}

// An A_MODES line and the selection flags it should give the ten amplitudes.
struct Selection_Case {
    std::string line;
    std::vector<int> flags;  // entries 1..N_Amp
};

// The case's line names it: printed as bytes, its name held the heap's addresses and changed
// from build to build.
void PrintTo(const Selection_Case& c, std::ostream* out) { *out << c.line; }
// googletest accepts only letters, digits and underscores in a case's name, so the line, with its
// spaces and minus signs, goes through Case_Name.
std::string Selection_Name(const ::testing::TestParamInfo<Selection_Case>& i) { return bremtok_test::Case_Name(i.param.line); }

class ModeSelection : public ::testing::TestWithParam<Selection_Case> {};

TEST_P(ModeSelection, Flags)
{
    const Selection_Case& c = GetParam();
    std::string amplitudes;
    // All ten amplitudes are written out whatever the line selects, because the selection sets
    // flags and does not shorten the list.
    for (int i = 1; i <= 10; ++i) amplitudes += "A" + std::to_string(i) + " 0.1 0\n";
    Read_Atoms("Ti TI 0.5 0.5 0.5 0.3 1 0 0 0 0\n 0 0 0 0 0\nV_MODES 1\n 1 Ti GM4- 0 0 1 1.0\n" + c.line + "\n" + amplitudes, 1,
               6);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    std::vector<int> flags;
    for (int i = 1; i <= 10; ++i) flags.push_back(Job().Atoms.Amp_Select(i, 1));
    EXPECT_EQ(flags, c.flags);
}

// The first number is the count of amplitudes. A second number of 10 flags them all 1, -10 flags
// them all 0, and -3 or nothing leaves them all -1. In "3 1 -4 7" three signed numbers follow
// their count: 1 and 7 get 1, 4 gets 0, the rest stay -1. In "2 5 0 1" the count does not fit, so
// the numbers are themselves the flags, padded with 0. An entry beyond the ten, -40, changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Amplitudes, ModeSelection,
    ::testing::Values(Selection_Case{"A_MODES 10 10", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                      Selection_Case{"A_MODES 10 -10", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      Selection_Case{"A_MODES 10 -3", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
                      Selection_Case{"A_MODES 10", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
                      Selection_Case{"A_MODES 10 3 1 -4 7", {1, -1, -1, 0, -1, -1, 1, -1, -1, -1}},
                      Selection_Case{"A_MODES 10 2 5 0 1", {2, 5, 0, 1, 0, 0, 0, 0, 0, 0}},
                      Selection_Case{"A_MODES 10 3 1 -40 7", {1, -1, -1, -1, -1, -1, 1, -1, -1, -1}}),
    Selection_Name);

TEST(SymmetryModes, VectorsAmplitudesAndMagneticBlock)
{
    Open_Pcr_Fragment("modes.pcr",
                      "Ti TI 0 0 0.5 0.5 0.5 0.3 1 0 0\n 0 0 0 0 0\n"
                      "V_MODES 2\n 1 Ti GM4- 0 0 1 1.0\n 2 O1 GM4-_2 0.5 0.5 0 0.7071\n"
                      "M_MODES 1\n 1 Ti mGM4+ 1 0 0 1.0\n"
                      "A_MODES 2 2\nMax_Amplitude 1.5\nA1 0.12 11\nA2 -0.05 0\n"
                      "MA_MODES 1\n! no maximum here\nMA1 2.5 21\n");
    Job().Phases.Jbt(1) = -6;
    Job().Phases.Nat(1) = 1;
    Read_Phase_Atoms(1, 1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << First_Error();
    const Phase_Atoms& at = Job().Atoms;
    EXPECT_TRUE(at.Symmetry_Modes_Read);
    EXPECT_EQ(at.Pol_Vector(2, 1).Atm, "O1");
    EXPECT_EQ(at.Pol_Vector(2, 1).Irrep, "GM4-_2");
    EXPECT_FLOAT_EQ(at.Pol_Vector(2, 1).Coeff, 0.7071f);
    EXPECT_EQ(at.Mag_Pol_Vector(1, 1).V, (std::array<float, 3>{1, 0, 0}));
    EXPECT_TRUE(at.Max_Amplitude_Given(1));
    EXPECT_FLOAT_EQ(at.Max_Amplitude(1), 1.5f);
    EXPECT_FALSE(at.Mag_Max_Amplitude_Given(1));
    EXPECT_EQ(at.Amp_Name(3, 1), "MA1");  // the magnetic amplitudes after the nuclear ones
    EXPECT_EQ(at.Amp_Code(1, 1), 11.0f);
    EXPECT_EQ(Job().Phase_Params.Phase_Par_Base(1), 100);
    EXPECT_EQ(Pcr_Line_Number(), 14);
}

TEST(SymmetryModes, Errors)
{
    // The mode block of one phase, with the phase's number and the vectors phase 1 is taken to
    // have.
    struct Case {
        std::string modes;
        int ph;
        int previous_vectors;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"V_MODES 0\n", 1, 0, {" Number of vector modes equal to ZERO !"}},
        {"V_MODES 2\n 1 Ti GM4- 0 0 1 1.0\n 2 O GM4- 0 0 1 1.0\n", 2, 1,
         {" Allocation problem: The first phase must have the highest number of modes!",
          " Change the order of phases in order to have N_vector_modes(Phase-1) > N_vector_modes(Phase-n)"}},
        {"V_MODES 2\n 1 Ti GM4- 0 0 1 1.0\n", 1, 0,
         {" => Non FATAL End of file !,  logical unit:    1",
          " Is the number of given polarisation vectors correct? Reading pol.vec. #      2"}},
        {"V_MODES 1\n 1 Ti GM4- 0 0 1 1.0\nA_MODES 2 2\nA1 0.1 0\nA2 x y\n", 1, 0,
         {" FindFMT: invalid character in a numeric field !", " <file>, line 7, item 2: \"x\" is not a number", " 'A2 x y'",
          " ----^",
          " => Please check your input file at line:      7 !",
          " Is the number of given amplitudes correct? Reading amplitude #      2"}},
        {"V_MODES 1\n 1 Ti GM4- 0 0 1 1.0\nA_MODES 831\n", 1, 0,
         {" Phase  1: number of mode amplitudes     831 outside 0 to  830",
          " => Please check your input file at line:      5 !"}},
    };
    for (const Case& c : cases) {
        Open_Pcr_Fragment("mode_errors.pcr", "Ti TI 0.5 0.5 0.5 0.3 1 0 0 0 0\n 0 0 0 0 0\n" + c.modes);
        Job().Flags.Nph = 2;
        Job().Phases.Jbt(c.ph) = 6;
        Job().Phases.Nat(c.ph) = 1;
        Job().Atoms.N_vector_modes(1) = c.previous_vectors;
        // Phase 2 finds the vector table as phase 1 would have left it, with one row for each of
        // two phases; its own two vectors do not fit.
        if (c.ph == 2) Job().Atoms.Pol_Vector.allocate(c.previous_vectors, 2);
        Read_Phase_Atoms(c.ph, 1);
        EXPECT_NE(Job().Error.Read_Error_Code, 0) << c.modes;
        EXPECT_EQ(Error_Lines(), c.lines) << c.modes;
    }
}

}  // namespace
