// The two fit set-ups on the headless back end: the entry refusals, the background rebuilt from
// the range and every other detected peak, the grids as offered (areas from height and width,
// locked spare rows), the vary/fix buttons, the read-back with its doublet rule and the vector,
// bad cells row by row, the resolution-file entries, the time-of-flight starting rules, and the
// fit commands' dispatch by the pattern's kind with a job file loaded first.
#include <vector>

#include "files_session.h"
#include "kit/script.h"
#include "plotter/fitting/fit_commands.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/fitting/fit_setups.h"
#include "resources/pendrake/fitting_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

struct Setup_Session : Files_Session {
    // Two picked ends (the background line), seven detected peaks, the first n of them fit peaks
    // of height 100, width 0.2.
    explicit Setup_Session(int n = 3, float x0 = 20.0f, float step = 1.0f)
    {
        pd::Job() = pd::Fit_Job{};
        pd::Fit_Vector() = halvane::lsq::LSQ_State_Vector_Type{};
        pd::Fit_Conditions() = halvane::lsq::LSQ_Conditions_Type{};
        pd::Fit_Region& g = pd::Fit_Peaks().region;
        // The ends lie at x0 and x0 + 8 steps, so the seven peaks at steps 1 to 7 fall strictly
        // between them. With the defaults that is 20 to 28, with peaks at 21 to 27.
        g = {x0, 10.0f, true, x0 + 8 * step, 12.0f, true};
        pd::Peak_List& l = pd::Peaks();
        l.npeaks = 7;
        for (std::size_t i = 0; i < 7; ++i) {
            l.peak_x[i] = x0 + step * static_cast<float>(i + 1);
            l.peak_y[i] = 100.0f;
            // Each peak gets a different background, 50 to 56, so a test can tell from the height
            // which peak a background point was taken from.
            l.peak_bg[i] = 50.0f + static_cast<float>(i);
        }
        pd::Fit_Peak_Table& t = pd::Fit_Peaks();
        t.npeaks_fit = n;
        // All seven entries are filled whatever n is; npeaks_fit alone decides how many of them
        // count.
        for (std::size_t i = 0; i < 7; ++i) {
            t.peaks[i].x = l.peak_x[i];
            t.peaks[i].height = 100.0f;
            t.peaks[i].fwhm = 0.2f;
        }
        // An emptied list of detected peaks also leaves the background with the two picked ends as
        // its only points. With n = 7 the list stays and contributes points.
        if (n < 7) l.npeaks = 0;  // the fit peaks stand as picked
        // Two different wavelengths make this a doublet job; a test that wants a single line sets
        // both to the same value.
        pd::Job().lambda = {1.5406f, 1.5444f};
        pd::Job().ratio = 0.5f;
        pd::Job().glob = {0.01f, -0.002f, 0.003f, 0, 0.5f, 0};
    }
};

float Cell(int grid, int column, int row)
{
    // The start value -99 is one no test expects, so a cell the call leaves untouched fails the
    // equality checks instead of passing as 0. Columns and rows count from 1.
    float v = -99;
    kit::WGridGetCellReal(grid, column, row, v);
    return v;
}
bool Ticked(int grid, int column, int row)
{
    bool on = false;
    kit::WGridGetCellCheckBox(grid, column, row, on);
    return on;
}

TEST(Fit_Setups, Nothing_To_Fit_Is_Refused)
{
    for (const bool cw : {true, false}) {
        Setup_Session s;
        // The region is kept so that the second attempt can have its background back and fail on
        // the missing peaks alone.
        const pd::Fit_Region picked = pd::Fit_Peaks().region;
        pd::Fit_Peaks().region = pd::Fit_Region{};  // no end picked and no background point
        bool cancel = false;
        // The flag goes in as false, so the check after the call proves that the refusal itself
        // set it. No button press is queued for either attempt.
        cw ? pd::Setup_Peklor_Fit(cancel) : pd::Setup_Tomvik_Fit(cancel);
        EXPECT_TRUE(cancel);
        pd::Fit_Peaks().region = picked;
        pd::Fit_Peaks().npeaks_fit = 0;
        cancel = false;
        cw ? pd::Setup_Peklor_Fit(cancel) : pd::Setup_Tomvik_Fit(cancel);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{"ERROR: The background line is not yet selected!",
                                                                       "ERROR: No peak has been selected!"}));
    }
}

