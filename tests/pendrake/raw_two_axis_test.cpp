// The raw two-axis reader: one profile per detector from the generated .h93, .9k5 and .9k5p
// files, the efficiency rules, the header failures and the room of the profile slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "pendrake_session.h"
#include "plotter/core/raw_two_axis.h"

namespace {

using namespace pendrake_test;
namespace fs = std::filesystem;

const fs::path Fixtures = fs::path(BREMTOK_FIXTURES) / "prf";

// Carries the reader's two results, the failure flag and the message text, back to a test as one
// value.
struct Outcome {
    bool failed = false;
    // The reader gets a string of 200 blanks to fill, so why() trims the padding before a test
    // compares the text.
    std::string message = std::string(200, ' ');
    std::string why() const { return std::string(text::Trimmed(message)); }
};

// The present profile count goes in with the name, so new profiles land behind those already
// counted. The detector count n comes from the caller.
Outcome Read_Raw(const std::string& name, int n)
{
    Outcome o;
    pd::Read_Raw_Two_Axis_File(name, n, pd::Loaded().nperfiles, o.failed, o.message);
    return o;
}

// The generated files: n detectors, steps 10, 10.05, 10.1, 10.15 with a blank line among them,
// detector d (from 0) at offset 0.1 d with efficiency 1 + 0.1 d and count 100 + step + d.
TEST(Pendrake_Raw_Two_Axis, OneProfilePerDetectorWithOffsetsAndEfficiencies)
{
    for (auto [file, n] : {std::pair{"raw.h93", 50}, std::pair{"raw.9k5", 70}, std::pair{"raw.9k5p", 20}}) {
        for (bool correct : {false, true}) {
            SCOPED_TRACE(std::string(file) + (correct ? " corrected" : " as read"));
            Session s;
            // Starting at 3 instead of 0 shows that a read appends: with 50 detectors they take
            // slots 3 to 52 and the count becomes 53.
            pd::Loaded().nperfiles = 3;
            pd::Efficiency_Correction() = correct;
            const Outcome o = Read_Raw((Fixtures / file).string(), n);
            ASSERT_FALSE(o.failed) << o.why();
            ASSERT_EQ(pd::Loaded().nperfiles, 3 + n);
            for (int d = 0; d < n; ++d) {
                const auto& p = pd::Loaded().Profiles[static_cast<std::size_t>(3 + d)];
                const auto& info = pd::Loaded().Profile_Infos[static_cast<std::size_t>(3 + d)];
                ASSERT_EQ(p.Num_Points, 4);
                EXPECT_EQ(p.Title.trimmed(), halvane::io::Format("(a,i6,a,a)", {"Detector No. ", d + 1, " of ", file}));
                EXPECT_EQ(p.Scattering_Variable.trimmed(), "2theta");
                EXPECT_FLOAT_EQ(p.Conversion_Constants[0], 1.911f);
                EXPECT_EQ(info.File_Kind.trimmed(), "RAW");
                EXPECT_EQ(info.File_Name.trimmed(), file);
                EXPECT_EQ(info.Directory, Fixtures.string());
                // The count is divided by the efficiency. Detector 2 has 1.2, so its first count
                // of 102 becomes 85, while without the correction it stays 102.
                const float efficiency = correct ? 1.0f + 0.1f * static_cast<float>(d) : 1.0f;
                for (int j = 0; j < 4; ++j) {
                    const auto i = static_cast<std::size_t>(j);
                    // The detector's offset is taken away from the step: the second step of
                    // detector 2 lies at 10.05 - 0.2 = 9.85.
                    EXPECT_NEAR(p.X[i], 10.0 + 0.05 * j - 0.1 * d, 1e-5);
                    EXPECT_NEAR(p.Y[i], (100.0 + j + d) / efficiency, 1e-3);
                }
                // The limits must come from the corrected points: the offset moves the minimum of
                // X, and the efficiency scales the maximum of Y.
                EXPECT_NEAR(p.X_Min, 10.0 - 0.1 * d, 1e-5);
                EXPECT_NEAR(p.Y_Max, (103.0 + d) / efficiency, 1e-3);
            }
        }
    }
}

TEST(Pendrake_Raw_Two_Axis, EfficiencyRulesHeaderFailuresAndRoom)
{
    Session s;
    bremtok_test::Work_Dir dir("pendrake_raw");
    // These are nine lines, with the efficiencies on the fourth and the offsets on the fifth, so a
    // file that stops here lacks its tenth line.
    const std::string head = "title\nlambda : 2.5\nl3\n0.5 -1.0 2\n0 0 0.8\na\nm\no\nt\n";
    // The fourth count, 9, has no detector among the three, and the blank line must not become a
    // point.
    std::ofstream("three.h93") << head << "owner\nl11\ndesc\n20.0 10 20 30 9\n\n20.1 12 22 32\n";
    pd::Efficiency_Correction() = true;
    Outcome o = Read_Raw("three.h93", 3);
    ASSERT_FALSE(o.failed) << o.why();
    const auto& l = pd::Loaded();
    ASSERT_EQ(l.nperfiles, 3);
    EXPECT_EQ(l.Profiles[0].Num_Points, 2);
    EXPECT_FLOAT_EQ(l.Profiles[0].Y[0], 20.0f);   // efficiency 0.5 doubles
    EXPECT_FLOAT_EQ(l.Profiles[1].Y[0], 20.0f);   // -1 counts as 1
    EXPECT_FLOAT_EQ(l.Profiles[2].Y[1], 16.0f);
    EXPECT_FLOAT_EQ(l.Profiles[2].X[0], 19.2f);   // offset 0.8
    EXPECT_FLOAT_EQ(l.Profiles[1].X[1], 20.1f);   // no further value on the line

    std::ofstream("short.h93") << head;
    o = Read_Raw("short.h93", 3);
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.why(), "ERROR: Reading line #10: sample owner");
    // A header failure adds no profile, so the three from the first file are still counted.
    EXPECT_EQ(l.nperfiles, 3);

    std::ofstream("nodata.h93") << head << "owner\nl11\ndesc\n";
    o = Read_Raw("nodata.h93", 2);
    ASSERT_FALSE(o.failed) << o.why();
    // Two detectors were added behind the first three, so slot 4 is the second of them. Without a
    // point its maximum keeps the lowest float.
    EXPECT_EQ(l.Profiles[4].Num_Points, 0);
    EXPECT_EQ(l.Profiles[4].X_Max, -std::numeric_limits<float>::max());

    EXPECT_EQ(Read_Raw("absent.h93", 3).why(), "ERROR 00: File not found\rThe file absent.h93 does not exist");
    // 1990 and 20 make 2010, above the room of 2000. The read is refused as a whole, not filled up
    // to the limit.
    pd::Loaded().nperfiles = 1990;
    o = Read_Raw("three.h93", 20);
    EXPECT_EQ(o.why(), "ERROR: more than 2000 profiles would be loaded");
    EXPECT_EQ(l.nperfiles, 1990);
    // The count was raised by hand with no profiles behind it, so it goes back to 0 before the
    // session ends.
    pd::Loaded().nperfiles = 0;
    pd::Efficiency_Correction() = false;
}

}  // namespace
