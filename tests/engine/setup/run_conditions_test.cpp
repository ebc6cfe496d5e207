// The run-conditions lines of the set-up: data files, pattern opening blocks, job kinds,
// profile descriptions, output options and cycle settings, for hand-made jobs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "refinement/engine/setup/run_conditions.h"
#include "refinement/engine/setup/setup_run.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Error_Lines;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// Removes blanks only, not tabs or other white space. The empty() test comes first because back()
// on an empty string is undefined; a line of blanks alone becomes an empty string.
std::string Right_Trim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

Lines Trimmed_Lines(const std::string& text)
{
    // Splitting comes before trimming, so a padded blank record stays in the result as an empty
    // line. Tests that use this helper say nothing about record length.
    Lines v = Split_Lines(text);
    for (std::string& l : v) l = Right_Trim(l);
    return v;
}

// A 132-character line with texts placed from the given 0-based columns.
std::string Placed(std::initializer_list<std::pair<std::size_t, std::string>> parts, std::size_t length = 132)
{
    std::string l(length, ' ');
    // Each replace removes as many characters as it inserts, so the line keeps its length as long
    // as the text fits before the end. Parts are placed in order, and a later one overwrites an
    // earlier one where they overlap.
    for (const auto& [col, t] : parts) l.replace(col, t.size(), t);
    return l;
}

TEST(RunConditions, DataFileLinesAndTitle)
{
    Job_Model& m = Setup_Job(3);
    m.Patterns.Data_File_Ext(2) = ".dat";
    // The label takes columns 0-18, so the name would run to column 43. The contribution text
    // starts at column 39, which leaves the first 20 characters of the name and covers the last
    // five.
    m.Patterns.Data_File_Name(3) = "a_rather_long_file_name_x";  // 25 characters: the tab writes over it
    // Only the first pattern gets its own weight. The other two show the 0.3333 that the set-up
    // gives each of three patterns.
    m.Flags.W_PAT(1) = 0.5f;
    m.Flags.Title = "COMM Title proper";
    Run_Capture c;
    List_Data_Files();
    const Lines expected = {
        Placed({{0, " => DAT file code: job1"}, {39, " -> Relative contribution: 0.5000"}}),
        Placed({{0, " => DAT file code: job2.dat"}, {39, " -> Relative contribution: 0.3333"}}),
        Placed({{0, " => DAT file code: a_rather_long_file_name_x"}, {39, " -> Relative contribution: 0.3333"}}),
    };
    EXPECT_EQ(Split_Lines(c.listing.text()), expected);
    // The summary repeats the file lines and adds the title, without its leading COMM. The listing
    // does not get the title here.
    Lines summary = expected;
    summary.push_back(" => Title: Title proper");
    EXPECT_EQ(Split_Lines(c.summary.text()), summary);
}

TEST(RunConditions, TitleWithoutComm)
{
    Job_Model& m = Setup_Job();
    m.Flags.Title = "Comm is not COMM";
    // The marker is matched with its case, so "Comm" stays part of the title. Comparing the first
    // 16 characters leaves out whatever follows the text.
    EXPECT_EQ(std::string(Title_Proper()).substr(0, 16), "Comm is not COMM");
    m.Flags.Title = "COMM";
    // A title with nothing after the marker still comes back 146 characters long, so the absence
    // of a title cannot be tested with empty().
    EXPECT_EQ(Title_Proper().size(), 146u);
}

