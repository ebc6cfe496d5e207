// Jobs without observations as brk2k runs them again on the control file it rewrote: a
// single-crystal calculation keeps its range, a Laue job names no data file it never reads, and
// both rerun from their folder and from its parent.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Fixture_Path;
using bremtok_test::Read_File;

using Index = std::array<int, 3>;

// brk2k in a folder with the words given, the suite folder unset.
bremtok_test::Process_Result Run_Brk2k(const fs::path& dir, const std::vector<std::string>& words)
{
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    std::vector<std::string> argv{BREMTOK_BRK2K};
    argv.insert(argv.end(), words.begin(), words.end());
    return bremtok_test::Run_Process(argv, o);
}

// The reflections of a calculation's .int file, each as its member of the asymmetric unit of mmm
// (the orthorhombic Laue class only changes signs).
std::set<Index> Calculated_Reflections(const fs::path& file, int& rows)
{
    std::set<Index> found;
    std::istringstream in(Read_File(file));
    rows = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.size() != 8 || line[0] == '!') continue;
        found.insert({std::abs(std::stoi(w[0])), std::abs(std::stoi(w[1])), std::abs(std::stoi(w[2]))});
        ++rows;
    }
    return found;
}

// The single-crystal calculation of PbSO4 (2theta 2 to 40 degrees at 0.95 A) gives cctbx's 71
// unique reflections on every run: by its bare code, again on its rewritten control file from
// the folder's parent, by its code and the .int file the first run wrote, and again.
TEST(Brk2kRerun, ACalculationGivesTheSameReflectionsByItsCodeOrItsIntFile)
{
    std::set<Index> cctbx;
    for (const auto& w : bremtok_test::Fixture_Words("pbso4_sx_unique_cctbx.txt", 71))
        cctbx.insert({std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2])});
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k_rerun", "calculation");
    const fs::path job = dir / "job";
    fs::create_directories(job);
    fs::copy_file(Fixture_Path("pbso4_sx.pcr"), job / "pbso4_sx.pcr");
    struct Run {
        fs::path where;
        std::vector<std::string> words;
    };
    const Run runs[] = {{job, {"pbso4_sx"}},
                        {dir, {"job/pbso4_sx"}},
                        {job, {"pbso4_sx", "pbso4_sx.int"}},
                        {job, {"pbso4_sx"}}};
    for (const Run& r : runs) {
        const std::string what = r.where.filename().string() + ": " + r.words.back();
        const bremtok_test::Process_Result p = Run_Brk2k(r.where, r.words);
        ASSERT_EQ(p.status, 0) << what << "\n" << p.out;
        int rows = 0;
        EXPECT_EQ(Calculated_Reflections(job / "pbso4_sx.int", rows), cctbx) << what;
        EXPECT_EQ(rows, 71) << what;
        // The profile file: a title, a heading and a line per reflection.
        const std::string prf = Read_File(job / "pbso4_sx.prf");
        EXPECT_EQ(std::count(prf.begin(), prf.end(), '\n'), 73) << what;
    }
    // A control file an older build rewrote has no range line for the calculation: it still
    // reads, with the default range.
    std::string pcr = Read_File(job / "pbso4_sx.pcr");
    const std::size_t head = pcr.find("!     Thmin");
    ASSERT_NE(head, std::string::npos);
    const std::size_t end = pcr.find('\n', pcr.find('\n', head) + 1);
    pcr.erase(head, end + 1 - head);
    bremtok_test::Write_File(job / "pbso4_sx.pcr", pcr);
    const bremtok_test::Process_Result old = Run_Brk2k(job, {"pbso4_sx"});
    ASSERT_EQ(old.status, 0) << old.out;
    int rows = 0;
    Calculated_Reflections(job / "pbso4_sx.int", rows);
    EXPECT_GT(rows, 71);
}

// A Laue job reads its reflection files, not a data file: its rewritten control file (which
// names one) reruns from the folder, from its parent and from the folder again.
TEST(Brk2kRerun, ALaueJobRerunsOnItsRewrittenControlFile)
{
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k_rerun", "laue");
    const fs::path job = dir / "job";
    fs::create_directories(job);
    for (const char* f : {"nacl_laue.pcr", "nacl_laue.hkl"}) fs::copy_file(Fixture_Path(f), job / f);
    const std::vector<std::pair<fs::path, std::string>> runs = {
        {job, "nacl_laue"}, {dir, "job/nacl_laue"}, {job, "nacl_laue"}};
    for (const auto& [where, code] : runs) {
        const bremtok_test::Process_Result p = Run_Brk2k(where, {code});
        EXPECT_EQ(p.status, 0) << code << "\n" << p.out;
        EXPECT_NE(p.out.find(" => END"), std::string::npos) << code;
        EXPECT_NE(Read_File(job / "nacl_laue.sum").find("Run finished at:"), std::string::npos) << code;
    }
    // The rewrite names the reflection file as the control file sees it.
    EXPECT_NE(Read_File(job / "nacl_laue.pcr").find("\n     nacl_laue.hkl\n"), std::string::npos);
}

}  // namespace
