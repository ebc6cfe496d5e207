// Sum, average and difference of profiles through dialogs 141 and 139: the D1A5 pattern and a
// generated one on its points against numpy (Y and the variances), the checks in their order
// with their texts, the rows a PRF profile keeps clear, a profile minus itself, and a full store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calculation_session.h"
#include "halvane/patterns/pattern_file.h"
#include "plotter/plot/profile_sums.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// The message starts as 500 blanks because the dialogs fill a text of fixed width. Some checks
// compare all 500 characters, others trim first.
struct Outcome {
    bool failed = false;
    std::string message = std::string(500, ' ');
};

// Dialog 141 with the rows clicked (0: "Selec. All"), then OK.
Outcome Sum(int average, const std::vector<int>& rows, int exit = 1)
{
    // The argument picks the operation, 0 for the sum and 1 for the average, and Serve below must
    // get the same value. The grid has a row for each loaded profile, and column 4 holds its box.
    pd::Open_Sum_Dialog(average);
    for (int r : rows) {
        if (r == 0)
            kit::script::Click(res::Dialog_Sum, res::Select_All);
        else
            kit::script::Click_Cell(res::Dialog_Sum, res::Sum_Grid, 4, r);
    }
    kit::script::Click(res::Dialog_Sum, exit);
    Outcome o;
    pd::Serve_Sum_Dialog(average, o.failed, o.message);
    // Also holds after a refusal: the errors come back in the outcome, with the dialog already
    // closed.
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Sum));
    return o;
}

// Dialog 139 with items a and b chosen (the kit's script has no list-box choice: set by the call).
Outcome Difference(int a, int b, int exit = 1)
{
    // Opened first, since the two choices below are written into the dialog that is open. They are
    // numbers of profiles counted from 1, and the result is a minus b.
    pd::Open_Difference_Dialog();
    kit::WDialogPutOption(res::Difference_A, a);
    kit::WDialogPutOption(res::Difference_B, b);
    Press(res::Dialog_Difference, exit);
    Outcome o;
    pd::Serve_Difference_Dialog(o.failed, o.message);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Difference));
    return o;
}

// D1A5 and B(i) = 100 + mod(37 i, 101) with variance B/4 on its points.
void Load_D1A5_And_B()
{
    pd::Diffraction_Pattern_Type a;
    halvane::patterns::Read_Pattern_File(std::string(BREMTOK_SOURCE) + "/tests/engine/fixtures/patterns/D1A5.dat", a, "H97");
    // A failed ASSERT leaves only this helper, not the test that called it, and needs a function
    // returning void.
    ASSERT_FALSE(halvane::patterns::Patterns_Error);
    pd::Profile_Info info;
    info.File_Name = "D1A5.dat";
    info.File_Kind = "DATA";
    Load(a, info);
    std::vector<float> y, v;
    // i counts from 1: the first value is 100 + 37 = 137, the third 100 + 111 mod 101 = 110. Y
    // stays a whole number from 100 to 200 and its quarter, such as 34.25, is exact in a float, so
    // the inputs add no rounding of their own.
    for (int i = 1; i <= a.Num_Points; ++i) {
        y.push_back(static_cast<float>(100 + (37 * i) % 101));
        v.push_back(y.back() / 4.0f);
    }
    // Reuses the X of the first pattern unchanged, because the dialogs compare the abscissae for
    // exact equality.
    Load_Kind("b.dat", "DATA", a.X, y, v);
}

