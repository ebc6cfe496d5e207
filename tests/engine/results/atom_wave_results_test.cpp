// The higher atom slots in the cycle results: displacement waves, rigid-body internal
// coordinates, anisotropic betas with their ellipsoids and the form-factor parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "halvane/crystal/cell_type.h"
#include "refinement/engine/results/cycle_results.h"
#include "refinement/engine/results/thermal_ellipsoids.h"

using namespace bremtok::engine;

namespace {

// Text written during one section: out is unit 7, the listing, and sum is unit 8, the summary.
struct Outputs {
    std::string out, sum;
};

// Makes a fresh job with one atom, Cu1, in one phase; jbt decides how the sections read the atom's
// higher slots. With R_at, R_an and the code in Refine at 1, an accepted shift is added whole.
Job_Model& Atom_Job(Integer jbt, const std::array<float, 6>& cell = {4.0f, 5.0f, 6.0f, 90.0f, 90.0f, 90.0f})
{
    Job_Model& j = bremtok_test::Small_Job(4, 4, 4);
    j.Flags.R_at = 1.0f;
    j.Flags.R_an = 1.0f;
    j.Phases.Jbt(1) = jbt;
    j.Phases.Nat(1) = 1;
    halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, j.Phases.Phase_Cell(1));
    j.Atoms.Atom(1) = "Cu1";
    return j;
}

// Ties slot q of the atom to refined parameter n, with value x and shift vx. The diagonal term
// rjac acts as a variance: 1.44 gives a deviation of 1.2, and 0.01 gives 0.1. It works on the
// current job, so Atom_Job must be called first.
void Refine(Integer q, Integer n, Real x, Real vx, Real rjac)
{
    Job_Model& j = Job();
    j.Atoms.Atom_Par(1, q) = x;
    j.Atoms.Atom_Par_Number(1, q) = n;
    j.Atoms.Atom_Code(1, q) = 1.0f;
    j.Refined.VX(n) = vx;
    j.Refined.RJAC(n, n) = rjac;
}

// Runs one section as a cycle would, shifts included, so the tests can check both the text and the
// changed parameters. The captures open before Start_Cycle_Results, so anything written there is
// counted in the line numbers too.
template <typename Section>
Outputs Run_Section(Section section, bool last)
{
    bremtok_test::Unit_Capture out(7), sum(8);
    Cycle_Results_State s;
    Start_Cycle_Results(s, true, last);
    section(1, 0, s);
    return {out.text(), sum.text()};
}

// Keeps blank lines as empty strings, which the fixed line positions in the tests depend on. Text
// after the last newline is dropped: "a\nb" gives only "a".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> v;
    std::size_t a = 0;
    for (std::size_t b; (b = text.find('\n', a)) != std::string::npos; a = b + 1) v.push_back(text.substr(a, b - a));
    return v;
}

}  // namespace

// Two waves: four lines in each file; a deviation of 1.2 is listed as 0.999999 (F8.5 rounds it).
TEST(AtomWaveResults, DisplacementWaves)
{
    // A wave fills seven slots, three real components, three imaginary ones and a phase, so the
    // first starts at 19 and the second at 19 + 7 = 26.
    Job_Model& j = Atom_Job(15);
    j.Atoms.Nki(1) = 2;
    Refine(19, 1, 0.01f, 0.005f, 1.44f);
    j.Atoms.Atom_Par(1, 26) = 0.02f;  // second wave, Dx
    const Outputs o = Run_Section(List_Displacement_Waves, true);
    EXPECT_FLOAT_EQ(j.Atoms.Atom_Par(1, 19), 0.015f);
    const auto out = Lines(o.out);
    ASSERT_EQ(out.size(), 9u) << o.out;
    // Each component is printed as value, shift, deviation: 0.01 + 0.005 = 0.01500, then 0.00500,
    // then the capped deviation.
    EXPECT_EQ(out[5], " Cu1      0.01500 0.00500 1.00000  0.00000 0.00000 0.00000  0.00000 0.00000 0.00000");
    EXPECT_EQ(out[6].substr(0, 15), "        0.00000");
    EXPECT_NE(out[6].find("  <-- imaginary component+phase"), std::string::npos);
    EXPECT_EQ(out[7], "          0.02000 0.00000 0.00000  0.00000 0.00000 0.00000  0.00000 0.00000 0.00000");
    const auto sum = Lines(o.sum);
    ASSERT_EQ(sum.size(), 9u) << o.sum;
    // 99999 does not fit the I4 of the summary's parentheses.
    EXPECT_EQ(sum[5], " Cu1      0.01500(****)  0.00000(   0)  0.00000(   0) ");
    // The summary repeats the atom label for the second wave, while the listing leaves that place
    // blank.
    EXPECT_EQ(sum[7], " Cu1      0.02000(   0)  0.00000(   0)  0.00000(   0) ");
    EXPECT_NE(sum[8].find(" <-- imaginary components"), std::string::npos);
}

