// Damaged copies of real inputs: each is refused with its error, within the limits of a modest
// machine, and the control-file blocks of the good run stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/limited_run.h"
#include "common/work_dir.h"

namespace fs = std::filesystem;

namespace {

std::string With_Line(const std::string& text, std::size_t n, const std::string& line)
{
    std::vector<std::string> lines = bremtok_test::Lines_Of(text);
    lines.at(n - 1) = line;
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(ModegenBounds, DamagedInputsEndInErrorAndKeepTheGoodBlocks)
{
    struct Case {
        const char* name;
        const char* input;  // the fixture damaged
        std::size_t line;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases{
        // Above 2^24 a float no longer steps by one cell.
        {"atom_2e7", "nio.smb", 5, "ATOM Ni Ni 20000000 0 0",
         " => An ATOM coordinate is not a number within 1000: ATOM Ni Ni 20000000 0 0"},
        {"atom_overflow", "nio.smb", 5, "ATOM Ni Ni 0 3E39 0",
         " => An ATOM coordinate is not a number within 1000: ATOM Ni Ni 0 3E39 0"},
        {"kvec_nan", "nio.smb", 3, "KVEC 0.5 nan 0.5 L", " => A KVEC component is not a usable number: KVEC 0.5 nan 0.5 L"},
        {"subl_far", "given_group.smb", 14, "Fe2 0 0 3e30", " => A SUBL coordinate is not a number within 1000: Fe2 0 0 3e30"},
        {"matrix_inf", "given_group.smb", 5, "IRREP: inf", " => Error reading IRREP: inf"},
        {"phase_nan", "given_group.smb", 10, "PHASE: nan", " => Error reading PHASE: nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("modegen_bounds_") + c.name);
        fs::copy_file(fs::path(BREMTOK_FIXTURES) / c.input, "job.smb");
        bremtok_test::Process_Options o;
        o.directory = dir.path().string();
        ASSERT_EQ(bremtok_test::Run_Process({BREMTOK_MODEGEN, "job"}, o).status, 0);
        const std::string good = bremtok_test::Read_File("job.brk");
        ASSERT_NE(good.find(" ----- End-of-block of lines for PCR"), std::string::npos);

        bremtok_test::Write_File("job.smb", With_Line(bremtok_test::Read_File("job.smb"), c.line, c.text));
        const bremtok_test::Process_Result r = bremtok_test::Run_Limited({BREMTOK_MODEGEN, "job"}, o);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.out.find(std::string(c.message) + "\n"), std::string::npos) << r.out;
        EXPECT_TRUE(bremtok_test::Read_File("job.brk") == good);
        EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"job.brk", "job.mdg", "job.smb"}));
    }
}

}  // namespace
