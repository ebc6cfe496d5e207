// Heatwalk on damaged copies of a job: a repeated atom line, which every move of the search
// would count again in its neighbour lists, ends the run at once with status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "optimiser/optimiser_files.h"

namespace {

const std::string Job_Lines = "opti dis-restr 1 bond-valence 2 anti_bump 1\ndamin Ti Ti 3.0 6\ndfix 1.95 0.02 Ti O\n"
                              "vary xyz\n" + optimiser_test::Sim_Ann;
const std::string O_Line = "ATOM  O      O     0.30479   0.30479   0.00000  0.500 0.250000  0.0  -2.0\n";

TEST(HeatwalkDamagedInput, RepeatedAtomsAreRefused)
{
    const std::string rutile = optimiser_test::Rutile;
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"line_twice", {{"rut.kvf", rutile + O_Line + Job_Lines}}, {"rut"}, " => The ATOM line 6 repeats the atom of line 5"},
        {"line_many_times", {{"rut.kvf", rutile + O_Line + O_Line + O_Line + O_Line + Job_Lines}}, {"rut"},
         " => The ATOM line 6 repeats the atom of line 5"},
        {"label_elsewhere",
         {{"rut.kvf", rutile + "ATOM  O      O     0.10000   0.20000   0.00000  0.500 0.250000  0.0  -2.0\n" + Job_Lines}},
         {"rut"}, " => The ATOM line 6 repeats the atom of line 5"},
        {"site_under_another_label",
         {{"rut.kvf", rutile + "ATOM  O2     O     0.30479   0.30479   0.00000  0.500 0.250000  0.0  -2.0\n" + Job_Lines}},
         {"rut"}, " => The ATOM line 6 repeats the atom of line 5"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_HEATWALK, c, {{"rut.out", "good listing\n"}, {"rut_sol.kvf", "good\n"}});
}

}  // namespace
