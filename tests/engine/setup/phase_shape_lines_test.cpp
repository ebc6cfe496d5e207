// The lines after the profile parameters of a phase in a pattern: extra shape parameters by
// profile function, the repair of negative X and Y, the multi-axial orientation table, and the
// size and strain models with their axes, hkl conditions and harmonics.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/names/profile_codewords.h"
#include "refinement/engine/setup/setup_phase.h"
#include "refinement/engine/setup/setup_run.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

using Lines = std::vector<std::string>;

// Phase 1 in pattern 1 with profile npr; slot s holds 0.001 s and codeword 10 s + 1.
Job_Model& Shape_Job(const std::string& dir, Integer npr)
{
    // The directory stays until the next job is made, so the listing can be read after this
    // function returns. It is released first because a plain assignment would build the new one
    // before the old one's destructor ran.
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    work = std::make_unique<Work_Dir>(dir);
    Job_Model& m = Setup_Job(1, 1);
    m.Phases.Contributes(1, 1) = 1;
    m.Phases.Npr(1, 1) = npr;
    m.Phases.Str(1) = 2;  // no microstructure lines unless a case asks for them
    // Value and codeword both name their slot. Slot 43 is listed as 0.04300 with codeword 431, so
    // the expected lines below show which slots each model reads.
    for (int s = 1; s <= 100; ++s) {
        m.Phase_Params.Phase_Par(1, s, 1) = 0.001f * static_cast<float>(s);
        m.Phase_Params.Phase_Par_Code(1, s, 1) = 10.0f * static_cast<float>(s) + 1.0f;
    }
    return m;
}

// The lines of the phase, less the codeword block (its own test covers it), which must stand
// whole among them unless the set-up refused the phase before it.
Lines Shape_Lines()
{
    // The codeword block is written once by itself, only to learn its lines. It must be taken
    // before the listing under test, because the listing can change the parameters.
    Write_Profile_Codewords(1, 1);
    const Lines block = Unit_Lines(7);
    // The units are opened anew so that unit 7 holds the lines of the next call alone. Otherwise
    // the block just written would stand in front of them.
    Open_Setup_Units();
    List_Shape_And_Microstructure(1, 1);
    Lines lines = Unit_Lines(7);
    if (block.empty()) return lines;
    // The block is looked for as one unbroken run, so a listing that put other lines inside it
    // would not match.
    const auto at = std::search(lines.begin(), lines.end(), block.begin(), block.end());
    // A missing block is accepted only when the set-up has failed. The lines are returned in
    // either case, so the caller can still compare them.
    if (at == lines.end()) {
        EXPECT_TRUE(Setup_Failed()) << "no codeword block";  // refused before it
    }
    if (at != lines.end()) lines.erase(at, at + static_cast<std::ptrdiff_t>(block.size()));
    return lines;
}

TEST(ShapeLines, ExtraShapeParametersByProfile)
{
    struct Case {
        Integer npr, uni, second;
        Lines lines;
    };
    // The numbers show the slots: 43 to 45 for the second wavelength, 46 to 50 for the right side
    // of the split profile, and 41 and 42 for the further shape parameters. Profile 7 lists S_L
    // and D_L with Uni 0 but nothing with Uni 1, while profile 12 lists them with Uni 1.
    const Case cases[] = {
        {5, 0, 0, {}},
        {5, 0, 1, {" => U2,V2,W2 for lambda(2) :   0.04300   0.04400   0.04500"}},
        {11, 0, 0,
         {" => Split pV right halfwidth parameters Ur,Vr,Wr:    0.04600   0.04700   0.04800",
          " => Split pV right EtaR0 and Xr parameters:    0.04900   0.05000",
          " => Left and right Par (FWHM ~ Par/tanT):   0.04100   0.04200"}},
        {4, 0, 0, {" => Further shape parameters :   0.04100   0.04200"}},
        {12, 1, 0,
         {" => Further shape parameters (S_L and D_L):   0.04100   0.04200", "    S_L is source width/detector distance",
          "    D_L is detector width/detector distance"}},
        {7, 0, 0,
         {" => Further shape parameters (S_L and D_L):   0.04100   0.04200", "    S_L is source width/detector distance",
          "    D_L is detector width/detector distance"}},
        {7, 1, 0, {}},
    };
    for (const Case& c : cases) {
        // The job is made anew for each case, since Uni and Ratio_Negative are set on it and must
        // not pass to the next one.
        Job_Model& m = Shape_Job("shape_extra", c.npr);
        m.Patterns.Uni(1) = c.uni;
        m.Patterns.Ratio_Negative(1) = c.second;
        EXPECT_EQ(Shape_Lines(), c.lines) << c.npr << " " << c.uni;
    }
}

