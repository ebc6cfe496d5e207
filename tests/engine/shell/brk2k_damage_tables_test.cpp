// brk2k as a process on damaged copies of good jobs (the shipped Fe O O annealing job, which
// reads its integrated-intensity file and runs in a blink, and the shipped NaCl and PbSO4
// refinements for the X,Y,sigma and GSAS pattern files): every number of the data lines given
// each value the program cannot hold, and each file cut in the middle of its lines, is refused
// with status 1, the file and the line named, the control file kept as it was. The control file
// itself is the one damage table's (tests/damage, its fuzz target's block).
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

// The experiment line is read free; the data lines by the file's format (3i4,2f12.3,i4,3f8.0),
// where a value takes its number's columns, right-adjusted (an index or a code has four), or
// pushes the rest of the line on (a blank inside the next field then shows it).
TEST(Brk2k_Damage_Tables, EveryNumberOfTheIntensityFileDamaged)
{
    bremtok_test::Work_Dir dir("damage_tables_int");
    const std::vector<std::string> lines = Lines_Of(Read_File(Example / Intensities));
    const std::vector<std::string> four_columns = {"NaN", "Inf", "1e99", "half"};
    for (std::size_t i : {std::size_t{2}, std::size_t{3}, lines.size() / 2, lines.size() - 1}) {
        const std::vector<Number> numbers = Numbers_Of(lines[i]);
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const bool data = i > 2, real = data && (k == 3 || k == 4);
            if (real) {
                // A longer number in place of the intensity or the sigma, the line pushed on.
                std::vector<std::string> pushed = lines;
                pushed[i].replace(numbers[k].at, numbers[k].size, "2147483648");
                SCOPED_TRACE(pushed[i]);
                const Process_Result r = Run_With(Intensities, Joined(pushed));
                EXPECT_EQ(r.status, 1) << r.out;
                EXPECT_TRUE(Names_Line(r.out, static_cast<int>(i) + 1)) << r.out;
            }
            for (const std::string& value : data && !real ? four_columns : Damage) {
                std::vector<std::string> damaged = lines;
                const std::size_t end = numbers[k].at + numbers[k].size;
                const std::size_t start = !data ? numbers[k].at : real ? end - 11 : end - 4;
                damaged[i].replace(start, end - start, std::string(data ? end - start - value.size() : 0, ' ') + value);
                SCOPED_TRACE("line " + std::to_string(i + 1) + ", number " + std::to_string(k + 1) + ": " + damaged[i]);
                const Process_Result r = Run_With(Intensities, Joined(damaged));
                EXPECT_EQ(r.status, 1) << r.out;
                EXPECT_TRUE(Names_Line(r.out, static_cast<int>(i) + 1)) << r.out;
                EXPECT_NE(r.out.find(Intensities), std::string::npos) << r.out;
                EXPECT_NE(r.out.find(value), std::string::npos) << r.out;
            }
        }
    }
}

TEST(Brk2k_Damage_Tables, TheIntensityFileCutInEachDataLine)
{
    bremtok_test::Work_Dir dir("damage_tables_int_cut");
    const std::vector<std::string> lines = Lines_Of(Read_File(Example / Intensities));
    for (std::size_t i = 3; i < lines.size(); ++i) {
        std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i));
        // Cut where the line's sigma or indices stand: a cut in the code after them reads as
        // a code of its first digits.
        for (std::size_t at : {std::size_t{6}, std::size_t{22}, std::size_t{34}}) {
            SCOPED_TRACE("cut in line " + std::to_string(i + 1) + " after column " + std::to_string(at));
            const Process_Result r = Run_With(Intensities, Joined(cut) + lines[i].substr(0, at));
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_TRUE(Names_Line(r.out, static_cast<int>(i) + 1)) << r.out;
            EXPECT_NE(r.out.find(Intensities), std::string::npos) << r.out;
        }
    }
}

