// Reading pattern files by format name: shipped data against independent readers, the format
// table's texts and tags, names, standard deviations and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "patterns/pattern_test_files.h"

namespace {

using halvane::patterns::Diffraction_Pattern_Type;
namespace pt = halvane::patterns;
using bremtok_test::Fixture;
using bremtok_test::Number_Rows;
using bremtok_test::Read_Text;
using bremtok_test::Shared_Data;
using bremtok_test::Work_Dir;

// Pattern_Message is bound as a function pointer, so each Message() call builds its text from the
// module's error message as it stands at that moment.
constexpr auto Message = bremtok_test::Pattern_Message;

// The pattern comes back by value while success or failure stays in the module-wide
// Patterns_Error, so a caller has to test that flag before the next read. Leaving sig false keeps
// Sigma as variances.
Diffraction_Pattern_Type Read(const std::string& path, std::optional<std::string_view> mode, bool sig = false)
{
    Diffraction_Pattern_Type p;
    pt::Read_Pattern_File(path, p, mode, nullptr, sig);
    return p;
}

TEST(PatternFileShared, GsasFilesMatchAnIndependentFieldSplit)
{
    std::ifstream in(Fixture("gsas_reference.txt"));
    // Each record is a file name followed by seven numbers. Extraction skips white space and line
    // ends alike, and the loop stops when no further name can be read.
    for (std::string name; in >> name;) {
        double nchan, xmin, step, first, last, sum, var_sum;
        in >> nchan >> xmin >> step >> first >> last >> sum >> var_sum;
        const Diffraction_Pattern_Type p = Read(Shared_Data("pbso4/" + name), "GSAS");
        // A fatal assertion here and on the point count ends the whole test, which keeps the
        // indexing below from running on a pattern that was not filled.
        ASSERT_FALSE(pt::Patterns_Error) << name << Message();
        ASSERT_EQ(p.Num_Points, static_cast<int>(nchan)) << name;
        EXPECT_NEAR(p.X_Min, xmin, 1e-6);
        EXPECT_NEAR(p.Step, step, 1e-7);
        EXPECT_EQ(p.Y.front(), first);
        // The last point is found through Num_Points, not through the end of Y, so the count and
        // the stored data are checked against each other.
        EXPECT_EQ(p.Y[static_cast<std::size_t>(p.Num_Points - 1)], last);
        // The 0.0 start value makes the sum run in double. A float start would round each partial
        // sum, and the exact comparison could then fail on long patterns.
        EXPECT_EQ(std::accumulate(p.Y.begin(), p.Y.end(), 0.0), sum) << name;
        // The tolerance is relative because variance sums grow with the counts: a sum of 2000000
        // may differ by 2.
        EXPECT_NEAR(std::accumulate(p.Sigma.begin(), p.Sigma.end(), 0.0), var_sum, 1e-6 * var_sum) << name;
        EXPECT_EQ(p.Diffraction_Kind, "constant_wavelength");
        EXPECT_EQ(p.Instrument_Text, " 12  - GSAS");
        EXPECT_TRUE(p.Constant_Step);
    }
}

TEST(PatternFileShared, DmcAndH97FilesMatchXyconv)
{
    struct Case {
        const char* file;
        const char* mode;
        const char* reference;
    };
    for (const Case& c : {Case{"patterns/PSI_DMC.dat", "HRPT", "dmc_xyconv.txt"},
                          Case{"patterns/D1A5.dat", "H97", "h97_xyconv.txt"}}) {
        const Diffraction_Pattern_Type p = Read(Shared_Data(c.file), c.mode);
        ASSERT_FALSE(pt::Patterns_Error) << c.file << Message();
        const auto rows = Number_Rows(Fixture(c.reference));
        // Equal counts are required before the loop, since the row index is used for X and Y of
        // the pattern as well.
        ASSERT_EQ(p.Num_Points, static_cast<int>(rows.size())) << c.file;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The tolerance is absolute below 1 and relative above it: 2e-5 for x = 0.5, but 0.002
            // for x = 100, which leaves room for float rounding and the printed digits of the
            // reference.
            EXPECT_NEAR(p.X[i], rows[i][0], 2e-5 * std::max(1.0, std::abs(rows[i][0]))) << c.file << " point " << i + 1;
            // The reference is narrowed to float, the precision in which it is compared, so that
            // exact equality is a fair demand for the intensities.
            EXPECT_EQ(p.Y[i], static_cast<float>(rows[i][1])) << c.file << " point " << i + 1;
        }
        EXPECT_EQ(p.Diffraction_Kind, "neutrons_cw");
        for (float v : p.Sigma) EXPECT_GE(v, 0.0f);
    }
}

