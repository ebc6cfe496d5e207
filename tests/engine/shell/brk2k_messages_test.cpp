// brk2k's messages that say what to do, run as a process on the shipped NaCl job with one
// mistake each: a parameter the data cannot determine, nothing refined, an Ins that does not fit
// the data file, an atom count that does not fit the atom lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using Edits = std::vector<std::pair<std::string, std::string>>;

std::string Nacl(const std::string& file) { return Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / file); }

// The NaCl job with the edits made (each edit's text must occur), run in a directory of its own.
bremtok_test::Process_Result Run_Edited(const std::string& name, const Edits& edits, const std::string& data)
{
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k_messages", name);
    std::string pcr = Nacl("nacl.pcr");
    for (const auto& [from, to] : edits) {
        const std::size_t at = pcr.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) pcr.replace(at, from.size(), to);
    }
    Write_File(dir / "nacl.pcr", pcr);
    Write_File(dir / "nacl.dat", data);
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return bremtok_test::Run_Process({BREMTOK_BRK2K, "nacl"}, o);
}

const std::string Output_Line = "   0   0   1   0   1   0   4   0   0   1  10  -1";

std::string With_Ins(int ins)
{
    char line[64];
    std::snprintf(line, sizeof line, "   0   0   1   0   1   0   4   0   0   1  %2d  -1", ins);
    return line;
}

}  // namespace

// Shape1 has no effect on the Thompson-Cox-Hastings profile: the stop names it and says what to do.
TEST(Brk2kMessages, SingularMatrixNamesTheParameterAndTheRemedy)
{
    const auto r = Run_Edited("singular", {{"      8    !Number", "      9    !Number"},
                                           {"     21.00000     0.000", "     21.00000    91.000"}},
                              Nacl("nacl.dat"));
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(Has(r.out, "==> Singular matrix!!, problem with Shape1_ph1_pat1 no.:       9\n")) << r.out;
    EXPECT_TRUE(Has(r.out, " => The data do not determine parameter 9 (Shape1_ph1_pat1) apart from the others: give "
                           "it code 0, or tie it to another by a common code\n"))
        << r.out;
}

// Widths started far off run away: a squared FWHM goes negative and is fixed near 0, and the
// matrix loses U with it. The stop says the widths ran away, not that U wants code 0.
TEST(Brk2kMessages, ASingularMatrixAfterTheWidthsRanAwaySaysSo)
{
    const auto r = Run_Edited("runaway_widths", {{"   0.004133  -0.007618   0.006255", "   0.400000  -0.300000   0.200000"}},
                              Nacl("nacl.dat"));
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(Has(r.out, " W A R N I N G: negative GAUSSIAN FWHM")) << r.out;
    EXPECT_TRUE(Has(r.out, "==> Singular matrix!!, problem with U-Cagl_ph1_pat1 no.:       5\n")) << r.out;
    EXPECT_TRUE(Has(r.out, " => The widths ran away at this cycle (a FWHM went negative and was fixed near 0): parameter "
                           "5 (U-Cagl_ph1_pat1) is lost with them, not left free by the data. Start again from widths "
                           "near the pattern's and refine them after the other parameters\n"))
        << r.out;
    EXPECT_FALSE(Has(r.out, "give it code 0")) << r.out;
}

// Every code 0: the run says nothing was refined, not that it converged.
TEST(Brk2kMessages, NothingRefinedIsSaid)
{
    const auto r = Run_Edited("nothing",
                              {{"      8    !Number", "      0    !Number"},
                               {"     11.00      0.00", "      0.00      0.00"},
                               {"    31.00", "     0.00"},
                               {"    41.00", "     0.00"},
                               {"     21.00000", "      0.00000"},
                               {"     51.000     61.000     71.000", "      0.000      0.000      0.000"},
                               {"   81.00000   81.00000   81.00000", "    0.00000    0.00000    0.00000"}},
                              Nacl("nacl.dat"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, " => Nothing refined: no parameter has a code, so the pattern was calculated once from the "
                           "given values"))
        << r.out;
    EXPECT_FALSE(Has(r.out, "Convergence reached")) << r.out;
}

