// Phasemill writes the values its structure file gives: a Biso or Uiso of 0 is the file's, and
// only an atom the file gives none takes Biso 1.0, named on the console. Damaged CIF, SHX and kvf
// files the readers took in silence are refused by their line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/damaged_input.h"
#include "common/text_edits.h"

namespace {

const std::string Ceria_Head = "data_ceria\n_cell_length_a 5.411\n_cell_length_b 5.411\n_cell_length_c 5.411\n"
                               "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                               "_symmetry_space_group_name_H-M 'F m -3 m'\nloop_\n_atom_site_label\n"
                               "_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";

// pcr is blank when the run left no control file, which the refusal cases rely on.
struct Phasemill_Run {
    bremtok_test::Process_Result r;
    std::string pcr;
};

// Names are relative and the child runs in the current directory, so the caller makes its Work_Dir
// first and keeps it alive during the call.
Phasemill_Run Phasemill(const std::string& file, const std::string& text)
{
    bremtok_test::Write_File(file, text);
    std::string argument = file;
    // Only a CIF is passed by its own name; SHX and kvf files go through the one-line list c.buf.
    if (!file.ends_with(".cif")) {
        bremtok_test::Write_File("c.buf", file + "\n");
        argument = "c.buf";
    }
    Phasemill_Run run{bremtok_test::Run_Process_Limited({BREMTOK_PHASEMILL, argument},
                                               {std::filesystem::current_path().string(), "", {}}),
            ""};
    // The control file is named after the argument, not the structure file: u.cif gives u.pcr, but
    // z.kvf, run through c.buf, gives c.pcr.
    const std::string pcr = argument.substr(0, argument.rfind('.')) + ".pcr";
    if (std::filesystem::exists(pcr)) run.pcr = bremtok_test::Read_File(pcr);
    return run;
}

// The Biso written on the atom line of the label.
double Biso_Of(const std::string& pcr, const std::string& label)
{
    std::istringstream in(pcr);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, type;
        double x = 0, y = 0, z = 0, b = -99;
        // Reading stops at the first word that does not fit, so a line without a label, a type and
        // four numbers is passed over. The first line that fits and carries the label wins.
        if (words >> first >> type >> x >> y >> z >> b && first == label) return b;
    }
    // No case expects -99, so an atom missing from the control file fails the comparison.
    return -99;
}

