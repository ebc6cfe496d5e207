// The refined input file: written, read back to the same model and rewritten byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "stacking/layer_geometry.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/layerfit/refined_input.h"
#include "stacking/stacking_model.h"

namespace {

namespace lf = bremtok::layerfit;
namespace io = halvane::io;
namespace st = bremtok::stacking;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

// In these blocks a line of refinable values is followed by a line with one code for each value,
// so the two must be kept in step when either is edited.
const std::string Instrumental =
    "INSTRUMENTAL\n RADIATION NEUTRON\n WAVELENGTH 1.5406 1.5444 0.5\n ABERRATIONS 0.01 0 0\n 0 0 0\n";
const std::string Pseudo_Voigt = " PSEUDO-VOIGT 0.1 -0.02 0.03 0.4 200 300 TRIM\n 11 0 0 0 0 21\n";
// Carries the optional average cell, space group and VSR_CMD lines, so that a round trip shows
// they survive.
const std::string Structural =
    "STRUCTURAL\n CALCAVERCELL 2\n 1 2\n AVERCELL 2.5 2.5 4.1 90 90 120\n SPGR P 63/m m c\n"
    " VSR_CMD Seq 1 2 1\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM 6/MMM\n NLAYERS 2\n LWIDTH 500 600\n 0 0\n";
// Coordinates may be fractions; 1/4 is written back as 0.25000. Layer 2 is declared equal to layer
// 1, so two layer types share one list of atoms.
const std::string Layer =
    "LAYER 1\n LSYM CENTROSYMMETRIC\n ATOM Ni1 28 0.1 0.2 1/4 0.5 1\n 11 21 31 0 0\n"
    " ATOM O 8 1/3 2/3 -0.1 0.7 0.5\n 0 0 -21.5 0 0\nLAYER 2 = 1\n";
const std::string Recursive = "STACKING\n RECURSIVE\n 150\n 0\n";
// The tables come after the LT lines and replace their values. TABLE A turns the 1/3 of the
// transition 1 -> 2 into 0.5, and TABLE ALPHA turns the 2/3 and 1/3 leaving layer 2 into 0.6 and
// 0.4; the whole-model case expects the replaced numbers.
const std::string Transitions =
    "TRANSITIONS\n LT 0.3 0 0 1\n 0 0 0 0\n LT 0.7 1/3 2/3 1\n 1 0 0 0\n FW 0.1 0.2 0.3 0.4 0.5 0.6\n"
    " 0 0 0 0 0 0\n LT 2/3 2/3 1/3 1\n 0 0 0 0\n LT 1/3 0 0 1\n 0 0 0 0\n"
    " TABLE A\n 0 0.5\n 0.25 0\n TABLE ALPHA\n 0.3 0.7\n 0.6 0.4\n";
const std::string Powder = "CALCULATION\n SIMULATION\n POWDER 5 90 0.02 ScaleF 2.5 Bckg_Level 7\n REPLACE_FILES\n";

// Without the average cell and group, which the whole-model case covers.
const std::string Plain_Structural =
    "STRUCTURAL\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM 6/MMM\n NLAYERS 2\n LWIDTH 500 600\n 0 0\n";

// The defaults make a complete valid file, so a case names just the sections it varies. The
// sections are joined in a fixed order, with the layers between the structural and stacking parts.
std::string Model_File(const std::string& profile = Pseudo_Voigt, const std::string& stacking = Recursive,
                       const std::string& calculation = Powder, const std::string& structural = Structural)
{
    return "TITLE\n Two layers of Ni\n" + Instrumental + profile + structural + Layer + stacking + Transitions + calculation;
}

// Reads the file, hands the model to the engine as a run does and writes it on unit 27.
bool Rewrite(const std::string& from, const std::string& to, std::string* console = nullptr)
{
    // A fresh program state; the transfer sets every engine field the writer reads.
    lf::Lfit() = lf::Lfit_State();
    // Capture starts before the read, so that a rejected input can show the reader's own messages
    // in the failure.
    bremtok_test::Console_Capture capture;
    if (!lf::Read_Stacking_Input(from)) {
        ADD_FAILURE() << capture.text();
        return false;
    }
    // The writer needs the engine's model as well as the program state. The transfer has to come
    // first, since the scaling then works on the model it filled.
    lf::Transfer_Model_To_Engine(lf::Lfit());
    st::SCALE_LAYER_COORDS(st::Model());
    EXPECT_EQ(io::Open_Whole_File(27, to), 0);
    const bool ok = lf::Write_Refined_Input(lf::Lfit(), 27);
    // A failed write is closed with true, which drops the new text and leaves an existing file as
    // it was; the last test relies on the same behaviour.
    io::Close_Unit(27, !ok);
    // Filled once the writer has run, whether it succeeded or not; after a failed read the
    // caller's string is left alone.
    if (console) *console = capture.text();
    return ok;
}

// The model fields a reading fills, compared between two readings.
void Expect_Same_Model(const lf::Lfit_State& a, const lf::Lfit_State& b)
{
    // Values that pass through decimal text are compared with a tolerance, while flags, counts and
    // names must agree exactly. A field added to the model is not checked until it is added here.
    const lf::Layered_Crystal_Type &x = a.crystal, &y = b.crystal;
    // Titles are compared without their padding, so a difference in trailing blanks does not
    // count.
    EXPECT_EQ(halvane::text::Trimmed(x.title), halvane::text::Trimmed(y.title));
    EXPECT_EQ(x.radiation, y.radiation);
    EXPECT_EQ(x.broad, y.broad);
    EXPECT_EQ(x.trim_origin, y.trim_origin);
    // A list of member pointers lets one check serve all these float fields. The tolerance of 1e-5
    // suits the written precision, so test inputs need values that survive the rounding of their
    // column.
    for (auto f : {&lf::Layered_Crystal_Type::lambda, &lf::Layered_Crystal_Type::lambda2,
                   &lf::Layered_Crystal_Type::ratio, &lf::Layered_Crystal_Type::zero_shift,
                   &lf::Layered_Crystal_Type::pv_u, &lf::Layered_Crystal_Type::pv_v, &lf::Layered_Crystal_Type::pv_w,
                   &lf::Layered_Crystal_Type::pv_x, &lf::Layered_Crystal_Type::pv_dg, &lf::Layered_Crystal_Type::pv_dl,
                   &lf::Layered_Crystal_Type::cell_a, &lf::Layered_Crystal_Type::cell_c,
                   &lf::Layered_Crystal_Type::width_a, &lf::Layered_Crystal_Type::width_b,
                   &lf::Layered_Crystal_Type::n_layers, &lf::Layered_Crystal_Type::scale_factor,
                   &lf::Layered_Crystal_Type::bckg_level})
        EXPECT_NEAR(x.*f, y.*f, 1e-5f);
    EXPECT_NEAR(x.cell_gamma, y.cell_gamma, 1e-6f);
    EXPECT_EQ(x.symm_code, y.symm_code);
    EXPECT_EQ(x.finite_width, y.finite_width);
    EXPECT_EQ(x.recursive, y.recursive);
    EXPECT_EQ(x.explicit_, y.explicit_);
    EXPECT_EQ(x.inf_thick, y.inf_thick);
    EXPECT_EQ(x.random, y.random);
    EXPECT_EQ(x.semirandom, y.semirandom);
    EXPECT_EQ(x.specific, y.specific);
    EXPECT_EQ(a.n_layers_read, b.n_layers_read);
    EXPECT_EQ(x.n_actual, y.n_actual);
    // The per-type links are checked first: whether a layer stands alone, which one it equals and
    // which stored layer it maps to. The atoms are then compared once for each stored layer, not
    // once for each type.
    for (int n = 1; n <= a.n_layers_read; ++n) {
        EXPECT_EQ(x.l_independent(n), y.l_independent(n)) << n;
        EXPECT_EQ(x.l_equal_to(n), y.l_equal_to(n)) << n;
        EXPECT_EQ(x.l_actual(n), y.l_actual(n)) << n;
    }
    for (int L = 1; L <= x.n_actual; ++L) {
        EXPECT_EQ(x.centro(L), y.centro(L));
        // The atom loop is bounded by the count from the first reading, so unequal counts stop
        // here. ASSERT leaves just this helper; the caller still goes on to compare the bytes of
        // the two files.
        ASSERT_EQ(x.l_n_atoms(L), y.l_n_atoms(L));
        for (int k = 1; k <= x.l_n_atoms(L); ++k) {
            EXPECT_EQ(x.a_name(k, L), y.a_name(k, L));
            EXPECT_EQ(x.a_num(k, L), y.a_num(k, L));
            for (int q = 1; q <= 3; ++q) EXPECT_NEAR(x.a_pos(q, k, L), y.a_pos(q, k, L), 1e-5f);
            EXPECT_NEAR(x.a_b(k, L), y.a_b(k, L), 1e-5f);
            EXPECT_NEAR(x.a_occup(k, L), y.a_occup(k, L), 1e-5f);
            for (int q = 1; q <= 5; ++q) {
                // Codes and parameter references are kept in the program state, not in the
                // crystal, hence a and b here and x and y above.
                EXPECT_FLOAT_EQ(a.atom_code(q, k, L), b.atom_code(q, k, L));
                EXPECT_EQ(a.atom_ref(q, k, L), b.atom_ref(q, k, L));
            }
        }
    }
    for (int i = 1; i <= x.n_typ; ++i)
        for (int j = 1; j <= x.n_typ; ++j) {
            EXPECT_NEAR(x.l_alpha(j, i), y.l_alpha(j, i), 1e-5f);
            for (int q = 1; q <= 3; ++q) EXPECT_NEAR(x.l_r(q, j, i), y.l_r(q, j, i), 1e-5f);
            EXPECT_NEAR(x.r_b31(j, i), y.r_b31(j, i), 1e-5f);
            EXPECT_NEAR(x.r_b23(j, i), y.r_b23(j, i), 1e-5f);
            // Ten codes match the four under an LT line plus the six under its FW line.
            for (int q = 1; q <= 10; ++q) {
                EXPECT_FLOAT_EQ(a.trans_code(q, j, i), b.trans_code(q, j, i));
                EXPECT_EQ(a.trans_ref(q, j, i), b.trans_ref(q, j, i));
            }
        }
    // Global codes are counted from 1 up to and including N_GLB.
    for (int g = 1; g <= lf::N_GLB; ++g) EXPECT_FLOAT_EQ(a.glb_code[g], b.glb_code[g]) << g;
    for (int k = 0; k < 11; ++k) EXPECT_EQ(a.table_given[k], b.table_given[k]) << k;
    EXPECT_EQ(a.ref_name, b.ref_name);
    EXPECT_EQ(a.calc_aver_cell, b.calc_aver_cell);
    EXPECT_EQ(a.n_aver_seq, b.n_aver_seq);
    // The average sequence also counts from 1. Two entries are enough for the inputs used here,
    // whose longest sequence is 1 2.
    EXPECT_EQ(a.aver_seq[1], b.aver_seq[1]);
    EXPECT_EQ(a.aver_seq[2], b.aver_seq[2]);
    EXPECT_EQ(a.aver_cell_given, b.aver_cell_given);
    for (int q = 0; q < 6; ++q) EXPECT_FLOAT_EQ(a.aver_cell_par[q], b.aver_cell_par[q]);
    EXPECT_EQ(a.aver_spg_symbol, b.aver_spg_symbol);
    EXPECT_EQ(a.vsr_cmd, b.vsr_cmd);
    EXPECT_EQ(a.run_mode, b.run_mode);
    EXPECT_EQ(a.calc_kind, b.calc_kind);
    EXPECT_EQ(a.replace_files, b.replace_files);
    EXPECT_EQ(a.n_points, b.n_points);
    EXPECT_EQ(a.i_plane, b.i_plane);
    EXPECT_EQ(a.h_streak, b.h_streak);
    EXPECT_EQ(a.l0_streak, b.l0_streak);
    EXPECT_EQ(a.l1_streak, b.l1_streak);
    EXPECT_EQ(a.dl_streak, b.dl_streak);
    EXPECT_EQ(x.seq_from, y.seq_from);
    EXPECT_EQ(x.seq_second, y.seq_second);
    // The layer sequence has meaning for explicit stacking alone. For a recursive one n_layers is
    // a thickness, such as 150, and explicit_ in the condition keeps the loop from running over
    // it.
    for (int k = 1; k <= static_cast<int>(x.n_layers) && x.explicit_; ++k) EXPECT_EQ(x.l_seq(k), y.l_seq(k)) << k;
}

// Read, write, read the written file, write again: the same model and the same bytes.
void Expect_Round_Trip(const std::string& text, const char* label)
{
    // The label is attached to failures raised inside the helpers, which would otherwise not tell
    // which case they belong to.
    SCOPED_TRACE(label);
    Write_File("in.lfit", text);
    ASSERT_TRUE(Rewrite("in.lfit", "a.lfit"));
    // This has to be a copy: the next Rewrite resets and refills the same program state, and a
    // reference would compare that state with itself.
    const lf::Lfit_State first = lf::Lfit();
    ASSERT_TRUE(Rewrite("a.lfit", "b.lfit"));
    const lf::Lfit_State& second = lf::Lfit();
    // The first reading's codes were put back into file form by its writer; so were the second's.
    Expect_Same_Model(first, second);
    // The bytes are compared between the two written files, not with in.lfit, because the
    // hand-written input is free in layout and may hold fractions. The first writing brings it to
    // the fixed form that the second must reproduce.
    EXPECT_EQ(Read_File("a.lfit"), Read_File("b.lfit"));
}

// Splits at newlines and drops them. A final newline adds no empty line, a last line without one
// is kept, and "a\n\nb" gives three entries, the middle one empty.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> v;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t e = text.find('\n', p);
        // When no newline is left, e is npos and the length is far too large; substr cuts it at
        // the end of the text.
        v.push_back(text.substr(p, e - p));
        p = e == std::string::npos ? text.size() : e + 1;
    }
    return v;
}

