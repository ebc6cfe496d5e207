// The fits' texts line for line: the listing's banner and input summary of both kinds, the
// iteration line, the final report with and without the intensity scale, the closing box and
// console lines, and the resolution file created, grown with its count raised, or only grown.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "pendrake_session.h"
#include "plotter/core/start_config.h"
#include "plotter/fitting/fit_reports.h"
#include "plotter/plot/plot_state.h"

namespace {

using namespace pendrake_test;
namespace mb = halvane::message_boxes;

std::vector<std::string> File_Lines(const std::string& file) { return bremtok_test::Lines_Of(bremtok_test::Read_File(file)); }

// A job of two background points and one used peak (a second, unused, is left out) in the
// vector of its kind, values and deviations as a fit leaves them.
struct Report_Session {
    Session session;
    bremtok_test::Work_Dir dir;
    // The kind sets the shape of the vector built here: nine globals and four entries per peak for
    // constant wavelength, six globals and six entries per peak for time of flight. The directory
    // is named after the running test, so a session has to be made inside a test body, where
    // current_test_info is not null.
    explicit Report_Session(pd::Fit_Kind kind, float intensity = 498.5f)
        : dir(std::string("pendrake_fit_reports_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // The pd accessors hand out references to state shared between tests, so what an earlier
        // test left behind is cleared before this job is filled in.
        pd::Main_Plot() = pd::Main_Plot_Type{};
        pd::Job() = pd::Fit_Job{};
        pd::Fit_Vector() = halvane::lsq::LSQ_State_Vector_Type{};
        pd::Fit_Conditions() = halvane::lsq::LSQ_Conditions_Type{};
        mb::Close_Info_Window();
        // The number of background points stands twice, here and as nbkg below, and both must
        // agree with the two heights put into the vector. The background table itself is given
        // positions only.
        pd::Job().nbac = 2;
        pd::Job().lambda = {1.54056f, 1.54439f};
        pd::Background() = pd::Background_Points{};
        pd::Background().nbkg = 2;
        pd::Background().bkg_x[0] = 20.0f;
        pd::Background().bkg_x[1] = 50.0f;
        pd::Fit_Peaks() = pd::Fit_Peak_Table{};
        pd::Fit_Peaks().region = {20.0f, 100.0f, true, 50.0f, 90.0f, true};
        // Two peaks are counted but the second is switched off, so the listings must say one peak,
        // and the vector below carries a single peak block to match.
        pd::Fit_Peaks().npeaks_fit = 2;
        pd::Fit_Peaks().peaks[1].use = 0;
        pd::Fit_Conditions().Maxfun = 30;
        const bool cw = kind == pd::Fit_Kind::Constant_Wavelength;
        // The values stand in the order the listing prints them: ratio, S_L, D_L, U, V, W, Z,
        // Eta0, X for one kind, and alpha, beta, Sig-2, Sig-1, Sig-0, eta for the other. Moving
        // one shifts it under another label.
        const std::vector<float> globals = cw ? std::vector<float>{0.5f, 0.01f, 0, 0.02f, -0.01f, 0.01f, 0, 0.4f, 0}
                                              : std::vector<float>{0.7f, 0.03f, 0, 3.6f, 0, 0};
        // A deviation of 0 marks a fixed parameter. V, for one, is -0.01 with deviation 0, so it
        // is listed with flag 0 and reported as a plain -0.01000 without brackets.
        const std::vector<float> sigmas = cw ? std::vector<float>{0, 0.002f, 0, 0.003f, 0, 0.0004f, 0, 0.015f, 0}
                                             : std::vector<float>{0.01f, 0.002f, 0, 0.25f, 0, 0};
        std::vector<float> values = globals, devs = sigmas;
        // The two background heights follow the globals and the peak block follows them, so the
        // peak's position sits at index 9 + 2 = 11 for constant wavelength and at 6 + 2 = 8 for
        // time of flight.
        values.insert(values.end(), {100.0f, 90.0f});
        devs.insert(devs.end(), {0.7f, 0.68f});
        const std::vector<float> peak = cw ? std::vector<float>{33.5f, intensity, 0, 0} : std::vector<float>{12000.5f, intensity, 0, 0, 0, 0};
        const std::vector<float> peak_sigma = cw ? std::vector<float>{0.00044f, 3.5f, 0, 0} : std::vector<float>{0.25f, 3.5f, 0, 0, 0, 0};
        values.insert(values.end(), peak.begin(), peak.end());
        devs.insert(devs.end(), peak_sigma.begin(), peak_sigma.end());
        halvane::lsq::LSQ_State_Vector_Type& v = pd::Fit_Vector();
        v.Num_Par = static_cast<int>(values.size());
        for (std::size_t k = 0; k < values.size(); ++k) {
            v.Value[k] = values[k];
            v.Std_Dev[k] = devs[k];
            // The flag is derived from the deviation, which keeps the listing's flag column and
            // the report's bracketed deviations in step.
            v.Code[k] = devs[k] > 0 ? 1 : 0;
        }
        // This figure is stored, not counted from the codes, and both listings print it as their
        // total of refined parameters.
        pd::Fit_Conditions().Num_Free = 8;
    }
};

TEST(Fit_Reports, Peklor_Listing_Banner_And_Summary)
{
    Report_Session s(pd::Fit_Kind::Constant_Wavelength);
    pd::Fit_Listing l = pd::Open_Fit_Listing(pd::Fit_Kind::Constant_Wavelength, "job", "Test pattern", 1);
    ASSERT_GE(l.unit, 0);
    // The unit is closed before the file is read back, so that the whole text is on disk when the
    // lines are compared.
    halvane::io::Close_Unit(l.unit);
    // The last figure of a parameter line is its flag from the vector's codes. The range comes
    // from the two region ends, 20 and 50, and the cycles from Maxfun. The peak line gathers its
    // four flags at the end, 1 1 0 0, since only position and area have a deviation.
    const std::vector<std::string> expected = {
        " ", " ", "            ------------------------------------ ", "     --- PROGRAM: Peklor (Embedded in Pendrake-2006 ---",
        "                (version 5.0 November - 2015) ", "            ------------------------------------ ", "",
        " => TITLE: Test pattern", "", " => 2Theta range, peaks and cycles read ",
        " => 2Theta(init)    :    20.000000", " => 2Theta(fin )    :    50.000000", " => Number of peaks :     1",
        " => Number of background points :     2", " => Number of cycles:    30",
        " => Wave (A)               :      1.540560      1.544390", "", " => Global parameters                 Flag",
        " => Kalph2/Kalph1 ratio    :      0.500000  0", " => Asymmetry parameter S_L:      0.010000  1",
        " => Asymmetry parameter D_L:      0.000000  0", "", "      Profile Parameters for Pseudo-Voigt",
        "        pV(x) = ETA* L(x) + (1-ETA)* G(x)", "    FWHM = SQRT((U tanT + V) tanT + W) + Z/cosT",
        "    ETA  = Eta0 + X * 2T ", "", " => Parameter  U           :      0.020000  1",
        " => Parameter  V           :     -0.010000  0", " => Parameter  W           :      0.010000  1",
        " => Parameter  Z           :      0.000000  0", " => Parameter Eta0         :      0.400000  1",
        " => Parameter  X           :      0.000000  0", "", " => Background parameters",
        "      Scatt. Variable     Background  Flag", "           20.0000          100.0000   1",
        "           50.0000           90.0000   1", "",
        "      Position  Area Ka1+Ka2      D-Gamma         D-Eta          Flags", "",
        "     33.500000        498.50      0.000000      0.000000       1  1  0  0", "",
        " => Total number of refined parameters:    8", ""};
    EXPECT_EQ(File_Lines("job_pf.out"), expected);
}

TEST(Fit_Reports, Tomvik_Listing_Banner_And_Summary)
{
    Report_Session s(pd::Fit_Kind::Time_Of_Flight);
    pd::Fit_Listing l = pd::Open_Fit_Listing(pd::Fit_Kind::Time_Of_Flight, "tof", "TOF pattern", 1);
    ASSERT_GE(l.unit, 0);
    halvane::io::Close_Unit(l.unit);
    // Unlike the other kind, this listing opens with one blank line instead of two, has no
    // wavelength line and gives the range with three decimals. The peak line ends in six flags,
    // one for each entry of the longer block.
    const std::vector<std::string> expected = {
        " ", "            ------------------------------------ ", "                  --- PROGRAM: Tomvik ---",
        "                 (version 4.0 June - 2015) ", "            ------------------------------------ ", "",
        " => TITLE: TOF pattern", "", " => TOF range, peaks and cycles read ", " => TOF(init)       :         20.000",
        " => TOF(fin )       :         50.000", " => Number of peaks :     1", " => Number of background points :     2",
        " => Number of cycles:    30", "", " => Global parameters          Flag", " => Global-Alpha      0.700000  1",
        " => Global-Beta       0.030000  1", " => Sig-2             0.000000  0", " => Sig-1             3.600000  1",
        " => Sig-0             0.000000  0", " => Global-Eta        0.000000  0", "", " => Background parameters",
        "      Scatt. Variable     Background  Flag", "           20.0000          100.0000   1",
        "           50.0000           90.0000   1", "",
        "    Position            Area    Shift-Sigma   Shift-alpha    Shift-beta    Shift-Eta       Flags", "",
        "  12000.500000        498.50      0.000000      0.000000      0.000000      0.000000      1 1 0 0 0 0", "",
        " => Total number of refined parameters:    8", ""};
    EXPECT_EQ(File_Lines("tof_pf.out"), expected);
}

TEST(Fit_Reports, Iteration_Line)
{
    EXPECT_EQ(pd::Iteration_Line(7, 1.234567f), " => Iteration number:      7  Chi2=        1.234567");
    // A number too wide for its field is shown as asterisks filling the field. 1234567 has seven
    // digits for six places, and 2.5e12 with six decimals needs 20 characters for 16.
    EXPECT_EQ(pd::Iteration_Line(1234567, 2.5e12f), " => Iteration number: ******  Chi2=****************");
}

TEST(Fit_Reports, Report_Lines_With_And_Without_The_Intensity_Scale)
{
    // Both halves of the test share these lines, so the scale must leave globals and background
    // alone. The deviation is given in units of the last digit shown, with two digits when it
    // starts with 1: 0.010 with 0.002 gives 0.010(2), while 0.4 with 0.015 gives 0.400(15).
    const std::vector<std::string> head = {"  ----------------------------------------", "  Final parameters and Standard Deviations",
                                           "  ----------------------------------------", "", "  Global Profile Parameters:",
                                           "Kalph2/Kalph1 ratio:  0.50000", "Asymmetry-1(S_L)   :  0.010(2)",
                                           "Asymmetry-2(D_L)   :  0.00000", "  U-Caglioti       :  0.020(3)",
                                           "  V-Caglioti       : -0.01000", "  W-Caglioti       :  0.0100(4)",
                                           "  Z-(Z/cosTheta)   :  0.00000", "  Eta0(PV-function):  0.400(15)",
                                           "X(Eta=Eta0+X 2Theta:  0.00000", "", "  Background Parameters:",
                                           "       2Theta        Background", "       20.0000    100.0(7)",
                                           "       50.0000    90.0(7)"};
    const std::string peak_head = "            2Theta      Area Ka1+Ka2        Shift-FWHM         Shift-Eta";
    {
        // Each half has its own scope because both sessions take the same directory name from this
        // one test; the first must be gone before the second is made.
        Report_Session s(pd::Fit_Kind::Constant_Wavelength);
        std::vector<std::string> expected = head;
        expected.insert(expected.end(), {"", "  Reflection Parameters:", peak_head,
                                         " 33.5000(4)        499(4)            0.00000           0.00000"});
        EXPECT_EQ(pd::Fit_Report_Lines(pd::Fit_Kind::Constant_Wavelength), expected);
        // Besides filling the window this call marks the job's intensities as fitted, a flag
        // checked here on a job the session has just reset.
        pd::Report_Peklor_Results();
        EXPECT_TRUE(pd::Job().int_fitted);
        // The window holds the lines, each ended as its own lines are.
        std::string shown;
        for (const std::string& line : expected) shown += line + "\r\n";
        // Only the end of the window's text is compared, so anything shown ahead of the report
        // does not matter.
        EXPECT_TRUE(kit::Edit_Text(mb::Info_Window_Handle()).ends_with(shown));
    }
    {
        // The largest intensity 40000: every intensity and its deviation reported divided by 4.
        Report_Session s(pd::Fit_Kind::Constant_Wavelength, 40000.0f);
        // The factor is 10000 / 40000 = 0.25. The area becomes 10000 and its deviation 3.5 * 0.25
        // = 0.875, which rounds to 9 in the first decimal, hence 10000.0(9).
        std::vector<std::string> expected = head;
        expected.insert(expected.end(), {"", "  Scale factor applied to all integrated intensities:   0.2500000", "", "",
                                         "  Reflection Parameters:", peak_head,
                                         " 33.5000(4)        10000.0(9)        0.00000           0.00000"});
        EXPECT_EQ(pd::Fit_Report_Lines(pd::Fit_Kind::Constant_Wavelength), expected);
    }
}

TEST(Fit_Reports, Tomvik_Report_Lines)
{
    Report_Session s(pd::Fit_Kind::Time_Of_Flight);
    const std::vector<std::string> lines = pd::Fit_Report_Lines(pd::Fit_Kind::Time_Of_Flight);
    // The 20 lines are five of heading, six globals, a blank, two background headings, two points,
    // a blank, two peak headings and one peak. The count is asserted first because the fixed
    // indices below would otherwise run past a shorter vector.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[5], "     Global-Alpha  :  0.700(10)");
    // The deviation 0.25 is cut to one digit and rounds up to 3 in the first decimal, where 0.01
    // above keeps two digits as (10).
    EXPECT_EQ(lines[8], "        Sig-1      :  3.6(3)");
    EXPECT_EQ(lines[13], "        TOF        Background");
    EXPECT_EQ(lines[18], "         TOF-Bragg              Area       Shift-sigma       Shift-alpha        Shift-beta         Shift-eta");
    EXPECT_EQ(lines[19], " 12000.5(3)        499(4)            0.00000           0.00000           0.00000           0.00000");
}

TEST(Fit_Reports, Closing_Box_And_Console_Lines_By_Kind)
{
    // The reason proper begins at character 31.
    const std::string reason = "Convergence reached: The relative error in the sum of squares";
    // The message imitates a blank-padded text of fixed length 256: the first 30 characters hold
    // the initial chi-square and the reason starts at index 30. The trailing blanks must not reach
    // the box or the console, where the final chi-square follows the reason directly.
    std::string m(256, ' ');
    m.replace(0, 30, "Initial Chi2:  0.20134E+01    ");
    m.replace(30, reason.size(), reason);
    struct Case {
        pd::Fit_Kind kind;
        int os;
        std::string box;
    };
    const std::string chi2 = " => Final   Chi2:        0.97376";
    // The box depends on the system: on Linux the message stays one line with its inner padding,
    // on Windows it is broken after the initial chi-square with the padding dropped and lines end
    // in a carriage return and line feed. The console text is the same for both.
    for (const Case& c : std::vector<Case>{
             {pd::Fit_Kind::Constant_Wavelength, kit::Os_Linux, "Initial Chi2:  0.20134E+01    " + reason + "\n" + chi2},
             {pd::Fit_Kind::Time_Of_Flight, kit::Os_Windows, "Initial Chi2:  0.20134E+01\r\n" + reason + "\r\n" + chi2}}) {
        Report_Session s(c.kind);
        pd::Configure_For_System(c.os);
        // This listing has no opened unit behind it, so the report has to reach the box and the
        // console without a file to write to.
        pd::Fit_Listing none;
        bremtok_test::Console_Capture out;
        pd::Close_Fit_Report(c.kind, none, m, 0.97376f, pd::Fit_Observations{});
        EXPECT_EQ(out.text(), " => Initial Chi2:  0.20134E+01\n => " + reason + "\n" + chi2 + "\n");
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{c.box});
    }
}

TEST(Fit_Reports, Resolution_File_Created_Grown_And_Recounted)
{
    // The second field says whether the widths are known. Where it is false the two zeros are not
    // printed as widths; the record shows asterisks in their place.
    const std::vector<pd::Resolution_Line> lines = {{26.0f, true, 0.08f, 0.04f}, {33.5f, false, 0, 0}};
    // With no earlier records the result starts with a title and a count line. The two asymmetry
    // values passed here are repeated on each data line.
    const std::vector<std::string> fresh = pd::Resolution_Records({}, lines, 0.01f, 0.0f);
    const std::vector<std::string> expected = {
        "! Resolution function (IRESO=8) : 2theta(deg.)   HG(deg.)   HL(deg.)   S_L   D_L",
        "       2    <<<< Include number of points in the following list",
        "    26.000000     0.080000    0.040000    0.010000    0.000000",
        "    33.500000     ******    ******    0.010000    0.000000"};
    EXPECT_EQ(fresh, expected);
    // A second run's lines follow the first's and the count says how many there are now.
    const std::vector<std::string> grown = pd::Resolution_Records(fresh, lines, 0.01f, 0.0f);
    // Two header lines and 2 + 2 data lines make six: the second run adds no header of its own and
    // the count goes from 2 to 4.
    ASSERT_EQ(grown.size(), 6u);
    EXPECT_EQ(grown[1], "       4    <<<< Include number of points in the following list");
    EXPECT_EQ(grown[5], expected[3]);
    // A file without the header's count is only grown.
    const std::vector<std::string> other = {"  26.0  0.08  0.04"};
    EXPECT_EQ(pd::Resolution_Records(other, {}, 0, 0), other);

    bremtok_test::Work_Dir dir("pendrake_fit_reports_irf");
    ASSERT_TRUE(pd::Write_Resolution_File("run", lines, 0.01f, 0.0f).written);
    // The second call has to pick up the file the first one wrote, so the result on disk must
    // equal the records grown in memory above.
    ASSERT_TRUE(pd::Write_Resolution_File("run", lines, 0.01f, 0.0f).written);
    EXPECT_EQ(File_Lines("run_pf.irf"), grown);
}

}  // namespace