TEST(AtomWaveResults, AnisotropicBetasAndEllipsoid)
{
    // Orthorhombic U = diag(0.01, 0.02, 0.03): beta_ii = 2 pi^2 U_ii / a_i^2.
    Job_Model& j = Atom_Job(0);
    // The number 9.869604 is pi squared.
    const double two_pi2 = 2.0 * 9.869604;
    const double u[3] = {0.01, 0.02, 0.03}, l[3] = {4.0, 5.0, 6.0};
    // Slots 13 to 15 hold the diagonal betas; the first is 19.739208 x 0.01 / 16 = 0.012337.
    for (int q = 0; q < 3; ++q) j.Atoms.Atom_Par(1, 13 + q) = static_cast<float>(two_pi2 * u[q] / (l[q] * l[q]));
    // Slot 16 is the first off-diagonal beta. Its zero variance keeps the deviation column at zero
    // while the shift still moves the value to 0.0001.
    Refine(16, 1, 0.0f, 0.0001f, 0.0f);
    const Outputs o = Run_Section(List_Rigid_Or_Anisotropic, true);
    EXPECT_FLOAT_EQ(j.Atoms.Atom_Par(1, 16), 0.0001f);
    const auto out = Lines(o.out);
    EXPECT_EQ(out[1], " Atom         B11      DB11      SB11       B22      DB22      SB22       B33      DB33      SB33");
    EXPECT_EQ(out[3], " Cu1     0.012337  0.000000  0.000000  0.015791  0.000000  0.000000  0.016449  0.000000  0.000000");
    EXPECT_EQ(out[4], "         0.000100  0.000100  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000");
    const std::string s = o.sum;
    // The summary gives the betas times 10^4, so 0.012337 appears as 123.4 and the shifted 0.0001
    // as 1.0. The equivalent U expected next is the mean (0.01 + 0.02 + 0.03) / 3 = 0.02, which
    // the small off-diagonal term leaves alone.
    EXPECT_NE(s.find(" Cu1       123.4   157.9   164.5     1.0     0.0     0.0\n"), std::string::npos) << s;
    // The ellipsoid goes to the listing after the betas.
    EXPECT_NE(o.out.find("    Isotropic temperature factor Uequiv(A**2):   0.0200\n"), std::string::npos) << o.out;
}

TEST(AtomWaveResults, ThermalEllipsoidOfIsotropicCubicBetas)
{
    // a = 5, U = 0.01: beta = 2 pi^2 U / a^2 x 10^4; three equal eigenvalues (their axes are
    // any orthonormal triple).
    Atom_Job(0, {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f});
    // Thermal_Ellipsoids takes betas already multiplied by 10^4, here about 78.96.
    const Real b = static_cast<Real>(2.0 * 9.869604 * 0.01 / 25.0 * 1.0e4);
    bremtok_test::Unit_Capture out(7);
    Thermal_Ellipsoids(1, {b, b, b, 0.0f, 0.0f, 0.0f});
    const auto lines = Lines(out.text());
    ASSERT_EQ(lines.size(), 14u) << out.text();
    // Only the first 29 characters are compared, because the angles that follow belong to axes
    // that are arbitrary when the eigenvalues are equal.
    for (int j = 2; j <= 4; ++j) EXPECT_EQ(lines[static_cast<std::size_t>(j)].substr(0, 29), "        0.01000          ----");
    EXPECT_EQ(lines[6], "    Isotropic temperature factor Uequiv(A**2):   0.0100");
    // B is 8 pi^2 U, so 78.9568 x 0.01 = 0.7896.
    EXPECT_EQ(lines[7], "    Isotropic temperature factor Bequiv(A**2):   0.7896");
    // The second block lists root mean square displacements: the square root of 0.01 is 0.1.
    for (int j = 10; j <= 12; ++j) EXPECT_EQ(lines[static_cast<std::size_t>(j)].substr(0, 29), "        0.10000          ----");
}

// Distinct principal values along the axes of an orthorhombic cell: angles 0 or 90.
TEST(AtomWaveResults, ThermalEllipsoidAlongTheAxes)
{
    Atom_Job(0);
    const double two_pi2 = 2.0 * 9.869604;
    const double u[3] = {0.01, 0.04, 0.09}, l[3] = {4.0, 5.0, 6.0};
    std::array<Real, 6> b{};
    // The three inputs come to about 123.4, 315.8 and 493.5; dividing out the different cell edges
    // must bring back 0.01, 0.04 and 0.09.
    for (int q = 0; q < 3; ++q) b[static_cast<std::size_t>(q)] = static_cast<Real>(two_pi2 * u[q] / (l[q] * l[q]) * 1.0e4);
    bremtok_test::Unit_Capture out(7);
    Thermal_Ellipsoids(1, b);
    const auto lines = Lines(out.text());
    ASSERT_EQ(lines.size(), 14u) << out.text();
    EXPECT_EQ(lines[9], "     R.M.S. in ANGSTROMS ------       Angles with A, B, C");
    // Square roots of the principal values give 0.1, 0.2 and 0.3, and each axis makes 0 degrees
    // with its own cell edge and 90 with the other two.
    EXPECT_EQ(lines[10], "        0.10000          ----      0.000     90.000     90.000") << out.text();
    EXPECT_EQ(lines[11], "        0.20000          ----     90.000      0.000     90.000");
    EXPECT_EQ(lines[12], "        0.30000          ----     90.000     90.000      0.000");
    // The mean of the three values is 0.14 / 3 = 0.0467.
    EXPECT_EQ(lines[6], "    Isotropic temperature factor Uequiv(A**2):   0.0467");
}