TEST(ShapeLines, NegativeXAndYOfProfileSeven)
{
    // The repair must not depend on Uni, although the list of shape parameters of profile 7 does.
    for (Integer uni : {0, 1}) {
        Job_Model& m = Shape_Job("shape_negative_xy", 7);
        m.Patterns.Uni(1) = uni;
        m.Phase_Params.Phase_Par(1, 15, 1) = -0.2f;
        m.Phase_Params.Phase_Par(1, 16, 1) = -0.01f;
        Console_Capture console;
        // The returned lines are not needed here. The call is made for its effect on the
        // parameters and for its message.
        Shape_Lines();
        // The warning comes once, though both X and Y are negative, and each of the two is then
        // set to 0.001.
        EXPECT_EQ(console.text(), " =>  Input X and/or Y parameters negative!\n =>                 (value fixed at 0.001)\n");
        EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(1, 15, 1), 0.001f);
        EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(1, 16, 1), 0.001f);
    }
    Job_Model& m = Shape_Job("shape_positive_xy", 5);
    m.Phase_Params.Phase_Par(1, 15, 1) = -0.2f;  // another profile: left alone
    Console_Capture console;
    Shape_Lines();
    EXPECT_EQ(console.text(), "");
    EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(1, 15, 1), -0.2f);
}

TEST(ShapeLines, MultiAxialOrientationTable)
{
    Job_Model& m = Shape_Job("shape_orientation", 5);
    m.Patterns.Nor(1) = 3;
    m.Phase_Params.PO_Naxes(1, 1) = 2;
    m.Phase_Params.PO_Int_Steps(1, 1) = 20;
    const float axes[2][3] = {{1, 0, 0}, {1, 1, -1}};
    // PO_Direction takes the component first and the axis second, the reverse of the local array.
    for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 3; ++k) m.Phase_Params.PO_Direction(k, j, 1, 1) = axes[j - 1][k - 1];
    // Each axis takes two slots, the March-Dollase value and then its fraction: 85 and 86 for the
    // first axis, 87 and 88 for the second. The code 851.000 is 10 times 85 plus 1.
    EXPECT_EQ(Shape_Lines(), (Lines{" =>  March-Dollase multi-axial model for preferred orientation (naxes, NOrstp)     2    20",
                            "!    Pref-hkl           MD-r   Code(MD-r)    Fraction  Code(Fract.)",
                            "  1.00  0.00  0.00      0.0850  851.000      0.0860  861.000",
                            "  1.00  1.00 -1.00      0.0870  871.000      0.0880  881.000"}));

    Job_Model& bad = Shape_Job("shape_orientation_refused", 5);
    // The limit on the axes holds for Nor 2 as well as for the Nor 3 of the table above. Six is
    // the first number refused, and nothing of the phase's shape is listed.
    bad.Patterns.Nor(1) = 2;
    bad.Phase_Params.PO_Naxes(1, 1) = 6;
    EXPECT_TRUE(Shape_Lines().empty());
    EXPECT_EQ(bad.Error.Read_Error_Code, Pcr_Reader_Error);
    EXPECT_EQ(bad.Error.Error_Lines(1), " => Number of preferred-orientation axes:     6  (0 to 5) -> Phase#  1 -> Pattern#  1");
}

