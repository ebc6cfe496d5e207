// The magnetic section of the cycle results: repairs of the magnetic slots, helix constraints,
// the Cartesian and spherical listings against numpy references, the other descriptions' rows,
// the moments of a mode phase, moment restraints and the magnetisation per cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "engine/cycle_job.h"
#include "halvane/crystal/cell_type.h"
#include "refinement/engine/results/magnetic_results.h"

using namespace bremtok::engine;

namespace {

// Runs the magnetic section of the cycle results on a one-phase job and compares the stored
// parameters and three captured outputs with expected values. A test calls Mag_Job to set up the
// job, marks slots as refined with Refine, puts shifts in VX and variances in RJAC, and then calls
// Run_Section. These steps share the job returned by Job(), so Mag_Job has to come first, and a
// second Run_Section continues from the values the first one left. Reference moments for
// non-orthogonal cells come from a fixture file, while row layouts are written out as literal
// text.
struct Outputs {
    std::string out, sum, rpa;
};

// One atom "Fe1" (N_t 1) in phase 1 of the given kind and cell; R_at 1, six parameters whose
// RJAC and VX the test sets.
Job_Model& Mag_Job(Integer jbt, const std::array<float, 6>& cell)
{
    Job_Model& j = bremtok_test::Small_Job(4, 4, 6);
    j.Flags.R_at = 1.0f;
    j.Flags.Rpa = 1;
    Phase_Setup& ph = j.Phases;
    ph.Jbt(1) = jbt;
    ph.Nat(1) = 1;
    // The cell is stored twice, as the crystal cell object here and as the pattern's six cell
    // parameters on the next line. Both have to describe the same cell.
    halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, ph.Phase_Cell(1));
    for (Integer k = 1; k <= 6; ++k) j.Phase_Params.Cell_Pattern(k, 1, 1) = cell[static_cast<std::size_t>(k - 1)];
    j.Atoms.Atom(1) = "Fe1";
    j.Atoms.N_t(1) = 1;
    j.Atoms.Atom_Par(1, 5) = 1.0f;
    return j;
}

// Slot q of atom 1 refined as parameter n (multiplier mult), starting at x.
void Refine(Integer q, Integer n, Real x, Real mult = 1.0f)
{
    Phase_Atoms& at = Job().Atoms;
    // The slot moves by VX(n) x R_at x mult, and its sigma comes from RJAC(n, n). Passing n = 0
    // leaves the slot unrefined, so it keeps x.
    at.Atom_Par(1, q) = x;
    at.Atom_Par_Number(1, q) = n;
    at.Atom_Code(1, q) = mult;
}

Outputs Run_Section(bool last, bool spherical = false)
{
    // Units 7, 8 and 2 are captured from before the section starts until their text has been
    // copied into the result, so nothing written in between is missed.
    bremtok_test::Unit_Capture out(7), sum(8), rpa(2);
    Cycle_Results_State s;
    Start_Cycle_Results(s, true, last);
    Update_Magnetic_Parameters(Job().Phases.Nat(1), 1, 0, spherical, s);
    return {out.text(), sum.text(), rpa.text()};
}

constexpr std::array<float, 6> Orthogonal{4.0f, 5.0f, 6.0f, 90.0f, 90.0f, 90.0f};

std::vector<std::string> Lines(const std::string& text)
{
    // Only text closed by a newline counts as a line: "a\n\n" gives "a" and an empty string, while
    // an unfinished tail is dropped. Tests that use back() therefore see the last complete row.
    std::vector<std::string> v;
    std::size_t a = 0;
    for (std::size_t b; (b = text.find('\n', a)) != std::string::npos; a = b + 1) v.push_back(text.substr(a, b - a));
    return v;
}

}  // namespace

// Value before, target after the shift, and what the repair leaves; the slot is refined as
// parameter 1 unless refined is false.
struct Repair_Case {
    Integer jbt, hel;
    bool spherical;
    Integer slot;
    Real before, after, repaired;
    // The one unrefined row shows that the phase reduction depends on the slot being refined: 1.25
    // stays 1.25 instead of becoming 0.25.
    bool refined = true;
};

