// The free-format and XY exports of the profile shown on top (the last ticked): header and value lines, the
// decimals rule, the resampling spline (exact on a straight line and at the knots of an even
// grid), the extension, the x window and background, and the refusals.
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "files_session.h"
#include "user_session.h"
#include "halvane/base/format.h"
#include "plotter/core/main_program.h"
#include "plotter/core/pattern_exports.h"
#include "resources/pendrake/calculation_dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace {

using namespace pendrake_test;

// The exported file as lines without their ends. A final newline adds no empty entry, so size() is
// the header plus the value lines.
std::vector<std::string> Lines(const std::string& file)
{
    std::istringstream in(Text_Of(file));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A loaded profile with x and y as given, its range set from x.
void Load_Points(const std::vector<float>& x, const std::vector<float>& y, const char* title = "A title")
{
    // Starts from an empty pattern and replaces the arrays, so the point count and range must be
    // set here to agree with them. x must be ascending and not empty, since front() and back()
    // become the range.
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {});
    p.X = x;
    p.Y = y;
    p.Ycalc = y;
    // Sigma holds variances, not deviations: a count of 20 is exported with the error 4.4721, the
    // root of 20.
    p.Sigma = y;
    p.Num_Points = static_cast<int>(x.size());
    p.X_Min = x.front();
    p.X_Max = x.back();
    p.Title = title;
    Load(p, Info("a.dat"));
}

std::vector<float> Even(float from, float step, int n)
{
    std::vector<float> x;
    // Multiplied rather than summed step by step, so rounding errors do not build up along the
    // grid.
    for (int i = 0; i < n; ++i) x.push_back(from + step * static_cast<float>(i));
    return x;
}

TEST(Pendrake_Exports, DatHeaderValueLinesAndExtension)
{
    Files_Session s;
    Load_Points(Even(10, 2.5f, 5), {1, 2, 3, 4, 5});
    // The file name is answered in advance because the export asks for it while it runs. It has no
    // extension, and the export must add .dat.
    kit::script::Answer(kit::Common_OK, s.Path("five"));
    pd::Export_Dat_File();
    std::vector<std::string> lines = Lines(s.Path("five.dat"));
    ASSERT_EQ(lines.size(), 2u);
    // Start, step and end in fields of 15 columns, then the title. The points 10, 12.5, 15, 17.5
    // and 20 give the step 2.5.
    EXPECT_EQ(lines[0], "      10.000000       2.500000      20.000000  A title");
    EXPECT_EQ(lines[1], "  1.0000  2.0000  3.0000  4.0000  5.0000");
    // Three lines of 10, 10 and 5 values; a folder with a point still gets the extension.
    pd::Loaded().nperfiles = 0;
    // Setting nperfiles to 0 just before makes this the only profile, in slot 0. At ten values of
    // eight columns a line, 25 values fill 80, 80 and 40 columns below one header line.
    Load_Points(Even(1, 1, 25), std::vector<float>(25, 7.0f));
    fs::create_directories(s.dir / "d.x");
    kit::script::Answer(kit::Common_OK, (s.dir / "d.x" / "plain").string());
    pd::Export_Dat_File();
    lines = Lines((s.dir / "d.x" / "plain.dat").string());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].size(), 80u);
    EXPECT_EQ(lines[3].size(), 40u);
}

TEST(Pendrake_Exports, DecimalsFollowTheLargestValue)
{
    Files_Session s;
    // Each value takes eight columns, and the largest value of the profile sets the decimals for
    // all of them: 50 gets four, 150 three, 12000 one. A profile with only negative values gets
    // one. The largest is rounded first, so 99.4 counts as 99 and keeps four decimals while 99.5
    // counts as 100 and gets three.
    struct Case {
        std::vector<float> y;
        std::string first;  // the first value's field
    } cases[] = {
        {{150, 1, 1}, " 150.000"},
        {{12000, 1, 1}, " 12000.0"},
        {{50, 1, 1}, " 50.0000"},
        {{-3, -2, -1}, "    -3.0"},
        {{99.4f, 1, 1}, " 99.4000"},
        {{99.5f, 1, 1}, "  99.500"},
    };
    for (const Case& c : cases) {
        pd::Loaded().nperfiles = 0;
        Load_Points({1, 2, 3}, c.y);
        // Removed between cases, since an existing file would bring up the overwrite question, for
        // which no answer is scripted.
        fs::remove(s.Path("d.dat"));
        kit::script::Answer(kit::Common_OK, s.Path("d.dat"));
        pd::Export_Dat_File();
        // at(1) throws when no value line was written, which fails the test instead of reading
        // past the end.
        EXPECT_EQ(Lines(s.Path("d.dat")).at(1).substr(0, 8), c.first) << c.y[0];
    }
}

