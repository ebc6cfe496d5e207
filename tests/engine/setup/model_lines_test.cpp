// The model lines of a pattern's run conditions: orientation by Nor, background by Nba and its
// sign, the instrument lines of a 2theta pattern and the low-angle scale line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "refinement/engine/setup/model_lines.h"
#include "refinement/engine/setup/run_conditions.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

TEST(ModelLines, OrientationByNor)
{
    // Only 1, 2 and 3 name a model. The neighbours 0, 4 and -1 write nothing at all, not even an
    // empty line.
    const std::pair<Integer, std::string> cases[] = {
        {0, ""},
        {1, " => March-Dollase model for preferred orientation\n"},
        {2, " => Multi-axial March-Dollase model for preferred orientation\n"},
        {3, " => Multi-axial March-Dollase-Wright model for preferred orientation\n"},
        {4, ""},
        {-1, ""},
    };
    for (const auto& [nor, text] : cases) {
        Job_Model& m = Setup_Job();
        m.Patterns.Nor(1) = nor;
        Run_Capture c;
        List_Orientation_Model(1);
        EXPECT_EQ(c.listing.text(), text) << nor;
        // The orientation line goes to the listing alone; the summary stays empty for each of the
        // values.
        EXPECT_EQ(c.summary.text(), "");
    }
}

TEST(ModelLines, BackgroundByNbaAndItsSign)
{
    struct Case {
        Integer nba, sign;
        std::string line;
    };
    // Nba has two readings. With a negative sign, 1 to 5 choose a method and from 6 on it is the
    // number of spline points. With a positive sign, 1 means a file and larger values count
    // points. So 5 is a Chebychev series with -1 but five interpolated points with +1. For 0 the
    // sign has no effect.
    const Case cases[] = {
        {0, 1, " => Background refined by polynomial function"},
        {0, -1, " => Background refined by polynomial function"},
        {1, 1, " => Background read from file"},
        {1, -1, " => Background refined by Debye-like and Polynomial functions"},
        {2, -1, " => Background adjusted by Fourier filtering "},
        {3, -1, " => Background adjusted by 12-terms polynomial function "},
        {4, -1, " => Background adjusted by 12/18-terms cosine Fourier series "},
        {5, -1, " => Background adjusted by 24-terms Chebychev polynomials "},
        {6, -1, " => Background interpolated by cubic splines between the    6 points given"},
        {40, -1, " => Background interpolated by cubic splines between the   40 points given"},
        {2, 1, " => Background linearly interpolated between the    2 points given"},
        {5, 1, " => Background linearly interpolated between the    5 points given"},
        {277, 1, " => Background linearly interpolated between the  277 points given"},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        m.Patterns.Nba(1) = k.nba;
        m.Patterns.Bkg_Sign(1) = k.sign;
        Run_Capture c;
        List_Background_Model(1);
        EXPECT_EQ(c.listing.text(), k.line + "\n") << k.nba << " " << k.sign;
    }
}

// The pattern opening puts the orientation line before the weights and the background line
// after the asymmetry line; an integrated pattern keeps the first and loses the second.
TEST(ModelLines, PlaceInThePatternOpening)
{
    // Both runs have the same models, so the lines missing from the second are due to the
    // integrated flag.
    for (const bool integrated : {false, true}) {
        Job_Model& m = Setup_Job();
        m.Patterns.Nor(1) = 1;
        m.Patterns.Nba(1) = 5;
        m.Patterns.Bkg_Sign(1) = -1;
        m.Patterns.Int(1) = integrated;
        Run_Capture c;
        List_Pattern_Opening(1);
        Lines l = Split_Lines(c.listing.text());
        // Finds the line on the scattering factors and counts from it, so that lines added further
        // up do not shift the checks.
        std::size_t at = 0;
        while (at < l.size() && l[at].rfind(" => Number of scattering factors supplied:", 0) != 0) ++at;
        // Also catches a missing anchor: the search then stops at the size of the list, and the
        // condition fails before an index is used.
        ASSERT_LT(at + 2, l.size());
        EXPECT_EQ(l[at + 1], " => March-Dollase model for preferred orientation");
        EXPECT_EQ(l[at + 2], " => Conventional weights: w=1.0/Variance(yobs)");
        if (integrated) {
            // The weights are the last line for an integrated pattern, so the asymmetry,
            // background and profile lines are all absent.
            EXPECT_EQ(l.size(), at + 3);
            continue;
        }
        ASSERT_LT(at + 5, l.size());
        EXPECT_EQ(l[at + 3], " => Asymmetry correction as in J.Appl.Cryst. 26,128(1993)");
        EXPECT_EQ(l[at + 4], " => Background adjusted by 24-terms Chebychev polynomials ");
        EXPECT_EQ(l[at + 5], " => The    5th default profile function was selected");
    }
}

