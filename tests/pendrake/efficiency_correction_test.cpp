// The efficiency file read by its rules (any order, gaps, small efficiencies, indices out of
// range, a bad line), the correction through its selector (variances and limits following,
// PRF profiles skipped, failures), and the multiply/shift grid (repeated Apply, totals saved,
// maxima normalised, nothing selected, Close).
#include <gtest/gtest.h>

#include <fstream>

#include "calculation_session.h"
#include "plotter/plot/efficiency_correction.h"
#include "resources/pendrake/file_dialogs.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// The unnamed stream is destroyed at the end of the statement, so the file is closed before the
// next call reads it.
void Write_File(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string Read_File(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Pendrake_Efficiency_File, ReadByItsRules)
{
    Calculation_Session s;
    struct Case {
        const char* text;
        std::vector<float> dx, e;
    };
    // Each text is read for 3 points. An index without an entry keeps dx 0 and e 1, which change
    // nothing. An efficiency of exactly 0.0001 is kept, while 0.00005 becomes 1. In the last case
    // the fourth line is not taken, so point 3 stays at 1 and 2 rather than 5 and 5.
    const Case cases[] = {
        {"3 0.5 2.0\n1, -0.25, 4.0\n", {-0.25f, 0, 0.5f}, {4, 1, 2}},    // any order, a gap
        {"1 0 0\n2 0 0.00005\n3 0 0.0001\n", {0, 0, 0}, {1, 1, 0.0001f}},  // below 1e-4: 1
        {"0 9 9\n4 9 9\n2 1 3\n", {0, 1, 0}, {1, 3, 1}},                  // outside 1..3: ignored
        {"1 1 2\n2 1 2\n3 1 2\n3 5 5\n", {1, 1, 1}, {2, 2, 2}},            // at most three entries
    };
    for (const Case& c : cases) {
        Write_File(s.dir / "e.eff", c.text);
        std::vector<float> dx, e;
        ASSERT_TRUE(pd::Read_Efficiency_File((s.dir / "e.eff").string(), 3, dx, e)) << c.text;
        EXPECT_EQ(dx, c.dx) << c.text;
        EXPECT_EQ(e, c.e) << c.text;
    }
    std::vector<float> dx, e;
    EXPECT_FALSE(pd::Read_Efficiency_File((s.dir / "none.eff").string(), 2, dx, e));
    // A damaged or short entry refuses the file, naming its line and word: none of it is taken.
    const struct {
        const char* text;
        const char* why;
    } refused[] = {
        {"1 1 2\nnot a number\n2 1 2\n", "e.eff, line 2, item 1 (index): \"not\" is not a number"},
        {"1 1 2\n2 nan 2\n3 1 2\n", "e.eff, line 2, item 2 (dx): \"nan\" is not a finite number"},
        {"1 1 2\n2 1\n", "e.eff, line 2: \"2 1\" ends before item 3 (e)"},
    };
    for (const auto& c : refused) {
        Write_File(s.dir / "e.eff", c.text);
        std::string why;
        // The bare name is found in s.dir, where the file was just written, and it keeps the
        // expected message free of that directory's path.
        EXPECT_FALSE(pd::Read_Efficiency_File("e.eff", 3, dx, e, &why)) << c.text;
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(e, (std::vector<float>{1, 1, 1}));
    }
}

TEST(Pendrake_Efficiency_File, WrittenInItsColumnsWhole)
{
    Calculation_Session s;
    // The index takes 5 columns, dx and e take 14 each with 5 decimals. Only the given entries are
    // written; nothing fills the gap between 1 and 12.
    ASSERT_TRUE(pd::Write_Efficiency_File("out.eff", {{1, 0.0f, 1.25f}, {12, -0.5f, 0.333333f}}));
    EXPECT_EQ(Read_File(s.dir / "out.eff"), "    1       0.00000       1.25000\n   12      -0.50000       0.33333\n");
    std::vector<std::string> left;
    for (const auto& f : fs::directory_iterator(s.dir)) left.push_back(f.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"out.eff"});
}

