// The smoothing commands through dialog 140: a new "SMOO" copy or profile 1 in place, every
// accepted profile with a box for each other, the radios of the single mode, Cancel, the refusals (too few points, a full store), and the Fourier filter's ratio
// file, which applied as an efficiency file turns profile 1 into its smoothed copy.
#include <gtest/gtest.h>

#include <cmath>

#include "calculation_session.h"
#include "plotter/plot/efficiency_correction.h"
#include "plotter/plot/profile_filters.h"
#include "plotter/plot/profile_smoothing.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Seven points whose Y zigzags, so that one pass of smoothing changes the array and a comparison
// of whole vectors tells raw, smoothed and twice smoothed data apart.
const std::vector<float> X = {1, 2, 3, 4, 5, 6, 7};
const std::vector<float> Y = {10, 14, 9, 15, 11, 13, 12};

// Takes its argument by value, so the shared Y stays raw. It calls the same filter as the command
// does: the tests check which profiles the dialog smooths and where the result goes, not the
// filter's own numbers.
std::vector<float> Smoothed(std::vector<float> y)
{
    pd::Smooth_Savitzky_Golay5(y);
    return y;
}

// The dialog opened for one filter, the user's clicks, then OK (or the button given).
void Run_Dialog(bool fourier, const std::vector<int>& clicks, int exit = 1)
{
    // The dialog has to be open before the clicks, because they change boxes on the loaded dialog.
    // Serve then works through what the script holds, and the exit button must be the last click.
    pd::Open_Smoothing_Dialog(fourier);
    for (int field : clicks) kit::script::Click(res::Dialog_Smoothing, field);
    kit::script::Click(res::Dialog_Smoothing, exit);
    pd::Serve_Smoothing_Dialog(fourier);
    // Checked on each way out, OK or Cancel, so that the next call opens the dialog afresh.
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Smoothing));
}

TEST(Pendrake_Smoothing, NewProfileOrInPlace)
{
    Calculation_Session s;
    Load_Kind("first.dat", "DATA", X, Y);
    // No clicks means the defaults: the result goes into a new profile and profile 1 keeps its raw
    // Y.
    Run_Dialog(false, {});
    ASSERT_EQ(pd::Loaded().nperfiles, 2);
    EXPECT_EQ(Profile(1).Y, Y);
    EXPECT_EQ(Profile(2).Y, Smoothed(Y));
    EXPECT_EQ(Info_Of(2).File_Kind, "SMOO");
    EXPECT_EQ(Info_Of(2).File_Name, "<smoothing>");
    // The title is a field of 180 characters padded with blanks. The 30 characters of text plus
    // 250 blanks are cut to 180 to give the same padding.
    EXPECT_EQ(Profile(2).Title.str(), ("Smoothing Fourier of first.dat" + std::string(250, ' ')).substr(0, 180));
    // The box is ticked when the dialog opens, so this one click clears it and the result replaces
    // profile 1. Its Y was still raw, hence a single smoothing is expected and the count stays at
    // 2.
    Run_Dialog(false, {res::Smoothing_New_Profile});
    EXPECT_EQ(pd::Loaded().nperfiles, 2);
    EXPECT_EQ(Profile(1).Y, Smoothed(Y));
    Run_Dialog(true, {}, 2);  // Cancel
    EXPECT_EQ(pd::Loaded().nperfiles, 2);
    // Covers all three runs: neither an accepted profile nor a cancelled dialog puts up a box.
    EXPECT_TRUE(kit::script::Box_Texts().empty());
}

TEST(Pendrake_Smoothing, AllProfilesByEachCommandsKinds)
{
    Calculation_Session s;
    Load_Kind("a.dat", "DATA", X, Y);
    Load_Kind("b.prf", "PRF", X, Y);
    Load_Kind("c.sum", "SUMM", X, Y);
    Load_Kind("d.smo", "SMOO", X, Y);
    // This filter accepts DATA, SUMM and SMOO and refuses only the PRF profile. The results stay
    // in place, so the numbers 1 to 4 remain valid for the second run.
    Run_Dialog(false, {res::Smoothing_All});
    for (int k : {1, 3, 4}) EXPECT_EQ(Profile(k).Y, Smoothed(Y)) << k;
    EXPECT_EQ(Profile(2).Y, Y);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Profile b.prf\ris of PRF type. It will be ignored"});
    // Drops the box of the first run; the list compared at the end then holds only the boxes of
    // the Fourier run.
    kit::script::Reset();
    // Profiles 1 and 4 are already smoothed once, so the Fourier filter works on top of that
    // result. The 7 is the number of points, and 5.0 has to agree with the value the dialog uses
    // when nothing is typed.
    std::vector<float> expected = Smoothed(Y);
    pd::Fourier_Smooth_Array(expected, 7, 5.0f);
    Run_Dialog(true, {res::Smoothing_All});
    EXPECT_EQ(Profile(1).Y, expected);
    EXPECT_EQ(Profile(4).Y, expected);
    // The Fourier command turns SUMM away although the other command took it, so profile 3 shows
    // the first smoothing alone. SMOO passes both, whatever the wording of the box.
    EXPECT_EQ(Profile(3).Y, Smoothed(Y));
    EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{"Profile b.prf\ris not of DATA type. It will be ignored",
                                                                  "Profile c.sum\ris not of DATA type. It will be ignored"}));
}