// The spline with chord end slopes is exact on a straight line, so an uneven grid resamples to
// the line's values at the even one.
TEST(Pendrake_Exports, ResampledOntoTheEvenGrid)
{
    Files_Session s;
    // Ten uneven points from 10 to 20. The export keeps the number of points and both ends, so its
    // even step is 10/9.
    const std::vector<float> x = {10, 10.7f, 11.1f, 12.9f, 13.3f, 14, 15.5f, 16, 18.2f, 20};
    std::vector<float> y;
    for (float v : x) y.push_back(3.0f * v + 7.0f);
    Load_Points(x, y);
    kit::script::Answer(kit::Common_OK, s.Path("line.dat"));
    pd::Export_Dat_File();
    const std::vector<std::string> lines = Lines(s.Path("line.dat"));
    ASSERT_EQ(lines.size(), 2u);
    const float step = 10.0f / 9.0f;
    for (int i = 0; i < 10; ++i) {
        float v = 0;
        // Cut by column, not by blanks. The format's zero decimals apply only to fields without a
        // point, so the written decimals are read as they stand.
        ASSERT_EQ(halvane::io::Read_Internal(lines[1].substr(static_cast<std::size_t>(8 * i), 8), "(f8.0)", {v}), 0);
        EXPECT_NEAR(v, 3.0f * (10.0f + step * static_cast<float>(i)) + 7.0f, 1e-3) << i;
    }
}

// The values read back from an export's value lines, each field of 8.
std::vector<double> Values(const std::vector<std::string>& lines)
{
    std::vector<double> v;
    // Starts after the header. Fields are cut by width because a value filling all eight columns
    // would touch its neighbour, and an incomplete tail is ignored.
    for (std::size_t k = 1; k < lines.size(); ++k)
        for (std::size_t c = 0; c + 8 <= lines[k].size(); c += 8) v.push_back(std::stod(lines[k].substr(c, 8)));
    return v;
}

// An uneven profile opened from its file resamples to scipy's spline with the chord end slopes.
TEST(Pendrake_Exports, SplineEqualsScipy)
{
    Files_Session s;
    const std::string fixtures = std::string(BREMTOK_FIXTURES) + "/exports/";
    // Opened through the program's own reader, so the test covers the path from file to export and
    // not just the spline.
    pd::Open_Data_Files(fixtures + "uneven.xy");
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    kit::script::Answer(kit::Common_OK, s.Path("uneven.dat"));
    pd::Export_Dat_File();
    const std::vector<double> got = Values(Lines(s.Path("uneven.dat")));
    std::ifstream in(fixtures + "uneven_spline.txt");
    std::vector<double> want;
    for (double v; in >> v;) want.push_back(v);
    // Also catches a reference file that could not be opened: want would then be empty. It has to
    // hold before the loop indexes both lists.
    ASSERT_EQ(got.size(), want.size());
    // Half a unit of the third decimal for the written field, plus a relative part for
    // single-precision values.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 5e-4 + 2e-6 * want[i]) << i;
}

// The DMC example exported: xyconv's grid and counts, within the field's rounding.
TEST(Pendrake_Exports, DmcExportKeepsXyconvPoints)
{
    Files_Session s;
    const std::string patterns = std::string(BREMTOK_SOURCE) + "/tests/engine/fixtures/patterns/";
    // The format is chosen before the file is opened, because the opening itself asks for it.
    Choose_In(bremtok::resources::pendrake::Dialog_Data_Format, 1008);
    pd::Open_Data_Files(patterns + "PSI_DMC.dat");
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    kit::script::Answer(kit::Common_OK, s.Path("dmc.dat"));
    pd::Export_Dat_File();
    const std::vector<std::string> lines = Lines(s.Path("dmc.dat"));
    std::ifstream in(patterns + "PSI_DMC.xy");
    std::vector<std::pair<double, double>> xy;
    for (double x, y; in >> x >> y;) xy.emplace_back(x, y);
    ASSERT_FALSE(lines.empty());
    // The header's three numbers sit in 15-column fields starting at 0, 15 and 30. Each read skips
    // the field's first column, which is blank for these sizes.
    EXPECT_NEAR(std::stod(lines[0].substr(1, 14)), xy.front().first, 1e-4);
    // The step follows from the ends: n points span n - 1 intervals.
    EXPECT_NEAR(std::stod(lines[0].substr(16, 14)), (xy.back().first - xy.front().first) / double(xy.size() - 1), 1e-5);
    EXPECT_NEAR(std::stod(lines[0].substr(31, 14)), xy.back().first, 1e-4);
    const std::vector<double> got = Values(lines);
    ASSERT_EQ(got.size(), xy.size());
    // 0.05 is half a unit of the first decimal. ASSERT stops at the first wrong point instead of
    // reporting the whole pattern.
    for (std::size_t i = 0; i < xy.size(); ++i) ASSERT_NEAR(got[i], xy[i].second, 0.05 + 1e-6 * xy[i].second) << i;
}