TEST(Fit_Setups, Background_From_The_Ends_And_Every_Other_Detected_Peak)
{
    // Seven is the one count for which the session keeps the detected peaks, which this test needs
    // as the source of background points.
    Setup_Session s(7);
    bool cancel = true;
    // The flag starts as true to show that a successful opening clears it.
    ASSERT_TRUE(pd::Open_Peklor_Setup(cancel));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(pd::Job().nbac, 5);
    EXPECT_EQ(pd::Background().nbkg, 5);
    // Between the ends stand detected peaks 1, 3 and 5 with their own backgrounds 50, 52 and 54.
    // Peak 7 at 27, the last one before the end at 28, is not among the points, which makes 2 + 3
    // = 5.
    const std::vector<std::array<float, 2>> points = {{20, 10}, {21, 50}, {23, 52}, {25, 54}, {28, 12}};
    EXPECT_EQ(kit::Grid_Rows(res::Setup_CW_Background), 5);
    for (int row = 1; row <= 5; ++row) {
        EXPECT_FLOAT_EQ(Cell(res::Setup_CW_Background, 1, row), points[row - 1][0]) << row;
        EXPECT_FLOAT_EQ(Cell(res::Setup_CW_Background, 2, row), points[row - 1][1]) << row;
    }
    EXPECT_EQ(pd::Fit_Peaks().npeaks_fit, 7);
    // A press is queued here and taken up by the serving call that follows, so it has to come
    // first.
    Press(res::Dialog_Setup_CW, kit::Common_Cancel);
    pd::Serve_Peklor_Setup(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Setup_CW));
}

TEST(Fit_Setups, Peaks_Offered_As_Areas_With_Spare_Rows_Locked)
{
    for (const bool stored : {false, true}) {
        Setup_Session s(3);
        // The area field is a flag telling that the height field already holds an area. When it is
        // set the grid must offer the 100 unchanged; when it is not, the area is worked out from
        // height and width.
        for (pd::Fit_Peak& p : pd::Fit_Peaks().peaks) p.area = stored;  // as a job file's, or picked
        bool cancel = true;
        ASSERT_TRUE(pd::Open_Peklor_Setup(cancel));
        EXPECT_EQ(kit::Grid_Rows(res::Setup_CW_Peaks), 5);
        // The doublet's whole area, as the listing's peak tables name it.
        EXPECT_EQ(kit::script::Column_Heading(res::Dialog_Setup_CW, res::Setup_CW_Peaks, 4), "Area Ka1+Ka2");
        EXPECT_NEAR(Cell(res::Setup_CW_Peaks, 4, 1), stored ? 100.0f : 32.128935f, 1e-4f);
        EXPECT_FLOAT_EQ(Cell(res::Setup_CW_Peaks, 2, 3), 23.0f);
        // Three peaks get five rows, so rows 4 and 5 are spare and report state 2 in each of their
        // nine columns. Row 3, the last with a peak, is checked below not to be in that state.
        for (int c = 1; c <= 9; ++c) {
            EXPECT_EQ(kit::WInfoGridCell(res::Setup_CW_Peaks, c, 4), 2) << c;
            EXPECT_EQ(kit::WInfoGridCell(res::Setup_CW_Peaks, c, 5), 2) << c;
        }
        EXPECT_NE(kit::WInfoGridCell(res::Setup_CW_Peaks, 2, 3), 2);
        EXPECT_EQ(kit::Grid_Rows(res::Setup_CW_Background), 2);  // no detected peaks: the two ends
        Press(res::Dialog_Setup_CW, kit::Common_Cancel);
        pd::Serve_Peklor_Setup(cancel);
    }
}

// A single-precision value shows as its own shortest text, not the digits of the double it
// widens to ("1.5405600070953369").
TEST(Fit_Setups, Cells_Show_Single_Precision_Values_Without_Noise)
{
    Setup_Session s(3);
    bool cancel = true;
    ASSERT_TRUE(pd::Open_Peklor_Setup(cancel));
    // The cell is read as text because reading it as a float would round extra digits away and
    // hide the fault this test is after.
    auto text = [](int grid, int column, int row) {
        std::string t;
        kit::WGridGetCellString(grid, column, row, t);
        return t;
    };
    EXPECT_EQ(text(res::Fit_Setup_Wavelength, 1, 1), "1.5406");
    EXPECT_EQ(text(res::Fit_Setup_Wavelength, 2, 1), "1.5444");
    EXPECT_EQ(text(res::Fit_Setup_Wavelength, 3, 1), "0.5");
    EXPECT_EQ(text(res::Setup_CW_Peaks, 2, 1), "21");
    EXPECT_EQ(text(res::Setup_CW_Peaks, 6, 1), "0.2");
    // The profile grid alternates values and flags, so the second profile value stands in column
    // 3, not 2.
    EXPECT_EQ(text(res::Setup_CW_Profile, 3, 1), "-0.002");
    Press(res::Dialog_Setup_CW, kit::Common_Cancel);
    pd::Serve_Peklor_Setup(cancel);
}

