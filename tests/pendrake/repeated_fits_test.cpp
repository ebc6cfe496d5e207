// Pendrake's constant-wavelength fit done twice in one session, as a user does it: the shipped
// PbSO4 counts opened from the File menu, a first fit of the peak at 29.65, Clear all, the view
// taken back by a right click, then the doublet at 44.5 zoomed, its ends and tops clicked and
// the fit started; against the same picks in a fresh session and scipy's curve_fit from the
// starts the set-up offers (tests/pendrake/fixtures/fitting/pbso4_doublet_fits.txt, made by
// scripts/make_pendrake_fit_by_mouse_fixture.py). And the calculated curve the fit draws: over
// the fitted range only, gone with Clear all.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plot_session.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/fitting_dialogs.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

struct Estimate {
    double value = 0, esd = 0;
};
struct Doublet_Case {
    std::vector<std::array<double, 3>> starts;  // position, area, FWHM
    std::map<std::string, Estimate> values;
    double chi2 = 0;
};

std::map<std::string, Doublet_Case> Read_Cases()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/fitting/pbso4_doublet_fits.txt");
    std::map<std::string, Doublet_Case> cases;
    Doublet_Case* c = nullptr;
    for (std::string key; in >> key;) {
        if (key == "case") {
            std::string name;
            in >> name;
            c = &cases[name];
        } else if (key == "start") {
            std::array<double, 3> s{};
            in >> s[0] >> s[1] >> s[2];
            c->starts.push_back(s);
        } else if (key == "value") {
            std::string name;
            Estimate e;
            in >> name >> e.value >> e.esd;
            c->values[name] = e;
        } else if (key == "chi2") {
            in >> c->chi2;
        } else {
            std::string rest;
            std::getline(in, rest);
        }
    }
    return cases;
}

void Open_Pbso4(User_Session& s)
{
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", res::Data_Format_Buttons[9]);  // GSAS
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
}

// Start/Repeat Refinement, the background line set free, OK.
void Start_Fit()
{
    kit::script::Choose_Menu(res::Cmd_Fit_Start);
    Press(res::Dialog_Setup_CW, res::Setup_Vary_Background);
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    Pump();
}

// The peak at 29.65 fitted and the fit cleared, the view back to the whole pattern.
void First_Fit_Then_Clear_All()
{
    Drag(28.6f, 50.0f, 30.8f, 17000.0f);
    Menu(res::Cmd_Fit_Enable);
    Click_At(28.9125f, 175.0f);
    Click_At(30.4875f, 165.0f);
    Click_At(29.65f, 15702.0f);
    Start_Fit();
    ASSERT_TRUE(pd::Main_Plot().fit_shown);
    ASSERT_TRUE(pd::Job().int_fitted);
    Menu(res::Cmd_Fit_Clear);
    const Pixel_At p = Pixel_Of(29.7f, 5000.0f);
    Pointer(kit::Mouse_Button_Down, p, pd::Right_Button);
    Pointer(kit::Mouse_Button_Up, p, pd::Right_Button);
    ASSERT_LT(pd::Main_Plot().xmin_win, 44.0f);
    ASSERT_GT(pd::Main_Plot().xmax_win, 45.3f);
}

// The doublet zoomed, its two ends and its first tops clicked (the third: the K-alpha2 top of
// the second reflection), and the fit.
void Fit_Doublet(int tops)
{
    Drag(44.0f, 100.0f, 45.3f, 8500.0f);
    Menu(res::Cmd_Fit_Enable);
    Click_At(44.1625f, 465.0f);
    Click_At(45.0875f, 287.0f);
    const std::array<std::array<float, 2>, 3> at = {{{44.52f, 5682.0f}, {44.62f, 7744.0f}, {44.72f, 3450.0f}}};
    for (int m = 0; m < tops; ++m) Click_At(at[static_cast<std::size_t>(m)][0], at[static_cast<std::size_t>(m)][1]);
    ASSERT_EQ(pd::Fit_Peaks().npeaks_fit, tops);
    // Between the same points as the reference's ends, so the observations are its own.
    EXPECT_NEAR(pd::Fit_Peaks().region.xl_fit, 44.1613f, 0.006f);
    EXPECT_NEAR(pd::Fit_Peaks().region.xr_fit, 45.0869f, 0.006f);
    Start_Fit();
    ASSERT_TRUE(pd::Main_Plot().fit_shown);
}