TEST(ModelLines, WavelengthLinesOfA2thetaPattern)
{
    struct Case {
        const char* name;
        Integer ins, ratio_negative, iabscor;
        float mur;
        Lines listing, summary;
    };
    const std::string wave = " => Wavelengths:  1.54060 1.54440";
    const std::string ratio = " => Alpha2/Alpha1 ratio:   0.5000";
    const std::string mono = " => Cos(Monochromator angle)=   0.7998";
    const std::string asym = " => Asymmetry correction for angles lower than   40.000 degrees";
    // Makes the absorption line from an already formatted muR. The closing 0.0500 is the second
    // muR value, which is the same in each case.
    auto ac = [](const std::string& mur) { return " => Absorption correction (AC), muR-eff = " + mur + "  0.0500"; };
    // The summary is a shorter copy of the listing: the intensity ratio, the note on separate
    // U,V,W and the asymmetry limit are left out. The geometry is named only above a muR of
    // 1.0e-6: exactly that value names none, 2.0e-6 does, though both are printed as 0.0000.
    const Case cases[] = {
        {"no absorption", 0, 0, 2, 0.0f, {wave, ratio, mono, asym, ac("  0.0000")}, {wave, mono, ac("  0.0000")}},
        {"muR at the threshold", 0, 0, 2, 1.0e-6f, {wave, ratio, mono, asym, ac("  0.0000")},
         {wave, mono, ac("  0.0000")}},
        {"muR above it, Hewat", 0, 0, 2, 2.0e-6f,
         {wave, ratio, mono, asym, ac("  0.0000"), " => AC : Cylinder Debye-Scherrer (Hewat formula)"},
         {wave, mono, ac("  0.0000"), " => AC : Cylinder Debye-Scherrer (Hewat formula)"}},
        {"transmission", 0, 0, 1, 0.5f,
         {wave, ratio, mono, asym, ac("  0.5000"), " => AC : Transmission geometry (STOE)"},
         {wave, mono, ac("  0.5000"), " => AC : Transmission geometry (STOE)"}},
        {"Iabscor 3 names nothing", 0, 0, 3, 0.5f, {wave, ratio, mono, asym, ac("  0.5000")},
         {wave, mono, ac("  0.5000")}},
        {"exact cylinder", 0, 0, 4, 1.25f,
         {wave, ratio, mono, asym, ac("  1.2500"), " => AC : Cylinder Debye-Scherrer (exact cylinder-integral formula)"},
         {wave, mono, ac("  1.2500"), " => AC : Cylinder Debye-Scherrer (exact cylinder-integral formula)"}},
        {"synchrotron data with second-wavelength widths", 4, 1, 0, 0.0f,
         {wave, ratio, " => Different U,V,W parameters for Lambda(2) will be read", mono, " => Polarization=   0.9500",
          asym, ac("  0.0000")},
         {wave, mono, " => Polarization=   0.9500", ac("  0.0000")}},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        Pattern_Setup& ps = m.Patterns;
        ps.Ins(1) = k.ins;
        ps.Ratio_Negative(1) = k.ratio_negative;
        ps.Iabscor(1) = k.iabscor;
        // The weight of the second wavelength is what the listing prints as the Alpha2/Alpha1
        // ratio, 0.5000.
        ps.Lambda_Weight(2, 1) = 0.5f;
        ps.Cthm(1) = 0.7998f;
        // Set for each case but expected in the output only for Ins 4, which shows that the data
        // type decides whether the polarisation is printed.
        ps.Rpolarz(1) = 0.95f;
        ps.AsyLim(1) = 40.0f;
        ps.muR(1, 1) = k.mur;
        ps.muR(2, 1) = 0.05f;
        Run_Capture c;
        List_Wavelength_Lines(1);
        EXPECT_EQ(Split_Lines(c.listing.text()), k.listing) << k.name;
        EXPECT_EQ(Split_Lines(c.summary.text()), k.summary) << k.name;
    }
}

// A time-of-flight pattern lists only the kind of absorption correction, whatever its wavelengths.
TEST(ModelLines, OtherAbscissaeListTheAbsorptionTypeOnly)
{
    Job_Model& m = Setup_Job();
    // This value makes the pattern a time-of-flight one, for which the wavelength lines are left
    // out.
    m.Patterns.Uni(1) = 1;
    m.Patterns.Iabscor(1) = 3;
    // Well above the threshold of the 2theta lines, so the missing muR-eff line comes from the
    // abscissa and not from a small value.
    m.Patterns.muR(1, 1) = 0.5f;
    Run_Capture c;
    // Takes no pattern number, unlike List_Wavelength_Lines, so the test also covers the choice
    // between the two kinds of pattern.
    List_Output_Options();
    const std::string text = c.listing.text();
    // The line break in the search text ends the number, so 3 must be the whole type.
    EXPECT_NE(text.find(" => Absorption correction type: 3\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Wavelengths"), std::string::npos) << text;
    EXPECT_EQ(text.find("muR-eff"), std::string::npos) << text;
}

TEST(ModelLines, LowAngleScale)
{
    struct Case {
        float sent0;
        Integer ilo, xray;
        bool integrated, listed;
    };
    // The line needs a positive Sent0, X-ray data, a pattern that is not integrated, and an Ilo
    // other than 1 or 2. Each unlisted case changes one of these from the first case, so a failure
    // points to a single condition.
    const Case cases[] = {
        {12.5f, 0, 1, false, true}, {12.5f, 3, 1, false, true}, {12.5f, -1, 1, false, true},
        {12.5f, 1, 1, false, false}, {12.5f, 2, 1, false, false}, {12.5f, 0, 0, false, false},
        {0.0f, 0, 1, false, false}, {-3.0f, 0, 1, false, false}, {12.5f, 0, 1, true, false},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        m.Patterns.Sent0(1) = k.sent0;
        m.Patterns.Ilo(1) = k.ilo;
        m.Patterns.Xray_Data_Flag(1) = k.xray;
        m.Patterns.Int(1) = k.integrated;
        Run_Capture c;
        List_Low_Angle_Scale();
        // An unlisted case must leave the listing fully empty. The angle is printed as given,
        // 12.50 for 12.5.
        EXPECT_EQ(c.listing.text(),
                  k.listed ? " => Low angle scale factor multiplied by sin(theta)/sin(t0), where t0=   12.50\n" : "")
            << k.sent0 << " " << k.ilo << " " << k.xray;
    }
}

}  // namespace