// The whole line must match, with its leading and trailing blanks, so the column layout is tested
// along with the values.
bool Has_Line(const std::string& text, const std::string& line)
{
    for (const std::string& l : Lines(text))
        if (l == line) return true;
    return false;
}

// Besides the round trip, this pins the exact layout of the written lines, which a reader and
// writer sharing the same mistake would not reveal.
TEST(RefinedInput, WholeModelRoundTrip)
{
    bremtok_test::Work_Dir dir("refined_round_trip");
    Expect_Round_Trip(Model_File(), "pseudo-Voigt, recursive, tables");
    const std::string a = Read_File("a.lfit");
    // The lines are looked up one by one, so the list shows that they are present but not in which
    // order. The code 1 given for the probability of 1 -> 2 comes back as 41.00, because the
    // reader numbers a free parameter and the writer puts out that number.
    const std::vector<std::string> expected = {
        " Pseudo-Voigt       0.100000   -0.020000    0.030000    0.400000     200.00     300.00 TRIM",
        "                       11.00        0.00        0.00        0.00       0.00      21.00",
        " Cell      2.500000    2.500000    2.050000      120.00",
        " Symm  6/MMM       ",
        " NLAYERS   2",
        " Lwidth    500.00    600.00",
        " LAYER     1",
        " Atom Ni1        28   0.10000   0.20000   0.25000   0.50000   1.00000",
        // z of Ni1 was 31, x 11 and y 21; the free alpha of 1 -> 2 became parameter 4.
        "                        11.00     21.00     31.00      0.00      0.00",
        "                         0.00      0.00    -21.50      0.00      0.00",
        " LAYER 2 = 1",
        " 150.0",
        "   0.0",
        "LT     0.700000    0.500000    0.666667    1.000000",
        "          41.00        0.00        0.00        0.00",
        " TABLE A",
        "! \\TO  1       2",
        "!FROM\\ ",
        "  0.0000  0.5000",
        " TABLE ALPHA",
        "!FROM\\",
        "  0.6000  0.4000",
        "CalcAverCell  2",
        "  1  2",
        "AverCell      2.50000     2.50000     4.10000    90.00000    90.00000   120.00000",
        "SpGR P 63/m m c",
        "VSR_CMD  Seq 1 2 1",
        "POWDER    5.0000   90.0000    0.0200    ScaleF     2.5000       Bckg_Level     7.0000",
        " Replace_Files",
    };
    for (const std::string& l : expected) EXPECT_TRUE(Has_Line(a, l)) << "missing: [" << l << "]\n" << a;
    // The refined quantity came back as the engine holds it.
    EXPECT_NE(a.find("!Atom name   number   x         y         z         Biso      Occ  "), std::string::npos);
    // A simulation has no observed data, so the writer must leave that section out.
    EXPECT_EQ(a.find(" EXPERIMENTAL"), std::string::npos);
}

