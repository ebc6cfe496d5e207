// Normix's layouts as a user meets them, one hand-written file each: end markers, removed
// non-integer indices, the pairing of layout 2, the format found in layout 5, the files that
// bring their own format (3, 7), floors with a scale, the window, the dubious flag and both
// sigma rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"

namespace {

using bremtok_test::Read_File;
using bremtok_test::Write_File;
namespace io = halvane::io;

// The centre of symmetry makes h k l and -h -k -l equivalent, which the cases use to get pairs
// that merge. With this cell and wavelength 1 0 0 lies at 11.48 degrees, the angle expected in the
// dubious case.
const std::string Cubic = "SPGR P -1\nCELL 5 5 5 90 90 90\nWAVE 1.0\n";

// Writes integer indices and one angle that differs from zero, so a case without a CELL can still
// tell its reflections apart by that angle.
std::string Col4(int numor, int h, int k, int l, float i, float tt)
{
    return io::Format("(i6,3i4,2f10.2,4f8.2)", {numor, h, k, l, i, 1.0f, tt, 0.0f, 0.0f, 0.0f}) + "\n";
}

// The indices are written as reals with four decimals, so that 0.5 reaches Normix unrounded.
std::string Col9(int numor, float h, float k, float l, float i)
{
    return io::Format("(i6,3f10.4,2f10.2,4f8.2)", {numor, h, k, l, i, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}) + "\n";
}

// One reflection takes two lines in this layout. The second holds letters, so a reader that lost
// the pairing would meet text where it needs numbers.
std::string Fsq(int numor, float h, float k, float l, float i)
{
    return io::Format("(i6,3f7.3,2f10.2,3f8.2)", {numor, h, k, l, i, 1.0f, 0.0f, 0.0f, 0.0f}) + "\nxxxxxxxxxxxx\n";
}

// "console" stands for the output of the process; the other names are the extension of a file that
// starts with "res.".
struct Expect {
    std::string where;  // "console", "out", "int", "rej"
    std::string text;
};

struct Case {
    std::string name, keywords, data;
    std::vector<Expect> expect;
};

TEST(NormixLayouts, HandWrittenFiles)
{
    // The first two lines are equivalent and average to 15. Their spread gives the sigma 5.000
    // expected in the dubious case; with STATI it comes from the two sigmas instead, sqrt(1 + 1) /
    // 2 = 0.7071.
    const std::string three = "1 0 0 10 1\n-1 0 0 20 1\n0 1 0 5 1\n";
    const std::string sxd_header = "SXD title\n(3i4,2f12.2,i5,4f10.4)\n  0.50000   0   0\n";
    // The five values after the sigma are the same for every reflection, so the merged line of 1 0
    // 0 and -1 0 0 must repeat them unchanged behind the mean of 10 and 12, 11.00.
    const auto sxd = [](int h, int k, int l, float i) {
        return io::Format("(3i4,2f12.2,i5,4f10.4)", {h, k, l, i, 1.0f, 3, 1.0f, 60.0f, 0.9f, 0.1f}) + "\n";
    };
    // A line of zero indices ends shelx_end and sxd, and a zero in the first column ends
    // col_numor0; a reflection follows each, so a missed marker shows as a count above 3. In
    // found_format the pair has equal angles and merges, giving 2 groups. In scaled_floor an
    // intensity and sigma of 0 come out as 0.0002 and 0.0200, which are floors of 0.0001 and 0.01
    // multiplied by the scale of 2. In absent_rej the screw axis forbids 0 1 0, which goes to the
    // rejected file.
    const std::vector<Case> cases = {
        {"shelx_end", Cubic + "HKL_T 0\n",
         "   1   0   0   10.00    1.00\n  -1   0   0   12.00    1.00\n   2   0   0   30.00    2.00\n"
         "   0   0   0    0.00    0.00\n   3   0   0    5.00    1.00\n",
         {{"out", " => Number of reflections read:      3"}}},
        {"col_numor0", "SPGR P -1\nHKL_T 4\n",
         Col4(1, 1, 0, 0, 10, 10.0f) + Col4(2, -1, 0, 0, 12, 10.3f) + Col4(3, 2, 0, 0, 30, 20.0f) +
             Col4(0, 3, 0, 0, 5, 30.0f) + Col4(5, 3, 0, 0, 5, 30.0f),
         // Angles read from the file: 1 0 0 and -1 0 0 lie 0.3 degrees apart, two groups.
         {{"out", " => Number of reflections read:      3"}, {"console", " => Number of valid independent   reflections:          3"}}},
        {"removed", Cubic + "HKL_T 9\n",
         Col9(1, 0.5f, 0, 0, 10) + Col9(2, 1, 0, 0, 10) + Col9(3, 0, 1, 0, 10) + Col9(4, 0, 0, 1, 10),
         {{"console", " => Removed reflection (non-integer):    0.500   0.000   0.000"},
          {"out", " => Number of reflections read:      3"}}},
        {"kvec_kept", Cubic + "HKL_T 9\nKVEC 0.5 0 0\n",
         Col9(1, 0.5f, 0, 0, 10) + Col9(2, 1, 0, 0, 10) + Col9(3, 0, 1, 0, 10) + Col9(4, 0, 0, 1, 10),
         {{"out", " => hkl indices will be treated as real numbers "}, {"out", " => Number of reflections read:      4"}}},
        {"pairs", Cubic + "HKL_T 2\n",
         Fsq(1, 1, 0, 0, 10) + Fsq(2, 0.5f, 0, 0, 10) + Fsq(3, 0, 1, 0, 10) + Fsq(4, 0, 0, 1, 10),
         {{"out", " => Number of reflections read:      3"},
          {"out", " For reading the items: Numor, h k l Int Sigma gamma nu phi\n\n"}}},
        {"found_format", "SPGR P -1\nHKL_T 5\n",
         io::Format("(i6,3f8.3,2f10.2,4f8.2)", {1, 1.0f, 0.0f, 0.0f, 10.0f, 1.0f, 10.0f, 0.0f, 0.0f, 0.0f}) + "\n" +
             io::Format("(i6,3f8.3,2f10.2,4f8.2)", {2, -1.0f, 0.0f, 0.0f, 12.0f, 1.0f, 10.0f, 0.0f, 0.0f, 0.0f}) + "\n" +
             io::Format("(i6,3f8.3,2f10.2,4f8.2)", {3, 0.0f, 2.0f, 0.0f, 30.0f, 1.0f, 14.0f, 0.0f, 0.0f, 0.0f}) + "\n",
         {{"console", "=> Will use format (i6,3f8.3,2f10.2,4f8.2)"},
          {"console", " => Number of valid independent   reflections:          2"}}},
        {"own_format", Cubic + "HKL_T 3\n",
         "title\n(3i4,2f14.4,i5,4f8.2)\n  0.71000   0   0\n   1   0   0       10.0000        1.0000    1    0.00    0.00    0.00    0.00\n"
         "   0   1   0       20.0000        1.0000    1    0.00    0.00    0.00    0.00\n"
         "   0   0   1       30.0000        1.0000    1    0.00    0.00    0.00    0.00\n",
         {{"int", "\n  0.71000   0   0\n"}, {"out", " Data in Bremtok *.int format           \n"}}},
        {"sxd", "SPGR P -1\nCELL 5 5 5 90 90 90\nHKL_T 7\n",
         sxd_header + "# a comment line\n" + sxd(1, 0, 0, 10) + sxd(-1, 0, 0, 12) + sxd(0, 2, 0, 30) + sxd(0, 0, 0, 0) +
             sxd(3, 0, 0, 7),
         {{"int", "SXD title" + std::string(123, ' ') + "\n(3i4,2f12.2,i5,4f10.4)"},
          {"int", "# a comment line" + std::string(116, ' ') + "\n"},
          {"int", "       11.00        1.00    3    1.0000   60.0000    0.9000    0.1000\n"},
          {"out", " Format of the reflections file => (3i4,2f12.2,i5,4f10.4)"},
          {"out", " => Number of reflections read:      3"}}},
        {"scaled_floor", Cubic + "SCALE 2\n", "1 0 0 0 0\n0 1 0 5 1\n0 0 1 5 1\n",
         {{"int", "        0.0002        0.0200    1"}, {"out", " => A scale factor   2.0000 has been applied"}}},
        {"dubious", Cubic, three,
         {{"out", "   =>      1   0   0   2      1      2      15.000       5.000 <- Dubious reflection\n\n"},
          {"int", "       15.0000        5.0000    1   11.48    0.00    0.00    0.00 <- Dubious reflection\n"}}},
        {"stati", Cubic + "STATI\nWARN 0.5\n", three,
         {{"console", " => Statistical errors are considered for sigmas of average intensisites (propagation error formula)"},
          {"int", "       15.0000        0.7071    1"}}},
        // The forward direction (gamma = nu = 0) has no scattering vector to divide by.
        {"flip_forward", Cubic + "HKL_T 8\n",
         io::Format("(i8,6f8.3,2f10.2)", {1, 1.0f, 0.0f, 0.0f, 5.0f, 0.0f, 0.0f, 1.2f, 0.01f}) + "\n" +
             io::Format("(i8,6f8.3,2f10.2)", {2, 0.0f, 1.0f, 0.0f, 5.0f, 20.0f, 0.0f, 1.3f, 0.01f}) + "\n" +
             io::Format("(i8,6f8.3,2f10.2)", {3, 0.0f, 0.0f, 1.0f, 5.0f, 30.0f, 10.0f, 1.4f, 0.01f}) + "\n",
         {{"int", "   1   0   0  1.200000  0.010000    1 1.00000    0.00    0.00    0.00    0.00\n"}}},
        {"absent_rej", "SPGR P 1 21/c 1\nCELL 5 6 7 90 100 90\nWAVE 1\n", "0 1 0 7 1\n1 0 0 5 1\n0 2 0 9 1\n",
         {{"rej", "   0   1   0       7.000       1.000    9.56    0.00    0.00    0.00           0\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same file names, so each gets its own directory, made before the
        // first file is written; no result of an earlier case can then be read by mistake.
        bremtok_test::Work_Dir dir("normix_layout_" + c.name);
        Write_File("data.txt", c.data);
        Write_File("run.red", "Layout run\nINPUT data.txt\nOUTPT res\n" + c.keywords);
        const auto p = bremtok_test::Run_Process({BREMTOK_NORMIX, "run"}, {dir.path().string(), "", {}});
        // A failed run ends the whole test here, later cases included, since its result files
        // could not be relied on.
        ASSERT_EQ(p.status, 0) << p.out;
        for (const Expect& e : c.expect) {
            const std::string text = e.where == "console" ? p.out : Read_File("res." + e.where);
            // The text is searched as a plain substring, so blanks, field widths and line ends in
            // an expectation must match exactly. On failure the full text is printed beside it.
            EXPECT_NE(text.find(e.text), std::string::npos) << e.where << ": [" << e.text << "]\n" << text;
        }
    }
}

}  // namespace
