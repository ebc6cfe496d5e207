// The refinement of Layerfit: the EXPERIMENTAL section, the background-pattern files, the values
// into the engine, the cost function under a scripted stand-in for the fit, the residuals, the
// aberration shift against scipy, and a simulated pattern refined by the program.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/base/random.h"
#include "halvane/base/units.h"
#include "stacking/layerfit/apply_refined.h"
#include "stacking/layerfit/experimental.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/layerfit/observed_data.h"
#include "stacking/layerfit/refined_input.h"
#include "stacking/layerfit/refinement.h"
#include "stacking/layer_geometry.h"
#include "stacking/stacking_model.h"

namespace {

namespace fs = std::filesystem;
namespace lf = bremtok::layerfit;
namespace st = bremtok::stacking;
namespace hp = halvane::patterns;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

// One Ni layer, stacked on as (1/3,2/3,1) or twinned as (2/3,1/3,1) with probability alpha; the
// four probabilities share parameter 1.
std::string Twin_Model(double alpha, const std::string& calculation,
                       const std::string& cell = " CELL 2.5 2.5 2.05 120\n 0 0 0 0\n")
{
    // The codes -11 and 11 use parameter 1 with multipliers -1 and 1. When it rises by 0.02, both
    // fault probabilities rise by 0.02 and both others fall by as much, so the two transitions out
    // of each layer still sum to 1.
    const std::string a = halvane::io::Format("(F6.3)", {alpha}), b = halvane::io::Format("(F6.3)", {1.0 - alpha});
    return "TITLE\n twin faults\nINSTRUMENTAL\n RADIATION NEUTRON\n WAVELENGTH 1.5406\n"
           " PSEUDO-VOIGT 0.02 -0.01 0.01 0.5 10000 10000\n 0 0 0 0 0 0\n"
           "STRUCTURAL\n" + cell + " SYMM -1\n NLAYERS 2\n LWIDTH INFINITE\n"
           "LAYER 1\n LSYM NONE\n ATOM Ni 1 0 0 0 0.3 1.0\n 0 0 0 0 0\nLAYER 2 = 1\n"
           "STACKING\n RECURSIVE\n INFINITE\nTRANSITIONS\n"
           " LT " + b + " 1/3 2/3 1\n -11 0 0 0\n LT " + a + " 2/3 1/3 1\n 11 0 0 0\n"
           " LT " + a + " 1/3 2/3 1\n 11 0 0 0\n LT " + b + " 2/3 1/3 1\n -11 0 0 0\n"
           "CALCULATION\n" + calculation;
}

// The range from 40 to 65 in steps of 0.2 has 126 points, the number an observed pattern for this
// input must hold.
const std::string LMA = " LMA\n CORRMAX 50\n MAXFUN 60\n TOL 1e-4\n NPRINT 0\n POWDER 40 65 0.2\n";

// Puts the given lines behind a complete model, so a refusal comes from the EXPERIMENTAL section.
// The console text is handed back on success and on failure, and the values read stay in the
// shared state of lf::Lfit().
bool Read_Section(const std::string& experimental, std::string& out)
{
    Write_File("e.lfit", Twin_Model(0.05, LMA) + "EXPERIMENTAL\n" + experimental);
    bremtok_test::Console_Capture c;
    const bool ok = lf::Read_Stacking_Input("e.lfit");
    out = c.text();
    return ok;
}

TEST(LayerfitExperimental, SectionCases)
{
    bremtok_test::Work_Dir dir("layerfit_experimental");
    lf::Lfit_State& s = lf::Lfit();
    std::string out;

    // File names keep their capitals while the format keyword is stored in upper case. The scale
    // is found both in the crystal data and in slot 1 of the global parameters.
    ASSERT_TRUE(Read_Section("   FILE Obs_Mixed.DAT 2.5 0\n FFORMAT xysigma\n BGRINTER Bg_File.Bgr\n", out)) << out;
    EXPECT_EQ(s.exp_file, "Obs_Mixed.DAT");
    EXPECT_EQ(s.exp_format, "XYSIGMA");
    EXPECT_EQ(s.bgr_file, "Bg_File.Bgr");
    EXPECT_EQ(std::string(halvane::text::Trimmed(s.bgr_mode)), "INTERPOLATION");
    EXPECT_FLOAT_EQ(s.crystal.scale_factor, 2.5f);
    EXPECT_FLOAT_EQ(s.glb_param[1], 2.5f);

    // A comment line may stand between the streak lines without being counted as one of them.
    ASSERT_TRUE(Read_Section(" EXPSTREAK 2 1.0 0\n s_one.dat 1 0\n ! between\n S_Two.dat 2 1\n FFORMAT FREE\n", out));
    ASSERT_EQ(s.n_streaks, 2);
    EXPECT_EQ(s.streak_file[1], "S_Two.dat");
    EXPECT_EQ(s.h_streak[1], 2);
    EXPECT_EQ(s.k_streak[1], 1);
    EXPECT_TRUE(s.exp_streak);
    EXPECT_EQ(s.adapt_quad, 1);
    // Two streaks are announced and the section ends after one, which must be an error and not a
    // shorter list.
    EXPECT_FALSE(Read_Section(" FFORMAT FREE\n EXPSTREAK 2 1.0 0\n s_one.dat 1 0\n", out));
    EXPECT_NE(out.find("ERROR reading experimental streak file instruction"), std::string::npos) << out;

    // The first pattern has a reflection file and the second has none. That is allowed, gets its
    // own message and leaves an empty name, so the lists of names stay in step.
    ASSERT_TRUE(Read_Section(" FILE o.dat 1 0\n FFORMAT FREE\n BGRCHEB 6\n ! coefficients\n 1 2 3 4 5 6\n"
                             " 0 0 0 0 0 0\n BGRNUM 2\n BGRPATT p1.dat 0.5 0 p1.hkl\n BGRPATT p2.dat 0.25 0\n",
                             out));
    EXPECT_NE(out.find(" => The background pattern and hkl files have been successfully read: p1.dat p1.hkl"),
              std::string::npos);
    EXPECT_NE(out.find(" => No hkl file was found for background pattern #  2\n"
                       " => The background pattern file has been successfully read: p2.dat"),
              std::string::npos)
        << out;
    EXPECT_EQ(s.n_bgr_patt, 2);
    EXPECT_EQ(s.n_cheb, 6);
    // The global slots grow with the background: the sixth Chebyshev coefficient is in slot 23,
    // and the scales of the two patterns follow in 24 and 25, the last.
    EXPECT_EQ(s.n_glb_slots, 25);
    EXPECT_FLOAT_EQ(s.glb_param[23], 6.0f);
    EXPECT_FLOAT_EQ(s.glb_param[24], 0.5f);
    EXPECT_FLOAT_EQ(s.glb_param[25], 0.25f);
    EXPECT_TRUE(s.bg_hkl_file[1].empty());

    const std::string missing = "ERROR: file details, file format, background file name or background calculation missing!";
    // A section with data file and format but no kind of background is incomplete.
    EXPECT_FALSE(Read_Section(" FILE o.dat 1 0\n FFORMAT FREE\n", out));
    EXPECT_NE(out.find(missing), std::string::npos);

    // Only one of the two announced regions is given, so the BGRNUM line is read in place of the
    // second and refused as such.
    EXPECT_FALSE(Read_Section(" FILE o.dat 1 0\n FFORMAT FREE\n BGRINTER b\n EXCLUDED_REGIONS 2\n 10 11\n BGRNUM 1\n", out));
    EXPECT_NE(out.find("ERROR reading the excluded region number   2"), std::string::npos) << out;
    // The file ends on the last region's line (with its line end: without one it would be cut).
    ASSERT_TRUE(Read_Section(" FILE o.dat 1 0\n FFORMAT FREE\n BGRINTER b\n EXCLUDED_REGIONS 2\n 10 11\n", out));
    EXPECT_EQ(s.n_excl, 2);
    EXPECT_FLOAT_EQ(s.excl_high[0], 11.0f);
    // The section before this one left two regions in the shared state; a count of 0 must clear
    // them. It also shows that the regions may come before the FILE line.
    ASSERT_TRUE(Read_Section(" EXCLUDED_REGIONS 0\n FILE o.dat 1 0\n FFORMAT FREE\n BGRINTER b\n", out));
    EXPECT_EQ(s.n_excl, 0);

    // Capacities.
    EXPECT_FALSE(Read_Section(" FILE o.dat 1 0\n FFORMAT FREE\n BGRCHEB 25\n 1\n 0\n", out));
    EXPECT_NE(out.find("at most 24 Chebychev"), std::string::npos);
    // Sixteen patterns are one more than the capacity, and all sixteen lines are supplied, so the
    // refusal is not for a missing line.
    std::string many = " FILE o.dat 1 0\n FFORMAT FREE\n BGRNUM 16\n";
    for (int p = 1; p <= 16; ++p) many += " BGRPATT p.dat 1 0\n";
    EXPECT_FALSE(Read_Section(many, out));
    EXPECT_NE(out.find("at most 15 background patterns"), std::string::npos);
    EXPECT_FALSE(Read_Section(" FILE o.dat 1 0\n FFORMAT FREE\n BGRINTER b\n EXCLUDED_REGIONS 105\n", out));
    EXPECT_NE(out.find("more than 104 excluded regions"), std::string::npos);
}

// Writes a range line and then n values that rise by 1 from v0, so point i, counted from 1, holds
// v0 + i - 1. The range line is the same for any n.
std::string Values(int n, int per_line, float v0)
{
    std::string t = "40.0 0.2 65.0\n";
    for (int i = 0; i < n; ++i) t += halvane::io::Format("(F9.2)", {v0 + i}) + ((i + 1) % per_line == 0 ? "\n" : " ");
    return t + "\n";
}

// Three heading lines come before the reflections. Reflection j has the indices j, 0, 1 and lies
// at 40 + 0.1 j, so the fiftieth is at 45.
std::string Reflections(int n)
{
    std::string t = "header 1\nheader 2\nheader 3\n";
    for (int j = 1; j <= n; ++j) t += halvane::io::Format("(3I4,I3,F8.3,F9.3)", {j, 0, 1, 2, 0.5f, 40.0f + j * 0.1f}) + "\n";
    return t;
}

TEST(LayerfitBackgroundPatterns, FilesAndErrors)
{
    bremtok_test::Work_Dir dir("layerfit_bgr_patterns");
    lf::Lfit_State& s = lf::Lfit();
    Write_File("p1.dat", Values(12, 1, 1.0f));
    // Twelve values at eight to a line put point 9 at the start of the second row; its value 100 +
    // 8 = 108 shows that the reading goes on across line ends.
    Write_File("p2.dat", Values(12, 8, 100.0f));
    Write_File("r2.hkl", Reflections(50));
    // The lists are set by hand in place of reading an input file; the count and both lists of
    // names have to agree.
    s.n_bgr_patt = 2;
    s.bg_patt_file = {"p1.dat", "p2.dat"};
    s.bg_hkl_file = {"", "r2.hkl"};
    ASSERT_TRUE(lf::Read_Background_Patterns(s, 12));
    EXPECT_FLOAT_EQ(s.bgr_patterns(12, 1), 12.0f);
    EXPECT_FLOAT_EQ(s.bgr_patterns(9, 2), 108.0f);
    // A pattern without reflections keeps an empty entry, so the index of the outer list remains
    // the pattern's place.
    ASSERT_EQ(s.bgr_refl_pos.size(), 2u);
    EXPECT_EQ(s.bgr_refl_pos[0].size(), 0u);
    ASSERT_EQ(s.bgr_refl_pos[1].size(), 50u);
    EXPECT_EQ(s.bgr_refl_hkl[1][49][0], 50);
    EXPECT_FLOAT_EQ(s.bgr_refl_pos[1][49], 45.0f);

    s.bg_hkl_file = {"", ""};
    ASSERT_TRUE(lf::Read_Background_Patterns(s, 12));
    // When no pattern has a reflection file the whole table is empty, and the reflections of the
    // reading before are gone.
    EXPECT_TRUE(s.bgr_refl_pos.empty());

    Write_File("short.hkl", "one\ntwo\n");
    struct Case {
        std::vector<std::string> files, hkl;
        int n;
        // The file the error must name. In the last case the files are sound, but 13 points are
        // asked of a file of 12.
        std::string named;
    } cases[] = {{{"p1.dat", "none.dat"}, {"", ""}, 12, "none.dat"},
                 {{"p1.dat", "p2.dat"}, {"", "short.hkl"}, 12, "short.hkl"},
                 {{"p1.dat", "p2.dat"}, {"", "gone.hkl"}, 12, "gone.hkl"},
                 {{"p1.dat", "p2.dat"}, {"", ""}, 13, "p1.dat"}};
    for (const Case& c : cases) {
        s.bg_patt_file = c.files, s.bg_hkl_file = c.hkl;
        bremtok_test::Console_Capture cap;
        EXPECT_FALSE(lf::Read_Background_Patterns(s, c.n)) << c.named;
        EXPECT_NE(cap.text().find(" => ERROR"), std::string::npos);
        EXPECT_NE(cap.text().find(c.named), std::string::npos) << cap.text();
    }
}

// Fills the parallel lists that describe the refined parameters; entry i of each belongs to the
// same parameter, so all four need the same length. Names are filled with blanks to 20 characters.
void Set_List(lf::Lfit_State& s, std::vector<std::string> names, std::vector<float> values, std::vector<int> numbers,
              std::vector<float> mult)
{
    for (auto& n : names) n.resize(20, ' ');
    s.ref_name = names, s.ref_value = values, s.ref_number = numbers, s.ref_multiplier = mult;
    s.crystal.num_refined = static_cast<int>(names.size());
}

TEST(LayerfitApplyRefined, NamesIntoTheEngine)
{
    lf::Lfit_State& s = lf::Lfit();
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    // The counts are needed before the values are applied: with no atom types, atom and transition
    // names are passed over, as the case further down shows.
    m.n_layers = 3, m.n_atom_types = 1;
    m.pv_x = 0.5f;
    // The digits in a name are indices counted from 1. pos_z0203 is axis 3 of atom 2 in layer 3,
    // while alpha0102 goes to alpha_ij(2, 1) and FW_310201 to C13(1, 2), with the two layer
    // indices exchanged.
    Set_List(s, {"cell_gamma", "pos_z0203", "ChebCoeff_03", "pos_x0101", "alpha0102", "FW_310201", "num_layers"},
             {120.0f, 0.25f, 7.5f, 0.1f, 0.3f, 0.02f, 40.0f}, {1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1});
    lf::Apply_Refined_Values(s.ref_value, s, m);
    // The list holds degrees and cell fractions, the engine radians and phases: 120 degrees become
    // 2.0943951, and 0.25 x 2 pi becomes 1.5707963.
    EXPECT_NEAR(m.cell_gamma, 2.0943951, 1e-6);
    EXPECT_NEAR(m.atom_pos(3, 2, 3), 1.5707963, 1e-6);
    EXPECT_FLOAT_EQ(s.bg_cheb[2], 7.5f);
    // The list contains pos_x0101 but not the name x, so the profile value must not move: names
    // have to match as a whole and not by a letter inside them.
    EXPECT_FLOAT_EQ(m.pv_x, 0.5f);
    EXPECT_NEAR(m.atom_pos(1, 1, 1), 0.1 * st::PI2, 1e-6);
    EXPECT_NEAR(m.alpha_ij(2, 1), 0.3, 1e-7);
    EXPECT_NEAR(m.C13(1, 2), 0.02, 1e-7);
    EXPECT_FLOAT_EQ(m.l_cnt, 40.0f);

    Set_List(s, {"x"}, {0.7f}, {1}, {1});
    lf::Apply_Refined_Values(s.ref_value, s, m);
    EXPECT_FLOAT_EQ(m.pv_x, 0.7f);
    EXPECT_NEAR(m.atom_pos(1, 1, 1), 0.1 * st::PI2, 1e-6);

    // No atom types yet: atom and transition names change nothing; a bad number field neither.
    m.n_atom_types = 0;
    Set_List(s, {"pos_z0203", "alpha0x02"}, {0.5f, 0.9f}, {1, 2}, {1, 1});
    lf::Apply_Refined_Values(s.ref_value, s, m);
    EXPECT_NEAR(m.atom_pos(3, 2, 3), 1.5707963, 1e-6);

    // One parameter, multipliers 1 and -1: the final shift of 0.2 moves them apart.
    Set_List(s, {"zero_shift", "sycos"}, {0.1f, 0.1f}, {1, 1}, {1.0f, -1.0f});
    m.ref_multiplier = {1.0f, -1.0f};
    // The shift is counted from this starting value of parameter 1: 0.3 - 0.1 = 0.2. The first
    // entry becomes 0.1 + 0.2 = 0.3 and the second, with multiplier -1, 0.1 - 0.2 = -0.1.
    s.value_by_number = {0.1f};
    halvane::lsq::LSQ_State_Vector_Type vs;
    vs.Num_Par = 1, vs.Value[0] = 0.3f;
    lf::Apply_Final_Solution(vs, s, m);
    EXPECT_FLOAT_EQ(s.ref_value[0], 0.3f);
    EXPECT_NEAR(s.ref_value[1], -0.1f, 1e-6);
    EXPECT_NEAR(s.crystal.sycos, -0.1f, 1e-6);
}

// Counting stand-ins for the engine steps; the spectrum is 10 at the first two points.
int calls[7];
bool Fake_G(st::Stacking_Model&) { return ++calls[0], true; }
bool Fake_Lay(st::Stacking_Model&) { return ++calls[1], true; }
bool Fake_Recip(st::Stacking_Model&) { return ++calls[2], true; }
void Fake_Pairs(st::Stacking_Model&) { ++calls[3]; }
void Fake_Opt(std::string_view, bool& ok, st::Stacking_Model&) { ++calls[4], ok = true; }
// The spectrum is the same whatever the parameters are, so the calculated pattern changes only
// with the scale factor: 0.5 gives 5 at both points, 1.0 gives 10.
void Fake_Spec(std::string_view, std::string_view, bool& ok, st::Stacking_Model& m)
{
    ++calls[5], ok = true;
    m.broadened_spectrum(1) = m.broadened_spectrum(2) = 10.0;
}
void Fake_Streak(std::string_view, std::string_view, bool& ok, st::Stacking_Model&) { ++calls[6], ok = true; }

// Sigma holds a variance here: with the value 4 a difference of 5 gives a residual of 5 / 2 = 2.5.
hp::Diffraction_Pattern_Type Two_Points(float y = 10.0f, float sigma = 4.0f)
{
    hp::Diffraction_Pattern_Type p;
    hp::Allocate_Diffraction_Pattern(p, 2);
    p.X = {10.0f, 20.0f}, p.Y = {y, y}, p.Sigma = {sigma, sigma};
    return p;
}

// Replaces the whole shared refinement state, so no best Chi2 or iteration count is carried over
// from another test. It keeps a pointer to p, which must therefore live as long as the state is
// used.
lf::Refinement_State& Fresh_Refinement(hp::Diffraction_Pattern_Type& p)
{
    lf::Refinement_State& r = lf::Refinement();
    r = lf::Refinement_State{};
    r.s = &lf::Lfit(), r.m = &st::Model(), r.pattern = &p;
    // The order of the steps is that of the indices in calls, so calls[5] counts the spectra.
    r.steps = {Fake_G, Fake_Lay, Fake_Recip, Fake_Pairs, Fake_Opt, Fake_Spec, Fake_Streak};
    std::fill(std::begin(calls), std::end(calls), 0);
    return r;
}

// Brings the shared state to one refined parameter with no background, excluded region or
// aberration, so that the calculated pattern is just the scale times the spectrum.
void Plain_Model(lf::Lfit_State& s)
{
    lf::Clear_Experimental(s);
    s.n_cheb = s.n_bgr_patt = 0;
    s.npar = 1;
    s.aberrations_used = s.generate_sequence = false;
    st::Reset_Stacking_Model(st::Model());
}

TEST(LayerfitCostFunction, ScriptedFit)
{
    bremtok_test::Work_Dir dir("layerfit_cost");
    lf::Lfit_State& s = lf::Lfit();
    Plain_Model(s);
    Set_List(s, {"Scale_Factor"}, {0.5f}, {1}, {1.0f});
    s.value_by_number = {0.5f};
    hp::Diffraction_Pattern_Type p = Two_Points();
    lf::Refinement_State& r = Fresh_Refinement(p);
    lf::Set_Refined_Kinds(s, r, st::Model());
    // A scale factor does not alter the spectrum's structural part, so no structural preparation
    // is asked for after the first evaluation.
    EXPECT_EQ(st::Model().recalc_spectrum, 0);
    r.previous = {0.5f};
    halvane::io::Open_Options o;
    o.status = halvane::io::Open_Status::Replace, o.action = halvane::io::Open_Action::Write;
    ASSERT_EQ(halvane::io::Open_Unit(77, "listing.out", o), 0);
    r.listing = 77;

    bremtok_test::Console_Capture cap;
    std::vector<float> fvec(2, 9.0f);
    // Two points and one parameter. The flag follows the MINPACK convention: 1 asks for the
    // residuals at x, 2 for those of a Jacobian column, 0 only for printing.
    auto call = [&](float x, int iflag) {
        const float xs[] = {x};
        lf::Stacking_Cost_Function(2, 1, xs, fvec, iflag);
    };
    call(0.5f, 1);  // the starting point: prepared in full
    // The layer step at index 1 is not run even in the full preparation; each of the other five
    // runs once.
    EXPECT_EQ((std::vector<int>(calls, calls + 6)), (std::vector<int>{1, 0, 1, 1, 1, 1}));
    EXPECT_NEAR(fvec[0], 2.5f, 1e-6);
    // Both residuals are 2.5, so the sum of squares is 12.5, divided by 2 points less 1 parameter.
    EXPECT_NEAR(r.chi2, 12.5f, 1e-5);
    call(0.6f, 2);  // a Jacobian column: the spectrum only, no bookkeeping
    EXPECT_EQ((std::vector<int>(calls, calls + 6)), (std::vector<int>{1, 0, 1, 1, 1, 2}));
    // The step of a Jacobian column is a trial only: the list of values keeps 0.5, and the
    // evaluation count does not move.
    EXPECT_FLOAT_EQ(s.ref_value[0], 0.5f);
    EXPECT_EQ(r.evaluations, 1);
    // At scale 1 the calculated 10 equals the observed 10, so Chi2 falls from 12.5 to 0 and the
    // new value is taken over into both lists.
    call(1.0f, 1);  // better: iteration 1
    EXPECT_FLOAT_EQ(s.ref_value[0], 1.0f);
    EXPECT_FLOAT_EQ(s.value_by_number[0], 1.0f);
    call(1.0f, 1);  // the same Chi2: not reported
    s.lsq_nprint = -1;
    call(1.5f, 1);  // worse: not reported
    call(1.0f, 0);
    // The five spectra belong to the five calls with flag 1 or 2; the printing call adds none.
    EXPECT_EQ((std::vector<int>(calls, calls + 6)), (std::vector<int>{1, 0, 1, 1, 1, 5}));
    const std::string out = cap.text();
    // Each point misses 5 of the observed 10, so the R-factor is 10 / 20 = 50 per cent.
    EXPECT_NE(out.find(" => Iteration    0   R-Factor =     50.00000   Chi2 =     12.50000\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" => Iteration    1   R-Factor =      0.00000   Chi2 =      0.00000\n"), std::string::npos);
    EXPECT_EQ(out.find(" => Iteration    2"), std::string::npos);
    EXPECT_EQ(out.find(" State("), std::string::npos);  // nprint >= 0 whenever a report was made
    // The printing call shows the last evaluation, with 1.5 and its Chi2 of 12.5, although x is
    // 1.0 in that call. The iteration number stays at 1, since the worse point did not count.
    EXPECT_NE(out.find(" => Iteration    1   Chi2 =        12.5000\n  ->  Scale_Factor               1.50000\n"),
              std::string::npos)
        << out;
    // The unit is closed before the listing is read back, so that all that was written is in the
    // file.
    halvane::io::Close_Unit(77);
    const std::string listing = Read_File("listing.out");
    EXPECT_NE(listing.find("              Parameter Name           New_Value     Old_Value    Multiplier         Shift ParNum\n"),
              std::string::npos);
    // The columns of the row are the new value 1.0, the old value 0.5, the multiplier, the shift
    // 1.0 - 0.5 and the parameter number.
    EXPECT_NE(listing.find(" State(  1):  Scale_Factor               1.00000       0.50000       1.00000       0.50000    1\n"),
              std::string::npos)
        << listing;

    // With nprint < 0 the rows of an improving evaluation reach the console too.
    s.lsq_nprint = -1;
    // The best Chi2 is already 0 and nothing could improve on it; the huge value makes the next
    // evaluation count as better.
    r.best_chi2 = 1.0e35f;
    bremtok_test::Console_Capture cap2;
    r.listing = halvane::io::Console_Out;
    call(1.0f, 1);
    const std::string out2 = cap2.text();
    std::size_t rows = 0;
    for (std::size_t q = out2.find(" State(  1)"); q != std::string::npos; q = out2.find(" State(  1)", q + 1)) ++rows;
    // The listing is sent to the console as well, so the same row appears twice: once as the
    // listing's own and once as the copy that nprint < 0 adds.
    EXPECT_EQ(rows, 2u) << out2;
    // The setting lives in the shared state, so it is put back for the tests that follow.
    s.lsq_nprint = 0;
}

TEST(LayerfitCostFunction, StructuralFlagsPrepareEveryTime)
{
    lf::Lfit_State& s = lf::Lfit();
    Plain_Model(s);
    Set_List(s, {"alpha0102"}, {0.5f}, {1}, {1.0f});
    s.value_by_number = {0.5f};
    hp::Diffraction_Pattern_Type p = Two_Points();
    lf::Refinement_State& r = Fresh_Refinement(p);
    lf::Set_Refined_Kinds(s, r, st::Model());
    // A stacking probability changes the structure, so the flag is set and each evaluation has to
    // prepare the engine anew.
    EXPECT_EQ(st::Model().recalc_spectrum, 1);
    r.previous = {0.5f};
    bremtok_test::Console_Capture cap;
    std::vector<float> fvec(2);
    const float x[] = {0.5f};
    for (int iflag : {1, 2, 1}) lf::Stacking_Cost_Function(2, 1, x, fvec, iflag);
    // The steps at 0 and 4 run with each of the three spectra, also for the Jacobian column. Those
    // at 2 and 3 run only in the first call, as a probability leaves the cell and the atom pairs
    // alone.
    EXPECT_EQ((std::vector<int>(calls, calls + 6)), (std::vector<int>{3, 0, 1, 1, 3, 3}));
}

TEST(LayerfitResiduals, ThePublishedNumbers)
{
    lf::Lfit_State& s = lf::Lfit();
    Plain_Model(s);
    // With no refined parameter Chi2 is divided by the number of points itself.
    s.npar = 0;
    s.crystal.scale_factor = 1.0f;
    st::Stacking_Model& m = st::Model();
    hp::Diffraction_Pattern_Type p = Two_Points();
    lf::Refinement_State& r = Fresh_Refinement(p);
    m.broadened_spectrum(1) = 8.0, m.broadened_spectrum(2) = 12.0;
    std::vector<float> fvec(2);
    float chi2 = 0, rf = 0;
    lf::Profile_Residuals(p, fvec, chi2, rf, r);
    // The differences are 2 and -2, so R is 4 / 20 = 20 per cent. Divided by the deviation 2, each
    // residual has the size 1, the squares sum to 2, and Chi2 is 2 / 2 = 1.
    EXPECT_FLOAT_EQ(rf, 20.0f);
    EXPECT_FLOAT_EQ(fvec[0] * fvec[0] + fvec[1] * fvec[1], 2.0f);
    EXPECT_FLOAT_EQ(chi2, 1.0f);
    EXPECT_FLOAT_EQ(r.percent[16], 100.0f);

    // A point on the limit of an excluded region is excluded.
    s.n_excl = 1, s.excl_low = {5.0f}, s.excl_high = {10.0f};
    lf::Profile_Residuals(p, fvec, chi2, rf, r);
    // The excluded point gets a zero residual and also leaves the sums: R is now 2 / 10, again 20
    // per cent. The second residual, (10 - 12) / 2 = -1, shows the sign: observed minus
    // calculated.
    EXPECT_EQ(fvec[0], 0.0f);
    EXPECT_FLOAT_EQ(fvec[1], -1.0f);
    EXPECT_FLOAT_EQ(rf, 20.0f);
    s.n_excl = 0;

    // sigma <= 0: no residual, no sums; no observed intensity: R = 0.
    hp::Diffraction_Pattern_Type z = Two_Points(0.0f, 0.0f);
    lf::Profile_Residuals(z, fvec, chi2, rf, r);
    EXPECT_EQ(fvec[0], 0.0f);
    EXPECT_EQ(rf, 0.0f);
    EXPECT_EQ(chi2, 0.0f);

    // Chebyshev terms (1, 2, 3): 0 at the first point (t = -1), their sum at the last (t = 1).
    hp::Diffraction_Pattern_Type c;
    hp::Allocate_Diffraction_Pattern(c, 3);
    c.X = {10.0f, 15.0f, 20.0f};
    s.n_cheb = 3;
    s.bg_cheb[0] = 1, s.bg_cheb[1] = 2, s.bg_cheb[2] = 3;
    std::vector<float> b(3);
    lf::Chebyshev_Background(c, s, b);
    EXPECT_NEAR(b[0], 0.0f, 1e-5);
    EXPECT_NEAR(b[2], 6.0f, 1e-5);

    // An empty spectrum: no share for the main phase.
    m.broadened_spectrum(1) = m.broadened_spectrum(2) = 0.0;
    lf::Profile_Residuals(p, fvec, chi2, rf, r);
    EXPECT_EQ(r.percent[16], 0.0f);
}

TEST(LayerfitAberrations, ShiftAgainstScipy)
{
    // The fixture has a heading line, the three shifts, the start, step and number of the
    // calculated points, their values, and then pairs of angle and expected value up to the end.
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/aberration_shift.txt");
    std::string head;
    std::getline(in, head);
    lf::Lfit_State& s = lf::Lfit();
    float start = 0, step = 0;
    int n = 0;
    in >> s.crystal.zero_shift >> s.crystal.sycos >> s.crystal.sysin >> start >> step >> n;
    s.th2_min_deg = start, s.step_deg = step, s.n_points = n;
    st::Stacking_Model& m = st::Model();
    for (int k = 1; k <= n; ++k) in >> m.broadened_spectrum(k);
    std::vector<float> x, want;
    for (float a, v; in >> a >> v;) x.push_back(a), want.push_back(v);
    // The reading loop ends at the first failure, so a missing or cut fixture is caught here and
    // not by a comparison over no points.
    ASSERT_EQ(x.size(), 25u);
    hp::Diffraction_Pattern_Type p;
    hp::Allocate_Diffraction_Pattern(p, static_cast<int>(x.size()));
    p.X = x;
    // The shifted values replace the spectrum in place: afterwards index i + 1 belongs to observed
    // point i and no longer to the calculated grid.
    lf::Shift_Pattern_To_Observed(p, s, m);
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(m.broadened_spectrum(static_cast<int>(i) + 1), want[i], 1e-4 * std::fabs(want[i])) << x[i];
}

// Three observed streaks of 100, 120 and 80 points joined into one pattern.
TEST(LayerfitObservedData, StreaksJoined)
{
    bremtok_test::Work_Dir dir("layerfit_streaks");
    std::string out;
    // The section is read before the three files exist, so reading the input only records their
    // names; they are opened by Read_Observed_Data.
    ASSERT_TRUE(Read_Section(" EXPSTREAK 3 1.0 0\n a.dat 1 0\n b.dat 1 1\n c.dat 2 0\n FFORMAT FREE\n", out)) << out;
    const int counts[] = {100, 120, 80};
    for (int q = 0; q < 3; ++q) {
        std::string t = "! streak\n" + halvane::io::Format("(3F10.4)", {0.0f, 0.01f, 0.01f * (counts[q] - 1)}) + "\n";
        // The values tell the streaks apart: they start at 100, 200 and 300 and rise by 1, so the
        // last of the third is 300 + 79 = 379.
        for (int i = 0; i < counts[q]; ++i) t += halvane::io::Format("(F10.2)", {100.0f * (q + 1) + i}) + "\n";
        Write_File(std::string(1, static_cast<char>('a' + q)) + ".dat", t);
    }
    lf::Lfit_State& s = lf::Lfit();
    hp::Diffraction_Pattern_Type p;
    bremtok_test::Console_Capture cap;
    ASSERT_TRUE(lf::Read_Observed_Data(s, p)) << cap.text();
    EXPECT_EQ(p.Num_Points, 300);
    // The starts are counted from 1: 1, 1 + 100 and 101 + 120. The last entry is the final point,
    // 300, and not one past it.
    EXPECT_EQ(s.streak_start, (std::vector<int>{1, 101, 221, 300}));
    EXPECT_FLOAT_EQ(p.Y[100], 200.0f);
    EXPECT_FLOAT_EQ(p.Y[299], 379.0f);
    EXPECT_NEAR(s.l1_streak[1], 1.19f, 1e-4);
    EXPECT_NEAR(s.dl_streak[2], 0.01, 1e-6);
}

// The program refines a simulated pattern: the means from a simulation at a large scale, the
// counts drawn here with a fixed seed.
bremtok_test::Process_Result Run_Lfit(const std::string& input)
{
    return bremtok_test::Run_Process({BREMTOK_LAYERFIT, input}, {fs::current_path().string(), "\n", {{"BREMTOK", BREMTOK_SUITE}}});
}

// Turns a simulated pattern into counts: the first line is replaced, the range line is kept, and
// each value v becomes a Poisson draw of mean v / scale_down + background. The same seed gives the
// same counts again.
std::string Observed(const std::string& dat, float scale_down, float background, int seed)
{
    std::istringstream in(dat);
    std::string line;
    std::getline(in, line), std::getline(in, line);
    std::string t = "! simulated counts\n" + line + "\n";
    halvane::random::Uniform_Random_Seed(halvane::random::Random_Seed{seed, 678});
    int i = 0;
    for (float v; in >> v; ++i) {
        int k = 0;
        halvane::random::Random_Poisson(v / scale_down + background, k);
        t += halvane::io::Format("(F14.2)", {static_cast<float>(k)}) + ((i + 1) % 8 == 0 ? "\n" : "");
    }
    return t + "\n";
}

// obs.dat: the counts of the twin model at alpha 0.10 over a background of 50, drawn with seed.
void Simulate_Observation(int seed)
{
    // The scale of 1e8 divided by 1e5 in the next step leaves 1000, which is the scale factor the
    // fits start from.
    Write_File("sim.lfit", Twin_Model(0.10, " SIMULATION\n POWDER 40 65 0.2 ScaleF 1e8 Bckg_Level 0\n"));
    const auto p = Run_Lfit("sim.lfit");
    ASSERT_EQ(p.status, 0) << p.out;
    Write_File("obs.dat", Observed(Read_File("sim1.dat"), 1.0e5f, 50.0f, seed));
}

TEST(LayerfitProgramRefinement, RecoversTheFaultProbability)
{
    bremtok_test::Work_Dir dir("layerfit_recovery");
    Simulate_Observation(1);
    // A failed ASSERT inside the helper only leaves the helper, so the test has to stop itself
    // here.
    if (::testing::Test::HasFatalFailure()) return;
    Write_File("fit.lfit", Twin_Model(0.05, LMA) + "EXPERIMENTAL\n FILE obs.dat 1000 0\n FFORMAT FREE\n BGRCHEB 1\n 50\n 0\n");
    const auto p = Run_Lfit("fit.lfit");
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => Start Levenberg-Marquardt refinement"), std::string::npos);
    EXPECT_NE(p.out.find(" => Iteration    0   R-Factor ="), std::string::npos);
    EXPECT_NE(p.out.find(" => Layerfit ended normally...."), std::string::npos);
    // Parameter 1 is the probability of no fault (last in the list): 1 - alpha + 0.05 + 0.05.
    const std::size_t q = p.out.find("alpha0202");
    ASSERT_NE(q, std::string::npos) << p.out;
    std::istringstream row(p.out.substr(q + 9));
    int number = 0;
    float value = 0, sd = 0;
    row >> number >> value >> sd;
    EXPECT_GT(sd, 0.0f);
    EXPECT_LT(std::fabs(value - 1.0f), 2.0f * sd) << p.out;
    const std::size_t c = p.out.find(" => Final value of Chi2:");
    ASSERT_NE(c, std::string::npos);
    // The number is read from just behind the searched text, which is 24 characters long.
    const float chi2 = std::stof(p.out.substr(c + 24));
    // For counts weighted with their own variance Chi2 should be near 1. The lower limit matters
    // too: a value far below would mean weights that are too small.
    EXPECT_GT(chi2, 0.8f);
    EXPECT_LT(chi2, 1.3f);
    const std::string listing = Read_File("fit1.out");
    EXPECT_NE(listing.find(" => Iteration    0"), std::string::npos);
    EXPECT_NE(listing.find("FINAL LIST OF REFINED PARAMETERS"), std::string::npos);

    // The profile file of the fit, under the run's numbered base.
    EXPECT_NE(p.out.find(" => Writing the PRF file: fit1.prf"), std::string::npos) << p.out;
    // The pattern has 126 points, so a file of at least five characters a point cannot be a
    // heading alone.
    EXPECT_GT(Read_File("fit1.prf").size(), 126u * 5u);

    // The refined input holds the refined probability, reads back and rewrites byte for byte.
    EXPECT_NE(p.out.find(" => Writing the LFIT file: fit_new.lfit"), std::string::npos);
    const std::string refined = Read_File("fit_new.lfit");
    lf::Lfit_State& s = lf::Lfit();
    // The state is cleared first, so that what is compared later can come only from the file just
    // written.
    s = lf::Lfit_State();
    st::Reset_Stacking_Model(st::Model());
    {
        bremtok_test::Console_Capture cap;
        ASSERT_TRUE(lf::Read_Stacking_Input("fit_new.lfit")) << cap.text();
    }
    // The listed value started at 0.95 while the fault probability started at 0.05. Both move by
    // the same shift, so the probability is the value less 0.9.
    EXPECT_NEAR(s.crystal.l_alpha(2, 1), value - 0.9f, 1.0e-4f);
    lf::Transfer_Model_To_Engine(s);
    // The scaling multiplies the coordinates the engine holds at that moment, so it has to come
    // after the transfer and run once.
    st::SCALE_LAYER_COORDS(st::Model());
    halvane::io::Open_Options o;
    o.status = halvane::io::Open_Status::Replace, o.action = halvane::io::Open_Action::Write;
    ASSERT_EQ(halvane::io::Open_Unit(27, "again.lfit", o), 0);
    EXPECT_TRUE(lf::Write_Refined_Input(s, 27));
    halvane::io::Close_Unit(27);
    EXPECT_EQ(Read_File("again.lfit"), refined);
}

// The value and deviation of a refined parameter in the console's final list.
std::pair<float, float> Final_Parameter(const std::string& out, const std::string& name)
{
    // The search runs from the end, since the name may also occur earlier in the output; the last
    // place is in the final list.
    const std::size_t q = out.rfind(name);
    // A NaN fails both comparisons of the caller, so a missing parameter cannot pass as a good
    // one.
    if (q == std::string::npos) return {NAN, NAN};
    std::istringstream row(out.substr(q + name.size()));
    int number = 0;
    float value = 0, sd = 0;
    row >> number >> value >> sd;
    return {value, sd};
}

// The hexagonal cell of the stack refined back from a simulated pattern: a and b under one code
// (listed under the name of b) come back within three deviations and stay equal, c too, and
// gamma at code 0 stays at 120.
TEST(LayerfitProgramRefinement, HexagonalCellComesBackInItsMetric)
{
    bremtok_test::Work_Dir dir("layerfit_hexagonal_cell");
    Simulate_Observation(3);
    if (::testing::Test::HasFatalFailure()) return;
    // The edges start 0.0025 and 0.002 off their true values. Code 21 on both a and b ties them to
    // parameter 2, 31 gives c parameter 3, and 0 holds gamma.
    Write_File("fit.lfit", Twin_Model(0.10, LMA, " CELL 2.4975 2.4975 2.048 120\n 21 21 31 0\n") +
                               "EXPERIMENTAL\n FILE obs.dat 1000 0\n FFORMAT FREE\n BGRCHEB 1\n 50\n 0\n");
    const auto p = Run_Lfit("fit.lfit");
    ASSERT_EQ(p.status, 0) << p.out;
    for (const auto& [name, truth] : std::vector<std::pair<std::string, float>>{{"cell_b", 2.5f}, {"cell_c", 2.05f}}) {
        const auto [value, sd] = Final_Parameter(p.out, name);
        EXPECT_GT(sd, 0.0f) << name << "\n" << p.out;
        EXPECT_LT(std::fabs(value - truth), 3.0f * sd) << name << " " << value << " sigma " << sd;
    }
    const std::string refined = Read_File("fit_new.lfit");
    const std::size_t at = refined.find("Cell ");
    ASSERT_NE(at, std::string::npos) << refined;
    std::istringstream cell(refined.substr(at + 5));
    std::string a, b, c, gamma;
    cell >> a >> b >> c >> gamma;
    // Compared as text, so a and b must agree in each printed digit.
    EXPECT_EQ(a, b) << refined;
    EXPECT_EQ(std::stof(gamma), 120.0f) << refined;
}

TEST(LayerfitProgramRefinement, UnreadableFilesEndAbnormally)
{
    bremtok_test::Work_Dir dir("layerfit_refine_errors");
    std::string obs = "! flat\n 40.0 0.2 65.0\n";
    // 126 values are what the range 40 to 65 in steps of 0.2 needs, so this file is complete and
    // only the file named in each case can fail.
    for (int i = 0; i < 126; ++i) obs += " 50";
    Write_File("obs.dat", obs + "\n");
    Write_File("short.dat", "40 0.2 65\n 1 2 3\n");
    Write_File("good.dat", obs + "\n");
    // Two lines are fewer than the three heading lines of a reflection file.
    Write_File("two.hkl", "a\nb\n");
    const std::string head = Twin_Model(0.05, LMA) + "EXPERIMENTAL\n FFORMAT FREE\n BGRCHEB 1\n 50\n 0\n BGRNUM 1\n";
    struct Case {
        std::string experimental, named;
    } cases[] = {{" FILE none.dat 1000 0\n BGRPATT good.dat 1 0\n", "none.dat"},
                 {" FILE obs.dat 1000 0\n BGRPATT missing.dat 1 0\n", "missing.dat"},
                 {" FILE obs.dat 1000 0\n BGRPATT short.dat 1 0\n", "short.dat"},
                 {" FILE obs.dat 1000 0\n BGRPATT good.dat 1 0 two.hkl\n", "two.hkl"}};
    for (const Case& c : cases) {
        Write_File("bad.lfit", head + c.experimental);
        const auto p = Run_Lfit("bad.lfit");
        EXPECT_NE(p.status, 0) << c.named;
        // The name appears once when the input is read. A first and a last place that differ prove
        // a second mention; a name that is absent gives equal results and fails as well.
        EXPECT_NE(p.out.find(c.named), p.out.rfind(c.named)) << p.out;  // named in the error too
        EXPECT_NE(p.out.find(" => Layerfit was terminated abnormally!"), std::string::npos) << p.out;
        // The files must be refused before the fit begins.
        EXPECT_EQ(p.out.find("Start Levenberg-Marquardt"), std::string::npos) << p.out;
    }
}

}  // namespace