TEST(MagneticResults, RepairsOfTheMagneticSlots)
{
    // Angles lose whole turns and keep their sign (365 gives 5, -370 gives -10), and phases lose
    // whole cycles in the same way. Which slots are treated so depends on jbt, hel and the
    // spherical flag, hence the rows that expect no change.
    const Repair_Case cases[] = {
        {-1, 0, true, 7, 300.0f, 365.0f, 5.0f},        // Phi back below 360
        {-1, 0, true, 7, -300.0f, -370.0f, -10.0f},    // the sign kept
        {-1, 0, true, 8, 300.0f, 365.0f, 5.0f},        // Tet likewise
        {-1, 0, true, 6, 0.5f, -0.0004f, 0.001f},      // a vanishing modulus made positive
        {1, 0, false, 12, 0.75f, 1.25f, 0.25f},        // MPhas keeps its fraction
        {1, 0, false, 12, -0.75f, -1.25f, -0.25f},     // with its sign
        {1, 0, false, 12, 1.25f, 1.25f, 1.25f, false}, // unrefined: untouched
        {5, 0, false, 9, 300.0f, 370.0f, 10.0f},       // user-defined angles
        {5, 0, false, 12, 0.75f, 1.25f, 1.25f},        // user-defined slot 12 is no phase
        {5, 0, false, 8, 300.0f, 370.0f, 370.0f},      // nor slot 8 an angle
        {1, 2, false, 6, 0.5f, 0.0f, 1.0e-4f},         // helix moduli kept off zero
        {1, 2, false, 12, 0.75f, 1.25f, 1.25f},        // helix phase not reduced
        {1, 2, false, 9, 300.0f, 370.0f, 10.0f},
    };
    for (const Repair_Case& c : cases) {
        Mag_Job(c.jbt, Orthogonal);
        Job().Phases.Hel(1) = c.hel;
        // The modulus is set away from zero, where slot 6 has a repair of its own, unless slot 6
        // is the one being tested.
        if (c.slot != 6) Job().Atoms.Atom_Par(1, 6) = 1.0f;
        Refine(c.slot, c.refined ? 1 : 0, c.before);
        // With R_at and the multiplier both 1, this difference is the whole shift: 300 + 65
        // reaches 365 before the repair brings it to 5.
        Job().Refined.VX(1) = c.after - c.before;
        Run_Section(false, c.spherical);
        EXPECT_NEAR(Job().Atoms.Atom_Par(1, c.slot), c.repaired, 1e-4f) << "jbt " << c.jbt << " slot " << c.slot;
        if (c.refined) {
            // VALX must hold the repaired value, 5 in the first row, so the recording has to
            // follow the repair.
            EXPECT_NEAR(Job().Refined.VALX(1), c.repaired, 1e-4f) << "recorded after the repair";
        }
    }
}

// Moduli and their deviations in hexagonal and triclinic cells (numpy, numeric Jacobian).
TEST(MagneticResults, CartesianModulusAgainstNumpy)
{
    const auto rows = bremtok_test::Fixture_Lines("moment_references.txt");
    int n = 0;
    for (const std::string& line : rows) {
        const auto w = bremtok_test::Words(line);
        if (w[0] != "modulus") continue;
        // The count is compared after the loop, since a fixture without matching lines would
        // otherwise pass with nothing checked.
        ++n;
        std::vector<double> x;
        // After the kind and the name come the numbers: x[0] to x[5] are the cell, x[6] to x[8]
        // the components, x[9] to x[14] the upper triangle of the covariance, x[15] the modulus
        // and x[16] its deviation.
        for (std::size_t i = 2; i < w.size(); ++i) x.push_back(std::stod(w[i]));
        Mag_Job(1, {float(x[0]), float(x[1]), float(x[2]), float(x[3]), float(x[4]), float(x[5])});
        for (Integer q = 0; q < 3; ++q) Refine(6 + q, 1 + q, float(x[6 + q]));
        const double c[6] = {x[9], x[10], x[11], x[12], x[13], x[14]};
        Refined_Parameters& r = Job().Refined;
        // Off-diagonal elements are written on both sides of the diagonal to keep the matrix
        // symmetric, whichever half the propagation reads.
        r.RJAC(1, 1) = float(c[0]), r.RJAC(1, 2) = r.RJAC(2, 1) = float(c[1]), r.RJAC(1, 3) = r.RJAC(3, 1) = float(c[2]);
        r.RJAC(2, 2) = float(c[3]), r.RJAC(2, 3) = r.RJAC(3, 2) = float(c[4]), r.RJAC(3, 3) = float(c[5]);
        const Outputs o = Run_Section(true);
        // The row: label, three triples, then M and sM (F8.4 each) from column 75.
        const std::string row = Lines(o.out).back();
        // The length is asserted first because substr throws when its start lies beyond the end of
        // the row.
        ASSERT_GE(row.size(), 91u) << row;
        EXPECT_NEAR(std::stod(row.substr(75, 8)), x[15], 1e-4) << w[1];
        EXPECT_NEAR(std::stod(row.substr(84, 8)), x[16], 1e-4) << w[1];
        for (Integer q = 1; q <= 3; ++q)
            EXPECT_FLOAT_EQ(Job().Phases.Moment_Components(q, 1, 1), float(x[5 + static_cast<std::size_t>(q)]));
    }
    EXPECT_EQ(n, 3);
}

