// Atom lines: nuclear atoms with their codes, remarks and beta lines, the plausibility warnings,
// the reader chosen by the phase kind, the multiple-cell lines and the CONN symbols.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pcr_fragment.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_model.h"
#include "common/case_names.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Error_Lines;
using bremtok_test::Open_Pcr_Fragment;
using Lines = std::vector<std::string>;

// Feeds short control file texts to Read_Phase_Atoms and checks what it leaves in the global job
// model, the error lines, the console and the line counter. A test opens its text with
// Open_Pcr_Fragment, then sets the phase fields that steer the reading (Jbt, Nat, Jdi,
// Layer_Axis), then calls the reader, directly or through Read_Atoms. Parameters and codewords are
// looked up by atom row and slot: 1 to 3 for x, y, z, 4 for Biso, 5 for Occ, 13 to 18 for the
// betas. Error lists are compared whole, so a message left from an earlier case would fail the
// next one.
const std::string Atom_Header = "!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes\n";

void Read_Atoms(const std::string& fragment, int nat, int jbt = 0, int ph = 1)
{
    // The text is opened before the phase fields are set, and the other tests keep this order too.
    // The atom count goes in twice, as Nat of the phase and as the argument of the reader.
    Open_Pcr_Fragment("atoms.pcr", fragment);
    Job().Phases.Jbt(ph) = jbt;
    Job().Phases.Nat(ph) = nat;
    Read_Phase_Atoms(ph, nat);
}

// N_t = 2 on the second atom makes the reader expect two more lines, the six betas and their
// codewords. The first atom has N_t = 0 and stops after its code line.
TEST(AtomLines, NuclearAtomsWithCodesBetasAndRemark)
{
    Read_Atoms(Atom_Header +
                   "Al     AL     0.00000  0.00000  0.35218  0.25000   0.33333   0   0   0    0   # CONN al o+2 1.9\n"
                   "             0.00     0.00    11.00     21.00      0.00\n"
                   "O      O      0.30626  0.00000  0.25000  0.30000   0.50000   1   2   2    3\n"
                   "             31.00     0.00     0.00     41.00      0.00\n"
                   "! betas\n"
                   "  0.00100  0.00200  0.00300  0.00040  0.00050  0.00060\n"
                   "    51.00    61.00    71.00     0.00     0.00    -81.00\n",
               2);
    // The text after << is evaluated only when the assertion fails, so Error_Lines() is not
    // indexed while it is empty.
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Atoms& at = Job().Atoms;
    EXPECT_EQ(at.Atom(1), "Al");
    EXPECT_EQ(at.Typ(1), "AL");
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 3), 0.35218f);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 5), 0.33333f);
    // The code line has the order x, y, z, Biso, Occ, so its third item, 11.00, belongs to z in
    // slot 3 and its fourth, 21.00, to Biso in slot 4.
    EXPECT_EQ(at.Atom_Code(1, 3), 11.0f);
    EXPECT_EQ(at.Atom_Code(1, 4), 21.0f);
    // The symbols after CONN get the usual capitals and lose their charge but keep their width:
    // the three characters of o+2 become O and two blanks, so 1.9 stays in its column.
    EXPECT_EQ(at.Atom_Comment(1), "# CONN Al O   1.9");
    EXPECT_EQ(at.Atom_Comment(2), "");
    EXPECT_EQ(at.In(2), 1);
    EXPECT_EQ(at.Fin(2), 2);
    EXPECT_EQ(at.N_t(2), 2);
    EXPECT_EQ(at.Spc(2), 3);
    EXPECT_EQ(at.Atom_Code(2, 1), 31.0f);
    EXPECT_FLOAT_EQ(at.Atom_Par(2, 13), 0.001f);
    EXPECT_FLOAT_EQ(at.Atom_Par(2, 18), 0.0006f);
    EXPECT_EQ(at.Atom_Code(2, 13), 51.0f);
    EXPECT_EQ(at.Atom_Code(2, 18), -81.0f);
    // Comment lines count: the header, two lines for Al, two for O, the betas remark and two beta
    // lines make 8.
    EXPECT_EQ(Pcr_Line_Number(), 8);
    // Without Jdi = +-2 the multiple-cell transformation is the identity.
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Multicell_Matrix(1, 1, 1), 1.0f);
    EXPECT_EQ(p.Multicell_Matrix(1, 2, 1), 0.0f);
    EXPECT_EQ(p.Multicell_Origin(3, 1), 0.0f);
}