std::vector<std::string> Listing()
{
    std::ifstream in("pbso4_pf.out");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rows under the first peak table of the listing: the peaks the fit started from.
std::vector<std::array<double, 3>> Listed_Starts(const std::vector<std::string>& lines, int peaks)
{
    const auto at = std::find(lines.begin(), lines.end(), "      Position  Area Ka1+Ka2      D-Gamma         D-Eta          Flags");
    std::vector<std::array<double, 3>> rows;
    if (lines.end() - at < peaks + 2) return rows;
    for (int m = 0; m < peaks; ++m) {
        std::istringstream row(*(at + 2 + m));
        std::array<double, 3> r{};
        row >> r[0] >> r[1] >> r[2];
        rows.push_back(r);
    }
    return rows;
}

float Value(int k) { return pd::Fit_Vector().Value[static_cast<std::size_t>(k - 1)]; }
float Sigma(int k) { return pd::Fit_Vector().Std_Dev[static_cast<std::size_t>(k - 1)]; }

// Both sessions, each case: the same starts (areas, not the clicked heights), the same minimum as
// scipy's, and a fit that refines a negative area flagged as doubtful in its box and listing.
TEST(Pendrake_Repeated_Fits, ASecondFitStartsFromAreasAndReachesTheFreshSessionsMinimum)
{
    const std::map<std::string, Doublet_Case> cases = Read_Cases();
    ASSERT_EQ(cases.size(), 2u);
    const struct {
        const char* name;
        int tops;
        double value_tol, esd_tol, chi2_tol;  // in esds, and relative
        bool doubtful;
    } table[] = {
        {"two", 2, 0.05, 0.02, 2e-3, false},
        // Three peaks for two reflections: a valley where any stop of the least squares lies a
        // little apart from scipy's, at the same chi-square.
        {"three", 3, 0.1, 0.15, 2e-3, true},
    };
    for (const auto& c : table) {
        const Doublet_Case& ref = cases.at(c.name);
        for (const bool after_a_fit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (after_a_fit ? ", after a fit and Clear all" : ", fresh session"));
            User_Session s(std::string("repeated_") + c.name + (after_a_fit ? "_second" : "_fresh"));
            Open_Pbso4(s);
            if (after_a_fit) First_Fit_Then_Clear_All();
            const std::size_t boxes_before = kit::script::Box_Texts().size();
            Fit_Doublet(c.tops);
            if (HasFatalFailure()) return;

            const std::vector<std::string> listing = Listing();
            const std::vector<std::array<double, 3>> starts = Listed_Starts(listing, c.tops);
            ASSERT_EQ(starts.size(), ref.starts.size());
            for (std::size_t m = 0; m < starts.size(); ++m) {
                EXPECT_NEAR(starts[m][0], ref.starts[m][0], 1e-5) << m;
                EXPECT_NEAR(starts[m][1], ref.starts[m][1], 0.011) << m;
                EXPECT_NEAR(starts[m][2], ref.starts[m][2], 1e-5) << m;
            }

            // Eta0 is entry 8, peak m's block 12 + 4 (m - 1) after the two background entries.
            std::vector<std::pair<std::string, int>> refined = {{"eta0", 8}};
            for (int m = 1; m <= c.tops; ++m)
                for (int k = 0; k < 3; ++k)
                    refined.emplace_back(std::string(k == 0 ? "position_" : k == 1 ? "area_" : "fwhm_") + std::to_string(m),
                                         12 + 4 * (m - 1) + k);
            for (const auto& [name, k] : refined) {
                const Estimate& e = ref.values.at(name);
                EXPECT_NEAR(Value(k), e.value, c.value_tol * e.esd) << name;
                EXPECT_NEAR(Sigma(k), e.esd, c.esd_tol * e.esd) << name;
            }

            const std::vector<kit::script::Box_Shown>& shown = kit::script::Boxes();
            ASSERT_EQ(shown.size(), boxes_before + 1);
            const std::string& box = shown.back().text;
            const std::size_t final_chi2 = box.find(" => Final   Chi2:");
            ASSERT_NE(final_chi2, std::string::npos);
            EXPECT_NE(box.find("Convergence reached"), std::string::npos);
            EXPECT_NEAR(std::stod(box.substr(final_chi2 + 17, 15)), ref.chi2, c.chi2_tol * ref.chi2);

            const std::string doubt = " => DOUBTFUL RESULT: check these peaks before using the fit";
            const std::string third = " => Peak #   3: area -";
            const auto listed = [&listing](const std::string& text) {
                return std::any_of(listing.begin(), listing.end(), [&text](const std::string& l) { return l.starts_with(text); });
            };
            EXPECT_EQ(box.find(doubt) != std::string::npos, c.doubtful);
            EXPECT_EQ(listed(doubt), c.doubtful);
            EXPECT_EQ(shown.back().icon, c.doubtful ? kit::Icon_Exclamation : kit::Icon_Information);
            if (!c.doubtful) continue;
            // The third peak alone, negative within its esd.
            EXPECT_NE(box.find(third), std::string::npos);
            EXPECT_NE(box.find("is negative and its esd is larger than its value"), std::string::npos);
            EXPECT_EQ(box.find(" => Peak #   1:"), std::string::npos);
            EXPECT_EQ(box.find(" => Peak #   2:"), std::string::npos);
            EXPECT_TRUE(listed(third));
        }
    }
}