TEST(Pendrake_Exports, ExportedIsTheFirstShown)
{
    Files_Session s;
    Load_Points({1, 2}, {1, 2}, "first");
    Load_Points({5, 6, 7}, {1, 2, 3}, "second");
    // With slot 0 unticked only the second profile is shown. Its x values 5, 6 and 7 give the
    // header's start 5, step 1 and end 7, so both numbers and title prove which one was written.
    pd::Main_Plot().ProfileShown[0] = false;
    kit::script::Answer(kit::Common_OK, s.Path("s.dat"));
    pd::Export_Dat_File();
    EXPECT_EQ(Lines(s.Path("s.dat")).at(0), "       5.000000       1.000000       7.000000  second");
}

TEST(Pendrake_Exports, TheSumShownOnTopIsWhatIsWritten)
{
    Files_Session s;
    namespace res = bremtok::resources::pendrake;
    // Sends the menu message through Route_Message, so each step takes the route of a user's menu
    // choice instead of calling the export directly.
    const auto command = [](int id) { pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = id}); };
    // Two scans opened from File/Open, then their sum made by Summation, every row chosen.
    kit::script::Answer_Files({s.Write("a.xy", Xy_Text({10, 11, 12})), s.Write("b.xy", Xy_Text({10, 11, 12}))});
    command(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 2);
    // Both presses are scripted before the Summation command, which opens the dialog and consumes
    // them in this order: choose all rows, then confirm.
    Press(res::Dialog_Sum, res::Select_All);
    Press(res::Dialog_Sum, 1);
    command(res::Cmd_Summation);
    ASSERT_EQ(pd::Loaded().nperfiles, 3);
    // The sum is appended in slot 2, after its two sources, and is shown without being ticked by
    // hand. The export below relies on that.
    ASSERT_TRUE(pd::Main_Plot().ProfileShown[2]);
    kit::script::Answer(kit::Common_OK, s.Path("sum.dat"));
    command(res::Cmd_Export_Dat);
    const std::vector<std::string> lines = Lines(s.Path("sum.dat"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "      10.000000       1.000000      12.000000  Summation of profiles");
    // The largest value, 224, gives three decimals for the line.
    EXPECT_EQ(lines[1], " 220.000 222.000 224.000");
}

TEST(Pendrake_Exports, RefusalsWriteNothing)
{
    Files_Session s;
    const std::string file = s.Path("r.dat");
    // One point, a value too wide for its field, an answer No: the old file stays.
    Load_Points({1}, {1});
    kit::script::Answer(kit::Common_OK, file);
    pd::Export_Dat_File();
    pd::Loaded().nperfiles = 0;
    // Even with one decimal 10000000.0 needs ten columns, two more than a field has. The export
    // must find this out before it creates the file.
    Load_Points({1, 2, 3}, {1.0e7f, 1, 1});
    kit::script::Answer(kit::Common_OK, file);
    pd::Export_Dat_File();
    EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{"Number of Points to Save was Wrong!",
                                                                  "A value is too wide for its field: nothing written"}));
    EXPECT_FALSE(fs::exists(file));
    // Now the file exists, so the export asks twice: the first scripted answer confirms the name,
    // the second says No to overwriting.
    s.Write("r.dat", "old");
    pd::Loaded().nperfiles = 0;
    Load_Points({1, 2, 3}, {1, 2, 3});
    kit::script::Answer(kit::Common_OK, file);
    kit::script::Answer(kit::Common_No);
    pd::Export_Dat_File();
    EXPECT_EQ(Text_Of(file), "old");
    EXPECT_EQ(kit::script::Boxes().back().title, "Overwrite DAT file?");
    EXPECT_EQ(kit::script::Boxes().back().text, "The file exist,\rDo you want overwrite it?");
}