// An atom line and its code line hold every item: one that ends early is refused naming the
// item it ends before, never filled with zeros or from the next line.
TEST(AtomLines, ShortLinesAreRefusedAndRemarksKept)
{
    Read_Atoms(
        "Fe1 FE 0.1 0.2 0.3 0.5 1.0 0 0 0 0 # a remark\n"
        " 11 21 0 0 0\n"
        "Fe2 FE 0.1 0.2 0.3 0.5 1.0 0 0 3 0\n"
        " 0 0 0 0 0\n",
        2);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Atoms& at = Job().Atoms;
    EXPECT_EQ(at.Atom_Comment(1), "# a remark");
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 5), 1.0f);
    EXPECT_EQ(at.Atom_Code(1, 2), 21.0f);
    EXPECT_EQ(at.N_t(2), 3);  // no further line in a nuclear phase
    EXPECT_EQ(Pcr_Line_Number(), 4);

    const std::vector<std::pair<std::string, Lines>> cases = {
        {"Fe1 FE 0.1 0.2 0.3 0.5 1.0 # a short line\n 11 21 0 0 0\n",
         {" <file>, line 1: \"Fe1 FE 0.1 0.2 0.3 0.5 1.0\" ends before item 8 (In)",
          " => Please check your input file at line:      1 !"}},
        // X left out: the line is one item short, not read with y, z and Biso moved up.
        {"Fe1 FE 0.2 0.3 0.5 1.0 0 0 0 0\n 11 21 0 0 0\n",
         {" <file>, line 1: \"Fe1 FE 0.2 0.3 0.5 1.0 0 0 0 0\" ends before item 11 (Spc)",
          " => Please check your input file at line:      1 !"}},
        {"Fe1 FE 0.1 0.2 0.3 0.5 1.0 0 0 0 0\n 11 21\n",
         {" <file>, line 2: \"11 21\" ends before item 3 (Code_Z)", " => Please check your input file at line:      2 !"}},
    };
    for (const auto& [fragment, lines] : cases) {
        Read_Atoms(fragment, 1);
        EXPECT_EQ(Job().Error.Read_Error_Code, Pcr_Reader_Error) << fragment;
        EXPECT_EQ(Error_Lines(), lines) << fragment;
    }
}

// With Jbt = 2 the codewords of both code lines, 11 to 51 and 61 to 111, must leave 0 in all
// slots, while the values themselves, such as Biso 0.4, are kept.
TEST(AtomLines, ProfileMatchingAtomsAreNotRefined)
{
    Read_Atoms("Si SI 0.125 0.125 0.125 0.4 1.0 0 0 2 0\n 11 21 31 41 51\n 0 0 0 0 0 0\n 61 71 81 91 101 111\n", 1, 2);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    for (int s = 1; s <= NAT_P; ++s) EXPECT_EQ(Job().Atoms.Atom_Code(1, s), 0.0f) << s;
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 4), 0.4f);
}

TEST(AtomLines, NoAtomsReadNoLines)
{
    // A line number of 0 shows that no line was even asked for; trying to read the empty text
    // would have ended in an end-of-file error.
    Read_Atoms("", 0);
    EXPECT_EQ(Job().Error.Read_Error_Code, 0);
    EXPECT_EQ(Pcr_Line_Number(), 0);
}

// One atom and the warnings it must raise, in the order they are printed. An empty message list
// demands that nothing is printed.
struct Warning_Case {
    std::string values;  // x y z Biso Occ
    std::string betas;   // "" for no beta line
    int layer_axis;
    Lines messages;
};

class AtomWarnings : public ::testing::TestWithParam<Warning_Case> {};