TEST(AtomWaveResults, NegativeEigenvalueHasNoRmsBlock)
{
    Atom_Job(0, {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f});
    bremtok_test::Unit_Capture out(7);
    // The first beta gives U11 = -0.005 x 25 / 19.739, about -0.0063, which has no real square
    // root, so the warning takes the place of the R.M.S. block.
    Thermal_Ellipsoids(1, {-50.0f, 50.0f, 50.0f, 0.0f, 0.0f, 0.0f});
    const std::string t = out.text();
    EXPECT_NE(t.find("\n   -> Matrix U non-positive definite! \n"), std::string::npos) << t;
    EXPECT_EQ(t.find("R.M.S."), std::string::npos);
}

// A rigid-body atom of the spherical kind (Mag 3) with a frame: angles in degrees.
TEST(AtomWaveResults, RigidBodyInternalCoordinates)
{
    // Slot 9 is a distance and prints unchanged; slots 10, 11 and 15 are angles kept in radians,
    // so 0.5 prints as 28.648, 0.25 as 14.324 and 0.1 as 5.730.
    Job_Model& j = Atom_Job(4);
    j.Atoms.Vek(1) = 1;
    j.Atoms.Mag(1) = 3;
    j.Atoms.Atom_Par(1, 9) = 1.5f;
    j.Atoms.Atom_Par(1, 10) = 0.5f;
    j.Atoms.Atom_Par(1, 11) = 0.25f;
    j.Atoms.Atom_Par(1, 15) = 0.1f;
    const Outputs o = Run_Section(List_Rigid_Or_Anisotropic, true);
    const auto out = Lines(o.out);
    // Lines are counted from the end, so the headings above them do not matter here.
    EXPECT_EQ(out[out.size() - 3], " Cu1     1.500000  0.000000  0.000000    28.648     0.000     0.000    14.324     0.000     0.000");
    EXPECT_EQ(out.back(), "            5.730     0.000     0.000") << o.out;
    const auto sum = Lines(o.sum);
    EXPECT_EQ(sum[sum.size() - 2], " Cu1      1.50000   0.00000    28.648     0.000    14.324     0.000");

    // The same job is listed again. Slot 10 still holds 0.5 after the first run, which shows that
    // the conversion to degrees touches only the printed number.
    j.Atoms.Vek(1) = 0;  // no frame: plain numbers
    const Outputs p = Run_Section(List_Rigid_Or_Anisotropic, false);
    EXPECT_NE(p.out.find("  0.500000  0.000000  0.000000  0.250000"), std::string::npos) << p.out;
}

// Shifts above 10 are frozen for the cycle with a warning; exactly 10 is applied.
TEST(AtomWaveResults, FormFactorRunawayShiftAndMoment)
{
    Job_Model& j = Atom_Job(0);
    j.Atoms.N_t(1) = 4;
    j.Atoms.Typ(1) = "DIPO";
    // The two shifts sit on either side of the limit: slot 19 goes from 2 to 12, while 10.0001 in
    // slot 20 is refused, so that value stays 1 and its stored shift becomes 0.
    Refine(19, 1, 2.0f, 10.0f, 0.01f);
    Refine(20, 2, 1.0f, 10.0001f, 0.01f);
    const Outputs o = Run_Section(List_Form_Factor_Parameters, true);
    EXPECT_FLOAT_EQ(j.Atoms.Atom_Par(1, 19), 12.0f);
    EXPECT_FLOAT_EQ(j.Atoms.Atom_Par(1, 20), 1.0f);
    EXPECT_FLOAT_EQ(j.Refined.SVALX(2), 0.0f);
    EXPECT_NE(o.out.find(" ----> Warning! Some form-factor parameter is undergoing a crazy variation!\n"), std::string::npos);
    // The moment printed here equals slot 19 after its shift, with the deviation 0.1 taken from
    // the variance 0.01.
    EXPECT_NE(o.out.find("        Magnetic Moment:    12.0000 (+/-     0.1000) Bohr magnetons\n"), std::string::npos) << o.out;
    EXPECT_NE(o.sum.find("        Magnetic Moment:    12.0000 (+/-     0.1000) Bohr magnetons\n"), std::string::npos);
    EXPECT_NE(o.sum.find(" Cu1     12.00000   1.00000   0.00000"), std::string::npos) << o.sum;
}