namespace {

// A pattern file of a shipped refinement with one line replaced (or the file cut after it), run:
// refused, naming the file and the line, the control file untouched.
void Expect_Pattern_Refused(const std::string& example, const std::string& code, const std::string& data,
                            const std::string& text, int line)
{
    const fs::path from = fs::path(BREMTOK_EXAMPLES) / example;
    Write_File(code + ".pcr", Read_File(from / (code + ".pcr")));
    Write_File(data, text);
    const std::string control = Read_File(code + ".pcr");
    const Process_Result r = Run_Process({BREMTOK_BRK2K, code}, Process_Options{fs::current_path().string(), "", {}, 60});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(Names_Line(r.out, line)) << r.out;
    EXPECT_NE(r.out.find(data), std::string::npos) << r.out;
    EXPECT_EQ(Read_File(code + ".pcr"), control);
}

}  // namespace

// X,Y,sigma (Ins 10): the first, a middle and the last point, each of their three numbers.
TEST(Brk2k_Damage_Tables, EveryNumberOfAnXySigmaFileDamaged)
{
    bremtok_test::Work_Dir dir("damage_tables_xy");
    const std::vector<std::string> lines = Lines_Of(Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat"));
    for (std::size_t i : {std::size_t{6}, lines.size() / 2, lines.size() - 1}) {
        const std::vector<Number> numbers = Numbers_Of(lines[i]);
        ASSERT_EQ(numbers.size(), 3u) << lines[i];
        for (std::size_t k = 0; k < numbers.size(); ++k)
            for (const std::string& value : Damage) {
                std::vector<std::string> damaged = lines;
                damaged[i].replace(numbers[k].at, numbers[k].size, value);
                SCOPED_TRACE(damaged[i]);
                Expect_Pattern_Refused("nacl", "nacl", "nacl.dat", Joined(damaged), static_cast<int>(i) + 1);
            }
    }
}

// A point cut before its sigma (the file's end inside a line): the last of every hundredth line.
TEST(Brk2k_Damage_Tables, AnXySigmaFileCutInItsLines)
{
    bremtok_test::Work_Dir dir("damage_tables_xy_cut");
    const std::vector<std::string> lines = Lines_Of(Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat"));
    for (std::size_t i = 7; i < lines.size(); i += 100) {
        const std::vector<Number> numbers = Numbers_Of(lines[i]);
        ASSERT_EQ(numbers.size(), 3u) << lines[i];
        for (std::size_t keep : {numbers[1].at - 1, numbers[2].at - 1}) {
            std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i));
            SCOPED_TRACE(lines[i].substr(0, keep));
            Expect_Pattern_Refused("nacl", "nacl", "nacl.dat", Joined(cut) + lines[i].substr(0, keep),
                                   static_cast<int>(i) + 1);
        }
    }
}

// GSAS (Ins 12, STD): fixed columns of eight, a value in its point's columns, right-adjusted (a
// blank field is the value "nothing").
TEST(Brk2k_Damage_Tables, EveryCountOfAGsasFileDamaged)
{
    bremtok_test::Work_Dir dir("damage_tables_gsas");
    const std::vector<std::string> lines = Lines_Of(Read_File(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat"));
    for (std::size_t i : {std::size_t{2}, std::size_t{300}, std::size_t{601}}) {
        for (std::size_t k = 0; k < 10; ++k)
            for (const std::string value : {"NaN", "Inf", "1e308", "-1e308", "1.0E39", "half", ""}) {
                std::vector<std::string> damaged = lines;
                damaged[i].replace(8 * k, 8, std::string(8 - value.size(), ' ') + value);
                SCOPED_TRACE(damaged[i]);
                Expect_Pattern_Refused("pbso4", "pbso4", "pbso4.dat", Joined(damaged), static_cast<int>(i) + 1);
            }
    }
}

TEST(Brk2k_Damage_Tables, AGsasFileCutInItsLines)
{
    bremtok_test::Work_Dir dir("damage_tables_gsas_cut");
    const std::vector<std::string> lines = Lines_Of(Read_File(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat"));
    for (std::size_t i = 2; i + 1 < lines.size(); i += 37) {
        std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i));
        SCOPED_TRACE("cut in line " + std::to_string(i + 1));
        Expect_Pattern_Refused("pbso4", "pbso4", "pbso4.dat", Joined(cut) + lines[i].substr(0, lines[i].size() / 2),
                               static_cast<int>(i) + 1);
    }
}
