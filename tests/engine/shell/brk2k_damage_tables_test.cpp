// brk2k as a process on damaged copies of the shipped Fe O O annealing job's control file, which
// it reads with its integrated-intensity file and runs in a blink: every number given each value
// the program cannot hold, and the file cut in the middle of its lines, is refused with status 1,
// the file and the line named, the control file kept as it was. (The data files' readers meet the
// one damage table of tests/damage.)
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/work_dir.h"

using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

const fs::path Example = fs::path(BREMTOK_EXAMPLES) / "fep21c";
const std::string Control = "fep21c_sa.pcr";
const std::string Intensities = "fep21c_sa1.int";

const std::vector<std::string> Damage = {"NaN", "Inf", "1e308", "-1e308", "1.0E39", "2147483648", "half"};

// The lines of a file that ends its last line.
std::vector<std::string> Lines_Of(const std::string& text)
{
    std::vector<std::string> lines = bremtok_test::Split(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The job in the working directory with the one file replaced, run. A damaged job must leave its
// control file as it was (a good one rewrites it: its Pcr flag is 1).
Process_Result Run_With(const std::string& name, const std::string& text, bool damaged = true)
{
    for (const std::string& f : {Control, Intensities}) Write_File(f, Read_File(Example / f));
    Write_File(name, text);
    const std::string control = Read_File(Control);
    const Process_Result r = Run_Process({BREMTOK_BRK2K, "fep21c_sa"}, Process_Options{fs::current_path().string(), "", {}, 60});
    if (damaged) {
        EXPECT_EQ(Read_File(Control), control);
    }
    return r;
}

bool Names_Line(const std::string& out, int line)
{
    return out.find("line " + std::to_string(line)) != std::string::npos ||
           std::regex_search(out, std::regex("line: +" + std::to_string(line) + " "));
}

struct Number {
    std::size_t at, size;
};

std::vector<Number> Numbers_Of(const std::string& line)
{
    std::vector<Number> numbers;
    const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eEdD][-+]?\d+)?)");
    const std::regex word(R"(\S+)");
    for (std::sregex_iterator it(line.begin(), line.end(), word), end; it != end; ++it)
        if (std::regex_match(it->str(), number))
            numbers.push_back({static_cast<std::size_t>(it->position()), static_cast<std::size_t>(it->length())});
    return numbers;
}

}  // namespace

TEST(Brk2k_Damage_Tables, TheGoodJobRuns)
{
    bremtok_test::Work_Dir dir("damage_tables_good");
    const Process_Result r = Run_With(Control, Read_File(Example / Control), false);
    EXPECT_EQ(r.status, 0) << r.out;
}

// The space group line is a symbol, checked by its own reader: its numbers are words of it.
TEST(Brk2k_Damage_Tables, EveryNumberOfTheControlFileDamaged)
{
    bremtok_test::Work_Dir dir("damage_tables_control");
    const std::vector<std::string> lines = Lines_Of(Read_File(Example / Control));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!Data_Line(lines[i]) || lines[i].find("<--Space group symbol") != std::string::npos) continue;
        const std::vector<Number> numbers = Numbers_Of(lines[i]);
        for (std::size_t k = 0; k < numbers.size(); ++k)
            for (const std::string& value : Damage) {
                std::vector<std::string> damaged = lines;
                damaged[i].replace(numbers[k].at, numbers[k].size, value);
                SCOPED_TRACE("line " + std::to_string(i + 1) + ", number " + std::to_string(k + 1) + ": " + value);
                const Process_Result r = Run_With(Control, Joined(damaged));
                EXPECT_EQ(r.status, 1) << r.out;
                EXPECT_TRUE(Names_Line(r.out, static_cast<int>(i) + 1)) << r.out;
                EXPECT_NE(r.out.find(Control), std::string::npos) << r.out;
                EXPECT_NE(r.out.find(value), std::string::npos) << r.out;
            }
    }
}

// A cut line leaves the lines after it out: the reader that wanted them names where the file
// ends. A cut inside the last line, whose missing numbers read as the zeros they were, cannot
// be told from a whole file.
TEST(Brk2k_Damage_Tables, TheControlFileCutInEachLine)
{
    bremtok_test::Work_Dir dir("damage_tables_control_cut");
    const std::vector<std::string> lines = Lines_Of(Read_File(Example / Control));
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i));
        std::string text = Joined(cut) + lines[i].substr(0, lines[i].size() / 2);
        SCOPED_TRACE("cut in line " + std::to_string(i + 1));
        const Process_Result r = Run_With(Control, text);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("Error reading the PCR file"), std::string::npos) << r.out;
    }
}