// A data file read with an Ins it does not fit: the layout expected, the file's first lines and
// the Ins they show, whether the reader failed, read no range, or (the free format, on a heading
// with INTER and TEMP lines and a first point whose sigma exceeds its angle) read a range of one
// point from the first point.
TEST(Brk2kMessages, DataFileOfAnotherLayoutIsDescribed)
{
    const std::string xy = Nacl("nacl.dat");
    const std::string gsas = Read_File(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat");
    std::string xy_inter = "XYDATA\nNaCl, with the interpolation and temperature lines\nINTER   1.0  1.0  0      0.100000\n"
                           "TEMP      295.0000\n2Theta/TOF/E(KeV)     Intensity         Sigma\n" +
                           std::string(45, '-') + "\n";
    for (int i = 0; i < 500; ++i) {
        char point[64];
        std::snprintf(point, sizeof point, "%17.4f %13.2f %13.2f\n", 20.0 + 0.02 * i, 1100.0 + i, 33.2);
        xy_inter += point;
    }
    struct Case {
        int ins;
        const std::string& data;
        const char* expected;  // the layout of the Ins given
        const char* first;     // the file's first line as shown
        int seen;
    };
    const Case cases[] = {
        {0, xy, "(free format: comment lines, a range line (Thmin, Step, Thmax), then the counts)", " =>       XYDATA\n", 10},
        {1, xy, "(W4K, H6W: a range line, then ten (counters, intensity) pairs a line)", " =>       XYDATA\n", 10},
        {9, xy, "(Bruker UXD: keyword lines (_2THETA, _STEPSIZE ...), then the counts)", " =>       XYDATA\n", 10},
        {12, xy, "(GSAS: a title, then BANK lines (STD, ESD or ALT))", " =>       XYDATA\n", 10},
        {10, gsas, "(X, Y, sigma: an XYDATA heading of six lines, then one point a line)",
         " =>         10.000   0.025 159.00  CPD RRRR", 12},
        {0, xy_inter, "(free format: comment lines, a range line (Thmin, Step, Thmax), then the counts)",
         " =>       XYDATA\n =>       NaCl, with the interpolation and temperature lines\n =>       INTER", 10},
    };
    for (const Case& c : cases) {
        const auto r = Run_Edited("ins" + std::to_string(c.ins), {{Output_Line, With_Ins(c.ins)}}, c.data);
        EXPECT_EQ(r.status, 1) << c.ins << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, " => The data file nacl.dat does not read as Ins=" + std::to_string(c.ins) + " " +
                                   c.expected + "\n => Its first lines:\n" + c.first))
            << c.ins << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, " => It looks like Ins=" + std::to_string(c.seen) + " (")) << c.ins << "\n" << r.out;
        EXPECT_FALSE(Has(r.out, "range of the pattern is empty")) << c.ins << "\n" << r.out;
        EXPECT_FALSE(Has(r.out, "CYCLE:")) << c.ins << "\n" << r.out;
    }
}

// Nat one too many or one too few: the error points at the phase's atom block, which follows the
// space-group line (line 31).
TEST(Brk2kMessages, WrongAtomCountPointsAtTheAtomBlock)
{
    for (const char* nat : {"3", "1"}) {
        const auto r = Run_Edited(std::string("nat") + nat,
                                  {{"\n   2   0   0 0.0 0.0 1.0   0", std::string("\n   ") + nat + "   0   0 0.0 0.0 1.0   0"}},
                                  Nacl("nacl.dat"));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(Has(r.out, std::string(" => Phase 1 (NaCl) gives Nat = ") + nat +
                                   " on its phase line; its atom block follows line 31: each atom is a line of values "
                                   "and a line of codes"))
            << r.out;
    }
}