TEST(RunConditions, JobKindLines)
{
    // Job gives the radiation: 0 is X-ray, 1 and -1 neutron, 4 and -4 electron, while 2 and -2
    // print nothing here. A non-zero Cry selects the integrated-intensity wording; for X-rays and
    // neutrons Int does so as well.
    struct Case {
        int job, uni, cry;
        bool integrated;
        Lines lines;  // the same lines go to the listing and the summary
        int xray_flag;
    };
    const std::string refine_x = " => Global Refinement of X-ray powder diffraction data";
    const std::string int_x = " => Refinement/Calculation of X-ray integrated intensity data (Laue or Monochromatic)";
    const std::string refine_n = " => Global Refinement of neutron powder data";
    const std::string int_n =
        " => Refinement/Calculation of Neutron integrated intensity(Laue or monochromatic) data or Flipping Ratios";
    const std::string refine_e = " => Global Refinement of Electron diffraction data";
    const std::string int_e = " => Refinement/Calculation of Electron Diffraction integrated intensity data";
    const Case cases[] = {
        {0, 0, 0, false, {refine_x}, 1},
        {0, 2, 0, false, {refine_x, " => Energy Dispersive X-ray data"}, 1},
        {0, 0, 1, false, {int_x}, 1},
        {0, 0, 0, true, {int_x}, 1},
        {1, 0, 0, false, {refine_n}, 0},
        {1, 0, 0, true, {int_n}, 0},
        {-1, 1, 0, false, {refine_n, " => Neutron Time-Of-Flight data"}, 0},
        {4, 0, 0, true, {refine_e}, 0},  // Int is not consulted for electrons
        {4, 0, 2, false, {int_e}, 0},
        {-4, 0, 0, false, {refine_e, " => Calculation of Electron Diffraction structure factors"}, 0},
        {-2, 0, 0, false, {}, 0},
        {2, 0, 0, false, {}, 0},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        m.Patterns.Job(1) = k.job;
        m.Patterns.Uni(1) = k.uni;
        m.Flags.Cry = k.cry;
        m.Patterns.Int(1) = k.integrated;
        Run_Capture c;
        List_Job_Kind(1);
        EXPECT_EQ(Trimmed_Lines(c.listing.text()), k.lines) << k.job << " " << k.cry;
        EXPECT_EQ(Trimmed_Lines(c.summary.text()), k.lines) << k.job << " " << k.cry;
        // The flag is set as a side effect of printing, and List_Geometry_And_Abscissa uses it
        // later. In this table it is 1 for Job 0 alone, so pattern calculation with X-rays, Job 2,
        // leaves it at 0.
        EXPECT_EQ(m.Patterns.Xray_Data_Flag(1), k.xray_flag);
    }
}

TEST(RunConditions, JobKindLineIsA132CharacterRecordAndCorrectionsLineFollows)
{
    Job_Model& m = Setup_Job();
    m.Patterns.Cor(1) = 1;
    Run_Capture c;
    List_Job_Kind(1);
    const Lines lines = Split_Lines(c.listing.text());
    ASSERT_EQ(lines.size(), 2u);
    // The length is checked on the untrimmed line, because the table test above compares trimmed
    // text. The corrections line that follows is not padded.
    EXPECT_EQ(lines[0].size(), 132u);
    EXPECT_EQ(lines[1], " => Intensities corrections in file *.cor");
}

TEST(RunConditions, GeometryAndAbscissaLines)
{
    // Listing and summary have separate expectations because the "Pattern calculation" lines go to
    // the listing alone. Ilo chooses the geometry text for X-ray jobs and has no text for 4. Uni 1
    // to 4 each name an abscissa, and Uni 0 prints none.
    struct Case {
        int job, ilo, uni;
        Lines listing, summary;
    };
    const Case cases[] = {
        {0, 0, 0, {"    Bragg-Brentano(X-rays) or Debye-Scherrer geometry(Neutrons)"},
         {"    Bragg-Brentano(X-rays) or Debye-Scherrer geometry(Neutrons)"}},
        {0, -1, 0, {"    Lorentz-Polarisation not applied: profile LP-corrected"},
         {"    Lorentz-Polarisation not applied: profile LP-corrected"}},
        {0, 1, 0, {"    Flat plate with PSD"}, {"    Flat plate with PSD"}},
        {0, 2, 0, {"    Transmission Geometry (Flat Sample)"}, {"    Transmission Geometry (Flat Sample)"}},
        {0, -2, 0, {"    Debye-Scherrer Geometry (X-rays)"}, {"    Debye-Scherrer Geometry (X-rays)"}},
        {0, 3, 0, {"    Synchrotron Debye-Scherrer Geometry"}, {"    Synchrotron Debye-Scherrer Geometry"}},
        {0, 4, 0, {}, {}},
        {2, 0, 0,
         {" => Pattern calculation, X-ray", "    Bragg-Brentano(X-rays) or Debye-Scherrer geometry(Neutrons)"},
         {"    Bragg-Brentano(X-rays) or Debye-Scherrer geometry(Neutrons)"}},
        {1, 3, 0, {}, {}},  // neutrons: no geometry line
        {-1, 0, 1, {" => Abcisa variable is T.O.F. in microsecs"}, {" => Abcisa variable is T.O.F. in microsecs"}},
        {1, 0, 2, {" => Abcisa variable is Energy in Kev"}, {" => Abcisa variable is Energy in Kev"}},
        {1, 0, 3, {" => Abcisa variable is Q in recipr. Angstr"}, {" => Abcisa variable is Q in recipr. Angstr"}},
        {1, 0, 4, {" => Abcisa variable is S in recipr. Angstr"}, {" => Abcisa variable is S in recipr. Angstr"}},
        {3, 0, 0, {" => Pattern calculation, Neutrons"}, {}},
        {-3, 0, 0, {" => Pattern calculation, Neutrons"}, {}},
        {-2, 0, 0, {}, {}},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        m.Patterns.Job(1) = k.job;
        m.Patterns.Ilo(1) = k.ilo;
        m.Patterns.Uni(1) = k.uni;
        // List_Job_Kind is not called here, so its effect on the flag is set by hand. For Job 2
        // the flag is 0 and the geometry line is still expected, so that line cannot depend on the
        // flag alone.
        m.Patterns.Xray_Data_Flag(1) = k.job == 0 ? 1 : 0;  // as the job-kind line left it
        Run_Capture c;
        List_Geometry_And_Abscissa(1);
        EXPECT_EQ(Split_Lines(c.listing.text()), k.listing) << k.job << " " << k.ilo << " " << k.uni;
        EXPECT_EQ(Split_Lines(c.summary.text()), k.summary) << k.job << " " << k.ilo << " " << k.uni;
        EXPECT_FALSE(Setup_Failed());
    }
}