TEST(Pendrake_Smoothing, DialogStatesAndRefusals)
{
    Calculation_Session s;
    Load_Kind("a.prf", "PRF", X, Y);
    // In single mode the fields for the choice of profiles are disabled. The refusal of a PRF
    // profile then comes from the OK below, with the text for a single profile and not the "will
    // be ignored" one.
    pd::Set_Mode_Single();
    pd::Open_Smoothing_Dialog(false);
    EXPECT_EQ(kit::Field_State(res::Smoothing_First), kit::Field_Disabled);
    EXPECT_EQ(kit::Field_State(res::Smoothing_All), kit::Field_Disabled);
    EXPECT_EQ(kit::Field_State(res::Smoothing_Value), kit::Field_Disabled);
    kit::script::Click(res::Dialog_Smoothing, 1);
    pd::Serve_Smoothing_Dialog(false);
    pd::Set_Mode_Multi();
    pd::Open_Smoothing_Dialog(true);
    EXPECT_EQ(kit::Field_State(res::Smoothing_All), kit::Field_Enabled);
    kit::script::Click(res::Dialog_Smoothing, res::Smoothing_All);
    kit::script::Click(res::Dialog_Smoothing, 1);
    pd::Serve_Smoothing_Dialog(true);
    EXPECT_EQ(Profile(1).Y, Y);
    EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{"Operation not permitted over this profile type",
                                                                  "Profile a.prf\ris not of DATA type. It will be ignored"}));
    kit::script::Reset();
    // The same profile now passes the check of its kind, so that the check on the number of points
    // is reached. That check goes by Num_Points, as the arrays still hold seven values.
    Info_Of(1).File_Kind = "DATA";
    Profile(1).Num_Points = 1;
    Run_Dialog(true, {});
    // With the box for a new profile cleared, the same refusal carries the extra "It will be
    // ignored".
    Run_Dialog(true, {res::Smoothing_New_Profile});
    // Only the counter is raised, which reaches the limit without loading 2000 profiles.
    // Num_Points goes back to 7 below, or the check on the points would answer first.
    pd::Loaded().nperfiles = pd::Max_Profiles;
    Profile(1).Num_Points = 7;
    Run_Dialog(true, {});
    EXPECT_EQ(pd::Loaded().nperfiles, pd::Max_Profiles);
    EXPECT_EQ(kit::script::Box_Texts(),
              (std::vector<std::string>{"Profile a.prf\rhas too few points for Fourier filtering",
                                        "Profile a.prf\rhas too few points for Fourier filtering. It will be ignored",
                                        "ERROR: the profile store is full (2000 profiles): no new profile made"}));
    // One profile was really loaded, so the counter is put back before the session ends.
    pd::Loaded().nperfiles = 1;
}

TEST(Pendrake_Smoothing, RatioFileTurnsTheRawProfileIntoItsSmoothedCopy)
{
    Calculation_Session s;
    std::vector<float> x, y;
    // 200 points from 10.0 to 19.95: a peak of height 2000 at i = 90 (x = 14.5) on a level of
    // 5000, with a ripple of 40 that turns 2.3 radians per point for the filter to remove. Y stays
    // at 4960 or more, well away from zero in a ratio.
    for (int i = 0; i < 200; ++i) {
        x.push_back(10.0f + 0.05f * static_cast<float>(i));
        y.push_back(5000.0f + 2000.0f * std::exp(-std::pow((static_cast<float>(i) - 90.0f) / 8.0f, 2.0f)) +
                    40.0f * std::sin(2.3f * static_cast<float>(i)));
    }
    Load_Kind("raw.dat", "DATA", x, y);
    Run_Dialog(true, {res::Smoothing_Efficiency});
    ASSERT_EQ(pd::Loaded().nperfiles, 2);
    // A copy, taken before the correction runs, so the expected values cannot change with the
    // store.
    const std::vector<float> smooth = Profile(2).Y;
    ASSERT_TRUE(fs::exists(s.dir / "pendrake-2006.eff"));
    // Answers the file choice in advance; it must be queued before the correction asks for its
    // file.
    kit::script::Answer(kit::Common_OK, (s.dir / "pendrake-2006.eff").string());
    // Starts as true, so a correction that left the flag unset would fail the test.
    bool failed = true;
    std::string message(500, ' ');
    pd::Apply_Efficiency_Correction(failed, message);
    ASSERT_FALSE(failed);
    // The ratio passes through a file, so the tolerance is relative: 1e-5 of 5000 is 0.05, far
    // below the ripple of 40 that separates the raw profile from the smoothed one.
    for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(Profile(1).Y[i], smooth[i], 1e-5 * smooth[i]) << i + 1;
}

}  // namespace
