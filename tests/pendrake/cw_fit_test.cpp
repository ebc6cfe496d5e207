// The constant-wavelength fit: a generated Ka1/Ka2 pattern of three pseudo-Voigt peaks refined
// as scipy's least squares refines the same model (fixture), what the run leaves (curve, ticks,
// job, files, report), the same fits as cfityk's of three generated pseudo-Voigts and of three
// measured PbSO4 peaks (fixtures), every derivative column against central differences, the
// refusals, the single-peak curves, and the Thompson-Cox-Hastings split against the library's
// widths.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "cw_fit_job.h"
#include "halvane/base/tch_widths.h"
#include "halvane/fitting/message_boxes.h"
#include "pendrake_session.h"
#include "plotter/core/win_root.h"
#include "plotter/fitting/cw_fit.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "resources/pendrake/fitting_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;
namespace mb = halvane::message_boxes;

std::vector<std::string> File_Lines(const std::string& file) { return bremtok_test::Lines_Of(bremtok_test::Read_File(file)); }

// The fixture's job in a folder of the test's own, with the preferences at their defaults, the
// information window closed and no iteration line shown yet.
struct Fit_Session {
    Session session;
    bremtok_test::Work_Dir dir;
    std::vector<Cw_Reference> ref;
    float scipy_chi2 = 0;
    explicit Fit_Session(bool doublet = true)
        : dir(std::string("pendrake_cw_fit_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        pd::Set_Default_Preferences();
        mb::Close_Info_Window();
        pd::Peklor_Best_Chi2() = 1.0e30f;  // as at the program's start
        const Cw_Doublet_Job job = Load_Cw_Doublet(BREMTOK_FIXTURES, (dir.path() / "cw_doublet.dat").string(), doublet);
        ref = job.ref;
        scipy_chi2 = job.scipy_chi2;
    }
    int Run()
    {
        int failed = -1;
        pd::Run_Peklor(pd::Loaded().Profile_Infos[0].File_Name.str(), pd::Loaded().Profiles[0], failed);
        return failed;
    }
    std::string File(const std::string& name) const { return (dir.path() / name).string(); }
};

float Value(int k) { return pd::Fit_Vector().Value[static_cast<std::size_t>(k - 1)]; }
float Sigma(int k) { return pd::Fit_Vector().Std_Dev[static_cast<std::size_t>(k - 1)]; }

TEST(Cw_Fit, Refines_A_Doublet_Pattern_As_Scipy_Does)
{
    Fit_Session s;
    pd::Job().make_irf = true;
    ASSERT_EQ(s.Run(), 0);
    const halvane::lsq::LSQ_Conditions_Type& c = pd::Fit_Conditions();
    EXPECT_TRUE(c.Reached);
    EXPECT_EQ(c.Num_Free, 12);
    for (int k = 1; k <= static_cast<int>(s.ref.size()); ++k) {
        const Cw_Reference& e = s.ref[static_cast<std::size_t>(k - 1)];
        if (e.code == 0) {
            EXPECT_EQ(Value(k), e.start) << k;
            continue;
        }
        // Single precision against scipy's double: well inside the statistics.
        EXPECT_NEAR(Value(k), e.value, 0.02f * e.esd) << k;
        // scipy's unscaled deviation times sqrt(chi2), as curve fits and the engine give it.
        const float esd = e.esd * std::sqrt(s.scipy_chi2);
        EXPECT_NEAR(Sigma(k), esd, 0.01f * esd) << k;
    }
    // What the run leaves: the job copied back, the curve inside the range, a tick per peak.
    EXPECT_NEAR(pd::Job().glob[2], s.ref[5].value, 0.02f * s.ref[5].esd);
    EXPECT_NEAR(pd::Fit_Peaks().peaks[1].x, s.ref[16].value, 0.02f * s.ref[16].esd);
    EXPECT_FLOAT_EQ(pd::Fit_Peaks().region.yl_fit, Value(10));
    EXPECT_FLOAT_EQ(pd::Fit_Peaks().region.yr_fit, Value(12));
    EXPECT_TRUE(pd::Job().int_fitted);
    EXPECT_TRUE(pd::Main_Plot().fit_shown && pd::Main_Plot().PRF_loaded);
    const pd::Diffraction_Pattern_Type& p = pd::Loaded().Profiles[0];
    EXPECT_EQ(p.Ycalc.front(), p.Y.front());  // 20 is no observation
    EXPECT_EQ(p.Ycalc.back(), p.Y.back());
    const pd::Profile_Info& info = pd::Loaded().Profile_Infos[0];
    ASSERT_EQ(info.Num_Refl, 3);
    EXPECT_EQ(info.Refl_Label(2).trimmed(), "Peak #   2");
    EXPECT_FLOAT_EQ(info.Refl_Pos(3), Value(21));
    EXPECT_EQ(pd::Loaded().nperfiles, 1);

    // The files: listing, job file (range times 10) and resolution lines whose widths give
    // back the fitted FWHM and fraction through the library's relations.
    const auto listing = File_Lines(s.File("cw_doublet_pf.out"));
    ASSERT_GT(listing.size(), 60u);
    EXPECT_EQ(listing[3], "     --- PROGRAM: Peklor (Embedded in Pendrake-2006 ---");
    const auto pik = File_Lines(s.File("cw_doublet-0200-0500.pik"));
    ASSERT_EQ(pik.size(), 25u);
    EXPECT_EQ(pik[0], "Three doublets");
    const auto irf = File_Lines(s.File("cw_doublet_pf.irf"));
    ASSERT_EQ(irf.size(), 5u);
    EXPECT_EQ(irf[1], "       3    <<<< Include number of points in the following list");
    for (int m = 0; m < 3; ++m) {
        std::istringstream line(irf[static_cast<std::size_t>(2 + m)]);
        float pos = 0, hg = 0, hl = 0;
        line >> pos >> hg >> hl;
        float H = 0, eta = 0;
        halvane::profiles::TCH_FWHM_Eta(hg, hl, H, eta);
        EXPECT_NEAR(H, pd::Cw_Peaks()[static_cast<std::size_t>(m)].ka1.H, 2e-6f) << m;
        EXPECT_NEAR(eta, pd::Cw_Peaks()[static_cast<std::size_t>(m)].ka1.eta, 2e-5f) << m;
    }

    // The report and the iteration lines in the information window, and the closing box.
    const std::string window = kit::Edit_Text(mb::Info_Window_Handle());
    EXPECT_NE(window.find(" => Iteration number:"), std::string::npos);
    EXPECT_NE(window.find("  Final parameters and Standard Deviations"), std::string::npos);
    const auto boxes = kit::script::Box_Texts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Convergence reached"), std::string::npos);
    EXPECT_NE(boxes[0].find("\n => Final   Chi2:"), std::string::npos);
    EXPECT_NEAR(std::stof(boxes[0].substr(boxes[0].rfind(':') + 1)), s.scipy_chi2, 1e-3f * s.scipy_chi2);
}

// cfityk's fit of the same pattern from the same starts (tests/pendrake/fixtures/fitting, made by
// scripts/make_pendrake_cw_fityk_fixtures.py): per peak position, intensity, FWHM shift and
// mixing shift free on a two-node background, the globals fixed.
struct Fityk_Case {
    Cw_Start start;
    struct Peak {
        float x, esd, area, fwhm, eta;
    };
    std::vector<Peak> fityk;
    float chi2 = 0;
};

Fityk_Case Read_Fityk_Case(const std::string& name)
{
    Fityk_Case c;
    Cw_Start& s = c.start;
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/fitting/cw_fityk_" + name + ".txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string key;
        f >> key;
        if (key == "range") {
            s.node_x.resize(2);
            f >> s.node_x[0] >> s.node_x[1];
            s.node_code = {1, 1};
        } else if (key == "job") {
            s.node_y.resize(2);
            f >> s.ratio >> s.glob[2] >> s.glob[4] >> s.node_y[0] >> s.node_y[1];
            s.doublet = s.ratio > 0;
        } else if (key == "peak") {
            Cw_Start::Peak p;
            p.code = {1, 1, 1, 1};
            f >> p.value[0] >> p.value[1];
            s.peaks.push_back(p);
        } else if (key == "fityk") {
            Fityk_Case::Peak p{};
            f >> p.x >> p.esd >> p.area >> p.fwhm >> p.eta;
            c.fityk.push_back(p);
        } else if (key == "chi2") {
            f >> c.chi2;
        }
    }
    return c;
}