TEST(Pendrake_Efficiency_Correction, DividesShiftsAndKeepsLimitsTrue)
{
    Calculation_Session s;
    Load_Kind("a.dat", "DATA", {1, 2, 3}, {10, 20, 30}, {10, 20, 30});
    Load_Kind("b.prf", "PRF", {1, 2, 3}, {5, 5, 5});
    Load_Kind("c.dat", "RAW", {1, 2}, {8, 8}, {4, 4});
    // Entries go to points, not to profiles: entry k shifts and divides point k of each corrected
    // profile. For a.dat, point 1 becomes x = 1 - 0.25 = 0.75 and y = 10 / 4 = 2.5, point 3
    // becomes 3.5 and 15, and point 2, without an entry, stays.
    Write_File(s.dir / "det.eff", "3 0.5 2.0\n1 -0.25 4.0\n");
    kit::script::Answer(kit::Common_OK, (s.dir / "det.eff").string());
    bool failed = true;
    std::string message(500, ' ');
    pd::Apply_Efficiency_Correction(failed, message);
    EXPECT_FALSE(failed);
    EXPECT_EQ(Profile(1).X, (std::vector<float>{0.75f, 2, 3.5f}));
    EXPECT_EQ(Profile(1).Y, (std::vector<float>{2.5f, 20, 15}));
    // Sigma holds variances, so it is divided by the square of the efficiency: 10 / 16 = 0.625 for
    // point 1 and 30 / 4 = 7.5 for point 3.
    EXPECT_EQ(Profile(1).Sigma, (std::vector<float>{0.625f, 20, 7.5f}));
    // The limits have to be found again from the corrected points, since scaling the old ones
    // would not do: the largest count was 30 at point 3 and is now 20 at point 2.
    EXPECT_EQ(std::vector<float>({Profile(1).X_Min, Profile(1).X_Max, Profile(1).Y_Min, Profile(1).Y_Max}),
              (std::vector<float>{0.75f, 3.5f, 2.5f, 20}));
    EXPECT_EQ(Profile(2).Y, (std::vector<float>{5, 5, 5}));
    EXPECT_EQ(Profile(3).Y, (std::vector<float>{2, 8}));
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Profile b.prf\ris of PRF type. It will be ignored"});
    // The file was closed: a second correction reads it again.
    kit::script::Answer(kit::Common_OK, (s.dir / "det.eff").string());
    pd::Apply_Efficiency_Correction(failed, message);
    EXPECT_EQ(Profile(1).Y, (std::vector<float>{0.625f, 20, 7.5f}));
}

TEST(Pendrake_Efficiency_Correction, FailuresChangeNothing)
{
    Calculation_Session s;
    bool failed = false;
    std::string message(500, ' ');
    pd::Apply_Efficiency_Correction(failed, message);
    EXPECT_TRUE(failed);
    EXPECT_EQ(text::Trimmed(message), "ERROR zero points in profiles!");
    Load_Kind("a.dat", "DATA", {1, 2}, {10, 20});
    failed = false;
    kit::script::Answer(kit::Common_Cancel, (s.dir / "det.eff").string());
    pd::Apply_Efficiency_Correction(failed, message);
    EXPECT_FALSE(failed);  // a cancelled selector leaves the flag as it was
    kit::script::Answer(kit::Common_OK, (s.dir / "missing.eff").string());
    pd::Apply_Efficiency_Correction(failed, message);
    EXPECT_TRUE(failed);
    EXPECT_EQ(text::Trimmed(message), "ERROR opening the file " + (s.dir / "missing.eff").string() + "\rThe file " +
                                          (s.dir / "missing.eff").string() + " does not exist");
    // The caller's message is a blank-padded field of 500 characters whose length has to survive,
    // which is why the texts are trimmed before they are compared.
    EXPECT_EQ(message.size(), 500u);
    EXPECT_EQ(Profile(1).Y, (std::vector<float>{10, 20}));
}

struct Multiply_Session : Calculation_Session {
    Multiply_Session()
    {
        // The totals live outside the session and grow with each Apply, so they are cleared first.
        // The profiles are loaded before the dialog is opened, because its grid has a row for
        // each: row 1 is a.dat.
        pd::Totals() = pd::Multiply_Totals{};
        Load_Kind("a.dat", "DATA", {1, 2, 3}, {10, 40, 20}, {1, 2, 3});
        Load_Kind("b.dat", "DATA", {1, 2, 3}, {5, 25, 0}, {1, 1, 1});
        Load_Kind("c.prf", "PRF", {1, 2, 3}, {1, 2, 3});
        pd::Open_Multiply_Shift_Dialog();
    }
    void Cell(int column, int row, float v)
    {
        kit::WDialogSelect(res::Dialog_Multiply);
        kit::WGridPutCellReal(res::Multiply_Grid, column, row, v);
    }
    float Cell(int column, int row)
    {
        float v = 0;
        kit::WDialogSelect(res::Dialog_Multiply);
        kit::WGridGetCellReal(res::Multiply_Grid, column, row, v);
        return v;
    }
};