TEST_P(AtomWarnings, Messages)
{
    const Warning_Case& c = GetParam();
    // N_t follows from the betas, 2 with them and 0 without, so the reader looks for the two extra
    // lines exactly when the text contains them.
    std::string fragment = "O1 O " + c.values + " 0 0 " + (c.betas.empty() ? "0" : "2") + " 0\n 0 0 0 0 0\n";
    if (!c.betas.empty()) fragment += c.betas + "\n 0 0 0 0 0 0\n";
    // The capture has to exist before the reading starts, or the warnings would go to the real
    // console and the comparison would see no text.
    bremtok_test::Console_Capture console;
    Open_Pcr_Fragment("warn.pcr", fragment);
    Job().Phases.Layer_Axis(1) = c.layer_axis;
    Job().Phases.Nat(1) = 1;
    Read_Phase_Atoms(1, 1);
    // The warnings leave the error code at 0: the atom is accepted in spite of them.
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    std::string expected;
    for (const std::string& m : c.messages) expected += " => " + m + "\n";
    EXPECT_EQ(console.text(), expected);
}

// The blanks after O1 belong to the message: the name is padded to six characters, and one more
// blank separates it from the next word.
const std::string Coordinate = " Warning!!, Fractional coordidate of atom O1     exceeds 1.2!";

// The first case sits exactly on the limits (1.2, -1.2, Biso -1.0, Occ 0, betas 0.5 and -0.5) and
// is silent, so the comparisons are strict. Coordinates and betas are judged by magnitude, with
// one message per offending value: 1.3 and -1.5 give two. Layer axis 3 silences the coordinate
// warnings but not those for Biso and occupation.
INSTANTIATE_TEST_SUITE_P(
    Limits, AtomWarnings,
    ::testing::Values(Warning_Case{"1.2 -1.2 0.0 -1.0 0.0", "0.5 -0.5 0 0 0 0.5", 0, {}},
                      Warning_Case{"1.2001 0 0 0.5 1", "", 0, {Coordinate}},
                      Warning_Case{"1.3 0.5 -1.5 0.5 1", "", 0, {Coordinate, Coordinate}},
                      Warning_Case{"1.3 0.5 -1.5 0.5 1", "", 3, {}},
                      Warning_Case{"0 0 0 -1.01 -0.5",
                                   "",
                                   3,
                                   {" Warning!!, Isotropic temperature factor of atom O1     is strongly negative !",
                                    " Warning!!, Occupation factor of atom O1     is negative !"}},
                      Warning_Case{"0 0 0 0.5 1",
                                   "0.5001 0 0 0 0 -0.6",
                                   0,
                                   {" Warning!!, Some anisotropic Beta of atom O1     exceeds 0.5!",
                                    " Warning!!, Some anisotropic Beta of atom O1     exceeds 0.5!"}}),
    [](const ::testing::TestParamInfo<Warning_Case>& i) {
        const Warning_Case& c = i.param;
        // GoogleTest needs a different name for each case. The third and fourth cases differ only
        // in the layer axis, so it has to be part of the name.
        return bremtok_test::Case_Name("xyzBO " + c.values + (c.betas.empty() ? "" : " betas " + c.betas) +
                                       (c.layer_axis ? " layer axis " + std::to_string(c.layer_axis) : ""));
    });

TEST(AtomLines, LineErrors)
{
    struct Case {
        std::string fragment;
        int nat;
        Lines lines;
    };
    // In the first case the caret stands under the seventh character, the first one too many. In
    // the second, two atoms are asked for but the text ends before the code line of O2. In the
    // third, N_t = 4 brings four lines after the code line, and the line after those carries the
    // refused type.
    const std::vector<Case> cases = {
        {"! a label of seven characters\nOxygen1 O 0 0 0 0 1 0 0 0 0\n",
         1,
         {" FindFMT: separator missing !",
          " <file>, line 2, item 1 (Atom): \"Oxygen1\" is longer than the 6 characters it may have",
          " 'Oxygen1 O 0 0 0 0 1 0 0 0 0'", " -------^", " => Please check your input file at line:      2 !"}},
        {"O1 O 0 0 0 0 1 0 0 0 0\n 0 0 0 0 0\nO2 O 0 0 0 0 1 0 0 0 0\n", 2, {" => Non FATAL End of file !,  logical unit:    1"}},
        {"O1 SASH 0 0 0 0 1 0 0 4 0\n 0 0 0 0 0\n 1 2 3 4 5 6 7\n 0 0 0 0 0 0 0\n 1 2 3 4 5 6 7\n 0 0 0 0 0 0 0\n"
         "Xyz 2 1 0 0 0 1 0 0 0 1\n",
         1,
         {" Error in the type of SASH! allowed types: ylmp or klj !"}},
    };
    for (const Case& c : cases) {
        Read_Atoms(c.fragment, c.nat);
        EXPECT_NE(Job().Error.Read_Error_Code, 0) << c.fragment;
        EXPECT_EQ(Error_Lines(), c.lines) << c.fragment;
    }
    // This holds for the last case only: atom line, code line, four further lines and the refused
    // seventh.
    EXPECT_EQ(Pcr_Line_Number(), 7);
}

