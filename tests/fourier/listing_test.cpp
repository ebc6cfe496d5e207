// The listing body: field widths and asterisks through the format engine, the short title,
// which sections a job writes, and a run with a density import.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "fourier/console/fourier_job.h"
#include "fourier/console/fourier_main.h"
#include "fourier/console/listing.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace fr = bremtok::fourier;
namespace fs = std::filesystem;
namespace io = halvane::io;

namespace {

// Only the run with an import takes a file from here, and it copies the file into its own
// directory first.
const fs::path Listing_Fixtures = BREMTOK_FIXTURES;

class Fourier_Listing : public ::testing::Test {
protected:
    bremtok_test::Work_Dir dir{"fourier_listing_" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

// Builds a job directly, without command or data files, so that a case can set a single field and
// look for its line. The initialisation comes first because the callers reuse one static job, and
// what the case before has set must be gone.
void Base_Job(fr::Fourier_Job& job)
{
    fr::Init_Fourier_Job(job);
    halvane::cells::Set_Crystal_Cell({10.0f, 10.0f, 10.0f}, {90.0f, 90.0f, 90.0f}, job.Cell);
    halvane::symmetry::Set_SpaceGroup("P -1", job.SpG);
    job.Title = "listing";
    job.Grid = {64, 64, 64};
}

std::vector<std::string> Listing_Of(fr::Fourier_Job& job)
{
    // The body is written to a real file through the unit layer and then read back. Replace lets
    // one test call this repeatedly without finding lines of an earlier listing, and the unit is
    // closed before the reading so that the text is complete on disk.
    const int u = io::Lowest_Free_Unit();
    EXPECT_EQ(io::Open_Unit(u, "body.txt", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    fr::Write_Listing(job, u);
    io::Close_Unit(u);
    return bremtok_test::Lines_Of(bremtok_test::Read_File("body.txt"));
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    // The whole line has to match, including leading and trailing blanks. That is how the cases
    // check column positions, which a search for part of a line would miss.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(Fourier_Listing, FieldsAndAsterisks)
{
    struct Case {
        const char* name;
        void (*set)(fr::Fourier_Job&);
        const char* line;
    };
    // A number too wide for its field is printed as asterisks: 12345 does not fit 4 places, and
    // 1.0e9 with three decimals needs 14 characters where the density has 12. Dx is a fraction of
    // the cell edge and not a length: 1/64 = 0.015625 prints as 0.016, and 1/12345 as 0.000.
    const std::vector<Case> cases{
        {"grid 64", [](fr::Fourier_Job&) {}, "       Grid Dimensions:    Nx =   64   Dx =  0.016"},
        {"grid too wide", [](fr::Fourier_Job& j) { j.Grid[1] = 12345; }, "                           Ny = ****   Dy =  0.000"},
        {"density too wide", [](fr::Fourier_Job& j) { j.Rho_Max = 1.0e9f; },
         "       Density Max: ************     Density Min:        0.000"},
        {"negative minimum", [](fr::Fourier_Job& j) { j.Rho_Min = -12.3456f; },
         "       Density Max:        0.000     Density Min:      -12.346"},
        {"F000 and scale", [](fr::Fourier_Job& j) { j.F000 = 1234.5f; j.Scale = 2.0f; },
         "       F000 =   1234.500             Scale =      2.000"},
        {"reflections used", [](fr::Fourier_Job& j) { j.N_Used = 123456789; }, "       Reflections used: ********"},
        {"index limits", [](fr::Fourier_Job& j) { j.H_Limits[0] = {-7, 12}; },
         "                           H max =   12     H min =   -7     "},
        {"reflection line", [](fr::Fourier_Job& j) {
             j.SF_List = true;
             fr::Fourier_Reflection r;
             r.HKL = {-3, 0, 12};
             r.F_Obs = 12.5f;
             r.F_Calc = 11.25f;
             r.Phase = 180.0f;
             // The last column of the listing is twice S, so 0.25 here appears as 0.50000.
             r.S = 0.25f;
             j.Reflections.push_back(r);
         },
         "       -3   0  12         12.50000      11.25000       180.000         0.50000"},
        {"map kind", [](fr::Fourier_Job& j) { j.Fourier_Kind = fr::Kind_Patt_Fo; }, "       Type: Patterson (Fo) "},
    };
    for (const Case& c : cases) {
        static fr::Fourier_Job job;
        Base_Job(job);
        // The setter runs after Base_Job, which would otherwise put the grid and title back. The
        // setters capture nothing and so convert to the plain function pointer in Case.
        c.set(job);
        const auto lines = Listing_Of(job);
        EXPECT_TRUE(Has(lines, c.line)) << c.name << "\n" << c.line;
    }
}

TEST_F(Fourier_Listing, ShortTitle)
{
    const std::string t72(72, 'a'), t74 = std::string(72, 'b') + "cd";
    EXPECT_EQ(fr::Make_Short_Title(t72), t72);
    // The cut falls after 72 characters and the dots replace the rest. The padded title of 80
    // characters comes back with 80: 72 letters, three dots and five blanks. A title of exactly 72
    // is left as it is.
    EXPECT_EQ(fr::Make_Short_Title(t74 + "      "), std::string(72, 'b') + "..." + std::string(5, ' '));
    static fr::Fourier_Job job;
    Base_Job(job);
    job.Title = t74;
    const auto lines = Listing_Of(job);
    EXPECT_TRUE(Has(lines, " !----  " + std::string(72, 'b') + "..."));
}

TEST_F(Fourier_Listing, SectionsFollowTheCommands)
{
    // The order matters: the field present below names the sections by their index in this list,
    // so a title put in the middle would shift the numbers of those after it.
    const std::vector<std::string> titles{" !----     Files Information", " !----     Cell parameters Information",
                                          " !----     Space Group Information", " !----     FFT Information",
                                          " !----     Atoms Information", " !----     Scan Peaks Information",
                                          " !----     Atoms List in the Unit Cell",
                                          " !----     Structure factors list in the reflections file",
                                          " !----     List of Distance/Angles (Atoms - Peaks)"};
    struct Case {
        const char* name;
        void (*set)(fr::Fourier_Job&);
        std::vector<int> present;
    };
    // The first four sections appear in every case. Atom sections need atoms as well as a list
    // mode, so List_Mode 1 without atoms adds nothing. The structure factor heading follows
    // SF_List alone, as the peaks case adds no reflection.
    const std::vector<Case> cases{
        {"plain", [](fr::Fourier_Job&) {}, {0, 1, 2, 3}},
        {"list atoms without atoms", [](fr::Fourier_Job& j) { j.List_Mode = 1; }, {0, 1, 2, 3}},
        {"distances for atoms alone", [](fr::Fourier_Job& j) {
             fr::Line_Numbers n;
             // A count of 3 gives x, y and z only, with no occupancy.
             n.count = 3;
             n.value = {0.1f, 0.2f, 0.3f};
             fr::Append_Atom(j, "Fe1", n, "");
             j.List_Mode = 3;
         },
         {0, 1, 2, 3, 4, 6, 8}},
        {"peaks", [](fr::Fourier_Job& j) {
             j.N_Peaks = j.N_Peaks_Found = 1;
             j.Peaks = {{0.1f, 0.2f, 0.3f, 1.0f, 5.0f}};
             j.SF_List = true;
         },
         {0, 1, 2, 3, 5, 7}},
    };
    for (const Case& c : cases) {
        static fr::Fourier_Job job;
        Base_Job(job);
        c.set(job);
        const auto lines = Listing_Of(job);
        for (std::size_t t = 0; t < titles.size(); ++t) {
            // Titles that are not named must be absent, so a section printed without being asked
            // for fails the case too.
            const bool want = std::find(c.present.begin(), c.present.end(), static_cast<int>(t)) != c.present.end();
            EXPECT_EQ(Has(lines, titles[t]), want) << c.name << ": " << titles[t];
        }
    }
}

TEST_F(Fourier_Listing, GoldenRunWithAFixedClockAndAnImport)
{
    fs::copy_file(Listing_Fixtures / "mem_half.den", "half.den");
    // There is no "file fou" line: the density comes from half.den, and the run needs no
    // reflections. This is why the listing shows 0 reflections used and index limits of 0.
    bremtok_test::Write_File("job.inp", "titl Import run\ncell 6 7 8 80 95 100\nspgr P -1\nfour fobs mem half.den\n"
                                        "file bin\nscan 3\nend\n");
    // The clock is fixed for the whole process, so that the date line can be compared as text.
    halvane::sysutil::Set_Clock([] { return halvane::sysutil::Date_Time{2026, 12, 28, 8, 30, 5, 0}; });
    static fr::Fourier_Job job;
    const std::vector<std::string> words{"job"};
    const int status = fr::Fourier_Main(job, words);
    // The clock is put back before the status is asserted, because a failed ASSERT leaves the
    // function at once and later tests would keep the fixed time.
    halvane::sysutil::Set_Clock({});
    ASSERT_EQ(status, 0);
    auto lines = bremtok_test::Lines_Of(bremtok_test::Read_File("job.fout"));
    EXPECT_EQ(lines[5], " !****  Date: 28/12/2026                                 Time: 08:30:05  ****!");
    // The date line stands near the top and again as the last line but one. The two are equal only
    // because the clock does not move during the run.
    EXPECT_EQ(lines.end()[-2], lines[5]);
    // The grid is that of the imported map, and 1/16 = 0.0625 is printed as 0.063.
    EXPECT_TRUE(Has(lines, "       Grid Dimensions:    Nx =   16   Dx =  0.063"));
    EXPECT_TRUE(Has(lines, "       Reflections used:        0"));
    EXPECT_TRUE(Has(lines, "                           H max =    0     H min =    0     "));
    EXPECT_TRUE(Has(lines, "       Number of Peaks =     3"));
    EXPECT_TRUE(Has(lines, "       Fourier Program finished OK"));
    EXPECT_TRUE(fs::exists("job.bin"));
    // The count of peaks in the .pks file has to agree with the listing; both follow from "scan
    // 3".
    EXPECT_EQ(bremtok_test::Lines_Of(bremtok_test::Read_File("job.pks"))[0], "       Number of Peaks =     3");
}

}  // namespace
