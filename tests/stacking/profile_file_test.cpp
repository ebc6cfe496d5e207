// The average cell, its Bragg positions and the profile file, against numpy and cctbx
// (fixtures of scripts/make_layerfit_profile_fixtures.py).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/layerfit/profile_file.h"
#include "stacking/stacking_model.h"

namespace {

namespace lf = bremtok::layerfit;
namespace st = bremtok::stacking;
using bremtok_test::Read_File;
using bremtok_test::Write_File;
using halvane::patterns::Diffraction_Pattern_Type;

// The structural lines go in ahead of CELL. The vector is used by the two middle transitions, 1 to
// 2 and 2 to 1, each with probability 0.7; a layer followed by its own kind has the vector 0 0 1.
std::string Model(const std::string& structural, const std::string& vector = "1/3 2/3 1")
{
    return "TITLE\n Profile test\nINSTRUMENTAL\n RADIATION X-RAY\n WAVELENGTH 1.5406 1.5444 0.5\n"
           " ABERRATIONS 0.01 0 0\n 0 0 0\n PSEUDO-VOIGT 0.1 -0.02 0.03 0.4 200 300\n 0 0 0 0 0 0\n"
           "STRUCTURAL\n" + structural + " CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM -1\n NLAYERS 2\n LWIDTH INFINITE\n"
           "LAYER 1\n LSYM NONE\n ATOM Ni1 28 0 0 0 0.5 1\n 0 0 0 0 0\nLAYER 2 = 1\n"
           "STACKING\n RECURSIVE\n 50\n 0\nTRANSITIONS\n LT 0.3 0 0 1\n 0 0 0 0\n LT 0.7 " + vector +
           "\n 0 0 0 0\n LT 0.7 " + vector + "\n 0 0 0 0\n LT 0.3 0 0 1\n 0 0 0 0\n"
           "CALCULATION\n SIMULATION\n POWDER 5 82 0.02\n";
}

// Reads the model into the program's state and hands it to the engine, as a run does.
void Load(const std::string& text)
{
    // Both states outlive a single test, so both are reset before reading. The input is written to
    // the current directory, which is why the tests create their Work_Dir before calling this.
    lf::Lfit() = lf::Lfit_State();
    st::Reset_Stacking_Model(st::Model());
    Write_File("in.lfit", text);
    bremtok_test::Console_Capture capture;
    ASSERT_TRUE(lf::Read_Stacking_Input("in.lfit")) << capture.text();
    lf::Transfer_Model_To_Engine(lf::Lfit());
}

struct Written {
    bool ok;
    std::string console, file;
};

// Works on the state that Load filled, and changes it too: the average cell and its reflections
// are read from lf::Lfit() after this call.
Written Write(const Diffraction_Pattern_Type& p, const std::string& name = "x.prf")
{
    bremtok_test::Console_Capture capture;
    const bool ok = lf::Write_Prf_File(name, p, lf::Lfit());
    return {ok, capture.text(), Read_File(name)};
}

// A final newline adds no empty element, so the line counts in the tests are exact.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// Empty fields between two separators are kept, but a separator at the very end adds none.
std::vector<std::string> Split(const std::string& line, char sep)
{
    std::vector<std::string> v;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, sep);) v.push_back(f);
    return v;
}

// A fixture that cannot be opened shows up only when the stream is tested after reading, so
// callers assert on it.
std::ifstream Fixture(const char* name) { return std::ifstream(std::string(BREMTOK_FIXTURES) + "/" + name); }

