// The symmetry-mode listing of a mode phase: vectors, the check of their atom labels, the
// amplitudes, and the magnetic section of Jbt -6 numbered after the displacive one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "refinement/engine/setup/mode_listing.h"
#include "refinement/engine/setup/setup_run.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// Only the x component is free; y is 0 and z is -0.5 in each vector, so rows in the expected
// listings are told apart by label, x and coefficient.
Mode_Vector Vector(Integer nm, const char* atom, const char* irrep, float vx, float coeff)
{
    Mode_Vector v;
    v.Nm = nm;
    v.Atm = atom;
    v.Irrep = irrep;
    v.V = {vx, 0.0f, -0.5f};
    v.Coeff = coeff;
    return v;
}

// A mode phase of two atoms (Ti, O1) with two displacive vectors and one amplitude; with
// magnetic modes one magnetic vector and one magnetic amplitude.
Job_Model& Mode_Job(Integer jbt, const char* second_label)
{
    Job_Model& m = Setup_Job();
    m.Phases.Jbt(1) = jbt;
    m.Phases.Nat(1) = 2;
    Phase_Atoms& at = m.Atoms;
    at.Atom(1) = "Ti";
    at.Atom(2) = "O1";
    at.N_vector_modes(1) = 2;
    // The array is released first and then allocated with the bounds this job needs, two vectors
    // for one phase. A failed allocation is reported by EXPECT_TRUE.
    at.Pol_Vector.deallocate();
    EXPECT_TRUE(at.Pol_Vector.allocate(2, 1));
    at.Pol_Vector(1, 1) = Vector(1, "Ti", "GM4-", 0.25f, 1.0f);
    // The label of the second vector is what the tests vary: O1 is an atom of the phase, O2 is
    // not.
    at.Pol_Vector(2, 1) = Vector(1, second_label, "GM4-", -0.125f, 0.5f);
    at.N_Amp(1) = 1;
    at.Amp_Name(1, 1) = "A_GM4-";
    at.Amp_Value(1, 1) = 0.0125f;
    at.Amp_Code(1, 1) = 41.0f;
    // The magnetic fields are filled for each Jbt, so their absence from the listing with Jbt 6 is
    // due to the phase type and not to missing data.
    at.N_Mag_Modes(1) = 1;
    at.Mag_Pol_Vector.deallocate();
    EXPECT_TRUE(at.Mag_Pol_Vector.allocate(1, 1));
    at.Mag_Pol_Vector(1, 1) = Vector(1, "Ti", "mGM1+", 1.0f, 1.0f);
    at.N_Mag_Amp(1) = 1;
    // Both kinds of amplitude share one array, the magnetic ones after the displacive ones. With
    // N_Amp = 1 the first magnetic amplitude is therefore number 2. Its code is not set here and
    // is expected as 0.0000.
    at.Amp_Name(2, 1) = "M_GM1+";
    at.Amp_Value(2, 1) = 2.5f;
    return m;
}

// Seven lines, so whatever follows the last vector starts at index 7. The test of the unknown
// label relies on this.
const Lines Displacive = {
    "", " ==>  Polarisation Vectors of Symmetry Modes for each atom ", "      Number of vector modes:    2", "",
    " NumMode    Atom_Label    Mode_label              Vx        Vy        Vz       Coeff",
    "       1        Ti            GM4-            0.250000  0.000000 -0.500000    1.000000",
    "       1        O1            GM4-           -0.125000  0.000000 -0.500000    0.500000"};
const Lines Amplitudes = {"", " ==>   Amplitudes of Symmetry Modes  ", "       Number of independent modes:    1", "",
                          "   Amplitude_Name         Amplitude_value      Refinement_code     ",
                          "      A_GM4-                 0.012500             41.0000"};

