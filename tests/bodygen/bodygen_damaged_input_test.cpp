// Bodygen on damaged copies of a kvf file: a run that says it is interrupted ends with status
// 1 and leaves the blocks of an earlier run as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"

namespace {

std::string Edit(const std::string& text, const std::string& from, const std::string& to)
{
    return bremtok_test::Edited(text, {{from, to}});
}


TEST(BodygenDamagedInput, InterruptedRunsEndWithStatusOne)
{
    const std::string so4 = bremtok_test::Read_File(std::string(BREMTOK_FIXTURES) + "/so4_mole_f.kvf");
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"no_cell", {{"so4.kvf", Edit(so4, "CELL 8.4800 5.3980 6.9580 90.00 90.00 90.00\n", "")}}, {"so4"},
         " => No cell given! ... program interrupted!"},
        {"cell_infinity", {{"so4.kvf", Edit(so4, "CELL 8.4800", "CELL Infinity")}}, {"so4"},
         "  Error in the cell: so4.kvf, line 2, item 1 (a): \"Infinity\" is not a finite number"},
        {"frame_nan", {{"so4.kvf", Edit(so4, "XYZ_Frame -0.09500", "XYZ_Frame NaN")}}, {"so4"},
         "  Error in the XYZ_Frame line of molecule 1: so4.kvf, line 9, item 1 (x1): \"NaN\" is not a finite number"},
        {"frame_minus_infinity", {{"so4.kvf", Edit(so4, "0.54300  0.06300", "0.54300  -Infinity")}}, {"so4"},
         "  Error in the XYZ_Frame line of molecule 1: so4.kvf, line 9, item 7 (x3): \"-Infinity\" is not a finite number"},
        // A word where a frame's number stands was passed over, and the run ended 0 without the frame.
        {"frame_a_word", {{"so4.kvf", Edit(so4, "XYZ_Frame -0.09500", "XYZ_Frame half")}}, {"so4"},
         "  Error in the XYZ_Frame line of molecule 1: so4.kvf, line 9, item 1 (x1): \"half\" is not a number"},
        {"no_molecule", {{"so4.kvf", "CELL 8.48 5.398 6.958 90 90 90\n"}}, {"so4"},
         " => No molecule is loaded!... program interrupted!"},
    };
    for (const auto& c : cases) bremtok_test::Check_Damaged_Run(BREMTOK_BODYGEN, c, {{"so4.tpcr", "good blocks\n"}});
}

}  // namespace