TEST(Fit_Setups, Buttons_Set_Their_Columns)
{
    struct Case {
        bool cw;
        int button, grid, column, row;
        float value;
    };
    // Each case names a button and one cell it must have changed, with the value expected there.
    // In the peak grids even columns hold values and odd ones from 3 on hold the vary flags.
    const std::vector<Case> cases = {
        {true, res::Setup_Fix_Background, res::Setup_CW_Background, 3, 2, 0},
        {true, res::Setup_Vary_Eta, res::Setup_CW_Peaks, 9, 3, 1},
        {true, res::Setup_CW_Fix_Shifts, res::Setup_CW_Peaks, 7, 1, 0},
        {true, res::Setup_Nullify_Shifts, res::Setup_CW_Peaks, 6, 2, 0},
        {false, res::Setup_Vary_Background, res::Setup_TOF_Background, 3, 1, 1},
        {false, res::Setup_Fix_All, res::Setup_TOF_Background, 3, 2, 0},
        {false, res::Setup_Fix_All, res::Setup_TOF_Peaks, 13, 3, 0},
        {false, res::Setup_Vary_Sigma, res::Setup_TOF_Peaks, 7, 3, 1},
        {false, res::Setup_Nullify_Shifts, res::Setup_TOF_Peaks, 12, 1, 0}};
    for (const Case& c : cases) {
        Setup_Session s(3, 1000.0f, 1000.0f);
        for (auto& p : pd::Fit_Peaks().peaks) {
            p.fwhm = 0.5f;
            // The widths and shifts start away from zero so that the nullifying button has
            // something to clear.
            p.x_half = p.y_half = p.eta = 0.25f;
            p.code_4 = p.code_5 = p.code_6 = 1;
        }
        // The background flags start as the opposite of the expected value, so a button that does
        // nothing is caught.
        pd::Job().bg_code.fill(c.value == 0 ? 1 : 0);
        bool cancel = false;
        ASSERT_TRUE(c.cw ? pd::Open_Peklor_Setup(cancel) : pd::Open_Tomvik_Setup(cancel));
        const int dialog = c.cw ? res::Dialog_Setup_CW : res::Dialog_Setup_TOF;
        Press(dialog, c.button);
        Press(dialog, kit::Common_OK);
        // The result is read from the vector, not from the grid, so the queued confirmation must
        // be served before anything is compared.
        c.cw ? pd::Serve_Peklor_Setup(cancel) : pd::Serve_Tomvik_Setup(cancel);
        ASSERT_FALSE(cancel);
        const auto& v = pd::Fit_Vector();
        const int globals = c.cw ? 9 : 6, block = c.cw ? 4 : 6, nbac = pd::Job().nbac;
        if (c.grid == res::Setup_CW_Background || c.grid == res::Setup_TOF_Background) {
            EXPECT_EQ(v.Code[globals + c.row - 1], c.value) << c.button;
        } else {
            // A value column and the flag column after it lead to the same entry through the
            // integer division. For row 3, column 9 of the constant-wavelength grid with two
            // background points this is 9 + 2 + 4 * 2 + 3 = 22.
            const int k = globals + nbac + block * (c.row - 1) + (c.column - 2) / 2;  // 0-based entry
            if (c.column % 2 == 1)
                EXPECT_EQ(v.Code[k], c.value) << c.button;
            else
                EXPECT_FLOAT_EQ(v.Value[k], c.value) << c.button;
        }
    }
}