// Centres within a fraction of cfityk's error (0.2 on generated counts, 1 on measured ones), areas
// within 0.5 %, FWHM 1 %, mixing 0.02, chi-square 1 %.
TEST(Cw_Fit, Fits_As_Cfityk_Does)
{
    struct Case {
        const char* name;
        float centre_esd;
    };
    for (const Case& t : std::vector<Case>{{"three", 0.2f}, {"doublet", 0.2f}, {"pbso4", 1.0f}}) {
        SCOPED_TRACE(t.name);
        Fit_Session s;
        const Fityk_Case c = Read_Fityk_Case(t.name);
        ASSERT_EQ(c.fityk.size(), 3u);
        ASSERT_EQ(c.start.peaks.size(), 3u);
        Set_Cw_Job(std::string(BREMTOK_FIXTURES) + "/fitting/cw_fityk_" + t.name + ".dat", t.name,
                   s.File(std::string(t.name) + ".dat"), c.start);
        ASSERT_EQ(s.Run(), 0);
        EXPECT_TRUE(pd::Fit_Conditions().Reached);
        EXPECT_EQ(pd::Fit_Conditions().Num_Free, 14);
        for (std::size_t m = 0; m < c.fityk.size(); ++m) {
            const Fityk_Case::Peak& e = c.fityk[m];
            const int k = 12 + 4 * static_cast<int>(m);
            EXPECT_NEAR(Value(k), e.x, t.centre_esd * e.esd) << m;
            EXPECT_NEAR(Value(k + 1), e.area, 5e-3f * e.area) << m;
            EXPECT_NEAR(std::sqrt(c.start.glob[2]) + Value(k + 2), e.fwhm, 1e-2f * e.fwhm) << m;
            EXPECT_NEAR(c.start.glob[4] + Value(k + 3), e.eta, 0.02f) << m;
        }
        const auto boxes = kit::script::Box_Texts();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("\n => Final   Chi2:"), std::string::npos);
        EXPECT_NEAR(std::stof(boxes.back().substr(boxes.back().rfind(':') + 1)), c.chi2, 1e-2f * c.chi2);
    }
}