// Each export from its menu item into a folder that is not there: the box keeps its words and
// names the file and the system's reason.
TEST(Pendrake_Exports, AnExportThatCannotBeWrittenSaysWhy)
{
    Files_Session s;
    Load_Points({1, 2, 3}, {1, 2, 3});
    // Confirms whichever dialog an export opens; the callback receives that dialog's number.
    pd::Set_File_Dialog_Steps([](int dialog) { Press(dialog, 1); });
    const std::string missing = s.Path("no_such_folder");
    // Boxes are only ever added to the record, so this count marks where the messages of the three
    // exports begin.
    const std::size_t earlier = kit::script::Box_Texts().size();
    for (const auto& [command, name] : std::vector<std::pair<int, std::string>>{
             {bremtok::resources::pendrake::Cmd_Export_Xys, "x.xys"},
             {bremtok::resources::pendrake::Cmd_Export_Dat, "x.dat"},
             {bremtok::resources::pendrake::Cmd_Save_Buffer, "x.buf"}}) {
        kit::script::Answer(kit::Common_OK, missing + "/" + name);
        Menu(command);
    }
    pd::Set_File_Dialog_Steps({});
    const std::string why = " (No such file or directory; the file is left as it was)";
    const std::vector<std::string> boxes = kit::script::Box_Texts();
    EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(earlier), boxes.end()),
              (std::vector<std::string>{"Unable to write XY Pattern File!\nError writing file: " + missing + "/x.xys" + why,
                                        "Unable to write Free Format Pattern File!\nError writing file: " + missing +
                                            "/x.dat" + why,
                                        "Unable to write buffer file!\nError writing file: " + missing + "/x.buf" + why}));
    // A failed export must not create the folder to make room for its file.
    EXPECT_FALSE(fs::exists(missing));
}

TEST(Pendrake_Exports, XyWindowAndBackground)
{
    Files_Session s;
    Load_Points({1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}, "xy");
    // Fills the dialog each time an export opens it: x from 2 to 4, and a background coefficient
    // of 1 that is multiplied by x.
    pd::Set_File_Dialog_Steps([](int dialog) {
        kit::script::Type(dialog, bremtok::resources::pendrake::Xys_Min, "2");
        kit::script::Type(dialog, bremtok::resources::pendrake::Xys_Max, "4");
        kit::script::Type(dialog, bremtok::resources::pendrake::Xys_A, "1");
        Press(dialog, 1);
    });
    kit::script::Answer(kit::Common_OK, s.Path("w"));
    pd::Export_Xys_File();
    const std::vector<std::string> lines = Lines(s.Path("w.xys"));
    // The background takes 2, 3 and 4 off the counts 20, 30 and 40, leaving 18, 27 and 36. The
    // errors come from the variances and are not changed by it: the root of 20 is 4.4721. Points 1
    // and 5 fall outside the window, both ends of which are included.
    const std::vector<std::string> expected = {
        "XYDATA", "TITLE: xy", "! File saved from Pendrake-2006", "! File name: " + s.Path("w.xys"),
        "! Scattering variable: 2theta", "! 2theta     Intensity",
        "        2.0000           18.0000          4.4721",
        "        3.0000           27.0000          5.4772",
        "        4.0000           36.0000          6.3246"};
    EXPECT_EQ(lines, expected);
    // Without variances the counting error of the intensity stands in; Cancel writes nothing.
    pd::Loaded().Profiles[0].Sigma.clear();
    // The flag is cleared together with the array, so that the profile counts as having no
    // variances.
    pd::Loaded().Profiles[0].Sigma_Allocated = false;
    // A negative count shows that the error uses its size: the root of 9 is 3, while the intensity
    // becomes -9 - 3 = -12. This point is at index 7, after six header lines and x = 2.
    pd::Loaded().Profiles[0].Y[2] = -9;
    kit::script::Answer(kit::Common_OK, s.Path("v.xys"));
    pd::Export_Xys_File();
    EXPECT_EQ(Lines(s.Path("v.xys")).at(7), "        3.0000          -12.0000          3.0000");
    // The proposed window is the whole profile.
    pd::Set_File_Dialog_Steps([](int dialog) { Press(dialog, 1); });
    kit::script::Answer(kit::Common_OK, s.Path("all.xys"));
    pd::Export_Xys_File();
    // Six header lines and all five points: the window of 2 to 4 typed earlier is not carried over
    // into the new dialog.
    EXPECT_EQ(Lines(s.Path("all.xys")).size(), 11u);
    // Removed so that the count at the end covers only w.xys and v.xys. A third file would mean
    // that Cancel had written one.
    fs::remove(s.Path("all.xys"));
    pd::Set_File_Dialog_Steps([](int dialog) { Press(dialog, 2); });
    pd::Export_Xys_File();
    EXPECT_FALSE(kit::Dialog_Is_Loaded(bremtok::resources::pendrake::Dialog_Export_Xys));
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), fs::directory_iterator{}), 2);
}

}  // namespace
