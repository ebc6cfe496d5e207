// The three observation readers on small written files with known values, their malformed
// variants, and the shared thpp data against cctbx.
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "optimiser/observations.h"
#include "optimiser/optimiser_files.h"

namespace {

namespace opt = bremtok::optimiser;
using bremtok_test::Write_File;
using halvane::reflections::Vec3_I;

// Rutile's cell and group: a = 4.5937, c = 2.9587, P 42/m n m (Laue 4/mmm, multiplicities up to 16).
struct Structure {
    // Filled together by Rutile(). The reflection readers in these tests take cell and spg, while
    // atoms is there because the structure reader hands back all three.
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
};
// Writes rutile.kvf under a relative name and reads it back, so a caller creates its Work_Dir
// first; otherwise the file would land wherever the test program was started.
Structure Rutile()
{
    Structure s;
    Write_File("rutile.kvf", optimiser_test::Rutile);
    halvane::structure_files::Read_Structure_File("rutile.kvf", s.cell, s.spg, s.atoms, "KVF");
    return s;
}

// The readers report through variables of the namespace that outlive a test, so the error flag,
// the message and Num_Selected are put back before a reading. Obs_Reflections, Obs_Groups,
// Int_Format and Data_Wavelength are left alone on purpose of use: a later check of them shows
// what the reader itself sets or clears.
void Reset()
{
    opt::Obs_Error = false;
    opt::Obs_Error_Message.assign(256, ' ');
    opt::Num_Selected = 0;
}

// The message is a text of fixed width padded with blanks. Trimming takes off the padding at the
// end but keeps the leading blanks, which is why the expected messages below start with one or two
// of them.
std::string Message() { return std::string(halvane::text::Trimmed(opt::Obs_Error_Message)); }

// sin(theta)/lambda of a tetragonal cell, 1/(2d), worked out here independently of the reader. For
// 1 1 0 it is 0.5 * sqrt(2 / 21.102) = 0.1539. The integer sums are divided by doubles, so nothing
// is cut to a whole number.
double Stol(const Vec3_I& h)
{
    const double a = 4.5937, c = 2.9587;
    return 0.5 * std::sqrt((h[0] * h[0] + h[1] * h[1]) / (a * a) + h[2] * h[2] / (c * c));
}

TEST(ObservedReflections, FreeLayoutSortedWithMultiplicities)
{
    bremtok_test::Work_Dir dir("optimiser_obs_free");
    const Structure s = Rutile();
    Reset();
    // 0 0 0 ends the list; nothing after it is read.
    Write_File("obs.hkl", "  2 1 1  50.0  2.0\n 1 1 0 100.0 3.0\n 0 0 1 -4.0 1.0\n 3 2 1 7.5 0.5\n 0 0 0 0 0\n 1 0 0 9 9\n");
    bremtok_test::Console_Capture con;
    opt::Read_Observed_Reflections("obs.hkl", s.cell, s.spg, true, opt::Obs_Reflections);
    ASSERT_FALSE(opt::Obs_Error) << Message();
    EXPECT_FALSE(opt::Int_Format);
    EXPECT_FLOAT_EQ(opt::Data_Wavelength, 0.0f);
    EXPECT_FALSE(optimiser_test::Has(con.text(), "Logical unit"));
    const auto& r = opt::Obs_Reflections;
    // Four lines stand before the terminator, so 1 0 0 after it would show up as a fifth
    // reflection.
    ASSERT_EQ(r.Nref, 4);
    // sorted by s: 110 (0.154), 001 (0.169), 211 (0.297), 321 (0.428)
    const Vec3_I order[] = {{1, 1, 0}, {0, 0, 1}, {2, 1, 1}, {3, 2, 1}};
    // In 4/mmm, h h 0 has 4 equivalents, 0 0 l has 2 and a general h k l has 16, given in the
    // sorted order above.
    const int mult[] = {4, 2, 16, 16};
    // The free layout keeps a negative F as it stands; compare the .int layout in the next test,
    // which replaces it.
    const float fobs[] = {100.0f, -4.0f, 50.0f, 7.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.Ref[i].Hkl, order[i]) << i;
        EXPECT_EQ(r.Ref[i].Mult, mult[i]) << i;
        EXPECT_FLOAT_EQ(r.Ref[i].Fobs, fobs[i]) << i;
        EXPECT_NEAR(r.Ref[i].Stl, Stol(order[i]), 1e-6) << i;
        EXPECT_FLOAT_EQ(r.Ref[i].Fcalc, 0.0f);
    }
    // The sum runs over |F|: 100 + 4 + 50 + 7.5 = 161.5. With the sign of the second reflection
    // kept it would be 153.5.
    EXPECT_FLOAT_EQ(opt::Sum_Obs, 161.5f);
}

