// Heatwalk on damaged copies of a job, the cases the one damage table does not hold: a repeated
// atom line, which every move of the search would count again in its neighbour lists, a file that
// cannot be read or holds no observation, a word among the BVS_RESTR flags and a negative step end
// the run at once with status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"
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


// An observation file or job that cannot be read refuses the run with the file and the reason (a
// value that is no number is the one damage table's, fuzz/optimiser_observed_reflections.cpp).
TEST(HeatwalkDamagedInput, ObservationsThatCannotBeReadAreRefusedWithTheirLine)
{
    using bremtok_test::As_Directory;
    using bremtok_test::Failing_On_Read;
    const std::string job = optimiser_test::Rutile + "opti fobs-fcal 1\nHKL-OBS rut.hkl\nvary x_O 0.2 0.4 0.01\n" +
                            optimiser_test::Sim_Ann;
    const std::vector<bremtok_test::Damaged_Case> cases = {
        // An empty file is no set of observations: said with its name, not as a sum of zero.
        {"hkl_empty", {{"rut.kvf", job}, {"rut.hkl", ""}}, {"rut"}, " No observation in the file rut.hkl: it is empty"},
        {"hkl_is_a_directory", {{"rut.kvf", job}, {"rut.hkl", As_Directory}}, {"rut"}, "rut.hkl is a directory, not a file"},
        {"hkl_fails_on_read", {{"rut.kvf", job}, {"rut.hkl", Failing_On_Read}}, {"rut"},
         "The file rut.hkl cannot be read (Input/output error)"},
        {"job_is_a_directory", {{"rut.kvf", As_Directory}}, {"rut"}, "rut.kvf is a directory, not a file"},
        {"job_fails_on_read", {{"rut.kvf", Failing_On_Read}}, {"rut"}, "The file rut.kvf cannot be read (Input/output error)"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_HEATWALK, c, {{"rut.out", "good listing\n"}, {"rut_sol.kvf", "good\n"}});
}

// A cell of no volume, an angle outside (0, 180), a cell that breaks the group's metric, a
// displacement and a temperature that are no number end the run before any annealing, naming the
// file; the search no longer anneals on a cell of volume 0, takes a Biso NaN as 0 or runs at "Temp: NaN".
TEST(HeatwalkDamagedInput, CellsAndNumbersThatAreNoneAreRefused)
{
    const std::string job = optimiser_test::Rutile + Job_Lines;
    const auto with = [&](const std::string& from, const std::string& to) {
        return std::vector<std::pair<std::string, std::string>>{{"rut.kvf", bremtok_test::Edited(job, {{from, to}})}};
    };
    const std::string cell = "CELL 4.59370 4.59370 2.95870 90.00000 90.00000 90.00000";
    const std::string no_cell = "is no unit cell: a length <= 0, an angle outside (0, 180) or no volume (file rut.kvf)";
    const std::vector<bremtok_test::Damaged_Case> cases = {
        // A length not above 0 or an angle not between 0 and 180 is outside its item's range.
        {"a_negative", with(cell, "CELL -5 4.59370 2.95870 90 90 90"), {"rut"},
         "rut.kvf, line 2, item 2 (a): \"-5\" is outside its range above 0 and below 10^5"},
        {"a_zero", with(cell, "CELL 0 4.59370 2.95870 90 90 90"), {"rut"},
         "rut.kvf, line 2, item 2 (a): \"0\" is outside its range above 0 and below 10^5"},
        {"alpha_200", with(cell, "CELL 4.59370 4.59370 2.95870 200 90 90"), {"rut"},
         "rut.kvf, line 2, item 5 (alpha): \"200\" is outside its range between 0 and 180"},
        {"alpha_beyond_any_angle", with(cell, "CELL 4.59370 4.59370 2.95870 2147483648 90 90"), {"rut"},
         "rut.kvf, line 2, item 5 (alpha): \"2147483648\" is outside its range between 0 and 180"},
        {"angles_of_no_volume", with(cell, "CELL 4.59370 4.59370 2.95870 120 120 120"), {"rut"},
         " => The cell 4.5937 4.5937 2.9587 120.000 120.000 120.000 " + no_cell},
        {"b_not_a", with(cell, "CELL 4.59370 5.5 2.95870 90 90 90"), {"rut"},
         " => The cell 4.5937 5.5000 2.9587 90.000 90.000 90.000 breaks the metric of P 42/m n m (a off by 0.4735 A) (file rut.kvf)"},
        {"biso_nan", with("0.00000  0.500 0.125000", "0.00000  NaN 0.125000"), {"rut"},
         "rut.kvf, line 4, item 7 (Biso): \"NaN\" is not a finite number"},
        {"biso_inf", with("0.00000  0.500 0.125000", "0.00000  Inf 0.125000"), {"rut"},
         "rut.kvf, line 4, item 7 (Biso): \"Inf\" is not a finite number"},
        {"sigma_inf", with("0.30479   0.30479", "0.30479(Inf)   0.30479"), {"rut"},
         "rut.kvf, line 5, item 4 (x): \"0.30479(Inf)\" is not a number"},
        {"temperature_nan", with("TEMPARM 1.0 0.8 5", "TEMPARM NaN 0.8 5"), {"rut"},
         "rut.kvf, line 11, item 1 (initial temperature): \"NaN\" is not a finite number"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_HEATWALK, c, {{"rut.out", "good listing\n"}, {"rut_sol.kvf", "good\n"}});
}

// A word where Heatwalk's own keywords or an atom's Biso take a number was read as 0, or the
// flags were dropped: each is refused with its line as written.
TEST(HeatwalkDamagedInput, WordsWhereNumbersStandAreRefusedWithTheirLine)
{
    const std::string bvs = optimiser_test::Rutile + "opti bond-valence 1\nvary xyz\n" + optimiser_test::Sim_Ann;
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"bvs_flags_a_word", {{"rut.kvf", bvs + "BVS_RESTR 1 x\n"}}, {"rut"},
         "The BVS_RESTR line does not read: rut.kvf, line 13, item 2 (flag of an atom): \"x\" is not a number"},
        {"bvs_flag_left_out", {{"rut.kvf", bvs + "BVS_RESTR 1\n"}}, {"rut"},
         "The BVS_RESTR line does not read: rut.kvf, line 13: \"1\" ends before item 2 (flag of an atom)"},
        // A step below 0 (or past any real's) was taken, and the job annealed on it.
        {"negative_step", {{"rut.kvf", optimiser_test::Rutile + "opti bond-valence 1\nvary xyz 0 1 -5 1\n" + optimiser_test::Sim_Ann}},
         {"rut"}, "rut.kvf, line 7: The step \"-5\" is outside its range 0 or above: \"vary xyz 0 1 -5 1\""},
        {"biso_a_word", {{"rut.kvf", bremtok_test::Edited(optimiser_test::Rutile + Job_Lines, {{"0.00000  0.500 0.125000", "0.00000  half 0.125000"}})}},
         {"rut"}, "rut.kvf, line 4, item 7 (Biso): \"half\" is not a number"},
        {"occupancy_two_points", {{"rut.kvf", bremtok_test::Edited(optimiser_test::Rutile + Job_Lines, {{"0.500 0.125000", "0.500 .1.25"}})}},
         {"rut"}, "rut.kvf, line 4, item 8 (Occ): \".1.25\" is not a number"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_HEATWALK, c, {{"rut.out", "good listing\n"}, {"rut_sol.kvf", "good\n"}});
}

}  // namespace