namespace {

// A refined area below 0, or one its esd exceeds, is no plain result: a warning box, the console
// and the listing say which peak, after the convergence and the final chi-square; a sound area
// keeps the information box. The area is the second entry of either kind's peak block.
TEST(Fit_Reports, Doubtful_Areas_Flagged_In_Box_Console_And_Listing)
{
    std::string m(256, ' ');
    m.replace(0, 30, "Initial Chi2:  0.20134E+01    ");
    m.replace(30, 19, "Convergence reached");
    const std::string head = " => DOUBTFUL RESULT: check these peaks before using the fit";
    // The deviation is 3.5 in each case and is compared with the size of the area: -12.5 is larger
    // in size and is flagged for its sign alone, while -2.5 earns both remarks. Halves round away
    // from zero, so -12.5 prints as -13 and 2.5 as 3, and 3.5 prints as (4).
    const struct {
        float area;
        std::string flag;  // empty: a sound area
    } cases[] = {
        {-12.5f, " => Peak #   1: area -13(4) is negative"},
        {2.5f, " => Peak #   1: area 3(4) has an esd larger than its value"},
        {-2.5f, " => Peak #   1: area -3(4) is negative and its esd is larger than its value"},
        {498.5f, ""},
    };
    for (const pd::Fit_Kind kind : {pd::Fit_Kind::Constant_Wavelength, pd::Fit_Kind::Time_Of_Flight})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.area) + (kind == pd::Fit_Kind::Time_Of_Flight ? " tof" : " cw"));
            Report_Session s(kind, c.area);
            // The system is fixed to Linux so that the box joins its lines with a bare newline and
            // can be compared with the same text as the console.
            pd::Configure_For_System(kit::Os_Linux);
            pd::Fit_Listing listing = pd::Open_Fit_Listing(kind, "job", "Test pattern", 1);
            ASSERT_GE(listing.unit, 0);
            bremtok_test::Console_Capture out;
            // The test does not close the unit itself, yet reads the file further down, so the
            // listing must be complete when this call returns.
            pd::Close_Fit_Report(kind, listing, m, 0.97376f, pd::Fit_Observations{});
            const std::string chi2 = " => Final   Chi2:        0.97376";
            // The text starts with its own newline and is empty for a sound area. One ends_with
            // check therefore covers both outcomes, and for a sound area it also proves that
            // nothing follows the chi-square.
            const std::string flagged = c.flag.empty() ? "" : "\n" + head + "\n" + c.flag;
            ASSERT_EQ(kit::script::Boxes().size(), 1u);
            const kit::script::Box_Shown& box = kit::script::Boxes()[0];
            EXPECT_TRUE(box.text.ends_with(chi2 + flagged)) << box.text;
            EXPECT_EQ(box.icon, c.flag.empty() ? kit::Icon_Information : kit::Icon_Exclamation);
            EXPECT_TRUE(out.text().ends_with(chi2 + flagged + "\n")) << out.text();
            const std::vector<std::string> lines = File_Lines("job_pf.out");
            const auto at = std::find(lines.begin(), lines.end(), chi2);
            ASSERT_NE(at, lines.end());
            if (c.flag.empty()) {
                EXPECT_EQ(std::find(lines.begin(), lines.end(), head), lines.end());
                continue;
            }
            // Three lines must remain from the chi-square on, itself, the heading and the peak's
            // remark, before the two after it are read through the iterator.
            ASSERT_GE(lines.end() - at, 3);
            EXPECT_EQ(*(at + 1), head);
            EXPECT_EQ(*(at + 2), c.flag);
        }
}

}  // namespace