TEST(ObservedReflections, IntLayoutOnlyForLowerCaseName)
{
    bremtok_test::Work_Dir dir("optimiser_obs_int");
    const Structure s = Rutile();
    bremtok_test::Console_Capture con;
    // Decreasing 2theta; a negative F becomes 1e-5.
    const std::string text = "title\n(3i4,2f8.2)\n 1.5406\n"
                             " 2 1 1 50 2 0 0 0 62.5\n 1 1 0 -3 1 0 0 0 27.4\n 0 0 1 8 1 0 0 0 30.2\n";
    Write_File("obs.int", text);
    // The same text goes under two names that differ in case alone, so the name decides the
    // layout. This needs a file system that tells the two names apart.
    Write_File("OBS.INT", text);
    Reset();
    opt::Read_Observed_Reflections("obs.int", s.cell, s.spg, true, opt::Obs_Reflections);
    ASSERT_FALSE(opt::Obs_Error) << Message();
    EXPECT_TRUE(opt::Int_Format);
    EXPECT_FLOAT_EQ(opt::Data_Wavelength, 1.5406f);
    ASSERT_EQ(opt::Obs_Reflections.Nref, 3);
    // The file gives 62.5, 27.4, 30.2. The positions must be reordered together with the
    // reflections, because Refl_Position[i] belongs to Ref[i].
    const float tt[] = {27.4f, 30.2f, 62.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(opt::Refl_Position[i], tt[i]);
        // In this layout Stl follows from the measured angle, not from the cell. For 27.4 degrees,
        // sin(13.7) / 1.5406 = 0.15373, while the cell gives 0.15393 for 1 1 0; the tolerance of
        // 1e-6 tells the two apart.
        EXPECT_NEAR(opt::Obs_Reflections.Ref[i].Stl, std::sin(tt[i] / 2 * M_PI / 180) / 1.5406, 1e-6);
    }
    // After sorting, the first reflection is 1 1 0, whose F was written as -3.
    EXPECT_FLOAT_EQ(opt::Obs_Reflections.Ref[0].Fobs, 1.0e-5f);
    // Upper case: the free layout, which cannot read the title line.
    Reset();
    // The reading before left Int_Format true and three reflections, and Reset() touches neither.
    // The two checks after the message therefore prove that a refused file clears them itself.
    opt::Read_Observed_Reflections("OBS.INT", s.cell, s.spg, true, opt::Obs_Reflections);
    EXPECT_EQ(Message(), " Unreadable observation: OBS.INT, line 1, item 1 (h): \"title\" is not a number");
    EXPECT_FALSE(opt::Int_Format);
    EXPECT_EQ(opt::Obs_Reflections.Nref, 0);
}