// Each case swaps one section of the default file and lists the lines that the swapped section
// must produce.
TEST(RefinedInput, ProfilesStackingsAndCalculations)
{
    bremtok_test::Work_Dir dir("refined_kinds");
    struct Case {
        const char* label;
        std::string profile, stacking, calculation;
        std::vector<std::string> lines;
    };
    // Between them the cases cover two more profile shapes, infinite thickness, the three kinds of
    // explicit stacking, and streak and SADP calculations. A new layout in the writer needs an
    // entry here to be exercised.
    const std::vector<Case> cases = {
        {"gaussian", " GAUSSIAN 0.1 0.2 0.3 0.4 50 TRIM\n 0 0 0 0 11\n", Recursive, Powder,
         {"    Gaussian        0.100000    0.200000    0.300000    0.400000      50.00 TRIM",
          "                        0.00        0.00        0.00        0.00      11.00"}},
        {"lorentzian", " LORENTZIAN 0.1 0.2 0.3 0.4 60\n 0 0 0 0 11\n", Recursive, Powder,
         {"   Lorentzian       0.100000    0.200000    0.300000    0.400000      60.00",
          "                        0.00        0.00        0.00        0.00      11.00"}},
        {"infinite", Pseudo_Voigt, "STACKING\n RECURSIVE\n INFINITE\n", Powder, {" INFINITE"}},
        {"semirandom", Pseudo_Voigt, "STACKING\n EXPLICIT\n SEMIRANDOM 40\n SEQ 3 9 1 2\n", Powder,
         {" EXPLICIT ", " SEMIRANDOM   40.0", " SEQ    3    9    1    2"}},
        {"random", Pseudo_Voigt, "STACKING\n EXPLICIT\n RANDOM 30\n", Powder, {" RANDOM   30.0"}},
        {"specific", Pseudo_Voigt, "STACKING\n EXPLICIT\n SPECIFIC\n 1 2 1 2 2 1\n", Powder,
         {" SPECIFIC", " 1 2 1 2 2 1"}},
        {"streak", Pseudo_Voigt, Recursive, "CALCULATION\n STREAK 1 1 0 0.25 4.5 0.01\n UNBROADEN\n",
         {"STREAK 1  1  0    0.2500    4.5000    0.0100", " Unbroaden"}},
        {"sadp", Pseudo_Voigt, Recursive, "CALCULATION\n SIMULATION\n SADP 2 3.5 1 0.75\n",
         {"SADP 2    3.5000 1    0.7500"}},
    };
    for (const Case& k : cases) {
        // The round trip writes a.lfit again for each case, so the file read below always belongs
        // to the case at hand.
        Expect_Round_Trip(Model_File(k.profile, k.stacking, k.calculation, Plain_Structural), k.label);
        const std::string a = Read_File("a.lfit");
        for (const std::string& l : k.lines) EXPECT_TRUE(Has_Line(a, l)) << k.label << " missing: [" << l << "]\n" << a;
    }
}

