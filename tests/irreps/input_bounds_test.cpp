// Damaged copies of real inputs: each is refused with its error, within the limits of a modest
// machine, and the control-file blocks of the good run stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/damaged_input.h"

namespace fs = std::filesystem;

namespace {

// For each case, copies a fixture to job.smb in a directory of its own, runs the program on it,
// runs it again with one piece of text replaced, and compares status, message and files. The
// messages are matched word for word, so a change in their wording or in a fixture's line numbers
// shows here.
TEST(ModegenBounds, DamagedInputsEndInErrorAndKeepTheGoodBlocks)
{
    struct Case {
        const char* name;
        const char* input;  // the fixture damaged
        std::string from, to;
        const char* message;
    };
    // The values fail for different reasons. 3E39 is past the largest float, about 3.4e38, while
    // 3e30 fits a float and is stopped by the limit of 1000. -2147483648 has no positive
    // counterpart in a 32-bit int, so taking its absolute value would overflow. 99999999/2 is a
    // well-formed fraction whose value, 49999999.5, is too large.
    const std::vector<Case> cases{
        // Above 2^24 a float no longer steps by one cell.
        {"atom_2e7", "nio.smb", "ATOM Ni Ni 0 0 0", "ATOM Ni Ni 20000000 0 0",
         " => An ATOM line needs a label, a word and three coordinates within 1000: job.smb, line 5, item 3 (x): \"20000000\" is outside its range -1000 to 1000"},
        {"atom_overflow", "nio.smb", "ATOM Ni Ni 0 0 0", "ATOM Ni Ni 0 3E39 0",
         " => An ATOM line needs a label, a word and three coordinates within 1000: job.smb, line 5, item 4 (y): \"3E39\" is past the range of a real"},
        {"kvec_nan", "nio.smb", "KVEC 0.5 0.5 0.5 L", "KVEC 0.5 nan 0.5 L",
         " => A KVEC line needs three components within 1000: job.smb, line 3, item 2 (k_y): \"nan\" is not a finite number"},
        {"subl_far", "given_group.smb", "Fe2 0 0 0.5", "Fe2 0 0 3e30",
         " => A SUBL position needs three coordinates within 1000: job.smb, line 14, item 3 (z): \"3e30\" is outside its range -1000 to 1000"},
        {"matrix_inf", "given_group.smb", "IRREP: 1\nPHASE: 0\n", "IRREP: inf\nPHASE: 0\n", " => Error reading a matrix of a given group: job.smb, line 5, item 1 (element): \"inf\" is not a finite number"},
        {"phase_nan", "given_group.smb", "PHASE: 0.5", "PHASE: nan", " => Error reading the phases of a matrix of a given group: job.smb, line 10, item 1 (phase): \"nan\" is not a finite number"},
        {"dimension_int_min", "given_group.smb", "LITTLE_GROUP 2 2 1 -1", "LITTLE_GROUP 2 2 1 -2147483648",
         " => Error reading the dimensions of a given group (1 to 6, negative for complex matrices): job.smb, line 2, item 4 (dimension): "
         "\"-2147483648\" is outside its range -6 to 6"},
        {"translation_far", "given_group.smb", "SYMM_K   x,y,z+1/2", "SYMM_K   x,y,z+99999999/2",
         " => Error reading an operator of a given group: job.smb, line 7, operator: \"x,y,z+99999999/2\" has a translation beyond 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bremtok_test::Work_Dir dir(std::string("modegen_bounds_") + c.name);
        // The relative name job.smb falls in the directory made by dir, which must therefore be
        // set up first.
        fs::copy_file(fs::path(BREMTOK_FIXTURES) / c.input, "job.smb");
        const auto r = bremtok_test::Run_Good_Then_Damaged({BREMTOK_MODEGEN, "job"}, "job.smb", {{c.from, c.to}}, {"job.brk"});
        // The good run must succeed and write finished blocks first; otherwise two equally empty
        // outputs would pass the comparison below.
        ASSERT_EQ(r.good_status, 0);
        ASSERT_NE(r.good_outputs[0].find(" ----- End-of-block of lines for PCR"), std::string::npos);
        EXPECT_EQ(r.damaged.status, 1) << r.damaged.out << r.damaged.err;
        // The added line end makes the message close its line, so extra words after it fail the
        // match.
        EXPECT_NE(r.damaged.out.find(std::string(c.message) + "\n"), std::string::npos) << r.damaged.out;
        EXPECT_TRUE(r.damaged_outputs == r.good_outputs);
        // No temporary file may stay behind. The listing job.mdg is checked for its presence, not
        // its content.
        EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"job.brk", "job.mdg", "job.smb"}));
    }
}

}  // namespace
