// Linkval on damaged copies of its inputs: a repeated atom line (which multiplies every
// neighbour list, and the angles and restraints with it) and a CIF value that no float holds
// end the run at once with status 1, the earlier results left as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"
#include "linkval/linkval_process.h"

namespace {

std::string Edit(const std::string& text, const std::string& from, const std::string& to)
{
    return bremtok_test::Edited(text, {{from, to}});
}

const std::string Rutile_Cif = "data_rutile\n_cell_length_a 4.5937\n_cell_length_b 4.5937\n_cell_length_c 2.9587\n"
                               "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                               "_symmetry_space_group_name_H-M 'P 42/m n m'\nloop_\n_atom_site_label\n"
                               "_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                               "_atom_site_U_iso_or_equiv\nTi1 Ti4+ 0 0 0 0.006\nO1 O2- 0.30479 0.30479 0 0.006\n";


TEST(LinkvalDamagedInput, RepeatedAtomsAndValuesThatAreNoNumberAreRefused)
{
    // Garnet's oxygen, on a general position, written fifty times, with angles asked for.
    std::string garnet = linkval_test::Fixture("garnet.kvf");
    const std::string o1 = garnet.substr(garnet.find("ATOM  O1"));
    for (int k = 0; k < 50; ++k) garnet += o1;
    garnet += "DMAX 3.2 15\nDISTAN\nRESTR\nVDIST\n";
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"repeated_atom", {{"x.kvf", garnet}}, {"x"}, " => The ATOM line 10 repeats the atom of line 9"},
        {"cell_nan", {{"x.cif", Edit(Rutile_Cif, "_cell_length_b 4.5937", "_cell_length_b nan")}}, {"x"},
         "x.cif, line 3, _cell_length_b: \"nan\" is not a finite number"},
        {"cell_too_large", {{"x.cif", Edit(Rutile_Cif, "_cell_length_c 2.9587", "_cell_length_c 1e39")}}, {"x"},
         "x.cif, line 4, _cell_length_c: \"1e39\" is outside its range above 0 and below 10^5"},
        {"coordinate_minus_infinity", {{"x.cif", Edit(Rutile_Cif, "0.30479 0.30479 0 ", "0.30479 0.30479 -Infinity ")}},
         {"x"}, "x.cif, line 17, _atom_site_fract_z of atom O1: \"-Infinity\" is not a finite number"},
        {"uiso_nan_with_deviation", {{"x.cif", Edit(Rutile_Cif, "0 0 0 0.006", "0 0 0 NaN(3)")}}, {"x"},
         "x.cif, line 16, _atom_site_u_iso_or_equiv of atom Ti1: \"NaN(3)\" is not a finite number"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_LINKVAL, c,
                                        {{"x.bvs", "good listing\n"}, {"x_gen.cif", "good cif\n"}, {"KVF_file.kvf", "good kvf\n"}});
}

// A file that cannot be read says why, not that it is missing; more atoms than the neighbour
// table can ever hold are refused with their number before the reader keeps them.
TEST(LinkvalDamagedInput, UnreadableFilesAndListsBeyondTheNeighbourTable)
{
    std::string many = linkval_test::Fixture("garnet.kvf");
    for (int k = 0; k < 5000; ++k)
        many += "ATOM  X" + std::to_string(k) + "  O  " + std::to_string(0.0001 * k) + " 0.1 0.2 0.5 1.0 0.0 -2.0\n";
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"kvf_a_directory", {{"x.kvf", bremtok_test::As_Directory}}, {"x"}, "x.kvf is a directory, not a file"},
        {"kvf_fails_on_read", {{"x.kvf", bremtok_test::Failing_On_Read}}, {"x"},
         "The file x.kvf cannot be read (Input/output error)"},
        {"cif_fails_on_read", {{"x.cif", bremtok_test::Failing_On_Read}}, {"x"},
         "The file x.cif cannot be read (Input/output error)"},
        {"more_atoms_than_the_table_holds", {{"x.kvf", many}}, {"x"},
         "The file gives 5004 atoms: more than the 4096 this program can use"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_LINKVAL, c, {{"x.bvs", "good listing\n"}, {"x_gen.cif", "good cif\n"}});
}

}  // namespace
