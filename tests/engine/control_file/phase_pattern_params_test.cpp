// The block of a phase in each pattern: slot orders of both layouts, the cell and its metric,
// orientation, size, strain, shifts, further parameters, special reflections, propagation
// vectors, and the reading errors with their lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_model.h"

namespace {

using namespace bremtok::engine;
namespace io = halvane::io;

// Files of this test carry its own prefix: the tests of the folder run side by side.
std::string Temp_Path(const std::string& name)
{
    // BREMTOK_TEST_TMP must be set before the tests run: getenv gives a null pointer for an unset
    // variable, and a std::string cannot be built from one.
    return std::string(std::getenv("BREMTOK_TEST_TMP")) + "/phase_params_" + name;
}

// A fresh job with unit 1 on a file holding text and one phase in `patterns` patterns, set as
// the header readers and the job reset leave them: a powder phase (profile 5) in P 1 21/c 1,
// contributing to every pattern, constant wavelength, no resolution file.
void Start(const std::string& name, const std::string& text, int patterns = 1, const std::string& group = "P 1 21/c 1")
{
    const std::string path = Temp_Path(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the text is on disk before the unit opens it for reading.
    std::ofstream(path) << text;
    // Several tests call Start more than once, so the unit may still be connected to the file of
    // the previous call.
    io::Close_Unit(Pcr_Unit);
    // A failed ASSERT in this helper returns from Start only. The calling test goes on, with a job
    // that has not been set up.
    ASSERT_EQ(io::Open_Unit(Pcr_Unit, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    // References taken from Job() before this point belong to the earlier job. Tests set Npr, Jbt,
    // Res and the like after Start for the same reason: the values would otherwise be lost or
    // overwritten by the defaults below.
    Job_Model& job = New_Job_Model();
    halvane::strings::Reset_FindFMT(0);
    job.Flags.N_Patterns = patterns;
    job.Flags.Nph = 1;
    // Slots up to 97 have fixed uses, and the further parameters and special reflections are
    // appended from 98 on. The base is set for every phase, since one test also fills slots of
    // phase 2.
    for (int ph = 1; ph <= NPHT; ++ph) job.Phase_Params.Phase_Par_Base(ph) = 97;
    for (int m = 1; m <= patterns; ++m) {
        job.Phases.Contributes(1, m) = 1;
        job.Phases.Npr(1, m) = 5;
        // Together with zero first and second components this makes (0, 0, 1) the default
        // orientation vector, whose squared length the first test compares with slot 8.
        job.Phases.Pr3(1, m) = 1.0f;
    }
    // The group must be set first, because the Laue class number on the next line is derived from
    // the class stored in it. The cell constraints tested below depend on both.
    halvane::symmetry::Set_SpaceGroup(group, job.Phases.Spg(1));
    job.Phases.Laue(1) = halvane::symmetry::Laue_Class_Number(job.Phases.Spg(1).Laue_Class.value);
}

// The arguments run slot, pattern, phase, so that the last two can be left out, while the array is
// indexed phase, slot, pattern.
float V(int s, int m = 1, int ph = 1) { return Job().Phase_Params.Phase_Par(ph, s, m); }
float C(int s, int m = 1, int ph = 1) { return Job().Phase_Params.Phase_Par_Code(ph, s, m); }

// Values and codewords expected in slots, in the order given.
void Expect_Slots(std::initializer_list<int> slots, std::initializer_list<float> values,
                  std::initializer_list<float> codes, int m = 1, int ph = 1)
{
    // The loop below advances two iterators without checking their ends, so lists of unequal
    // length have to stop here.
    ASSERT_EQ(slots.size(), values.size());
    ASSERT_EQ(slots.size(), codes.size());
    auto v = values.begin();
    auto c = codes.begin();
    for (int s : slots) {
        EXPECT_FLOAT_EQ(V(s, m, ph), *v++) << "value of slot " << s;
        EXPECT_FLOAT_EQ(C(s, m, ph), *c++) << "codeword of slot " << s;
    }
}

// The reader stopped right before the line holding this number.
void Expect_Next_Line(int sentinel)
{
    // The sentinel catches errors in both directions. A reader that stops early leaves a line of
    // its block here, and one that reads too far swallows the 999 and leaves nothing to read.
    // Title lines starting with "!" are skipped on the way.
    int n = 0;
    ASSERT_TRUE(Read_Pcr_Values("i", {n}));
    EXPECT_EQ(n, sentinel);
}

void Expect_No_Error()
{
    const Job_Error& e = Job().Error;
    // The first stored message is printed with a failure, so an unexpected error explains itself.
    // The count is tested first because there may be a code without a message.
    EXPECT_EQ(e.Read_Error_Code, 0) << (e.N_Error_Lines > 0 ? e.Error_Lines(1).str() : std::string());
}

void Expect_Error(int code, std::initializer_list<std::string> lines)
{
    const Job_Error& e = Job().Error;
    EXPECT_EQ(e.Read_Error_Code, code);
    // The count is asserted before the loop, which indexes the stored lines from 1. The expected
    // texts keep their leading blanks, so trimmed() has to remove the padding at the end only.
    ASSERT_EQ(e.N_Error_Lines, static_cast<int>(lines.size()));
    int k = 1;
    for (const std::string& l : lines) EXPECT_EQ(e.Error_Lines(k++).trimmed(), l);
}

// The lines of a powder block up to the cell codes, with a cubic-looking triclinic cell.
const std::string Scale_Width =
    "! Scale Shape1 Bov Str1 Str2 Str3 Strain-Model\n"
    "  0.5  0.3  0.1  0.01 0.02 0.03  0\n"
    "  11.0 21.0 31.0 41.0 51.0 61.0\n"
    "!  U  V  W  X  Y  GauSiz  LorSiz Size-Model\n"
    "  0.01 -0.02 0.03 0.04 0.05 0.06 0.07  0\n"
    "  71.0 81.0 91.0 101.0 111.0 121.0 131.0\n";

// Alpha 88 and gamma 91 break the monoclinic constraint on purpose and carry codewords of their
// own, 171 and 191, so that a test can see both the angles and the codes being corrected. The text
// after the last angle ends up in Cell_Info.
const std::string Cell_Lines =
    "!  a  b  c  alpha  beta  gamma      #Cell Info\n"
    "  5.0 6.0 7.0 88.0 100.0 91.0    #Cell from a test\n"
    "  141.0 151.0 161.0 171.0 181.0 191.0\n";

// Six values serve the profiles that keep S_L and D_L off this line; profile 7 wants eight, and
// its tests bring their own line. Codewords differ throughout the three shared blocks, so a
// swapped slot shows up even where two values are equal.
const std::string Asym_Lines =
    "!  Pref1 Pref2 Asy1 Asy2 Asy3 Asy4\n"
    "  0.9 0.1 0.11 0.12 0.13 0.14\n"
    "  201.0 211.0 221.0 231.0 241.0 251.0\n";

TEST(PhasePatternParams, PowderSlotOrderAndTheMetricOfTheCell)
{
    Start("powder.pcr", Scale_Width + Cell_Lines + Asym_Lines + "999\n");
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    Expect_Slots({1, 17, 2, 18, 19, 20}, {0.5f, 0.3f, 0.1f, 0.01f, 0.02f, 0.03f}, {11, 21, 31, 41, 51, 61});
    // The slots of this line are not contiguous: U, V, W go to 3 to 5, X and Y to 15 and 16, and
    // the two sizes to 34 and 51.
    Expect_Slots({3, 4, 5, 15, 16, 34, 51}, {0.01f, -0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f},
                 {71, 81, 91, 101, 111, 121, 131});
    Expect_Slots({12, 13, 14, 35, 36, 37}, {0.9f, 0.1f, 0.11f, 0.12f, 0.13f, 0.14f}, {201, 211, 221, 231, 241, 251});
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    EXPECT_EQ(pp.Strain_Model(1), 0);
    EXPECT_EQ(pp.Size_Model(1), 0);
    // P 1 21/c 1 with 5 6 7 88 100 91: alpha and gamma 90, and A..F as cctbx gives them.
    const float cell[6] = {5, 6, 7, 90, 100, 90};
    for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(pp.Cell_Pattern(k, 1, 1), cell[k - 1]);
    // For a monoclinic cell A = 1/(a² sin²β) = 1/(25 · 0.96985) = 0.04124 and B = 1/36. Slot 10
    // holds the a*c* cross term with its factor 2: -2 cos β/(ac sin²β) = 0.34730/33.945 = 0.01023,
    // positive because β is above 90.
    const float metric[6] = {.0412436f, .0277778f, .0210427f, 0.0f, .0102313f, 0.0f};
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(V(5 + k), metric[k - 1], 1e-7) << "slot " << 5 + k;
    // The codes of a, b, c and of the three angles go to slots 6 to 11 in that order. Those of
    // alpha and gamma are dropped since the symmetry fixes these angles; 181 for beta stays.
    EXPECT_EQ((std::vector<float>{C(6), C(7), C(8), C(9), C(10), C(11)}),
              (std::vector<float>{141, 151, 161, 0, 181, 0}));
    EXPECT_EQ(pp.Cell_Info(1).trimmed(), "#Cell from a test");
    EXPECT_TRUE(Job().Phases.Cell_Built(1));
    // The squared length of the orientation vector (0, 0, 1) is C.
    EXPECT_FLOAT_EQ(pp.PO_Direction(4, 1, 1, 1), V(8));
    Expect_Next_Line(999);
}

// One negative shape value, -0.3, is read under four profile functions. It is cleared, raised to a
// small positive number or kept depending on Npr, and its codeword does not necessarily share its
// fate.
TEST(PhasePatternParams, ShapeByProfileFunction)
{
    struct Case {
        int npr;
        float shape;
        float shape_code;
        float str_code;
    };
    const Case cases[] = {
        {2, 0.0f, 0.0f, 0.0f},      // no shape, no strain codes below 4
        {7, 0.0f, 21.0f, 41.0f},    // shape cleared, its codeword kept
        {5, 1.0e-5f, 21.0f, 41.0f}, // raised to 1e-5
        {6, -0.3f, 21.0f, 41.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npr);
        // This is the scale block of Scale_Width with -0.3 in place of 0.3 and without the title.
        // The width block is cut from the shared text at its own title.
        const std::string scale = "  0.5 -0.3 0.1 0.01 0.02 0.03 0\n  11.0 21.0 31.0 41.0 51.0 61.0\n";
        std::string rest = Scale_Width.substr(Scale_Width.find("!  U"));
        std::string asym = c.npr == 7 ? "  0.9 0.1 0 0 0 0 0.02 0.03\n  0 0 0 0 0 0 0 0\n" : Asym_Lines;
        std::string extra = c.npr > 7 ? "0 0 0 0\n" : "";
        Start("shape.pcr", scale + rest + Cell_Lines + asym + extra + "999\n");
        // Start has installed profile 5, so the case's profile has to be set between Start and the
        // reader.
        Job().Phases.Npr(1, 1) = c.npr;
        Read_Phase_Pattern_Params(1);
        Expect_No_Error();
        EXPECT_FLOAT_EQ(V(17), c.shape);
        EXPECT_FLOAT_EQ(C(17), c.shape_code);
        EXPECT_FLOAT_EQ(C(18), c.str_code);
        EXPECT_FLOAT_EQ(V(18), 0.01f);  // Str1 keeps its value
        Expect_Next_Line(999);
    }
}

TEST(PhasePatternParams, ZeroWidthsNeedAResolutionFile)
{
    const std::string block = "  0.5 0.3 0.1 0 0 0 0\n  0 0 0 0 0 0\n  0 0 0 0 0 0 0 0\n  1 2 3 4 5 6 7\n";
    Start("zero.pcr", block);
    Read_Phase_Pattern_Params(1);
    Expect_Error(100, {" Zero half-width parameters for phase 1 and NO resolution-file provided!",
                       " Please provide a resolution file (Res/=0) or give appropriate values for U,V,W,X,Y .."});
    EXPECT_EQ(Pcr_Line_Number(), 3);
    EXPECT_FLOAT_EQ(C(3), 0.0f);  // the code line is not read

    Start("zero_res.pcr", block + Cell_Lines + Asym_Lines + "999\n");
    // With a resolution file declared for the pattern, the same zero widths are accepted and the
    // rest of the block is read.
    Job().Patterns.Res(1) = 1;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_FLOAT_EQ(C(3), 1.0f);
    Expect_Next_Line(999);
}

TEST(PhasePatternParams, TimeOfFlightLayout)
{
    // Time of flight adds lines at three places: the Gam and size pair after the widths, the
    // alph0t pair after the asymmetry, and one line of absorption terms in which each value is
    // followed by its codeword.
    const std::string text = Scale_Width +
                             "! Gam-2 Gam-1 Gam-0 LStr LSiz\n  0.1 0.2 0.3 0.4 0.5\n  1 2 3 4 5\n" + Cell_Lines +
                             "! Pref1 Pref2 alph0 beta0 alph1 beta1\n  0.9 0.1 0.11 0.12 0.13 0.14\n  6 7 8 9 10 11\n"
                             "! alph0t beta0t alph1t beta1t\n  0.21 0.22 0.23 0.24 5.0 6.0\n  12 13 14 15 16 17\n"
                             "! Abs1 code Abs2 code\n  0.31 18 0.32 19\n999\n";
    Start("tof.pcr", text);
    // Uni = 1 selects the time-of-flight layout; the reader does not infer it from the text or
    // from Npr alone.
    Job().Patterns.Uni(1) = 1;
    Job().Phases.Npr(1, 1) = 10;
    Job().Phases.Jbt(1) = 2;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    // The file gives 0.3 with codeword 21 here. Jbt = 2 clears both, so the term can neither act
    // nor be refined.
    Expect_Slots({17}, {0.0f}, {0.0f});  // profile matching in time of flight has no extinction
    Expect_Slots({46, 47, 48, 49, 50}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {1, 2, 3, 4, 5});
    Expect_Slots({12, 13, 14, 35, 36, 37}, {0.9f, 0.1f, 0.11f, 0.12f, 0.13f, 0.14f}, {6, 7, 8, 9, 10, 11});
    // The alph0t lines carry six numbers, but four are taken. Slot 64 staying at zero shows that
    // the 5.0 and its codeword 16 are ignored.
    Expect_Slots({60, 61, 62, 63, 64}, {0.21f, 0.22f, 0.23f, 0.24f, 0.0f}, {12, 13, 14, 15, 0});
    Expect_Slots({41, 42}, {0.31f, 0.32f}, {18, 19});
    Expect_Next_Line(999);
}

TEST(PhasePatternParams, ProfileSevenAsymmetryAndRightSideWidths)
{
    // For profile 7 the asymmetry line has eight numbers: the first six go to the usual slots and
    // the last two to 41 and 42.
    const std::string asym7 = "  0.9 0.1 0.11 0.12 0.13 0.14 0.15 0.16\n  1 2 3 4 5 6 7 8\n";
    Start("npr7.pcr", Scale_Width + Cell_Lines + asym7 + "999\n");
    Job().Phases.Npr(1, 1) = 7;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    Expect_Slots({12, 13, 14, 35, 36, 37}, {0.9f, 0.1f, 0.11f, 0.12f, 0.13f, 0.14f}, {1, 2, 3, 4, 5, 6});
    Expect_Slots({41, 42}, {0.15f, 0.16f}, {7, 8});  // S_L and D_L: no further shape line
    Expect_Next_Line(999);

    // In time of flight only Pref1 and Pref2 are kept.
    Start("npr7_tof.pcr", Scale_Width + "  0.1 0.2 0.3 0.4 0.5\n  0 0 0 0 0\n" + Cell_Lines + asym7 + "999\n");
    Job().Phases.Npr(1, 1) = 7;
    Job().Patterns.Uni(1) = 1;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    Expect_Slots({12, 13, 14, 35, 36, 37, 41, 42}, {0.9f, 0.1f, 0, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0, 0, 0});
    Expect_Next_Line(999);

    // Profile 11: the right-side widths follow the width pair.
    Start("npr11.pcr", Scale_Width + "  0.1 0.2 0.3 0.4 0.5\n  1 2 3 4 5\n" + Cell_Lines + Asym_Lines + "  0 0 0 0\n999\n");
    Job().Phases.Npr(1, 1) = 11;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    Expect_Slots({46, 47, 48, 49, 50}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {1, 2, 3, 4, 5});
    Expect_Next_Line(999);
}

TEST(PhasePatternParams, IntegratedIntensityLayout)
{
    // Six scale factors fit on the first line and each further pair of lines takes six more. So 13
    // factors need two more pairs (7 left over), 19 need three (13 left over), and seven domains
    // need one.
    struct Case {
        int num_scale, domains, further_lines;
    };
    const Case cases[] = {{6, 0, 0}, {13, 0, 2}, {19, 0, 3}, {0, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.num_scale) + " " + std::to_string(c.domains));
        // With domains the number of factors comes from the job, so the first line has no count at
        // its end and Num_ScaleFact stays 0.
        std::string text = c.domains == 0 ? "  1 2 3 4 5 6 " + std::to_string(c.num_scale) + "\n" : "  1 2 3 4 5 6\n";
        text += "  11 12 13 14 15 16\n";
        const char* further[] = {"  7 8 9 10 11 12\n  17 18 19 20 21 22\n", "  13 14 15 16 17 18\n  23 24 25 26 27 28\n",
                                 "  19 20 21 22 23 24\n  29 30 31 32 33 34\n"};
        for (int k = 0; k < c.further_lines; ++k) text += further[k];
        text += "! Ext1 ... Ext7 Ext-Model\n  0.1 0.2 0.3 0.4 0.5 0.6 0.7 0\n  21 0 0 0 0 0 0\n";
        text += Cell_Lines;
        text += "! x-Lambda/2 and not yet used\n  0.01 0 0 0 0.5\n  41 0 0 0 0\n999\n";
        Start("xtal.pcr", text);
        Job().Phases.Irf(1, 1) = 4;
        Job().Phases.N_Domains(1) = c.domains;
        // A nonzero model is planted beforehand, so the zero expected below proves that the
        // integrated layout clears it.
        Job().Phase_Params.Strain_Model(1) = 3;
        Read_Phase_Pattern_Params(1);
        Expect_No_Error();
        const Phase_Pattern_Params& pp = Job().Phase_Params;
        EXPECT_EQ(pp.Num_ScaleFact(1, 1), c.domains == 0 ? c.num_scale : 0);
        EXPECT_EQ(pp.Strain_Model(1), 0);
        // The file says Ext-Model 0, but the first extinction term has codeword 21, and a refined
        // term switches the model to 1.
        EXPECT_EQ(pp.Ext_Model(1), 1);  // a refined first extinction term
        // The sixth factor goes to slot 12 and not to 6, because slots 6 to 11 belong to the cell
        // metric. For the same reason the further factors start at 20, after the extinction terms
        // in 13 to 19.
        Expect_Slots({1, 2, 3, 4, 5, 12}, {1, 2, 3, 4, 5, 6}, {11, 12, 13, 14, 15, 16});
        Expect_Slots({13, 14, 15, 16, 17, 18, 19}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}, {21, 0, 0, 0, 0, 0, 0});
        if (c.further_lines >= 1) Expect_Slots({20, 25}, {7, 12}, {17, 22});
        if (c.further_lines >= 2) Expect_Slots({26, 31}, {13, 18}, {23, 28});
        // The third further line covers slots 32 to 37, so its 22 reaches slot 35 first and is
        // then replaced by 0.01 with codeword 41.
        if (c.further_lines >= 3) Expect_Slots({32, 33, 34, 35, 36, 38}, {19, 20, 21, 0.01f, 0, 0}, {29, 30, 31, 41, 0, 0});
        // The x-Lambda/2 line comes last and wins slots 36 to 39.
        Expect_Slots({35, 39}, {0.01f, 0.5f}, {41, 0});
        // Cell_Lines gives codewords 141 to 191, yet none of them survives: the cell is not
        // refined from integrated intensities.
        for (int s = 6; s <= 11; ++s) EXPECT_FLOAT_EQ(C(s), 0.0f);
        Expect_Next_Line(999);
    }
}

TEST(PhasePatternParams, ExtinctionModelFromTheFirstCode)
{
    // The first extinction codeword is 0.0005. It is not zero but too small to count as refined,
    // so the model remains 0, unlike the codeword 21 of the test above.
    const std::string text = "  1 2 3 4 5 6 0\n  0 0 0 0 0 0\n  0.1 0 0 0 0 0 0 0\n  0.0005 0 0 0 0 0 0\n" + Cell_Lines +
                             "  0 0 0 0 0\n  0 0 0 0 0\n";
    Start("ext.pcr", text);
    Job().Flags.Cry = 4;  // single-crystal job: the integrated layout whatever Irf is
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_EQ(Job().Phase_Params.Ext_Model(1), 0);
}

TEST(PhasePatternParams, PreferredOrientationModels)
{
    // Each axis line holds h k l followed by two value and codeword pairs. Axis n fills slots 83 +
    // 2n and 84 + 2n, so the second one ends at slot 88.
    const std::string po = "! naxes N_Int_steps\n  2 0\n"
                           "  1 0 0  0.0  11.0  0.6  21.0\n"
                           "  0 1 1  0.8  31.0  0.4  41.0\n";
    Start("po.pcr", Scale_Width + Cell_Lines + Asym_Lines + po + "999\n");
    Job().Patterns.Nor(1) = 3;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    EXPECT_EQ(pp.PO_Naxes(1, 1), 2);
    // Zero integration steps in the file stand for the default of 20.
    EXPECT_EQ(pp.PO_Int_Steps(1, 1), 20);
    // The first axis gives 0.0, which is replaced by 1. The second value of the last axis keeps
    // 0.4 but loses its codeword 41, so it is not refined on its own.
    Expect_Slots({85, 86, 87, 88}, {1.0f, 0.6f, 0.8f, 0.4f}, {11, 21, 31, 0});
    EXPECT_FLOAT_EQ(pp.PO_Direction(1, 1, 1, 1), 1.0f);
    // The first axis also replaces the phase's orientation vector, which Start had set to (0, 0,
    // 1).
    EXPECT_FLOAT_EQ(Job().Phases.Pr1(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(Job().Phases.Pr3(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(pp.PO_Direction(4, 1, 1, 1), V(6));                // (1,0,0): A
    EXPECT_FLOAT_EQ(pp.PO_Direction(4, 2, 1, 1), V(7) + V(8) + V(9));  // (0,1,1): B + C + D
    Expect_Next_Line(999);

    Start("po6.pcr", Scale_Width + Cell_Lines + Asym_Lines + "  6 0\n");
    Job().Patterns.Nor(1) = 2;
    Read_Phase_Pattern_Params(1);
    Expect_Error(-2, {"  Maximum 5 preferred orientation directions"});

    Start("po_neg.pcr", Scale_Width + Cell_Lines + Asym_Lines + "  -1 0\n");
    Job().Patterns.Nor(1) = 2;
    Read_Phase_Pattern_Params(1);
    // The line number counts titles too: six lines of Scale_Width, three of Cell_Lines and three
    // of Asym_Lines put the faulty line at 13.
    Expect_Error(100, {" Negative number of preferred orientation directions (naxes): -1",
                       " => Please check your input file at line:     13 !"});

    // March-Dollase: a vanishing Pref1 becomes 1.
    Start("po1.pcr", Scale_Width + Cell_Lines + "  0 0 0 0 0 0\n  0 0 0 0 0 0\n999\n");
    Job().Patterns.Nor(1) = 1;
    Read_Phase_Pattern_Params(1);
    EXPECT_FLOAT_EQ(V(12), 1.0f);
    Expect_Next_Line(999);
}

TEST(PhasePatternParams, PhaseShiftsAndSecondWavelength)
{
    // The phase shifts come before the widths of the second wavelength, each as a value line and a
    // codeword line. Nothing in the text marks them, so the two flags set below decide what is
    // read.
    Start("shift.pcr", Scale_Width + Cell_Lines + Asym_Lines + "  0.01 0.02 0.03\n  1 2 3\n  0.1 0.2 0.3\n  4 5 6\n999\n");
    Job().Phases.Ph_Shift(1, 1) = 1;
    Job().Patterns.Ratio_Negative(1) = 1;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    Expect_Slots({95, 96, 97}, {0.01f, 0.02f, 0.03f}, {1, 2, 3});
    Expect_Slots({43, 44, 45}, {0.1f, 0.2f, 0.3f}, {4, 5, 6});
    Expect_Next_Line(999);
}

// The lines read for hkl-dependent shifts (Sol = 1) by ModS.
TEST(PhasePatternParams, ShiftModels)
{
    struct Case {
        int mods;
        std::string lines;
        std::vector<int> slots;
    };
    // Terms fall into two groups, one starting at slot 64 and one at 70. Model 101 has the most, 6
    // + 15 = 21 in slots 64 to 84. Model -102 puts four in 64 to 67 and 5 + 4 in 70 to 78. A small
    // negative number such as -3 is a count of condition lines, each with its value and codeword
    // at the end.
    const Case cases[] = {
        {0, "", {}},
        {-3, "  1 0 0 2 0  0.01 11\n  0 1 0 2 1  0.02 21\n  0 0 1 1 0  0.03 31\n", {64, 65, 66}},
        {113, "  0.01\n  11\n  0.02 0.03\n  21 31\n", {64, 70, 71}},
        {-102, "  0.01 0.02 0.03 0.04\n  1 2 3 4\n  0.05 0.06 0.07 0.08 0.09\n  5 6 7 8 9\n"
               "  0.10 0.11 0.12 0.13\n  10 11 12 13\n",
         {64, 65, 66, 67, 70, 71, 72, 73, 74, 75, 76, 77, 78}},
        {101, "  1 2 3 4 5 6\n  1 2 3 4 5 6\n  7 8 9 10 11\n  7 8 9 10 11\n  12 13 14 15 16\n  12 13 14 15 16\n"
              "  17 18 19 20 21\n  17 18 19 20 21\n",
         {64, 69, 70, 74, 75, 79, 80, 84}},
        {108, "  1 2\n  1 2\n  3 4 5\n  3 4 5\n", {64, 65, 70, 71, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mods);
        // ModS is the fourth number of the line holding the three general shifts, so the reader
        // learns only there which lines follow.
        Start("sol.pcr", Scale_Width + Cell_Lines + Asym_Lines + "  0.1 0.2 0.3 " + std::to_string(c.mods) +
                             "\n  1 2 3\n" + c.lines + "999\n");
        Job().Phases.Sol(1) = 1;
        Read_Phase_Pattern_Params(1);
        Expect_No_Error();
        EXPECT_EQ(Job().Phase_Params.ModS(1), c.mods);
        Expect_Slots({38, 39, 40}, {0.1f, 0.2f, 0.3f}, {1, 2, 3});
        // The codewords in the case lines are all nonzero, so a zero here means that the reader
        // did not reach the slot.
        for (int s : c.slots) EXPECT_NE(C(s), 0.0f) << "slot " << s;
        Expect_Next_Line(999);
    }
    // The conditions of the second case are read again to look at their stored integers. The case
    // has to stay at index 1 of the table.
    Start("sol3.pcr", Scale_Width + Cell_Lines + Asym_Lines + "  0 0 0 -3\n  0 0 0\n" + cases[1].lines);
    Job().Phases.Sol(1) = 1;
    Read_Phase_Pattern_Params(1);
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    // Condition 2 is the line "0 1 0 2 1": components 1 and 2 are h and k, components 4 and 5 the
    // multiplier 2 and the remainder 1.
    EXPECT_EQ((std::vector<int>{pp.Shift_Condition(1, 2, 1), pp.Shift_Condition(2, 2, 1), pp.Shift_Condition(4, 2, 1),
                                pp.Shift_Condition(5, 2, 1)}),
              (std::vector<int>{0, 1, 2, 1}));
    Expect_Slots({64, 65, 66}, {0.01f, 0.02f, 0.03f}, {11, 21, 31});

    // An axial shift: the axis with its squared length in the constrained metric.
    Start("sol1.pcr", Scale_Width + Cell_Lines + Asym_Lines + "  0 0 0 1\n  0 0 0\n  0 0 1\n999\n");
    Job().Phases.Sol(1) = 1;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_FLOAT_EQ(Job().Phase_Params.Shift_Axis(3, 1), 1.0f);
    EXPECT_FLOAT_EQ(Job().Phase_Params.Shift_Axis(4, 1), V(8));
    Expect_Next_Line(999);

    // Eleven conditions exceed the limit. -101 gets the same message, although its neighbour -102
    // is a model with terms of its own.
    for (int mods : {-11, -101}) {
        Start("sol11.pcr", Scale_Width + Cell_Lines + Asym_Lines + "  0 0 0 " + std::to_string(mods) + "\n  0 0 0\n");
        Job().Phases.Sol(1) = 1;
        Read_Phase_Pattern_Params(1);
        Expect_Error(100, {" Too many shift conditions!"});
    }
}

// Size and strain lines by Str, Size_Model and Strain_Model: slots filled and lines consumed.
TEST(PhasePatternParams, SizeAndStrainModels)
{
    struct Case {
        const char* name;
        int str, size_model, strain_model, npr;
        int lines;            // value and code lines of six numbers each
        // The lists name mostly the first and last slot of each codeword line, which fixes where
        // every line begins and how many terms it takes.
        std::vector<int> filled;  // slots given codeword 7 by those lines
    };
    // Size terms start at slot 51. Strain terms start at 21 when Strain_Model is 0 and the scale
    // line supplies Str1 to Str3, and at 18 when a model replaces these. With five terms a line,
    // the six-line case fills 18 to 22, 23 to 27 and 28 to 32.
    const Case cases[] = {
        {"spherical harmonics 17", 0, 17, 0, 5, 2, {51, 56}},
        {"spherical harmonics 16", 0, 16, 0, 5, 4, {51, 56, 57, 59}},
        {"quadratic form 30", 0, 30, 0, 5, 2, {51, 56}},
        {"quadratic form Str 2", 2, 17, 1, 5, 2, {51, 56}},
        {"general strain", 1, 0, 0, 5, 4, {21, 26, 27, 32}},
        {"Laue class -1", 1, 0, 1, 5, 6, {18, 22, 23, 27, 28, 32}},
        {"harmonics -1", 4, 0, 1, 5, 4, {18, 22, 23, 27}},
        {"size before strain", -1, 0, 3, 5, 4, {51, 56, 18, 23}},
        {"five more terms", 0, 0, 9, 5, 2, {21, 25}},
        {"Str 3", 3, 0, 0, 5, 6, {51, 56, 21, 26, 27, 32}},
        {"Lorentzian strain", 1, 0, 13, 7, 2, {18, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string scale = "  0.5 0.3 0.1 0.01 0.02 0.03 " + std::to_string(c.strain_model) + "\n  0 0 0 0 0 0\n";
        std::string width = "  0.01 0.02 0.03 0 0 0 0 " + std::to_string(c.size_model) + "\n  0 0 0 0 0 0 0\n";
        std::string asym = c.npr == 7 ? "  0 0 0 0 0 0 0 0\n  0 0 0 0 0 0 0 0\n" : Asym_Lines;
        std::string lines;
        // Even lines hold values and odd ones codewords. The scale and width codewords are zero in
        // this test, so a 7 in a slot can come from these lines alone. Where the model has fewer
        // than six terms a line, the surplus numbers are ignored.
        for (int k = 0; k < c.lines; ++k) lines += k % 2 == 0 ? "  1 2 3 4 5 6\n" : "  7 7 7 7 7 7\n";
        // From profile 7 on, a strain model brings one more line with a value and its codeword for
        // slot 33.
        if (c.npr >= 7 && c.strain_model != 0) lines += "  0.33 8\n";
        Start("size.pcr", scale + width + Cell_Lines + asym + lines + "999\n");
        Job().Phases.Str(1) = c.str;
        Job().Phases.Npr(1, 1) = c.npr;
        Read_Phase_Pattern_Params(1);
        Expect_No_Error();
        for (int s : c.filled) EXPECT_FLOAT_EQ(C(s), 7.0f) << "slot " << s;
        if (c.npr >= 7 && c.strain_model != 0) Expect_Slots({33}, {0.33f}, {8});
        Expect_Next_Line(999);
    }
}

TEST(PhasePatternParams, StrainTermsKeepTheScaleLineWhereNoneIsRead)
{
    Start("str0.pcr", Scale_Width + Cell_Lines + Asym_Lines + "  1 2 3 4 5 6\n  0 0 0 0 0 0\n  7 8 9 10 11 12\n  0 0 0 0 0 0\n999\n");
    Job().Phases.Str(1) = 1;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    // The twelve values go to slots 21 to 32, so Str1 to Str3 in 18 to 20 keep both the numbers
    // and the codewords of the scale line.
    Expect_Slots({18, 19, 20, 21, 32}, {0.01f, 0.02f, 0.03f, 1, 12}, {41, 51, 61, 0, 0});
    Expect_Next_Line(999);

    // Str 4 with Strain-Model 1 reads four lines; the next line is the following reader's.
    const std::string scale = "  0.5 0.3 0.1 0.01 0.02 0.03 1\n  0 0 0 0 0 0\n";
    Start("str4.pcr", scale + Scale_Width.substr(Scale_Width.find("!  U")) + Cell_Lines + Asym_Lines +
                          "  1 2 3 4 5\n  0 0 0 0 0\n  6 7 8 9 10\n  0 0 0 0 0\n999\n");
    Job().Phases.Str(1) = 4;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    // Here the ten terms start at slot 18 and overwrite Str1 to Str3. Slot 28 staying at zero
    // shows that no third pair of lines was read.
    Expect_Slots({18, 22, 23, 27, 28}, {1, 5, 6, 10, 0}, {0, 0, 0, 0, 0});
    Expect_Next_Line(999);
}

TEST(PhasePatternParams, SelectiveSizeConditionsAndAxes)
{
    // Size model -2 announces two condition lines. Each ends with its own value and codeword, so
    // no separate codeword line follows.
    const std::string width = "  0.01 0.02 0.03 0 0 0 0 -2\n  0 0 0 0 0 0 0\n";
    const std::string conditions = "  1 0 0 0.0 0.0 0.0 2.0 0.0 0.05 41.0\n"
                                   "  0 0 1 1.0 0.0 0.0 2.0 0.0 0.06 51.0\n";
    Start("sizecond.pcr", Scale_Width.substr(0, Scale_Width.find("!  U")) + width + Cell_Lines + Asym_Lines + conditions +
                              "999\n");
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    EXPECT_EQ(pp.N_Size_Zero_Cond(1), 1);
    // The indices run component, condition, phase: this is the l of the second condition, "0 0 1".
    EXPECT_EQ(pp.Size_Condition_Int(3, 2, 1), 1);
    EXPECT_FLOAT_EQ(pp.Size_Condition_Real(4, 1, 1), 2.0f);
    Expect_Slots({51, 52}, {0.05f, 0.06f}, {41, 51});
    Expect_Next_Line(999);

    // A platelet axis (size model 1) and the axis of strain model 7, with their squared lengths.
    Start("axes.pcr", "  0.5 0.3 0.1 0 0 0 7\n  0 0 0 0 0 0\n  0.01 0.02 0.03 0 0 0 0 1\n  0 0 0 0 0 0 0\n" +
                          Cell_Lines + Asym_Lines + "  1 0 0\n  0 1 0\n999\n");
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    const Phase_Pattern_Params& axes = Job().Phase_Params;  // the model of the second job
    EXPECT_FLOAT_EQ(axes.Platelet_Vector(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(axes.Platelet_Vector(4, 1), V(6));
    EXPECT_FLOAT_EQ(axes.Strain_Axis(2, 1), 1.0f);
    EXPECT_FLOAT_EQ(axes.Strain_Axis(4, 1), V(7));
    Expect_Next_Line(999);
}

TEST(PhasePatternParams, FurtherParametersMoveTheSpecialReflections)
{
    // The reflection line has four integers, then five pairs of value and codeword.
    const std::string text = Scale_Width + Cell_Lines + Asym_Lines + "! TLS parameters:\n  Tors1 12.5 31.0\n  Tors2 -3.0 0.0\n"
                             "  1 1 0 0  0.01 11.0 0 0 0 0 0 0 0 0\n999\n";
    Start("rigid.pcr", text);
    Job().Phases.Jbt(1) = 4;
    Job().Phases.Furth(1) = 2;
    Job().Phases.Nsp_Ref(1, 1) = 1;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    EXPECT_EQ(pp.Furth_Label(1, 1).trimmed(), "Tors1");
    EXPECT_EQ(pp.Furth_Label(2, 1).trimmed(), "Tors2");
    // The base moves from 97 to 99 as the two further parameters take slots 98 and 99, so the
    // special reflection starts at 100. Code that computes reflection slots has to use the moved
    // base and not a fixed 98.
    Expect_Slots({98, 99, 100}, {12.5f, -3.0f, 0.01f}, {31.0f, 0.0f, 11.0f});
    EXPECT_EQ(pp.Phase_Par_Base(1), 99);
    Expect_Next_Line(999);

    Start("rigid_bad.pcr", Scale_Width + Cell_Lines + Asym_Lines);
    Job().Phases.Jbt(1) = 4;
    // A negative count is refused after the pattern block has been read, which is why the text
    // still holds a complete block.
    Job().Phases.Furth(1) = -2;
    Read_Phase_Pattern_Params(1);
    Expect_Error(100, {" Wrong number of further parameters for phase 1: Furth = -2"});
}

TEST(PhasePatternParams, SpecialReflectionsOfTwoPhasesInOnePattern)
{
    Start("special.pcr",
          "  2 0 0 0  0.01 11.0 0 0 0 0 0 0 0 0\n  1 1 1 0  0 0 0 0 0.03 21.0 0 0 0 0\n"
          "  2 2 0 1  0 0 0 0 0 0 0 0 0.05 31.0\n999\n");
    // Read_Special_Reflections is called directly, so the file starts with the reflection lines,
    // and the number of phases has to be raised before the first call sizes the table.
    Job_Model& job = Job();
    job.Flags.Nph = 2;
    job.Phases.Nsp_Ref(1, 1) = 2;
    job.Phases.Nsp_Ref(2, 1) = 1;
    const auto memory = job.Dimensions.Allocated_Memory;
    Read_Special_Reflections(1, 1);
    Read_Special_Reflections(2, 1);
    Expect_No_Error();
    const auto& hkl = job.Phase_Params.Special_Hkl;
    ASSERT_TRUE(hkl.allocated());
    EXPECT_EQ(hkl.extent(2), 200);
    // The table is allocated once for all phases and patterns: 16 bytes for each of 200
    // reflections in two phases and one pattern, 6400 bytes in all. The second call adds nothing
    // to the account.
    EXPECT_EQ(job.Dimensions.Allocated_Memory - memory, 16 * 200 * 2 * 1);
    EXPECT_EQ((std::vector<int>{hkl(1, 1, 1, 1), hkl(2, 1, 1, 1), hkl(3, 1, 1, 1), hkl(4, 1, 1, 1)}),
              (std::vector<int>{2, 0, 0, 0}));
    // In this table reflections are counted within their phase, so phase 2 starts again at 1,
    // although its parameter slots go on after those of phase 1.
    EXPECT_EQ(hkl(4, 1, 2, 1), 1);
    Expect_Slots({98, 99, 100, 101, 102}, {0.01f, 0, 0, 0, 0}, {11.0f, 0, 0, 0, 0});
    // Each reflection has five slots, so the second one covers 103 to 107, and its third value,
    // 0.03, lands in 105.
    Expect_Slots({103, 105, 107}, {0, 0.03f, 0}, {0, 21.0f, 0});
    // Phase 2's reflection comes after the two of phase 1: slots 108 to 112 of phase 2.
    Expect_Slots({107, 108, 112}, {0, 0, 0.05f}, {0, 0, 31.0f}, 1, 2);
    Expect_Next_Line(999);

    Start("special_bad.pcr", "");
    // At five slots each, 400 reflections would need 2000 slots. The count is refused before
    // anything is read or allocated, so an empty file is enough.
    Job().Phases.Nsp_Ref(1, 1) = 400;
    Read_Special_Reflections(1, 1);
    Expect_Error(100, {" Wrong number of special reflections for phase 1 in pattern 1: Nsp_Ref = 400, beyond the "
                       "parameter slots of the phase"});
    EXPECT_FALSE(Job().Phase_Params.Special_Hkl.allocated());
}

TEST(PhasePatternParams, BlocksOnlyForContributingPatterns)
{
    const std::string block = Scale_Width + Cell_Lines + Asym_Lines;
    std::string second = block;
    // The search text includes the two blanks and the following 0.3 to hit the scale factor, and
    // only its three characters are replaced. The blocks then differ in one number, which tells
    // which pattern received which.
    second.replace(second.find("0.5  0.3"), 3, "0.7");
    // Three patterns but two blocks: pattern 2 does not contribute, so the second block has to go
    // to pattern 3 and not to 2.
    Start("three.pcr", block + second + "999\n", 3);
    Job().Phases.Contributes(1, 2) = 0;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_FLOAT_EQ(V(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(V(1, 2), 0.0f);
    EXPECT_FLOAT_EQ(V(1, 3), 0.7f);
    EXPECT_TRUE(Job().Phase_Params.Cell_Info(1).trimmed() == "#Cell from a test");
    Expect_Next_Line(999);
}

TEST(PhasePatternParams, ReflectionFileCell)
{
    struct Case {
        const char* second_line;
        float a;
    };
    // The differences are summed over the cell: 3 · 0.069 = 0.207 is tolerated, while 3 · 1.569 =
    // 4.707 makes the file's cell replace the one just read.
    const Case cases[] = {
        {"CELL: 5.50 5.50 5.50 90 90 90", 5.431f},  // differs by 0.207 in all: kept
        {"CELL: 7.0 7.0 7.0 90 90 90", 7.0f},       // by 4.707: the file's cell
        {"CELL:7.0 7.0 7.0 90 90 90", 7.0f},        // numbers straight after the colon
        {"no cell here", 5.431f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second_line);
        const std::string hkl = Temp_Path("phase1.hkl");
        // The same path is rewritten for each case. Opening it for output truncates it, and the
        // temporary stream closes it before the reader looks inside.
        std::ofstream(hkl) << "Reflections of phase 1\n" << c.second_line << "\n  1 0 0 12.0\n";
        Start("hklcell.pcr", Scale_Width + "  5.431 5.431 5.431 90 90 90\n  1 0 0 0 0 0\n" + Asym_Lines + "999\n", 1,
              "F m -3 m");
        Job().Phases.Jbt(1) = 3;
        Job().Phases.Hkl_File(1, 1) = hkl;
        Read_Phase_Pattern_Params(1);
        Expect_No_Error();
        EXPECT_FLOAT_EQ(Job().Phase_Params.Cell_Pattern(1, 1, 1), c.a);
        // The metric has to follow the cell finally chosen: for 7.0 it is 1/49, not the value for
        // the 5.431 of the control file.
        EXPECT_FLOAT_EQ(V(6), 1.0f / (c.a * c.a));
        Expect_Next_Line(999);
    }

    // A cell written there holds as the control file's: its values are not passed over.
    const std::pair<std::string, std::string> refused[] = {
        {"CELL: 7.0 7.0", ": \"7.0 7.0\" ends before item 3 (c)"},
        {"CELL: 7.0 NaN 7.0 90 90 90", ", item 2 (b): \"NaN\" is not a finite number"},
        {"CELL: 7.0 7.0 7.0 90 90 190", ", item 6 (gamma): \"190\" is outside its range above 0 and at most 180"},
    };
    for (const auto& [second, why] : refused) {
        SCOPED_TRACE(second);
        const std::string hkl = Temp_Path("phase1.hkl");
        std::ofstream(hkl) << "Reflections of phase 1\n" << second << "\n  1 0 0 12.0\n";
        Start("hklcell.pcr", Scale_Width + "  5.431 5.431 5.431 90 90 90\n  1 0 0 0 0 0\n" + Asym_Lines + "999\n", 1,
              "F m -3 m");
        Job().Phases.Jbt(1) = 3;
        Job().Phases.Hkl_File(1, 1) = hkl;
        Read_Phase_Pattern_Params(1);
        Expect_Error(100, {" => The cell on the second line of the reflection file of phase 1 cannot be read",
                           " " + hkl + ", line 2" + why});
    }

    // The text ends with the cell codewords because the reflection file is opened at that point,
    // before the asymmetry lines are needed.
    Start("hklmissing.pcr", Scale_Width + "  5.431 5.431 5.431 90 90 90\n  1 0 0 0 0 0\n");
    Job().Phases.Jbt(1) = 3;
    Job().Phases.Hkl_File(1, 1) = Temp_Path("none.hkl");
    Read_Phase_Pattern_Params(1);
    Expect_Error(100, {" => Error opening the file " + Temp_Path("none.hkl") + " when checking cell parameters"});
}

TEST(PhasePatternParams, CubicCellMetric)
{
    // The cell contradicts the cubic group on purpose. Edge a is taken for all three, so A = B = C
    // = 1/16 = 0.0625, and its codeword 1 is copied to B and C. The codeword given for alpha is
    // dropped.
    Start("cubic.pcr", Scale_Width + "  4.0 4.1 3.9 91 89 90\n  1 0 0 1 0 0\n" + Asym_Lines + "999\n", 1, "P m -3 m");
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    const float metric[6] = {0.0625f, 0.0625f, 0.0625f, 0, 0, 0};
    const float codes[6] = {1, 1, 1, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(V(6 + k), metric[k], 1e-9) << "slot " << 6 + k;  // cos 90 in single precision
        EXPECT_FLOAT_EQ(C(6 + k), codes[k]);
    }
    Expect_Next_Line(999);
}

TEST(PhasePatternParams, MagneticPhaseWithAHexagonalCellTurnsLaueTen)
{
    // The cell has a hexagonal shape in P 1 both times. What decides is the codeword of gamma: if
    // nonzero, the Laue class changes from 1 to 10; if zero, the cell is left triclinic.
    for (float gamma_code : {1.0f, 0.0f}) {
        SCOPED_TRACE(gamma_code);
        std::string cell = "  4.0 4.0 6.0 90 90 120\n  0 0 0 0 0 " + std::to_string(gamma_code) + "\n";
        std::string block = Scale_Width + cell + Asym_Lines;
        // The second pattern is slightly off hexagonal, with b = 4.1 and gamma = 118. The class is
        // changed while the first block is read, so the new constraints already apply here, and b
        // also takes over the codeword 1 of a.
        std::string second = Scale_Width + "  4.0 4.1 6.0 90 90 118\n  1 2 3 4 5 6\n" + Asym_Lines;
        Start("maglaue.pcr", block + second + "999\n", 2, "P 1");
        Job().Phases.Jbt(1) = 1;
        ASSERT_EQ(Job().Phases.Laue(1), 1);
        Read_Phase_Pattern_Params(1);
        Expect_No_Error();
        const Phase_Pattern_Params& pp = Job().Phase_Params;
        if (gamma_code > 0.5f) {
            EXPECT_EQ(Job().Phases.Laue(1), 10);
            EXPECT_FLOAT_EQ(pp.Cell_Pattern(2, 1, 2), 4.0f);   // b = a in the second pattern
            EXPECT_FLOAT_EQ(pp.Cell_Pattern(6, 1, 2), 120.0f);
            EXPECT_FLOAT_EQ(C(7, 2), 1.0f);
        } else {
            EXPECT_EQ(Job().Phases.Laue(1), 1);
            EXPECT_FLOAT_EQ(pp.Cell_Pattern(2, 1, 2), 4.1f);
        }
        Expect_Next_Line(999);
    }
}

// Propagation vectors after the pattern blocks, with the chirality lines of magnetic phases.
TEST(PhasePatternParams, PropagationVectors)
{
    const std::string block = Scale_Width + Cell_Lines + Asym_Lines;
    // Nvk holds the number of vectors and Nvk_Negative whether it was given with a minus sign. The
    // lambda repeats the block once per pattern, so it suits cases in which every pattern
    // contributes.
    auto start = [&](const std::string& name, const std::string& after, int jbt, int nvk, const char* negative,
                     int patterns = 1) {
        std::string text = block;
        for (int m = 2; m <= patterns; ++m) text += block;
        Start(name, text + "! Propagation vectors:\n" + after, patterns);
        Job_Model& job = Job();
        job.Phases.Jbt(1) = jbt;
        job.Phases.Nvk(1) = nvk;
        job.Phases.Nvk_Negative(1) = negative;
    };

    // Twice (0, 0, 0.5) is a reciprocal lattice vector, so k and -k are equivalent and a single
    // vector is enough. The magnetic phase also has its Irf changed from 0 to -1.
    start("k_half.pcr", "  0 0 0.5\n  0 0 0\n999\n", 1, 1, "N");
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_FLOAT_EQ(Job().Phases.Kvec(1, 1, 3), 0.5f);
    EXPECT_FALSE(Job().Phases.K_Not_Equivalent(1));
    EXPECT_EQ(Job().Phases.Irf(1, 1), -1);
    Expect_Next_Line(999);

    start("k_single.pcr", "  0.1 0 0\n  11 0 0\n", 1, 1, "N");
    Read_Phase_Pattern_Params(1);
    Expect_Error(-2, {"  K is not equivalent to -K and you have provided only a single vector: put Nvk=-1!"});
    // The codeword line is consumed before the equivalence of k and -k is tested, whereas Irf is
    // still untouched when the error stops the reader.
    EXPECT_FLOAT_EQ(Job().Phases.Kvec_Code(1, 1, 1), 11.0f);
    EXPECT_EQ(Job().Phases.Irf(1, 1), 0);

    // Nvk given as -1; pattern 2 takes no block but a chiral fraction.
    Start("k_chiral.pcr", block + "! Propagation vectors:\n  0.1 0 0\n  0 0 0\n! Chiral fraction + code\n  0.5 0.0\n"
                          "  0.5 31.0\n999\n", 2);
    Job().Phases.Contributes(1, 2) = 0;
    Job().Phases.Jbt(1) = -1;
    Job().Phases.Nvk(1) = 1;
    Job().Phases.Nvk_Negative(1) = "Y";
    Job().Phases.Irf(1, 2) = 2;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_TRUE(Job().Phases.K_Not_Equivalent(1));
    Expect_Slots({39}, {0.5f}, {0.0f}, 1);
    Expect_Slots({39}, {0.5f}, {31.0f}, 2);
    EXPECT_EQ(Job().Phases.Irf(1, 1), -1);
    EXPECT_EQ(Job().Phases.Irf(1, 2), 2);
    Expect_Next_Line(999);

    // With Nvk negative the reader must look at the next line to learn whether a chirality title
    // follows. Here it does not, so the line has to be given back and the line count with it.
    start("k_probe.pcr", "  0.1 0 0\n  0 0 0\n  999\n", 1, 1, "Y");
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_FALSE(Job().Phases.K_Not_Equivalent(1));
    const int line = Pcr_Line_Number();
    Expect_Next_Line(999);  // the probed line is read again
    EXPECT_EQ(Pcr_Line_Number(), line + 1);

    // The end of the file at the probe simply means that there are no chirality lines; it must not
    // be reported as a reading error.
    start("k_end.pcr", "  0.1 0 0\n  0 0 0\n", 1, 1, "Y");
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_FALSE(Job().Phases.K_Not_Equivalent(1));
    EXPECT_EQ(Job().Phases.Irf(1, 1), -1);

    // For a nuclear phase a single vector not equivalent to its negative is accepted, and Irf
    // keeps its value.
    start("k_nuclear.pcr", "  0.1 0 0\n  0 0 0\n999\n", 0, 1, "N");
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_EQ(Job().Phases.Irf(1, 1), 0);
    Expect_Next_Line(999);

    start("k_two.pcr", "  0 0 0.5\n  0 0 0\n  0.5 0.5 0\n  0 0 0\n999\n", 1, 2, "N");
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_FALSE(Job().Phases.K_Not_Equivalent(1));
    Expect_Next_Line(999);

    // The count is checked before any vector is read, so no vector lines are needed.
    start("k_many.pcr", "", 1, 385, "N");
    Read_Phase_Pattern_Params(1);
    Expect_Error(100, {" Too many propagation vectors for phase 1: Nvk = 385 (at most 384)"});
}

// The debug copy holds every line once, the probed line too.
TEST(PhasePatternParams, ProbedLinesReachTheDebugCopyOnce)
{
    // The first title is accepted as the chirality section, the second is rejected and read again
    // by the following reader. In both cases the line passes through the reading code in a
    // different way but may be copied only once.
    for (const std::string probe : {"! Chiral fraction + code\n  0.5 0.0\n", "! Next section\n"}) {
        SCOPED_TRACE(probe);
        Start("k_debug.pcr", "  0.1 0 0\n  0 0 0\n" + probe + "999\n");
        Job_Model& job = Job();
        // Without a contributing pattern no block is read, and the file can start with the
        // propagation vector.
        job.Phases.Contributes(1, 1) = 0;
        job.Phases.Jbt(1) = 1;
        job.Phases.Nvk(1) = 1;
        job.Phases.Nvk_Negative(1) = "Y";
        const std::string copy = Temp_Path("k_debug.lst");
        ASSERT_EQ(io::Open_Unit(111, copy, {io::Open_Status::Replace, io::Open_Action::Write}), 0);
        job.Flags.Pcr_Debug = true;
        job.Flags.Debug_Unit = 111;
        Read_Phase_Pattern_Params(1);
        Expect_No_Error();
        Expect_Next_Line(999);
        // The unit has to be closed before the copy is opened for reading, so that buffered lines
        // are in the file.
        io::Close_Unit(111);
        std::ifstream in(copy);
        std::string line;
        int probed = 0, lines = 0;
        while (std::getline(in, line)) {
            ++lines;
            probed += line == halvane::text::Trimmed(probe.substr(0, probe.find('\n')));
        }
        EXPECT_EQ(probed, 1);
        // One line in the copy for each line counted rules out both lost and doubled lines, for
        // the probe as well as for all the others.
        EXPECT_EQ(lines, Pcr_Line_Number());
    }
}

TEST(PhasePatternParams, NoBlockStillReadsTheVectors)
{
    // Propagation vectors belong to the phase and not to a pattern, so they are read even when the
    // loop over the patterns finds nothing to do.
    Start("nothing.pcr", "  0 0 0.5\n  0 0 0\n999\n");
    Job().Phases.Contributes(1, 1) = 0;
    Job().Phases.Nvk(1) = 1;
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_FLOAT_EQ(Job().Phases.Kvec(1, 1, 3), 0.5f);
    Expect_Next_Line(999);
}

TEST(PhasePatternParams, ReadingErrorsNameTheLine)
{
    // "1.5" is not an integer: the strain model on line 2.
    Start("bad_int.pcr", "! Scale ...\n  0.5 0.3 0.1 0 0 0 1.5\n");
    Read_Phase_Pattern_Params(1);
    const Job_Error& e = Job().Error;
    EXPECT_GT(e.Read_Error_Code, 0);
    ASSERT_GE(e.N_Error_Lines, 1);
    EXPECT_EQ(e.Error_Lines(e.N_Error_Lines).trimmed(), " => Please check your input file at line:      2 !");

    // A truncated block: the cell code line is missing.
    Start("short.pcr", Scale_Width + "  5 6 7 90 100 90\n");
    Read_Phase_Pattern_Params(1);
    Expect_Error(-1, {" => Non FATAL End of file !,  logical unit:    1"});

    // "1.0D-3" is a real.
    Start("dexp.pcr", "  1.0D-3 0 0 0 0 0 0\n" + Scale_Width.substr(Scale_Width.find("  11.0")) + Cell_Lines + Asym_Lines);
    Read_Phase_Pattern_Params(1);
    Expect_No_Error();
    EXPECT_FLOAT_EQ(V(1), 1.0e-3f);
}

}  // namespace
