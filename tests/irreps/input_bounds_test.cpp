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
        std::string from, to;
        const char* message;
    };
    const std::vector<Case> cases{
        // Above 2^24 a float no longer steps by one cell.
        {"atom_2e7", "nio.smb", "ATOM Ni Ni 0 0 0", "ATOM Ni Ni 20000000 0 0",
         " => An ATOM coordinate is not a number within 1000: ATOM Ni Ni 20000000 0 0"},
        {"atom_overflow", "nio.smb", "ATOM Ni Ni 0 0 0", "ATOM Ni Ni 0 3E39 0",
         " => An ATOM coordinate is not a number within 1000: ATOM Ni Ni 0 3E39 0"},
        {"kvec_nan", "nio.smb", "KVEC 0.5 0.5 0.5 L", "KVEC 0.5 nan 0.5 L",
         " => A KVEC component is not a usable number: KVEC 0.5 nan 0.5 L"},
        {"subl_far", "given_group.smb", "Fe2 0 0 0.5", "Fe2 0 0 3e30",
         " => A SUBL coordinate is not a number within 1000: Fe2 0 0 3e30"},
        {"matrix_inf", "given_group.smb", "IRREP: 1\nPHASE: 0\n", "IRREP: inf\nPHASE: 0\n", " => Error reading IRREP: inf"},
        {"phase_nan", "given_group.smb", "PHASE: 0.5", "PHASE: nan", " => Error reading PHASE: nan"},
        {"dimension_int_min", "given_group.smb", "LITTLE_GROUP 2 2 1 -1", "LITTLE_GROUP 2 2 1 -2147483648",
         " => A given representation needs a dimension of 1 to 6 (negative for complex matrices): LITTLE_GROUP 2 2 1 -2147483648"},
        {"translation_far", "given_group.smb", "SYMM_K   x,y,z+1/2", "SYMM_K   x,y,z+99999999/2",
         " => Error reading SYMM_K   x,y,z+99999999/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("modegen_bounds_") + c.name);
        fs::copy_file(fs::path(BREMTOK_FIXTURES) / c.input, "job.smb");
        const auto r = bremtok_test::Run_Good_Then_Damaged({BREMTOK_MODEGEN, "job"}, "job.smb", {{c.from, c.to}}, {"job.brk"});
        ASSERT_EQ(r.good_status, 0);
        ASSERT_NE(r.good_outputs[0].find(" ----- End-of-block of lines for PCR"), std::string::npos);
        EXPECT_EQ(r.damaged.status, 1) << r.damaged.out << r.damaged.err;
        EXPECT_NE(r.damaged.out.find(std::string(c.message) + "\n"), std::string::npos) << r.damaged.out;
        EXPECT_TRUE(r.damaged_outputs == r.good_outputs);
        EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"job.brk", "job.mdg", "job.smb"}));
    }
}

}  // namespace