// Start/Repeat Refinement chosen again after a fit, without Clear all: the set-up offers the
// refined areas (not an area made again from them and the width), and the refit starts there
// and stays at the minimum it found.
TEST(Pendrake_Repeated_Fits, ARefitWithoutClearAllStartsFromTheRefinedAreas)
{
    User_Session s("repeated_refit");
    Open_Pbso4(s);
    Fit_Doublet(2);
    if (HasFatalFailure()) return;
    std::vector<std::array<double, 3>> refined;
    for (int m = 0; m < 2; ++m) refined.push_back({Value(12 + 4 * m), Value(13 + 4 * m), Value(14 + 4 * m)});
    ASSERT_GT(refined[0][1], 100.0);
    Start_Fit();
    const std::vector<std::array<double, 3>> starts = Listed_Starts(Listing(), 2);
    ASSERT_EQ(starts.size(), 2u);
    for (std::size_t m = 0; m < 2; ++m)
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(starts[m][k], refined[m][k], 1e-3 * std::fabs(refined[m][k]) + 1e-4) << m << " " << k;
    for (int m = 0; m < 2; ++m)
        EXPECT_NEAR(Value(13 + 4 * m), refined[static_cast<std::size_t>(m)][1], 2 * Sigma(13 + 4 * m)) << m;
}

// The black curves of many points in the plot: the calculated one (the frame has few).
std::vector<const kit::model::Draw_Op*> Calculated_Curves()
{
    std::vector<const kit::model::Draw_Op*> curves;
    for (const kit::model::Draw_Op* op : Polylines(Bitmap_Ops(), pd::Kit_Colour(pd::Preferences().Ycalc_Curve.Colour)))
        if (op->points.size() > 10) curves.push_back(op);
    return curves;
}

bool Strictly_Inside(const kit::model::Draw_Op& op, float xl, float xr)
{
    return std::all_of(op.points.begin(), op.points.end(), [xl, xr](const kit::model::Draw_Point& p) { return xl < p.x && p.x < xr; });
}

TEST(Pendrake_Repeated_Fits, TheCalculatedCurveCoversTheFittedRangeUntilClearAll)
{
    User_Session s("repeated_curve");
    Open_Pbso4(s);
    Fit_Doublet(2);
    const float xl = pd::Fit_Peaks().region.xl_fit, xr = pd::Fit_Peaks().region.xr_fit;
    const int difference = pd::Kit_Colour(pd::Preferences().Ydif_Curve.Colour);
    // As the fit draws it, and over the whole pattern once a right click took the view back.
    for (const bool whole_view : {false, true}) {
        SCOPED_TRACE(whole_view ? "the whole pattern" : "as the fit draws it");
        if (whole_view) {
            for (int back = 0; back < 2; ++back) {
                const Pixel_At p = Pixel_Of(44.6f, 3000.0f);
                Pointer(kit::Mouse_Button_Down, p, pd::Right_Button);
                Pointer(kit::Mouse_Button_Up, p, pd::Right_Button);
            }
            ASSERT_LT(pd::Main_Plot().xmin_drawn, 20.0f);
        }
        const auto curves = Calculated_Curves();
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_EQ(curves[0]->points.size(), 37u);  // one point per observation
        EXPECT_TRUE(Strictly_Inside(*curves[0], xl, xr));
        const auto differences = Polylines(Bitmap_Ops(), difference);
        ASSERT_EQ(differences.size(), 1u);
        EXPECT_EQ(differences[0]->points.size(), 37u);
        EXPECT_TRUE(Strictly_Inside(*differences[0], xl, xr));
    }

    Menu(res::Cmd_Fit_Clear);
    EXPECT_FALSE(pd::Main_Plot().PRF_loaded);
    EXPECT_TRUE(Calculated_Curves().empty());
    EXPECT_TRUE(Polylines(Bitmap_Ops(), difference).empty());
    // The counts stay.
    EXPECT_EQ(Polylines(Bitmap_Ops(), pd::Kit_Colour(pd::Preferences().Profile_Line[0].Colour)).size(), 1u);
}

}  // namespace
