// Phasemill on structure files whose numbers are damaged or whose cell is none or not their
// group's: each ends 1 naming the file, the line and the reason, and writes no control file,
// where it dropped an atom in silence, took a lattice or a cell the file does not give, or wrote
// a unit cell for one of no volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"
#include "phasemill/phasemill_files.h"

namespace {

using bremtok_test::Damaged_Case;
using bremtok_test::Edited;
using bremtok_test::Rutile_Cif;

// Rutile on its group's operators (P 42/m n m from three generators and the inversion).
const std::string Rutile_Ins = "TITL rutile\nCELL 1.54056 4.5937 4.5937 2.9587 90 90 90\nZERR 2 0 0 0 0 0 0\nLATT 1\n"
                               "SYMM -X,-Y,Z\nSYMM 1/2-Y,1/2+X,1/2+Z\nSYMM 1/2-X,1/2+Y,1/2-Z\nSFAC Ti O\nUNIT 2 4\nFVAR 1.0\n"
                               "Ti1 1 0.0 0.0 0.0 10.125 0.006\nO1 2 0.30479 0.30479 0.0 10.25 0.006\nHKLF 4\nEND\n";
const std::string Rutile_Kvf = "TITLE rutile\nCELL 4.5937 4.5937 2.9587 90 90 90\nSPGR P 42/m n m\n"
                               "ATOM Ti1 Ti 0 0 0 0.5 0.125\nATOM O1 O 0.30479 0.30479 0 0.5 0.25\n";

const std::vector<std::pair<std::string, std::string>> Earlier = {{"r.pcr", "good control file\n"}};

// The file in a list r.buf, the list being what Phasemill takes for a file that is no CIF.
Damaged_Case Listed(const std::string& name, const std::string& file, const std::string& text, const std::string& message)
{
    return {name, {{file, text}, {"r.buf", file + "\n"}}, {"r.buf"}, message};
}

// The same runs on the undamaged files write their control file.
TEST(PhasemillDamagedNumbers, TheUndamagedFilesMakeAControlFile)
{
    for (const auto& [file, text] : std::vector<std::pair<std::string, std::string>>{
             {"r.ins", Rutile_Ins}, {"r.cif", Rutile_Cif}, {"r.kvf", Rutile_Kvf}}) {
        SCOPED_TRACE(file);
        bremtok_test::Work_Dir dir("phasemill_undamaged_" + file.substr(2));
        bremtok_test::Write_File(file, text);
        bremtok_test::Write_File("r.buf", file + "\n");
        const auto p = bremtok_test::Run_Phasemill({"r.buf"});
        EXPECT_EQ(p.status, 0) << p.out;
        EXPECT_NE(bremtok_test::Read_File("r.pcr").find("P 42/m n m"), std::string::npos) << p.out;
    }
}

TEST(PhasemillDamagedNumbers, ShxAtomsAndLatticesThatDoNotRead)
{
    const auto ins = [](const std::string& from, const std::string& to) { return Edited(Rutile_Ins, {{from, to}}); };
    const std::string o1 = "O1 2 0.30479 0.30479 0.0 10.25 0.006";
    const std::vector<Damaged_Case> cases = {
        Listed("occupancy_nan", "r.ins", ins("10.25", "NaN"),
               "r.ins, line 12, item 6 (sof): \"NaN\" is not a finite number"),
        Listed("coordinate_nan", "r.ins", ins("0.30479 0.30479 0.0", "0.30479 NaN 0.0"),
               "r.ins, line 12, item 4 (y): \"NaN\" is not a finite number"),
        Listed("u_nan", "r.ins", ins("10.25 0.006", "10.25 NaN"),
               "r.ins, line 12, item 7 (Uiso): \"NaN\" is not a finite number"),
        Listed("coordinate_beyond_single_precision", "r.ins", ins("0.30479 0.30479 0.0", "1e308 0.30479 0.0"),
               "r.ins, line 12, item 3 (x): \"1e308\" is past the range of a real"),
        Listed("unknown_sfac", "r.ins", ins(o1, "O1 9 0.30479 0.30479 0.0 10.25 0.006"),
               "r.ins, line 12, item 2 (sfac): \"9\" names no entry of the SFAC line"),
        Listed("cut_line", "r.ins", ins(o1, "O1 2 0.30101"),
               "r.ins, line 12: \"O1 2 0.30101\" ends before item 4 (y)"),
        Listed("file_cut_in_an_atom", "r.ins", Rutile_Ins.substr(0, Rutile_Ins.find(o1) + 14),
               "The file r.ins ends inside its line 12, \"O1 2 0.30479 0\", which has no line end: the file was cut"),
        Listed("file_cut_before_the_u_values", "r.ins",
               Rutile_Ins.substr(0, Rutile_Ins.find(o1)) + "O1 2 0.30479 0.30479 0.0 10.25 0.006 0.006 =\n",
               "r.ins, line 12, item 9: \"=\" continues the line past the end of the file"),
        Listed("occupancy_on_no_variable", "r.ins", ins("10.25", "3e29"),
               "r.ins, line 12, item 6 (sof): \"3e29\" refers to a free variable no FVAR line gives"),
        Listed("latt_0", "r.ins", ins("LATT 1", "LATT 0"),
               "r.ins, line 4, item 2 (latt): \"0\" is outside its range 1 to 7 or -1 to -7"),
        Listed("latt_e333", "r.ins", ins("LATT 1", "LATT E333"),
               "r.ins, line 4, item 2 (latt): \"E333\" is not a number"),
        Listed("latt_9", "r.ins", ins("LATT 1", "LATT 9"),
               "r.ins, line 4, item 2 (latt): \"9\" is outside its range 1 to 7 or -1 to -7"),
        Listed("latt_x", "r.ins", ins("LATT 1", "LATT x"),
               "r.ins, line 4, item 2 (latt): \"x\" is not a number"),
        Listed("latt_1e30", "r.ins", ins("LATT 1", "LATT 1e30"),
               "r.ins, line 4, item 2 (latt): \"1e30\" is not a whole number"),
    };
    for (const auto& c : cases) bremtok_test::Check_Damaged_Run(BREMTOK_PHASEMILL, c, Earlier);
}

// A cell of no volume or one its group's operators do not keep, from each reader.
TEST(PhasemillDamagedNumbers, CellsThatAreNoneOrNotTheGroups)
{
    const auto kvf = [](const std::string& cell) { return Edited(Rutile_Kvf, {{"CELL 4.5937 4.5937 2.9587 90 90 90", cell}}); };
    const std::string none = " is no unit cell: a length <= 0, an angle outside (0, 180) or no volume (file r.kvf)";
    const std::string cubic_cif = Edited(Rutile_Cif, {{"'P 42/m n m'", "'F m -3 m'"}, {"_cell_length_c 2.9587", "_cell_length_c 4.6"},
                                                      {"_cell_length_b 4.5937", "_cell_length_b 4.7"}});
    const std::string hexagonal_ins = "TITL hex\nCELL 1.54 5 5 7 90 90 90\nLATT 1\nSYMM -Y,X-Y,Z\nSYMM -X,-Y,Z\nSFAC C\nFVAR 1.0\n"
                                      "C1 1 0.1 0.2 0.3 11 0.01\nEND\n";
    const std::vector<Damaged_Case> cases = {
        // A length not above 0 or an angle not between 0 and 180 is outside its item's range.
        Listed("a_zero", "r.kvf", kvf("CELL 0 4.5937 2.9587 90 90 90"), "r.kvf, line 2, item 2 (a): \"0\" is outside its range above 0 and below 10^5"),
        Listed("a_negative", "r.kvf", kvf("CELL -5 4.5937 2.9587 90 90 90"), "r.kvf, line 2, item 2 (a): \"-5\" is outside its range above 0 and below 10^5"),
        Listed("alpha_200", "r.kvf", kvf("CELL 4.5937 4.5937 2.9587 200 90 90"), "r.kvf, line 2, item 5 (alpha): \"200\" is outside its range between 0 and 180"),
        Listed("angles_of_no_volume", "r.kvf", kvf("CELL 4.5937 4.5937 4.5937 120 120 120"),
               " => The cell 4.5937 4.5937 4.5937 120.000 120.000 120.000" + none),
        Listed("kvf_b_not_a", "r.kvf", kvf("CELL 5 6 2.9587 90 90 90"),
               " => The cell 5.0000 6.0000 2.9587 90.000 90.000 90.000 breaks the metric of P 42/m n m (a off by 0.5227 A) (file r.kvf)"),
        {"cif_b_not_a", {{"r.cif", Edited(Rutile_Cif, {{"_cell_length_b 4.5937", "_cell_length_b 6"}})}}, {"r.cif"},
         " => The cell 4.5937 6.0000 2.9587 90.000 90.000 90.000 breaks the metric of P 42/m n m (a off by 0.7496 A) (file r.cif)"},
        {"cif_cubic_of_three_edges", {{"r.cif", cubic_cif}}, {"r.cif"},
         " => The cell 4.5937 4.7000 4.6000 90.000 90.000 90.000 breaks the metric of F m -3 m (b off by 0.0685 A) (file r.cif)"},
        Listed("shx_hexagonal_at_90", "r.ins", hexagonal_ins,
               " => The cell 5.0000 5.0000 7.0000 90.000 90.000 90.000 breaks the metric of P 6/m (gamma off by 30.000 degrees) (file r.ins)"),
    };
    for (const auto& c : cases) bremtok_test::Check_Damaged_Run(BREMTOK_PHASEMILL, c, Earlier);
}

// A CIF atom row cut short as the last row loses no atom in silence.
TEST(PhasemillDamagedNumbers, ACifRowCutShort)
{
    const Damaged_Case c{"cif_row_cut", {{"r.cif", Edited(Rutile_Cif, {{"O1 O 0.30479 0.30479 0 1 0.006", "O1 O 0.000000"}})}},
                         {"r.cif"},
                         "r.cif, line 18: \"O1 O 0.000000\" ends before item 4 (_atom_site_fract_y)"};
    bremtok_test::Check_Damaged_Run(BREMTOK_PHASEMILL, c, Earlier);
}

}  // namespace