TEST(ProfileFile, AverageCellAgainstNumpy)
{
    bremtok_test::Work_Dir dir("prf_avercell");
    // The sequence 1 2 adds the vectors 1 to 2 and 2 to 1: twice (1/3, 2/3, 1) is (2/3, 4/3, 2).
    // In the 2.5 A cell with gamma 120 its in-plane part has squared length 8.333 and its height
    // is 2 x 2.05 = 4.1, so c = sqrt(8.333 + 16.81) = 5.0143.
    Load(Model(" CALCAVERCELL 2\n 1 2\n"));
    std::ifstream f = Fixture("lfit_avercell.txt");
    std::string key, comment;
    std::getline(f, comment);
    double c[3], cell[6];
    f >> key >> c[0] >> c[1] >> c[2] >> key;
    for (double& v : cell) f >> v;
    ASSERT_TRUE(f);

    // No points: the default title, tick offsets of 0, no reflection of the average cell.
    Diffraction_Pattern_Type empty;
    // Replaces the title read from the input, since a blank one makes the writer fall back on its
    // default.
    lf::Lfit().crystal.title = " ";
    const Written w = Write(empty);
    ASSERT_TRUE(w.ok) << w.console;
    for (int q = 0; q < 6; ++q) EXPECT_NEAR(lf::Lfit().aver_cell_par[q], cell[q], 1e-4) << q;
    EXPECT_NEAR(lf::Lfit().aver_cell.Cell_Lengths[2], cell[2], 1e-4);
    EXPECT_NE(w.console.find(" => Calculating average cell ... \n => The average c vector is      0.66667     1.33333"
                             "     2.00000\n => The average cell is:\n    a=         2.50000    b=        2.50000   c=  "
                             "       5.01431\n    alpha=    60.09438    beta=    90.00000   gamma=   120.00000\n"),
              std::string::npos)
        << w.console;
    EXPECT_EQ(w.console.find("Bragg"), std::string::npos);
    EXPECT_EQ(w.file,
              "Title: Powder-Pattern Refinement\n"
              "  1      0     1.54060     1.54440     0.00000     0.00000     0.00000    0\n"
              "     0     0     0\n"
              " 2Theta\tYobs\tYcal\tYobs-Ycal\tBackg\tPosr\t(hkl)\tK\n");
}

TEST(ProfileFile, BraggPositionsAgainstCctbx)
{
    bremtok_test::Work_Dir dir("prf_bragg");
    // The average cell is given outright, so the console must hold the Bragg message alone, with
    // nothing about calculating a cell.
    Load(Model(" AVERCELL 2.5 2.5 4.1 90 90 120\n SPGR P 63/m m c\n"));
    std::ifstream f = Fixture("lfit_avercell.txt");
    std::string line;
    // The condition does the reading: it stops on the line that starts with "bragg", whose count
    // follows from character 6, with the positions on the lines after it.
    while (std::getline(f, line) && line.rfind("bragg", 0) != 0) {}
    const int n = std::stoi(line.substr(6));
    std::vector<double> expected(n);
    for (double& v : expected) f >> v;
    ASSERT_TRUE(f);

    Diffraction_Pattern_Type empty;
    const Written w = Write(empty);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.console, " => Writting Bragg positions ... \n");
    const lf::Lfit_State& s = lf::Lfit();
    ASSERT_EQ(s.n_aver_refl, n);
    // The zero shift of 0.01 degrees is added to every position.
    for (int j = 0; j < n; ++j) EXPECT_NEAR(s.aver_refl_pos[j] - 0.01, expected[j], 1e-3) << j;
    // The list runs 2 degrees past the end of the pattern at 82 degrees.
    EXPECT_GT(s.aver_refl_pos[n - 1], 83.0f);
    const std::vector<std::string> lines = Lines(w.file);
    // Three header lines and the column titles come before one line per reflection.
    ASSERT_EQ(static_cast<int>(lines.size()), 4 + n);
    EXPECT_EQ(lines[0], "Profile test");
    EXPECT_EQ(lines[2], "     6     0     0");
    const auto& h = s.aver_refl_hkl[0];
    char hkl[16];
    std::snprintf(hkl, sizeof hkl, "%3d%3d%3d", h[0], h[1], h[2]);
    // The 1 0 0 spacing is 2.5 x sqrt(3)/2 = 2.165 A, which puts the line at 41.683 degrees; the
    // zero shift of 0.01 makes it 41.693. The indices are taken from the state, so only the
    // position is pinned here.
    EXPECT_EQ(lines[4], "     41.6933\t        \t        \t        \t        \t       0\t(" + std::string(hkl) + ")\t  0  1");
}