TEST(RunConditions, InvalidJobIsRefusedAfterItsLinesOnlyWhenCryIsZero)
{
    Job_Model& m = Setup_Job();
    m.Patterns.Job(1) = 5;
    // Time-of-flight gives the pattern an abscissa line, which shows that the refusal comes after
    // the lines have been printed and not before them.
    m.Patterns.Uni(1) = 1;
    {
        // The inner block ends this capture before the second one begins, so the two runs do not
        // share any text.
        Run_Capture c;
        List_Pattern_Opening(1);
        EXPECT_EQ(Split_Lines(c.listing.text()),
                  (Lines{"", " ==> CONDITIONS OF THIS RUN FOR PATTERN No.:  1", "",
                         " => Abcisa variable is T.O.F. in microsecs"}));
        EXPECT_EQ(m.Error.Read_Error_Code, 100);
        EXPECT_EQ(Setup_Error_Lines(), (Lines{" Invalid JOBTYP", " => Job =     5 -> Pattern#  1"}));
    }
    // The set-up must also clear the failure left by the first half, or the final check could not
    // pass. With Cry at 1 the same Job 5 is accepted.
    Job_Model& s = Setup_Job();
    s.Patterns.Job(1) = 5;
    s.Flags.Cry = 1;
    Run_Capture c;
    List_Pattern_Opening(1);
    EXPECT_FALSE(Setup_Failed());
}

TEST(RunConditions, PatternOpeningBlock)
{
    Job_Model& m = Setup_Job();
    m.Patterns.Nex(1) = 2;
    // The sign of Nsc does not reach the listing: -3 is printed as 3 scattering factors.
    m.Patterns.Nsc(1) = -3;
    Run_Capture c;
    List_Pattern_Opening(1);
    const Lines listing = Trimmed_Lines(c.listing.text());
    // This is the full order of the opening block: heading, job kind, geometry, title, counts,
    // weights, asymmetry, background and profile function. The profile description comes last, and
    // its text is that of function 5, the default of the set-up.
    const Lines expected = {"",
                            " ==> CONDITIONS OF THIS RUN FOR PATTERN No.:  1",
                            "",
                            " => Global Refinement of X-ray powder diffraction data",
                            "    Bragg-Brentano(X-rays) or Debye-Scherrer geometry(Neutrons)",
                            " => Title:A hand-made job",
                            "",
                            " => Number of phases:    1",
                            " => Number of excluded regions:    2",
                            " => Number of scattering factors supplied:    3",
                            " => Conventional weights: w=1.0/Variance(yobs)",
                            " => Asymmetry correction as in J.Appl.Cryst. 26,128(1993)",
                            " => Background refined by polynomial function",
                            " => The    5th default profile function was selected",
                            " => Pseudo-Voigt function (ETA variable)",
                            "                 X-parameter correspond to: ETA=ETA0+X*2theta",
                            "                       pV(x)= ETA*L(x)+(1-ETA)*G(x)"};
    EXPECT_EQ(listing, expected);
    // The summary is a subset in the same order. Title, counts, weights, asymmetry, background and
    // the description of the function stay in the listing.
    EXPECT_EQ(Trimmed_Lines(c.summary.text()),
              (Lines{"", " ==> CONDITIONS OF THIS RUN FOR PATTERN No.:  1", "",
                     " => Global Refinement of X-ray powder diffraction data",
                     "    Bragg-Brentano(X-rays) or Debye-Scherrer geometry(Neutrons)",
                     " => The    5th default profile function was selected"}));
}