// The rows written by hand from the layouts: Mx 2 moved by 0.5 with sigma 0.25, MPhas 0.25.
TEST(MagneticResults, CartesianRowsAndStore)
{
    Mag_Job(1, Orthogonal);
    Refine(6, 1, 2.0f);
    // MPhas gets a value but no parameter number, so its shift and sigma are listed as zero.
    Job().Atoms.Atom_Par(1, 12) = 0.25f;
    Job().Refined.VX(1) = 0.5f;
    Job().Refined.RJAC(1, 1) = 0.0625f;
    const Outputs o = Run_Section(true);
    // In an orthogonal cell with one nonzero component the modulus equals that component, so M is
    // 2.5 and sM is 0.25.
    EXPECT_EQ(o.out, "\n\n => Magnetic moment parameters, shifts, and standard deviations\n\n"
                     " Atom        Mx     dMx    sMx     My     dMy    sMy     Mz     dMz    sMz      M         sM   MPhas dMPhas sMPhas\n"
                     " Fe1       2.500  0.500  0.250   0.000  0.000  0.000   0.000  0.000  0.000   2.5000   0.2500  0.2500 0.0000 0.0000\n");
    const auto sum = Lines(o.sum);
    ASSERT_EQ(sum.size(), 6u) << o.sum;
    EXPECT_EQ(sum[1], " ==> MAGNETIC MOMENT PARAMETERS:");
    // A number in parentheses is the deviation in units of the last printed decimal: 0.25 is 250
    // after three decimals and 2500 after four.
    EXPECT_EQ(sum[5], " Fe1      2.500(250)   0.000(  0)   0.000(  0)    2.5000(2500)    0.2500(   0)");
    EXPECT_EQ(o.rpa, "MOMR Fe1      2.50000   0.00000   0.00000   2.50000   0.25000\n"
                     "SIGM        0.25000   0.00000   0.00000   0.25000   0.00000\n");
    EXPECT_FLOAT_EQ(Job().Phases.Moment_Components(1, 1, 1), 2.5f);
    EXPECT_FLOAT_EQ(Job().Phases.Moment_Sigmas(1, 1, 1), 0.25f);
}

TEST(MagneticResults, ImaginaryRowsOnlyWithoutEquivalentVector)
{
    for (bool equivalent : {false, true}) {
        Mag_Job(1, Orthogonal);
        Job().Atoms.Vek(1) = 1;
        // With this flag set the imaginary rows are left out, although slot 10 is nonzero in both
        // passes.
        Job().Phases.Kvec_Minus_Equiv(1, 1) = equivalent;
        Job().Atoms.Atom_Par(1, 6) = 1.0f;
        // Slots 9 to 11 hold the imaginary components, so 0.5 in slot 10 appears in the middle
        // triple and alone makes up the modulus 0.5.
        Job().Atoms.Atom_Par(1, 10) = 0.5f;  // content level 2
        const Outputs o = Run_Section(true);
        const bool listed = o.out.find("-> Imaginary components") != std::string::npos;
        EXPECT_EQ(listed, !equivalent);
        if (!equivalent) {
            EXPECT_NE(o.out.find("\n           0.000  0.000  0.000   0.500  0.000  0.000   0.000  0.000  0.000   0.5000   0.0000"),
                      std::string::npos)
                << o.out;
            EXPECT_NE(o.rpa.find("MOMI Fe1      0.00000   0.50000   0.00000   0.50000\n"), std::string::npos) << o.rpa;
        }
    }
}