TEST(PatternFileShared, ThreeColumnsMatchNumpyLoadtxt)
{
    const Diffraction_Pattern_Type p = Read(Shared_Data("patterns/with_sigma.txt"), "XYSIGMA");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    const auto rows = Number_Rows(Fixture("with_sigma_loadtxt.txt"));
    ASSERT_EQ(p.Num_Points, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FLOAT_EQ(p.X[i], static_cast<float>(rows[i][0]));
        EXPECT_FLOAT_EQ(p.Y[i], static_cast<float>(rows[i][1]));
        // The third column holds standard deviations but Sigma is kept as variances, hence the
        // square: a column value of 0.5 has to arrive as 0.25.
        EXPECT_FLOAT_EQ(p.Sigma[i], static_cast<float>(rows[i][2] * rows[i][2]));
    }
    EXPECT_EQ(p.Instrument_Text, " 10  - XYSIGMA");
    EXPECT_EQ(p.Diffraction_Kind, "unknown");
    EXPECT_EQ(p.Scattering_Variable, "2theta");
}

TEST(PatternFileNames, NameSplitsAtEitherSeparator)
{
    Work_Dir dir("pattern_names");
    std::string counts;
    // The header 10 1 30 stands for start, step and end, so (30 - 10) / 1 + 1 = 21 counts are
    // needed.
    for (int i = 0; i < 21; ++i) counts += " 5";
    bremtok_test::Write_File("sub/run1.dat", "10 1 30\n" + counts + "\n");
    Diffraction_Pattern_Type p = Read("sub/run1.dat", std::nullopt);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.File_Name, "run1.dat");
    // The path part keeps its closing separator, so path and name can be joined directly. A bare
    // name gets "./" further down for the same reason.
    EXPECT_EQ(p.File_Path, "sub/");
    p = Read_Text("run1.dat", "10 1 30\n" + counts + "\n", std::nullopt);
    EXPECT_EQ(p.File_Name, "run1.dat");
    EXPECT_EQ(p.File_Path, "./");
    EXPECT_EQ(p.Instrument_Text, "  0  - Free format");
    EXPECT_EQ(p.X_Label, "2theta(degrees)");
    EXPECT_EQ(p.Y_Label, "Intensity (arb. units)");
    EXPECT_TRUE(p.Constant_Step);
}

TEST(PatternFileNames, MissingFileLeavesThePatternAlone)
{
    Work_Dir dir("pattern_missing");
    Diffraction_Pattern_Type p;
    // This preset value is a marker: a refused read must return before it stores the new name in
    // the pattern.
    p.File_Name = "kept";
    // The blanks after the name are deliberate. They must be cut before the name enters the
    // message, which is compared in full below.
    pt::Read_Pattern_File("absent.dat  ", p, "R7M");
    EXPECT_TRUE(pt::Patterns_Error);
    EXPECT_EQ(Message(), " The file absent.dat doesn't exist");
    EXPECT_EQ(p.File_Name, "kept");
    // Neither a folder nor a device is read: a device would never end.
    std::filesystem::create_directory("folder.dat");
    for (const char* name : {"folder.dat", "/dev/zero"}) {
        pt::Read_Pattern_File(name, p, "XYSIGMA");
        EXPECT_TRUE(pt::Patterns_Error) << name;
        EXPECT_EQ(Message(), std::string(" Error opening the file: ") + name);
        // The same pattern goes through each refusal, so the marker also shows that none of them
        // touches the name.
        EXPECT_EQ(p.File_Name, "kept");
    }
}

TEST(PatternFileTable, ReaderErrorsKeepTheRowTexts)
{
    Work_Dir dir("pattern_rows");
    // A W4K file whose step record cannot be read.
    const Diffraction_Pattern_Type p = Read_Text("bad.w4k", "title\n                abcdefgh\n", "w4k");
    EXPECT_TRUE(pt::Patterns_Error);
    // The first line is the format's own text; the second adds file, line, item and the offending
    // characters. The sixteen blanks before abcdefgh in the record are not quoted.
    EXPECT_EQ(Message(), " Error in Intensity file, check your instr parameter!\n => bad.w4k, line 2, item 1 (Step): \"abcdefgh\" is not a "
                         "number");
    // The kind and the instrument text are filled in although the read failed, so a caller cannot
    // take them as a sign of success. The format name keeps the case in which it was given.
    EXPECT_EQ(p.Diffraction_Kind, "neutrons_cw");
    EXPECT_EQ(p.Instrument_Text, "  6  - w4k");
}

TEST(PatternFileTable, PanalyticalReadsOnlyItsExtensions)
{
    Work_Dir dir("pattern_later");
    Diffraction_Pattern_Type p = Read_Text("scan.xrdml", "<xml/>\n", "PANALYTICAL");
    EXPECT_TRUE(pt::Patterns_Error);
    EXPECT_EQ(p.Instrument_Text, " 13  - PANALYTICAL");
    p = Read_Text("scan.raw", "binary\n", "PANALYTICAL");
    // Another extension is no error but yields an empty pattern, so the flag alone does not tell
    // whether data arrived. This also shows that the flag set by the previous read is cleared.
    EXPECT_FALSE(pt::Patterns_Error);
    EXPECT_EQ(p.Num_Points, 0);
}

