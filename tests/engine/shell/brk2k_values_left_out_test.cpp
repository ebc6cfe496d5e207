// brk2k as a process on copies of the shipped NaCl refinement and Fe O O annealing jobs, each
// with one number of one data line left out: every copy is refused with status 1, naming the
// control file and the line, and the control file stays as it was. A value left out was once
// taken from the words after it (Fe1's x gave y, z and Biso moved up and occupancy 0, written
// back into the control file; line 6's first flag made Pcr 0 and no file written, without a
// word): 115 of 181 NaCl copies and 134 of 202 Fe O O copies ran to the end. Two lines of the
// annealing job end on an item the format lets a user leave out (docs/control-file.md: the
// annealing line's Seed_Random, the scale line's Num_ScaleFact): one number fewer there reads as
// that item left out, which the table names and does not count.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;

struct Job_Case {
    std::string folder, code;
    std::vector<std::string> files;  // beside the control file
    std::set<std::size_t> optional_last = {};  // lines (from 1) ending on an item that may be left out
};

std::vector<std::string> Lines_Of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) lines.push_back(text.substr(at, end - at));
    if (at < text.size()) lines.push_back(text.substr(at));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The data lines: not the title, a comment or the space-group symbol, whose numbers are words
// of the symbol.
bool Data_Line(const std::vector<std::string>& lines, std::size_t k)
{
    const std::size_t first = lines[k].find_first_not_of(' ');
    return k > 0 && first != std::string::npos && lines[k][first] != '!' && lines[k].find("<--Space group symbol") == std::string::npos;
}

struct Number {
    std::size_t at, size;
};

std::vector<Number> Numbers_Of(const std::string& line)
{
    static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eEdD][-+]?\d+)?)");
    static const std::regex word(R"(\S+)");
    std::vector<Number> out;
    for (std::sregex_iterator it(line.begin(), line.end(), word), end; it != end; ++it)
        if (std::regex_match(it->str(), number)) out.push_back({static_cast<std::size_t>(it->position()), static_cast<std::size_t>(it->length())});
    return out;
}

class Brk2k_Values_Left_Out : public testing::TestWithParam<Job_Case> {};

TEST_P(Brk2k_Values_Left_Out, EveryCopyIsRefusedNamingTheLine)
{
    const Job_Case& c = GetParam();
    const fs::path example = fs::path(BREMTOK_EXAMPLES) / c.folder;
    const std::string pcr = c.code + ".pcr";
    const std::vector<std::string> lines = Lines_Of(Read_File(example / pcr));
    bremtok_test::Work_Dir dir("values_left_out_" + c.code);
    for (const std::string& f : c.files) Write_File(f, Read_File(example / f));
    int copies = 0, refused = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!Data_Line(lines, k)) continue;
        const std::vector<Number> numbers = Numbers_Of(lines[k]);
        if (c.optional_last.count(k + 1)) continue;
        for (std::size_t n = 0; n < numbers.size(); ++n) {
            std::vector<std::string> copy = lines;
            copy[k].erase(numbers[n].at, numbers[n].size);
            const std::string text = Joined(copy);
            Write_File(pcr, text);
            const Process_Result r = Run_Process({BREMTOK_BRK2K, c.code}, Process_Options{fs::current_path().string(), "", {}, 60});
            ++copies;
            SCOPED_TRACE("line " + std::to_string(k + 1) + " without its number " + std::to_string(n + 1) + ": " + copy[k]);
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_EQ(Read_File(pcr), text);
            EXPECT_NE(r.out.find(pcr), std::string::npos) << r.out;
            // A line of one number left without it is a comment: the next data line is refused.
            if (numbers.size() > 1) {
                EXPECT_NE(r.out.find(pcr + ", line " + std::to_string(k + 1)), std::string::npos) << r.out;
            }
            refused += r.status == 1;
        }
    }
    EXPECT_EQ(refused, copies);
    EXPECT_GT(copies, 150);
}

// The copies measured once: each refused naming the item the line ends before, where they ran
// shifted or stopped for another reason ("Singular matrix!!, problem with X_Pb_ph1").
TEST(Brk2k_Values_Left_Out, TheMeasuredCopiesNameTheItemTheirLineEndsBefore)
{
    struct Case {
        std::string folder, code, data, line_start;
        std::size_t number;  // from 1, the number left out
        std::string said;
    };
    const Case cases[] = {
        {"fep21c", "fep21c_sa", "fep21c_sa1.int", "Fe1 ", 1, "fep21c_sa.pcr, line 22: \"Fe1    FE       0.21110  0.33210  0.50000  1.00000"
                                                             "   0   0   0    0\" ends before item 11 (Spc)"},
        {"fep21c", "fep21c_sa", "fep21c_sa1.int", "   0   0   1   0   1", 1, "fep21c_sa.pcr, line 6: "},
        {"pbso4", "pbso4", "pbso4.dat", "Pb ", 5, "pbso4.pcr, line 33: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " " + c.line_start);
        bremtok_test::Work_Dir dir("values_left_out_measured");
        const fs::path example = fs::path(BREMTOK_EXAMPLES) / c.folder;
        Write_File(c.data, Read_File(example / c.data));
        std::vector<std::string> lines = Lines_Of(Read_File(example / (c.code + ".pcr")));
        std::size_t k = 0;
        while (k < lines.size() && lines[k].rfind(c.line_start, 0) != 0) ++k;
        ASSERT_LT(k, lines.size());
        const Number n = Numbers_Of(lines[k]).at(c.number - 1);
        lines[k].erase(n.at, n.size);
        Write_File(c.code + ".pcr", Joined(lines));
        const Process_Result r =
            Run_Process({BREMTOK_BRK2K, c.code}, Process_Options{fs::current_path().string(), "", {}, 60});
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\" ends before item "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Singular matrix"), std::string::npos) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, Brk2k_Values_Left_Out,
                         testing::Values(Job_Case{"nacl", "nacl", {"nacl.dat"}},
                                         Job_Case{"fep21c", "fep21c_sa", {"fep21c_sa1.int"}, {30, 49}}),
                         [](const testing::TestParamInfo<Job_Case>& i) { return i.param.code; });

}  // namespace