TEST(RunConditions, PatternOpeningOfSearchesAndIntegratedPatterns)
{
    {
        Job_Model& m = Setup_Job();
        // With Cry non-zero the block stops after the job kind and the corrections line: no
        // geometry, title or counts.
        m.Flags.Cry = 2;
        m.Patterns.Cor(1) = 2;
        Run_Capture c;
        List_Pattern_Opening(1);
        EXPECT_EQ(Trimmed_Lines(c.listing.text()),
                  (Lines{"", " ==> CONDITIONS OF THIS RUN FOR PATTERN No.:  1", "",
                         " => Refinement/Calculation of X-ray integrated intensity data (Laue or Monochromatic)",
                         " => Intensities corrections in file *.cor"}));
    }
    Job_Model& m = Setup_Job();
    m.Patterns.Int(1) = true;
    Run_Capture c;
    List_Pattern_Opening(1);
    const Lines listing = Trimmed_Lines(c.listing.text());
    // An integrated pattern keeps the geometry, title and counts but ends at the weights line.
    // Eleven lines put the scattering factors at index 9 and the weights at index 10, so the
    // asymmetry, background and profile lines are absent.
    ASSERT_EQ(listing.size(), 11u);
    EXPECT_EQ(listing[9], " => Number of scattering factors supplied:    0");
    EXPECT_EQ(listing.back(), " => Conventional weights: w=1.0/Variance(yobs)");  // no asymmetry line
}

TEST(RunConditions, ProfileDescriptionOfTchWithItsReferences)
{
    Job_Model& m = Setup_Job();
    m.Patterns.Npr(1) = 7;
    // Quad_Ready is a global that an earlier test may have left true. Clearing it first means that
    // the check below can pass only if this call prepares the quadrature.
    Quad_Ready = false;
    Run_Capture c;
    List_Profile_Function(1);
    const Lines expected = {
        " => T-C-H Pseudo-Voigt function ",
        "    This function is convoluted with asymmetry due to axial ",
        "    divergence as formulated by: ",
        "    B. van Laar and W.B. Yelon, J. Appl. Cryst. 17, 47(1984).",
        "    and using the method of:",
        "    L.W. Finger, D.E. Cox and A.P. Jephcoat, J. Appl. Cryst. 27, 892 (1994).",
        "    The asymmetry code was adapted from the routine PROFVAL of",
        "    L.W. Finger, J. Appl. Cryst. 31, 111 (1998).",
        "",
    };
    // The text is compared untrimmed, so the blanks that end some lines are part of the
    // expectation, and so is the empty line that closes the description.
    EXPECT_EQ(Split_Lines(c.listing.text()), expected);
    EXPECT_TRUE(m.Flags.Asymmetry_Quadrature_Ready);
    EXPECT_TRUE(Quad_Ready);
    EXPECT_EQ(c.summary.text(), "");
}