TEST(ProfileFile, ZeroAverageCVector)
{
    bremtok_test::Work_Dir dir("prf_zero_c");
    // Both transitions between the layers carry a zero vector, so their sum has no length. The
    // space group is given, yet without a cell no positions can follow.
    Load(Model(" CALCAVERCELL 2\n 1 2\n SPGR P 63/m m c\n", "0 0 0"));
    Diffraction_Pattern_Type empty;
    const Written w = Write(empty);
    // A missing average cell does not fail the write: the profile is still produced, with a
    // reflection count of 0.
    EXPECT_TRUE(w.ok);
    EXPECT_NE(w.console.find(" => ERROR: the average c vector has no length: no average cell"), std::string::npos)
        << w.console;
    EXPECT_EQ(w.console.find("Bragg"), std::string::npos);
    EXPECT_EQ(lf::Lfit().n_aver_refl, 0);
    EXPECT_EQ(Lines(w.file)[2], "     0     0     0");
}

// Nine reflection sets and one excluded region, read back as a plotting program reads them.
TEST(ProfileFile, NineSetsAgainstTheReference)
{
    bremtok_test::Work_Dir dir("prf_nine");
    Load(Model(""));
    lf::Lfit_State& s = lf::Lfit();
    // Set after Load, which replaces the whole state. The lists are sized to nine first because
    // the loop below assigns by index.
    s.n_excl = 1;
    s.excl_low = {14.0f};
    s.excl_high = {15.0f};
    s.bgr_patt = true;
    s.n_bgr_patt = 9;
    s.bg_hkl_file.assign(9, "");
    s.bgr_refl_pos.assign(9, {});
    s.bgr_refl_hkl.assign(9, {});
    // Pattern 3 has no hkl file and adds no set; the others carry two reflections each.
    for (int p = 0, q = 1; p < 9; ++p) {
        // q advances only for patterns with a file, so p = 3 gets q = 3: b3.hkl with positions 15
        // and 33. Eight sets of two reflections result.
        if (p == 2) continue;
        s.bg_hkl_file[p] = "b" + std::to_string(q) + ".hkl";
        s.bgr_refl_pos[p] = {12.0f + q, 30.0f + q};
        s.bgr_refl_hkl[p] = {{q, 0, 1}, {0, q, 2}};
        ++q;
    }
    std::ifstream f = Fixture("lfit_prf.txt");
    std::string comment;
    std::getline(f, comment), std::getline(f, comment);
    for (int k = 0; k < 2; ++k) {
        std::string key;
        double maximum, scale;
        int decimals, tick, n_points, n_refl;
        f >> key >> maximum >> scale >> decimals >> tick >> n_points >> n_refl;
        ASSERT_TRUE(f);
        SCOPED_TRACE(maximum);
        Diffraction_Pattern_Type p;
        p.Num_Points = n_points;
        float ymin = 1e30f;
        for (int i = 0; i < n_points; ++i) {
            const float x = 10.0f + 0.5f * i;
            // A peak at 20 degrees on a floor of 0.2 of the maximum; at 10 degrees the exponential
            // is exp(-25), so the first point is practically the floor.
            const float y = static_cast<float>(maximum * (0.2 + 0.8 * std::exp(-std::pow((x - 20.0) / 2.0, 2))));
            p.X.push_back(x), p.Y.push_back(y);
            p.Ycalc.push_back(static_cast<float>(0.9 * y + 0.05 * maximum));
            p.Background.push_back(static_cast<float>(0.1 * maximum));
            ymin = std::min(ymin, y);
        }
        p.Y_Min = ymin;
        const Written w = Write(p, "p" + std::to_string(k) + ".prf");
        ASSERT_TRUE(w.ok);
        const std::vector<std::string> lines = Lines(w.file);
        ASSERT_EQ(static_cast<int>(lines.size()), 6 + n_points + n_refl);
        EXPECT_EQ(lines[1], "  9     41     1.54060     1.54440     0.00000     0.00000     0.00000    0");
        // The leading 0 is the average cell, which has no reflections here; with the eight
        // background sets it makes the 9 of the line before.
        EXPECT_EQ(lines[2], "     0     2     2     2     2     2     2     2     0     0     0     0     0     0     0     0");
        EXPECT_EQ(lines[3], "     2     0     1");
        EXPECT_EQ(lines[4], "      14.00000      15.00000");
        // One unit in the last written decimal, so the check holds whichever way the last digit
        // was rounded: 1 without decimals, 0.0001 with four.
        const double unit = std::pow(10.0, -decimals);
        for (int i = 0; i < n_points; ++i) {
            const std::vector<std::string> v = Split(lines[6 + i], '\t');
            ASSERT_EQ(v.size(), 5u);
            for (int c = 0; c < 5; ++c) {
                double e;
                f >> e;
                EXPECT_NEAR(std::stod(v[c]), e, c == 0 ? 1e-4 : unit) << i << " " << c;
                EXPECT_EQ(v[c].size(), c == 0 ? 12u : 8u);
            }
        }
        for (int j = 0; j < n_refl; ++j) {
            // The four blank columns between the position and the tick offset survive the split,
            // which puts the offset at index 5 and the indices at 6.
            const std::vector<std::string> v = Split(lines[6 + n_points + j], '\t');
            ASSERT_EQ(v.size(), 8u);
            double pos;
            int t, h, kk, l;
            f >> pos >> t >> h >> kk >> l;
            EXPECT_NEAR(std::stod(v[0]), pos, 1e-4);
            EXPECT_EQ(std::stoi(v[5]), t);
            char hkl[16];
            std::snprintf(hkl, sizeof hkl, "(%3d%3d%3d)", h, kk, l);
            EXPECT_EQ(v[6], hkl);
            EXPECT_EQ(v[7], "  0  1");
        }
    }
    EXPECT_EQ(Split(Lines(Read_File("p0.prf"))[6], '\t')[1].size(), 8u);
    EXPECT_NE(Read_File("p0.prf").find("    10.0000\t  50000.\t  57500.\t -70000.\t  12500.\n"), std::string::npos);
    // Observed and calculated stand as 0.2 to 0.23 (0.9 x 0.2 + 0.05) of the maximum, here 10 and
    // 11.5. The difference column is shifted down: it holds -14, not -1.5.
    EXPECT_NE(Read_File("p1.prf").find("    10.0000\t 10.0000\t 11.5000\t-14.0000\t  2.5000\n"), std::string::npos);
    // Without points the background sets are drawn at offset 0.
    const Written none = Write(Diffraction_Pattern_Type(), "p2.prf");
    ASSERT_TRUE(none.ok);
    const std::vector<std::string> empty_lines = Lines(none.file);
    ASSERT_EQ(empty_lines.size(), 6u + 16u);
    // The last row is the second reflection of set 8: 30 + 8 degrees plus the zero shift of 0.01.
    EXPECT_EQ(empty_lines[21], "     38.0100\t        \t        \t        \t        \t       0\t(  0  8  2)\t  0  1");
    std::filesystem::remove("p2.prf");
    // Nothing but the two files is left in the directory.
    int files = 0;
    // The input written by Load is left out of the count, and p2.prf is already removed, so p0.prf
    // and p1.prf remain.
    for (const auto& e : std::filesystem::directory_iterator(".")) files += e.path().extension() != ".lfit";
    EXPECT_EQ(files, 2);
}

}  // namespace
