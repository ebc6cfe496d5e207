// A pattern copied in the job model is tied to the same refined parameters as its source: the
// NaCl example with its pattern copied once refines to the same values. The reader scales the
// relative weights of the patterns to a sum of 1, so the two copies count half each and the
// standard deviations are those of the single pattern (with weights 1 each they would be smaller
// by the square root of two).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include "common/brk2k_console.h"
#include "common/capture.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "engine/pcr_test_file.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_editing.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/writer/control_file_writer.h"

namespace fs = std::filesystem;
using namespace bremtok::engine;

namespace {

fs::path Fresh_Dir(const std::string& name)
{
    const fs::path dir = bremtok_test::Fresh_Dir("copied_pattern_" + std::to_string(getpid()), name);
    for (const char* f : {"nacl.pcr", "nacl.dat"}) {
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / f, dir / f);
        fs::permissions(dir / f, fs::perms::owner_write, fs::perm_options::add);
    }
    return dir;
}

bremtok_test::Process_Result Refine(const fs::path& dir, const std::string& code)
{
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return bremtok_test::Run_Process({BREMTOK_BRK2K, code}, o);
}

// The example read as the job driver reads it, its pattern copied as the editor copies it, and
// the job written as the control file two.pcr.
void Write_With_Copied_Pattern(const fs::path& dir)
{
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    bremtok_test::Console_Capture console;
    Job_Model& m = bremtok_test::Open_Pcr(bremtok_test::Read_File("nacl.pcr"), "nacl.pcr");
    Read_Control_File();
    halvane::io::Close_Unit(Pcr_Unit);
    m.Patterns.Data_File_Name(1) = "nacl";
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    m.Patterns.Data_File_Ext(1) = ".dat";  // as the data reader leaves it
    ASSERT_TRUE(Copy_Pattern(1)) << console.text();
    m.Flags.N_Patterns += 1;
    // Two patterns naming one file read it as successive banks: the copy names a copy of it.
    m.Patterns.Data_File_Name(2) = "nacl2";
    fs::copy_file("nacl.dat", "nacl2.dat");
    m.Flags.Single_Pattern_Layout = false;
    m.Flags.Pcr = 2;
    m.Refined.Global_Chi2 = m.Flags.Start_Chi2;
    ASSERT_TRUE(Write_Control_File());
    fs::rename("job.new", "two.pcr");
    fs::current_path(previous);
}

// The last chi2 of pattern n on the console.
double Last_Chi2(const std::string& console, int n)
{
    double chi2 = -1.0;
    const std::regex line(R"( => R-Factors:.*Chi2:\s*([0-9.Ee+-]+) .*Patt#:\s*)" + std::to_string(n) + "\n");
    for (std::sregex_iterator it(console.begin(), console.end(), line), end; it != end; ++it) chi2 = std::stod((*it)[1].str());
    return chi2;
}

}  // namespace

TEST(CopiedPatternRefinement, SameValuesAndDeviations)
{
    const fs::path one = Fresh_Dir("one"), two = Fresh_Dir("two");
    const auto single = Refine(one, "nacl");
    ASSERT_EQ(single.status, 0) << single.out << single.err;
    Write_With_Copied_Pattern(two);
    const auto twice = Refine(two, "two");
    ASSERT_EQ(twice.status, 0) << twice.out << twice.err << bremtok_test::Read_File(two / "two.pcr");
    // The copy fits as its source does.
    EXPECT_GT(Last_Chi2(twice.out, 2), 0.0) << twice.out;
    EXPECT_EQ(Last_Chi2(twice.out, 2), Last_Chi2(twice.out, 1));

    const auto v1 = bremtok_test::Final_Values(bremtok_test::Read_File(one / "nacl.out"));
    const auto v2 = bremtok_test::Final_Values(bremtok_test::Read_File(two / "two.out"));
    ASSERT_EQ(v1.size(), 8u);
    ASSERT_EQ(v2.size(), v1.size());
    for (const auto& [k, a] : v1) {
        const auto& b = v2.at(k);
        EXPECT_NEAR(b.first, a.first, 1e-4 * std::max(1.0, std::abs(a.first))) << "parameter " << k;
        EXPECT_NEAR(b.second / a.second, 1.0, 1e-3) << "parameter " << k << ": " << a.second << " then " << b.second;
    }
}
