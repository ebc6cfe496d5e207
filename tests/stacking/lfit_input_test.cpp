// The .lfit reader: a whole hand-written file field by field, the sections' messages, the
// numbering of refinement codes and the number reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/string_error.h"
#include "stacking/layerfit/lfit_input.h"

namespace {

namespace lf = bremtok::layerfit;
using bremtok_test::Write_File;

// Sections to splice: the file is these in order, each replaceable by a case.
struct Parts {
    // The reader keeps the last text line of this section, so the expected title is "Two layers of
    // Ni"; neither the earlier "first" nor the remark between them survives.
    std::string title = "TITLE\n  first\n! a remark\n  Two layers of Ni\n";
    // ABERRATIONS and PSEUDO-VOIGT are each followed by a line with one refinement code per value.
    // A code packs ten times a parameter number plus a multiplier: 11 is parameter 1 with
    // multiplier 1, 21 is parameter 2 with multiplier 1. They sit on the first and last of the six
    // profile values, which lets the whole-file test show that a simulation leaves global slots
    // out of the numbering.
    std::string instrumental =
        "Instrumental and size broadening\n RADIATION X-RAY\n WAVELENGTH 1.5406 1.5444 0.5\n"
        " ABERRATIONS 0.01 0 0\n 0 0 0\n PSEUDO-VOIGT 0.1 -0.02 0.03 0.4 200 300 TRIM\n 11 0 0 0 0 21\n";
    // NLAYERS 2 ties this section to the later ones: two layer types must be described, and the
    // transitions must cover 2 x 2 = 4 ordered pairs. A case that changes the count has to replace
    // those sections as well, as the four-layer case does.
    std::string structural =
        "STRUCTURAL\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM 6/MMM 5\n NLAYERS 2\n LWIDTH 500 600\n"
        " 0 0\n SPGR P 63/m m c ! hcp\n VSR_CMD Seq 1 2 1\n";
    // Code 31 puts parameter 3 on the z of the first atom, and no other atom value is refined.
    // Layer 2 lists no atoms and takes those of layer 1.
    std::string layer =
        "LAYER 1\n LSYM CENTROSYMMETRIC\n ATOM Ni1 28 0 0 1/4 0.5 1\n 0 0 31 0 0\n"
        " ATOM O 8 1/3 2/3 -0.1 0.7 0.5\n 0 0 0 0 0\nLAYER 2 = 1\n";
    // The remark between the keyword and the count must be skipped; the 0 after 300 is the
    // refinement code of the layer count.
    std::string stacking = "STACKING\n RECURSIVE\n! layers\n 300\n 0\n";
    // LT lines name no layers, so their order decides: 1 -> 1, 1 -> 2, 2 -> 1, 2 -> 2. Each holds
    // the probability and then the three components of the stacking vector, and the FW line
    // belongs to the LT before it. Probabilities leaving one layer have to sum to 1: 0.3 + 0.7 and
    // 2/3 + 1/3. The single code 1 on the second LT is a free one, whose number the reader picks.
    std::string transitions =
        "TRANSITIONS\n LT 0.3 0 0 1\n 0 0 0 0\n LT 0.7 1/3 2/3 1\n 1 0 0 0\n FW 0.1 0.2 0.3 0.4 0.5 0.6\n"
        " 0 0 0 0 0 0\n LT 2/3 2/3 1/3 1\n 0 0 0 0\n LT 1/3 0 0 1\n 0 0 0 0\n";
    std::string calculation = "CALCULATION\n SIMULATION\n POWDER 5 90 0.02 ScaleF 2.5 Bckg_Level 7\n";
    // Line numbers in the expected messages count through this joined text, remarks included, so
    // adding a line to an early section shifts them.
    std::string Text() const
    {
        return title + instrumental + structural + layer + stacking + transitions + calculation;
    }
};

// The console text is kept beside the result because some refusals are checked by what was printed
// and not by the stored error message.
struct Reading {
    bool ok = false;
    std::string console;
};

// Goes through a real file on disk, under a relative path, so a caller sets up its Work_Dir first.
// The name in.lfit is part of some expected messages. The reader's state is not reset here: a test
// that needs a fresh one assigns it before the call.
Reading Read(const std::string& text)
{
    Write_File("in.lfit", text);
    bremtok_test::Console_Capture capture;
    const bool ok = lf::Read_Stacking_Input("in.lfit");
    // The returned value is built before the local capture is destroyed, so the text is still
    // there to be copied.
    return {ok, capture.text()};
}

// Copies the trimmed text into a string of its own, so that the result stays valid when a later
// case resets the state.
std::string Message() { return std::string(halvane::text::Trimmed(lf::Lfit().input_error_message)); }

TEST(LfitInput, WholeFileFieldByField)
{
    bremtok_test::Work_Dir dir("lfit_whole");
    lf::Lfit() = lf::Lfit_State();
    const Reading r = Read(Parts().Text());
    // An assertion that stops the test: after a refused reading the fields below would only add
    // failures that explain nothing.
    ASSERT_TRUE(r.ok) << r.console;
    const lf::Lfit_State& s = lf::Lfit();
    const lf::Layered_Crystal_Type& c = s.crystal;
    EXPECT_EQ(halvane::text::Trimmed(c.title), "Two layers of Ni");
    EXPECT_EQ(c.radiation, 0);
    EXPECT_FLOAT_EQ(c.lambda2, 1.5444f);
    EXPECT_FLOAT_EQ(c.ratio, 0.5f);
    EXPECT_TRUE(s.aberrations_used);
    EXPECT_EQ(c.broad, 3);
    EXPECT_FLOAT_EQ(c.pv_dl, 300.0f);
    EXPECT_TRUE(c.trim_origin);
    // The file gives 120 degrees and the crystal holds radians, 120 x pi / 180 = 2.0943951, while
    // the global parameter list checked next keeps the degrees.
    EXPECT_NEAR(c.cell_gamma, 2.0943951f, 1e-6);
    EXPECT_FLOAT_EQ(s.glb_param[14], 120.0f);
    EXPECT_EQ(c.symm_code, 10);
    // The number after the symmetry symbol is a percentage: 5 becomes 0.05.
    EXPECT_FLOAT_EQ(c.symm_tol, 0.05f);
    EXPECT_TRUE(c.finite_width);
    EXPECT_FLOAT_EQ(c.width_b, 600.0f);
    // The symbol ends before the "!" of its line, so the trailing remark "hcp" must not reach it.
    EXPECT_EQ(halvane::text::Trimmed(s.aver_spg_symbol), "P 63/m m c");
    EXPECT_EQ(s.n_vsr_cmd, 1);
    EXPECT_EQ(halvane::text::Trimmed(s.vsr_cmd[0]), "Seq 1 2 1");
    EXPECT_TRUE(s.vsr_seq);
    EXPECT_EQ(s.n_layers_read, 2);
    // Two layer types were read but only one has atoms of its own; layer 2 points to layer 1
    // through l_equal_to and l_actual.
    EXPECT_EQ(c.n_actual, 1);
    EXPECT_EQ(c.l_n_atoms(1), 2);
    EXPECT_EQ(c.max_atoms, 2);
    EXPECT_EQ(c.centro(1), 1);
    // Atom names are padded with blanks to four characters, so the comparison includes the
    // trailing one.
    EXPECT_EQ(c.a_name(1, 1), "Ni1 ");
    EXPECT_EQ(c.a_num(2, 1), 8);
    // Indices run coordinate, atom, layer, from 1: this is the x of the second atom in layer 1,
    // written as 1/3 in the file.
    EXPECT_FLOAT_EQ(c.a_pos(1, 2, 1), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(c.a_occup(2, 1), 0.5f);
    EXPECT_FALSE(c.l_independent(2));
    EXPECT_EQ(c.l_equal_to(2), 1);
    EXPECT_EQ(c.l_actual(2), 1);
    // Each atom's own z; centrosymmetric, so the extremes are symmetric about 0.
    EXPECT_FLOAT_EQ(c.high_atom_z(1), 0.25f);
    EXPECT_FLOAT_EQ(c.low_atom_z(1), -0.25f);
    EXPECT_TRUE(c.recursive);
    EXPECT_FLOAT_EQ(c.n_layers, 300.0f);
    EXPECT_FALSE(c.inf_thick);
    // The destination layer comes first and the origin second, so (2, 1) is the stacking 1 -> 2,
    // the second LT line. The refined name alpha0102 has the opposite order, origin first.
    EXPECT_FLOAT_EQ(c.l_alpha(2, 1), 0.7f);
    EXPECT_FLOAT_EQ(c.l_r(2, 2, 1), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(c.r_b31(2, 1), 0.5f);
    // The ten values of a transition share one column: the four of LT take slots 1 to 4 and the
    // six of FW slots 5 to 10. The fifth FW value, 0.5, is therefore in slot 4 + 5 = 9 and the
    // sixth in slot 10.
    EXPECT_FLOAT_EQ(s.trans_param(9, 2, 1), 0.5f);
    EXPECT_FLOAT_EQ(s.trans_param(10, 2, 1), 0.6f);
    EXPECT_EQ(s.run_mode, 0);
    EXPECT_EQ(s.calc_kind, 3);
    // Both ends of the range count: (90 - 5) / 0.02 = 4250 steps give 4251 points.
    EXPECT_EQ(s.n_points, 4251);
    EXPECT_FLOAT_EQ(c.scale_factor, 2.5f);
    EXPECT_FLOAT_EQ(c.bckg_level, 7.0f);
    // The file's step is in 2theta and in degrees; the stored one is in theta and in radians,
    // hence half of 0.02 times pi / 180.
    EXPECT_NEAR(s.d_theta, 0.01 * 3.14159265358979 / 180.0, 1e-15);
    EXPECT_NE(r.console.find(" => 2Theta max, 2Theta min, stepsize:  90.00   5.00   0.02"), std::string::npos);
    // A simulation numbers no global slot: z of atom 1 (31) and the free alpha of 1 -> 2 are
    // left, the free code takes the gap 1 and 3 closes down to 2.
    ASSERT_EQ(c.num_refined, 2);
    EXPECT_EQ(halvane::text::Trimmed(s.ref_name[0]), "alpha0102");
    EXPECT_EQ(halvane::text::Trimmed(s.ref_name[1]), "pos_z0101");
    EXPECT_EQ(s.ref_number[1], 2);
    EXPECT_FLOAT_EQ(s.value_by_number[0], 0.7f);
    EXPECT_FLOAT_EQ(s.value_by_number[1], 0.25f);
}

// One damaged section and the words its refusal must bring. The other sections stay valid, so the
// refusal can be put down to the replaced one.
struct Section_Case {
    const char* name;
    // A pointer to a member of Parts, which lets a table row choose the section that its text
    // replaces.
    std::string Parts::*part;
    std::string text;
    std::string message;  // the error message, or the console text when console is set
    bool console = false;
};

void Expect_Refused(const Section_Case& k)
{
    // The state is global and outlives a reading; without the reset, the message of the previous
    // case could satisfy this one.
    lf::Lfit() = lf::Lfit_State();
    Parts p;
    p.*k.part = k.text;
    const Reading r = Read(p.Text());
    EXPECT_FALSE(r.ok) << k.name;
    // The reader's own words first; the reading layer's refusal, naming the line, may follow.
    if (k.console) EXPECT_NE(r.console.find(k.message), std::string::npos) << k.name << "\n" << r.console;
    else EXPECT_EQ(Message().rfind(k.message, 0), 0u) << k.name << "\n" << Message();
}

// Each row breaks one rule of one section. Where a limit is a number, the row sits just past it:
// 21 layer types for 20, occupancy 1.0001 for 1, position 5001 for 5000.
TEST(LfitInput, SectionMessages)
{
    bremtok_test::Work_Dir dir("lfit_messages");
    // Stops before the wavelength, so that each row can supply its own or leave it out.
    const std::string ins = "INSTRUMENTAL\n RADIATION NEUTRONS\n";
    const std::string pv = " PSEUDO-VOIGT 0 0 0 0.5 1 1\n 0 0 0 0 0 0\n";
    // Has no NLAYERS line: a row appends the count together with whatever it tests.
    const std::string st = "STRUCTURAL\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM -1\n LWIDTH INFINITE\n";
    const std::vector<Section_Case> cases = {
        {"two wavelengths", &Parts::instrumental, ins + " WAVELENGTH 1.5 1.6\n" + pv, "ERROR reading ratio"},
        {"no profile", &Parts::instrumental, ins + " WAVELENGTH 1.5\n",
         "ERROR: Radiation type, wavelength or UVW parameters missing!"},
        {"code line a comment", &Parts::instrumental,
         ins + " WAVELENGTH 1.5\n PSEUDO-VOIGT 0 0 0 0.5 1 1\n! codes\n",
         "ERROR reading the refinement codes of the Pseudo-Voigt instruction"},
        {"no radiation", &Parts::instrumental, "INSTRUMENTAL\n RADIATION LIGHT\n", "ERROR reading radiation type"},
        {"zero layers", &Parts::structural, st + " NLAYERS 0\n",
         "ERROR reading number of layer types. It can not be zero."},
        {"21 layers", &Parts::structural, st + " NLAYERS 21\n", "ERROR reading number of layer types. It can not exceed 20."},
        {"symm alone", &Parts::structural, st + " NLAYERS 2\n SYMM\n", "ERROR reading the SYMM instruction"},
        {"zero width", &Parts::structural, st + " NLAYERS 2\n LWIDTH 0 5\n x\n",
         "ERROR reading layer width parameters: width along a or b cannot be zero"},
        {"bad space group", &Parts::structural, st + " NLAYERS 2\n SPGR Q 9\n", "Error in space group symbol: Q 9"},
        {"layer equal to itself", &Parts::layer, "LAYER 1\n LSYM NONE\n ATOM C 6 0 0 0 0 1\n 0 0 0 0 0\nLAYER 2 = 2\n",
         "Layer           2  cannot be equal to layer           2 .", true},
        {"occupancy above 1", &Parts::layer, "LAYER 1\n LSYM NONE\n ATOM C 6 0 0 0 0 1.0001\n 0 0 0 0 0\nLAYER 2 = 1\n",
         "ERROR reading atomic parameters. Occupation must be between 0 and 1"},
        {"six words", &Parts::layer, "LAYER 1\n LSYM NONE\n ATOM C 6 0 0 0 0\n",
         " => ERROR reading atomic parameters. Parameter missing in atom C from layer 1: in.lfit, line 23: \"C 6 0 0 0 0\" ends before item 7 (occupancy)", true},
        {"bad denominator", &Parts::layer, "LAYER 1\n LSYM NONE\n ATOM C 6 1/x 0 0 0 1\n",
         " => ERROR reading atomic parameters: in.lfit, line 23, item 3 (coordinate): \"1/x\" has a denominator that is not a number", true},
        {"zero denominator", &Parts::layer, "LAYER 1\n LSYM NONE\n ATOM C 6 1/0 0 0 0 1\n",
         "\"1/0\" has a denominator of zero", true},
        {"abbreviated lsym", &Parts::layer, "LAYER 1\n LSYM CENTRO\n", "ERROR: error reading layer symmetry"},
        {"three layer lines", &Parts::layer,
         "LAYER 1\n LSYM NONE\n ATOM C 6 0 0 0 0 1\n 0 0 0 0 0\nLAYER 2 = 1\nLAYER 3 = 1\n",
         "ERROR with the number of layer types."},
        {"random without number", &Parts::stacking, "STACKING\n EXPLICIT\n RANDOM\n",
         "ERROR :  Number of layers is missing"},
        {"seq past 5000", &Parts::stacking, "STACKING\n EXPLICIT\n SEMIRANDOM 100\n SEQ 1 5001 1 2\n",
         "ERROR: the SEQ line needs 1 <= from <= to <= 5000"},
        {"stacking comments", &Parts::stacking, "STACKING\n! nothing\n", "ERROR: layer stacking parameters missing!"},
        {"fifth LT", &Parts::transitions, Parts().transitions + " LT 1 0 0 1\n 0 0 0 0\n",
         "ERROR: more LT lines than ordered pairs of layers"},
        {"unknown table", &Parts::transitions, "TRANSITIONS\n TABLE BETA\n", "ERROR: unknown kind of TABLE: BETA"},
        {"table columns", &Parts::transitions, "TRANSITIONS\n TABLE ALPHA\n 0.5 0.5 0\n 0.5 0.5\n",
         "ERROR reading table of probabilities. Number of columns is not equal to n_layers."},
        {"sum 0.99", &Parts::transitions,
         "TRANSITIONS\n TABLE ALPHA\n 0.5 0.49\n! between rows\n 0.5 0.5\n TABLE C\n 1 1\n 1 1\n",
         " => Stacking probabilities from LAYER   1 do not sum  1.\n => The sum is    0.99000", true},
        {"lma out of order", &Parts::calculation, "CALCULATION\n LMA\n NPRINT 1\n CORRMAX 50\n MAXFUN 10\n TOL 0.1\n",
         "ERROR:  calculation parameters missing!"},
        {"powder 10 10", &Parts::calculation, "CALCULATION\n SIMULATION\n POWDER 10 10 0.1\n",
         " => ERROR: 2theta min is larger than 2theta max.", true},
        {"powder past 180", &Parts::calculation, "CALCULATION\n SIMULATION\n POWDER 5 180.5 0.02\n",
         " => ERROR: 2theta max exceeds 180 degrees.", true},
        {"powder step below what the files state", &Parts::calculation, "CALCULATION\n SIMULATION\n POWDER 20 24 0.0000001\n",
         " => ERROR: 2theta increment below 0.0001 degrees, the finest step the output files state.", true},
        {"sadp plane 5", &Parts::calculation, "CALCULATION\n SIMULATION\n SADP 5 1 0 1\n",
         " => ERROR: Illegal reciprocal plane choice", true},
        {"streak step 0", &Parts::calculation, "CALCULATION\n STREAK 0 1 0 0 5 0\n", "ERROR reading STREAK information"},
        {"parameter 32768", &Parts::layer, "LAYER 1\n LSYM NONE\n ATOM C 6 0 0 0 0 1\n 327681 0 0 0 0\nLAYER 2 = 1\n",
         "ERROR: a refinement code gives a parameter number above 32767"},
    };
    for (const Section_Case& k : cases) Expect_Refused(k);
}

// Input beyond the model's tables: refused with a message, never stored past them.
TEST(LfitInput, CapacitiesRefused)
{
    bremtok_test::Work_Dir dir("lfit_capacities");
    auto repeat = [](const std::string& line, int n) {
        std::string t;
        for (int q = 0; q < n; ++q) t += line;
        return t;
    };
    // One atom with its code line. The codes are the caller's choice, so the number of atoms and
    // the number of refined values can be driven past their limits separately.
    auto atoms = [](const char* codes) {
        return " ATOM C 6 0 0 0 0 1\n " + std::string(codes) + "\n";
    };
    const std::string st = "STRUCTURAL\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM -1\n NLAYERS 2\n LWIDTH INFINITE\n";
    // The row with 201 atoms has zero codes, so nothing but the atom limit is exceeded. The
    // stacking row writes 101 lines of 50 layers, 5050 against 5000. In the last row 61 atoms with
    // five codes give 305 list entries, although code 11 names parameter 1 each time: the list
    // limit counts refined values, not distinct parameters.
    const std::vector<Section_Case> cases = {
        {"41 VSR lines", &Parts::structural, st + repeat(" VSR_CMD x\n", 41), "ERROR: more than 40 VSR_CMD lines"},
        {"32 layers for the average cell", &Parts::structural, st + " CALCAVERCELL 32\n" + repeat("1 ", 32) + "\n",
         "ERROR: more than 31 layers in the sequence for calculating the average cell"},
        {"201 atoms", &Parts::layer, "LAYER 1\n LSYM NONE\n" + repeat(atoms("0 0 0 0 0"), 201) + "LAYER 2 = 1\n",
         "ERROR: more than 200 atoms in one layer type"},
        {"5001 layers", &Parts::stacking, "STACKING\n EXPLICIT\n SPECIFIC\n" + repeat(repeat("1 ", 50) + "\n", 101),
         "ERROR: the explicit layer sequence holds more than 5000 layers"},
        {"301 list entries", &Parts::layer, "LAYER 1\n LSYM NONE\n" + repeat(atoms("11 11 11 11 11"), 61) + "LAYER 2 = 1\n",
         "ERROR: more than 300 refined values in the list of refined parameters"},
    };
    for (const Section_Case& k : cases) Expect_Refused(k);

    // Four layer types of 200 atoms, every code free: 4000 parameters.
    lf::Lfit() = lf::Lfit_State();
    Parts p;
    p.structural = "STRUCTURAL\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM -1\n NLAYERS 4\n LWIDTH INFINITE\n";
    p.layer.clear();
    // 200 atoms is the most one layer type may hold, so the atom limit stays quiet. The 4000 free
    // codes exceed the 300 list entries too, and the exact message below settles that the limit on
    // parameters is the one reported.
    for (int L = 1; L <= 4; ++L) p.layer += "LAYER\n LSYM NONE\n" + repeat(atoms("1 1 1 1 1"), 200);
    p.layer = "LAYERS\n" + p.layer;
    // Four layer types have 16 ordered pairs, which the default four LT lines cannot cover; each
    // row of this table sums to 4 x 0.25 = 1.
    p.transitions = "TRANSITIONS\n TABLE ALPHA\n" + repeat(" 0.25 0.25 0.25 0.25\n", 4);
    EXPECT_FALSE(Read(p.Text()).ok);
    EXPECT_EQ(Message(), "ERROR: more than 3000 refined parameters");
}

// Failures met before a line is interpreted. The state is not reset between the calls, so each
// refusal has to replace the message of the one before, and the comparison is with the whole text.
TEST(LfitInput, MissingAndEmptyFiles)
{
    bremtok_test::Work_Dir dir("lfit_missing");
    EXPECT_FALSE(lf::Read_Stacking_Input("none.lfit"));
    EXPECT_EQ(Message(), "ERROR :  The file none.lfit doesn't exist");
    Write_File("empty.lfit", "");
    EXPECT_FALSE(lf::Read_Stacking_Input("empty.lfit"));
    EXPECT_EQ(Message(), "ERROR :  The file empty.lfit contains nothing");
    std::filesystem::create_directory("folder.lfit");
    EXPECT_FALSE(lf::Read_Stacking_Input("folder.lfit"));
    EXPECT_EQ(Message(), "ERROR :  folder.lfit is a directory, not a file");
    // On Linux this opens, but a read from offset 0 fails with an input/output error because
    // nothing is mapped at address 0. It reaches the read failure even when the tests run as root,
    // whom file permissions would not stop.
    std::filesystem::create_symlink("/proc/self/mem", "unreadable.lfit");
    EXPECT_FALSE(lf::Read_Stacking_Input("unreadable.lfit"));
    EXPECT_EQ(Message(), "ERROR :  The file unreadable.lfit cannot be read (Input/output error)");
    // An editor's byte-order mark is named as what it is.
    Write_File("marked.lfit", "\xEF\xBB\xBF" + Parts().Text());
    EXPECT_FALSE(lf::Read_Stacking_Input("marked.lfit"));
    EXPECT_EQ(Message(), "ERROR :  The file marked.lfit begins with a UTF-8 byte-order mark (bytes EF BB BF): save it "
                         "as plain text without one");
}

// A range finer than the calculation holds takes the coarser step the pattern file can state,
// and says so; a viewer command is kept whole however long, the other lines read in 132 columns.
TEST(LfitInput, CoarsenedStepAndLongViewerCommands)
{
    bremtok_test::Work_Dir dir("lfit_step");
    Parts p;
    // 179 degrees at 0.0001 would be 1790001 points, far past the 200001 that the calculation
    // holds.
    p.calculation = "CALCULATION\n SIMULATION\n POWDER 0.5 179.5 0.0001\n";
    // 15 + 150 + 13 = 178 characters, so a cut at column 132 would fall in the blanks and lose the
    // radius command.
    const std::string command = "color Fe 1 0 0;" + std::string(150, ' ') + "radius Fe 0.5";
    p.structural += " VSR_CMD " + command + "\n";
    const Reading r = Read(p.Text());
    ASSERT_TRUE(r.ok) << Message();
    const lf::Lfit_State& s = lf::Lfit();
    const std::string note = " => The 2theta step    0.0001 gives more than 200001 points: the step    0.0009 is used";
    EXPECT_EQ(s.step_note, note);
    EXPECT_NE(r.console.find(note), std::string::npos) << r.console;
    // 179 / 200000 = 0.000895 is the finest step that fits, and rounding it up to four decimals
    // gives 0.0009; 0.0008 would need more than 223000 points.
    EXPECT_FLOAT_EQ(s.step_deg, 0.0009f);
    // 179 / 0.0009 = 198888.9, taken up to 198889 steps, plus one for the first point.
    EXPECT_EQ(s.n_points, 198890);
    // The default command and the long one. The state was not reset in this test, so the reader
    // has to start its list of commands afresh.
    ASSERT_EQ(s.vsr_cmd.size(), 2u);
    EXPECT_EQ(std::string(halvane::text::Trimmed(s.vsr_cmd[1])), command);
    // A step the calculation holds is kept, with no note.
    p.calculation = "CALCULATION\n SIMULATION\n POWDER 20 24 0.0001\n";
    // Read again on top of the previous state: the note is empty only if a new reading clears the
    // old one. Here 4 / 0.0001 = 40000 steps give 40001 points.
    ASSERT_TRUE(Read(p.Text()).ok) << Message();
    EXPECT_TRUE(lf::Lfit().step_note.empty());
    EXPECT_EQ(lf::Lfit().n_points, 40001);
}

TEST(LfitInput, StackingKinds)
{
    bremtok_test::Work_Dir dir("lfit_stacking");
    struct Case {
        std::string text;
        float n_layers;
        bool inf;
        std::vector<int> seq;
    };
    // A count of 1023 is kept but also marks the crystal as infinitely thick, while the 300 of the
    // whole-file test does not; INFINITE leaves the count at 0. SEQ 1 5 1 2 repeats the pair 1 2
    // over positions 1 to 5, giving 1 2 1 2 1 out of 100 layers. The lines after SPECIFIC are
    // joined, 3 + 4 = 7 layers.
    const std::vector<Case> cases = {
        {"STACKING\n RECURSIVE\n 1023\n 0\n", 1023, true, {}},
        {"STACKING\n RECURSIVE\n INFINITE\n", 0, true, {}},
        {"STACKING\n EXPLICIT\n SEMIRANDOM 100\n SEQ 1 5 1 2\n", 100, false, {1, 2, 1, 2, 1}},
        {"STACKING\n EXPLICIT\n SPECIFIC\n 1 2 1\n 2 2 1 1\n", 7, false, {1, 2, 1, 2, 2, 1, 1}},
    };
    for (const Case& k : cases) {
        lf::Lfit() = lf::Lfit_State();
        Parts p;
        p.stacking = k.text;
        const Reading r = Read(p.Text());
        ASSERT_TRUE(r.ok) << k.text << r.console;
        const auto& c = lf::Lfit().crystal;
        EXPECT_FLOAT_EQ(c.n_layers, k.n_layers) << k.text;
        EXPECT_EQ(c.inf_thick, k.inf) << k.text;
        // The stored sequence counts from 1 and the expected one from 0. The recursive rows have
        // an empty list, so nothing is compared for them.
        for (std::size_t q = 0; q < k.seq.size(); ++q) EXPECT_EQ(c.l_seq(static_cast<int>(q) + 1), k.seq[q]) << k.text;
    }
}

// The pinned numberings, on the five codes of one atom.
TEST(LfitInput, NumberingOfCodesOnAtomSlots)
{
    bremtok_test::Work_Dir dir("lfit_atom_codes");
    struct Case {
        const char* codes;
        int npar;
        std::vector<int> numbers;
        std::vector<float> multipliers;
    };
    // A code of 10 or more in size names its number: 22 is number 2 with multiplier 2, -31.5
    // number 3 with -1.5. Smaller ones such as 1, 2 and 3 are free and take the lowest unused
    // numbers, after which gaps close: in "11 41 1" the free code becomes 2 and 4 drops to 3. The
    // multiplier of a free code is not its value, as 2 ends with 1 and 3 with 2. The tiny 0.0005
    // gets no number but keeps its value.
    const std::vector<Case> cases = {
        {"11 21 22 -31.5 0", 3, {1, 2, 2, 3, 0}, {1, 1, 2, -1.5f, 0}},
        {"21 22 0 0 0", 1, {1, 1, 0, 0, 0}, {1, 2, 0, 0, 0}},
        {"11 41 1 0 0", 3, {1, 3, 2, 0, 0}, {1, 1, 1, 0, 0}},
        {"11 21 1 2 0", 4, {1, 2, 3, 4, 0}, {1, 1, 1, 1, 0}},
        {"1 1 0.0005 3 0", 3, {1, 2, 0, 3, 0}, {1, 1, 0.0005f, 2, 0}},
    };
    for (const Case& k : cases) {
        lf::Lfit() = lf::Lfit_State();
        Parts p;
        // Zero codes here, and a table and an infinite stacking without code lines below, leave
        // the atom's five codes as the only ones, so npar counts them alone.
        p.instrumental = "INSTRUMENTAL\n RADIATION X-RAY\n WAVELENGTH 1.5\n PSEUDO-VOIGT 1 2 3 0.5 1 1\n 0 0 0 0 0 0\n";
        p.layer = std::string("LAYER 1\n LSYM NONE\n ATOM C 6 0 0 0 0 1\n ") + k.codes + "\nLAYER 2 = 1\n";
        p.transitions = "TRANSITIONS\n TABLE ALPHA\n 0.5 0.5\n 0.5 0.5\n";
        p.stacking = "STACKING\n RECURSIVE\n INFINITE\n";
        const Reading r = Read(p.Text());
        ASSERT_TRUE(r.ok) << k.codes << r.console;
        const lf::Lfit_State& s = lf::Lfit();
        EXPECT_EQ(s.npar, k.npar) << k.codes;
        for (int q = 1; q <= 5; ++q) {
            EXPECT_EQ(s.atom_ref(q, 1, 1), k.numbers[q - 1]) << k.codes << " slot " << q;
            EXPECT_NEAR(s.atom_code(q, 1, 1), k.multipliers[q - 1], 1e-6) << k.codes << " slot " << q;
        }
    }
}

TEST(LfitInput, RealOrFraction)
{
    struct Case {
        const char* word;
        bool ok;
        float value;
        const char* message;
    };
    // Successful values are compared exactly, so 1/3 must be the nearest float to a third and 2/8
    // the same as 1/4. The last row's 1e308 fits a double but not a float, whose largest value is
    // about 3.4e38, hence "past the range".
    const Case cases[] = {
        {"0.25", true, 0.25f, ""},
        {"1/4", true, 0.25f, ""},
        {"2/8", true, 0.25f, ""},
        {"1/3", true, 1.0f / 3.0f, ""},
        {"1/x", false, 0, " Error reading a real number or a fraction! -> \"1/x\" has a denominator that is not a number"},
        {"a/2", false, 0, " Error reading a real number or a fraction! -> \"a/2\" has a numerator that is not a number"},
        {"abc", false, 0, " Error reading a real number or a fraction! -> \"abc\" is not a number"},
        {"3/0", false, 0, " Error reading a real number or a fraction! -> \"3/0\" has a denominator of zero"},
        {"NaN", false, 0, " Error reading a real number or a fraction! -> \"NaN\" is not a finite number"},
        {"1/1e308", false, 0, " Error reading a real number or a fraction! -> \"1/1e308\" has a denominator that is past the range of a real"},
    };
    for (const Case& k : cases) {
        // The error flag is global and is checked in both directions, so one left by an earlier
        // row would fail the next good word.
        halvane::strings::Clear_String_Error();
        float v = -7;
        EXPECT_EQ(lf::Read_Real_Or_Fraction(k.word, v), k.ok) << k.word;
        EXPECT_EQ(halvane::strings::String_Error, !k.ok) << k.word;
        if (k.ok) EXPECT_EQ(v, k.value) << k.word;
        else EXPECT_EQ(halvane::text::Trimmed(halvane::strings::String_Error_Message.value), k.message) << k.word;
    }
}

TEST(LfitInput, EncodingGivesTheCodesBack)
{
    bremtok_test::Work_Dir dir("lfit_encode");
    lf::Lfit() = lf::Lfit_State();
    Parts p;
    // Numbers 1 and 2 leave no gap, so closing up changes neither and the original codes can be
    // expected back.
    p.layer = "LAYER 1\n LSYM NONE\n ATOM C 6 0 0 0 0 1\n 11 -21.5 0 0 0\nLAYER 2 = 1\n";
    ASSERT_TRUE(Read(p.Text()).ok);
    // Reading splits a code into a number in atom_ref and a multiplier in atom_code; this call
    // joins them again in atom_code. Number 2 with multiplier -1.5 returns as -(20 + 1.5) = -21.5,
    // the sign covering the whole code, and an unrefined 0 stays 0.
    lf::Encode_Refinement_Codes();
    EXPECT_FLOAT_EQ(lf::Lfit().atom_code(1, 1, 1), 11.0f);
    EXPECT_FLOAT_EQ(lf::Lfit().atom_code(2, 1, 1), -21.5f);
    EXPECT_FLOAT_EQ(lf::Lfit().atom_code(3, 1, 1), 0.0f);
}

}  // namespace