TEST(Fit_Setups, Confirmed_Job_Lays_Out_The_Vector_And_Drops_Unticked_Or_Bad_Peaks)
{
    Setup_Session s(4);
    bool cancel = true;
    ASSERT_TRUE(pd::Open_Peklor_Setup(cancel));
    kit::WGridPutCellCheckBox(res::Setup_CW_Peaks, 1, 2, false);   // peak 2 unticked
    kit::WGridPutCellString(res::Setup_CW_Peaks, 4, 3, "many");    // peak 3 unreadable
    // An unreadable background row is reported and its flag ends up 0, but the point stays in the
    // vector; an unreadable peak row takes the peak out.
    kit::WGridPutCellString(res::Setup_CW_Background, 2, 2, "?");
    kit::WDialogPutInteger(res::Setup_CW_Cycles, 12);
    kit::WDialogPutRadioButton(res::Setup_Make_Irf);
    kit::WDialogPutCheckBox(res::Setup_Plot_Peaks, true);
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    pd::Serve_Peklor_Setup(cancel);
    EXPECT_FALSE(cancel);
    // Bad rows are reported one by one, background before peaks, and the set-up still goes
    // through. Peak 2 gets no message, since unticking it is a choice and not an error.
    EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{" Error in the Background parameters on line: 2   !",
                                                                   " Error in the Peak parameters on line: 3   !"}));
    const pd::Fit_Job& j = pd::Job();
    EXPECT_EQ(j.ncycles, 12);
    // The number of cycles goes to two places, the job and the conditions the fit runs with, and
    // both have to agree.
    EXPECT_EQ(pd::Fit_Conditions().Maxfun, 12);
    EXPECT_TRUE(j.make_irf && !j.make_ipc && j.plot_peaks && !j.save_calc);
    EXPECT_EQ(j.jobt, 1);
    EXPECT_FLOAT_EQ(j.lambda_ratio, 1.5444f / 1.5406f);
    EXPECT_EQ(j.bg_code[1], 0);
    EXPECT_EQ(pd::Fit_Peaks().peaks[2].use, 0);
    const auto& v = pd::Fit_Vector();
    EXPECT_EQ(v.Num_Par, 9 + 2 + 2 * 4);  // the two ends, peaks 1 and 4
    // The first peak block starts at 9 + 2 = 11 and the next at 15. Names are numbered by the
    // peaks kept, so the fourth picked peak, at 24, becomes Bragg_Pos_2.
    EXPECT_EQ(v.Param_Name[11].trimmed(), "Bragg_Pos_1");
    EXPECT_EQ(v.Param_Name[15].trimmed(), "Bragg_Pos_2");
    EXPECT_FLOAT_EQ(v.Value[15], 24.0f);
    EXPECT_NEAR(v.Value[16], 32.128935f, 1e-4f);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Setup_CW));
}

TEST(Fit_Setups, One_Wavelength_And_Bad_Global_Cells)
{
    struct Case {
        int grid, column;
        std::string message;
    };
    // Unlike a bad row, a bad cell in one of these grids cancels the whole set-up with a single
    // message. The last entry, with grid 0, spoils nothing and shows what equal wavelengths give.
    const std::vector<Case> cases = {{res::Fit_Setup_Wavelength, 2, " Error in the wavelength fields!"},
                                     {res::Setup_CW_Profile, 5, " Errors in the Profiles parameters!"},
                                     {res::Setup_Asymmetry, 3, " Errors in the Asymmetry parameters!"},
                                     {0, 0, ""}};
    for (const Case& c : cases) {
        Setup_Session s(2);
        pd::Job().lambda = {1.5406f, 1.5406f};
        bool cancel = false;
        ASSERT_TRUE(pd::Open_Peklor_Setup(cancel));
        if (c.grid != 0) kit::WGridPutCellString(c.grid, c.column, 1, "x");
        Press(res::Dialog_Setup_CW, kit::Common_OK);
        pd::Serve_Peklor_Setup(cancel);
        EXPECT_EQ(cancel, c.grid != 0);
        EXPECT_EQ(kit::script::Box_Texts(), c.grid != 0 ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // The dialog is gone after a confirmed set-up and after one cancelled by a bad cell alike.
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Setup_CW));
        if (c.grid == 0) {
            // Equal wavelengths give job type 0 and ratio 1, against type 1 for the doublet of the
            // previous test.
            EXPECT_EQ(pd::Job().jobt, 0);
            EXPECT_FLOAT_EQ(pd::Job().lambda_ratio, 1.0f);
        }
    }
}