TEST(ShapeLines, SizeModelsWithAxesAndConditions)
{
    Job_Model& m = Shape_Job("shape_platelet", 5);
    // Str 1 lists the size model and leaves out the strain, so the strain model 7 set below must
    // leave no trace.
    m.Phases.Str(1) = 1;
    // The sign of the model picks the text: -1 is a needle, and the axis line names both cases, 1
    // for a platelet and -1 for a needle.
    m.Phase_Params.Size_Model(1) = -1;
    for (int k = 1; k <= 3; ++k) m.Phase_Params.Platelet_Vector(k, 1) = k == 3 ? 1.0f : 0.0f;
    m.Phase_Params.Strain_Model(1) = 7;  // Str 1: no strain lines
    EXPECT_EQ(Shape_Lines(), (Lines{" => The -1th model for size is used", "",
                            " => Needle-like size effect: Lorentzian FWHM",
                            "    modeled as HL*cos(theta)=Y + e sin(Phi), Y is the isotropic part",
                            "    e is the anisotropic component AND phi=[hkl]^[uvw]",
                            " => Platelet(1) or Needle(-1) axis:   0.0000  0.0000  1.0000", ""}));

    Job_Model& c = Shape_Job("shape_conditions", 5);
    // Str 0 admits both size and strain lines. No strain model is set here, so only the size part
    // appears.
    c.Phases.Str(1) = 0;
    c.Phase_Params.Size_Model(1) = -3;
    for (int k = 1; k <= 3; ++k) {
        // The five numbers are n1 to n5 of the condition n1.H+n2.K+n3.L = n4.n + n5. For k = 1
        // they are 1, 0, 0, 2, 0, which is listed as H = 2n. The whole numbers below are the
        // additional condition, and the size parameters come from slots 51 to 53.
        for (int i = 1; i <= 5; ++i) c.Phase_Params.Size_Condition_Real(i, k, 1) = i == k ? 1.0f : (i == 4 ? 2.0f : 0.0f);
        for (int i = 1; i <= 3; ++i) c.Phase_Params.Size_Condition_Int(i, k, 1) = i == k ? 1 : 0;
    }
    const Lines lines = Shape_Lines();
    EXPECT_EQ(lines,
              (Lines{" => The -3th model for size is used", "",
                     " =>  Broadening of Bragg reflections according to the expressions: ",
                     "     HL(size) =  SZ * (0.360/pi^2)*Lambda/CosTheta   (TwoTheta space)",
                     "     HL(size) =  SZ * (2.0/pi) d^5* Dtt1 *1.E-03     (T.O.F.   space)",
                     "     HL(size) =  SZ * 0.5* Dtt1/d        *1.E-03     (Energy   space)",
                     "     SZ is the refined parameter for reflections with hkl satisfying the ",
                     "     conditions given below, of the form: n1.H+n2.K+n3.L = n4. n + n5",
                     "     The presence of this type of broadening is typical of antiphase domains ", "",
                     " => Size-Broadening hkl-conditions and corresponding size parameter (p=1000/D): ",
                     "     1.00 H +   0.00 K +   0.00 L =   2.00 n +/-   0.00 ;    Size-param:     0.05100  Code:    511.000"
                     "  Additional condition:  1  0  0",
                     "     0.00 H +   1.00 K +   0.00 L =   2.00 n +/-   0.00 ;    Size-param:     0.05200  Code:    521.000"
                     "  Additional condition:  0  1  0",
                     "     0.00 H +   0.00 K +   1.00 L =   2.00 n +/-   0.00 ;    Size-param:     0.05300  Code:    531.000"
                     "  Additional condition:  0  0  1"}));
}

