// Layerfit on damaged copies of an input: a NaN or an infinity, which the list-directed
// reading takes as written and the calculation would carry into its intensities, is refused
// with its line; the run ends with status 1 and makes no listing, even where it would replace
// the files of an earlier run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"
#include "stacking/hendricks_teller_input.h"

namespace {

using layerfit_test::Hendricks_Teller;

// The earlier outputs are replaced by name.
const std::string Input = Hendricks_Teller(" REPLACE_FILES\n SIMULATION\n POWDER 20 24 0.5\n");

std::string Edit(const std::string& from, const std::string& to) { return bremtok_test::Edited(Input, {{from, to}}); }

TEST(LayerfitDamagedInput, ValuesThatAreNoNumberAreRefusedWithTheirLine)
{
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"atom_nan", {{"x.lfit", Edit("ATOM Ni 1 0 0 0 0.0 1.0", "ATOM Ni 1 0 0 NaN 0.0 1.0")}}, {"x.lfit"},
         "ERROR reading atomic parameters: x.lfit, line 16, item 5 (coordinate): \"NaN\" is not a finite number"},
        {"cell_infinity", {{"x.lfit", Edit("CELL 2.5 2.5 2.05 120", "CELL 2.5 Infinity 2.05 120")}}, {"x.lfit"},
         "ERROR reading cell parameters: x.lfit, line 9, item 2: \"Infinity\" is not a finite number"},
        {"wavelength_too_large", {{"x.lfit", Edit("WAVELENGTH 1.5406", "WAVELENGTH 1e39")}}, {"x.lfit"},
         "ERROR reading wavelength instruction: x.lfit, line 5, item 1: \"1e39\" is past the range of a real"},
        {"occupancy_repeat_count", {{"x.lfit", Edit("0 0 0 0.0 1.0", "0 0 0 0.0 1*-inf")}}, {"x.lfit"},
         "ERROR reading atomic parameters: x.lfit, line 16, item 7 (occupancy): \"1*-inf\" is not a number"},
        // A second wavelength that is a word, a Laue class that is none, a layer numbered out of its
        // order: each was read as something else in silence.
        {"second_wavelength_a_word", {{"x.lfit", Edit("WAVELENGTH 1.5406", "WAVELENGTH 1.54056 half")}}, {"x.lfit"},
         "ERROR reading wavelength instruction: x.lfit, line 5, item 2: \"half\" is not a number"},
        {"symm_a_word", {{"x.lfit", Edit("SYMM -1", "SYMM half")}}, {"x.lfit"},
         "ERROR reading the SYMM instruction: x.lfit, line 11, item 1 (Laue class): \"half\" is none of -1, 2/M(1)"},
        {"layer_a_word", {{"x.lfit", Edit("LAYER 2 = 1", "LAYER half")}}, {"x.lfit"},
         "ERROR reading the layer number: x.lfit, line 18, item 1: \"half\" is not a number"},
        {"step_below_what_the_files_state", {{"x.lfit", Edit("POWDER 20 24 0.5", "POWDER 20 24 0.0000001")}}, {"x.lfit"},
         " => ERROR: 2theta increment below 0.0001 degrees, the finest step the output files state."},
        {"byte_order_mark", {{"x.lfit", "\xEF\xBB\xBF" + Input}}, {"x.lfit"},
         "ERROR :  The file x.lfit begins with a UTF-8 byte-order mark (bytes EF BB BF)"},
        {"a_directory", {{"x.lfit", bremtok_test::As_Directory}}, {"x.lfit"}, "ERROR :  x.lfit is a directory, not a file"},
        {"fails_on_read", {{"x.lfit", bremtok_test::Failing_On_Read}}, {"x.lfit"},
         "ERROR :  The file x.lfit cannot be read (Input/output error)"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_LAYERFIT, c, {{"x.out", "good listing\n"}, {"x.dat", "good pattern\n"}}, "\n",
                                        {{"BREMTOK", BREMTOK_SUITE}});
}

}  // namespace