// Layer numbers of two digits: the equal-layer line widens, the sequence takes three columns.
TEST(RefinedInput, TwelveLayerTypes)
{
    bremtok_test::Work_Dir dir("refined_twelve");
    std::string layers = "LAYER 1\n LSYM NONE\n ATOM C 6 0 0 0 0 1\n 0 0 0 0 0\nLAYER 2\n LSYM NONE\n"
                         " ATOM N 7 0 0 0 0 1\n 0 0 0 0 0\n";
    // Type 12 points to layer 2, not 1, so a writer that lost the target of a two-digit layer
    // would be caught.
    for (int n = 3; n <= 12; ++n) layers += "LAYER " + std::to_string(n) + " = " + std::to_string(n == 12 ? 2 : 1) + "\n";
    std::string transitions = "TRANSITIONS\n";
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j) transitions += std::string(" LT ") + (j == i % 12 + 1 ? "1" : "0") + " 0 0 1\n 0 0 0 0\n";
    const std::string text = "TITLE\n many\n" + Instrumental + Pseudo_Voigt +
                             "STRUCTURAL\n CELL 2.5 2.5 2.05 120\n 0 0 0 0\n SYMM -1\n NLAYERS 12\n LWIDTH INFINITE\n" +
                             layers + "STACKING\n EXPLICIT\n SPECIFIC\n 1 2 3 4 5 6 7 8 9 10 11 12 1\n" +
                             transitions + Powder;
    Expect_Round_Trip(text, "twelve");
    const std::string a = Read_File("a.lfit");
    EXPECT_TRUE(Has_Line(a, " LAYER 3 = 1"));
    // The layer it equals gets two columns here, hence the extra blank that " LAYER 3 = 1" does
    // not have.
    EXPECT_TRUE(Has_Line(a, " LAYER 12 =  2")) << a;
    EXPECT_TRUE(Has_Line(a, " Lwidth  Infinite"));
    EXPECT_TRUE(Has_Line(a, "  1  2  3  4  5  6  7  8  9 10 11 12  1"));
}