// A bank of counter pairs (i2,i6), or of plain values (10f8.0) when tof.
std::string Gsas_Bank(int bank, int nchan, const std::string& extra = "", bool tof = false)
{
    std::string s = halvane::io::Format("(a,i0,1x,i0,a,a)", {"BANK ", bank, nchan, " 1 CONST 1000 5 0 0 ", extra});
    s += "\n";
    std::string rec;
    for (int i = 1; i <= nchan; ++i) {
        // The values carry their bank number, so a wrong bank shows at once: the first value is
        // 2101 for bank 2 with tof and 101 for bank 1 without. Both layouts take eight columns per
        // point.
        rec += tof ? halvane::io::Format("(f8.0)", {static_cast<float>(1000 * bank + 100 + i)})
                   : halvane::io::Format("(i2,i6)", {1, 100 * bank + i});
        // Records hold ten points and the last may be shorter: 12 points give lines of 10 and 2.
        // With exactly 10 points both conditions meet on the same point, so no empty line follows.
        if (i % 10 == 0 || i == nchan) {
            s += rec + "\n";
            rec.clear();
        }
    }
    return s;
}

TEST(PatternFileTable, GsasTofSelectsTheBank)
{
    Work_Dir dir("pattern_banks");
    // Bank 2 stands first, so a reader that simply took the first bank in the file would fail the
    // cases that expect bank 1.
    const std::string file = "two banks\n" + Gsas_Bank(2, 12, "", true) + Gsas_Bank(1, 11, "", true);
    struct Case {
        const char* mode;
        int points;
        float first;
    };
    // Without a number bank 1 is read. The name ending in 12 also gives bank 1, although no bank
    // 12 exists, and lower case is accepted.
    for (const Case& c : {Case{"GSASTOF", 11, 1101.0f}, Case{"GSASTOF2", 12, 2101.0f}, Case{"gsastof12", 11, 1101.0f}}) {
        const Diffraction_Pattern_Type p = Read_Text("tof.gsa", file, c.mode);
        ASSERT_FALSE(pt::Patterns_Error) << c.mode << Message();
        EXPECT_EQ(p.Num_Points, c.points) << c.mode;
        EXPECT_EQ(p.Y[0], c.first) << c.mode;
        EXPECT_EQ(p.Diffraction_Kind, "neutrons_tof");
        EXPECT_EQ(p.X_Label, "TOF(micro-seconds)");
        EXPECT_EQ(p.Instrument_Text.trimmed(), std::string(" 12  - ") + c.mode);
        EXPECT_EQ(p.X_Min, 1000.0f);
    }
    const Diffraction_Pattern_Type cw = Read_Text("cw.gsa", "two banks\n" + Gsas_Bank(2, 12) + Gsas_Bank(1, 11), "GSAS");
    EXPECT_EQ(cw.Num_Points, 11);
    EXPECT_EQ(cw.Y[0], 101.0f);
    // The same header numbers, 1000 and 5, are hundredths of a degree here and become 10.0 and
    // 0.05, whereas the time-of-flight cases above keep 1000 unscaled.
    EXPECT_EQ(cw.X_Min, 10.0f);
    EXPECT_FLOAT_EQ(cw.Step, 0.05f);
    Read_Text("tof9.gsa", file, "GSASTOF9");
    EXPECT_EQ(Message(), " Error in Intensity file, BANK number:  9 not found!\n => tof9.gsa, line 7: the file ends with no BANK "
                         "record of bank 9");
}

TEST(PatternFileTable, SigmaTurnsVariancesIntoDeviations)
{
    Work_Dir dir("pattern_sig");
    std::string counts;
    for (int i = 0; i < 21; ++i) counts += i == 3 ? " -9" : " 4";
    const Diffraction_Pattern_Type p = Read_Text("sig.dat", "10 1 30\n" + counts + "\n", std::nullopt, true);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    // The flag has to change together with the values, because the INSTR=5 writer consults it to
    // decide whether a square root is still due.
    EXPECT_FALSE(p.Sigma_Is_Variance);
    EXPECT_EQ(p.Sigma[0], 2.0f);
    EXPECT_EQ(p.Sigma[3], 3.0f) << "a negative count has the variance of its size";
}

TEST(PatternFileTable, FreeFormatBeyond180IsTimeOfFlight)
{
    Work_Dir dir("pattern_tof");
    std::string counts;
    // 100 to 2000 by 100 makes 20 points. The end of 2000 lies past 180 and selects time of
    // flight, while the second file ends at 150 and stays an angle.
    for (int i = 0; i < 20; ++i) counts += " 1";
    Diffraction_Pattern_Type p = Read_Text("t.dat", "100 100 2000\n" + counts + "\n", std::nullopt);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Scattering_Variable, "TOF");
    EXPECT_EQ(p.X_Label, "TOF(micro-seconds)");
    // The leading blank and the lower case are part of the test: the name still resolves to the
    // free format, whose instrument text is the table's own wording.
    p = Read_Text("a.dat", "10 10 150\n" + counts + "\n", " free");
    EXPECT_EQ(p.Scattering_Variable, "2theta");
    EXPECT_EQ(p.Instrument_Text, "  0  - Free format");
}

}  // namespace