TEST(RunConditions, ProfileDescriptionsByFunction)
{
    // Describes a text by its line count, its first line and whether it ends with an empty line,
    // without repeating it whole. Function 7 depends on Uni: nine lines with references for Uni 0,
    // three for Uni 1. Functions 7 and 12 are the ones here that prepare the asymmetry quadrature.
    struct Case {
        int npr, uni;
        std::size_t lines;
        std::string first;
        bool empty_last, quadrature;
    };
    const Case cases[] = {
        {0, 0, 0, "", false, false},
        {2, 0, 0, "", false, false},
        {3, 0, 0, "", false, false},
        {4, 0, 4, " => Tripled pseudo-Voigt function (ETA unique)", false, false},
        {5, 0, 3, " => Pseudo-Voigt function (ETA variable)", false, false},
        {6, 0, 3, " => Normalized Pearson VII (m exponent variable)", false, false},
        {7, 0, 9, " => T-C-H Pseudo-Voigt function ", true, true},
        {7, 1, 3, " => T-C-H Pseudo-Voigt function for Time-of-flight", true, true},
        {8, 0, 1, " => Numerical profile provided by user in file GLOBAL.SHP", false, false},
        {9, 1, 4, " => T.O.F Profile Function #1 ", false, false},
        {10, 1, 4, " => T.O.F Profile Function #1 ", false, false},
        {11, 0, 6, " => Split pseudo-Voigt function ", false, false},
        {12, 0, 11, " => Pseudo-Voigt function (ETA variable)", true, true},
        {13, 1, 3, " => T.O.F Profile Function #3 ", false, false},
        {14, 0, 0, "", false, false},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        m.Patterns.Npr(1) = k.npr;
        m.Patterns.Uni(1) = k.uni;
        Run_Capture c;
        List_Profile_Function(1);
        const Lines lines = Split_Lines(c.listing.text());
        // A wrong count must end the test, since front() and back() below need a line to exist.
        ASSERT_EQ(lines.size(), k.lines) << k.npr;
        // Functions without a description, such as 0 and 14, have no lines to look at, so their
        // quadrature flag is not checked either.
        if (k.lines == 0) continue;
        EXPECT_EQ(lines.front(), k.first) << k.npr;
        EXPECT_EQ(lines.back().empty(), k.empty_last) << k.npr;
        EXPECT_EQ(static_cast<bool>(m.Flags.Asymmetry_Quadrature_Ready), k.quadrature) << k.npr;
    }
}

TEST(RunConditions, NoProfileDescriptionForSearchesOrIntegratedPatterns)
{
    // Each variant sets one condition alone, so either Cry or Int must be enough to suppress the
    // description. Function 7 is used because it would otherwise print nine lines and prepare the
    // quadrature.
    for (int variant = 0; variant < 2; ++variant) {
        Job_Model& m = Setup_Job();
        m.Patterns.Npr(1) = 7;
        if (variant == 0) {
            m.Flags.Cry = 1;
        } else {
            m.Patterns.Int(1) = true;
        }
        Run_Capture c;
        List_Profile_Function(1);
        EXPECT_EQ(c.listing.text(), "");
        EXPECT_FALSE(m.Flags.Asymmetry_Quadrature_Ready);
    }
}

TEST(RunConditions, SearchCounts)
{
    // The count line is expected even when the search is refused, so a count of zero gives both
    // the line and the error. An empty refusal means that the set-up must not fail.
    struct Case {
        bool annealing;
        int nre;
        std::string line, refusal;
    };
    const Case cases[] = {
        {false, 3, " => Montecarlo search for a number of   3 parameters", ""},
        {false, 0, " => Montecarlo search for a number of   0 parameters", "Montecarlo search for 0 parameters???"},
        {true, 12, " => Simulated Annealing for a number of  12 parameters", ""},
        {true, 0, " => Simulated Annealing for a number of   0 parameters", "Simulated Annealing for 0 parameters???"},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        m.Flags.Nre = k.nre;
        Run_Capture c;
        List_Search_Count(k.annealing);
        EXPECT_EQ(c.listing.text(), k.line + "\n");
        EXPECT_EQ(c.summary.text(), k.line + "\n");
        if (k.refusal.empty()) {
            EXPECT_FALSE(Setup_Failed());
        } else {
            EXPECT_EQ(Setup_Error_Lines(), Lines{k.refusal});
        }
    }
}