TEST(Fit_Setups, Resolution_File_Entries_Seed_The_Grids)
{
    Setup_Session s(2);
    const std::string cw = s.Write("cw.irf", "cw resolution\nJOBT XRAY\nWAVE 1.54056 1.54439 0.48\nASYM 0.03 0.04\n"
                                             "PROF 7\n 0.1 0.2 0.3 0.4 0.5 0.6\n");
    bool cancel = false;
    ASSERT_TRUE(pd::Open_Peklor_Setup(cancel));
    // The answer to the file selector is queued before the button that opens it is served; the
    // confirmation then reads the seeded grids back into the job.
    kit::script::Answer(kit::Common_OK, cw);
    Press(res::Dialog_Setup_CW, res::Setup_Load_Irf);
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    pd::Serve_Peklor_Setup(cancel);
    ASSERT_FALSE(cancel);
    const pd::Fit_Job& j = pd::Job();
    EXPECT_EQ(j.lambda, (std::array{1.54056f, 1.54439f}));
    EXPECT_FLOAT_EQ(j.ratio, 0.48f);
    EXPECT_EQ(j.asym, (std::array{0.03f, 0.04f}));
    // The file's order is not the job's: the first three values and the fifth keep their places,
    // while the fourth and sixth change over, so 0.6 lands at index 3 and 0.4 at index 5.
    EXPECT_EQ(j.glob, (std::array{0.1f, 0.2f, 0.3f, 0.6f, 0.5f, 0.4f}));

    Setup_Session t(3, 1000.0f, 1000.0f);
    const std::string tof = t.Write("tof.irf", "tof resolution\nD2TOF 7000.5\nSIGMA 1 2 3\nALFBE 0 0.11 0.22 0\n"
                                               "ALFBT 0 0.33 0.44 0\n");
    ASSERT_TRUE(pd::Open_Tomvik_Setup(cancel));
    kit::script::Answer(kit::Common_OK, tof);
    Press(res::Dialog_Setup_TOF, res::Setup_Load_Irf);
    Press(res::Dialog_Setup_TOF, kit::Common_OK);
    pd::Serve_Tomvik_Setup(cancel);
    ASSERT_FALSE(cancel);
    EXPECT_FLOAT_EQ(pd::Job().d2tof, 7000.5f);
    // The first two entries come from the ALFBT line in reverse order, 0.44 and then 0.33, and not
    // from the ALFBE line. The three SIGMA values follow at indices 2 to 4.
    EXPECT_EQ(pd::Job().glob, (std::array{0.44f, 0.33f, 1.0f, 2.0f, 3.0f, 0.0f}));
}