TEST(Pendrake_Multiply_Shift, RepeatedApplyAndSavedTotals)
{
    Multiply_Session s;
    kit::script::Click_Cell(res::Dialog_Multiply, res::Multiply_Grid, 2, 1);
    s.Cell(3, 1, 0.5f);
    kit::script::Type(res::Dialog_Multiply, res::Multiply_Factor_Value, "2");
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Set_Factor);
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Apply);
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Apply);
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Save);
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Close);
    bool failed = false;
    std::string message(500, ' ');
    pd::Serve_Multiply_Shift_Dialog(failed, message);
    // Close reports itself as a failure with this text, although both Applies before it stand.
    EXPECT_TRUE(failed);
    EXPECT_EQ(text::Trimmed(message), "Cancelled");
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Multiply));
    // Two Applies with shift 0.5 and factor 2 add up to a shift of 1 and a factor of 4: the count
    // 10 becomes 40, and its variance 1 is multiplied by 4 squared to 16.
    EXPECT_EQ(Profile(1).X, (std::vector<float>{2, 3, 4}));
    EXPECT_EQ(Profile(1).Y, (std::vector<float>{40, 160, 80}));
    EXPECT_EQ(Profile(1).Sigma, (std::vector<float>{16, 32, 48}));
    EXPECT_EQ(std::vector<float>({Profile(1).X_Min, Profile(1).Y_Max}), (std::vector<float>{2, 160}));
    EXPECT_EQ(Profile(2).Y, (std::vector<float>{5, 25, 0}));
    // The file holds what an efficiency correction would divide by, the inverse of the total
    // factor: 1 / 4 = 0.25, with the total shift 1. The profiles that were not multiplied get 0
    // and 1.
    EXPECT_EQ(Read_File(s.dir / "pendrake-2006.eff"), "    1       1.00000       0.25000\n"
                                                      "    2       0.00000       1.00000\n"
                                                      "    3       0.00000       1.00000\n");
}

TEST(Pendrake_Multiply_Shift, NormalizedMaximaAndTheirGuards)
{
    Multiply_Session s;
    // Only the stored maximum is set to 0; the counts still reach 25. The multiplier is 100 over
    // the stored value: 100 / 40 = 2.5 for a.dat, but a division by zero here.
    Profile(2).Y_Max = 0;
    kit::script::Type(res::Dialog_Multiply, res::Multiply_Maximum_Value, "100");
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Set_Maximum);
    kit::script::Click(res::Dialog_Multiply, res::Select_All);
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Apply);
    kit::script::Click(res::Dialog_Multiply, res::Deselect_All);
    // With the selection emptied, this Apply ends the dialog with an error, so no Close is
    // scripted. The changes of the first Apply remain.
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Apply);
    bool failed = false;
    std::string message(500, ' ');
    pd::Serve_Multiply_Shift_Dialog(failed, message);
    EXPECT_TRUE(failed);
    EXPECT_EQ(text::Trimmed(message), "ERROR: No profile selected to multiply");
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Multiply));
    EXPECT_EQ(Profile(1).Y_Max, 100.0f);
    EXPECT_EQ(Profile(2).Y, (std::vector<float>{5, 25, 0}));  // its factor stayed 1
    EXPECT_EQ(Profile(3).Y, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{"Profile b.dat\rhas a maximum of 0: its multiplier stays 1",
                                                                  "Profile c.prf\ris of PRF type. It will be ignored"}));
}

}  // namespace

namespace {

// PbSO4's counts opened from the File menu and multiplied by 10 in Multiply Y / Shift X: the y
// axis is fitted to the new counts, as it was to the old ones, and shows all of them.
TEST(Pendrake_Multiply_Shift, ApplyFitsTheYAxisToTheNewCounts)
{
    using namespace pendrake_test;
    User_Session s("multiply_refit");
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", res::Data_Format_Buttons[9]);  // GSAS
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    const float ymax = pd::Main_Plot().ymax_win, ymin = pd::Main_Plot().ymin_win, top = pd::Loaded().Profiles[0].Y_Max;
    ASSERT_GT(ymax, top);
    pd::Open_Multiply_Shift_Dialog();
    kit::script::Click(res::Dialog_Multiply, res::Select_All);
    kit::script::Type(res::Dialog_Multiply, res::Multiply_Factor_Value, "10");
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Set_Factor);
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Apply);
    kit::script::Click(res::Dialog_Multiply, res::Multiply_Close);
    bool failed = false;
    std::string message(500, ' ');
    pd::Serve_Multiply_Shift_Dialog(failed, message);
    ASSERT_FLOAT_EQ(pd::Loaded().Profiles[0].Y_Max, 10 * top);
    EXPECT_NEAR(pd::Main_Plot().ymax_win, 10 * ymax, 1e-3f * 10 * ymax);
    // The tolerance is taken from ymax, because the lower end may lie at or near 0, where a
    // tolerance relative to itself would vanish.
    EXPECT_NEAR(pd::Main_Plot().ymin_win, 10 * ymin, 1e-3f * 10 * std::fabs(ymax));
    EXPECT_GT(pd::Main_Plot().ymax_win, pd::Loaded().Profiles[0].Y_Max);
}

}  // namespace