// Every column of the Jacobian the model gives against central differences of its residuals.
TEST(Cw_Fit, Derivative_Columns_Match_Central_Differences)
{
    struct Case {
        const char* name;
        bool doublet;
        float ratio, s_l, d_l;
        float tolerance;
    };
    const std::vector<Case> cases = {
        {"single line", false, 0.0f, 0.0f, 0.0f, 2e-3f},
        {"doublet", true, 0.5f, 0.0f, 0.0f, 2e-3f},
        {"doublet, ratio 0", true, 0.0f, 0.0f, 0.0f, 2e-3f},
        {"asymmetric doublet", true, 0.5f, 0.03f, 0.02f, 2e-2f},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Fit_Session s(t.doublet);
        pd::Fit_Conditions().Maxfun = 1;  // the run's state, hardly a fit
        pd::Job().ratio = t.ratio;
        pd::Job().ratio_code = 1;
        pd::Job().asym = {t.s_l, t.d_l};
        pd::Job().asym_code = {1, 1};
        pd::Job().glob = {0.02f, -0.01f, 0.01f, 0.01f, 0.4f, 0.002f};
        pd::Job().glob_code = {1, 1, 1, 1, 1, 1};
        for (int m = 0; m < 3; ++m) {
            pd::Fit_Peak& k = pd::Fit_Peaks().peaks[static_cast<std::size_t>(m)];
            k.fwhm = 0.01f, k.eta = 0.05f;
            k.code_width = k.code_4 = 1;
        }
        pd::Set_Fit_Vector_CW();
        ASSERT_EQ(s.Run(), 0);
        // The model on the values the run ended with, its Jacobian and its residuals either side.
        const halvane::lsq::LSQ_State_Vector_Type& v = pd::Fit_Vector();
        std::vector<int> free;
        std::vector<float> x;
        for (int k = 0; k < v.Num_Par; ++k)
            if (v.Code[static_cast<std::size_t>(k)] != 0) {
                free.push_back(k);
                x.push_back(v.Value[static_cast<std::size_t>(k)]);
            }
        const int n = static_cast<int>(free.size());
        if (!t.doublet) {
            EXPECT_EQ(v.Code[0], 0);
        }
        const int m = 1499;
        std::vector<float> jac_data(static_cast<std::size_t>(m * n)), fp(static_cast<std::size_t>(m)), fm(fp);
        halvane::mathgen::Matrix_Ref<float> jac(std::span<float>(jac_data), static_cast<std::size_t>(m), static_cast<std::size_t>(n));
        int iflag = 2;
        pd::Peklor_LSQ_Model(m, n, x, fp, jac, iflag);
        // A point within an FWHM of a line's 40-FWHM cut jumps as the cut moves: left out.
        std::vector<bool> near_cut(static_cast<std::size_t>(m), false);
        for (std::size_t i = 0; i < near_cut.size(); ++i)
            for (int p = 0; p < 3; ++p)
                for (const pd::Cw_Line* l : {&pd::Cw_Peaks()[static_cast<std::size_t>(p)].ka1, &pd::Cw_Peaks()[static_cast<std::size_t>(p)].ka2})
                    if (l->H > 0 && std::fabs(std::fabs(2 * (pd::Loaded().Profiles[0].X[i + 1] - l->pos) / l->H) - 80) < 2) near_cut[i] = true;
        for (int k = 0; k < n; ++k) {
            // A position steps by a hundredth of a width, the others by a thousandth of themselves.
            const int index = free[static_cast<std::size_t>(k)];
            const bool position = index >= 12 && (index - 12) % 4 == 0;
            const float step = position ? 1e-3f : std::max(1e-3f * std::fabs(x[static_cast<std::size_t>(k)]), 1e-4f);
            std::vector<float> up = x, down = x;
            up[static_cast<std::size_t>(k)] += step;
            down[static_cast<std::size_t>(k)] -= step;
            const double h = 0.5 * (static_cast<double>(up[static_cast<std::size_t>(k)]) - down[static_cast<std::size_t>(k)]);
            iflag = 1;
            pd::Peklor_LSQ_Model(m, n, up, fp, jac, iflag);
            iflag = 1;
            pd::Peklor_LSQ_Model(m, n, down, fm, jac, iflag);
            double dot = 0, norm = 0, diff = 0;
            for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i) {
                if (near_cut[i]) continue;
                const double numeric = (static_cast<double>(fp[i]) - fm[i]) / (2.0 * h);
                const double analytic = jac(i, static_cast<std::size_t>(k));
                diff += (analytic - numeric) * (analytic - numeric);
                norm += numeric * numeric;
                dot += analytic * numeric;
            }
            EXPECT_LT(std::sqrt(diff / std::max(norm, 1e-30)), t.tolerance) << "parameter " << free[static_cast<std::size_t>(k)] + 1;
        }
    }
}

