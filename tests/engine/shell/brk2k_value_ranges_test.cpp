// brk2k as a process on shipped jobs with one value of one line out of its range (a negative
// sigma, a blank intensity or sigma, a negative Eps, Lambda1 or Nsolu, a negative Ratio without
// the lines it asks for, a word in an atom's field): refused with status 1, the file, the line
// and the value named, the control file kept as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

struct Range_Case {
    std::string name;
    std::string example, code;           // the shipped job
    std::string file;                    // the file damaged
    int line;                            // its line (from 1) given the text below
    std::string text;
    std::vector<std::string> named;      // each in the console text
    std::string first;                   // the first error line holds this (blank: not checked)
};

std::vector<Range_Case> Cases()
{
    return {
        {"xy_sigma_negative", "nacl", "nacl", "nacl.dat", 101, "", {"nacl.dat", "line 101", "-5"}, ""},
        {"int_sigma_negative", "fep21c", "fep21c_sa", "fep21c_sa1.int", 4, "  -6   0   2      24.774      -0.298   1",
         {"fep21c_sa1.int", "line 4", "-0.298", "sigma"}, ""},
        {"int_intensity_blank", "fep21c", "fep21c_sa", "fep21c_sa1.int", 4, "  -6   0   2                   0.298   1",
         {"fep21c_sa1.int", "line 4", "intensity", "blank"}, ""},
        {"int_sigma_blank", "fep21c", "fep21c_sa", "fep21c_sa1.int", 4, "  -6   0   2      24.774               1",
         {"fep21c_sa1.int", "line 4", "sigma", "columns 25-36 are blank"}, ""},
        {"eps_negative", "pbso4", "pbso4", "pbso4.pcr", 13,
         " 20 -0.10  1.00  1.00  1.00  1.00     10.0000   0.025000   160.0000   0.000   0.000",
         {"pbso4.pcr, line 13", "Eps -0.10", "0 or more"}, ""},
        {"lambda1_negative", "pbso4", "pbso4", "pbso4.pcr", 10,
         " -1.54000 1.544390  0.50000   85.000 12.0000  0.8000  0.0000   50.00    0.0000  0.0000",
         {"pbso4.pcr, line 10", "Lambda1 -1.54000", "above 0"}, ""},
        {"ratio_negative_without_its_lines", "pbso4", "pbso4", "pbso4.pcr", 10,
         " 1.540560 1.544390 -0.50000   85.000 12.0000  0.8000  0.0000   50.00    0.0000  0.0000",
         {"pbso4.pcr, line 10", "Ratio -0.50000", "U2, V2, W2", "0 to 1"}, ""},
        {"nsolu_negative", "fep21c", "fep21c_sa", "fep21c_sa.pcr", 51, "      30       -3        0        1        0",
         {"fep21c_sa.pcr, line 51", "Nsolu -3", "0 or more"}, ""},
        {"atom_x_a_word", "pbso4", "pbso4", "pbso4.pcr", 33,
         "Pb     PB     abc      0.25000  0.16700  0.79000  0.50000   0   0   0    0",
         {"pbso4.pcr, line 33"}, "pbso4.pcr, line 33, item 3 (X): \"abc\" is not a number"},
        {"atom_biso_a_word", "pbso4", "pbso4", "pbso4.pcr", 33,
         "Pb     PB     0.18820  0.25000  0.16700  O.79000  0.50000   0   0   0    0",
         {"pbso4.pcr, line 33"}, "pbso4.pcr, line 33, item 6 (Biso): \"O.79000\" is not a number"},
    };
}

void PrintTo(const Range_Case& c, std::ostream* os) { *os << c.name; }

class Brk2k_Value_Ranges : public ::testing::TestWithParam<Range_Case> {};

// The shipped job in the working folder with line (from 1) of file replaced by what edit makes
// of it, run.
template <class Edit>
Process_Result Run_Edited(const std::string& example, const std::string& code, const std::string& file, int line, Edit edit)
{
    const fs::path from = fs::path(BREMTOK_EXAMPLES) / example;
    for (const auto& e : fs::directory_iterator(from)) Write_File(e.path().filename(), Read_File(e.path()));
    std::vector<std::string> lines = bremtok_test::Lines_Of(Read_File(file));
    EXPECT_GE(lines.size(), static_cast<std::size_t>(line));
    std::string& l = lines.at(static_cast<std::size_t>(line - 1));
    l = edit(l);
    std::string text;
    for (const std::string& x : lines) text += x + "\n";
    Write_File(file, text);
    return Run_Process({BREMTOK_BRK2K, code}, Process_Options{fs::current_path().string(), "", {}, 60});
}

}  // namespace

TEST_P(Brk2k_Value_Ranges, RefusedNamingFileLineAndValue)
{
    const Range_Case& c = GetParam();
    bremtok_test::Work_Dir dir("value_ranges_" + c.name);
    const std::string control = Read_File(fs::path(BREMTOK_EXAMPLES) / c.example / (c.code + ".pcr"));
    // The X,Y,sigma case keeps the point and makes its sigma negative.
    const Process_Result r = Run_Edited(c.example, c.code, c.file, c.line, [&](const std::string& line) {
        return c.text.empty() ? line.substr(0, line.find_last_not_of(' ', line.find_last_of(' ')) + 1) + " -5" : c.text;
    });
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string& n : c.named) EXPECT_NE(r.out.find(n), std::string::npos) << n << "\n" << r.out;
    if (!c.first.empty()) {
        // The reading-error header, the reader's own first line, then the line naming the atom
        // line's field; no line blames the phase's atom count.
        const std::size_t header = r.out.find("Error reading the PCR file");
        ASSERT_NE(header, std::string::npos) << r.out;
        const std::size_t second = r.out.find('\n', r.out.find('\n', header) + 1) + 1;
        EXPECT_NE(r.out.substr(second, r.out.find('\n', second) - second).find(c.first), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("gives Nat ="), std::string::npos) << r.out;
    }
    // Nothing rewritten: a damaged control file keeps its damaged line, another the shipped text.
    if (c.file != c.code + ".pcr") EXPECT_EQ(Read_File(c.code + ".pcr"), control);
    else EXPECT_NE(Read_File(c.file).find(c.text + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, Brk2k_Value_Ranges, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Range_Case>& i) { return i.param.name; });

// A sigma of 0 takes the documented place of one (the .int file's 2, the X,Y,sigma file's
// variance 1): the run goes on.
TEST(Brk2k_Value_Ranges, AZeroSigmaOfTheIntensityFileIsTaken)
{
    bremtok_test::Work_Dir dir("value_ranges_int_sigma_zero");
    const Process_Result r = Run_Edited("fep21c", "fep21c_sa", "fep21c_sa1.int", 4,
                                        [](const std::string&) { return "  -6   0   2      24.774       0.000   1"; });
    EXPECT_EQ(r.status, 0) << r.out;
}
