// The time-of-flight fit on the headless back end: generated patterns of back-to-back exponential
// peaks (Gaussian alone, and mixed with the Lorentzian part) fitted from the main window's 40150
// through the set-up, against scipy's least squares on the same model; the result in the plot,
// the profile and the job file; the iteration lines; every derivative column against central
// differences; the asymmetric cut-off; the refusals and the stop of a sweep.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/fitting/tof/tof_profiles.h"
#include "pendrake_session.h"
#include "plotter/core/win_root.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/fitting/fit_setups.h"
#include "plotter/fitting/tof_fit.h"
#include "plotter/plot/picking.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/fitting_dialogs.h"
#include "resources/pendrake/menu_30001.h"
#include "tof_fit_case.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;
namespace fs = std::filesystem;

struct Tof_Session {
    Session session;
    bremtok_test::Work_Dir dir;
    Tof_Case c;
    explicit Tof_Session(const std::string& name)
        : dir("pendrake_tof_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name),
          c(Fixture_Case(BREMTOK_FIXTURES, name))
    {
        halvane::message_boxes::Close_Info_Window();
        pd::Main_Plot() = pd::Main_Plot_Type{};
        pd::Main_Plot().mode = "calculation";
        Load_Tof_Case(c);
    }
};

std::vector<std::string> Info_Lines()
{
    std::vector<std::string> lines;
    std::string all = kit::Edit_Text(halvane::message_boxes::Info_Window_Handle()), line;
    for (char ch : all) {
        if (ch == '\n') lines.push_back(line), line.clear();
        else if (ch != '\r') line += ch;
    }
    return lines;
}

TEST(Tof_Fit, Fits_As_Scipy_Least_Squares_From_The_Main_Window)
{
    for (const char* name : {"gauss", "lorentz"}) {
        SCOPED_TRACE(name);
        Tof_Session s(name);
        Load(Pattern("TOF", {1, 2, 3}), Info("other.dat"));  // a second profile stays loaded
        Press(res::Dialog_Setup_TOF, kit::Common_OK);
        pd::Dispatch_Command(res::Cmd_Fit_Start);
        const pd::Tof_Fit_Result& r = pd::Last_Tomvik_Fit();
        // The one box is the closing one: the least squares' verdict and the final chi2.
        ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
        EXPECT_NE(kit::script::Box_Texts()[0].find(" => Final   Chi2:"), std::string::npos);
        // The listing beside the pattern's name holds the same final chi2 as the box.
        std::ifstream listing(std::string(name) + "_pf.out");
        const std::string listed((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
        const std::size_t final_line = kit::script::Box_Texts()[0].find(" => Final   Chi2:");
        EXPECT_NE(listed.find(kit::script::Box_Texts()[0].substr(final_line, 32)), std::string::npos);
        EXPECT_TRUE(r.reached) << r.lsq_message;
        EXPECT_NEAR(r.chi2, s.c.chi2, 0.01 * s.c.chi2);
        EXPECT_EQ(halvane::tof::Use_Lorentzian, s.c.lorentz);
        const auto& v = pd::Fit_Vector();
        for (const Tof_Case::Free& f : s.c.fit) {
            const std::size_t k = static_cast<std::size_t>(f.index - 1);
            SCOPED_TRACE(v.Param_Name[k].trimmed());
            ASSERT_NE(v.Code[k], 0);
            // Positions, widths, rates and background within a fifth of their esd, intensities
            // within 0.5 %; the esds, scaled by sqrt(chi2), within 2 %.
            EXPECT_NEAR(v.Value[k], f.value, 0.2 * f.esd);
            if (v.Param_Name[k].trimmed().starts_with("Intensity_")) { EXPECT_NEAR(v.Value[k], f.value, 0.005 * f.value); }
            EXPECT_NEAR(v.Std_Dev[k], f.esd * std::sqrt(s.c.chi2), 0.02 * f.esd * std::sqrt(s.c.chi2));
        }
        // Copied back, shown, and written as the job file beside the pattern's name.
        const pd::Fit_Peak_Table& t = pd::Fit_Peaks();
        EXPECT_FLOAT_EQ(t.peaks[1].x, v.Value[6 + 4 + 6]);
        EXPECT_FLOAT_EQ(t.peaks[2].height, v.Value[6 + 4 + 12 + 1]);
        EXPECT_FLOAT_EQ(pd::Job().glob[0], v.Value[0]);
        EXPECT_FLOAT_EQ(t.region.yr_fit, v.Value[9]);
        EXPECT_TRUE(pd::Main_Plot().fit_shown && pd::Main_Plot().PRF_loaded);
        EXPECT_EQ(pd::Loaded().ProfilePRFactive, 1);
        EXPECT_EQ(pd::Loaded().nperfiles, 2);
        const pd::Profile_Info& info = pd::Loaded().Profile_Infos[0];
        ASSERT_EQ(info.Num_Refl, 3);
        EXPECT_EQ(info.Refl_Label(3).trimmed(), "Peak #   3");
        EXPECT_FLOAT_EQ(info.Refl_Pos(1), v.Value[10]);
        const pd::Diffraction_Pattern_Type& p = pd::Loaded().Profiles[0];
        EXPECT_EQ(p.Ycalc.front(), p.Y.front());  // at xl_fit itself: not an observation
        EXPECT_EQ(p.Ycalc[1], pd::Tomvik_Observations().yc[0]);
        EXPECT_EQ(pd::Tomvik_Observations().Count(), static_cast<int>(s.c.x.size()) - 2);
        EXPECT_EQ(r.pik.file, std::string(name) + ".pik");
        EXPECT_TRUE(fs::exists(r.pik.file));
        EXPECT_FLOAT_EQ(pd::Main_Plot().xmin_drawn, s.c.xl);
    }
}

void Peaks_Clicked_At_Their_Tops(bool after_a_fit)
{
    Tof_Session s("gauss");
    if (after_a_fit) {
        int failed = 1;
        pd::Run_Tomvik("gauss.dat", pd::Loaded().Profiles[0], failed);
        ASSERT_EQ(failed, 0);
        ASSERT_TRUE(pd::Job().int_fitted);
    }
    pd::Fit_Peaks().npeaks_fit = 0;
    std::vector<float> areas, heights;
    for (const Tof_Case::Free& f : s.c.fit) {
        if (pd::Fit_Vector().Param_Name[static_cast<std::size_t>(f.index - 1)].trimmed().starts_with("Intensity_")) {
            areas.push_back(static_cast<float>(f.value));
            continue;
        }
        if (!pd::Fit_Vector().Param_Name[static_cast<std::size_t>(f.index - 1)].trimmed().starts_with("TOF___Pos_")) continue;
        std::size_t top = 0;
        for (std::size_t i = 0; i < s.c.x.size(); ++i)
            if (std::fabs(s.c.x[i] - f.value) < 40 && (top == 0 || s.c.y[i] > s.c.y[top])) top = i;
        pd::Pick_Fit_Peak(s.c.x[top], s.c.y[top], true);
        heights.push_back(s.c.y[top]);
    }
    ASSERT_EQ(pd::Fit_Peaks().npeaks_fit, 3);
    ASSERT_EQ(areas.size(), 3u);
    bool cancel = true;
    ASSERT_TRUE(pd::Open_Tomvik_Setup(cancel));
    for (int row = 1; row <= 3; ++row) {
        float offered = 0;
        kit::WGridGetCellReal(res::Setup_TOF_Peaks, 4, row, offered);
        SCOPED_TRACE(row);
        EXPECT_NEAR(offered, areas[static_cast<std::size_t>(row - 1)], 0.25f * areas[static_cast<std::size_t>(row - 1)]);
        EXPECT_GT(areas[static_cast<std::size_t>(row - 1)], 10 * heights[static_cast<std::size_t>(row - 1)]);
    }
    for (int row = 1; row <= 3; ++row)
        for (const int column : {1, 3, 5}) kit::WGridPutCellCheckBox(res::Setup_TOF_Peaks, column, row, true);
    Press(res::Dialog_Setup_TOF, kit::Common_OK);
    pd::Serve_Tomvik_Setup(cancel);
    ASSERT_FALSE(cancel);
    int failed = 1;
    pd::Run_Tomvik("gauss.dat", pd::Loaded().Profiles[0], failed);
    EXPECT_EQ(failed, 0);
    EXPECT_NEAR(pd::Last_Tomvik_Fit().chi2, s.c.chi2, 0.01 * s.c.chi2);
}

// Peaks clicked at their tops are offered, as in the constant-wavelength set-up, with areas: near
// the areas scipy refines from the same counts (the starting shape is not the true one), where
// the clicked heights are over ten times smaller; the fit from them reaches scipy's. So too when
// they are clicked after an earlier fit of the session.
TEST(Tof_Fit, Peaks_Clicked_At_Their_Tops_Start_From_Areas)
{
    for (const bool after_a_fit : {false, true}) {
        SCOPED_TRACE(after_a_fit ? "after a fit" : "fresh");
        Peaks_Clicked_At_Their_Tops(after_a_fit);
    }
}

TEST(Tof_Fit, Iteration_Lines_At_Each_New_Best_Counting_On)
{
    Tof_Session s("gauss");
    pd::Tomvik_Best_Chi2() = 1e30f;
    int failed = 1;
    pd::Run_Tomvik("gauss.dat", pd::Loaded().Profiles[0], failed);
    EXPECT_EQ(failed, 0);
    // The iteration lines come first; the report follows them.
    std::vector<std::string> lines = Info_Lines();
    const auto report = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return !l.starts_with(" => Iteration number: "); });
    ASSERT_NE(report, lines.end());
    lines.erase(report, lines.end());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(static_cast<int>(lines.size()), pd::Fit_Conditions().Fun_Calls);
    float previous = 1e30f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].substr(0, 22), " => Iteration number: ");
        EXPECT_EQ(std::stoi(lines[i].substr(22, 6)), static_cast<int>(i + 1));
        EXPECT_EQ(lines[i].substr(28, 7), "  Chi2=");
        const float chi2 = std::stof(lines[i].substr(35));
        EXPECT_LE(chi2, previous);
        previous = chi2;
    }
    EXPECT_NEAR(previous, pd::Last_Tomvik_Fit().chi2, 1e-5f * previous);
    // A second fit from the refined values shows a line only at a new best, numbered on.
    const int before = pd::Fit_Conditions().Fun_Calls;
    pd::Run_Tomvik("gauss.dat", pd::Loaded().Profiles[0], failed);
    std::vector<std::string> more = Info_Lines();
    std::erase_if(more, [](const std::string& l) { return !l.starts_with(" => Iteration number: "); });
    EXPECT_EQ(static_cast<int>(more.size()), pd::Fit_Conditions().Fun_Calls);
    for (std::size_t i = lines.size(); i < more.size(); ++i) {
        EXPECT_EQ(std::stoi(more[i].substr(22, 6)), before + static_cast<int>(i - lines.size()) + 1);
        EXPECT_LE(std::stof(more[i].substr(35)), previous);
    }
    EXPECT_EQ(pd::Last_Tomvik_Fit().pik.file, "gauss_01.pik");
}