TEST(Cw_Fit, A_Single_Wavelength_Job_Fixes_The_Ratio_And_Shows_Single_Peaks)
{
    Fit_Session s(false);
    pd::Job().plot_peaks = true;
    pd::Job().ratio_code = 1;
    pd::Set_Fit_Vector_CW();
    ASSERT_EQ(s.Run(), 0);
    EXPECT_EQ(pd::Fit_Vector().Code[0], 0);
    EXPECT_EQ(Value(1), 0.0f);
    EXPECT_EQ(pd::Fit_Conditions().Num_Free, 12);
    ASSERT_EQ(pd::Loaded().nperfiles, 4);
    EXPECT_EQ(pd::Loaded().Profile_Infos[2].File_Name.trimmed(), "Peak_number:  2");
    // Each curve is its peak on the background; their sum less the background twice is the fit.
    const auto& l = pd::Loaded();
    for (std::size_t i : {300u, 675u, 1200u}) {
        const float sum = l.Profiles[1].Y[i] + l.Profiles[2].Y[i] + l.Profiles[3].Y[i];
        float b = 0, unused = 0;
        (void)unused;
        const float x = l.Profiles[0].X[i];
        b = x <= 35.0f ? Value(10) + (Value(11) - Value(10)) * (x - 20.0f) / 15.0f
                       : Value(11) + (Value(12) - Value(11)) * (x - 35.0f) / 15.0f;
        EXPECT_NEAR(sum - 2.0f * b, l.Profiles[0].Ycalc[i], 1e-3f * l.Profiles[0].Ycalc[i]) << i;
    }
    const auto xyy = File_Lines("peklor_obscalc.xyy");
    ASSERT_EQ(xyy.size(), 1501u);
    EXPECT_EQ(xyy[0].size(), 12u + 5u * 12u);
}