TEST(ObservedReflections, BadFiles)
{
    bremtok_test::Work_Dir dir("optimiser_obs_bad");
    const Structure s = Rutile();
    bremtok_test::Console_Capture con;
    // The ending of the name picks the layout: .int names have three header lines and nine items
    // per reflection in these cases, .hkl names have five items and no header. A refused file must
    // leave no reflection at all, even where good lines came before the bad one, hence nref 0 in
    // the error cases.
    struct Case {
        const char* name;
        const char* text;
        const char* message;  // "" when the file reads
        int nref;
    } cases[] = {
        {"short.int", "title\n(3i4)\n", "  Missing or wrong wavelength (line 3) in the file: short.int", 0},
        {"zero.int", "t\nf\n 0.0\n 1 1 0 1 1 0 0 0 20\n",
         "  Missing or wrong wavelength (line 3) in the file: zero.int: zero.int, line 3, item 1 (wavelength): \"0.0\" is outside its range above 0, at most 100 A", 0},
        {"word.int", "t\nf\n lambda\n",
         "  Missing or wrong wavelength (line 3) in the file: word.int: word.int, line 3, item 1 (wavelength): \"lambda\" is not a number", 0},
        // A blank line is passed over; a line that reads as no reflection is refused, never the end.
        {"blank.hkl", " 1 1 0 5 1\n\n 2 0 0 5 1\n", "", 2},
        // A sigma left out is never taken from the next line.
        {"cut.hkl", " 1 1 0 5 1\n 2 0 0 5\n 2 1 0 5 1\n", " Unreadable observation: cut.hkl, line 2: \"2 0 0 5\" ends before item 5 (sigma)", 0},
        // No observation: said with the file, not as a sum of zero later.
        {"empty.hkl", "", " No observation in the file empty.hkl: it is empty", 0},
        {"only_end.hkl", " 0 0 0\n", " No observation in the file only_end.hkl: only_end.hkl, line 1 is its last line", 0},
        {"negative_sigma.hkl", " 1 1 0 5 -1\n", " Unreadable observation: negative_sigma.hkl, line 1, item 5 (sigma): \"-1\" is outside its range 0 to 1e8", 0},
        // A value that is no finite number refuses its line: no reflection after it is lost unseen.
        {"inf.int", "t\nf\n 1.5\n 1 1 0 5 1 0 0 0 20\n 2 0 0 5 1 0 0 0 Inf\n 2 1 0 5 1 0 0 0 30\n",
         " Unreadable observation: inf.int, line 5, item 9 (2theta): \"Inf\" is not a finite number", 0},
        {"nan.hkl", " 1 1 0 5 1\n 2 0 0 NaN 1\n 2 1 0 5 1\n", " Unreadable observation: nan.hkl, line 2, item 4 (F): \"NaN\" is not a finite number", 0},
        {"huge.hkl", " 1 1 0 5 1\n 2 0 0 5 1e308\n 2 1 0 5 1\n",
         " Unreadable observation: huge.hkl, line 2, item 5 (sigma): \"1e308\" is past the range of a real", 0},
    };
    for (const auto& c : cases) {
        Write_File(c.name, c.text);
        // Without this the flag and message of one case would carry over into the next, and
        // blank.hkl, which reads without error, would fail.
        Reset();
        opt::Read_Observed_Reflections(c.name, s.cell, s.spg, true, opt::Obs_Reflections);
        // The expected flag is derived from the message: an empty text means the file must be
        // accepted.
        EXPECT_EQ(opt::Obs_Error, *c.message != '\0') << c.name;
        EXPECT_EQ(Message(), c.message) << c.name;
        EXPECT_EQ(opt::Obs_Reflections.Nref, c.nref) << c.name;
    }
    Reset();
    // Kept out of the table because the loop writes the file of every case before reading it.
    opt::Read_Observed_Reflections("missing.hkl", s.cell, s.spg, true, opt::Obs_Reflections);
    EXPECT_EQ(Message(), "  Error opening the file: missing.hkl (The file missing.hkl does not exist)");
    // A directory, and a file that opens but fails on read, say so.
    std::filesystem::create_directory("folder.hkl");
    // On Linux this opens, but a read from its start hits an unmapped address and gives an
    // input/output error. That reaches the branch for a failing read without depending on file
    // permissions, which do not hold back a superuser.
    std::filesystem::create_symlink("/proc/self/mem", "unreadable.hkl");
    Reset();
    opt::Read_Observed_Reflections("folder.hkl", s.cell, s.spg, true, opt::Obs_Reflections);
    EXPECT_EQ(Message(), "  Error opening the file: folder.hkl (folder.hkl is a directory, not a file)");
    Reset();
    opt::Read_Observed_Reflections("unreadable.hkl", s.cell, s.spg, true, opt::Obs_Reflections);
    EXPECT_EQ(Message(), "  Error opening the file: unreadable.hkl (The file unreadable.hkl cannot be read (Input/output error))");
    EXPECT_EQ(opt::Obs_Reflections.Nref, 0);
}