TEST(ShapeLines, SizeHarmonicsByLaueClass)
{
    struct Case {
        Integer model;
        Lines lines;
        Lines notes;  // the model's notes, between its naming line and its coefficients
    };
    const std::string reference = "    Reference: symmetrized harmonics expansion, M. Jarvinen, J. Appl. Cryst. 26 (1993) 525-531";
    // The coefficients start at slot 51, six to a line for models 21 and -15, so the eight of
    // model 21 split into 6 and 2. The trigonal model keeps its seven on one line. The negative
    // models list coefficients without notes, model 14 a note without coefficients, and models 30
    // and 23 the naming line alone.
    const Case cases[] = {
        {21,
         {" => Coefficients of Spherical Harmonics for anisotropic size ", "    broadening for a tetragonal lattice ",
          "    Y00        Y20         Y40        Y44+        Y44-      Y60",
          "   0.051000   0.052000   0.053000   0.054000   0.055000   0.056000",
          "   511.0000   521.0000   531.0000   541.0000   551.0000   561.0000", "    Y64+       Y64-",
          "   0.057000   0.058000", "   571.0000   581.0000"},
         {" => Tetragonal Anisotropic Broadening using Spherical Harmonics up", "    to 6-th order (only lorentzian comp.) ",
          "    Ylm's up to 6th order:  Y00, Y20, Y40, Y44+, Y44-, Y60, Y64+, Y64-",
          "    Y44-=0 & Y64=0 for Laue class 4/mmm (SPG:89-142)      ",
          "    No restrictions for Laue class 4/m  (SPG:75-88)", reference}},
        {-17,
         {" => Coefficients of Cubic Harmonics for anisotropic size ", "    broadening for a cubic lattice",
          "    K00        K41         K61        K62         K81 ", "   0.051000   0.052000   0.053000   0.054000   0.055000",
          "   511.0000   521.0000   531.0000   541.0000   551.0000"}, {}},
        {16,
         {" => Coefficients of Spherical Harmonics for anisotropic size ",
          "    broadening for a trigonal lattice (hexagonal setting)",
          "    Y00        Y20         Y40        Y43-        Y60       Y63       Y66+",
          "   0.051000   0.052000   0.053000   0.054000   0.055000   0.056000   0.057000",
          "   511.0000   521.0000   531.0000   541.0000   551.0000   561.0000   571.0000"},
         {" => Trigonal Anisotropic Broadening using Spherical Harmonics up",
          "    to 6-th order (Laue class: -3 m, hexagonal setting, only lorentzian comp.) ",
          "    Ylm's up to 6th order:  Y00,Y20,Y40,Y43-,Y60,Y63-,Y66+ ", reference}},
        {-15,
         {" => Coefficients of Spherical Harmonics for anisotropic size ",
          "    broadening for a monoclinic lattice (b-unique)",
          "    Y00        Y22+        Y22-       Y20         Y44+      Y44-",
          "   0.051000   0.052000   0.053000   0.054000   0.055000   0.056000",
          "   511.0000   521.0000   531.0000   541.0000   551.0000   561.0000", "    Y42+       Y42-        Y40",
          "   0.057000   0.058000   0.059000", "   571.0000   581.0000   591.0000"}, {}},
        {14, {}, {" => Only (HKL) with h=2n+1 or k=2m+1 and l=2n+1 are broadened by size effects"}},
        {30, {}, {}},
        {23, {}, {}},
    };
    for (const Case& c : cases) {
        Job_Model& m = Shape_Job("shape_harmonics", 5);
        // Str -1 still lists the size model but, like Str 1, no strain.
        m.Phases.Str(1) = -1;
        m.Phase_Params.Size_Model(1) = c.model;
        m.Phase_Params.Strain_Model(1) = 3;  // negative Str: no strain lines
        // The model number is set in two columns, as in the listing. A number such as -17 needs
        // three, so the expected text goes through the same format instead of being spelled out.
        Lines expected = {" => The " + halvane::io::Format("(i2)", {c.model}) + "th model for size is used", ""};
        // The order is part of what is checked: naming line, empty line, notes, then coefficients.
        expected.insert(expected.end(), c.notes.begin(), c.notes.end());
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Shape_Lines(), expected) << c.model;
    }
}

TEST(ShapeLines, StrainModels)
{
    Job_Model& m = Shape_Job("shape_strain", 5);
    m.Phases.Str(1) = 0;
    // Model 7 is the uniaxial one and needs a direction, so the listing ends with the microstrain
    // axis taken from Strain_Axis.
    m.Phase_Params.Strain_Model(1) = 7;
    for (int k = 1; k <= 3; ++k) m.Phase_Params.Strain_Axis(k, 1) = k == 1 ? 1.0f : 0.0f;
    EXPECT_EQ(Shape_Lines(), (Lines{" => The  7th model for strain is used", "",
                            " => Uniaxial strain along a direction [S1,S2,S3] ", "    Gaussian FWHM= P.E.cos(Phi)",
                            "    where E is the refined parameter and Phi=[hkl]^[S1,S2,S3]",
                            "    P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)", "",
                            " => Microstrain axis:   1.0000  0.0000  0.0000", ""}));

    Job_Model& n = Shape_Job("shape_strain_plain", 5);
    n.Phases.Str(1) = 0;
    // Model 2 has a fixed direction, the a-axis, so no axis line follows the formula. The two
    // blanks before the 2 come from the number's width of two columns.
    n.Phase_Params.Strain_Model(1) = 2;
    EXPECT_EQ(Shape_Lines(), (Lines{" => The  2th model for strain is used", "", " => Strain along a-axis ",
                            "    Gaussian FWHM=2.0*P*e*H*H/(a*a)/SQ",
                            "         P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)", ""}));

    Job_Model& s = Shape_Job("shape_no_microstructure", 5);
    // With Str 2 neither model is listed, though both are set. Apart from the codeword block,
    // which Shape_Lines takes out, the phase leaves no lines.
    s.Phases.Str(1) = 2;
    s.Phase_Params.Size_Model(1) = 1;
    s.Phase_Params.Strain_Model(1) = 2;
    EXPECT_TRUE(Shape_Lines().empty());
}

}  // namespace