TEST(Pendrake_Profile_Sums, D1A5AndAGeneratedPatternAsNumpy)
{
    Calculation_Session s;
    Load_D1A5_And_B();
    // The order matters: each success appends a profile, so the sum becomes 3, the average 4 and
    // the difference 5, which is how the fixture's columns are numbered.
    ASSERT_FALSE(Sum(0, {1, 2}).failed);
    ASSERT_FALSE(Sum(1, {1, 2}).failed);
    ASSERT_FALSE(Difference(1, 2).failed);
    ASSERT_EQ(pd::Loaded().nperfiles, 5);
    // Row 0 gives the number of points, row 1 the totals of the six columns, and each later row a
    // point number followed by its six values.
    const auto rows = Fixture_Rows("sums.txt");
    ASSERT_EQ(rows[0].word, "points");
    const auto n = static_cast<std::size_t>(rows[0].v[0]);
    ASSERT_EQ(Profile(3).Y.size(), n);
    // Column c of the fixture: Y (even) or the variance (odd) of profile 3 + c/2.
    auto value = [](std::size_t c, std::size_t i) {
        // For example c = 3 gives 3 + 3/2 = 4 and is odd: the variance of the average.
        const pd::Diffraction_Pattern_Type& p = Profile(3 + static_cast<int>(c / 2));
        return c % 2 == 0 ? p.Y[i] : pd::Variance_At(p, i);
    };
    for (std::size_t c = 0; c < 6; ++c) {
        // Summed in double, so that the additions do not lose digits the relative tolerance of
        // 1e-7 would notice.
        double total = 0;
        for (std::size_t i = 0; i < n; ++i) total += value(c, i);
        EXPECT_NEAR(total, rows[1].v[c], 1e-7 * std::abs(rows[1].v[c])) << "column " << c;
    }
    // The sampled points must match to the last bit of a float. Point numbers in the file count
    // from 1, hence the - 1, and v[0] is the point itself, hence c + 1.
    for (std::size_t r = 2; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 6; ++c)
            EXPECT_EQ(value(c, static_cast<std::size_t>(rows[r].v[0]) - 1), static_cast<float>(rows[r].v[c + 1]))
                << "point " << rows[r].v[0] << " column " << c;
    const struct {
        int k;
        const char *kind, *file, *title;
    } made[] = {{3, "SUMM", "<summation>", "Summation of profiles"},
                {4, "AVER", "<Average>", "Average of profiles"},
                {5, "DIFF", "<difference>", "Difference of profiles: D1A5.dat - b.dat"}};
    for (const auto& m : made) {
        EXPECT_EQ(Info_Of(m.k).File_Kind, m.kind);
        EXPECT_EQ(Info_Of(m.k).File_Name, m.file);
        EXPECT_EQ(Profile(m.k).Title, m.title);
        // The stored limits must be those of the new Y, not values carried over from a source
        // profile.
        const auto [lo, hi] = std::minmax_element(Profile(m.k).Y.begin(), Profile(m.k).Y.end());
        EXPECT_EQ(std::pair(Profile(m.k).Y_Min, Profile(m.k).Y_Max), std::pair(*lo, *hi)) << m.kind;
    }
    // One abscissa off in its last digit.
    Profile(2).X[700] = std::nextafter(Profile(2).X[700], 1e9f);
    // X[700] was moved to the very next float, the smallest change there is. Both dialogs still
    // refuse, so there is no tolerance on the positions; whoever adds one has to change this test.
    EXPECT_EQ(text::Trimmed(Sum(0, {1, 2}).message), "ERROR: The points of selected profiles are at different positions");
    EXPECT_EQ(text::Trimmed(Difference(2, 1).message), "X arrays of each profiles are diferents");
    EXPECT_EQ(pd::Loaded().nperfiles, 5);
}

TEST(Pendrake_Profile_Sums, ChecksInTheirOrder)
{
    Calculation_Session s;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Load_Kind("a.dat", "DATA", {1, 2, 3}, {1, 2, 3});
    Load_Kind("b.dat", "DATA", {1, 2, 3}, {4, 5, 6});
    Load_Kind("c.dat", "DATA", {1, 2}, {1, 1});
    // The NaN equals nothing, so d.dat has the right number of points and still fails the
    // comparison of positions.
    Load_Kind("d.dat", "DATA", {1, nan, 3}, {1, 1, 1});
    Load_Kind("e.prf", "PRF", {1, 2, 3}, {1, 1, 1});
    Load_Kind("f.dat", "DATA", {1, 2, 3}, {10, 20, 30});
    // The rows fix the order of the checks. Rows 1, 3 and 4 hold both a shorter profile and one
    // with a differing position, and the number of points is reported first.
    const struct {
        std::vector<int> rows;
        int exit;
        const char* message;
    } cases[] = {
        {{}, 1, "ERROR: No profile selected to make sum/average"},
        {{2}, 1, "ERROR: Only one profile selected to make sum/average"},
        {{5}, 1, "ERROR: No profile selected to make sum/average"},  // the PRF box cannot be set
        {{1, 3, 4}, 1, "ERROR: The X step size of selected profiles are not equal"},
        {{1, 4}, 1, "ERROR: The points of selected profiles are at different positions "},
        {{1, 2}, 2, "Cancelled"},
    };
    for (const auto& c : cases) {
        const Outcome o = Sum(0, c.rows, c.exit);
        EXPECT_TRUE(o.failed) << c.message;
        // Compared at the full width of 500: the blank at the end of one text disappears in the
        // padding.
        EXPECT_EQ(o.message, (std::string(c.message) + std::string(500, ' ')).substr(0, 500));
    }
    EXPECT_EQ(pd::Loaded().nperfiles, 6);
    // Rows 2 and 6 only, compared with each other.
    ASSERT_FALSE(Sum(0, {2, 6}).failed);
    // 4 + 10, 5 + 20 and 6 + 30. Profiles 3 and 4 lie between the two and do not match them, so
    // the check must skip rows that are not ticked.
    EXPECT_EQ(Profile(7).Y, (std::vector<float>{14, 25, 36}));
}

