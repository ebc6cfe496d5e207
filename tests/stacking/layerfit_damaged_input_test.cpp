// Layerfit on damaged copies of an input: a NaN or an infinity, which the list-directed
// reading takes as written and the calculation would carry into its intensities, is refused
// with its line; the run ends with status 1 and makes no listing, even where it would replace
// the files of an earlier run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"

namespace {

// Two identical one-atom layers stacked at random, the earlier outputs replaced by name.
const std::string Input = "TITLE\n Hendricks-Teller\nINSTRUMENTAL\n RADIATION NEUTRON\n WAVELENGTH 1.5406\n"
                          " PSEUDO-VOIGT 0.01 -0.01 0.01 0.5 10000 10000\n 0 0 0 0 0 0\n"
                          "STRUCTURAL\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM -1\n NLAYERS 2\n LWIDTH INFINITE\n"
                          "LAYER 1\n LSYM NONE\n ATOM Ni 1 0 0 0 0.0 1.0\n 0 0 0 0 0\nLAYER 2 = 1\n"
                          "STACKING\n RECURSIVE\n INFINITE\n"
                          "TRANSITIONS\n LT 1/2 1/3 2/3 1\n 0 0 0 0\n LT 1/2 2/3 1/3 1\n 0 0 0 0\n"
                          " LT 1/2 1/3 2/3 1\n 0 0 0 0\n LT 1/2 2/3 1/3 1\n 0 0 0 0\n"
                          "CALCULATION\n REPLACE_FILES\n SIMULATION\n POWDER 20 24 0.5\n";

std::string Replaced(const std::string& from, const std::string& to)
{
    std::string text = Input;
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(LayerfitDamagedInput, ValuesThatAreNoNumberAreRefusedWithTheirLine)
{
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"atom_nan", {{"x.lfit", Replaced("ATOM Ni 1 0 0 0 0.0 1.0", "ATOM Ni 1 0 0 NaN 0.0 1.0")}}, {"x.lfit"},
         "ERROR: line 16 holds a value that is not a finite number: NaN"},
        {"cell_infinity", {{"x.lfit", Replaced("CELL 2.5 2.5 2.05 120", "CELL 2.5 Infinity 2.05 120")}}, {"x.lfit"},
         "ERROR: line 9 holds a value that is not a finite number: Infinity"},
        {"wavelength_too_large", {{"x.lfit", Replaced("WAVELENGTH 1.5406", "WAVELENGTH 1e39")}}, {"x.lfit"},
         "ERROR: line 5 holds a value that is not a finite number: 1e39"},
        {"occupancy_repeat_count", {{"x.lfit", Replaced("0 0 0 0.0 1.0", "0 0 0 0.0 1*-inf")}}, {"x.lfit"},
         "ERROR: line 16 holds a value that is not a finite number: -inf"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_LAYERFIT, c, {{"x.out", "good listing\n"}, {"x.dat", "good pattern\n"}}, "\n",
                                        {{"BREMTOK", BREMTOK_SUITE}});
}

}  // namespace