TEST(Fit_Setups, Time_Of_Flight_Starting_Rules)
{
    // Three peaks of widths summing to 60 over a range of 10000.
    Setup_Session s(3, 1000.0f, 1250.0f);
    pd::Fit_Peaks().peaks[0].fwhm = 10;
    pd::Fit_Peaks().peaks[1].fwhm = 20;
    pd::Fit_Peaks().peaks[2].fwhm = 30;
    // This flag asks for the starting rules, and opening the set-up clears it. Of the globals
    // given next, the zero at index 0 is replaced by 0.7 while the 0.0002 at index 1 is kept.
    pd::Job().tof_first = true;
    pd::Job().glob = {0, 0.0002f, 0, 0, 0, 0};
    pd::Job().bg_code.fill(0);
    bool cancel = false;
    ASSERT_TRUE(pd::Open_Tomvik_Setup(cancel));
    // The reference stays bound to the live job, so the last check on d2tof further down sees what
    // the serving call changed.
    const pd::Fit_Job& j = pd::Job();
    // The mean width is 60 / 3 = 20, and 2.35482 is the ratio of a Gaussian's full width at half
    // maximum to its sigma. Dividing 20 by its square, about 5.545, gives 3.6067.
    EXPECT_NEAR(j.glob[3], 20.0f / (2.35482f * 2.35482f), 1e-4f);
    EXPECT_NEAR(j.glob[3], 3.6067f, 1e-4f);
    EXPECT_EQ(j.glob_code[3], 1);
    EXPECT_FLOAT_EQ(j.glob[0], 0.7f);
    EXPECT_FLOAT_EQ(j.glob[1], 0.0002f);
    EXPECT_FALSE(j.tof_first);
    EXPECT_FLOAT_EQ(j.d2tof, 5000.0f);
    // The widths have gone into the global value by now, so the peak's own width is set back to 0.
    EXPECT_FLOAT_EQ(pd::Fit_Peaks().peaks[1].fwhm, 0.0f);
    // The background flags were filled with 0 above, so the tick shows that opening turned them
    // on.
    EXPECT_TRUE(Ticked(res::Setup_TOF_Background, 3, 2));
    EXPECT_NE(Cell(res::Setup_TOF_Peaks, 4, 1), 100.0f);  // an area, not the height (Tof_Fit's picks)
    kit::WDialogPutReal(res::Setup_D2tof, 0.0);
    kit::WGridPutCellString(res::Setup_TOF_Profile, 3, 1, "?");
    Press(res::Dialog_Setup_TOF, kit::Common_OK);  // refused: the dialog stays
    Press(res::Dialog_Setup_TOF, kit::Common_Cancel);
    pd::Serve_Tomvik_Setup(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Profiles values were undefined! Please check it!"});
    // With 0 typed in, d2tof becomes 6000, the middle of the range from 1000 to 11000. It is set
    // although the confirmation was refused over the profile cell and the set-up ended cancelled.
    EXPECT_FLOAT_EQ(j.d2tof, 6000.0f);

    // A step of 0 puts both picked ends on 1000. They count as picked, so the refusal is about the
    // width of the range and not about a missing background.
    Setup_Session e(2, 1000.0f, 0.0f);  // a range of no width
    EXPECT_FALSE(pd::Open_Tomvik_Setup(cancel));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(kit::script::Box_Texts().back(), "ERROR: The fitting range is empty!");
}

TEST(Fit_Setups, Commands_Dispatch_By_The_Pattern_Kind)
{
    Setup_Session s(2);
    const auto pattern = [](const char* kind) {
        // The loaded profiles are cleared first, so the pattern loaded next is the only one whose
        // kind can decide the dispatch.
        pd::Loaded() = pd::Loaded_Profiles{};
        Load(Pattern(kind, {20, 21, 22, 23}), Info("p.dat"));
    };
    pattern("Q");
    EXPECT_EQ(pd::Start_Fit_Setup(), pd::Fit_Kind::None);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Fitting procedure is not available for this type of data"});

    // A job file of this job, then loaded and confirmed.
    pattern("2theta");
    bool cancel = false;
    ASSERT_TRUE(pd::Open_Peklor_Setup(cancel));
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    pd::Serve_Peklor_Setup(cancel);
    const pd::Pik_Written w = pd::Write_Pik_CW(1.0f, s.Path("p.dat"), "p");
    ASSERT_TRUE(w.written);
    // The record of boxes is wiped here, which lets the check after the cancelled file selection
    // expect none at all.
    kit::script::Reset();
    kit::script::Answer(kit::Common_Cancel, w.file);
    EXPECT_EQ(pd::Load_Pik_Setup(), pd::Fit_Kind::None);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    kit::script::Answer(kit::Common_OK, s.Write("bad.pik", "title only\n"));
    EXPECT_EQ(pd::Load_Pik_Setup(), pd::Fit_Kind::None);
    EXPECT_EQ(kit::script::Box_Texts().back(), "Error Reading the PIK file!");
    // The job is emptied so that what the checks below find can only have come from the file.
    pd::Job() = pd::Fit_Job{};
    kit::script::Answer(kit::Common_OK, w.file);
    // The press is queued before the dialog exists, because the loading call opens the set-up and
    // serves it in one go.
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    EXPECT_EQ(pd::Load_Pik_Setup(), pd::Fit_Kind::Constant_Wavelength);
    EXPECT_TRUE(pd::Job().job_ready && pd::Job().from_pik);
    // The file's two background points are its own, not rebuilt from picks it never held; the
    // peak's area is the stored one, not made again from its width.
    EXPECT_EQ(pd::Job().nbac, 2);
    // Index 12 is the first peak's area: nine globals, two background points and the peak's
    // position at 11 come before it.
    EXPECT_NEAR(pd::Fit_Vector().Value[12], 32.129f, 1e-4f);

    // No selection yet: the fit peaks are taken from the detected ones first.
    Setup_Session t(2, 1000.0f, 1000.0f);
    pattern("TOF");
    // The session left no detected peaks and two fit peaks. Putting three detected ones back makes
    // the replaced selection visible as a count of 3.
    pd::Peaks().npeaks = 3;
    Press(res::Dialog_Setup_TOF, kit::Common_Cancel);
    EXPECT_EQ(pd::Start_Fit_Setup(), pd::Fit_Kind::None);
    // The job counts as ready once the peaks have been taken over, even though the set-up was then
    // cancelled and the command returned no kind.
    EXPECT_TRUE(pd::Job().job_ready);
    EXPECT_EQ(pd::Fit_Peaks().npeaks_fit, 3);
}

}  // namespace
