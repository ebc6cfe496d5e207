// A negative count, in every format: kept as read, its variance from |y| (by the format's own
// factors: counters, monitors, counting times) or from the sigma the file gives, never 1 nor a
// zero count. The files are the damage table's fixtures with their first count made negative.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "refinement/engine/data_files/pattern_data.h"

using namespace bremtok::engine;

namespace {

struct Negative_Case {
    const char* fixture;
    const char* data;
    int ins;
    std::string from, to;
    float y, var;  // of the first point
};

TEST(NegativeCounts, KeptWithTheVarianceOfTheirSizeInEveryFormat)
{
    bremtok_test::Work_Dir dir("negative_counts");
    const std::filesystem::path fixtures = std::filesystem::path(BREMTOK_SOURCE) / "tests/damage/fixtures";
    const Negative_Case cases[] = {
        {"brk2k_ins0", "code.dat", 0, "20.0 1.0 35.0\n120 ", "20.0 1.0 35.0\n-5 ", -5.0f, 5.0f},
        {"brk2k_ins1", "code.dat", 1, " 3   120 3   120", " 3    -6 3   120", -6.0f, 2.0f},     // over 3 counters
        {"brk2k_ins5", "code.dat", 5, "\n120 120", "\n-5 120", -5.0f, 121.0f},                 // the sigma 11.0 given
        {"brk2k_ins6", "code.dat", 6, " 3   120 3   120", " 3    -6 3   120", -6.0f, 2.0f},     // monitor ratio 1
        {"brk2k_ins7", "code.dat", 7, "  20.00    120.0", "  20.00     -5.0", -5.0f, 60.5f},   // half the sigma squared
        {"brk2k_ins8", "code.dat", 8, "     120     120", "      -5     120", -5.0f, 121.0f},
        {"brk2k_ins11", "code.dat", 11, "  10.0     120.0", "  10.0      -5.0", -5.0f, 5.0f},
        {"brk2k_uxd", "code.dat", 9, "20.000    120", "20.000     -5", -5.0f, 5.0f},
        {"brk2k_csv", "code.csv", 13, "20.0000, 120", "20.0000, -5", -5.0f, 5.0f},
        {"brk2k_jcp", "code.jcp", 13, "20.000    120.000", "20.000     -5.000", -5.0f, 5.0f},
        {"brk2k_xrdml", "code.xrdml", 13, "\">120 ", "\">-200 ", -77.0f, 77.0f},  // summed with 123
        {"brk2k_gsas", "code.dat", 12, " 3   120 3   120", " 3    -6 3   120", -6.0f, 2.0f},
        {"brk2k_xy", "code.dat", 10, "   20.000       120    10.954", "   20.000        -5    10.954", -5.0f, 119.99f},
    };
    for (const Negative_Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string text = bremtok_test::Read_File(fixtures / c.fixture / c.data);
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), c.from.size(), c.to);
        const std::filesystem::path name(c.data);
        bremtok_test::Console_Capture cap;
        Job_Model& m = bremtok_test::File_Pattern_Job(name.stem().string(), name.extension().string(), text, c.ins);
        Read_Pattern_Data(1);
        EXPECT_FLOAT_EQ(m.Points.Y(1, 1), c.y);
        EXPECT_NEAR(m.Points.VAR(1, 1), c.var, 0.01f);
        EXPECT_NE(cap.text().find(" => Pattern 1: 1 points with negative intensity"), std::string::npos) << cap.text();
    }
}

}  // namespace