// A negative quadratic form is used by its absolute value; a deviation above 0.9 lists 0.9999.
TEST(MagneticResults, ModulusDeviationCapped)
{
    Mag_Job(1, Orthogonal);
    Refine(6, 1, 1.0f);
    // The component's own deviation is not capped: 1.7 is 1700 units of the third decimal, too
    // wide for three characters, and prints as asterisks. The modulus deviation prints as 9999.
    Job().Refined.RJAC(1, 1) = -2.89f;  // sigma 1.7
    const Outputs o = Run_Section(true);
    EXPECT_EQ(Lines(o.sum).back(), " Fe1      1.000(***)   0.000(  0)   0.000(  0)    1.0000(9999)    0.0000(   0)");
    EXPECT_NE(o.out.find("   1.0000   0.9999"), std::string::npos) << o.out;
}

// Spherical to crystal components with deviations (numpy, numeric Jacobian; 2 degrees on Phi
// alone give 0.0698 on M2).
TEST(MagneticResults, SphericalAgainstNumpy)
{
    const auto rows = bremtok_test::Fixture_Lines("moment_references.txt");
    int n = 0;
    for (const std::string& line : rows) {
        const auto w = bremtok_test::Words(line);
        if (w[0] != "spherical") continue;
        ++n;
        std::vector<double> x;
        // The layout starts like that of the modulus lines, with modulus, Phi and Tet in x[6] to
        // x[8], but x[15] to x[17] are the expected crystal components and x[18] to x[20] their
        // deviations.
        for (std::size_t i = 2; i < w.size(); ++i) x.push_back(std::stod(w[i]));
        Mag_Job(-1, {float(x[0]), float(x[1]), float(x[2]), float(x[3]), float(x[4]), float(x[5])});
        for (Integer q = 0; q < 3; ++q) Refine(6 + q, 1 + q, float(x[6 + q]));
        Refined_Parameters& r = Job().Refined;
        r.RJAC(1, 1) = float(x[9]), r.RJAC(1, 2) = r.RJAC(2, 1) = float(x[10]), r.RJAC(1, 3) = r.RJAC(3, 1) = float(x[11]);
        r.RJAC(2, 2) = float(x[12]), r.RJAC(2, 3) = r.RJAC(3, 2) = float(x[13]), r.RJAC(3, 3) = float(x[14]);
        Run_Section(true, true);
        for (Integer q = 1; q <= 3; ++q) {
            const auto k = static_cast<std::size_t>(q);
            // k starts at 1, so x[14 + k] begins at x[15] and x[17 + k] at x[18].
            EXPECT_NEAR(Job().Phases.Moment_Components(q, 1, 1), x[14 + k], 2e-5) << w[1];
            EXPECT_NEAR(Job().Phases.Moment_Sigmas(q, 1, 1), x[17 + k], 2e-5) << w[1];
        }
    }
    EXPECT_EQ(n, 4);
}

TEST(MagneticResults, SphericalRowsAndNoStoreBeforeTheLastCall)
{
    Mag_Job(-1, Orthogonal);
    Refine(6, 1, 2.0f);
    // With modulus 2, Phi 0 and Tet 90 the moment lies along the first axis: 2 x sin 90 x cos 0 =
    // 2.
    Job().Atoms.Atom_Par(1, 8) = 90.0f;
    Job().Refined.RJAC(1, 1) = 0.0025f;
    // This marker value must still be there after the first run, which is not the last call; the
    // second run replaces it with 2.
    Job().Phases.Moment_Components(1, 1, 1) = -7.0f;
    Run_Section(false, true);
    EXPECT_FLOAT_EQ(Job().Phases.Moment_Components(1, 1, 1), -7.0f);
    const Outputs o = Run_Section(true, true);
    EXPECT_EQ(Lines(o.out).back(), " Fe1        2.000   0.000   0.050    0.000   0.000   0.000   90.000   0.000   0.000  0.0000 0.0000 0.0000");
    const auto sum = Lines(o.sum);
    EXPECT_EQ(sum[sum.size() - 2], " Fe1       2.000( 0.050)    0.000( 0.000)   90.000( 0.000)    0.0000(   0)");
    // M2 is a rounding residue below zero; the trailing 1X writes nothing.
    EXPECT_EQ(sum.back(), "         2.000( 0.050)   -0.000( 0.000)    0.000( 0.000)");
    EXPECT_EQ(o.rpa, "SPHR Fe1      2.00000   0.00000  90.00000   0.00000\nSIGM        0.05000   0.00000   0.00000   0.00000\n");
    EXPECT_FLOAT_EQ(Job().Phases.Moment_Components(1, 1, 1), 2.0f);
}