// Central differences of the model at a few abscissae, column by column, against its derivatives.
TEST(Tof_Fit, Every_Derivative_Column_Against_Central_Differences)
{
    struct Case {
        const char* what;
        float eta, shift_eta, variance_shift, sig0;
        bool lorentz;
    };
    const Case cases[] = {
        {"Gaussian alone", 0.0f, 0.0f, 3.0f, 2.0f, false},
        {"Lorentzian part", 0.3f, 0.05f, 3.0f, 2.0f, true},
        {"variance below its shift's magnitude", 0.0f, 0.0f, -100.0f, 2.0f, false},
        {"variance at most 1e-4", 0.2f, 0.0f, 20.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tof_Session s("gauss");
        std::vector<float> pv(pd::Fit_Vector().Value.begin(), pd::Fit_Vector().Value.begin() + pd::Fit_Vector().Num_Par);
        pv[5] = c.eta;
        pv[4] = c.sig0;
        if (c.sig0 == 0.0f) pv[3] = 0.0f;  // sigma2 of 0: the shift alone gives the width
        for (int m = 0; m < 3; ++m) {
            const std::size_t b = 10 + 6 * static_cast<std::size_t>(m);
            pv[b + 2] = c.variance_shift;
            pv[b + 3] = 0.01f * static_cast<float>(m + 1);
            pv[b + 4] = -0.005f;
            pv[b + 5] = c.shift_eta;
        }
        for (const float x : {9570.0f, 9602.0f, 9650.0f, 9905.0f, 10399.0f, 10500.0f}) {
            SCOPED_TRACE(x);
            std::vector<float> dpv(pv.size()), scratch(pv.size());
            float yc = 0;
            pd::Tomvik_Profile_Point(1, x, yc, pv, dpv, true);
            EXPECT_EQ(halvane::tof::Use_Lorentzian, c.lorentz);
            for (std::size_t j = 0; j < pv.size(); ++j) {
                const bool eta_term = j == 5 || (j >= 10 && (j - 10) % 6 == 5);
                if (eta_term && !c.lorentz) {
                    EXPECT_EQ(dpv[j], 0.0f) << j;
                    continue;
                }
                if (c.sig0 == 0.0f && j >= 2 && j <= 4) {
                    EXPECT_EQ(dpv[j], 0.0f) << j;
                    continue;
                }
                const std::size_t r = j >= 10 ? (j - 10) % 6 : 6;
                const float h = j <= 1 || r == 3 || r == 4 ? 1e-4f
                                : r == 0                     ? 0.05f
                                : r == 2                     ? std::max(1e-2f * std::fabs(pv[j]), 0.1f)
                                                             : std::max(1e-3f * std::fabs(pv[j]), 1e-2f);
                std::vector<float> up = pv, down = pv;
                up[j] += h;
                down[j] -= h;
                float y_up = 0, y_down = 0;
                pd::Tomvik_Profile_Point(1, x, y_up, up, scratch, false);
                pd::Tomvik_Profile_Point(1, x, y_down, down, scratch, false);
                const double numeric = (static_cast<double>(y_up) - y_down) / (2.0 * h);
                // 2 % of the column, beside a few roundings of the single-precision model over 2h.
                const double rounding = 2.4e-7 * std::fabs(static_cast<double>(yc)) / h;
                EXPECT_NEAR(dpv[j], numeric, 0.02 * std::fabs(numeric) + rounding) << "column " << j + 1;
            }
        }
    }
}

TEST(Tof_Fit, The_Cut_Off_Follows_Each_Side_Rate)
{
    Tof_Session s("gauss");
    std::vector<float> pv(pd::Fit_Vector().Value.begin(), pd::Fit_Vector().Value.begin() + pd::Fit_Vector().Num_Par);
    // Peak 1 alone (HG about 9.0), on no background.
    pv[3] = 4.0f;
    for (std::size_t i = 6; i < 10; ++i) pv[i] = 0.0f;
    for (std::size_t b : {16u, 22u}) pv[b + 1] = 0.0f;
    const float t0 = pv[10];
    std::vector<float> dpv(pv.size());
    auto at = [&](float dt) {
        float y = 0;
        pd::Tomvik_Profile_Point(1, t0 + dt, y, pv, dpv, false);
        return y;
    };
    // A steep rise and a slow decay reach 15 (2 ln 2 / beta + HG), about 2214, to the right and
    // 15 (2 ln 2 / alpha + HG), about 156, to the left; and the other way round.
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        pv[0] = side > 0 ? 1.0f : 0.01f;
        pv[1] = side > 0 ? 0.01f : 1.0f;
        EXPECT_GT(at(side * 1000.0f), 0.0f);
        EXPECT_EQ(at(-side * 1000.0f), 0.0f);
        EXPECT_EQ(at(side * 2300.0f), 0.0f);
        float uncut = 0;
        halvane::tof::Back_To_Back_Exp_PseudoVoigt(side * 2300.0f, pv[0], pv[1], 9.0f, 0.0f, uncut);
        EXPECT_GT(uncut, 0.0f);
    }
}