// The main window's "Start/Repeat Refinement": the set-up confirmed, then the fit of profile 1,
// drawn with its calculated curve.
TEST(Cw_Fit, The_Main_Window_Fits_After_The_Set_Up)
{
    Fit_Session s;
    pd::Job().job_ready = true;
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    EXPECT_TRUE(pd::Dispatch_Command(res::Cmd_Fit_Start));
    EXPECT_TRUE(pd::Main_Plot().fit_shown);
    EXPECT_TRUE(pd::Fit_Conditions().Reached);
    EXPECT_NEAR(Value(18), s.ref[17].value, 0.02f * s.ref[17].esd);
    EXPECT_TRUE(std::filesystem::exists(s.File("cw_doublet-0200-0500.pik")));
    EXPECT_EQ(pd::Main_Plot().xmin_drawn, 20.0f);
    EXPECT_EQ(pd::Main_Plot().xmax_drawn, 50.0f);
    // The report shows unwrapped in a fixed font.
    const auto view = kit::script::Look_At_Editor(mb::Info_Window_Handle());
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_EQ(view.lines, view.visual_lines);
}

// A profile whose folder is gone: the listing and the job file each get a box naming the file
// and the system's reason.
TEST(Cw_Fit, Files_That_Cannot_Be_Written_Are_Said_With_The_Systems_Reason)
{
    Fit_Session s;
    const std::string stem = s.File("missing/cw_doublet");
    pd::Loaded().Profile_Infos[0].File_Name = stem + ".dat";
    pd::Job().job_ready = true;
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    EXPECT_TRUE(pd::Dispatch_Command(res::Cmd_Fit_Start));
    const auto said = [](const std::string& what, const std::string& file) {
        return what + " could not be written: " + file + "\rError writing file: " + file +
               " (No such file or directory; the file is left as it was)";
    };
    const std::vector<std::string> boxes = kit::script::Box_Texts();
    for (const std::string& box : {said("The fit listing", stem + "_pf.out"), said("The job file", stem + "-0200-0500.pik")})
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), box), boxes.end()) << box << "\nshown: " << testing::PrintToString(boxes);
}

// A fit that stops short asks whether to go on: Yes refines again, No keeps what it reached and
// the outputs follow as after a converged fit.
TEST(Cw_Fit, A_Fit_Short_Of_Convergence_Asks_To_Go_On)
{
    Fit_Session s;
    pd::Fit_Conditions().Maxfun = 2;
    kit::script::Answer(kit::Common_OK);
    kit::script::Answer(kit::Common_Cancel);
    ASSERT_EQ(s.Run(), 0);
    const auto boxes = kit::script::Box_Texts();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Convergence not reached!. Do you want continue?");
    EXPECT_EQ(boxes[1], boxes[0]);
    EXPECT_NE(boxes[2].find("Convergence NOT reached"), std::string::npos);
    EXPECT_FALSE(pd::Fit_Conditions().Reached);
    EXPECT_TRUE(std::filesystem::exists(s.File("cw_doublet-0200-0500.pik")));
    EXPECT_TRUE(pd::Main_Plot().fit_shown);
}