// A refinement file: the LMA conditions and the observed data as a reader leaves them.
TEST(RefinedInput, RefinementSections)
{
    bremtok_test::Work_Dir dir("refined_lma");
    Write_File("in.lfit", Model_File(Pseudo_Voigt, Recursive,
                                     "CALCULATION\n LMA\n CORRMAX 30\n MAXFUN 200\n TOL 0.0001\n NPRINT 2\n"
                                     "EXPERIMENTAL\n FILE first.dat 1 0\n FFORMAT FREE\n BGRINTER first.bgr\n"));
    // A reference to the program state, so the assignments below change what the writer and any
    // later call of Lfit() see.
    lf::Lfit_State& s = lf::Lfit();
    s = lf::Lfit_State();
    // The engine model is shared between tests as well, so it is reset before the transfer fills
    // it again.
    st::Reset_Stacking_Model(st::Model());
    {
        bremtok_test::Console_Capture capture;
        ASSERT_TRUE(lf::Read_Stacking_Input("in.lfit")) << capture.text();
    }
    lf::Transfer_Model_To_Engine(s);
    st::SCALE_LAYER_COORDS(st::Model());
    // From here the fields are set by hand to describe observed data. The interpolated background
    // of the input is switched off, leaving the polynomial and the patterns to be written.
    s.bgr_inter = false;
    s.exp_file = "Obs_Pattern.dat";
    s.exp_format = "FREE";
    s.crystal.scale_factor = 0.0125f;
    s.glb_code[1] = 1.0f;
    // The count must agree with the lengths of the two lists below; region i runs from excl_low[i]
    // to excl_high[i], such as 5 to 8.5.
    s.n_excl = 2;
    s.excl_low = {5.0f, 60.25f};
    s.excl_high = {8.5f, 62.0f};
    s.bgr_cheb = true;
    s.n_cheb = 2;
    s.bg_cheb[0] = 12.5f, s.bg_cheb[1] = -0.75f;
    // With two coefficients, codes 18 and 19 belong to them in order and are printed beneath as
    // 51.00 and 0.00.
    s.glb_code[18] = 51.0f, s.glb_code[19] = 0.0f;
    s.bgr_patt = true;
    s.n_bgr_patt = 2;
    s.bg_patt_file = {"amorph.dat", "second.dat"};
    s.bg_patt_scale = {0.5f, 2.0f};
    s.bg_hkl_file = {"", ""};
    // The next two codes go with the scales of the two patterns: 61.00 is printed beside
    // amorph.dat and 0.00 beside second.dat.
    s.glb_code[20] = 61.0f, s.glb_code[21] = 0.0f;
    io::Open_Options o;
    // Replace lets the test run over a file left from before, and the unit is opened for writing
    // alone.
    o.status = io::Open_Status::Replace;
    o.action = io::Open_Action::Write;
    ASSERT_EQ(io::Open_Unit(27, "a.lfit", o), 0);
    EXPECT_TRUE(lf::Write_Refined_Input(s, 27));
    io::Close_Unit(27);
    const std::string a = Read_File("a.lfit");
    // If the heading is not found, find returns npos and substr throws, so a missing section fails
    // the test and does not compare an empty tail.
    const std::string tail = a.substr(a.find(" CALCULATION  "));
    // The tail is compared as one string, which fixes the order of the lines and the blank one
    // between the sections, neither of which Has_Line can show.
    EXPECT_EQ(tail,
              " CALCULATION  \n"
              " LMA\n"
              " Corrmax      30\n"
              " Maxfun      200\n"
              " Tol       0.100000E-03\n"
              " Nprint      2\n"
              "  \n"
              " EXPERIMENTAL\n"
              "!Filename                    Scale factor     code\n"
              " File  Obs_Pattern.dat       0.125000E-01     1.00\n"
              " Excluded_Regions   2\n"
              "    5.0000    8.5000\n"
              "   60.2500   62.0000\n"
              " Fformat  FREE                \n"
              "!Polynomial  Number of coefficients\n"
              " BgrCheb           2\n"
              "!Chebychev Polynomial coefficients\n"
              "    12.50000    -0.75000\n"
              "       51.00        0.00\n"
              "!Number of background patterns\n"
              " BgrNum  2\n"
              "!Pattern file           Filename      Scale factor     code\n"
              " BgrPatt              amorph.dat       0.50000         61.00    \n"
              " BgrPatt              second.dat        2.0000          0.00    \n");
    // The section the reader reads back ends before EXPERIMENTAL.
    ASSERT_TRUE(Rewrite("a.lfit", "b.lfit"));
    // Rewrite began from an empty state, so these values can have come just from the text in
    // a.lfit.
    EXPECT_EQ(lf::Lfit().lsq_corrmax, 30);
    EXPECT_EQ(lf::Lfit().lsq_nprint, 2);
}