TEST(RunConditions, OutputOptionsOfAPowderPattern)
{
    Job_Model& m = Setup_Job();
    Pattern_Setup& p = m.Patterns;
    p.Ipr(1) = 2;
    p.Ppl(1) = 3;
    p.Prf(1) = 1;
    p.Ioc(1) = 1;
    p.Ls1(1) = 1;
    // A negative Ls2 still asks for the plot at each cycle; the next test expects the same line
    // for +4.
    p.Ls2(1) = -4;
    p.Ls3(1) = 1;
    p.Ana(1) = 1;
    m.Flags.Mat = 1;
    m.Flags.N_Refined_Params = 2;
    m.Flags.Pcr = 1;
    Run_Capture c;
    List_Output_Options();
    // Options for the whole job come first, then an empty line and the data format, then the lines
    // of the pattern itself. The correlation matrix is listed because two parameters are refined.
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{" => Output Obs and Calc intensities on last cycle", " => Difference curve in file *.bac ",
                     " => Generate file *.PRF for plot", " => Output Integrated Intensities", " => Print reflection list",
                     " => Output Correlation Matrix", " => Generate new input file *.PCR", "",
                     " => X-Y type of data: 2theta/TOF/E(Kev) Intens sigma for pattern:  1",
                     " => Plot pattern at each cycle", " => Wavelengths:  1.54060 1.54440",
                     " => Alpha2/Alpha1 ratio:   0.5000", " => Cos(Monochromator angle)=   0.9100",
                     " => Asymmetry correction for angles lower than    0.000 degrees",
                     " => Absorption correction (AC), muR-eff =   0.0000  0.0000", " => Base of peaks: 2.0*HW*    8.00"}));
    // The summary has its own selection: it alone reports the analysis at the end, and it leaves
    // out the Alpha2/Alpha1 ratio and the asymmetry limit.
    EXPECT_EQ(Split_Lines(c.summary.text()),
              (Lines{"", " => X-Y type of data: 2theta/TOF/E(Kev) Intens sigma for pattern:  1",
                     " => Analysis of refinement at the end", " => Wavelengths:  1.54060 1.54440",
                     " => Cos(Monochromator angle)=   0.9100", " => Absorption correction (AC), muR-eff =   0.0000  0.0000",
                     " => Base of peaks: 2.0*HW*    8.00"}));
    // The option is reset in the model and not just left out of the listing, so code that runs
    // later sees 0 as well.
    EXPECT_EQ(p.Ls3(1), 0);  // a single-phase job prints no merged list
}

TEST(RunConditions, OutputOptionCases)
{
    // Covers one option per row: Ppl 1 and 2 print a line and 4 prints none, and Mat with a single
    // refined parameter gives no matrix. The merged list is printed and Ls3 kept when there are
    // two phases.
    struct Case {
        int ppl, ls2, nph, ls3, uni, mat, refined;
        Lines listing;
    };
    const std::string fmt = " => X-Y type of data: 2theta/TOF/E(Kev) Intens sigma for pattern:  1";
    const std::string base = " => Base of peaks: 2.0*HW*    8.00";
    // A 2theta pattern's instrument lines come before the peak base.
    const Lines wave = {" => Wavelengths:  1.54060 1.54440", " => Alpha2/Alpha1 ratio:   0.5000",
                        " => Cos(Monochromator angle)=   0.9100",
                        " => Asymmetry correction for angles lower than    0.000 degrees",
                        " => Absorption correction (AC), muR-eff =   0.0000  0.0000"};
    // Inserts the instrument lines just before the last element, so the list passed in must not be
    // empty and must end with the peak base. It works on its own copy. The time-of-flight row does
    // without it, because that pattern lists an absorption correction type instead.
    auto with_wave = [&](Lines l) {
        l.insert(l.end() - 1, wave.begin(), wave.end());
        return l;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 0, 0, 0, with_wave({" => Generate line printer plot", "", fmt, base})},
        {2, 0, 1, 0, 0, 0, 0, with_wave({" => Generate bacground file *.bac", "", fmt, base})},
        {4, 0, 1, 0, 0, 0, 0, with_wave({"", fmt, base})},
        {0, 1, 1, 0, 0, 1, 1, with_wave({"", fmt, " => Print corrected data", base})},  // Mat with one parameter: no matrix
        {0, 4, 2, 1, 0, 0, 0,
         with_wave({"", fmt, " => Print merged reflection list", " => Plot pattern at each cycle", base})},
        {0, 0, 1, 0, 1, 0, 0, {"", fmt, " => Absorption correction type: 2", base}},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job(1, k.nph);
        Pattern_Setup& p = m.Patterns;
        p.Ppl(1) = k.ppl;
        p.Ls2(1) = k.ls2;
        p.Ls3(1) = k.ls3;
        p.Uni(1) = k.uni;
        m.Flags.Mat = k.mat;
        m.Flags.N_Refined_Params = k.refined;
        Run_Capture c;
        List_Output_Options();
        EXPECT_EQ(Split_Lines(c.listing.text()), k.listing) << k.ppl << " " << k.ls2 << " " << k.uni;
        EXPECT_EQ(p.Ls3(1), k.ls3) << k.nph;
    }
}

