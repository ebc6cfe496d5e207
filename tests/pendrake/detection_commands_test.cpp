// The detection commands on a pattern of three Gaussian peaks of known widths: the fit range and
// its two background points from the window, the fit peaks with their widths measured within
// ten steps and their half-width markers, unmeasurable widths given the mean, the wavelengths set
// by the peak type even when the detection fails, and what a cancel leaves.
#include <cmath>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "pendrake_session.h"
#include "plotter/fitting/detection_commands.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/plot/peak_detection.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/picking_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// The height is counted above the flat background of 100, so the first peak of the pattern tops
// out at 1100 counts. The fwhm is the full width at half of that height.
struct Peak {
    float centre, height, fwhm;
};
const std::vector<Peak> Truth = {{15.0f, 1000.0f, 0.1f}, {22.0f, 800.0f, 0.2f}, {30.0f, 600.0f, 0.3f}};

// Builds a fresh program state for a test. The pd:: accessors hand out state shared by the whole
// process, so each table is overwritten here; otherwise peaks or wavelengths of an earlier session
// would still be there, as in the test that builds two sessions in a loop.
struct Detect_Session {
    Session session;
    bremtok_test::Work_Dir dir;
    // One folder a test: ctest runs them side by side, and each writes peak.aps.
    explicit Detect_Session(const char* variable = "2theta")
        : dir(std::string("pendrake_detect_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
              variable)
    {
        pd::Main_Plot() = pd::Main_Plot_Type{};
        pd::Background() = pd::Background_Points{};
        pd::Peaks() = pd::Peak_List{};
        pd::Fit_Peaks() = pd::Fit_Peak_Table{};
        pd::Detection() = pd::Detection_Parameters{};
        pd::Job() = pd::Fit_Job{};
        pd::Diffraction_Pattern_Type p;
        p.Scattering_Variable = variable;
        p.Step = 0.02f;
        p.Conversion_Constants[0] = 1.5406f;
        // The end is inclusive: 1501 points from 10.0 to 40.0. Each centre in Truth falls on a
        // grid point, 15.0 being i = 250, so the true top is itself sampled.
        for (int i = 0; i <= 1500; ++i) {
            const float x = 10.0f + 0.02f * static_cast<float>(i);
            float y = 100.0f;
            // The factor 4 ln 2 makes fwhm the true full width: at a distance of fwhm / 2 from the
            // centre the exponent is -ln 2 and the term is half the height.
            for (const Peak& k : Truth) y += k.height * std::exp(-4 * std::log(2.0f) * (x - k.centre) * (x - k.centre) / (k.fwhm * k.fwhm));
            p.X.push_back(x);
            p.Y.push_back(y);
            p.Sigma.push_back(y);
        }
        p.Num_Points = static_cast<int>(p.X.size());
        pd::Loaded() = pd::Loaded_Profiles{};
        Load(p, Info("three.dat"));
        // The commands take their range from this window, here the whole pattern, and its two ends
        // come back as the background points at 10 and 40.
        pd::Main_Plot().xmin_win = 10.0f;
        pd::Main_Plot().xmax_win = 40.0f;
    }
};

TEST(Detection_Commands, Fit_Peaks_From_The_Window_With_Measured_Widths)
{
    Detect_Session s;
    pd::Detection().peak_type = 3;
    Press(res::Dialog_Peak_Detection, kit::Common_OK);
    pd::Auto_Detect_Fit_Peaks_Command();
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    const pd::Fit_Job& j = pd::Job();
    // The pattern carries 1.5406, so this pair can only come from the peak type chosen above.
    EXPECT_EQ(j.lambda, (std::array{0.70926f, 0.71354f}));
    EXPECT_FLOAT_EQ(j.ratio, 0.5f);
    EXPECT_TRUE(j.job_ready && j.tof_first);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Insert or delete peaks can be done before fitting procedure");
    const pd::Background_Points& b = pd::Background();
    ASSERT_EQ(b.nbkg, 2);
    EXPECT_FLOAT_EQ(b.bkg_x[0], 10.0f);
    EXPECT_FLOAT_EQ(b.bkg_x[1], 40.0f);
    EXPECT_NEAR(b.bkg_y[0], 100.0f, 1e-3f);
    const pd::Fit_Peak_Table& t = pd::Fit_Peaks();
    EXPECT_TRUE(t.region.left_set && t.region.right_set);
    EXPECT_FLOAT_EQ(t.region.xr_fit, 40.0f);
    ASSERT_EQ(t.npeaks_fit, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const pd::Fit_Peak& f = t.peaks[i];
        // Just over one step of 0.02, so a top found one point off still passes.
        EXPECT_NEAR(f.x, Truth[i].centre, 0.021f) << i;
        // Half a step, finer than the grid. The widest peak has a half width of 0.15, or 7.5
        // steps, which stays within the ten steps searched.
        EXPECT_NEAR(f.fwhm, Truth[i].fwhm, 0.01f) << i;
        EXPECT_TRUE(f.in_use && f.has_width);
        // The marker sits on the left flank at half height above the background. For the first
        // peak that is about x = 14.95 and y = (1100 - 100) / 2 + 100 = 600.
        EXPECT_FLOAT_EQ(f.x_half, f.x - f.fwhm / 2);
        const float bg = pd::Peaks().peak_bg[i];
        EXPECT_FLOAT_EQ(f.y_half, (pd::Peaks().peak_y[i] - bg) / 2 + bg);
    }
}

TEST(Detection_Commands, Unmeasured_Widths_Take_The_Mean_And_Time_Of_Flight_Has_No_Markers)
{
    for (const char* variable : {"2theta", "TOF"}) {
        Detect_Session s(variable);
        pd::Peak_List& l = pd::Peaks();
        // Two peaks too high to meet their half height within the window.
        const std::vector<std::array<float, 3>> peaks = {
            {15.0f, 1100.0f, 100.0f}, {18.0f, 1.0e6f, 100.0f}, {22.0f, 900.0f, 100.0f}, {26.0f, 1.0e6f, 100.0f}, {30.0f, 700.0f, 100.0f}};
        // The peak list is filled by hand and no dialog is answered, so the widths are measured
        // for exactly these five entries.
        l.npeaks = 5;
        for (std::size_t i = 0; i < 5; ++i) {
            l.peak_x[i] = peaks[i][0];
            l.peak_y[i] = peaks[i][1];
            l.peak_bg[i] = peaks[i][2];
        }
        pd::Auto_Detect_Fit_Peaks();
        const pd::Fit_Peak_Table& t = pd::Fit_Peaks();
        ASSERT_EQ(t.npeaks_fit, 5);
        // Only the three measured widths enter the mean: (0.1 + 0.2 + 0.3) / 3 = 0.2.
        const float mean = (t.peaks[0].fwhm + t.peaks[2].fwhm + t.peaks[4].fwhm) / 3;
        EXPECT_NEAR(mean, 0.2f, 0.01f);
        EXPECT_FLOAT_EQ(t.peaks[1].fwhm, mean) << variable;
        EXPECT_FLOAT_EQ(t.peaks[3].fwhm, mean) << variable;
        if (std::string(variable) == "TOF") {
            EXPECT_EQ(t.peaks[0].x_half, 0.0f);
            EXPECT_EQ(t.peaks[0].y_half, 0.0f);
        }
    }
}

TEST(Detection_Commands, Cancel_And_Failure_Leave_The_Tables)
{
    Detect_Session s;
    // A count that no detection here would give, so finding it again after the cancel shows the
    // table was not rewritten.
    pd::Fit_Peaks().npeaks_fit = 4;
    Press(res::Dialog_Peak_Detection, kit::Common_Cancel);
    pd::Auto_Detect_Fit_Peaks();
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    EXPECT_EQ(pd::Fit_Peaks().npeaks_fit, 4);
    EXPECT_EQ(pd::Background().nbkg, 2);  // the range's two points stay
    EXPECT_TRUE(pd::Fit_Peaks().region.left_set);

    // A window of two points: the detection fails, the wavelengths are set all the same.
    pd::Main_Plot().xmin_win = 10.0f;
    // Only the points at 10.00 and 10.02 lie inside.
    pd::Main_Plot().xmax_win = 10.03f;
    pd::Detection().peak_type = 4;
    pd::Peaks().npeaks = 1;
    bool failed = false;
    std::string message(500, ' ');
    Press(res::Dialog_Peak_Detection, kit::Common_OK);
    pd::Auto_Detect_Peaks_Command(failed, message);
    EXPECT_TRUE(failed);
    // The message is a buffer of fixed length padded with blanks, so its text has to be trimmed
    // before it is compared.
    EXPECT_EQ(message.size(), 500u);
    EXPECT_FALSE(text::Trimmed(message).empty());
    EXPECT_EQ(pd::Peaks().npeaks, 1);
    EXPECT_EQ(pd::Job().lambda, (std::array{1.78892f, 1.79285f}));
    EXPECT_TRUE(pd::Job().tof_first);

    for (const int dialog : {res::Dialog_Peak_Detection, res::Dialog_Background_Detection}) {
        Press(dialog, kit::Common_Cancel);
        // Satellites are detected through the same dialog as the peaks, while the background has
        // its own.
        if (dialog == res::Dialog_Peak_Detection)
            pd::Auto_Detect_Satellites(failed, message);
        else
            pd::Auto_Detect_Background(failed, message);
        EXPECT_TRUE(failed);
        EXPECT_EQ(text::Trimmed(message), "Cancelled");
    }
}

TEST(Detection_Commands, Single_Peaks_Take_The_Profile_Wavelength_And_Background_Points_Fill_Their_Table)
{
    Detect_Session s;
    // Starts as true, so the check below holds only if the call itself clears it.
    bool failed = true;
    std::string message(500, ' ');
    Press(res::Dialog_Peak_Detection, kit::Common_OK);
    pd::Auto_Detect_Peaks(failed, message);
    ASSERT_FALSE(failed) << message;
    EXPECT_EQ(pd::Peaks().npeaks, 3);
    // With the peak type left at its default, both wavelengths are the pattern's own first
    // conversion constant and the ratio is 1.
    EXPECT_EQ(pd::Job().lambda, (std::array{1.5406f, 1.5406f}));
    EXPECT_FLOAT_EQ(pd::Job().ratio, 1.0f);
    Press(res::Dialog_Background_Detection, kit::Common_OK);
    pd::Auto_Detect_Background(failed, message);
    ASSERT_FALSE(failed) << message;
    ASSERT_GT(pd::Background().nbkg, 2);
    // The peaks rise 600 to 1000 above the background, so a tolerance of 1 rejects any point
    // placed on a flank.
    for (int i = 0; i < pd::Background().nbkg; ++i) EXPECT_NEAR(pd::Background().bkg_y[i], 100.0f, 1.0f) << i;
}

}  // namespace