TEST(ModeListing, DisplaciveModesOfJbt6)
{
    // The atom is stored as O1 without blanks, so the two labels match only if the padding is
    // ignored.
    Mode_Job(6, "O1    ");  // trailing blanks do not matter
    Run_Capture c;
    List_Symmetry_Modes(1);
    Lines expected = Displacive;
    expected.insert(expected.end(), Amplitudes.begin(), Amplitudes.end());
    EXPECT_EQ(Split_Lines(c.listing.text()), expected);
    // The console is used for the label warning, so it must stay empty when both atoms are found.
    EXPECT_EQ(c.console.text(), "");
}

TEST(ModeListing, MagneticModesFollowForJbtMinus6)
{
    Mode_Job(-6, "O1");
    Run_Capture c;
    List_Symmetry_Modes(1);
    Lines expected = Displacive;
    expected.insert(expected.end(), Amplitudes.begin(), Amplitudes.end());
    // The magnetic section has its own headers and counts, but its amplitude comes from slot 2 of
    // the shared arrays: M_GM1+ must appear here, not A_GM4- again.
    for (const char* l :
         {"", " ==>  Basis Vectors of Magnetic Symmetry Modes for each atom ", "      Number of magnetic vector modes:    1",
          "", " NumMode    Atom_Label    Mode_label              Mx        My        Mz       Coeff",
          "       1        Ti            mGM1+           1.000000  0.000000 -0.500000    1.000000", "",
          " ==>   Amplitudes of Magnetic Symmetry Modes  ", "       Number of independent modes:    1", "",
          "   Amplitude_Name         Amplitude_value      Refinement_code     ",
          "      M_GM1+                 2.500000              0.0000"})
        expected.push_back(l);
    EXPECT_EQ(Split_Lines(c.listing.text()), expected);
}

TEST(ModeListing, AnUnknownAtomLabelIsReportedAndTheRunGoesOn)
{
    Mode_Job(6, "O2");
    Run_Capture c;
    List_Symmetry_Modes(1);
    // An unknown label is a warning and not an error of the set-up, so the listing goes on to the
    // amplitudes.
    EXPECT_FALSE(Setup_Failed());
    const Lines l = Split_Lines(c.listing.text());
    // The usual 7 lines and 6 amplitude lines, with the 4 of the warning between them, make 17.
    // The vector that is not applied thus still has its row in the table.
    ASSERT_EQ(l.size(), Displacive.size() + 4u + Amplitudes.size());
    // The warning directly follows the row of its vector and repeats it without the coefficient.
    EXPECT_EQ(Lines(l.begin() + 7, l.begin() + 11),
              (Lines{"", "  W A R N I N G! The following polarisation vector contribution not applied ",
                     "       1        O2            GM4-           -0.125000  0.000000 -0.500000",
                     "  The atom label O2 is not in the asymmetric unit! "}));
    EXPECT_EQ(c.console.text(), " =>   W A R N I N G! The atom label O2 is not in the asymmetric unit!\n");
}

TEST(ModeListing, NoVectorsListTheHeadersAndACountOfZero)
{
    Job_Model& m = Mode_Job(6, "O1");
    // Only the counts are set to zero; the arrays keep their vectors and amplitude. The rows must
    // therefore be governed by the counts.
    m.Atoms.N_vector_modes(1) = 0;
    m.Atoms.N_Amp(1) = 0;
    Run_Capture c;
    List_Symmetry_Modes(1);
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{"", " ==>  Polarisation Vectors of Symmetry Modes for each atom ", "      Number of vector modes:    0",
                     "", " NumMode    Atom_Label    Mode_label              Vx        Vy        Vz       Coeff", "",
                     " ==>   Amplitudes of Symmetry Modes  ", "       Number of independent modes:    0", "",
                     "   Amplitude_Name         Amplitude_value      Refinement_code     "}));
}

TEST(ModeListing, OtherPhasesListNothing)
{
    // The vectors and amplitudes are in place here too, so the empty listing follows from Jbt 0
    // alone.
    Mode_Job(0, "O1");
    Run_Capture c;
    List_Symmetry_Modes(1);
    EXPECT_EQ(c.listing.text(), "");
}

}  // namespace