TEST(RunConditions, OutputOptionsOfSearchesAndIntegratedPatterns)
{
    Job_Model& m = Setup_Job(2);
    // Ipr is set for both patterns, yet the option line is expected once.
    m.Patterns.Ipr(1) = m.Patterns.Ipr(2) = 1;
    m.Patterns.Int(1) = true;
    m.Flags.Pcr = 1;
    {
        Run_Capture c;
        List_Output_Options();
        // Pattern 1 is integrated and adds no format or instrument lines, so the first pattern
        // number to appear is 2.
        EXPECT_EQ(Split_Lines(c.listing.text()),
                  (Lines{" => Output Obs and Calc intensities on last cycle", " => Generate new input file *.PCR", "",
                         " => X-Y type of data: 2theta/TOF/E(Kev) Intens sigma for pattern:  2",
                         " => Wavelengths:  1.54060 1.54440", " => Alpha2/Alpha1 ratio:   0.0000",
                         " => Cos(Monochromator angle)=   0.9100",
                         " => Asymmetry correction for angles lower than    0.000 degrees",
                         " => Absorption correction (AC), muR-eff =   0.0000  0.0000",
                         " => Base of peaks: 2.0*HW*    8.00"}));
    }
    // The same job is used again with only Cry changed. Of the lines above, just the one about the
    // new input file remains, so Ipr and the format of pattern 2 no longer matter.
    m.Flags.Cry = 3;
    Run_Capture c;
    List_Output_Options();
    EXPECT_EQ(Split_Lines(c.listing.text()), Lines{" => Generate new input file *.PCR"});
}

TEST(RunConditions, DataFormatLines)
{
    // The sign of Ins makes no difference to the text for 4 and 11: each shares its line with its
    // negative. The same text goes to listing and summary, after an empty line and with the
    // pattern number at the end.
    struct Case {
        int ins;
        std::string text;
    };
    const Case cases[] = {
        {0, " => Data supplied in free format for pattern:"},
        {1, " => Data in W4K,H6W (NRF) format for pattern:"},
        {2, " => Data in R7M(NRF) format, Step=0.2 in 2theta for pattern:"},
        {3, " => Data in R7M,M73 format for pattern:"},
        {4, " => Data in BNBL(Synchrotron) format for pattern:"},
        {-4, " => Data in BNBL(Synchrotron) format for pattern:"},
        {5, " => Data in GENERAL FORMAT for TWO AXIS instrument for pattern:"},
        {6, " => Data in W4K,H6W format as prepared by W4K(H6W)ADD for pattern:"},
        {7, " => Data in V6,M73R format for pattern:"},
        {8, " => Data in DMC format at Wurenlingen for pattern:"},
        {9, " => UXD data from Socabim Eva-2 Software for pattern:"},
        {10, " => X-Y type of data: 2theta/TOF/E(Kev) Intens sigma for pattern:"},
        {11, " => Variable time data collection (format as LHPM) for pattern:"},
        {-11, " => Variable time data collection (format as LHPM) for pattern:"},
        {12, " => Data read from GSAS file for pattern:"},
    };
    for (const Case& k : cases) {
        // Only pattern 2 gets the format under test, so reading the wrong pattern would print the
        // text of another one.
        Job_Model& m = Setup_Job(2);
        m.Patterns.Ins(2) = k.ins;
        Run_Capture c;
        List_Data_Format(2);
        EXPECT_EQ(c.listing.text(), "\n" + k.text + "  2\n") << k.ins;
        EXPECT_EQ(c.summary.text(), "\n" + k.text + "  2\n") << k.ins;
    }
    Job_Model& m = Setup_Job();
    m.Patterns.Ins(1) = 13;
    Run_Capture c;
    List_Data_Format(1);
    // An unknown format is reported in the summary alone, without the leading empty line that the
    // known formats have.
    EXPECT_EQ(c.listing.text(), "");
    EXPECT_EQ(c.summary.text(), " => Invalid instr parameter for pattern:  1\n");
}

