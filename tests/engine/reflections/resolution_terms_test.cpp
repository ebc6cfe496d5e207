// Instrumental terms of a reflection from resolution files of each kind, against numpy.interp
// and the width formulas; the listing of the resolution and the coefficients its lists replace.
#include "refinement/engine/reflections/resolution_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "engine/profile_checks.h"
#include "refinement/engine/data_files/resolution_file.h"
#include "refinement/engine/setup/resolution_listing.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Lines;
using bremtok_test::Fixture_Rows;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Job;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

// Marks a term that was not written. Small whole numbers are exact in a float, so the tests may
// compare with it by equality.
constexpr Real Unset = -7.0f;

// The fixture lines of one kind ("r", "a", ...) as numbers.
std::vector<std::vector<double>> Rows(const std::string& kind)
{
    // Takes the lines whose first word is the kind and reads numbers until one fails to parse. A
    // kind without lines is a failure, because the loops over its rows would otherwise check
    // nothing.
    std::vector<std::vector<double>> out;
    for (const std::string& line : Fixture_Lines("resolution_terms.txt")) {
        std::istringstream in(line);
        std::string k;
        in >> k;
        if (k != kind) continue;
        std::vector<double> row;
        for (double v; in >> v;) row.push_back(v);
        out.push_back(row);
    }
    EXPECT_FALSE(out.empty()) << kind;
    return out;
}

std::string Number(double v)
{
    std::ostringstream s;
    // Nine significant digits bring a float back unchanged when the text is read again, so the
    // written files lose nothing against the references.
    s.precision(9);
    s << v;
    return s.str();
}

// Pattern 1 reads inst.irf with kind res and abscissa uni.
Job_Model& Irf_Job(const std::string& content, Integer res, Integer uni, Integer npr = 0)
{
    // Writes the file, reads it through the engine and returns the job. The profile number is set
    // after the reading, so the number a test asks for is the one in force whatever the file said.
    Job_Model& m = Pattern_Job(1);
    Write_File("inst.irf", content);
    m.Patterns.Irf_File(1) = "inst.irf";
    m.Patterns.Res(1) = res;
    m.Patterns.Uni(1) = uni;
    m.Patterns.Job(1) = uni == 1 ? -1 : 0;
    Read_Resolution_File(1);
    // A bad file is reported through the error flag, so it is checked here; otherwise a test would
    // go on with tables that were never filled.
    EXPECT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
    m.Patterns.Npr(1) = npr;
    return m;
}

void Clear_Reflection(Job_Model& m)
{
    Pattern_Reflections& rf = m.Reflections;
    // Must run before each call under test, since a value left from the previous call would look
    // like a result.
    rf.GGI(1, 1) = rf.CCI(1, 1) = rf.ALFI(1, 1) = rf.BETI(1, 1) = rf.SL_I(1, 1) = rf.DL_I(1, 1) = Unset;
}

void Expect_Close(Real got, double want, const std::string& what)
{
    // Relative for values above 1 and absolute below: 200 may be off by 0.0004, 0.01 by 0.000002.
    EXPECT_NEAR(got, want, 2e-6 * std::max(1.0, std::fabs(want))) << what;
}

std::string Angle_List_File(Integer res)
{
    // Layout: title, a comment line, the number of rows, then the rows. Kind 8 has two more
    // columns than kind 4, for the asymmetry terms.
    std::string f = "Angle list of the test\n! half widths\n";
    const auto rows = Rows("r");
    f += std::to_string(rows.size()) + "\n";
    for (const auto& r : rows) {
        f += Number(r[0]) + " " + Number(r[1]) + " " + Number(r[2]);
        if (res == 8) f += " " + Number(r[3]) + " " + Number(r[4]);
        f += "\n";
    }
    return f;
}

std::string Tof_List_File()
{
    // The coefficients before the list are all non-zero, apart from the list itself. The listing
    // tests rely on this: they tell a coefficient set to zero from an untouched one by its value.
    std::string f = "TOF lists of the test\nNPROF 10\nZD2TOF  -5.0 7400.0 -2.5\nSIGMA 30.0 20.0 1.0\n"
                    "GAMMA 0.5 0.2 0.1\nALFBE 0.1 0.02 0.3 0.01\n";
    const auto rows = Rows("t");
    f += "LIST_SIG_GAM_ALF_BET_SHIFT " + std::to_string(rows.size()) + "\n";
    for (const auto& r : rows) {
        for (double v : r) f += Number(v) + " ";
        f += "\n";
    }
    return f + "END\n";
}

}  // namespace

