// Phasemill on damaged copies of a CIF: a value no float holds (a NaN, an infinity, a number
// too large) is no missing phase. The CIF reader names its item or atom, and no control file
// is written: the one of an earlier run stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"
#include "phasemill/phasemill_files.h"

namespace {

std::string Edit(const std::string& from, const std::string& to)
{
    return bremtok_test::Edited(bremtok_test::Rutile_Cif, {{from, to}});
}

TEST(PhasemillDamagedInput, ValuesThatAreNoNumberEndTheRun)
{
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"cell_b_nan", {{"r.cif", Edit("_cell_length_b 4.5937", "_cell_length_b nan")}}, {"r.cif"},
         "r.cif, line 3, _cell_length_b: \"nan\" is not a finite number"},
        {"angle_infinity", {{"r.cif", Edit("_cell_angle_gamma 90", "_cell_angle_gamma Infinity")}}, {"r.cif"},
         "r.cif, line 7, _cell_angle_gamma: \"Infinity\" is not a finite number"},
        {"coordinate_minus_infinity", {{"r.cif", Edit("0.30479 0.30479 0 1", "0.30479 0.30479 -Infinity 1")}},
         {"r.cif"}, "r.cif, line 18, _atom_site_fract_z of atom O1: \"-Infinity\" is not a finite number"},
        {"coordinate_nan", {{"r.cif", Edit("Ti1 Ti 0 0 0", "Ti1 Ti NaN 0 0")}}, {"r.cif"},
         "r.cif, line 17, _atom_site_fract_x of atom Ti1: \"NaN\" is not a finite number"},
        {"occupancy_too_large", {{"r.cif", Edit("0.30479 0 1 ", "0.30479 0 1e39 ")}}, {"r.cif"},
         "r.cif, line 18, _atom_site_occupancy of atom O1: \"1e39\" is outside its range of size below 10^6"},
        // In a list, a damaged file ends the run as the missing one does.
        {"list", {{"r.cif", Edit("_cell_length_a 4.5937", "_cell_length_a -inf")}, {"two.buf", "missing.cif\nr.cif\n"}},
         {"two.buf"}, "r.cif, line 2, _cell_length_a: \"-inf\" is not a finite number"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_PHASEMILL, c, {{"r.pcr", "good control file\n"}, {"two.pcr", "good\n"}});
}

// A file that cannot be read says why; an atom list longer than a job holds is refused with its
// number before the reader keeps it.
TEST(PhasemillDamagedInput, UnreadableFilesAndListsBeyondTheJob)
{
    std::string many = bremtok_test::Rutile_Cif;
    for (int k = 0; k < 900; ++k) many += "O" + std::to_string(k + 2) + " O 0.1 0.2 " + std::to_string(0.001 * k) + " 1 0.006\n";
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"a_directory", {{"r.cif", bremtok_test::As_Directory}}, {"r.cif"}, " => ERROR: r.cif is a directory, not a file"},
        {"fails_on_read", {{"r.cif", bremtok_test::Failing_On_Read}}, {"r.cif"},
         " => ERROR: The file r.cif cannot be read (Input/output error)"},
        {"list_a_named_pipe", {{"p.buf", bremtok_test::As_Named_Pipe}}, {"p.buf"},
         " => p.buf is not a regular file\n"},
        {"more_atoms_than_a_job_holds", {{"r.cif", many}}, {"r.cif"},
         " => ERROR: The 902 atoms of r.cif do not fit into the 830 atom slots left"},
    };
    for (const auto& c : cases) bremtok_test::Check_Damaged_Run(BREMTOK_PHASEMILL, c, {{"r.pcr", "good control file\n"}});
}

}  // namespace