// The iteration lines of a program run go on from the best chi-square any earlier fit showed:
// a fit that never comes down to it shows none and leaves the count where it was.
TEST(Cw_Fit, Iteration_Lines_Only_At_A_New_Best_Of_The_Program_Run)
{
    for (const float best : {1.0e30f, 0.5f}) {
        Fit_Session s;
        pd::Peklor_Best_Chi2() = best;
        pd::Fit_Conditions().Fun_Calls = 40;
        ASSERT_EQ(s.Run(), 0);
        const std::string window = mb::Info_Window_Open() ? kit::Edit_Text(mb::Info_Window_Handle()) : "";
        if (best < 1.0f) {
            EXPECT_EQ(window.find(" => Iteration number:"), std::string::npos);
            EXPECT_EQ(pd::Fit_Conditions().Fun_Calls, 40);
            EXPECT_EQ(pd::Peklor_Best_Chi2(), 0.5f);
        } else {
            EXPECT_EQ(window.rfind(" => Iteration number:     41  Chi2=", 0), 0u) << window.substr(0, 80);
            EXPECT_GT(pd::Fit_Conditions().Fun_Calls, 41);
            EXPECT_LT(pd::Peklor_Best_Chi2(), 1.0f);
        }
    }
}

TEST(Cw_Fit, Refusals_Leave_No_Files)
{
    {
        Fit_Session s;
        pd::Fit_Peaks().region.xl_fit = 60.0f;
        pd::Fit_Peaks().region.xr_fit = 70.0f;
        EXPECT_EQ(s.Run(), 1);
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"ERROR: The fitting range is empty!"});
        EXPECT_FALSE(std::filesystem::exists(s.File("cw_doublet_pf.out")));
    }
    {
        Fit_Session s;
        pd::Job().nbac = 1;
        EXPECT_EQ(s.Run(), 1);
        EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"ERROR: The background line is not yet selected!"});
    }
}

// A zero count weighs as a variance of 1, so the fit stays finite.
TEST(Cw_Fit, Zero_Counts_Weigh_As_Variance_One)
{
    Fit_Session s;
    pd::Diffraction_Pattern_Type& p = pd::Loaded().Profiles[0];
    for (std::size_t i = 100; i < 110; ++i) p.Y[i] = p.Sigma[i] = 0.0f;
    ASSERT_EQ(s.Run(), 0);
    for (int k = 1; k <= pd::Fit_Vector().Num_Par; ++k) EXPECT_TRUE(std::isfinite(Value(k))) << k;
}

TEST(Cw_Fit, Tch_Split_Gives_Back_The_Library_Widths)
{
    struct Case {
        float hg, hl;
    };
    for (const Case& c : std::vector<Case>{{0.08f, 0.04f}, {0.05f, 0.1f}, {0.2f, 0.01f}, {0.01f, 0.3f}}) {
        float H = 0, eta = 0;
        halvane::profiles::TCH_FWHM_Eta(c.hg, c.hl, H, eta);
        const pd::Resolution_Line r = pd::TCH_Split(30.0f, H, eta);
        EXPECT_TRUE(r.split);
        EXPECT_NEAR(r.hg, c.hg, 2e-4f * H) << c.hg << " " << c.hl;
        EXPECT_NEAR(r.hl, c.hl, 2e-4f * H) << c.hg << " " << c.hl;
    }
    for (const auto& [H, eta] : std::vector<std::pair<float, float>>{{5e-7f, 0.5f}, {0.1f, 1.01f}, {0.1f, 5e-7f}})
        EXPECT_FALSE(pd::TCH_Split(30.0f, H, eta).split) << H << " " << eta;
}

TEST(Cw_Fit, Brent_Root_Finds_A_Bracketed_Root_And_Says_When_It_Is_Not)
{
    bool bracketed = false;
    EXPECT_NEAR(pd::Brent_Root([](float x) { return x * x - 2.0f; }, 0.0f, 2.0f, 1e-6f, bracketed), std::sqrt(2.0f), 1e-6f);
    EXPECT_TRUE(bracketed);
    pd::Brent_Root([](float x) { return x * x + 1.0f; }, 0.0f, 2.0f, 1e-6f, bracketed);
    EXPECT_FALSE(bracketed);
}

}  // namespace
