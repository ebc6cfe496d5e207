// The numerical resolution table of time-of-flight patterns: two banks in one file with their
// headers by hand from the layouts, rows only past 0.001 in d, and a bank left open by an early
// end still closed with NPOINTS and END.
#include "refinement/engine/output/tof_resolution_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/work_dir.h"
#include "engine/cycle_job.h"

using namespace bremtok::engine;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

namespace {

// Sets up patterns 1 to 3 with identical values, so the bank texts differ by pattern number alone;
// pattern 2 is then the odd one out. Both tests change or read this model through the reference
// returned here.
Job_Model& Two_Tof_Patterns()
{
    Job_Model& m = bremtok_test::Small_Job(4, 4, 0, 16, 1000.0f, 5.0f);
    m.Flags.N_Patterns = 3;
    for (int n = 1; n <= 3; ++n) {
        m.Flags.Pattern_Flag(n) = 1;
        m.Patterns.Uni(n) = 1;
        m.Patterns.Thmin(n) = 1000.0f;
        m.Patterns.Step(n) = 5.0f;
        m.Patterns.Thmax(n) = 20000.0f;
        m.Patterns.Dtt1_Total(n) = 7400.5f;
        m.Patterns.Dtt2_Total(n) = -1.25f;
        m.Globals.Pattern_Par(1, n) = 2.5f;
        m.Globals.Pattern_Par(9, n) = 145.0f;
    }
    m.Patterns.Res(2) = 1;  // has a resolution file: no bank
    return m;
}

// The figures in this text are those set in Two_Tof_Patterns: TOFRG shows Thmin, Step and Thmax,
// ZD2TOF shows Pattern_Par(1, n) and the two Dtt totals, and TWOTH shows Pattern_Par(9, n). A
// value changed there must be changed here as well, in the same column width.
std::string Header(int n)
{
    return "! ----------------------------------------------------  Bank " + std::to_string(n) +
           "\n!  Type of profile function: back-to-back expon * pseudo-Voigt\nNPROF   9\n"
           "!       Tof-min(us)       step      Tof-max(us)\n"
           "TOFRG    1000.00000       5.00000   20000.00000\n"
           "!             Zero        Dtt1              Dtt2\n"
           "ZD2TOF       2.50000    7400.50000      -1.25000\n"
           "!     TOF-TWOTH of the bank\nTWOTH     145.000\n"
           "!  d-spacing       Sigma^2         Gamma         Alpha          Beta        Shift    for pattern # " +
           std::to_string(n) +
           "\nLIST_SIG_GAM_ALF_BET_SHIFT    NPOINTS <- Put here the number of points by editing NPOINTS below\n";
}

// The count is right-aligned in six columns: 2 rows give five blanks and then "2". A count may
// have at most six digits, because the padding is an unsigned subtraction.
std::string End(int rows)
{
    return "NPOINTS" + std::string(6 - std::to_string(rows).size(), ' ') + std::to_string(rows) +
           "   <- Remove this line and put NPOINTS in the item LIST_SIG_GAM_ALF_BET\nEND\n";
}

const std::string Opening = "  Instrumental Resolution Parameters for TOF (numerical look-up table)\n"
                            "! To be used with function NPROF=9 in Bremtok (Res=5)\n";

}  // namespace

TEST(TofResolutionOutput, TwoBanksWithTheirRows)
{
    // The process id in the name keeps test processes that run at the same time out of one
    // another's directory.
    Work_Dir dir("tof_resolution_" + std::to_string(::getpid()));
    Two_Tof_Patterns();
    ASSERT_TRUE(Open_TOF_Resolution_Table());
    EXPECT_TRUE(TOF_Bank_Requested(1));
    EXPECT_FALSE(TOF_Bank_Requested(2));
    EXPECT_TRUE(TOF_Bank_Requested(3));
    Write_TOF_Bank_Header(1);
    Write_TOF_Bank_Row(0.0005f, 9, 9, 9, 9, 9);  // not past 0.001
    Write_TOF_Bank_Row(1.5f, 10.0f, 1.25f, 0.5f, 0.03125f, -0.75f);
    // 1.5009 lies 0.0009 past the last written d of 1.5, so it is dropped, while 2.0 lies 0.5 past
    // it and is kept. The dropped rows carry nines, which would stand out in the file.
    Write_TOF_Bank_Row(1.5009f, 9, 9, 9, 9, 9);  // within 0.001 of the last row
    Write_TOF_Bank_Row(2.0f, 20.0f, 2.5f, 0.25f, 0.0625f, 0.0f);
    Close_TOF_Bank();
    Write_TOF_Bank_Header(3);
    Close_TOF_Bank();
    Close_TOF_Resolution_Table();
    // Comparing the whole file also fixes the order and the count: four rows were offered and
    // NPOINTS is 2. Bank 3 got no row and still ends with a count of 0.
    EXPECT_EQ(Read_File(TOF_Table_File),
              Opening + Header(1) +
                  "     1.50000      10.00000       1.25000       0.50000       0.03125      -0.75000\n"
                  "     2.00000      20.00000       2.50000       0.25000       0.06250       0.00000\n" +
                  End(2) + Header(3) + End(0));
}

TEST(TofResolutionOutput, EarlyEndStillClosesTheBankAndNoRequestNoFile)
{
    Work_Dir dir("tof_resolution_early_" + std::to_string(::getpid()));
    Two_Tof_Patterns();
    ASSERT_TRUE(Open_TOF_Resolution_Table());
    Write_TOF_Bank_Header(1);
    // Close_TOF_Bank is left out on purpose, so the ending of bank 1 has to come from this call.
    Close_TOF_Resolution_Table();
    EXPECT_EQ(Read_File(TOF_Table_File), Opening + Header(1) + End(0));

    // The file from the first half must go, or the exists check at the end would find it.
    std::filesystem::remove(TOF_Table_File);
    Job_Model& m = Two_Tof_Patterns();
    // With pattern 2 already excluded by its Res, this excludes pattern 1 the same way and the
    // next line excludes pattern 3 through Uni, so no bank is left to ask for.
    m.Patterns.Res(1) = 1;
    m.Patterns.Uni(3) = 0;
    EXPECT_FALSE(Open_TOF_Resolution_Table());
    EXPECT_FALSE(std::filesystem::exists(TOF_Table_File));
}