TEST(MagneticResults, HelixConstraints)
{
    // Spherical helix: polar angles 30 and 150 are further apart than 90 degrees.
    Mag_Job(-1, Orthogonal);
    Job().Phases.Hel(1) = 1;
    Job().Atoms.Atom_Par(1, 6) = 1.0f;
    Refine(7, 1, 40.0f);
    Job().Atoms.Atom_Par(1, 8) = 30.0f;
    // The gap of 120 degrees is cut to 90, so slot 11 becomes 30 + 90 = 120, while slot 10 takes
    // over the 40 of slot 7.
    Job().Atoms.Atom_Par(1, 11) = 150.0f;
    Run_Section(false, true);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 10), 40.0f);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 11), 120.0f);

    // Cartesian helix in a monoclinic cell: Iz makes real and imaginary parts perpendicular.
    Mag_Job(1, {4.0f, 5.0f, 6.0f, 90.0f, 110.0f, 90.0f});
    Job().Phases.Hel(1) = 1;
    Job().Atoms.Atom_Par(1, 6) = 1.0f;
    Job().Atoms.Atom_Par(1, 7) = 0.5f;
    // Slot 11 is solved from the zero scalar product. With cos 110 = -0.342 the numerator is 0.3 +
    // 0.6 - 0.082 = 0.818 and the divisor 0.8 - 0.342 = 0.458, so it comes out near -1.786.
    Refine(8, 1, 0.8f);
    Job().Atoms.Atom_Par(1, 9) = 0.3f;
    Job().Atoms.Atom_Par(1, 10) = 1.2f;
    Run_Section(false);
    const Phase_Atoms& at = Job().Atoms;
    const double cb = std::cos(110.0 * M_PI / 180.0);
    auto p = [&](Integer q) { return static_cast<double>(at.Atom_Par(1, q)); };
    // Scalar product in crystal axes. Only the first and third axes are not perpendicular in this
    // cell, so theirs is the only cross term.
    const double dot = p(6) * p(9) + p(7) * p(10) + p(8) * p(11) + (p(6) * p(11) + p(8) * p(9)) * cb;
    EXPECT_NEAR(dot, 0.0, 1e-5);

    // A zero denominator keeps the component, never a NaN.
    Mag_Job(1, Orthogonal);
    Job().Phases.Hel(1) = 1;
    // In an orthogonal cell the divisor is just slot 8. At zero the condition cannot be solved for
    // slot 11, which keeps its 0.7.
    Refine(8, 1, 0.0f);
    Job().Atoms.Atom_Par(1, 11) = 0.7f;
    Run_Section(false);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 11), 0.7f);
}

TEST(MagneticResults, BasisFunctionRows)
{
    Mag_Job(1, Orthogonal);
    Job().Phases.Isy(1) = -2;
    Job().Phases.N_Bas(1) = 2;
    Job().Phases.Bas_Imag_Flag(2, 1) = 1;
    Refine(6, 1, 0.5f);
    // Slot 13 is listed as C7, not C8: C1 to C6 fill slots 6 to 11, slot 12 is the phase, and the
    // coefficients go on from slot 13.
    Refine(13, 2, -0.25f);
    // The two deviations lie on either side of a rounding step at four decimals: 0.00125 is 12.5
    // units and prints as 13, 0.00124 is 12.4 units and prints as 12.
    Job().Refined.RJAC(1, 1) = 0.00125f * 0.00125f;
    Job().Refined.RJAC(2, 2) = 0.00124f * 0.00124f;
    const Outputs o = Run_Section(true);
    EXPECT_NE(o.out.find(" =>   Coefficients of basis vectors, shifts, and standard deviations:\n"), std::string::npos);
    const auto out = Lines(o.out);
    // The atom's last four rows are C1 to C3, C4 to C6, C7 to C9 and the phase, which is why C7 is
    // found second from the end.
    EXPECT_EQ(out[out.size() - 4].substr(0, 39), "   Fe1     0.500000  0.000000  0.001250");
    EXPECT_EQ(out[out.size() - 2].substr(0, 39), "          -0.250000  0.000000  0.001240");
    EXPECT_EQ(out.back(), "           0.000000  0.000000  0.000000");
    const auto sum = Lines(o.sum);
    EXPECT_NE(o.sum.find("        C1:0    C2:1  \n"), std::string::npos) << o.sum;
    EXPECT_EQ(sum[sum.size() - 4], "   Fe1    C1=   0.5000(  13) C2=   0.0000(   0) C3=   0.0000(   0)");
    EXPECT_EQ(sum[sum.size() - 2], "          C7=  -0.2500(  12) C8=   0.0000(   0) C9=   0.0000(   0)");
    EXPECT_EQ(sum.back(), "          Phase/2pi=   0.0000(   0)");
}

