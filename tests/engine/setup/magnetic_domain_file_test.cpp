// The head of the magnetic-domain contribution file: domain blocks with and without chirality
// and translations, the table title and the heading with a column per domain, up to 24.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_job.h"
#include "halvane/base/units.h"
#include "refinement/engine/setup/magnetic_domain_file.h"
#include "refinement/engine/setup/setup_run.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Read_File;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using bremtok_test::Work_Dir;
using Lines = std::vector<std::string>;

// Builds n domains that share one matrix and one translation and have equal populations, so a
// listing differs just by the count, the two flags and what a test changes afterwards. The domain
// arrays count from 0, while the file numbers domains from 1.
Magnetic_Domain_Type Domains(Integer n, bool chirality, bool translations)
{
    Magnetic_Domain_Type d;
    d.nd = n;
    d.Chir = chirality;
    d.Trans = translations;
    for (Integer k = 0; k < n; ++k) {
        d.Dom_Rot[k] = {{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
        // Filled whatever the flag says. The rows without a translation column in the first test
        // therefore show that Trans decides, not the values.
        d.Dom_Trans[k] = {0.5f, 0.0f, 0.25f};
        // The first number is the share of the domain, 1/n, and the second belongs to its
        // chirality partner. The second is printed only when Chir is set.
        d.Pop[k] = {1.0f / static_cast<float>(n), 0.5f};
        d.Mpop[k] = {0.0f, 0.0f};
    }
    return d;
}

// Writes the head of the file for one phase and returns its lines. The file name has no phase
// number in it, so phases 1 and 2 are read back from the same name.
Lines Head(Integer ph, const Magnetic_Domain_Type& d)
{
    Open_Magnetic_Domain_File(ph, d);
    EXPECT_FALSE(Setup_Failed());
    // Open_Magnetic_Domain_File leaves the unit open on success, so closing it falls to the
    // caller.
    EXPECT_TRUE(halvane::io::Is_Unit_Open(Magnetic_Domain_Unit));
    // The unit is closed before the file is read, so that text still held in a buffer reaches the
    // disk first. It also leaves the unit free for the next call.
    halvane::io::Close_Unit(Magnetic_Domain_Unit);
    return Split_Lines(Read_File("job_mdom.hkl"));
}

const std::string Rule = "  " + std::string(85, '=');

TEST(MagneticDomainFile, TwoDomainsWithoutChirality)
{
    Work_Dir dir("mdom_two");
    Job_Model& m = Setup_Job();
    Magnetic_Domain_Type d = Domains(2, false, false);
    // Index 1 is the second domain and index 0 its own code rather than the one of its partner, so
    // 21.0000 must appear on the line of domain 2 alone.
    d.Mpop[1][0] = 21.0f;
    EXPECT_EQ(Head(1, d),
              (Lines{" => Contributions to the square of Magnetic interaction vector of Magnetic Domains for phase: 1",
                     " => Calculations displayed only for the first cycle",
                     "      Matrix of Magnetic Domain #: 1 -> Population:       0.5000  Code:      0.0000",
                     "                       1   0   0", "                       0  -1   0", "                       0   0   1",
                     "      Matrix of Magnetic Domain #: 2 -> Population:       0.5000  Code:     21.0000",
                     "                       1   0   0", "                       0  -1   0", "                       0   0   1",
                     "   ", Rule,
                     "  = h      k      l      F2mag                  F2-for each domain                    =", Rule,
                     std::string(31, ' ') + "      D: 1      D: 2"}));
    (void)m;
}

TEST(MagneticDomainFile, ChiralityAndTranslations)
{
    Work_Dir dir("mdom_chiral");
    Setup_Job();
    const Lines l = Head(2, Domains(5, true, true));
    // Three opening lines, since chirality adds one to the usual two, then a title and three
    // matrix rows for each domain, then five lines from the blank one to the heading: 28 in all.
    ASSERT_EQ(l.size(), 3u + 5u * 4u + 5u);
    EXPECT_EQ(l[0], " => Contributions to the square of Magnetic interaction vector of Magnetic Domains for phase: 2");
    EXPECT_EQ(l[2], "  => Chirality domains are included for this phase");
    EXPECT_EQ(l[3], "      Matrix of Magnetic Domain #: 1 -> Populations:       0.2000      0.5000  Codes:      0.0000      0.0000");
    // With translations each matrix row ends with its component, so row 1 carries 0.5 and row 3,
    // at index 6, carries 0.25.
    EXPECT_EQ(l[4], "                       1   0   0  0.5000");
    EXPECT_EQ(l[6], "                       0   0   1  0.2500");
    EXPECT_EQ(l[25], "  = h      k      l      F2mag      F2-for each domain + F2-for each chirality domain =");
    std::string heading(31, ' ');
    for (int d = 1; d <= 5; ++d) heading += "      D: " + std::to_string(d);
    // The chirality columns follow after all the domain columns; they are not paired with them.
    // Ten columns of ten characters after 31 blanks give the 131 checked below.
    for (int d = 1; d <= 5; ++d) heading += "     Ch: " + std::to_string(d);
    EXPECT_EQ(l[27], heading);
    EXPECT_EQ(l[27].size(), 131u);
}

// Past ten columns the heading goes on: a column for every one of 24 domains (and partners).
TEST(MagneticDomainFile, AColumnForEveryDomain)
{
    Work_Dir dir("mdom_many");
    Setup_Job();
    for (const bool chirality : {false, true}) {
        const Lines l = Head(1, Domains(24, chirality, false));
        const std::string& heading = l.back();
        // For 24 domains the line is 31 + 240 = 271 characters long, or 31 + 480 = 511 with
        // partners.
        EXPECT_EQ(heading.size(), 31u + 10u * (chirality ? 48u : 24u)) << chirality;
        // The number takes two places, so a column keeps its ten characters when the number has
        // two digits.
        EXPECT_EQ(heading.substr(heading.size() - 10), chirality ? "     Ch:24" : "      D:24");
    }
}

TEST(MagneticDomainFile, ASecondRunReplacesTheFile)
{
    Work_Dir dir("mdom_replace");
    Setup_Job();
    Head(1, Domains(3, false, false));
    // One domain gives 2 + 4 + 5 = 11 lines, where the three domains before gave 2 + 12 + 5 = 19.
    // Appending, or leaving old lines behind, would make the count too large.
    EXPECT_EQ(Head(1, Domains(1, false, false)).size(), 3u + 4u + 4u);
}

}  // namespace
