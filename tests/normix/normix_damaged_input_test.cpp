// Normix on damaged copies of the shipped rutile job: a free-format line that holds no number, a
// control or reflection file that is a directory or fails on read. Each ends with status 1 and
// its reason, the line counted from the file's start, and the merged files of an earlier run
// stay; a code whose name holds blanks is one argument, whole.
#include <gtest/gtest.h>

#include <sstream>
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

// The .red on one damage table, from one good job that uses every numeric keyword: each value of
// each line given NaN, Inf, +-1e308, 2147483648, a word or nothing, and the file cut in the middle
// of each line. Each run ends 1 naming the file, the line and the value as written, and the merged
// files of an earlier run stay whole.
TEST(NormixDamagedInput, EveryNumericFieldAndEveryCutOfTheControlFileIsRefusedByItsLine)
{
    const std::vector<std::string> good = {"TITLE Rutile TiO2", "INPFIL rutile.hkl", "OUTFIL rutile_merged",
                                           "SPGR P 42/m n m", "CELL 4.5937 4.5937 2.9587 90 90 90", "WAVE 1.0",
                                           "HKL_T 1", "TRANSF 1 0 0 0 1 0 0 0 1", "SCALE 1.0", "EPSIL 0.01",
                                           "WARN 0.25"};
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string t;
        for (const std::string& l : lines) t += l + "\n";
        return t;
    };
    const std::string hkl = Example("rutile.hkl");
    const std::vector<std::pair<std::string, std::string>> earlier = {
        {"rutile_merged.out", "good listing\n"}, {"rutile_merged.int", "good int\n"}, {"rutile_merged.rej", "good rej\n"}};
    {
        bremtok_test::Work_Dir dir("normix_red_table_good");
        bremtok_test::Write_File("rutile.red", joined(good));
        bremtok_test::Write_File("rutile.hkl", hkl);
        const auto r = bremtok_test::Run_Process_Limited({BREMTOK_NORMIX, "rutile"}, {dir.path().string(), "\n", {}});
        ASSERT_EQ(r.status, 0) << "the good job must run: " << r.out;
    }
    const auto refused = [&](const std::string& name, const std::string& red, const std::vector<std::string>& parts) {
        SCOPED_TRACE(name);
        bremtok_test::Work_Dir dir("normix_red_table");
        bremtok_test::Write_File("rutile.red", red);
        bremtok_test::Write_File("rutile.hkl", hkl);
        for (const auto& [file, text] : earlier) bremtok_test::Write_File(file, text);
        const std::vector<std::string> before = bremtok_test::Directory_Names();
        const auto r = bremtok_test::Run_Process_Limited({BREMTOK_NORMIX, "rutile"}, {dir.path().string(), "\n", {}});
        EXPECT_EQ(r.status, 1) << r.out;
        for (const std::string& part : parts) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
        for (const auto& [file, text] : earlier) EXPECT_EQ(bremtok_test::Read_File(file), text) << file;
        EXPECT_EQ(bremtok_test::Directory_Names(), before);
    };
    const std::vector<std::string> damages = {"NaN", "Inf", "1e308", "-1e308", "2147483648", "x", ""};
    int cases = 0;
    for (std::size_t n = 4; n < good.size(); ++n) {
        std::istringstream in(good[n]);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        for (std::size_t v = 1; v < words.size(); ++v)
            for (const std::string& d : damages) {
                // 1e308 is no value of any of these fields; 2147483648 only past each one's range.
                std::vector<std::string> w = words;
                if (d.empty()) w.erase(w.begin() + static_cast<std::ptrdiff_t>(v));
                else w[v] = d;
                std::string line;
                for (const std::string& x : w) line += (line.empty() ? "" : " ") + x;
                std::vector<std::string> lines = good;
                lines[n] = line;
                const std::string where = "ine " + std::to_string(n + 1) + " of the control file rutile.red";
                refused(words[0] + " value " + std::to_string(v) + " as \"" + d + "\"", joined(lines), {where, line});
                ++cases;
            }
    }
    // No wavelength of 0 or below, nor one past any diffraction's (every angle 180 degrees).
    for (const std::string wave : {"WAVE -1", "WAVE 0", "WAVE 101"}) {
        std::vector<std::string> lines = good;
        lines[5] = wave;
        refused(wave, joined(lines), {" => Line 6 of the control file rutile.red: " + wave + ": the wavelength must be"});
    }
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<std::string> lines(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n) + 1);
        lines.back() = lines.back().substr(0, lines.back().size() / 2 + 1);
        std::string red = joined(lines);
        red.pop_back();  // no line end after the cut
        std::string shown = lines.back();
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        refused("cut inside line " + std::to_string(n + 1), red,
                {" => The file rutile.red ends inside its line " + std::to_string(n + 1), "\"" + shown + "\""});
        ++cases;
    }
    EXPECT_GT(cases, 100);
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
