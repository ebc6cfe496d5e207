// Every .int layout Normix writes for the refinement program, read back by the engine's
// integrated-intensity reader: plain, propagation vectors with and without domain averaging,
// twinned and SXD (the powder-like layout is a reflection list with no format line, for the
// powder reader); and the flipping-ratio lines against the normal-beam geometry.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/reflections/integrated_data.h"
#include "tests/normix/normix_files.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Read_File;
using bremtok_test::Write_File;
using namespace normix_test;

// Builds the least job the intensity reader needs: one pattern and one phase. The reader is called
// with two numbers and no model, so it works on the job set up here, and the returned reference is
// how a test sees its results. The dimensions are set before the arrays are allocated, and the
// pattern and phase values after Init_Job.
Job_Model& Xtal_Job(const std::string& symbol, int nvk)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = 600;
    m.Dimensions.MaxPOINT = 610;
    m.Dimensions.MaxPARAM = 10;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Nph = 1;
    // With pattern number 1 this code name gives job1.int, the name the test copies Normix's
    // output to.
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Job(1) = 1;
    m.Patterns.Uni(1) = 0;
    halvane::symmetry::Set_SpaceGroup(symbol, m.Phases.Spg(1));
    // The same cell as in the CELL line of the control files; change both together.
    halvane::cells::Set_Crystal_Cell({5.1f, 6.3f, 7.2f}, {90.0f, 101.5f, 90.0f}, m.Phases.Phase_Cell(1));
    m.Phases.Cell_Volume(1, 1) = m.Phases.Phase_Cell(1).Volume;
    m.Phases.Irf(1, 1) = 4;
    m.Phases.Jtyp(1, 1) = 1;
    m.Phases.Contributes(1, 1) = 1;
    m.Phases.Nvk(1) = nvk;
    if (nvk > 0) {
        // The vector (0.5, 0, 0.5) of the KVEC keyword: components 1 and 3 are set, and the second
        // stays as initialised.
        m.Phases.Kvec(1, 1, 1) = 0.5f;
        m.Phases.Kvec(1, 1, 3) = 0.5f;
    }
    return m;
}

// The 1 added to the sigma keeps it above zero for a reflection of zero intensity; an f2 of 100
// gives 101 with sigma 3.
std::string P21c_Data()
{
    std::string data;
    for (const Row& r : P21c_Rows()) data += Layout_Line(1, 0, r.h, r.f2 + 1.0, 0.02 * r.f2 + 1.0) + "\n";
    return data;
}

std::string Satellite_Data()
{
    // The fixture opens with a count, read here to step past it. Each record after it has six
    // numbers, and the sixth, the mean, is read to keep the loop in step but is not written out.
    std::ifstream in(Fixture("kvec_half.txt"));
    int orbits = 0;
    in >> orbits;
    std::string data;
    float q[3], i, s, mean;
    while (in >> q[0] >> q[1] >> q[2] >> i >> s >> mean)
        data += halvane::io::Format("(3f8.4,2f14.4)", {q[0], q[1], q[2], i, s}) + "\n";
    return data;
}

// Flipping ratios of P1 reflections at their normal-beam angles, two measurements each.
std::string Flipping_Data()
{
    // Three h, three l and two repeats give 18 lines for 9 reflections. The ratios of a pair are
    // 1.10 and 1.11, and the second and third angles are 15h + l and 3l, from which the test
    // calculates its expected factor.
    std::string data;
    int n = 0;
    for (int h = 1; h <= 3; ++h)
        for (int l = 0; l <= 2; ++l)
            for (int rep = 0; rep < 2; ++rep)
                data += halvane::io::Format("(i8,6f8.3,2f10.2)", {++n, static_cast<float>(h), 0.0f, static_cast<float>(l),
                                                                 10.0f * h, 15.0f * h + l, 3.0f * l, 1.1f + 0.01f * rep,
                                                                 0.02f}) + "\n";
    return data;
}

// SXD data in the refinement program's own form: header, format line, wavelength line.
std::string Sxd_Data()
{
    // The second line is the format the reflections below are written with, so the two must change
    // together. The third line carries the wavelength, which is why the sxd case has no WAVE
    // keyword.
    std::string data = "SXD test data\n(3i4,2f12.2,i5,4f10.4)\n  0.50000   0   0\n";
    for (const Row& r : P21c_Rows())
        if (r.h[0] >= 0)
            data += halvane::io::Format("(3i4,2f12.2,i5,4f10.4)",
                                        {r.h[0], r.h[1], r.h[2], static_cast<float>(r.f2 + 1.0),
                                         static_cast<float>(0.02 * r.f2 + 1.0), 1, 1.0f, 60.0f, 0.9f, 0.1f}) + "\n";
    return data;
}