TEST(RunConditions, CyclesRelaxationAndConvergence)
{
    // ncy_after is the cycle count that must be left in the model. It drops to 1 for Job 2 and -3
    // and for Cry 2 and 3, while Job -4 and Cry -1 keep the 20 that was asked for.
    struct Case {
        int cry, job2, ncy;
        int ncy_after;
        Lines lines;
    };
    const Lines four = {" => Relaxation factors ==>    for coordinates:  0.50",
                        " => for anisotropic temperature factors:  0.60",
                        " => for halfwidth/strain/size parameters:  0.70",
                        " => for lattice constants and propagation vectors:  0.80"};
    // With Cry non-zero, the factors for profile parameters and lattice constants are not listed,
    // so just the first two lines remain.
    const Lines two = {four[0], four[1]};
    auto join = [](Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The convergence line is present for Cry 0 and -1 and absent for 2 and 3, where a single
    // cycle is run. The last row starts from 7 cycles and still ends at 1.
    const Case cases[] = {
        {0, 0, 20, 20, join(join({"", " => Number of cycles:   20"}, four), {" => EPS-value for convergence:    0.1"})},
        {0, 2, 20, 1, join(join({"", " => Number of cycles:    1"}, four), {" => EPS-value for convergence:    0.1"})},
        {0, -4, 20, 20, join(join({"", " => Number of cycles:   20"}, four), {" => EPS-value for convergence:    0.1"})},
        {0, -3, 20, 1, join(join({"", " => Number of cycles:    1"}, four), {" => EPS-value for convergence:    0.1"})},
        {-1, 0, 20, 20, join(join({"", " => Number of cycles:   20"}, two), {" => EPS-value for convergence:    0.1"})},
        {3, 0, 20, 1, join({"", " => Number of cycles:    1"}, two)},
        {2, 1, 7, 1, join({"", " => Number of cycles:    1"}, two)},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job(2);
        m.Flags.Cry = k.cry;
        m.Flags.NCY = k.ncy;
        // The job kind is set on the second of two patterns, so one such pattern is enough to cut
        // the cycles for the whole job, wherever it stands.
        m.Patterns.Job(2) = k.job2;
        // Four different factors make an exchange between any two of them visible in the lines.
        m.Flags.R_at = 0.5f;
        m.Flags.R_an = 0.6f;
        m.Flags.R_pr = 0.7f;
        m.Flags.R_gl = 0.8f;
        Run_Capture c;
        List_Cycles_And_Convergence();
        EXPECT_EQ(Split_Lines(c.listing.text()), k.lines) << k.cry << " " << k.job2;
        EXPECT_EQ(m.Flags.NCY, k.ncy_after) << k.cry << " " << k.job2;
    }
}

TEST(RunConditions, PhaseRadiationLines)
{
    // Lines appear only when the phase's Jtyp differs from the Job of the pattern. The heading
    // gives the phase number and a second line names the radiation; Jtyp 2 has no such text, so
    // its heading stands alone.
    struct Case {
        int job, jtyp;
        Lines lines;
    };
    const Case cases[] = {
        {0, 0, {}},
        {0, 1, {" => Different job for phase: 2", "    Neutron diffraction data"}},
        {0, -1, {" => Different job for phase: 2", "    Neutron T.O.F. diffraction data"}},
        {1, 0, {" => Different job for phase: 2", "    X-ray diffraction data"}},
        {1, 4, {" => Different job for phase: 2", "    Electron diffraction data"}},
        {0, 2, {" => Different job for phase: 2"}},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job(1, 2);
        m.Patterns.Job(1) = k.job;
        m.Phases.Jtyp(2, 1) = k.jtyp;
        Run_Capture c;
        List_Phase_Radiation(2, 1);
        // The untrimmed lines are kept because the length check below needs the padding that
        // Trimmed_Lines removes.
        const Lines listing = Split_Lines(c.listing.text());
        EXPECT_EQ(Trimmed_Lines(c.listing.text()), k.lines) << k.jtyp;
        EXPECT_EQ(Trimmed_Lines(c.summary.text()), k.lines) << k.jtyp;
        // The radiation line is a record of 80 characters, not 132 as for the job kind. Without
        // this condition, listing[1] would be read where no second line exists.
        if (k.lines.size() == 2) {
            EXPECT_EQ(listing[1].size(), 80u);
        }
    }
}

}  // namespace
