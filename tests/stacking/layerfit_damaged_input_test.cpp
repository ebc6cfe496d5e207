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
         "ERROR: line 16 holds a value that is not a finite number: NaN"},
        {"cell_infinity", {{"x.lfit", Edit("CELL 2.5 2.5 2.05 120", "CELL 2.5 Infinity 2.05 120")}}, {"x.lfit"},
         "ERROR: line 9 holds a value that is not a finite number: Infinity"},
        {"wavelength_too_large", {{"x.lfit", Edit("WAVELENGTH 1.5406", "WAVELENGTH 1e39")}}, {"x.lfit"},
         "ERROR: line 5 holds a value that is not a finite number: 1e39"},
        {"occupancy_repeat_count", {{"x.lfit", Edit("0 0 0 0.0 1.0", "0 0 0 0.0 1*-inf")}}, {"x.lfit"},
         "ERROR: line 16 holds a value that is not a finite number: -inf"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_LAYERFIT, c, {{"x.out", "good listing\n"}, {"x.dat", "good pattern\n"}}, "\n",
                                        {{"BREMTOK", BREMTOK_SUITE}});
}

}  // namespace
