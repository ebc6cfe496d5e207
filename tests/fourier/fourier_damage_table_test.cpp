// fourier on the damage table of its data files, made from the shipped PbSO4 job: the
// reflections and an atom file, every number of their lines given each damaging value and each
// file cut in the middle of its lines. Each run ends with status 1, its message names the file
// and the line, and the maps of an earlier good run stay. (The command file is the one damage
// table's, through the fuzz target fourier_inputs.)
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/damage_table.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace {

using bremtok_test::Read_File;
using bremtok_test::Write_File;

std::string Example(const std::string& name)
{
    return Read_File(std::string(BREMTOK_SOURCE) + "/examples/fourier/" + name);
}

// The job with its three inputs, the atoms from their own file.
struct Job_Files {
    std::string inp, fou, atm;
};

Job_Files Good_Job()
{
    std::string inp;
    for (const std::string& l : bremtok_test::Lines_Of(Example("pbso4.inp")))
        if (l.rfind("atom ", 0) != 0) inp += (l == "end" ? "file atom pbso4.atm\n" : "") + l + "\n";
    // Three reflections, the first, the second and the last of the example, keep the runs short.
    const std::vector<std::string> fou = bremtok_test::Lines_Of(Example("pbso4.fou"));
    return {inp, bremtok_test::Joined({fou[0], fou[1], fou[2], fou.back()}),
            "Pb 0.1882 0.25 0.167\nS 0.063 0.25 0.686\nO1 -0.095 0.25 0.600\n"};
}

const std::string Earlier_Peaks = "peaks of an earlier good run\n";

// The job run with one input replaced: its status and console.
struct Damaged_Run {
    int status;
    std::string out;
};

Damaged_Run Run_With(const std::string& file, const std::string& text)
{
    const Job_Files good = Good_Job();
    Write_File("pbso4.inp", good.inp);
    Write_File("pbso4.fou", good.fou);
    Write_File("pbso4.atm", good.atm);
    Write_File("pbso4.pks", Earlier_Peaks);
    Write_File(file, text);
    const auto r = bremtok_test::Run_Process_Limited({BREMTOK_FOURIER, "pbso4"},
                                                     {std::filesystem::current_path().string(), "", {}});
    return {r.status, r.out};
}

struct Reader {
    std::string file;
    std::string good;
    // How the message names line n (1-based) of the file.
    std::string (*place)(std::size_t n);
    // Numbers a real holds whole: a value past a 32-bit integer is no damage there.
    std::set<std::pair<std::size_t, std::size_t>> reals;  // (line, number) both 0-based
    std::set<std::size_t> lines_cut_whole;  // lines whose first half is a command of its own
};

std::vector<Reader> Readers()
{
    const Job_Files good = Good_Job();
    Reader fou{"pbso4.fou", good.fou, [](std::size_t n) { return "pbso4.fou, line " + std::to_string(n); }, {}, {}};
    for (std::size_t l = 1; l < 4; ++l)
        for (std::size_t k = 3; k < 8; ++k) fou.reals.insert({l, k});
    Reader atm{"pbso4.atm", good.atm, [](std::size_t n) { return "pbso4.atm, line " + std::to_string(n); }, {}, {}};
    return {fou, atm};
}

TEST(FourierDamageTable, TheGoodJobRuns)
{
    bremtok_test::Work_Dir dir("fourier_damage_good");
    const Damaged_Run r = Run_With("pbso4.inp", Good_Job().inp);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(Read_File("pbso4.pks"), Earlier_Peaks);
}

TEST(FourierDamageTable, EveryNumberGivenEachDamagingValueIsRefusedByItsLine)
{
    bremtok_test::Work_Dir dir("fourier_damage_numbers");
    for (const Reader& reader : Readers()) {
        const std::vector<std::string> lines = bremtok_test::Lines_Of(reader.good);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (lines[l].rfind("title", 0) == 0 || lines[l].rfind("file", 0) == 0 || lines[l].rfind("!", 0) == 0) continue;
            const std::vector<bremtok_test::Number_Word> numbers = bremtok_test::Numbers_Of(lines[l]);
            for (std::size_t k = 0; k < numbers.size(); ++k)
                for (const std::string& value : bremtok_test::Damage_Values()) {
                    if (value == "2147483648" && reader.reals.count({l, k})) continue;
                    std::vector<std::string> damaged = lines;
                    damaged[l] = bremtok_test::With_Value(lines[l], numbers[k], value);
                    SCOPED_TRACE(reader.file + ": " + damaged[l]);
                    const Damaged_Run r = Run_With(reader.file, bremtok_test::Joined(damaged));
                    EXPECT_EQ(r.status, 1) << r.out;
                    EXPECT_NE(r.out.find(reader.place(l + 1)), std::string::npos) << r.out;
                    EXPECT_EQ(Read_File("pbso4.pks"), Earlier_Peaks);
                }
        }
    }
}

TEST(FourierDamageTable, EachFileCutInTheMiddleOfALineIsRefusedByThatLine)
{
    bremtok_test::Work_Dir dir("fourier_damage_cuts");
    for (const Reader& reader : Readers()) {
        const std::vector<std::string> lines = bremtok_test::Lines_Of(reader.good);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (reader.lines_cut_whole.count(l) || lines[l].rfind("!", 0) == 0) continue;
            const std::string cut = bremtok_test::Cut_In(lines, l);
            SCOPED_TRACE(reader.file + " cut in line " + std::to_string(l + 1));
            const Damaged_Run r = Run_With(reader.file, cut);
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_NE(r.out.find(reader.place(l + 1)), std::string::npos) << r.out;
            EXPECT_EQ(Read_File("pbso4.pks"), Earlier_Peaks);
        }
    }
}

}  // namespace