TEST(MagneticResults, HelicalAndUserRows)
{
    // The helical header needs the spherical flag; rows follow Hel alone.
    Mag_Job(-1, Orthogonal);
    Job().Phases.Hel(1) = 2;
    Job().Atoms.Atom_Par(1, 6) = 1.5f;
    // Slot 12 closes the second row of the listing, as the value of its third triple.
    Job().Atoms.Atom_Par(1, 12) = 0.5f;
    const Outputs h = Run_Section(true, true);
    const auto out = Lines(h.out);
    EXPECT_NE(h.out.find("  Atom     Mr       dMr       sMr        Mi"), std::string::npos) << h.out;
    EXPECT_EQ(out[out.size() - 3], " Fe1     1.500000  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000");
    EXPECT_EQ(out[out.size() - 2], "           0.000000  0.000000  0.000000  0.000000  0.000000  0.000000  0.500000  0.000000  0.000000");
    EXPECT_EQ(out.back(), "") << "the empty line after the second group";
    EXPECT_EQ(Lines(h.sum).back(), "             0.0000    0.0000    0.0000    0.0000    0.0000    0.0000");

    Mag_Job(5, Orthogonal);
    Job().Atoms.Atom_Par(1, 15) = 3.0f;
    const Outputs u = Run_Section(true);
    EXPECT_NE(u.out.find("              P15      dP15      sP15\n"), std::string::npos);
    const auto sum = Lines(u.sum);
    // The values stand in the second row from the end because a row of deviations follows them.
    // This description writes nothing to unit 2.
    EXPECT_EQ(sum[sum.size() - 2], "             0.0000    0.0000    0.0000    3.0000");
    EXPECT_EQ(u.rpa, "");
}

// Mode phase: base moment plus amplitude x coefficient x polarisation x a; the variance takes
// the square of the amplitude's multiplier (here -2: sigma 2 x 0.01 x 0.5 x 4 = 0.04).
TEST(MagneticResults, MomentsOfModePhase)
{
    Job_Model& j = Mag_Job(-6, Orthogonal);
    Job().Atoms.Atom_Par(1, 6) = 1.0f;
    Phase_Atoms& at = j.Atoms;
    // The table of mode vectors has to be allocated before the reference to its first element is
    // taken.
    at.Mag_Pol_Vector.allocate(1, NPHT);
    at.N_Mag_Modes(1) = 1;
    Mode_Vector& mv = at.Mag_Pol_Vector(1, 1);
    mv.Atm = "Fe1";
    mv.Nm = 1;
    mv.Coeff = 0.5f;
    // The mode adds 2 x 0.5 x 1 x 4 = 4 along the first axis, where 4 is the a edge of the cell,
    // so the base moment of 1 is listed as 5.
    mv.V = {1.0f, 0.0f, 0.0f};
    at.Amp_Value(1, 1) = 2.0f;
    j.Phase_Params.Phase_Par_Number(1, 98, 1) = 1;
    // The amplitude takes its parameter number and multiplier from phase parameter 98. The sign of
    // the multiplier drops out of the deviation, which stays positive.
    j.Phase_Params.Phase_Par_Code(1, 98, 1) = -2.0f;
    j.Refined.RJAC(1, 1) = 1.0e-4f;
    const Outputs o = Run_Section(true);
    const std::string row = " Fe1       5.0000  0.0400   0.0000  0.0000   0.0000  0.0000   5.0000   0.0400";
    EXPECT_EQ(o.out, "\n\n => Magnetic Moment Components and Standard Deviations\n\n"
                     " Atom        Mx     sMx       My     sMy       Mz     sMz       M        sM\n" + row + "\n");
    EXPECT_EQ(Lines(o.sum).back(), row);
    EXPECT_FLOAT_EQ(j.Phases.Moment_Components(1, 1, 1), 5.0f);
    EXPECT_FLOAT_EQ(j.Phases.Moment_Sigmas(1, 1, 1), 0.04f);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 6), 1.0f) << "the base moment is not moved";
}