TEST(ObservationGroups, GroupsClosedByPositiveFAndMerged)
{
    bremtok_test::Work_Dir dir("optimiser_groups");
    const Structure s = Rutile();
    Reset();
    // Group 1: 110 alone; group 2: 101 and 011 (equivalent, merged) and 200; group 3: 1 -1 0,
    // equivalent to 110 in 4/mmm; the last run has no F > 0 and is lost.
    Write_File("groups.hkl", " 1 1 0 10.0 1.0 1\n"
                             " 1 0 1  0.0 0.0 2\n 0 1 1 0 0 3\n 2 0 0 30.0 2.0 4\n"
                             " 1 -1 0 5.0 0.5 5\n"
                             " 3 0 0 0 0 6\n");
    // Lines hold h k l F sigma and a code. Members gather until a line with F > 0, which closes
    // the group and supplies its observed value and sigma.
    opt::Read_Observation_Groups("groups.hkl", s.cell, s.spg, true, opt::Obs_Groups, opt::Obs_Reflections);
    ASSERT_FALSE(opt::Obs_Error) << Message();
    const auto& g = opt::Obs_Groups;
    ASSERT_EQ(g.Num_Groups, 3);
    EXPECT_EQ(g.Groups[1].Num_Members, 3);
    // Both values come from the closing line, 2 0 0 30.0 2.0; the two lines before it have F = 0.
    EXPECT_FLOAT_EQ(g.Groups[1].G_Obs, 30.0f);
    EXPECT_FLOAT_EQ(g.Groups[1].G_Obs_Std, 2.0f);
    EXPECT_EQ(g.Groups[1].Member_Code, (std::vector<int>{2, 3, 4}));
    // A member keeps its own indices even though the merged list carries the equivalent 1 0 1 for
    // it.
    EXPECT_EQ(g.Groups[1].Member_Hkl[1], (Vec3_I{0, 1, 1}));
    // Merged in order of s: 110 (0.154), 101 (0.198), 200 (0.218).
    const auto& r = opt::Obs_Reflections;
    // Five lines in closed groups give three reflections: 1 -1 0 joins 1 1 0, and 0 1 1 joins 1 0
    // 1. The unclosed 3 0 0 adds none.
    ASSERT_EQ(r.Nref, 3);
    EXPECT_EQ(r.Ref[0].Hkl, (Vec3_I{1, 1, 0}));
    EXPECT_EQ(r.Ref[1].Hkl, (Vec3_I{1, 0, 1}));
    EXPECT_EQ(r.Ref[2].Hkl, (Vec3_I{2, 0, 0}));
    // h 0 l has 8 equivalents in 4/mmm. The value is that of the class and does not grow with the
    // two members merged into it.
    EXPECT_EQ(r.Ref[1].Mult, 8);
    EXPECT_FLOAT_EQ(r.Ref[1].Fobs, 0.0f);
    // Member_Refl counts reflections from 1, while Ref is indexed from 0: number 1 is Ref[0].
    EXPECT_EQ(g.Groups[0].Member_Refl, (std::vector<int>{1}));
    // The two equivalent members point to the same reflection, number 2, so the list may repeat a
    // number.
    EXPECT_EQ(g.Groups[1].Member_Refl, (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(g.Groups[2].Member_Refl, (std::vector<int>{1}));
    // One value per closed group: 10 + 30 + 5.
    EXPECT_FLOAT_EQ(opt::Sum_Obs, 45.0f);
    EXPECT_FALSE(opt::Int_Format);
}

TEST(ObservationGroups, HeaderForEitherCaseAndEmptyResults)
{
    bremtok_test::Work_Dir dir("optimiser_groups_int");
    const Structure s = Rutile();
    // Here .INT and .int both take the three header lines, unlike Read_Observed_Reflections, where
    // the upper case name means the free layout. In open.hkl the unclosed lines at the end are
    // dropped without an error because one group was closed; zeros.hkl closes none and is refused.
    struct Case {
        const char* name;
        const char* text;
        int groups, nref;
        bool error;
    } cases[] = {
        {"g.INT", "title\nformat\n 1.2\n 1 1 0 10 1 1\n", 1, 1, false},
        {"g.int", "title\nformat\n 1.2\n 1 1 0 10 1 1\n", 1, 1, false},
        {"zeros.hkl", " 1 1 0 0 1 1\n 2 0 0 0 1 1\n", 0, 0, true},  // no group closed: no observation
        {"open.hkl", " 1 1 0 4 1 1\n 2 0 0 0 1 1\n 2 1 0 0 1 1\n", 1, 1, false},
        {"bad.INT", "title\nformat\n", 0, 0, true},
    };
    for (const auto& c : cases) {
        Write_File(c.name, c.text);
        Reset();
        opt::Read_Observation_Groups(c.name, s.cell, s.spg, true, opt::Obs_Groups, opt::Obs_Reflections);
        EXPECT_EQ(opt::Obs_Error, c.error) << c.name;
        // Both error cases follow a file that gave one group, so a group left behind would be seen
        // here. Their groups and nref columns are not compared.
        if (c.error) {
            // Nothing of the file read before is left either.
            EXPECT_EQ(opt::Obs_Groups.Num_Groups, 0) << c.name;
            EXPECT_TRUE(opt::Obs_Groups.Groups.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(opt::Obs_Groups.Num_Groups, c.groups) << c.name;
        EXPECT_EQ(opt::Obs_Reflections.Nref, c.nref) << c.name;
    }
    // Read again by itself, since after the loop the header values would be those of bad.INT, the
    // last case.
    Write_File("h.INT", "title\nformat\n 1.2\n 1 1 0 10 1 1\n");
    Reset();
    opt::Read_Observation_Groups("h.INT", s.cell, s.spg, true, opt::Obs_Groups, opt::Obs_Reflections);
    EXPECT_TRUE(opt::Int_Format);
    EXPECT_FLOAT_EQ(opt::Data_Wavelength, 1.2f);
}

// A .spr file: header, then per point its line and its contribution lines (24X,8F12.4).
std::string Profile_File(int n, int nref, const std::vector<std::pair<int, int>>& ranges)
{
    std::string f = "Profile of a test\n" + std::to_string(n) + " " + std::to_string(nref) + " 2theta\nhead3\nhead4\n";
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const auto [first, last] = ranges[i];
        // The fields after the two reflection numbers are observed value, variance, calculated
        // value, background and position. The observed value grows by 1 and the position by 0.1
        // per point, so a point that is shifted or skipped shows in the result.
        f += halvane::io::Format("(2i6,2i6,5f12.3)", {static_cast<int>(i + 1), static_cast<int>(i + 1), first, last,
                                                      100.0f + i, 4.0f, 90.0f, 10.0f, 10.0f + 0.1f * i}) +
             "\n";
        std::vector<float> v;
        // The contribution of reflection k is 0.25 * k, so a value tells which reflection it
        // belongs to. A range with first > last leaves the list empty and writes no contribution
        // line.
        for (int k = first; k <= last; ++k) v.push_back(0.25f * k);
        // Eight values fill a line: the nine of range 2 to 10 make one line of eight and one of a
        // single value.
        for (std::size_t c = 0; c < v.size(); c += 8) {
            std::string line(24, ' ');
            for (std::size_t j = c; j < v.size() && j < c + 8; ++j) line += halvane::io::Format("(f12.4)", {v[j]});
            f += line + "\n";
        }
    }
    return f;
}

// Fills Obs_Reflections with 1 0 0 to n 0 0, against which the profile reader checks the numbers
// in a point. Since s grows with h, sorting keeps reflection i at h = i.
void Read_Reflections(const Structure& s, int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += " " + std::to_string(i) + " 0 0 1 1\n";
    Write_File("refl.hkl", text);
    bremtok_test::Console_Capture con;
    opt::Read_Observed_Reflections("refl.hkl", s.cell, s.spg, true, opt::Obs_Reflections);
    // A fatal assertion needs a void function, and it leaves this helper alone: the calling test
    // goes on after a failure here.
    ASSERT_EQ(opt::Obs_Reflections.Nref, n);
}

TEST(ProfilePoints, PointsAndContributions)
{
    bremtok_test::Work_Dir dir("optimiser_profile");
    const Structure s = Rutile();
    Reset();
    Read_Reflections(s, 12);
    // Nine contributions on two lines, eight and one; a name without "." gets ".spr".
    Write_File("prof.spr", Profile_File(3, 12, {{1, 2}, {2, 10}, {12, 12}}));
    opt::Read_Profile_Points("prof");
    ASSERT_FALSE(opt::Obs_Error) << Message();
    // Reset() had set this to 0; the reading leaves it at 12, the count both declared in the file
    // and held in the reflection list.
    EXPECT_EQ(opt::Num_Selected, 12);
    EXPECT_EQ(opt::Profile_Num_Refl, 12);
    ASSERT_EQ(opt::Num_Profile_Points, 3);
    const auto& p = opt::Profile_Points[1];
    EXPECT_EQ(p.Num_Contrib, 9);
    ASSERT_EQ(p.Contrib.size(), 9u);
    // Contrib[0] belongs to the first reflection of the point, here number 2, so entry k holds
    // 0.25 * (k + 2). The ninth entry proves that the second line was read.
    for (int k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(p.Contrib[k], 0.25f * (k + 2)) << k;
    EXPECT_FLOAT_EQ(p.Y_Obs, 101.0f);
    EXPECT_FLOAT_EQ(p.Y_Calc, 90.0f);
    EXPECT_FLOAT_EQ(p.Y_Back, 10.0f);
    EXPECT_FLOAT_EQ(p.X_Point, 10.1f);
    // 100 + 101 + 102.
    EXPECT_FLOAT_EQ(opt::Sum_Profile_Obs, 303.0f);
    EXPECT_FLOAT_EQ(opt::Mean_Profile_Var, 4.0f);

    // A field without a decimal point has four implied decimals.
    Write_File("implied.spr", "t\n1 1 2theta\n3\n4\n 1 1 1 1 5 2 0 0 10\n" + std::string(24, ' ') + "       12345\n");
    // The first reading left Num_Selected at 12; it has to be 0 again to start under the same
    // conditions.
    Reset();
    opt::Read_Profile_Points("implied.spr");
    ASSERT_EQ(opt::Num_Profile_Points, 1);
    // The digits 12345 fill the field up to its end, so the last four become decimals: 1.2345.
    EXPECT_FLOAT_EQ(opt::Profile_Points[0].Contrib[0], 1.2345f);
}

TEST(ProfilePoints, PointBeyondTheSelectionEndsTheReading)
{
    bremtok_test::Work_Dir dir("optimiser_profile_cut");
    const Structure s = Rutile();
    Reset();
    Read_Reflections(s, 40);
    std::vector<std::pair<int, int>> ranges;
    // Point 60 alone reaches reflection 41, one past the 40 declared and read. The other points
    // stay at 1 to 3.
    for (int i = 1; i <= 100; ++i) ranges.push_back(i == 60 ? std::pair{30, 41} : std::pair{1, 3});
    Write_File("p.spr", Profile_File(100, 40, ranges));
    opt::Read_Profile_Points("p.spr");
    EXPECT_FALSE(opt::Obs_Error) << Message();
    // The reading stops before point 60 without an error, and the good points after it are not
    // taken up. In MalformedFiles a last reflection of 13 is an error instead: it lies within the
    // 20 declared but beyond the twelve read.
    EXPECT_EQ(opt::Num_Profile_Points, 59);
    // The divisor is the declared number of points, not the number kept: 60 * 4 / 100 = 2.4.
    EXPECT_FLOAT_EQ(opt::Mean_Profile_Var, 60 * 4.0f / 100);  // point 60's variance is in the sum
}

TEST(ProfilePoints, MalformedFiles)
{
    bremtok_test::Work_Dir dir("optimiser_profile_bad");
    const Structure s = Rutile();
    Reset();
    // This list of twelve serves all the cases below, as Reset() does not clear it.
    Read_Reflections(s, 12);
    struct Case {
        std::string text;
        // The case with nine contributions sets 20 because its header declares 5 reflections while
        // its point names 1 to 9; a point past the selection would end the reading before the
        // missing line is reached.
        int selected;  // Num_Selected before the reading
        // Points accepted before the failure stay counted: a fault in point 2 gives 1, a fault in
        // the header or in point 1 gives 0.
        int points;
        const char* message;
    } cases[] = {
        // The file declares 20 reflections: point 2 names one beyond the twelve read.
        {Profile_File(3, 20, {{1, 2}, {4, 13}, {1, 1}}), 0, 1,
         " Wrong reflection numbers in line 7 of the profile intensity file: p.spr"},
        {Profile_File(2, 5, {{0, 2}, {1, 1}}), 0, 0,
         " Unreadable point: p.spr, line 5, item 3 (first reflection): \"0\" is outside its range 1 to 1e+07"},
        {Profile_File(2, 5, {{1, 1}, {3, 2}}), 0, 1,
         " Wrong reflection numbers in line 7 of the profile intensity file: p.spr"},
        // Nine contributions, the second line missing.
        {"t\n1 5 x\n3\n4\n 1 1 1 9 1 1 0 0 1\n" + std::string(24, ' ') + "      1.0000\n", 20, 0,
         " Error reading the contributions: p.spr, line 6: \"1.0000\" ends before item 2 (contribution)"},
        {"t\n1 5 x\n3\n4\n 1 1 1 1 1 1 0 0 1\n" + std::string(24, ' ') + "     abc\n", 20, 0,
         " Error reading the contributions: p.spr, line 6, item 1 (contribution): \"abc\" is not a number"},
        {"t\nx y\n", 0, 0,
         " Error reading the number of points (line 2) of the profile intensity file: p.spr: p.spr, line 2, item 1 (number of points): \"x\" is not a number"},
        // More points declared than written: the file was cut, or miscounted.
        {Profile_File(3, 5, {{1, 1}}), 0, 1,
         " Error reading the profile intensity file: p.spr, line 6 is its last line, before point 2 of the 3 its line 2 declares"},
        {Profile_File(1000000000, 5, {{1, 1}}), 0, 0,
         " Error reading the number of points (line 2) of the profile intensity file: p.spr: p.spr, line 2, item 1 (number of points): \"1000000000\" is outside its range 1 to 1e+07"},
        // A line that reads as no point is refused with its number.
        {Profile_File(3, 5, {{1, 1}}) + "bad point line\n", 0, 1,
         " Unreadable point: p.spr, line 7, item 1 (point number): \"bad\" is not a number"},
        {Profile_File(-5, 5, {{1, 1}}), 0, 0,
         " Error reading the number of points (line 2) of the profile intensity file: p.spr: p.spr, line 2, item 1 (number of points): \"-5\" is outside its range 1 to 1e+07"},
    };
    for (const auto& c : cases) {
        Write_File("p.spr", c.text);
        Reset();
        // Has to follow Reset(), which sets it to 0.
        opt::Num_Selected = c.selected;
        opt::Read_Profile_Points("p.spr");
        EXPECT_EQ(opt::Num_Profile_Points, c.points) << c.message;
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(opt::Obs_Error, *c.message != '\0') << c.message;
    }
    Reset();
    // The message shows the name with .spr added, so the ending is put on before the file is
    // looked for.
    opt::Read_Profile_Points("none");
    EXPECT_EQ(Message(), " Error reading the profile intensity file: none.spr (The file none.spr does not exist)");
}

TEST(ObservedReflections, SharedThppDataAgainstCctbx)
{
    bremtok_test::Work_Dir dir("optimiser_thpp");
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    halvane::structure_files::Read_Structure_File(optimiser_test::Shared_Structure("thpp.cif"), cell, spg, atoms,
                                                  "CIF");
    ASSERT_EQ(spg.Multiplicity, 4);
    Reset();
    bremtok_test::Console_Capture con;
    opt::Read_Observed_Reflections(optimiser_test::Shared_Structure("thpp.hkl"), cell, spg, true,
                                   opt::Obs_Reflections);
    ASSERT_FALSE(opt::Obs_Error) << Message();
    const auto& r = opt::Obs_Reflections;

    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/thpp_observed.txt");
    // Counts reflections by multiplicity. A multiplicity that the fixture names but the list lacks
    // reads as 0 and fails the comparison.
    std::map<int, int> mult_count;
    for (const auto& x : r.Ref) ++mult_count[x.Mult];
    // Summed in double, so that rounding while adding many floats does not use up the relative
    // tolerance of 1e-6.
    double sum = 0.0;
    for (const auto& x : r.Ref) sum += x.Stl;
    // Each line starts with a key that says how the rest is read; a line with another key is
    // passed over.
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "count") {
            int n;
            w >> n;
            // Fatal, because with another count the sums and the positions compared by the other
            // keys would mean nothing.
            ASSERT_EQ(r.Nref, n);
        } else if (key == "sum_stol") {
            double v;
            w >> v;
            EXPECT_NEAR(sum, v, 1e-6 * v);
        } else if (key == "mult") {
            int m, n;
            w >> m >> n;
            EXPECT_EQ(mult_count[m], n) << "multiplicity " << m;
        } else if (key == "at") {
            int k;
            double v;
            w >> k >> v;
            // The fixture counts positions from 1, so k stands for Ref[k - 1].
            EXPECT_NEAR(r.Ref[k - 1].Stl, v, 2e-6) << k;
        }
    }
    // Equal neighbours are allowed, since different reflections can share the same s.
    for (std::size_t i = 1; i < r.Ref.size(); ++i) ASSERT_LE(r.Ref[i - 1].Stl, r.Ref[i].Stl) << i;
}

}  // namespace