TEST(ResolutionTerms, AngleListsBelowOnBetweenAndAboveTheRows)
{
    Work_Dir dir("resterms_angle");
    for (Integer res : {4, 8}) {
        Job_Model& m = Irf_Job(Angle_List_File(res), res, 0);
        for (const auto& q : Rows("a")) {
            Clear_Reflection(m);
            const Real s = static_cast<Real>(q[0]);
            // The last three arguments are fixed and do not belong to the angle s, so a result
            // that used them would miss the references. The list kinds go by s alone.
            Resolution_Parameters(1, 1, 1, s, 0.3f, 0.5f, 0.9f);
            const std::string at = "kind " + std::to_string(res) + " at " + Number(q[0]);
            const Pattern_Reflections& rf = m.Reflections;
            Expect_Close(rf.GGI(1, 1), q[1], at + " GGI");
            Expect_Close(rf.CCI(1, 1), q[2], at + " CCI");
            if (res == 8) {
                Expect_Close(rf.SL_I(1, 1), q[3], at + " SL_I");
                Expect_Close(rf.DL_I(1, 1), q[4], at + " DL_I");
            } else {
                // Kind 4 has no asymmetry columns, and the terms must be left alone, not set to 0.
                EXPECT_EQ(rf.SL_I(1, 1), Unset) << at;
                EXPECT_EQ(rf.DL_I(1, 1), Unset) << at;
            }
            EXPECT_EQ(rf.ALFI(1, 1), Unset) << at;
        }
        // A half width of 0.1 on a row is a Gaussian term of 0.01: the width is squared.
        Clear_Reflection(m);
        Resolution_Parameters(1, 1, 1, 10.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(m.Reflections.GGI(1, 1), 0.01f, 1e-8f);
    }
}

TEST(ResolutionTerms, UnorderedAndEmptyLists)
{
    Work_Dir dir("resterms_order");
    // Positions that do not increase: the first pair of rows that holds s is taken.
    Job_Model& m = Irf_Job("Unordered\n3\n10 0.1 0.02\n40 0.2 0.03\n30 0.3 0.04\n", 4, 0);
    Clear_Reflection(m);
    // 25 lies halfway between 10 and 40, so the half width is 0.15 and the Lorentzian 0.025. The
    // width is interpolated first and squared afterwards; squaring the rows first would give 0.025
    // in place of 0.0225.
    Resolution_Parameters(1, 1, 1, 25.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(m.Reflections.GGI(1, 1), 0.15f * 0.15f, 1e-7f);
    EXPECT_NEAR(m.Reflections.CCI(1, 1), 0.025f, 1e-7f);
    // 35 is also between 10 and 40, but it is past the last row's 30, and that decides first: the
    // last row's 0.3 is taken whole, giving 0.09.
    Resolution_Parameters(1, 1, 1, 35.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(m.Reflections.GGI(1, 1), 0.09f, 1e-7f);
    // A list of no rows writes nothing.
    m.Resolution.Irf_Npts(1) = 0;
    Clear_Reflection(m);
    Resolution_Parameters(1, 1, 1, 5.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(m.Reflections.GGI(1, 1), Unset);
    EXPECT_EQ(m.Reflections.CCI(1, 1), Unset);
}

TEST(ResolutionTerms, TimeOfFlightGroupsAreIndependent)
{
    Work_Dir dir("resterms_tof");
    Job_Model& m = Irf_Job(Tof_List_File(), 5, 1, 10);
    Resolution_Tables& t = m.Resolution;
    // The one list in the file has to switch on all three groups. The loop below then turns them
    // off by hand, with the table unchanged.
    ASSERT_TRUE(t.Sig_Gam_Table(1) && t.Alf_Bet_Table(1) && t.Irf_Shift_List(1));
    struct Groups {
        bool sg, ab, shift;
    };
    // The combinations show that a group is written by its own flag: the shift comes with and
    // without the widths, and either pair comes alone.
    for (const Groups g : {Groups{true, true, true}, Groups{true, false, false}, Groups{false, true, false},
                           Groups{false, true, true}}) {
        t.Sig_Gam_Table(1) = g.sg;
        t.Alf_Bet_Table(1) = g.ab;
        t.Irf_Shift_List(1) = g.shift;
        for (const auto& q : Rows("q")) {
            Clear_Reflection(m);
            // Called directly with a d-spacing, since Resolution_Parameters writes nothing for
            // kind 5, as a later test shows.
            Interpolate_Resolution_Table(1, 1, static_cast<Real>(q[0]));
            const Pattern_Reflections& rf = m.Reflections;
            const std::string at = "d " + Number(q[0]);
            if (g.sg) {
                Expect_Close(rf.GGI(1, 1), q[1], at + " GGI");
                Expect_Close(rf.CCI(1, 1), q[2], at + " CCI");
            } else {
                EXPECT_EQ(rf.GGI(1, 1), Unset) << at;
                EXPECT_EQ(rf.CCI(1, 1), Unset) << at;
            }
            if (g.ab) {
                Expect_Close(rf.ALFI(1, 1), q[3], at + " ALFI");
                Expect_Close(rf.BETI(1, 1), q[4], at + " BETI");
            } else {
                EXPECT_EQ(rf.ALFI(1, 1), Unset) << at;
            }
            // The shift has no field of its own and is stored in SL_I, which holds an asymmetry
            // term for the angle kinds. DL_I is left unset.
            if (g.shift) Expect_Close(rf.SL_I(1, 1), q[5], at + " shift");
            else EXPECT_EQ(rf.SL_I(1, 1), Unset) << at;
            EXPECT_EQ(rf.DL_I(1, 1), Unset) << at;
        }
    }
}

TEST(ResolutionTerms, WidthFormulasOfKindsOneToThree)
{
    Work_Dir dir("resterms_formula");
    Job_Model& m = Pattern_Job(1);
    Resolution_Tables& t = m.Resolution;
    t.Irf_Asym(1) = true;
    t.Irf_SL(1, 1) = 0.021f;
    t.Irf_DL(1, 1) = 0.017f;
    // A row holds the kind, 2theta, the six coefficients U to Z and the two expected terms.
    for (const auto& f : Rows("f")) {
        m.Patterns.Res(1) = static_cast<Integer>(f[0]);
        for (Integer g = 1; g <= 2; ++g) {
            // Wavelength 2 holds the same coefficients, wavelength 1 others: the row is chosen.
            const Real k = g == 2 ? 1.0f : 3.0f;
            t.U_inst(g, 1) = k * static_cast<Real>(f[2]);
            t.V_inst(g, 1) = k * static_cast<Real>(f[3]);
            t.W_inst(g, 1) = k * static_cast<Real>(f[4]);
            t.X_inst(g, 1) = k * static_cast<Real>(f[5]);
            t.Y_inst(g, 1) = k * static_cast<Real>(f[6]);
            t.Z_inst(g, 1) = k * static_cast<Real>(f[7]);
        }
        const double th = f[1] / 2.0 * 3.14159265358979323846 / 180.0;
        Clear_Reflection(m);
        // The second argument asks for wavelength 2. If row 1 were used, the coefficients would be
        // three times too large. Here tan², tan and cos must belong to the angle, because the
        // formulas are built on them.
        Resolution_Parameters(1, 2, 1, static_cast<Real>(f[1]), static_cast<Real>(std::tan(th) * std::tan(th)),
                              static_cast<Real>(std::tan(th)), static_cast<Real>(std::cos(th)));
        const std::string at = "kind " + Number(f[0]) + " at " + Number(f[1]);
        EXPECT_NEAR(m.Reflections.GGI(1, 1), f[8], 2e-6 * std::max(1.0, std::fabs(f[8]))) << at;
        EXPECT_NEAR(m.Reflections.CCI(1, 1), f[9], 2e-6 * std::max(1.0, std::fabs(f[9]))) << at;
        EXPECT_FLOAT_EQ(m.Reflections.SL_I(1, 1), 0.021f) << at;
        EXPECT_FLOAT_EQ(m.Reflections.DL_I(1, 1), 0.017f) << at;
    }
    // Without an ASYM line the asymmetry terms are left as they were.
    t.Irf_Asym(1) = false;
    Clear_Reflection(m);
    Resolution_Parameters(1, 1, 1, 40.0f, 0.1f, 0.3f, 0.9f);
    EXPECT_EQ(m.Reflections.SL_I(1, 1), Unset);
}

TEST(ResolutionTerms, PseudoVoigtKindSplitsFullWidthAndEta)
{
    Work_Dir dir("resterms_pv");
    Job_Model& m = Pattern_Job(1);
    Resolution_Tables& t = m.Resolution;
    m.Patterns.Res(1) = -1;
    // FWHM sqrt(U p2 + V p3 + W) = 2 and eta = X + Y s at s = 50 from the Voigt references
    // (Voigt of the same FWHM and integral breadth, solved with scipy; good to about 1%).
    for (const auto& r : Fixture_Rows("pv_to_voigt.txt")) {
        t.U_inst(1, 1) = 1.0f;
        t.V_inst(1, 1) = 1.0f;
        // With p2 = 0.25 and p3 = 0.5 this W brings the sum to exactly 4, so the full width is 2
        // for all rows.
        t.W_inst(1, 1) = 4.0f - 0.25f - 0.5f;
        t.Y_inst(1, 1) = 0.002f;
        // Y * s is 0.002 * 50 = 0.1, so X is eta less 0.1 and the sum gives the eta of the row.
        t.X_inst(1, 1) = static_cast<Real>(r[0]) - 0.1f;
        Clear_Reflection(m);
        Resolution_Parameters(1, 1, 1, 50.0f, 0.25f, 0.5f, 0.8f);
        // GGI is a squared width, so its root is compared, while CCI is a width already. Both are
        // divided by the full width of 2, as the references are fractions of it.
        EXPECT_NEAR(std::sqrt(m.Reflections.GGI(1, 1)) / 2, r[1], 0.01) << r[0];
        EXPECT_NEAR(m.Reflections.CCI(1, 1) / 2, r[2], 0.01) << r[0];
    }
    // A width polynomial below zero is no width, never a NaN.
    t.W_inst(1, 1) = -10.0f;
    // The sum is now 0.25 + 0.5 - 10 = -9.25. It has to be caught before the root is taken, and
    // the Gaussian term comes out as exactly 0.
    Resolution_Parameters(1, 1, 1, 50.0f, 0.25f, 0.5f, 0.8f);
    EXPECT_EQ(m.Reflections.GGI(1, 1), 0.0f);
}

TEST(ResolutionTerms, KindsWithoutPerReflectionTermsWriteNothing)
{
    Work_Dir dir("resterms_none");
    Job_Model& m = Pattern_Job(1);
    // The asymmetry flag and U are set so that a kind which wrongly read them would change a term
    // and be noticed.
    m.Resolution.Irf_Asym(1) = true;
    m.Resolution.U_inst(1, 1) = 1.0f;
    for (Integer res : {0, 5, 6, 7}) {
        m.Patterns.Res(1) = res;
        Clear_Reflection(m);
        Resolution_Parameters(1, 1, 1, 40.0f, 0.1f, 0.3f, 0.9f);
        const Pattern_Reflections& rf = m.Reflections;
        for (Real v : {rf.GGI(1, 1), rf.CCI(1, 1), rf.SL_I(1, 1), rf.DL_I(1, 1)}) EXPECT_EQ(v, Unset) << res;
    }
}

TEST(ResolutionListing, CoefficientsTheListsReplaceAreZeroedForTheJob)
{
    Work_Dir dir("reslist_zero");
    struct Case {
        Integer res, npr;
        bool sg, ab;
        bool sig_zero, alpha_zero;
        const char* says;
    };
    // The lists replace coefficients for kind 5 with profiles 10 and 13. With profile 7, or with
    // kind 6, both flags are on and the coefficients still stay as read.
    const Case cases[] = {
        {5, 10, true, true, true, true, "sig_i,gamma_i, alpha_i and beta_i have been put to zero!"},
        {5, 10, false, true, false, true, "Alfa0_i, Beta0_i, Alfa1_i & Beta1_i have been put to zero!"},
        {5, 10, true, false, true, false, "sig_i and gamma_i have been put to zero!"},
        {5, 10, false, false, false, false, "      Alpha0_i       Beta0_i       Alpha1_i      Beta1_i"},
        {5, 13, true, true, true, true, "      Alpha0_i       Beta0_i       Alpha1_i      Kappa_i"},
        {5, 7, true, true, false, false, "        Sig2_i        Sig1_i        Sig0_i"},
        {6, 10, true, true, false, false, "     Alpha0t_i      Beta0t_i     Alpha1t_i      Beta1t_i"},
    };
    for (const Case& c : cases) {
        // Reads the file again for each case, because Zero_Replaced_Coefficients changes the job's
        // coefficients for good. The two table flags are then overridden.
        Job_Model& m = Irf_Job(Tof_List_File(), c.res, 1, c.npr);
        m.Resolution.Sig_Gam_Table(1) = c.sg;
        m.Resolution.Alf_Bet_Table(1) = c.ab;
        // The order matters: the listing has to run while the coefficients still have their values
        // from the file, and the zeroing follows.
        List_Resolution_Function(1);
        Zero_Replaced_Coefficients(1);
        const std::string out = Listing_Text();
        const std::string at = "kind " + std::to_string(c.res) + " Npr " + std::to_string(c.npr);
        EXPECT_NE(out.find(c.says), std::string::npos) << at << "\n" << out;
        // The values are listed as read before they are declared zero.
        EXPECT_NE(out.find("      30.00000      20.00000       1.00000"), std::string::npos) << at;
        const Resolution_Tables& t = m.Resolution;
        // Each of the six must agree with the case, so a group that is zeroed in part fails as
        // well. This works because none of the file's own values is 0.
        for (Real v : {t.Sig2_i(1), t.Sig1_i(1), t.Sig0_i(1), t.Gam2_i(1), t.Gam1_i(1), t.Gam0_i(1)})
            EXPECT_EQ(v == 0.0f, c.sig_zero) << at;
        for (Real v : {t.Alph0_i(1), t.Beta0_i(1), t.Alph1_i(1), t.Beta1_i(1)}) EXPECT_EQ(v == 0.0f, c.alpha_zero) << at;
    }
}

TEST(ResolutionListing, GoldenTextsOfAListAndOfAnEnergyPattern)
{
    Work_Dir dir("reslist_golden");
    // A list of kind 4 on an energy pattern: the zero and both energy coefficients are listed as
    // 0, since the file gives none. The comparison is of the whole text, so spaces at line ends
    // count.
    Irf_Job("Two rows\n2\n10.0 0.1 0.02\n20.0 0.2 0.04\n", 4, 2, 0);
    List_Resolution_Function(1);
    EXPECT_EQ(Listing_Text(),
              " => Instrumental Resolution read from file: inst.irf\n"
              " => Title of data: Two rows\n"
              "\n"
              " => The resolution function is IRESOL:   4 for profile function #   0\n"
              "    Input resolution parameters:\n"
              " => The resolution function is for Energy Dispersive mode\n"
              " =>    Zero-inst:    0.00000\n"
              " |\n"
              " =>    StE1-inst:    0.00000\n"
              "  > En(k)= Zero-inst + StE1-inst * S + StE2-inst * S^2\n"
              " =>    StE2-inst:    0.00000\n"
              " |\n"
              "\n"
              "   2-Theta/Energy    Gaussian-HW   Lorentzian-HW\n"
              "\n"
              "     10.0000        0.100000       0.020000\n"
              "     20.0000        0.200000       0.040000\n"
              " \n");
    // The S2ENRG line gives the linear term, the quadratic term and then the zero, while the
    // listing puts the zero first. The single line of U to Z is listed twice, so it fills the rows
    // of both wavelengths.
    Irf_Job("Energy\nS2ENRG 0.5 0.01 0.002\n0.1 0.2 0.3 0.4 0.5 0.6\n", 1, 2, 7);
    List_Resolution_Function(1);
    EXPECT_EQ(Listing_Text(),
              " => Instrumental Resolution read from file: inst.irf\n"
              " => Title of data: Energy\n"
              "\n"
              " => The resolution function is IRESOL:   1 for profile function #   7\n"
              "    Input resolution parameters:\n"
              " => The resolution function is for Energy Dispersive mode\n"
              " =>    Zero-inst:    0.00200 |\n"
              " =>    StE1-inst:    0.50000  > En = Zero-inst + StE1_inst * S + StE2_inst * S^2\n"
              " =>    StE2-inst:    0.01000 |\n"
              "    The U,V,W parameters correspond to HG^2 = U * En^2 + V * En + W\n"
              "    The X,Y,Z parameters correspond to HL = X * En + Y  (Z is not used)\n"
              "    Strains affect U and Sizes affect W in energy space\n"
              "\n"
              "     U-inst     V-inst     W-inst     X-inst     Y-inst     Z-inst\n"
              "    0.10000    0.20000    0.30000    0.40000    0.50000    0.60000\n"
              "    0.10000    0.20000    0.30000    0.40000    0.50000    0.60000\n"
              "\n");
}
