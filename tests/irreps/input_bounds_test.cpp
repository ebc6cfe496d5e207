// Damaged copies of real inputs: each is refused with its error, within the limits of a modest
// machine, and the control-file blocks of the good run stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/damaged_input.h"

namespace fs = std::filesystem;

namespace {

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
        const auto r = bremtok_test::Run_Good_Then_Damaged({BREMTOK_MODEGEN, "job"}, "job.smb", {{c.line, c.text}}, {"job.brk"});
        ASSERT_EQ(r.good_status, 0);
        ASSERT_NE(r.good_outputs[0].find(" ----- End-of-block of lines for PCR"), std::string::npos);
        EXPECT_EQ(r.damaged.status, 1) << r.damaged.out << r.damaged.err;
        EXPECT_NE(r.damaged.out.find(std::string(c.message) + "\n"), std::string::npos) << r.damaged.out;
        EXPECT_TRUE(r.damaged_outputs == r.good_outputs);
        EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"job.brk", "job.mdg", "job.smb"}));
    }
}

}  // namespace
