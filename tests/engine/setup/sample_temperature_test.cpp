// The temperature of a pattern from the temperature file of a sequential run: the line that
// counts, the whole-name match, and the listing lines of a found and a missing temperature.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/setup/sample_temperature.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

// A job of two patterns whose data files are run1.dat and 1.dat, the temperature file named.
Job_Model& Temperature_Job(const std::string& file)
{
    // The job is built anew for each case. The dimensions and the number of patterns are set
    // before the arrays are allocated, and the names and temperatures only after Init_Job, so that
    // its reset cannot undo them.
    Deallocate_Job_Arrays();
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 10;
    m.Dimensions.MaxREFLX = 10;
    m.Dimensions.MaxPARAM = 10;
    m.Flags.N_Patterns = 2;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Temp_File_Given = true;
    m.Flags.Temp_File_Name = file;
    m.Patterns.Data_File_Name(1) = "run1";
    m.Patterns.Data_File_Ext(1) = ".dat";
    m.Patterns.Data_File_Name(2) = "1";
    m.Patterns.Data_File_Ext(2) = ".dat";
    // None of the temperature files below holds these two values, so finding one afterwards means
    // that TSAMP was left alone.
    m.Patterns.TSAMP(1) = -1.0f;
    m.Patterns.TSAMP(2) = -2.0f;
    return m;
}

std::string Listing_Of(Integer p)
{
    // The capture of unit 7 must be in place before the call and is read before it goes out of
    // scope.
    bremtok_test::Unit_Capture listing(7);
    Read_Sample_Temperature(p);
    return listing.text();
}

TEST(SampleTemperature, TheFirstLineWithTheNameAndTheKeywordCounts)
{
    Work_Dir dir("sample_temperature_lines");
    struct Case {
        const char* name;
        std::string file;
        Integer pattern;
        float expected;  // the value left in TSAMP of the pattern
        bool found;
        // When this is set, the loop checks the stop and its message, and does not look at
        // expected and found.
        std::string refusal = {};  // the stop of a damaged temperature ("" none)
    };
    // Pattern 2's file, 1.dat, is the tail of pattern 1's run1.dat, and the whole-name cases rest
    // on that. In the column case the name fills columns 1 to 8 and 124 blanks follow, so TSAMP
    // begins in column 133. A line with name and keyword settles the matter even if its number is
    // damaged: the good value 40 on the second line is not taken instead.
    const Case cases[] = {
        {"value at the end of the line", "run1.dat T=  TSAMP 295.5\n", 1, 295.5f, true},
        {"a line without the keyword is passed over", "run1.dat 10 K\nrun1.dat TSAMP 20\n", 1, 20.0f, true},
        {"a line without the name is passed over", "run2.dat TSAMP 7\nrun1.dat, TSAMP 8\n", 1, 8.0f, true},
        {"the first matching line wins", "run1.dat TSAMP 30\nrun1.dat TSAMP 40\n", 1, 30.0f, true},
        // The pattern's line gives its temperature whole: a word, nothing or a damaged number
        // there once passed for a file without one.
        {"a word for the number", "run1.dat TSAMP warm\nrun1.dat TSAMP 40\n", 1, -1.0f, false,
         "temps.txt, line 1, item 1 (TSAMP): \"warm\" is not a number"},
        {"nothing after the keyword", "run1.dat TSAMP\nrun1.dat TSAMP 40\n", 1, -1.0f, false,
         "temps.txt, line 1: \"\" ends before item 1 (TSAMP)"},
        {"a null value", "run1.dat TSAMP /\n", 1, -1.0f, false, "temps.txt, line 1, item 1 (TSAMP): \"/\" is not a number"},
        {"NaN", "run1.dat TSAMP NaN\n", 1, -1.0f, false, "temps.txt, line 1, item 1 (TSAMP): \"NaN\" is not a finite number"},
        {"the name is case-sensitive", "RUN1.DAT TSAMP 5\n", 1, -1.0f, false},
        {"a name inside a longer name does not match", "run1.dat TSAMP 50\n", 2, -2.0f, false},
        {"the whole name after a directory matches", "run1.dat TSAMP 50\n/data/1.dat TSAMP 60\n", 2, 60.0f, true},
        {"the whole name before a comma matches", "1.dat,x TSAMP 61\n", 2, 61.0f, true},
        {"the first keyword of the line is read", "1.dat TSAMP=1 TSAMP 61\n", 2, -2.0f, false,
         "temps.txt, line 1, item 1 (TSAMP): \"=1\" is not a number"},
        {"a comma after the keyword leaves the value null", "run1.dat TSAMP, 8\n", 1, -1.0f, false,
         "temps.txt, line 1, item 1 (TSAMP): \"\" is not a number"},
        {"a keyword beyond column 132 is not seen", "run1.dat" + std::string(124, ' ') + "TSAMP 9\n", 1, -1.0f,
         false},
        {"an empty file", "", 1, -1.0f, false},
    };
    for (const Case& k : cases) {
        Write_File("temps.txt", k.file);
        // The file is named relative to the Work_Dir, and each turn overwrites it, so no line of
        // an earlier case is left.
        Job_Model& m = Temperature_Job("temps.txt");
        if (!k.refusal.empty()) {
            // The message of a stop goes to the console, not to the listing, so the capture has to
            // exist before the call.
            bremtok_test::Console_Capture console;
            EXPECT_TRUE(bremtok_test::Stops([&] { Listing_Of(k.pattern); })) << k.name;
            EXPECT_NE(console.text().find(k.refusal), std::string::npos) << k.name << "\n" << console.text();
            // Unit 53 must be free after a stop just as after a normal return, since the next case
            // reads its file again.
            EXPECT_FALSE(halvane::io::Is_Unit_Open(53)) << k.name;
            continue;
        }
        const std::string text = Listing_Of(k.pattern);
        EXPECT_FLOAT_EQ(m.Patterns.TSAMP(k.pattern), k.expected) << k.name;
        // This compares both ways: the line must be there when a temperature was found and must be
        // absent when it was not.
        EXPECT_EQ(text.find(" => The temperature of pattern") != std::string::npos, k.found) << k.name;
        EXPECT_FALSE(halvane::io::Is_Unit_Open(53)) << k.name;
    }
}

TEST(SampleTemperature, ListingLines)
{
    Work_Dir dir("sample_temperature_listing");
    // The first line holds the keyword but not run1.dat, so it is passed over like any other line
    // without the name.
    Write_File("temps.txt", "# data file, then TSAMP and the temperature\nrun1.dat  TSAMP 295.5\n");
    Temperature_Job("temps.txt");
    EXPECT_EQ(Listing_Of(1), " => Trying to read temperature in the external file: temps.txt\n"
                             " => The temperature of pattern   1 is   295.50\n");
    // The file is searched from its start for every pattern.
    EXPECT_EQ(Listing_Of(1), " => Trying to read temperature in the external file: temps.txt\n"
                             " => The temperature of pattern   1 is   295.50\n");
    // A file that does not exist is no stop, unlike a damaged number: the listing says so and
    // TSAMP keeps its start value of -2.
    Job_Model& m = Temperature_Job("no_such_file.txt");
    EXPECT_EQ(Listing_Of(2), " => Trying to read temperature in the external file: no_such_file.txt\n"
                             " => Unable to read the temperature of pattern   2:  no_such_file.txt\n");
    EXPECT_FLOAT_EQ(m.Patterns.TSAMP(2), -2.0f);
}

}  // namespace
