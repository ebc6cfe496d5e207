// Gransim's powder pattern: the grid, the SrTiO3 template against numpy's sum over cctbx's
// neutron structure factors, the supercell's pattern, the refusals and the two files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/fixture_lines.h"
#include "gransim/gransim_session.h"
#include "halvane/base/fixed_text.h"
#include "tools/gransim/powder_pattern.h"

namespace {

using namespace bremtok::gransim;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;

TEST(GransimPattern, GridPoints)
{
    struct Case {
        float thmin, step, thmax;
        int points;
    };
    for (const Case& c : {Case{1.0f, 0.05f, 140.0f, 2781}, Case{10.0f, 0.1f, 10.05f, 1}, Case{5.0f, 0.025f, 6.0f, 41}}) {
        Pattern_Conditions cond;
        Gransim_State s;
        Set_Defaults(s);
        cond = s.Cond;
        cond.Thmin = c.thmin, cond.Step = c.step, cond.Thmax = c.thmax;
        halvane::patterns::Diffraction_Pattern_Type p;
        ASSERT_EQ(Sum_Pattern_Profiles(cond, {}, p), "");
        EXPECT_EQ(p.Num_Points, c.points);
        EXPECT_FLOAT_EQ(p.X[0], c.thmin);
    }
}

// Checks the reflections first and the profile after them, so a wrong multiplicity or position
// shows up before the sum it would spoil. Reflections are compared by index, which requires the
// fixture to list them in the order of the calculation.
TEST(GransimPattern, TemplateAgreesWithNumpyOverCctbxNeutronFactors)
{
    gransim_test::Session session("gransim_srtio3");
    Gransim_State s = gransim_test::Template_State();
    ASSERT_EQ(s.Status, 0);
    Calculation_Type calc;
    ASSERT_EQ(Compute_Powder_Pattern(s, calc), "");
    const gransim_test::Reference_Pattern ref = gransim_test::Read_Reference("srtio3_neutrons.txt");
    ASSERT_EQ(calc.Reflections.Nref, static_cast<int>(ref.reflections.size()));
    for (std::size_t i = 0; i < ref.reflections.size(); ++i) {
        const auto& r = calc.Reflections.Ref[i];
        EXPECT_EQ(r.Mult, ref.reflections[i].mult) << i;
        EXPECT_NEAR(r.Stl, ref.reflections[i].stl, 1e-6) << i;
    }
    ASSERT_EQ(calc.Pattern.Num_Points, static_cast<int>(ref.values.size()));
    // Occupancies summed over all 48 operators, lengths in 1e-12 cm against fm: 48^2 / 10^2.
    const double ratio = 48.0 * 48.0 / 100.0;
    double worst = 0.0;
    // The error is relative at each point, so the low stretches between peaks count as much as the
    // tops. This needs reference values other than zero.
    for (std::size_t i = 0; i < ref.values.size(); ++i)
        worst = std::max(worst, std::fabs(calc.Pattern.Ycalc[i] / (ratio * ref.values[i]) - 1.0));
    EXPECT_LT(worst, 2e-3);
}

// X-rays carry the polarisation factor: the template's peak areas relative to the strongest
// against pymatgen's XRDCalculator (its own form factors, hence a few per cent; the dispersion
// it leaves out applied as cctbx's ratio), which 1 / (2 cos(theta) sin^2(theta)) alone misses by
// up to 2 / (1 + cos^2 2theta).
TEST(GransimPattern, XrayPeaksFollowPymatgenRelativeIntensities)
{
    gransim_test::Session session("gransim_srtio3_xray");
    Gransim_State s = gransim_test::Template_State();
    ASSERT_EQ(s.Status, 0);
    s.Cond.Job = 0;
    // Narrow Gaussian peaks on a fine grid, so that each window holds its whole peak.
    s.Cond.U = s.Cond.V = s.Cond.X = 0.0f;
    // With U and V at 0 the Gaussian width is the square root of W at any angle: 0.02 degrees, or
    // four steps of the grid set below. The large sizes keep the size broadening small beside it.
    s.Cond.W = 0.0004f;
    s.Cond.Ls = s.Cond.Gs = 100000.0f;
    s.Cond.Thmin = 10.0f, s.Cond.Step = 0.005f, s.Cond.Thmax = 140.0f;
    // Assigning Thmax or Lambda does not update Stl_Max, which the job reader otherwise sets, so
    // it is worked out again after the range is changed.
    s.Cond.Stl_Max = Stl_Maximum(s.Cond.Thmax, s.Cond.Lambda);
    Calculation_Type calc;
    ASSERT_EQ(Compute_Powder_Pattern(s, calc), "");
    std::vector<std::pair<double, double>> peaks;  // 2theta, pymatgen's intensity with dispersion
    for (const auto& w : bremtok_test::Fixture_Words("srtio3_xray_pymatgen.txt", 20)) peaks.emplace_back(std::stod(w[0]), std::stod(w[2]));
    std::vector<double> area;
    // A peak's area is the plain sum of the points within 0.25 degrees of its reference angle. The
    // step is constant and cancels when the areas are divided by the strongest one.
    for (const auto& [tth, ref] : peaks) {
        double a = 0.0;
        for (int i = 0; i < calc.Pattern.Num_Points; ++i)
            if (std::fabs(calc.Pattern.X[static_cast<std::size_t>(i)] - tth) < 0.25) a += calc.Pattern.Ycalc[static_cast<std::size_t>(i)];
        area.push_back(a);
    }
    const double top = *std::max_element(area.begin(), area.end());
    // The strongest calculated peak is scaled to 100, so the fixture must use that scale too. The
    // tolerance is 3 per cent of the reference plus 0.3: 1.8 for a peak of 50, and 0.33 for a peak
    // of 1, where a percentage alone would be too tight.
    for (std::size_t k = 0; k < peaks.size(); ++k)
        EXPECT_NEAR(100.0 * area[k] / top, peaks[k].second, 0.03 * peaks[k].second + 0.3) << "2theta " << peaks[k].first;
}

// Repeating the cell without displacing any atom must not change the shape of the pattern, only
// its scale, by one for each of the 2 x 2 x 2 cells. Peaks at indices that exist only for the
// larger cell have to cancel out.
TEST(GransimPattern, IdealSupercellGivesEightTimesThePattern)
{
    gransim_test::Session session("gransim_ideal_supercell");
    Gransim_State s = gransim_test::Template_State();
    Calculation_Type cell, super;
    ASSERT_EQ(Compute_Powder_Pattern(s, cell), "");
    s.Supercell = true;
    s.N1 = s.N2 = s.N3 = 2;
    s.Box_Side = 0.0f;
    ASSERT_EQ(Compute_Powder_Pattern(s, super), "");
    // The template's cell holds five atoms, one Sr, one Ti and three O, and eight cells make 40.
    ASSERT_EQ(super.Atoms.Num_Atoms, 40);
    ASSERT_EQ(super.Pattern.Num_Points, cell.Pattern.Num_Points);
    const float top = *std::max_element(cell.Pattern.Ycalc.begin(), cell.Pattern.Ycalc.end());
    // Comparing index by index relies on the equal point counts asserted above. The part of the
    // tolerance tied to the highest peak covers points where the pattern is close to zero and a
    // relative bound would shrink to nothing.
    for (int i = 0; i < cell.Pattern.Num_Points; ++i)
        ASSERT_NEAR(super.Pattern.Ycalc[static_cast<std::size_t>(i)], 8.0f * cell.Pattern.Ycalc[static_cast<std::size_t>(i)],
                    1e-4f * top + 1e-3f * cell.Pattern.Ycalc[static_cast<std::size_t>(i)])
            << i;
}

// Each case spoils one thing in a fresh template and expects status 1, a single box and no output
// file. An empty message means that the box must appear but its text is not compared.
TEST(GransimPattern, RefusedConditionsWriteNothing)
{
    struct Case {
        void (*change)(Gransim_State&);
        const char* message;
    };
    // Thmax of 1 equals the template's start angle, so equal limits are refused too. A step of
    // 1e-5 would need 139 / 1e-5, about 13.9 million points. The negative width is reported at the
    // first reflection: sin(theta) = 1.56 / (2 x 3.9) = 0.2, so 2theta is 23.074.
    const Case cases[] = {
        {[](Gransim_State& s) { s.Cond.Step = 0.0f; }, "The 2Theta step must be positive!"},
        {[](Gransim_State& s) { s.Cond.Step = -0.1f; }, "The 2Theta step must be positive!"},
        {[](Gransim_State& s) { s.Cond.Thmax = 1.0f; }, "T_max must be above T_min!"},
        {[](Gransim_State& s) { s.Cond.Ls = 0.0f; }, "The Lorentzian and Gaussian sizes must be positive!"},
        {[](Gransim_State& s) { s.Cond.Gs = -5.0f; }, "The Lorentzian and Gaussian sizes must be positive!"},
        {[](Gransim_State& s) { s.Cond.Step = 1e-5f; }, "The pattern would hold more than 1000000 points!"},
        {[](Gransim_State& s) { s.Cond.W = -1.0f; }, "The Gaussian width is negative at 2Theta =  23.074: check U, V and W!"},
        {[](Gransim_State& s) {
             // 30 x 30 x 30 cells of five atoms are 135000.
             s.Supercell = true;
             s.N1 = s.N2 = s.N3 = 30;
         },
         "The supercell would hold 135000 atoms: at most 100000 are calculated!"},
        {[](Gransim_State& s) { s.Atoms.Atoms[1].Sfac_Symbol = "Qq";
             s.Atoms.Atoms[1].Chem_Symbol = "Qq"; }, ""},
    };
    gransim_test::Session session("gransim_refusals");
    for (const Case& c : cases) {
        kit::script::Reset();
        Gransim_State s = gransim_test::Template_State();
        c.change(s);
        // Unlike Compute_Powder_Pattern, which returns its refusal as text, this call shows it in
        // a box and sets Status.
        Calc_Powder_Pattern(s);
        EXPECT_EQ(s.Status, 1);
        const std::vector<std::string> boxes = gransim_test::Box_Texts();
        ASSERT_EQ(boxes.size(), 1u);
        if (*c.message) {
            EXPECT_EQ(boxes[0], c.message);
        }
        // All cases share one folder, so a file written by one of them would also fail those after
        // it.
        EXPECT_FALSE(std::filesystem::exists("SrTiO3_Template_gransim.dat"));
        EXPECT_FALSE(std::filesystem::exists("SrTiO3_Template.powder"));
    }
}

// Runs the calculation twice on one state: first neutrons with the reflection list and no
// supercell, then X-rays with a supercell and no list. Each report is checked for the sections it
// must have and for the one it must not.
TEST(GransimPattern, PatternFileAndReport)
{
    gransim_test::Session session("gransim_files");
    Gransim_State s = gransim_test::Template_State();
    s.Cond.Title = "SrTiO3";
    s.Reflection_List = true;
    Calc_Powder_Pattern(s);
    ASSERT_EQ(s.Status, 0);
    const std::vector<std::string> lines = Lines_Of(Read_File("SrTiO3_Template_gransim.dat"));
    // Two heading lines, then eight values to a line: 2781 = 347 x 8 + 5, so 348 lines, the last
    // with five fields of 16 columns, 80 characters.
    ASSERT_EQ(lines.size(), 2u + 348u);
    EXPECT_EQ(lines[0], "!SrTiO3  => lambda,Ls,Gs:  1.5600 4900.0 4900.0");
    EXPECT_EQ(lines[1], "    1.0000    0.0500  140.0000");
    EXPECT_EQ(lines.back().size(), 16u * (2781 % 8));
    for (std::size_t i = 2; i < lines.size(); ++i)
        for (std::size_t at = 0; at + 16 <= lines[i].size(); at += 16) ASSERT_GE(std::stof(lines[i].substr(at, 16)), 20.0f);
    const std::string report = Read_File("SrTiO3_Template.powder");
    EXPECT_NE(report.find("\n\n              ------ PROGRAM: POWDER PATTERN CALCULATION  ------\n"), std::string::npos);
    EXPECT_NE(report.find(" => CALCULATION OF NEUTRON POWDER DIFFRACTION PATTERN\n"), std::string::npos);
    EXPECT_NE(report.find(" => Resolution parameters UVWX:    0.02000  -0.02000   0.12000   0.00150\n"), std::string::npos);
    EXPECT_NE(report.find("LIST OF REFLECTIONS AND STRUCTURE FACTORS"), std::string::npos);
    EXPECT_EQ(report.find("SUPERCELL"), std::string::npos);

    s.Cond.Job = 0;
    s.Reflection_List = false;
    s.Supercell = true;
    s.N1 = 2, s.N2 = 1, s.N3 = 1;
    // The report gives half the box side as a fraction of the subcell edge: 0.05 / 3.9 = 0.01282.
    // It is the same on all three axes although N1 is 2, since the supercell's own edge does not
    // enter.
    s.Box_Side = 0.1f;
    s.Seed = 3u;
    Calc_Powder_Pattern(s);
    ASSERT_EQ(s.Status, 0);
    const std::string xray = Read_File("SrTiO3_Template.powder");
    EXPECT_NE(xray.find(" => CALCULATION OF X-RAY POWDER DIFFRACTION PATTERN \n"), std::string::npos);
    EXPECT_NE(xray.find("    Ormsay :   2 x   1 x   1\n"), std::string::npos);
    EXPECT_NE(xray.find("    Fractional (Subcell) Box Values for atom generation:   0.01282  0.01282  0.01282\n"),
              std::string::npos);
    // The label carries the cell's position as two digits for each axis: 01 00 00 is the second
    // cell along the first axis, which exists because N1 is 2.
    EXPECT_NE(xray.find("Sr1_010000"), std::string::npos);
    // The first run put this list into the same file, so its absence also shows that the second
    // report replaced the first and was not appended to it.
    EXPECT_EQ(xray.find("LIST OF REFLECTIONS"), std::string::npos);
}

}  // namespace
