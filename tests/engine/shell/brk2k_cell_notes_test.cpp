// brk2k on the shipped NaCl job with values the cubic symmetry replaces: b typed off a, gamma
// typed 120, each said on the console and in the listing with the value replaced, and the
// refinement is the one of the file as the symmetry reads it (the same refined values and cell).
// A codeword of its own on b, which the tie takes away, stops the run at the hole in the matrix
// with the parameter and the tie named.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"

using bremtok_test::Edited;
using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

const fs::path Example = fs::path(BREMTOK_EXAMPLES) / "nacl";
const std::string Cell_Line = "   5.638000   5.638000   5.638000  90.000000  90.000000  90.000000";

struct Job_Run {
    Process_Result result;
    std::string listing, control;
};

Job_Run Refine(const std::string& control)
{
    Write_File("nacl.dat", Read_File(Example / "nacl.dat"));
    Write_File("nacl.pcr", control);
    Job_Run r;
    r.result = Run_Process({BREMTOK_BRK2K, "nacl"}, Process_Options{fs::current_path().string(), "", {}, 60});
    r.listing = Read_File("nacl.out");
    r.control = Read_File("nacl.pcr");
    return r;
}

}  // namespace

TEST(Brk2k_Cell_Notes, ValuesTheSymmetryReplacesAreSaidAndRefinedAsItReadsThem)
{
    bremtok_test::Work_Dir dir("cell_notes");
    const std::string good = Read_File(Example / "nacl.pcr");
    const Job_Run truth = Refine(good);
    ASSERT_EQ(truth.result.status, 0) << truth.result.out;
    const Job_Run typed =
        Refine(Edited(good, {{Cell_Line, "   5.638000   5.700000   5.638000  90.000000  90.000000 120.000000"}}));
    ASSERT_EQ(typed.result.status, 0) << typed.result.out;
    for (const char* note :
         {" => Phase 1, pattern 1: b 5.70000 of the file is refined as 5.63800: the Laue class m-3m ties b to a",
          " => Phase 1, pattern 1: gamma 120.00000 of the file is refined as 90.00000: the Laue class m-3m fixes gamma "
          "at 90.00000"}) {
        EXPECT_NE(typed.result.out.find(note), std::string::npos) << typed.result.out;
        EXPECT_NE(typed.listing.find(note), std::string::npos);
        EXPECT_EQ(truth.result.out.find(note), std::string::npos);
    }
    // The same refinement: every refined value and its sigma, and the rewritten cell line.
    const auto want = bremtok_test::Final_Values(truth.listing), got = bremtok_test::Final_Values(typed.listing);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(got, want);
    const std::size_t at = truth.control.find("#Cell Info");
    ASSERT_NE(at, std::string::npos);
    const std::string refined_cell = truth.control.substr(truth.control.find('\n', at) + 1, 68);
    EXPECT_NE(typed.control.find(refined_cell), std::string::npos) << refined_cell;
}

TEST(Brk2k_Cell_Notes, ACodewordOfItsOwnOnATiedLengthNamesTheHole)
{
    bremtok_test::Work_Dir dir("cell_notes_hole");
    const std::string control = Edited(Read_File(Example / "nacl.pcr"),
                                       {{"   81.00000   81.00000   81.00000", "   81.00000   91.00000   81.00000"},
                                        {"      8    !Number", "      9    !Number"}});
    const Job_Run r = Refine(control);
    EXPECT_EQ(r.result.status, 1);
    const std::string why = " => Phase 1, pattern 1: b has the codeword 91.00 (parameter 9) of its own, but the Laue "
                            "class m-3m ties b to a, and it takes the codeword of a";
    const std::size_t hole = r.result.out.find("Hole in the matrix!, missing element:       9");
    ASSERT_NE(hole, std::string::npos) << r.result.out;
    EXPECT_NE(r.result.out.find(why, hole), std::string::npos) << r.result.out;
    EXPECT_EQ(Read_File("nacl.pcr"), control);
}