TEST(AtomLines, AtomsBeyondTheTableAreRefused)
{
    Open_Pcr_Fragment("many.pcr", "");
    Job().Phases.Nat(1) = 800;
    // 800 atoms in phase 1 and the 31 of the argument make 831, one above the limit. The text is
    // empty and no end-of-file message appears, so the count is refused before a line is read.
    Read_Phase_Atoms(2, 31);
    EXPECT_EQ(Job().Error.Read_Error_Code, 100);
    EXPECT_EQ(Error_Lines(), Lines{" Too many atoms: phases 1 to  2 hold     831 atoms, limited to 830"});
}

TEST(AtomLines, SecondPhaseAtomsFollowTheFirst)
{
    Open_Pcr_Fragment("second.pcr", "Cl CL 0.5 0.5 0.5 1 1 0 0 0 0\n 0 0 0 0 0\n");
    Job().Phases.Nat(1) = 3;
    Job().Phases.Nat(2) = 1;
    Read_Phase_Atoms(2, 1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    // Rows run on from phase to phase: Nat(1) = 3 takes rows 1 to 3, so the first atom of phase 2
    // lands in row 4. Nat(1) must therefore be set before phase 2 is read.
    EXPECT_EQ(Atom_Offset(2), 3);
    EXPECT_EQ(Job().Atoms.Atom(4), "Cl");
    EXPECT_EQ(Job().Atoms.Atom(1), "");
}

// Jdi = -2 adds three lines after the atoms, each with one matrix row and one origin component.
// The unequal elements 1 at (1, 2) and -1 at (2, 1) would reveal swapped rows and columns.
TEST(AtomLines, MultipleCellLines)
{
    Open_Pcr_Fragment("multicell.pcr", "Na NA 0 0 0 1 1 0 0 0 0\n 0 0 0 0 0\n! new cell\n 1 1 0 0.5\n-1 1 0 0\n 0 0 2 0.25\n");
    Job().Phases.Jdi(1) = -2;
    Job().Phases.Nat(1) = 1;
    Read_Phase_Atoms(1, 1);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Multicell_Matrix(1, 2, 1), 1.0f);
    EXPECT_EQ(p.Multicell_Matrix(2, 1, 1), -1.0f);
    EXPECT_EQ(p.Multicell_Matrix(3, 3, 1), 2.0f);
    EXPECT_EQ(p.Multicell_Origin(1, 1), 0.5f);
    EXPECT_EQ(p.Multicell_Origin(3, 1), 0.25f);
    EXPECT_EQ(Pcr_Line_Number(), 6);
}

TEST(AtomLines, ConnSymbols)
{
    // The keyword is found in any of these spellings and stays as written, as do the blanks
    // between the words. A remark without it is left alone, so its "no" does not become a symbol.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"# CONN fe o+2 2.5", "# CONN Fe O   2.5"}, {"# CONN O-2 h", "# CONN O   H"},
        {"#conn FE CL 2.1", "#conn Fe Cl 2.1"},     {"# Conn  mn   o 3.0 x", "# Conn  Mn   O 3.0 x"},
        {"# no symbols here", "# no symbols here"},
    };
    for (const auto& [remark, normalised] : cases) {
        Read_Atoms("Mn MN 0 0 0 1 1 0 0 0 0 " + remark + "\n 0 0 0 0 0\n", 1);
        ASSERT_EQ(Job().Error.Read_Error_Code, 0);
        EXPECT_EQ(Job().Atoms.Atom_Comment(1), normalised) << remark;
    }
}

}  // namespace