TEST(Tof_Fit, Refusals_Before_The_Fit)
{
    struct Case {
        const char* what;
        void (*spoil)();
        const char* message;
    };
    const Case cases[] = {
        {"empty range", [] { pd::Fit_Peaks().region.xr_fit = pd::Fit_Peaks().region.xl_fit; }, "ERROR: The fitting range is empty!"},
        {"no point inside", [] { pd::Fit_Peaks().region.xl_fit = 20000.0f, pd::Fit_Peaks().region.xr_fit = 20001.0f; },
         "ERROR: The fitting range is empty!"},
        {"d2tof 0", [] { pd::Job().d2tof = 0.0f; }, "ERROR: The d to TOF coefficient must be positive!"},
        {"alpha 0", [] { pd::Fit_Vector().Value[0] = 0.0f; }, "ERROR: alpha and beta must be positive, and they are not for peak 1!"},
        {"beta of peak 2 shifted below 0",
         [] { pd::Fit_Vector().Value[10 + 6 + 4] = -1.0f; }, "ERROR: alpha and beta must be positive, and they are not for peak 2!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tof_Session s("gauss");
        c.spoil();
        int failed = 0;
        pd::Run_Tomvik("gauss.dat", pd::Loaded().Profiles[0], failed);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(fs::exists("gauss.pik"));
        EXPECT_FALSE(pd::Main_Plot().fit_shown);
    }
}

TEST(Tof_Fit, A_Sweep_Past_Positive_Rates_Stops_The_Fit)
{
    Tof_Session s("gauss");
    int failed = 1;
    pd::Run_Tomvik("gauss.dat", pd::Loaded().Profiles[0], failed);  // the observations
    const int m = pd::Tomvik_Observations().Count(), n = pd::Fit_Conditions().Num_Free;
    std::vector<float> x(static_cast<std::size_t>(n), 1.0f), fvec(static_cast<std::size_t>(m));
    halvane::mathgen::Matrix<float> jac(static_cast<std::size_t>(m), static_cast<std::size_t>(n));
    x[1] = -0.01f;  // beta
    int iflag = 1;
    pd::Tomvik_LSQ_Model(m, n, x, fvec, jac, iflag);
    EXPECT_EQ(iflag, -1);
    EXPECT_EQ(pd::Last_Tomvik_Fit().stopped,
              "ERROR: alpha and beta must be positive, and they are not for peak 1! The fit stops here.");
}

TEST(Tof_Fit, A_Zero_Count_Keeps_Variance_One)
{
    Tof_Session s("gauss");
    pd::Diffraction_Pattern_Type& p = pd::Loaded().Profiles[0];
    p.Y[5] = 0.0f;
    p.Sigma[5] = 0.0f;
    int failed = 1;
    pd::Run_Tomvik("gauss.dat", p, failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(pd::Tomvik_Observations().sw[4], 1.0f);
    EXPECT_TRUE(std::isfinite(pd::Last_Tomvik_Fit().chi2));
}

}  // namespace