TEST(NormixIntReadBack, EveryLayoutReadsIntoTheEngine)
{
    // The symbol is used twice, in the keywords for Normix and again for the engine's phase, and
    // nvk must agree with KVEC in the same way.
    struct Case {
        std::string name, symbol, keywords, data;
        int nvk;
    };
    const std::string cell = "CELL 5.1 6.3 7.2 90 101.5 90\n";
    // The cases kvec and domains share their data and differ by the DOMAI keyword alone, so a
    // failure in just one of them points to the averaging.
    const std::vector<Case> cases = {
        {"plain", "P 1 21/c 1", "SPGR P 1 21/c 1\n" + cell + "WAVE 1.5\n", P21c_Data(), 0},
        {"kvec", "P 1 2/m 1", "SPGR P 1 2/m 1\n" + cell + "WAVE 1.2\nKVEC 0.5 0 0.5\n", Satellite_Data(), 1},
        {"domains", "P 1 2/m 1", "SPGR P 1 2/m 1\n" + cell + "WAVE 1.2\nKVEC 0.5 0 0.5\nDOMAI\n", Satellite_Data(), 1},
        {"twin", "P 1", "SPGR P 1\n" + cell + "WAVE 1.5\nTWIN\nTWIN_typ 1\nTWIN_mat 1 0 0 0 1 0 0 0 1\nTWIN_mat 0 1 0 1 0 0 0 0 1\nTWIN_end\n",
         P21c_Data(), 0},
        {"sxd", "P 1 21/c 1", "SPGR P 1 21/c 1\n" + cell + "HKL_T 7\n", Sxd_Data(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir("normix_readback_" + c.name);
        Write_File("data.txt", c.data);
        Write_File("run.red", "Read-back run\nINPUT data.txt\nOUTPT res\n" + c.keywords);
        const auto p = bremtok_test::Run_Process({BREMTOK_NORMIX, "run"}, {dir.path().string(), "", {}});
        ASSERT_EQ(p.status, 0) << p.out;
        const std::string intf = Read_File("res.int");
        std::size_t data_lines = 0;
        for (const std::string& l : bremtok_test::Lines_Of(intf)) {
            // Reflection lines: indices first, and longer than the header's number lines.
            const std::size_t b = l.find_first_not_of(' '), e = l.find_last_not_of(' ');
            // The wavelength line "  0.50000   0   0" also starts with a digit but ends at column
            // 17, so the length test leaves it out. A minus sign is let in for negative first
            // indices.
            if (b != std::string::npos && (std::isdigit(static_cast<unsigned char>(l[b])) || l[b] == '-') && e >= 39 &&
                l.find('!') == std::string::npos)
                ++data_lines;
        }
        std::filesystem::copy_file("res.int", "job1.int");
        // Each case starts from a new job, so the count checked below cannot be left over from the
        // case before.
        Job_Model& m = Xtal_Job(c.symbol, c.nvk);
        {
            // The capture is declared outside the try block so that its text is still there in the
            // handler. A stop of the engine then fails this case, and the loop goes on to the
            // next.
            bremtok_test::Console_Capture cap;
            try {
                Read_Integrated_Data(1, 1);
            } catch (const halvane::program::Program_Stop&) {
                ADD_FAILURE() << cap.text() << intf;
                continue;
            }
        }
        // Without this lower bound, a file with no reflections would pass the comparison below as
        // 0 against 0.
        EXPECT_GT(m.Reflections.Nref_Xtal(1, 1), 2);
        EXPECT_EQ(static_cast<std::size_t>(m.Reflections.Nref_Xtal(1, 1)), data_lines) << intf;
    }
}

// The flipping-ratio layout: its header, the averaged ratios and the factor 1 - z3^2/|z|^2,
// which is 1 - sin^2(nu) / (2 - 2 cos(gamma) cos(nu)) for the angles of the first measurement,
// followed by the four terms the engine's reader takes after it.
TEST(NormixIntReadBack, FlippingRatiosCarryTheNormalBeamFactor)
{
    bremtok_test::Work_Dir dir("normix_flipping");
    Write_File("fr.txt", Flipping_Data());
    Write_File("fr.red", "Flipping run\nINPUT fr.txt\nOUTPT res\nSPGR P 1\nCELL 5.1 6.3 7.2 90 101.5 90\nWAVE 0.84\nHKL_T 8\n");
    const auto p = bremtok_test::Run_Process({BREMTOK_NORMIX, "fr"}, {dir.path().string(), "", {}});
    ASSERT_EQ(p.status, 0) << p.out;
    const auto lines = bremtok_test::Lines_Of(Read_File("res.int"));
    // Four header lines, then one line for each of the 9 reflections: the 18 measurements must
    // have been averaged in pairs.
    ASSERT_EQ(lines.size(), 4u + 9u);
    EXPECT_EQ(lines[1], "(3i4,2f10.6,i5,f8.5,4f8.2)");
    EXPECT_EQ(lines[2], "! Lambda   itypd    ipow    Polarp    Polarm  UB_mat  Ext  read_strf");
    // Of these numbers the control file gives the wavelength, 0.84; the others are what Normix
    // writes when no keyword sets them.
    EXPECT_EQ(lines[3], "  0.84000    2       0      0.9400    0.9400    0      0       0");
    const double d2r = std::acos(-1.0) / 180.0;
    for (std::size_t k = 4; k < lines.size(); ++k) {
        int h = 0, kk = 0, l = 0, one = 0;
        float r = 0, s = 0, factor = 0;
        // The seven fields up to the factor are read; the four terms that follow are covered by
        // the format line checked above.
        ASSERT_EQ(halvane::io::Read_Internal(lines[k], "(3i4,2f10.6,i5,f8.5)", {h, kk, l, r, s, one, factor}), 0);
        EXPECT_NEAR(r, 1.105f, 1e-6) << lines[k];
        // The angles are worked out again from the indices read back, so the check does not depend
        // on the order of the output lines.
        const double gamma = (15.0 * h + l) * d2r, nu = 3.0 * l * d2r;
        // For h = 1 and l = 2 gamma is 17 and nu 6 degrees: 0.01093 / 0.09787 = 0.1116, so the
        // factor is 0.8884. With l = 0 nu is zero and the factor is 1. The tolerance fits a field
        // of five decimals.
        const double expected = 1.0 - std::sin(nu) * std::sin(nu) / (2.0 - 2.0 * std::cos(gamma) * std::cos(nu));
        EXPECT_NEAR(factor, expected, 2e-5) << lines[k];
    }
}

}  // namespace