// An unknown profile or run mode must make the writer return false with a message, and must not
// cost the user the file already there.
TEST(RefinedInput, NoLayoutStopsTheWriter)
{
    bremtok_test::Work_Dir dir("refined_stop");
    Write_File("in.lfit", Model_File());
    Write_File("old.lfit", "old\n");
    lf::Lfit() = lf::Lfit_State();
    st::Reset_Stacking_Model(st::Model());
    bremtok_test::Console_Capture capture;
    ASSERT_TRUE(lf::Read_Stacking_Input("in.lfit"));
    lf::Transfer_Model_To_Engine(lf::Lfit());
    for (int k = 0; k < 2; ++k) {
        // A fresh copy for each pass, so the bad profile of the first does not carry over and hide
        // the check of the run mode in the second.
        lf::Lfit_State s = lf::Lfit();
        (k == 0 ? s.crystal.broad : s.run_mode) = 7;
        ASSERT_EQ(io::Open_Whole_File(27, "old.lfit"), 0);
        EXPECT_FALSE(lf::Write_Refined_Input(s, 27));
        // Closing with true discards what was written before the writer gave up, and the old
        // contents are still there when the file is read back.
        io::Close_Unit(27, true);
        EXPECT_EQ(Read_File("old.lfit"), "old\n");
    }
    // One capture spans both passes, so the two messages are looked for together after the loop.
    const std::string c = capture.text();
    EXPECT_NE(c.find(" ERROR writing *.lfti file: Problem with instrumental parameters!"), std::string::npos) << c;
    EXPECT_NE(c.find(" ERROR writing *.lfti file: Problem with calculation section"), std::string::npos) << c;
}

}  // namespace