TEST(MagneticResults, MomentRestraintBlock)
{
    Job_Model& j = Mag_Job(1, Orthogonal);
    j.Phases.Mom(1) = 1;
    j.Phases.Mom_Count(1) = 2;
    // Divided by the global chi2 of 2 this gives 0.25, the sum over the count. The whole sum is
    // then 0.5, SM is 2 x 0.5 = 1 and SM/S2 is 1 / 4 = 0.25.
    j.Phases.Mom_Chi2(1) = 0.5f;  // chi2 x Q
    j.Phases.Mom_Rms(1) = 0.125f;
    j.Refined.Global_Chi2 = 2.0f;
    j.Flags.WSS_Total = 4.0f;
    const Outputs o = Run_Section(false);
    EXPECT_NE(o.out.find("\n => Restraints(mag):\n         Sum{W(Mobs-Mcal)**2}/ 2 =   0.250         SM/S2 =     0.25000\n"
                         "    SM=Chi2*Sum{W(Mobs-Mcal)**2} =    1.00    \n    S2=     Sum{w(yobs-ycal)**2} =    4.00    \n"
                         "   Rms=Sqrt{Sum[Mobs-Mcal]**2/ 2}=    0.1250\n"),
              std::string::npos)
        << o.out;
    // The global chi2 and the total sum are both divisors in this block, so setting them to zero
    // tests that the printed quotients stay finite.
    j.Refined.Global_Chi2 = 0.0f;
    j.Flags.WSS_Total = 0.0f;
    const Outputs z = Run_Section(false);
    EXPECT_EQ(z.out.find("NaN"), std::string::npos);
    EXPECT_EQ(z.out.find("Inf"), std::string::npos);
}

// One atom, moment (1, 0, 0) with sigma 0.1, two identity operators: M = (1, 0, 0) and by
// first-order propagation s1 = 0.1.
TEST(MagneticResults, MagnetisationPerCell)
{
    Job_Model& j = Mag_Job(10, Orthogonal);
    j.Phases.Isy(1) = 2;
    j.Phases.Mag_Space_Group_Phase(1) = true;
    auto& g = j.Phases.MSpg(1);
    g.Multiplicity = 2;
    // MOps is sized here before the loop fills it, and its length matches the multiplicity given
    // above.
    g.MOps.assign(2, {});
    for (auto& op : g.MOps) op.Rot = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Refine(6, 1, 1.0f);
    j.Refined.RJAC(1, 1) = 0.01f;
    const Outputs o = Run_Section(true);
    const std::string block = "\n                                            Ma  (sMa)        Mb  (sMb)        Mc  (sMc)\n"
                              " => Vector Magnetization per unit cell:   1.000( 0.100)    0.000( 0.000)    0.000( 0.000)\n"
                              " => Module of Magnetization per unit cell:   1.000( 0.100)\n";
    EXPECT_NE(o.out.find(block), std::string::npos) << o.out;
    EXPECT_NE(o.sum.find(block), std::string::npos) << o.sum;
    EXPECT_EQ(Run_Section(false).out.find("Magnetization"), std::string::npos) << "last call only";
}

TEST(MagneticResults, AtomsWithoutMomentAreNotCounted)
{
    Job_Model& j = Mag_Job(1, Orthogonal);
    // Run_Section passes this count on, so it has to be raised for atoms 2 and 3 to be visited.
    j.Phases.Nat(1) = 3;
    for (Integer i = 2; i <= 3; ++i) j.Atoms.Atom(i) = i == 2 ? "O1" : "Fe2";
    // N_t 0 marks an atom without a moment: it gets no row and does not advance the moment index,
    // so atom 3 is stored under index 2.
    j.Atoms.N_t(2) = 0;
    j.Atoms.N_t(3) = 1;
    j.Atoms.Atom_Par(3, 7) = 3.0f;
    // Cartesian components are stored even though this is not the last call, unlike the spherical
    // ones, which wait for it.
    const Outputs o = Run_Section(false);
    EXPECT_EQ(o.out.find(" O1 "), std::string::npos);
    EXPECT_FLOAT_EQ(j.Phases.Moment_Components(2, 2, 1), 3.0f) << "Fe2 is counted atom 2";
}
