// Normix on damaged copies of the shipped rutile job: a free-format line that holds no number, a
// control or reflection file that is a directory or fails on read. Each ends with status 1 and
// its reason, the line counted from the file's start, and the merged files of an earlier run
// stay; a code whose name holds blanks is one argument, whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"

namespace {

std::string Example(const std::string& name)
{
    return bremtok_test::Read_File(std::string(BREMTOK_SOURCE) + "/examples/normix/" + name);
}

TEST(NormixDamagedInput, FreeFormatLinesAndUnreadableFilesAreRefusedWithTheirLine)
{
    using bremtok_test::As_Directory;
    using bremtok_test::Failing_On_Read;
    const std::string red = Example("rutile.red"), hkl = Example("rutile.hkl");
    const auto line4 = [&](const std::string& to) {
        return bremtok_test::Edited(hkl, {{"   1   0   1        82.8548     0.9285", to}});
    };
    ASSERT_NE(hkl.find("   1   0   1        82.8548     0.9285"), std::string::npos);
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"nan_intensity", {{"rutile.red", red}, {"rutile.hkl", line4("   1   0   1        NaN     0.9285")}}, {"rutile"},
         " => An intensity or sigma of 1E8 or more (or not a number) in line 5 of the reflection file rutile.hkl:    1   0   1        NaN"},
        {"word_for_a_sigma", {{"rutile.red", red}, {"rutile.hkl", line4("   1   0   1        82.8548     O.9285")}},
         {"rutile"}, " => Unreadable reflection in line 5 of the reflection file rutile.hkl:    1   0   1        82.8548     O.9285"},
        // Bytes of no text are named by their line, not echoed to the console.
        {"binary_line", {{"rutile.red", red}, {"rutile.hkl", line4("\x01\x02\xff\xfe junk \x07")}}, {"rutile"},
         " => The reflection file rutile.hkl is not a text file (line 5 holds a byte of no text)\n"},
        {"control_a_directory", {{"rutile.red", As_Directory}, {"rutile.hkl", hkl}}, {"rutile"},
         " => rutile.red is a directory, not a file"},
        {"control_fails_on_read", {{"rutile.red", Failing_On_Read}, {"rutile.hkl", hkl}}, {"rutile"},
         " => The file rutile.red cannot be read (Input/output error)"},
        {"reflections_a_directory", {{"rutile.red", red}, {"rutile.hkl", As_Directory}}, {"rutile"},
         " => rutile.hkl is a directory, not a file"},
        {"reflections_fail_on_read", {{"rutile.red", red}, {"rutile.hkl", Failing_On_Read}}, {"rutile"},
         " => The reflection file rutile.hkl cannot be read after line 0: The file rutile.hkl cannot be read (Input/output error)"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_NORMIX, c,
                                        {{"rutile_merged.out", "good listing\n"}, {"rutile_merged.int", "good int\n"},
                                         {"rutile_merged.rej", "good rej\n"}});
}

TEST(NormixDamagedInput, ACodeWithBlanksIsOneArgument)
{
    bremtok_test::Work_Dir dir("normix_blank_code");
    bremtok_test::Write_File("my job.red", Example("rutile.red"));
    bremtok_test::Write_File("rutile.hkl", Example("rutile.hkl"));
    const auto r = bremtok_test::Run_Process_Limited({BREMTOK_NORMIX, "my job"}, {dir.path().string(), "\n", {}});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(" => Program finished O.K.!"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists("rutile_merged.int"));
}

}  // namespace
