// Normix on damaged copies of the shipped rutile job, the cases the one damage table does not
// hold: a reflection line that ends before its sigma (never filled from the next line), a
// negative sigma, bytes of no text, a control or reflection file that is a directory or fails
// on read, a control file of two lines or none. Each ends with status 1 and its reason naming
// the file and the line, and the merged files of an earlier run stay; a reflection file whose
// last line has no line end is read with the warning that names it; a code whose name holds
// blanks is one argument, whole.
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

const std::vector<std::pair<std::string, std::string>> Earlier = {
    {"rutile_merged.out", "good listing\n"}, {"rutile_merged.int", "good int\n"}, {"rutile_merged.rej", "good rej\n"}};

TEST(NormixDamagedInput, DamagedLinesAndUnreadableFilesAreRefusedWithTheirFileAndLine)
{
    using bremtok_test::As_Directory;
    using bremtok_test::Failing_On_Read;
    const std::string red = Example("rutile.red"), hkl = Example("rutile.hkl");
    const auto line5 = [&](const std::string& to) {
        return bremtok_test::Edited(hkl, {{"   1   0   1        82.8548     0.9285", to}});
    };
    ASSERT_NE(hkl.find("   1   0   1        82.8548     0.9285"), std::string::npos);
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"nan_intensity", {{"rutile.red", red}, {"rutile.hkl", line5("   1   0   1        NaN     0.9285")}}, {"rutile"},
         " => Unreadable reflection: rutile.hkl, line 5, item 4 (intensity): \"NaN\" is not a finite number"},
        {"word_for_a_sigma", {{"rutile.red", red}, {"rutile.hkl", line5("   1   0   1        82.8548     O.9285")}},
         {"rutile"}, " => Unreadable reflection: rutile.hkl, line 5, item 5 (sigma): \"O.9285\" is not a number"},
        // The intensity left out: the sigma is not taken for it, nor the next line's index for the sigma.
        {"intensity_left_out", {{"rutile.red", red}, {"rutile.hkl", line5("   1   0   1            0.9285")}}, {"rutile"},
         " => Unreadable reflection: rutile.hkl, line 5: \"1   0   1            0.9285\" ends before item 5 (sigma)"},
        {"negative_sigma", {{"rutile.red", red}, {"rutile.hkl", line5("   1   0   1        82.8548    -0.9285")}}, {"rutile"},
         " => Unreadable reflection: rutile.hkl, line 5, item 5 (sigma): \"-0.9285\" is outside its range 0 to 1e8"},
        // Bytes of no text are named by their line, not echoed to the console.
        {"binary_line", {{"rutile.red", red}, {"rutile.hkl", line5("\x01\x02\xff\xfe junk \x07")}}, {"rutile"},
         " => The file rutile.hkl is not a text file (line 5 holds the byte 0x01, of no text)\n"},
        {"control_a_directory", {{"rutile.red", As_Directory}, {"rutile.hkl", hkl}}, {"rutile"},
         " => rutile.red is a directory, not a file"},
        {"control_fails_on_read", {{"rutile.red", Failing_On_Read}, {"rutile.hkl", hkl}}, {"rutile"},
         " => The file rutile.red cannot be read (Input/output error)"},
        {"control_of_two_lines", {{"rutile.red", "TITLE Rutile\nINPFIL rutile.hkl\n"}, {"rutile.hkl", hkl}}, {"rutile"},
         " => The control file needs three lines: title, input file and output code: rutile.red, line 2 is its last"},
        {"control_empty", {{"rutile.red", ""}, {"rutile.hkl", hkl}}, {"rutile"},
         " => The control file needs three lines: title, input file and output code: the file rutile.red is empty"},
        {"reflections_a_directory", {{"rutile.red", red}, {"rutile.hkl", As_Directory}}, {"rutile"},
         " => rutile.hkl is a directory, not a file"},
        {"reflections_fail_on_read", {{"rutile.red", red}, {"rutile.hkl", Failing_On_Read}}, {"rutile"},
         " => The file rutile.hkl cannot be read (Input/output error)"},
    };
    for (const auto& c : cases) bremtok_test::Check_Damaged_Run(BREMTOK_NORMIX, c, Earlier);
}

// A last line without its line end is read when its five values are there, and the console
// names it: a cut inside the last sigma (0.6664 to 0.66) would read as another value. One that
// ends before its sigma is refused as cut.
TEST(NormixDamagedInput, ALastLineWithoutItsLineEndIsReadWithAWarningOrRefusedAsCut)
{
    std::string hkl = Example("rutile.hkl");
    ASSERT_EQ(hkl.substr(hkl.size() - 7), "0.6664\n");
    hkl.pop_back();
    {
        bremtok_test::Work_Dir dir("normix_unended");
        bremtok_test::Write_File("rutile.red", Example("rutile.red"));
        bremtok_test::Write_File("rutile.hkl", hkl.substr(0, hkl.size() - 2));
        const auto r = bremtok_test::Run_Process_Limited({BREMTOK_NORMIX, "rutile"}, {dir.path().string(), "\n", {}});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(" => rutile.hkl, line 151 has no line end: read as written (a file cut there would end on a shorter value)"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(" => Total number of reflections read:    151"), std::string::npos) << r.out;
    }
    const std::size_t sigma = hkl.rfind(' ');
    bremtok_test::Check_Damaged_Run(
        BREMTOK_NORMIX,
        {"cut_before_the_sigma", {{"rutile.red", Example("rutile.red")}, {"rutile.hkl", hkl.substr(0, sigma)}}, {"rutile"},
         " => Unreadable reflection: rutile.hkl, line 151: \"-6  -2   0        56.6374\" ends before item 5 (sigma)\n"
         " => The file rutile.hkl ends inside its line 151, \"-6  -2   0        56.6374\", which has no line end: the file was cut"},
        Earlier);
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