TEST(Pendrake_Profile_Sums, PrfRowsStayClear)
{
    Calculation_Session s;
    Load_Kind("a.dat", "DATA", {1, 2}, {1, 2}, {1, 1});
    Load_Kind("e.prf", "PRF", {1, 2}, {100, 100});
    Load_Kind("b.dat", "DATA", {1, 2}, {3, 6}, {3, 1});
    // Opened only to look at the box of the PRF row, which is read-only. No Serve follows, so the
    // test unloads the dialog itself.
    pd::Open_Sum_Dialog(1);
    EXPECT_EQ(kit::WInfoGridCell(res::Sum_Grid, 4, 2), kit::Field_Read_Only);
    kit::WDialogUnload(res::Dialog_Sum);
    ASSERT_FALSE(Sum(1, {0}).failed);
    // "Selec. All" passes over the PRF row: (1 + 3) / 2 = 2 and (2 + 6) / 2 = 4. With the 100s of
    // profile 2 included, both values would be far larger.
    EXPECT_EQ(Profile(4).Y, (std::vector<float>{2, 4}));
    // Sigma holds variances, so the average divides their sum by the square of the count: (1 + 3)
    // / 4 = 1 and (1 + 1) / 4 = 0.5.
    EXPECT_EQ(Profile(4).Sigma, (std::vector<float>{1, 0.5f}));
    EXPECT_EQ(text::Trimmed(Difference(2, 1).message), "Difference operation in PRF file is not permitted");
    EXPECT_EQ(text::Trimmed(Difference(1, 2).message), "Difference operation in PRF file is not permitted");
    EXPECT_EQ(text::Trimmed(Difference(1, 1, 2).message), "Cancelled");
    // Equal numbers are allowed. Y cancels to zero but the variances add, 3 + 3 = 6 and 1 + 1 = 2,
    // as for two independent profiles.
    ASSERT_FALSE(Difference(3, 3).failed);
    EXPECT_EQ(Profile(5).Y, (std::vector<float>{0, 0}));
    // A flat result keeps equal limits; they are not widened to make a range.
    EXPECT_EQ(std::pair(Profile(5).Y_Min, Profile(5).Y_Max), std::pair(0.0f, 0.0f));
    EXPECT_EQ(Profile(5).Sigma, (std::vector<float>{6, 2}));
    Load_Kind("c.dat", "DATA", {1, 2, 3}, {1, 1, 1});
    EXPECT_EQ(text::Trimmed(Difference(1, 6).message), "Size of selected profiles must be the same");
    // Only the counter is raised. Profiles 1 and 3 suit each other, so the full store is the one
    // reason left to refuse.
    pd::Loaded().nperfiles = pd::Max_Profiles;
    EXPECT_EQ(text::Trimmed(Difference(1, 3).message), "ERROR: the profile store is full (2000 profiles): no new profile made");
    EXPECT_EQ(text::Trimmed(Sum(0, {1, 3}).message), "ERROR: the profile store is full (2000 profiles): no new profile made");
    // Back to the six profiles really loaded, before the session ends.
    pd::Loaded().nperfiles = 6;
}

}  // namespace