TEST(PhasemillFileValues, ABisoOfZeroIsWrittenAndOnlyAMissingOneTakesTheDefault)
{
    // One directory serves all cases. The two kvf cases share c.buf and c.pcr; a c.pcr left from
    // the first would show 0 where the second expects 1.0.
    bremtok_test::Work_Dir dir("phasemill_file_values_biso");
    struct Case {
        std::string name, file, text;
        double ce, o;           // Biso written
        std::string defaulted;  // the atoms named as taking the default, blank when none
    };
    const std::string u_head = Ceria_Head + "_atom_site_U_iso_or_equiv\n";
    const std::string b_head = Ceria_Head + "_atom_site_B_iso_or_equiv\n";
    const std::string kvf = "Cell 5.411 5.411 5.411 90 90 90\nSpgr F m -3 m\n";
    // A displacement can be given as zero, given as "?" or have no column at all; only the last
    // two take the default. On a kvf atom line the Biso is the word after z, so the fourth 0 of
    // Ce1 is a given value.
    const std::vector<Case> cases = {
        {"cif_uiso_of_zero", "u.cif", u_head + "Ce1 Ce 0 0 0 0\nO1 O 0.25 0.25 0.25 0.0\n", 0.0, 0.0, ""},
        {"cif_biso_of_zero", "b.cif", b_head + "Ce1 Ce 0 0 0 0.00\nO1 O 0.25 0.25 0.25 0.5\n", 0.0, 0.5, ""},
        {"cif_uiso_unknown", "q.cif", u_head + "Ce1 Ce 0 0 0 ?\nO1 O 0.25 0.25 0.25 0\n", 1.0, 0.0, "Ce1"},
        {"cif_without_displacements", "n.cif", Ceria_Head + "Ce1 Ce 0 0 0\nO1 O 0.25 0.25 0.25\n", 1.0, 1.0,
         "Ce1, O1"},
        {"kvf_biso_of_zero", "z.kvf", kvf + "Atom Ce1 Ce 0 0 0 0\nAtom O1 O 0.25 0.25 0.25 0.0\n", 0.0, 0.0, ""},
        {"kvf_without_biso", "m.kvf", kvf + "Atom Ce1 Ce 0 0 0\nAtom O1 O 0.25 0.25 0.25\n", 1.0, 1.0, "Ce1, O1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Phasemill_Run run = Phasemill(c.file, c.text);
        // The checks below need a control file, so a failed run ends the test here.
        ASSERT_EQ(run.r.status, 0) << run.r.out;
        EXPECT_DOUBLE_EQ(Biso_Of(run.pcr, "Ce1"), c.ce) << run.pcr;
        EXPECT_DOUBLE_EQ(Biso_Of(run.pcr, "O1"), c.o) << run.pcr;
        // Searched without atom names, so a default taken for any atom shows up where none is
        // expected.
        const std::size_t note = run.r.out.find("Biso 1.0 taken for ");
        if (c.defaulted.empty()) {
            EXPECT_EQ(note, std::string::npos) << run.r.out;
        } else {
            // The atoms stand in file order, followed by the structure file even when a list was
            // the argument: "Biso 1.0 taken for Ce1, O1: m.kvf".
            EXPECT_NE(run.r.out.find("Biso 1.0 taken for " + c.defaulted + ": " + c.file), std::string::npos)
                << run.r.out;
        }
    }
}

TEST(PhasemillFileValues, FilesTheReadersTookInSilenceAreRefusedByTheirLine)
{
    const std::string shx = "TITL t\nCELL 1.54056 5.411 5.411 5.411 90 90 90\nLATT 4\nSYMM -X,-Y,Z\nSYMM -X,Y,-Z\n"
                            "SYMM Z,X,Y\nSYMM Y,X,-Z\nSFAC CE O\nUNIT 4 8\nFVAR 1.0\n";
    const std::string kvf = "Cell 5.411 5.411 5.411 90 90 90\nSpgr F m -3 m\nAtom Ce1 Ce 0 0 0 0.4 1\n";
    const std::string u_head = Ceria_Head + "_atom_site_U_iso_or_equiv\n";
    struct Case {
        std::string name, file, text, message;
    };
    // Texts without a final line end stand for files cut short, such as b.ins, which stops after
    // the z of O1.
    const std::vector<Case> cases = {
        {"shx_atom_without_occupancy", "a.ins", shx + "CE1 1 0 0 0\nO1 2 0.25 0.25 0.25 10.0833 0.01\nEND\n",
         "Line 11 of the SHX file: atom CE1 is cut: it gives no occupancy"},
        {"shx_last_atom_cut_after_z", "b.ins", shx + "CE1 1 0 0 0 10.0208 0.01\nO1 2 0.25 0.25 0.2",
         "Line 12 of the SHX file: atom O1 is cut: it gives no occupancy"},
        {"shx_lone_label_last", "c.ins", shx + "CE1 1 0 0 0 10.0208 0.01\nO1 2 0.25 0.25 0.25 10.0833 0.01\nH2O\n",
         "Line 13 of the SHX file: H2O stands alone"},
        {"shx_cell_nan", "d.ins", "TITL t\nCELL 0.71073 NaN 5.411 5.411 90 90 90\nSFAC CE\nCE1 1 0 0 0 11 0.01\n",
         "Line 2 of the SHX file: CELL the a NaN is not a number"},
        {"cif_cell_length_unknown", "e.cif",
         bremtok_test::Edited(u_head, {{"_cell_length_a 5.411", "_cell_length_a ?"}}) + "Ce1 Ce 0 0 0 0.01\n",
         "Line 2 of the CIF file: _cell_length_a gives no value"},
        {"cif_cut_in_atom_loop_header", "f.cif", Ceria_Head + "_atom_site_U_is",
         "Line 15 of the CIF file ends with _atom_site_U_is: no value follows it, the file is cut"},
        {"cif_atom_loop_of_names_only", "o.cif", Ceria_Head + "loop_\n_atom_type_symbol\nCe\n",
         "Line 14: the loop of _atom_site_label ends with its names: it gives no atom"},
        {"cif_coordinate_unknown", "g.cif", u_head + "Ce1 Ce 0 ? 0 0.01\n",
         "g.cif, line 16, _atom_site_fract_y of atom Ce1: \"?\" gives no value"},
        {"kvf_word_in_biso", "h.kvf", kvf + "Atom O1 O 0.25 0.25 0.25 x 1\n", "h.kvf, line 4, item 7 (Biso): \"x\" is not a number"},
        {"kvf_word_in_occupancy", "i.kvf", kvf + "Atom O1 O 0.25 0.25 0.25 0.5 half\n",
         "i.kvf, line 4, item 8 (Occ): \"half\" is not a number"},
        {"kvf_letter_for_a_digit", "j.kvf", kvf + "Atom O1 O 0.25 0.25 0.25 0.5 O.60\n",
         "j.kvf, line 4, item 8 (Occ): \"O.60\" is not a number"},
        {"kvf_two_points", "k.kvf", kvf + "Atom O1 O 0.25 0.25 0.25 .6.0 1\n",
         "k.kvf, line 4, item 7 (Biso): \".6.0\" is not a number"},
        {"kvf_cell_nan", "l.kvf", "Cell NaN 5.411 5.411 90 90 90\nSpgr F m -3 m\nAtom Ce1 Ce 0 0 0 0.4 1\n",
         "Bad Cell Parameters... => l.kvf, line 1, item 2 (a): \"NaN\" is not a finite number"},
        {"kvf_cell_cut", "m.kvf", "Spgr F m -3 m\nAtom Ce1 Ce 0 0 0 0.4 1\nCell 5.411 5.411 5.4",
         "Bad Cell Parameters... => m.kvf, line 3: \"Cell 5.411 5.411 5.4\" ends before item 5 (alpha)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case: the SHX and kvf cases all map to c.pcr, and one left by
        // another case would be read as this run's output.
        bremtok_test::Work_Dir dir("phasemill_file_values_" + c.name);
        const Phasemill_Run run = Phasemill(c.file, c.text);
        EXPECT_EQ(run.r.status, 1) << run.r.out;
        EXPECT_NE(run.r.out.find(c.message), std::string::npos) << run.r.out;
        EXPECT_NE(run.r.out.find(c.file), std::string::npos) << run.r.out;
        EXPECT_EQ(run.pcr, "");
    }
}

// SHELXD's instructions are no atoms: the file's two atoms are read.
TEST(PhasemillFileValues, InstructionsOfASubstructureSearchAreNoAtoms)
{
    bremtok_test::Work_Dir dir("phasemill_file_values_shelxd");
    // FIND, MIND and NTRY are words followed by numbers, much like an atom line, so one taken for
    // an atom would upset the count of 2. The file gives no group symbol: F m -3 m has to come
    // from LATT and the SYMM operators.
    const Phasemill_Run run = Phasemill("s.ins", "TITL t\nCELL 1.54056 5.411 5.411 5.411 90 90 90\nLATT 4\nSYMM -X,-Y,Z\n"
                                       "SYMM -X,Y,-Z\nSYMM Z,X,Y\nSYMM Y,X,-Z\nSFAC CE O\nUNIT 4 8\nFVAR 1.0\nPATS\n"
                                       "FIND 4\nMIND -3.5 2.2\nNTRY 100\nCE1 1 0 0 0 10.0208 0.01\n"
                                       "O1 2 0.25 0.25 0.25 10.0833 0.01\nEND\n");
    ASSERT_EQ(run.r.status, 0) << run.r.out;
    EXPECT_NE(run.r.out.find("space group F m -3 m, 2 atoms"), std::string::npos) << run.r.out;
}

}  // namespace
