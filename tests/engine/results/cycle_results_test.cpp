// The cycle results on hand-made jobs: relaxation factors, multipliers of either sign, box
// limits, repairs with halved multipliers, the direct cell from the refined metric, and the
// listing, summary and results lines by their edit descriptors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/capture.h"
#include "common/work_dir.h"
#include "engine/cycle_job.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/cell_constraints.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/cycle/normal_equations.h"
#include "refinement/engine/results/cycle_results.h"
#include "refinement/engine/shell/standard_cycles.h"
#include "refinement/engine/writer/control_file_writer.h"

using namespace bremtok::engine;

namespace {

// The output of one call of the cycle results: listing, summary, results file and console.
struct Outputs {
    // Run_Call fills these by position, so their order must match its return braces.
    std::string out, sum, rpa, console;
};

// Runs one whole call of the cycle results. Cycle 3 is the last one, as Job_With sets NCY to 3;
// the code 123 marks the call made after convergence, and 0 an ordinary cycle.
Outputs Run_Call(Integer cycle, Integer code)
{
    bremtok_test::Console_Capture console;
    bremtok_test::Unit_Capture out(7), sum(8), rpa(2);
    Results_Of_Cycle(cycle, code);
    return {out.text(), sum.text(), rpa.text(), console.text()};
}

// Matches a whole line, not a part of one. The newline put in front lets the first line of the
// text match as well; a last line without a newline at its end does not.
bool Has_Line(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Sets the three entries that describe a slot: its value, the number of the parameter that moves
// it (0 for none) and the multiplier of that parameter's shift.
void Slot(Real& value, Integer& number, Real& code, Real v, Integer k, Real m)
{
    value = v;
    number = k;
    code = m;
}

// Works on atom 1. Slots 1 to 3 are x, y and z, slot 4 is B and slot 5 the occupancy.
void Atom_Slot(Job_Model& j, int slot, Real v, Integer k, Real m)
{
    Slot(j.Atoms.Atom_Par(1, slot), j.Atoms.Atom_Par_Number(1, slot), j.Atoms.Atom_Code(1, slot), v, k, m);
}
// Phase 1 in pattern 1. The slot is the middle index here but the first one in the global arrays
// below.
void Phase_Slot(Job_Model& j, int slot, Real v, Integer k, Real m)
{
    Slot(j.Phase_Params.Phase_Par(1, slot, 1), j.Phase_Params.Phase_Par_Number(1, slot, 1),
         j.Phase_Params.Phase_Par_Code(1, slot, 1), v, k, m);
}
void Global_Slot(Job_Model& j, int slot, Real v, Integer k, Real m)
{
    Slot(j.Globals.Pattern_Par(slot, 1), j.Globals.Pattern_Par_Number(slot, 1), j.Globals.Pattern_Par_Code(slot, 1), v, k, m);
}

// One cubic phase (a = 5, its metric 0.04 on the diagonal) with one atom, in one 2theta
// pattern; np parameters, all with VX 0 and RJAC 0 until a test sets them; NCY 3.
Job_Model& Job_With(int np)
{
    // Tests change what they need after this call and before Run_Call, since the results are
    // computed from the job as it stands then.
    Job_Model& j = bremtok_test::Small_Job(4, 4, np);
    j.Flags.NCY = 3;
    // The four relaxation factors differ, so a value moved with the wrong one fails its test: 0.8
    // is for atoms, 0.5 for phase slots and 0.25 for global slots.
    j.Flags.R_at = 0.8f;
    j.Flags.R_an = 0.7f;
    j.Flags.R_pr = 0.5f;
    j.Flags.R_gl = 0.25f;
    j.Flags.Rpa = 1;
    j.Phases.Nat(1) = 1;
    j.Phases.Phase_Name(1) = "Test phase";
    j.Phases.Spg_Symbol(1) = "F m -3 m";
    j.Phases.Laue(1) = 14;
    j.Phases.Npr(1, 1) = 5;
    j.Phases.Irf(1, 1) = 0;
    j.Reflections.Nref_Phase(1, 1) = 17;
    j.Patterns.Lambda1(1) = 1.5406f;
    j.Patterns.Lambda2(1) = 1.5444f;
    j.Atoms.Atom(1) = "Na";
    j.Atoms.Atom_Mult(1) = 4;
    j.Atoms.Atom_Par(1, 5) = 1.0f;
    // The metric and the direct cell below are stored separately and must agree: 0.04 is 1 / 5^2,
    // with no off-diagonal terms for right angles.
    for (int s = 6; s <= 8; ++s) j.Phase_Params.Phase_Par(1, s, 1) = 0.04f;
    for (int s = 9; s <= 11; ++s) j.Phase_Params.Phase_Par(1, s, 1) = 0.0f;
    for (int q = 1; q <= 3; ++q) j.Phase_Params.Cell_Pattern(q, 1, 1) = 5.0f;
    for (int q = 4; q <= 6; ++q) j.Phase_Params.Cell_Pattern(q, 1, 1) = 90.0f;
    return j;
}

}  // namespace

// A slot moves by relaxation x multiplier x VX, and several slots may follow one parameter. The
// record in VALX, SVALX and DVX is kept once for each parameter, not for each slot.
TEST(CycleResults, AtomShiftsFollowRelaxationAndMultipliers)
{
    Job_Model& j = Job_With(3);
    Atom_Slot(j, 1, 0.1f, 1, 1.0f);
    Atom_Slot(j, 2, 0.2f, 1, -1.0f);   // equal and opposite to x
    Atom_Slot(j, 3, 0.3f, 3, -1.0f);   // only a negative multiplier: never recorded
    Atom_Slot(j, 4, 0.5f, 2, 0.5f);
    // With the factor 0.8, x and y move by 0.008 in opposite directions, z by -0.016, and B by 0.8
    // x 0.5 x 0.4 = 0.16.
    j.Refined.VX(1) = 0.01f;
    j.Refined.VX(2) = 0.4f;
    j.Refined.VX(3) = 0.02f;
    // A power of two has an exact square root in binary, 0.00390625, which the listing rounds to
    // 0.00391.
    j.Refined.RJAC(1, 1) = 1.0f / 65536.0f;  // deviation 2^-8
    j.Refined.RJAC(2, 2) = 4.0f;             // deviation 1.0 for B with its multiplier 0.5

    const Outputs o = Run_Call(2, 0);  // not the last cycle: no summary or results lines
    EXPECT_FLOAT_EQ(j.Atoms.Atom_Par(1, 1), 0.1f + 0.8f * 0.01f);
    EXPECT_FLOAT_EQ(j.Atoms.Atom_Par(1, 2), 0.2f - 0.8f * 0.01f);
    EXPECT_FLOAT_EQ(j.Atoms.Atom_Par(1, 3), 0.3f - 0.8f * 0.02f);
    EXPECT_FLOAT_EQ(j.Atoms.Atom_Par(1, 4), 0.5f + 0.8f * 0.5f * 0.4f);
    // The record follows x, whose multiplier is positive, and not y, which shares the parameter
    // and went down to 0.192.
    EXPECT_FLOAT_EQ(j.Refined.VALX(1), 0.108f);
    EXPECT_FLOAT_EQ(j.Refined.SVALX(1), 1.0f / 256.0f);
    // DVX holds the shift after relaxation, 0.8 x 0.01, not the raw VX.
    EXPECT_FLOAT_EQ(j.Refined.DVX(1), 0.008f);
    EXPECT_FLOAT_EQ(j.Refined.SVALX(2), 1.0f);  // the listing caps it, the record does not
    // These keep the zeros they had before the call, although z itself was moved.
    EXPECT_EQ(j.Refined.VALX(3), 0.0f);
    EXPECT_EQ(j.Refined.DVX(3), 0.0f);

    EXPECT_NE(o.out.find(" " + std::string(120, '+') + "\n\n => CYCLE No.:    2\n"), std::string::npos);
    // Each coordinate takes three fields, for value, shift and deviation. A negative shift fills
    // its field, so it touches the number before it, as in 0.19200-0.00800.
    EXPECT_TRUE(Has_Line(o.out, " Na       0.10800 0.00800 0.00391  0.19200-0.00800 0.00391  0.28400-0.01600 0.00000 "
                                " 0.66000 0.16000 1.00000  1.00000 0.00000 0.00000"))
        << o.out;
    EXPECT_EQ(o.sum, "");
    EXPECT_EQ(o.rpa, "");
    // The global Chi2 reaches the console on an ordinary cycle too, not just on the last.
    EXPECT_NE(o.console.find(" => Global user-weighted Chi2 (Bragg contrib.): "), std::string::npos);
}

// Cycle 3 equals NCY, so besides the listing the call writes the summary and the results file.
TEST(CycleResults, LastCallWritesTheSummaryAndResultsLines)
{
    Job_Model& j = Job_With(2);
    Atom_Slot(j, 1, 0.1f, 1, 1.0f);
    Atom_Slot(j, 5, 0.9f, 2, 1.0f);
    j.Refined.VX(1) = 0.01f;
    j.Refined.RJAC(1, 1) = 1.0f / 65536.0f;
    // The deviation of 1.3 is above what the listing shows, so the capped text can be told from
    // the record.
    j.Refined.RJAC(2, 2) = 1.69f;  // an occupancy deviation of 1.3
    j.Refined.Global_Chi2 = 1.234f;

    const Outputs o = Run_Call(3, 0);
    EXPECT_TRUE(Has_Line(o.sum, " ==> RESULTS OF REFINEMENT:")) << o.sum;
    EXPECT_TRUE(Has_Line(o.sum, " => No. of fitted parameters:    2"));
    // The name is padded with blanks to forty characters, so the space group symbol starts in the
    // same column for any shorter name.
    EXPECT_TRUE(Has_Line(o.sum, " => Phase No.  1 " + std::string("Test phase") + std::string(30, ' ') + "F m -3 m            "));
    EXPECT_TRUE(Has_Line(o.sum, " =>  No. of reflections for pattern#:   1:    17/2"));
    EXPECT_TRUE(Has_Line(o.sum, "  Name      x     sx       y     sy       z      sz      B   sB   occ. socc.  Mult"));
    // x with 2^-8 x 100000 = 390.6 truncated; the occupancy's 1.3 listed as 0.999999, so 999.
    EXPECT_TRUE(Has_Line(o.sum, " Na      0.10800( 390)  0.00000(   0)  0.00000(   0)  0.000(  0)  0.900(999)    4")) << o.sum;
    EXPECT_TRUE(Has_Line(o.sum, " => Global user-weighted Chi2 (Bragg contrib.):   1.23    "));
    EXPECT_TRUE(Has_Line(o.rpa, "PHAS1 Test phase                    "));
    EXPECT_TRUE(Has_Line(o.rpa, "ATOM Na       0.10800   0.00000   0.00000   0.00000   0.90000  0  0    0")) << o.rpa;
    // The capped 0.999999 rounds to 1.00000 with five decimals, while the summary line above
    // truncates it to 999.
    EXPECT_TRUE(Has_Line(o.rpa, "SIGM        0.00391   0.00000   0.00000   0.00000   1.00000"));
    // The cap is for the printed text only: the record keeps the full 1.3.
    EXPECT_FLOAT_EQ(j.Refined.SVALX(2), 1.3f);
    EXPECT_TRUE(Has_Line(o.out, " => Global user-weighted Chi2 (Bragg contrib.):   1.23    "));
}

// The call with code 123 counts as the last one even in cycle 1: it is listed in spite of Sho 1,
// and it writes the summary.
TEST(CycleResults, ConvergenceCallListsZeroShifts)
{
    Job_Model& j = Job_With(1);
    j.Flags.Sho = 1;
    Atom_Slot(j, 1, 0.1f, 1, 1.0f);
    j.Refined.RJAC(1, 1) = 1.0f / 65536.0f;
    // VX is 0, so this first run leaves x at 0.1 and the second can be compared with the starting
    // value.
    const Outputs quiet = Run_Call(1, 0);
    EXPECT_EQ(quiet.out, "");  // Sho 1: only the last call is listed
    const Outputs o = Run_Call(1, 123);
    EXPECT_NE(o.out.find(" =>  Convergence reached at this CYCLE !!!!\n =>  Parameter shifts set to zero\n"), std::string::npos);
    EXPECT_TRUE(Has_Line(o.console, " =>  Convergence reached at this CYCLE !!!!: CYCLE No.       1")) << o.console;
    // The deviation is still worked out and listed, though the shift beside it is zero.
    EXPECT_NE(o.out.find(" Na       0.10000 0.00000 0.00391"), std::string::npos);
    EXPECT_NE(o.sum.find(" ==> RESULTS OF REFINEMENT:"), std::string::npos);
}

// Two passes correct values that the shifts drove out of range. The first handles the profile
// widths and records the corrected value; the second handles the scale and the orientation and
// leaves the record as the shift made it.
TEST(CycleResults, ProfileRepairsHalveTheirMultipliers)
{
    Job_Model& j = Job_With(4);
    // The repairs of X and Y depend on the profile number, and the default of 5 would leave X
    // alone.
    j.Phases.Npr(1, 1) = 7;
    Phase_Slot(j, 1, 2.0f, 1, 1.0f);    // scale: 2 - 0.5 x 6 < 0
    Phase_Slot(j, 15, 0.001f, 2, 1.0f); // X: 0.001 - 0.5 x 0.006 < 0
    Phase_Slot(j, 13, 0.9f, 3, 1.0f);   // orientation fraction above 1
    Phase_Slot(j, 16, 0.0f, 4, 1.0f);   // Y: shifted to exactly 0, not repaired
    j.Refined.VX(1) = -6.0f;
    j.Refined.VX(2) = -0.006f;
    j.Refined.VX(3) = 0.6f;
    // Without a repair the deviation of X would be 0.001, so the 1 expected below shows that the
    // repair replaced it.
    j.Refined.RJAC(2, 2) = 1.0e-6f;

    const Outputs o = Run_Call(1, 0);
    const Phase_Pattern_Params& pp = j.Phase_Params;
    // A tiny positive number instead of zero keeps the phase in the calculation, so its scale can
    // grow again.
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 1, 1), 1.0e-10f);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(j.Refined.VALX(1), -1.0f);  // recorded before the repair
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 15, 1), 0.0001f);
    // The halved multiplier stays in the slot, so the next cycle applies half as much of the same
    // parameter's shift.
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 15, 1), 0.5f);
    EXPECT_FLOAT_EQ(j.Refined.VALX(2), 0.0001f);  // recorded after it, with deviation 1
    EXPECT_FLOAT_EQ(j.Refined.SVALX(2), 1.0f);
    // The shift gave 0.9 + 0.5 x 0.6 = 1.2, above the range of a fraction.
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 13, 1), 1.0f);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 13, 1), 0.5f);
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 16, 1), 0.0f);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 16, 1), 1.0f);

    // The X repair comes in the first pass, before the pattern header; the others after it.
    const std::string x_line = " WARNING, parameter X < 0, fixed to 0.0001: Multiplier divided by 2";
    const std::size_t x = o.out.find(x_line + "\n"), header = o.out.find(" ==> PROFILE PARAMETERS FOR PATTERN#  1");
    const std::size_t scale = o.out.find(" WARNING, Scale factor <0, fixed to 1.E-10: Multiplier divided by 2\n");
    ASSERT_NE(x, std::string::npos);
    ASSERT_NE(header, std::string::npos);
    EXPECT_LT(x, header);
    EXPECT_LT(header, scale);
    EXPECT_NE(o.out.find(" WARNING, Fraction Pref. Or. parameter > 1, fixed to 1.0: Multiplier divided by 2\n"), std::string::npos);
    // The console gets the same text behind an arrow; the scale has wording of its own there, with
    // the number of the phase.
    EXPECT_TRUE(Has_Line(o.console, " => " + x_line));
    EXPECT_TRUE(Has_Line(o.console, " =>  WARNING, Negative Scale factor for phase:       1"));
    EXPECT_TRUE(Has_Line(o.console, " =>  Program is fixing SCALE to 1.E-10 and dividing by 2 the multiplier of shifts"));
}

// With Nre set, a parameter is held inside VLIM1 and VLIM2. The clipping happens once, and the
// shift left over then serves each slot of that parameter.
TEST(CycleResults, LimitsClipOncePerParameterAndRepairsWaitForThem)
{
    Job_Model& j = Job_With(3);
    j.Flags.Nre = 1;
    j.Phases.Npr(1, 1) = 7;
    // The raw shift of 0.5 would give 1.4, so only 0.1 of it is applied.
    Global_Slot(j, 1, 0.9f, 1, 1.0f);  // zero: 0.9 + 0.25 x 2 crosses the upper limit 1.0
    Global_Slot(j, 2, 0.0f, 1, 2.0f);  // the same parameter: twice the applied shift
    Phase_Slot(j, 15, 0.001f, 2, 1.0f);
    Global_Slot(j, 10, 0.9f, 3, 1.0f);  // microabsorption P0 above 1 after its shift
    // Slot 10 is read as P0 under this setting; its shift of 0.25 x 0.8 would take it to 1.1.
    j.Patterns.MORE(1) = 1;
    // Entry 1 of the limits belongs to parameter 1; the other two parameters are given no limits.
    j.Refined.NUMPAR(1) = 1;
    j.Refined.VLIM1(1) = 0.0f;
    j.Refined.VLIM2(1) = 1.0f;
    j.Refined.VX(1) = 2.0f;
    j.Refined.VX(2) = -0.006f;
    j.Refined.VX(3) = 0.8f;

    const Outputs o = Run_Call(1, 0);
    EXPECT_FLOAT_EQ(j.Globals.Pattern_Par(1, 1), 1.0f);
    // The multiplier 2 acts on the clipped shift: 2 x 0.1, not 2 x 0.5.
    EXPECT_FLOAT_EQ(j.Globals.Pattern_Par(2, 1), 0.2f);
    // The parameter is noted once although two slots use it, and the listing names it once as
    // well.
    EXPECT_EQ(j.Refined.JPOUT(1), 1);
    EXPECT_FLOAT_EQ(j.Refined.SHF(1), 0.1f);
    // A value set through the limits is never repaired by the first pass.
    EXPECT_FLOAT_EQ(j.Phase_Params.Phase_Par(1, 15, 1), 0.001f - 0.5f * 0.006f);
    EXPECT_FLOAT_EQ(j.Phase_Params.Phase_Par_Code(1, 15, 1), 1.0f);
    // P0 back to its value before the shift, its multiplier halved, the listed shift kept.
    EXPECT_FLOAT_EQ(j.Globals.Pattern_Par(10, 1), 0.9f);
    EXPECT_FLOAT_EQ(j.Globals.Pattern_Par_Code(10, 1), 0.5f);
    EXPECT_NE(o.out.find("\n ----> Warning! Microabsorption parameter P0 >1 !\n"
                         "       Program is fixing P0 to previous value (s.d. unreliable)\n"),
              std::string::npos);
    // The value is the restored 0.9, while the shift is still the 0.2 that was taken back.
    EXPECT_NE(o.out.find("    0.90000     0.20000     0.00000"), std::string::npos) << o.out;
    EXPECT_TRUE(Has_Line(o.console, " =>  Warning! Microabsorption parameter P0 > 1, fixed to previous value !"));
    EXPECT_NE(o.out.find("\n => WARNING!! the following parameters have gone out of limits!\n\n"
                         "  -> Parameter no.:   1 Fixed to:     1.0000\n \n"),
              std::string::npos)
        << o.out;
    // The listed shift is the 0.5 before clipping, so value minus shift doesn't give the old zero
    // point here; the applied 0.1 is in SHF.
    EXPECT_TRUE(Has_Line(o.out, " => Zero-point:     1.0000    0.5000    0.0000"));
}

// A hexagonal cell moves as its direct values: a and b by one shift, c by its own, gamma stays at
// 120, and the metric coefficients become those of the new cell (A = B = F = 4 / (3 a^2), C = 1 /
// c^2), the deviations those of the refined values.
TEST(CycleResults, CellMovesAsItsDirectValues)
{
    // The Laue number is set with a cell that fits it, since the default job is cubic.
    Job_Model& j = Job_With(2);
    j.Phases.Laue(1) = 10;
    const Real cell[6] = {3.25f, 3.25f, 5.2f, 90.0f, 90.0f, 120.0f};
    for (int q = 1; q <= 6; ++q) j.Phase_Params.Cell_Pattern(q, 1, 1) = cell[q - 1];
    // Fills slots 6 to 11 from the direct cell. It must run before the slots are given their
    // parameter numbers, because those calls pass the stored metric values through unchanged.
    ASSERT_TRUE(Set_Cell_Metric(1, 1));
    // Slots 6 and 7 share parameter 1, which ties b to a.
    for (int s : {6, 7}) Phase_Slot(j, s, j.Phase_Params.Phase_Par(1, s, 1), 1, 1.0f);
    Phase_Slot(j, 8, j.Phase_Params.Phase_Par(1, 8, 1), 2, 1.0f);
    j.Refined.VX(1) = 0.02f;   // R_pr 0.5: a and b move by 0.01
    j.Refined.VX(2) = -0.04f;  // c by -0.02
    // The variances belong to the lengths themselves: their roots are 0.0001 for a and 0.0002 for
    // c.
    j.Refined.RJAC(1, 1) = 1.0e-8f;
    j.Refined.RJAC(2, 2) = 4.0e-8f;
    const Outputs o = Run_Call(3, 0);
    const auto& pp = j.Phase_Params;
    EXPECT_FLOAT_EQ(pp.Cell_Pattern(1, 1, 1), 3.26f);
    // Compared exactly: two lengths with one parameter must not drift apart by rounding.
    EXPECT_EQ(pp.Cell_Pattern(2, 1, 1), pp.Cell_Pattern(1, 1, 1));
    EXPECT_FLOAT_EQ(pp.Cell_Pattern(3, 1, 1), 5.18f);
    // The angles must come back bit for bit; working them out again from the metric could leave
    // 119.99999.
    for (int q = 4; q <= 6; ++q) EXPECT_EQ(pp.Cell_Pattern(q, 1, 1), cell[q - 1]);
    const double a = 3.26, c = 5.18, star = 4.0 / (3.0 * a * a);
    const double metric[6] = {star, star, 1.0 / (c * c), 0.0, 0.0, star};
    // The order in the slots is A, B, C, D, E, F, so the second star stands in slot 11. The
    // tolerance is absolute because D and E are zero.
    for (int s = 6; s <= 11; ++s) EXPECT_NEAR(pp.Phase_Par(1, s, 1), metric[s - 6], 2e-7) << "slot " << s;
    // The record holds the length, although the slot with the parameter number contains a metric
    // coefficient.
    EXPECT_FLOAT_EQ(j.Refined.VALX(1), 3.26f);
    EXPECT_FLOAT_EQ(j.Refined.SVALX(1), 1.0e-4f);
    EXPECT_FLOAT_EQ(j.Refined.VALX(2), 5.18f);
    EXPECT_FLOAT_EQ(j.Refined.SVALX(2), 2.0e-4f);
    // The volume is a x a x c x sin 120, and the square root of 0.75 is that sine.
    EXPECT_NEAR(j.Phases.Cell_Volume(1, 1), a * a * c * std::sqrt(0.75), 1e-4);
    // The new lengths and their deviations are also copied to the cell of the phase, a second
    // place that has to follow the shift.
    EXPECT_FLOAT_EQ(j.Phases.Phase_Cell(1).Cell_Lengths[1], 3.26f);
    EXPECT_FLOAT_EQ(j.Phases.Phase_Cell(1).Cell_Lengths_Std[1], 1.0e-4f);
    EXPECT_EQ(j.Phases.Phase_Cell(1).Cell_Angles_Std[2], 0.0f);
    // Six lines, for a, b, c and the three angles, each with value, shift and deviation; the 0.01
    // is 0.5 x 0.02.
    EXPECT_NE(o.out.find(" => Cell parameters: \n        3.260000    0.010000    0.000100\n"
                         "        3.260000    0.010000    0.000100\n        5.180000   -0.020000    0.000200\n"
                         "       90.000000    0.000000    0.000000\n       90.000000    0.000000    0.000000\n"
                         "      120.000000    0.000000    0.000000\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.sum.find(" => Cell parameters      :\n" + std::string(27, ' ') + "   3.26000   0.00010\n"), std::string::npos)
        << o.sum;
    EXPECT_TRUE(Has_Line(o.rpa, "CELL    3.26000   3.26000   5.18000  90.00000  90.00000 120.00000"));
}

TEST(CycleResults, ProfileBlockLayouts)
{
    Job_Model& j = Job_With(1);
    // Moves by 0.5 x 0.0002 to 0.0124456, a number long enough to show the nine decimals of the
    // scale line.
    Phase_Slot(j, 1, 0.0123456f, 1, 1.0f);
    // In a 2theta pattern slot 17 is the profile shape, while slot 3 is the first of the halfwidth
    // parameters.
    j.Phase_Params.Phase_Par(1, 17, 1) = 0.5f;
    j.Phase_Params.Phase_Par(1, 3, 1) = 0.02f;
    j.Refined.VX(1) = 0.0002f;
    j.Refined.RJAC(1, 1) = 1.0e-10f;
    j.Flags.Rpa = 1;
    const Outputs o = Run_Call(3, 0);
    // The lines are compared as one text, so their order is checked together with the widths of
    // their fields.
    EXPECT_NE(o.out.find("\n => Overall scale factor:      0.012445600     0.000100000     0.000010000\n"
                         " => Eta(p-Voigt) or m(Pearson VII):   0.500000  0.000000  0.000000\n"
                         " => Overall tem. factor:     0.000000    0.000000    0.000000\n"
                         " => Halfwidth parameters: \n"
                         "         0.020000    0.000000    0.000000\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find(" => Size   parameters (G,L): \n     "), std::string::npos);
    EXPECT_NE(o.sum.find(" => overall scale factor :      0.012445600     0.000010000\n"
                         " => Eta(p-v) or m(p-vii) :    0.50000   0.00000\n"),
              std::string::npos)
        << o.sum;
    // The scale stands in one record with its deviation and the shape in the next, in narrower
    // fields.
    EXPECT_NE(o.rpa.find("SCAL    0.012445600   0.000010000\nSHAP   0.50000  0.00000\n"), std::string::npos) << o.rpa;
    EXPECT_NE(o.rpa.find("\nSIZE "), std::string::npos);
    j.Phases.Str(1) = 1;  // without the strain model the record ends with XYPA
    // The same job is run again and its scale moves a second time, so only the parts that depend
    // on Str are compared.
    const Outputs s = Run_Call(3, 0);
    EXPECT_EQ(s.rpa.find("\nSTRA "), std::string::npos);
    EXPECT_NE(s.rpa.find("\nXYPA "), std::string::npos);
    EXPECT_EQ(s.out.find("Strain parameters"), std::string::npos);
    // The shape line is laid out with wider fields here than in the first run, though the value is
    // the same.
    EXPECT_NE(s.out.find(" => Eta(p-Voigt) or m(Pearson VII):     0.500000    0.000000    0.000000\n"), std::string::npos);
}

// The fraction of the last domain isn't refined but follows from the others: 1 - (0.5 + 0.3) =
// 0.2. Its deviation is the root of the summed variances, sqrt(0.0009 + 0.0016) = 0.05.
TEST(CycleResults, DomainFractionsOfAnIntegratedIntensityPhase)
{
    Job_Model& j = Job_With(2);
    // Under Irf 4 slots 2, 3 and 4 are read as the domain fractions.
    j.Phases.Irf(1, 1) = 4;
    j.Phases.N_Domains(1) = 3;
    Phase_Slot(j, 2, 0.5f, 1, 1.0f);
    Phase_Slot(j, 3, 0.3f, 2, 1.0f);
    Phase_Slot(j, 4, 0.7f, 0, 0.0f);  // the slot of the derived fraction keeps its own value
    j.Refined.RJAC(1, 1) = 0.0009f;
    j.Refined.RJAC(2, 2) = 0.0016f;
    const Outputs o = Run_Call(3, 0);
    EXPECT_TRUE(Has_Line(o.out, " ==> SCALE, EXTINCTION, CELL PARAMETERS FOR PATTERN#  1"));
    // The block shows the slots as stored, so the third line is the 0.7 and not the derived 0.2,
    // which has a line of its own below it.
    EXPECT_NE(o.out.find("\n => Domain Fractions ( 1: 5): \n"
                         "             0.500000        0.000000        0.030000\n"
                         "             0.300000        0.000000        0.040000\n"
                         "             0.700000        0.000000        0.000000\n"),
              std::string::npos)
        << o.out;
    EXPECT_TRUE(Has_Line(o.out, " => Domain Fraction  (  3):         0.200000        0.050000"));
    // The cell block and the SCAL record are both left out for such a phase.
    EXPECT_EQ(o.out.find(" => Cell parameters"), std::string::npos);
    EXPECT_TRUE(Has_Line(o.sum, " => Domain fraction (  1):          0.500000        0.030000"));
    EXPECT_TRUE(Has_Line(o.sum, " => Domain fraction (  3):          0.200000        0.050000")) << o.sum;
    EXPECT_EQ(o.rpa.find("SCAL "), std::string::npos);
}

// The constant in use is the sum of the one from Dtt1_i and the refined slot 2, and it must be
// worked out again after each shift: 5000 + 1.5.
TEST(CycleResults, TimeOfFlightConstantsFollowTheirSlots)
{
    Job_Model& j = Job_With(1);
    j.Patterns.Uni(1) = 1;
    j.Resolution.Dtt1_i(1) = 5000.0f;
    Global_Slot(j, 2, 1.0f, 1, 1.0f);
    j.Refined.VX(1) = 2.0f;  // R_gl 0.25: dtt1 1.0 -> 1.5
    const Outputs o = Run_Call(1, 0);
    EXPECT_FLOAT_EQ(j.Patterns.Dtt1_Total(1), 5001.5f);
    // The listing shows the slot alone, 1.50, and not the total of 5001.5.
    EXPECT_TRUE(Has_Line(o.out, " => T.O.F.- dtt1 (    TOFo=dtt1*dsp    ):      1.50      0.50      0.00")) << o.out;
    // The convergence call recomputes it from the slot with a zero shift.
    j.Refined.VX(1) = 0.0f;
    // Changing the other part of the sum shows that the convergence call really computes it again:
    // the slot stays at 1.5, so only a new sum gives 6001.5.
    j.Resolution.Dtt1_i(1) = 6000.0f;
    Run_Call(1, 123);
    EXPECT_FLOAT_EQ(j.Patterns.Dtt1_Total(1), 6001.5f);
}

namespace {

// The same constants size the job in the test below and serve Line_Order, so they have to be
// changed in one place only.
constexpr int Line_Points = 12, Line_Reflections = 8;

// The model y = scale + zero (x - 10) over every point, its two values held in the phase's
// scale slot and the pattern's zero slot, so that the cycle results move them.
void Line_Order(Integer n, Integer npts)
{
    // Gives each point the same entry, 1 + 8 x 1 = 9. It takes the place of the standard ordering
    // of reflections, as the line model has none that start or end along the pattern.
    for (int i = 1; i <= npts; ++i) Job().Points.KR(i, n) = 1 + Line_Reflections * 1;
}
// Nothing to prepare: both flags are left as the caller set them.
void Line_Prepare(Integer, Integer, bool&, bool&) {}
// BK keeps the values the job started with; Line_Accumulate still subtracts them as the standard
// model would.
void Line_Background(Integer) {}
// Adds one point to the normal equations: the model value, its derivative by each parameter, then
// the difference from the data with its weight.
void Line_Accumulate(Integer i, Integer n, Real x)
{
    Job_Model& m = Job();
    const Real t = x - 10.0f;
    m.Points.YC(i, n) = m.Phase_Params.Phase_Par(1, 1, n) + m.Globals.Pattern_Par(1, n) * t;
    // The indices are the parameter numbers given in the test: 1 for the scale and 2 for the zero.
    // They must be set before Add_Observation, which uses them.
    m.Refined.DERIV(1) = 1.0f;
    m.Refined.DERIV(2) = t;
    Add_Observation(m.Points.Y(i, n) - m.Points.YC(i, n) - m.Points.BK(i, n), m.Flags.W_PAT(n) / m.Points.VAR(i, n));
}

}  // namespace

// Runs the real loop of cycles on a straight line. The model is linear in both parameters, so one
// full step reaches the solution from 1 and 0 to 3 and 0.5, and the second cycle has almost
// nothing left to move.
TEST(CycleResults, CyclesRefineBackToTheTrueValues)
{
    Job_Model& j = bremtok_test::Small_Job(Line_Points, Line_Reflections, 2, 8);
    j.Flags.NCY = 10;
    // Cycle 1 moves the parameters far more than this limit and cycle 2 far less, so the loop ends
    // there and not at the ten cycles allowed.
    j.Flags.Eps = 0.1f;
    j.Flags.Conv_By_Shifts = 1;
    // No damping: a factor below 1 would leave a rest of the shift for each later cycle and change
    // the number of cycles expected below.
    j.Flags.R_pr = j.Flags.R_gl = 1.0f;
    j.Refined.NAMPAR(1) = "Scale_ph1_pat1";
    j.Refined.NAMPAR(2) = "Zero_pat1";
    j.Phases.Phase_Name(1) = "line";
    // This job isn't made by Job_With, so it needs a consistent cell of its own before the results
    // can list one.
    for (int s = 6; s <= 8; ++s) j.Phase_Params.Phase_Par(1, s, 1) = 0.04f;
    for (int q = 1; q <= 3; ++q) j.Phase_Params.Cell_Pattern(q, 1, 1) = 5.0f;
    for (int q = 4; q <= 6; ++q) j.Phase_Params.Cell_Pattern(q, 1, 1) = 90.0f;
    Phase_Slot(j, 1, 1.0f, 1, 1.0f);
    Global_Slot(j, 1, 0.0f, 2, 1.0f);
    // The data lie exactly on the line and carry no noise, so the true values can be demanded
    // within 0.0001.
    for (int i = 1; i <= Line_Points; ++i) j.Points.Y(i, 1) = 3.0f + 0.5f * (j.Points.TXV(i, 1) - 10.0f);

    // Only the four steps that build the pattern are replaced; the solution and the results stay
    // with the standard routines.
    Cycle_Routines r = Standard_Cycle_Routines();
    r.Prepare_CW = Line_Prepare;
    r.Accumulate_CW = Line_Accumulate;
    r.Order = Line_Order;
    r.Background = Line_Background;
    Integer abort = 0;
    std::string out, sum;
    {
        // The captures live in this inner block alone, so the texts are copied out to variables
        // declared before it.
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture o(7), s(8), rpa(2);
        Run_Refinement_Cycles(abort, 10, r);
        out = o.text();
        sum = s.text();
    }
    EXPECT_EQ(abort, 0);
    EXPECT_NEAR(j.Phase_Params.Phase_Par(1, 1, 1), 3.0f, 1e-4f);
    EXPECT_NEAR(j.Globals.Pattern_Par(1, 1), 0.5f, 1e-4f);
    EXPECT_NEAR(j.Refined.VALX(1), 3.0f, 1e-4f);
    EXPECT_NEAR(j.Refined.VALX(2), 0.5f, 1e-4f);
    EXPECT_EQ(j.Refined.DVX(1), 0.0f);  // the convergence call's shifts
    // Cycles 1 and 2, then the convergence call: one summary of the results.
    EXPECT_NE(out.find(" => CYCLE No.:    2\n"), std::string::npos);
    EXPECT_NE(out.find(" =>  Convergence reached at this CYCLE !!!!"), std::string::npos);
    // Shows that the loop stopped early, as ten cycles were allowed.
    EXPECT_EQ(out.find(" => CYCLE No.:    3\n"), std::string::npos);
    // The convergence call and the end of the loop could each write a summary; the count makes
    // sure that there is one.
    std::size_t results = 0;
    for (std::size_t p = sum.find(" ==> RESULTS OF REFINEMENT:"); p != std::string::npos;
         p = sum.find(" ==> RESULTS OF REFINEMENT:", p + 1))
        ++results;
    EXPECT_EQ(results, 1u);
}

// A refined wavelength is held in slot 9 and copied to both wavelengths of the pattern, provided
// that it is above zero.
TEST(CycleResults, RefinedWavelengthSetsBothWavelengths)
{
    struct Case {
        Real start, vx;
        Real lambda1, lambda2;
    };
    // R_gl 0.25: a shift of 0.25 VX.
    const Case cases[] = {{1.54f, 0.0024f, 1.5406f, 1.5406f}, {0.1f, -0.8f, 1.5406f, 1.5444f}};
    for (const Case& c : cases) {
        Job_Model& j = Job_With(1);
        Global_Slot(j, 9, c.start, 1, 1.0f);
        j.Refined.VX(1) = c.vx;
        j.Refined.RJAC(1, 1) = 1.0e-10f;
        const Outputs o = Run_Call(3, 0);
        EXPECT_FLOAT_EQ(j.Patterns.Lambda1(1), c.lambda1);
        EXPECT_FLOAT_EQ(j.Patterns.Lambda2(1), c.lambda2);
        // The wavelength is reported in both cases, also when it was not taken over.
        EXPECT_NE(o.out.find(" => Refined wavelength: "), std::string::npos);
        EXPECT_NE(o.sum.find(" => Refined wavelength: "), std::string::npos);
        EXPECT_NE(o.rpa.find("\nLAMB "), std::string::npos);
    }
    // Slot 9 has no parameter here, so the lines about the wavelength must be missing while the
    // zero point is still recorded.
    Job_Model& j = Job_With(1);
    j.Refined.RJAC(1, 1) = 1.0e-10f;
    const Outputs o = Run_Call(3, 0);
    EXPECT_EQ(o.out.find("Refined wavelength"), std::string::npos);
    EXPECT_TRUE(Has_Line(o.rpa, "ZERO    0.00000   0.00000"));
}

namespace {

// One repair case: the pattern and phase conditions, the slot (parameter 1) with its value
// and VX (R_pr 0.5, so the shift is half of VX), and what the call leaves: value, multiplier,
// the recorded value and deviation, and the listing line (empty: no repair).
struct Repair_Case {
    // The rows below are filled by position and the conditions are all integers, so two of them
    // swapped would still compile.
    const char* what;
    Integer npr, uni, res, iabscor, nor, irf, nre;
    int slot;
    Real start, vx;
    Real value, multiplier, valx, svalx;
    const char* line;
    const char* console;  // the numbered console line in place of the listing's, or empty
};

// The leading blank belongs to the listing line; Has_Line needs the text complete.
const char* const X_Fix = " WARNING, parameter X < 0, fixed to 0.0001: Multiplier divided by 2";
const char* const Scale_Fix = " WARNING, Scale factor <0, fixed to 1.E-10: Multiplier divided by 2";

// RJAC(1,1) 0.0004: an unrepaired deviation of 0.02.
const Repair_Case Repairs[] = {
    {"X below 0, Npr 7", 7, 0, 0, 0, 0, 0, 0, 15, 0.001f, -0.006f, 0.0001f, 0.5f, 0.0001f, 1.0f, X_Fix, ""},
    {"X below 0, Npr 4", 4, 0, 0, 0, 0, 0, 0, 15, 0.001f, -0.006f, 0.0001f, 0.5f, 0.0001f, 1.0f, X_Fix, ""},
    {"X below 0, Npr 5", 5, 0, 0, 0, 0, 0, 0, 15, 0.001f, -0.006f, -0.002f, 1.0f, -0.002f, 0.02f, "", ""},
    {"X below 0 through the limits", 7, 0, 0, 0, 0, 0, 1, 15, 0.001f, -0.006f, -0.002f, 1.0f, -0.002f, 0.02f, "", ""},
    {"Y exactly 0", 7, 0, 0, 0, 0, 0, 0, 16, 0.5f, -1.0f, 0.0f, 1.0f, 0.0f, 0.02f, "", ""},
    {"Y below 0", 7, 0, 0, 0, 0, 0, 0, 16, 0.5f, -1.5f, 0.0001f, 0.5f, 0.0001f, 1.0f,
     " WARNING, parameter Y < 0, fixed to 0.0001: Multiplier divided by 2", ""},
    {"strain L below 0", 4, 0, 0, 0, 0, 0, 0, 33, 0.0f, -0.01f, 0.00001f, 0.5f, 0.00001f, 1.0f,
     " WARNING, parameter L_Aniso_Strain < 0, fixed to 0.00001: Multiplier divided by 2", ""},
    // Back to the value before the shift: x - shift = 0.01, the recorded deviation 0.
    {"sig1 below 0", 5, 1, 0, 0, 0, 0, 0, 4, 0.01f, -0.06f, 0.01f, 0.5f, 0.01f, 0.0f,
     " WARNING, Gaussian sigma-1 < 0, fixed to previous value: Multiplier divided by 2", ""},
    {"sig1 below 0 with a resolution file", 5, 1, 1, 0, 0, 0, 0, 4, 0.01f, -0.06f, -0.02f, 1.0f, -0.02f, 0.02f, "", ""},
    {"GAM1 below 0", 5, 1, 0, 0, 0, 0, 0, 47, 0.01f, -0.06f, 0.01f, 0.5f, 0.01f, 0.0f,
     " WARNING, Lorentzian gamma-1 < 0, fixed to previous value: Multiplier divided by 2", ""},
    {"absorption below 0", 5, 1, 0, 4, 0, 0, 0, 41, 0.01f, -0.06f, 0.0001f, 0.5f, 0.0001f, 1.0f,
     " WARNING, Absorption parameter < 0, fixed to 0.0001: Multiplier divided by 2", ""},
    {"absorption below 0 in 2theta", 5, 0, 0, 4, 0, 0, 0, 41, 0.01f, -0.06f, -0.02f, 1.0f, -0.02f, 0.02f, "", ""},
    // The second group: the recorded value keeps what the shift gave.
    {"scale below 0", 5, 0, 0, 0, 0, 0, 0, 1, 2.0f, -6.0f, 1.0e-10f, 0.5f, -1.0f, 0.02f, Scale_Fix,
     " =>  WARNING, Negative Scale factor for phase:       1"},
    {"scale below 0 through the limits", 5, 0, 0, 0, 0, 0, 1, 1, 2.0f, -6.0f, 1.0e-10f, 0.5f, -1.0f, 0.02f, Scale_Fix,
     " =>  WARNING, Negative Scale factor for phase:       1"},
    {"scale exactly 0", 5, 0, 0, 0, 0, 0, 0, 1, 3.0f, -6.0f, 0.0f, 1.0f, 0.0f, 0.02f, "", ""},
    {"extinction below 0", 5, 1, 0, 0, 0, 0, 0, 17, 0.01f, -0.06f, 0.0001f, 0.5f, -0.02f, 0.02f,
     " WARNING, Extinction <0, fixed to 0.0001: Multiplier divided by 2", " =>  WARNING, Negative Extinction for phase:       1"},
    {"extinction below 0 in 2theta", 5, 0, 0, 0, 0, 0, 0, 17, 0.01f, -0.06f, -0.02f, 1.0f, -0.02f, 0.02f, "", ""},
    {"orientation fraction below 0", 5, 0, 0, 0, 0, 0, 0, 13, 0.2f, -0.8f, 0.0f, 0.5f, -0.2f, 0.02f,
     " WARNING, Pref. Or. parameter < 0, fixed to 0.0: Multiplier divided by 2", ""},
    {"orientation fraction above 1", 5, 0, 0, 0, 0, 0, 0, 13, 0.9f, 0.8f, 1.0f, 0.5f, 1.3f, 0.02f,
     " WARNING, Fraction Pref. Or. parameter > 1, fixed to 1.0: Multiplier divided by 2", ""},
    {"orientation fraction exactly 1", 5, 0, 0, 0, 0, 0, 0, 13, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 0.02f, "", ""},
    {"March-Dollase below 0, Nor 1", 5, 0, 0, 0, 1, 0, 0, 12, 0.2f, -0.8f, 1.0f, 0.5f, -0.2f, 0.02f,
     " WARNING, M-D Pref. Or. parameter < 0, fixed to 1.0: Multiplier divided by 2", ""},
    {"March-Dollase below 0, Nor 2", 5, 0, 0, 0, 2, 0, 0, 12, 0.2f, -0.8f, -0.2f, 1.0f, -0.2f, 0.02f, "", ""},
    {"integrated scale in slot 12", 5, 0, 0, 0, 0, 4, 0, 12, 0.2f, -0.8f, 1.0e-10f, 0.5f, -0.2f, 0.02f, Scale_Fix,
     " =>  WARNING, Negative Scale factor number:       6"},
    {"integrated scale in slot 25", 5, 0, 0, 0, 0, 4, 0, 25, 0.2f, -0.8f, 1.0e-10f, 0.5f, -0.2f, 0.02f, Scale_Fix,
     " =>  WARNING, Negative Scale factor number:      25"},
    {"integrated phase: fraction left", 5, 0, 0, 0, 0, 4, 0, 13, 0.2f, -0.8f, -0.2f, 1.0f, -0.2f, 0.02f, "", ""},
};

}  // namespace

// Runs each row on a job of its own, so a halved multiplier can't carry over to the next row. The
// rows come in pairs: one that triggers a repair, and near it one with a single condition changed
// that does not.
TEST(CycleResults, RepairsByTable)
{
    for (const Repair_Case& c : Repairs) {
        SCOPED_TRACE(c.what);
        Job_Model& j = Job_With(1);
        j.Phases.Npr(1, 1) = c.npr;
        j.Patterns.Uni(1) = c.uni;
        j.Patterns.Res(1) = c.res;
        j.Patterns.Iabscor(1) = c.iabscor;
        j.Patterns.Nor(1) = c.nor;
        j.Phases.Irf(1, 1) = c.irf;
        // Nre 1 switches off the first pass even though no bounds are set here: the row for X
        // keeps 0.001 - 0.003 = -0.002. The scale belongs to the second pass and is repaired
        // either way.
        j.Flags.Nre = c.nre;
        // Without domains the slots of an integrated phase aren't taken as fractions, so slots 12
        // and 25 are tested as scales.
        if (c.irf == 4) j.Phases.N_Domains(1) = 0;
        Phase_Slot(j, c.slot, c.start, 1, 1.0f);
        j.Refined.VX(1) = c.vx;
        j.Refined.RJAC(1, 1) = 0.0004f;
        const Outputs o = Run_Call(1, 0);
        EXPECT_FLOAT_EQ(j.Phase_Params.Phase_Par(1, c.slot, 1), c.value);
        EXPECT_FLOAT_EQ(j.Phase_Params.Phase_Par_Code(1, c.slot, 1), c.multiplier);
        EXPECT_FLOAT_EQ(j.Refined.VALX(1), c.valx);
        // An absolute tolerance, as the expected deviation is 0 in the rows that go back to the
        // previous value.
        EXPECT_NEAR(j.Refined.SVALX(1), c.svalx, 1e-6f);
        // Holds for each row, repaired or not: a repair changes the value and the multiplier, and
        // DVX still tells what was asked for.
        EXPECT_FLOAT_EQ(j.Refined.DVX(1), 0.5f * c.vx);  // the computed shift stays
        if (*c.line != '\0') {
            EXPECT_TRUE(Has_Line(o.out, c.line)) << o.out;
            // The numbered repairs tell the console in their own words.
            if (*c.console == '\0') {
                // Searched as part of a line, because the console puts an arrow in front of the
                // text.
                EXPECT_NE(o.console.find(c.line), std::string::npos) << o.console;
            }
        } else {
            // Rows without a line must be quiet on both outputs, and the bare word catches a
            // repair of any other kind.
            EXPECT_EQ(o.out.find("WARNING"), std::string::npos) << o.out;
            EXPECT_EQ(o.console.find("WARNING"), std::string::npos) << o.console;
        }
        if (*c.console != '\0') {
            EXPECT_TRUE(Has_Line(o.console, c.console)) << o.console;
        }
    }
}

// Repairs go to the listing also on a call whose blocks are not listed (Sho 1, not the last).
TEST(CycleResults, RepairLinesReachTheListingWithoutItsBlocks)
{
    Job_Model& j = Job_With(1);
    j.Flags.Sho = 1;
    j.Phases.Npr(1, 1) = 7;
    Phase_Slot(j, 15, 0.001f, 1, 1.0f);
    j.Refined.VX(1) = -0.006f;
    const Outputs o = Run_Call(1, 0);
    // Compared as a whole: the header of the cycle and the blocks must be absent, not merely
    // follow the warning.
    EXPECT_EQ(o.out, std::string(X_Fix) + "\n");
}

// A halved multiplier is what the refined control file carries: the scale of the example
// (codeword 21: parameter 2, multiplier 1) repaired once is written back as 20.5.
TEST(CycleResults, HalvedMultiplierReachesTheWrittenControlFile)
{
    namespace io = halvane::io;
    // The file names below are relative, so the directory must exist before the first write; the
    // new control file lands there too.
    bremtok_test::Work_Dir dir("cycle_repair_pcr");
    bremtok_test::Write_File("nacl.pcr", bremtok_test::Read_File(std::string(BREMTOK_EXAMPLES) + "/nacl/nacl.pcr"));
    bremtok_test::Write_File("nacl.dat", "");
    // An earlier test may have left the unit connected, so it is closed before it is opened on the
    // copy.
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(io::Open_Unit(Pcr_Unit, "nacl.pcr", {io::Open_Status::Old, io::Open_Action::Read}), 0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "nacl";
    m.Patterns.Data_File_Name(1) = "nacl";
    Read_Control_File();
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    // Has to follow the reading: it splits codewords into numbers and multipliers, so 21 becomes
    // parameter 2 with multiplier 1.
    Decode_Codes();
    ASSERT_EQ(m.Phase_Params.Phase_Par_Number(1, 1, 1), 2);
    m.Refined.VX(2) = -1.0f;  // the scale 0.0028 driven below 0
    {
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture out(7), sum(8), rpa(2);
        // Calls the stages of one phase and pattern directly, so no other result can change the
        // job before it is written.
        Cycle_Results_State s;
        Start_Cycle_Results(s, true, false);
        Phase_Pattern_Results(1, 1, s);
        EXPECT_NE(out.text().find(" WARNING, Scale factor <0, fixed to 1.E-10: Multiplier divided by 2\n"), std::string::npos);
    }
    EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(1, 1, 1), 1.0e-10f);
    // With this setting the refined file is written as nacl.new and the control file that was read
    // is not replaced.
    m.Flags.Pcr = 2;
    ASSERT_TRUE(Write_Control_File());
    const std::string f = bremtok_test::Read_File("nacl.new");
    // The codeword is ten times the parameter number plus the multiplier, 10 x 2 + 0.5, so the
    // halving lasts into the next refinement that starts from this file.
    EXPECT_NE(f.find("\n 0.10000E-09   0.00000   0.00000   0.00000   0.00000   0.00000       0\n"
                     "    20.50000     0.000     0.000     0.000     0.000     0.000\n"),
              std::string::npos)
        << f;
    // Releases the file, so a later test can connect the unit again.
    io::Close_Unit(Pcr_Unit);
}

// Two vectors, the second equivalent to -K (so left out of the listing's second half); the x
// of the first refined with multiplier 0.5: shift 0.5 x 0.5 x 0.02, sigma |0.5| x 0.02.
TEST(CycleResults, PropagationVectorsInTheThreeFiles)
{
    Job_Model& j = Job_With(1);
    Phase_Setup& ph = j.Phases;
    ph.Nvk(1) = 2;
    // The indices are phase, vector and component. This component has its own number and
    // multiplier arrays instead of a slot.
    ph.Kvec(1, 1, 1) = 0.5f;
    ph.Kvec_Number(1, 1, 1) = 1;
    ph.Kvec_Code(1, 1, 1) = 0.5f;
    for (int c = 1; c <= 3; ++c) ph.Kvec(1, 2, c) = 0.5f;
    // Affects more than the listing: the summary gives this vector a different remark.
    ph.Kvec_Minus_Equiv(1, 2) = true;
    j.Refined.VX(1) = 0.02f;
    j.Refined.RJAC(1, 1) = 0.0004f;
    const Outputs o = Run_Call(3, 0);
    EXPECT_FLOAT_EQ(ph.Kvec(1, 1, 1), 0.505f);
    EXPECT_FLOAT_EQ(j.Refined.VALX(1), 0.505f);
    EXPECT_FLOAT_EQ(j.Refined.SVALX(1), 0.01f);
    const std::string zeros = "  0.0000  0.0000  0.0000";
    // Fills the remark to the fifty characters of its field. The text must not be longer than
    // that: the difference is unsigned and would wrap to a huge count.
    auto pad50 = [](std::string t) { return t.append(50 - t.size(), ' '); };
    const std::string remark = pad50(" -> K non-equivalent to -K (1/2 * Fourier_C)");
    EXPECT_NE(o.out.find("\n" + std::string(35, ' ') + "Kx     dKx     sKx       Ky     dKy     sKy       Kz     dKz     sKz\n" +
                         " => Propagation Vector  1 [K]=  0.5050  0.0050  0.0100 " + zeros + " " + zeros + " " + remark + "\n"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find("Propagation Vector  2"), std::string::npos);
    // Unlike the listing, the summary has both vectors, each with a line of deviations under it.
    EXPECT_NE(o.sum.find("\n => Propagation vectors [K]:\n\n"
                         "    1   0.50500   0.00000   0.00000 ->" + pad50("K non-equivalent to -K (1/2 * Fourier_C)") + "\n"
                         "        0.01000   0.00000   0.00000\n"
                         "    2   0.50000   0.50000   0.50000 ->" + pad50(" K equivalent to -K ") + "\n"
                         "        0.00000   0.00000   0.00000\n \n"),
              std::string::npos)
        << o.sum;
    // The count comes first and then a VECK and SIGM pair for each vector, the second one
    // included.
    EXPECT_NE(o.rpa.find("NNVK     2\nVECK 1   0.50500   0.00000   0.00000\nSIGM    0.01000   0.00000   0.00000\nVECK 2"),
              std::string::npos)
        << o.rpa;
}

TEST(CycleResults, NoVectorsNoVectorBlock)
{
    Job_With(1);
    const Outputs o = Run_Call(3, 0);
    EXPECT_EQ(o.out.find("Propagation"), std::string::npos);
    EXPECT_EQ(o.sum.find("Propagation"), std::string::npos);
    // The count is written even when it is 0, although the other two files leave the block out.
    EXPECT_TRUE(Has_Line(o.rpa, "NNVK     0"));
}

namespace {

// Three March-Dollase axes along a, b, c: r in slots 85, 87, 89, fractions in 86, 88, 90.
Job_Model& Axes_Job(Integer nor)
{
    // Two parameters are available; the tests place them on the slots they refine.
    Job_Model& j = Job_With(2);
    j.Patterns.Nor(1) = nor;
    j.Phase_Params.PO_Naxes(1, 1) = 3;
    j.Phase_Params.PO_Int_Steps(1, 1) = 7;
    // For d = 1, 2, 3 the r stands in slot 83 + 2d and the fraction in 84 + 2d. The direction d
    // gets a 1 in component d, which gives the three axes, and r = 1 stands for no texture.
    for (int d = 1; d <= 3; ++d) {
        j.Phase_Params.PO_Direction(d, d, 1, 1) = 1.0f;
        j.Phase_Params.Phase_Par(1, 83 + 2 * d, 1) = 1.0f;
    }
    return j;
}

}  // namespace

// r1 3.1 and the second fraction 1.1 go back to 2.9 and 0.9 with halved multipliers; the last
// fraction completes the repaired ones: 1 - (0.05 + 0.9), with no inconsistency.
TEST(CycleResults, MultiAxialOrientationRepairsAndNormalises)
{
    // The shift is 0.5 x 0.4 = 0.2 for both parameters, enough to take r past 3 and the fraction
    // past 1.
    Job_Model& j = Axes_Job(2);
    Phase_Slot(j, 85, 2.9f, 1, 1.0f);
    Phase_Slot(j, 86, 0.05f, 0, 0.0f);
    Phase_Slot(j, 88, 0.9f, 2, 1.0f);
    j.Refined.VX(1) = 0.4f;
    j.Refined.VX(2) = 0.4f;
    j.Refined.RJAC(2, 2) = 0.0001f;
    const Outputs o = Run_Call(3, 0);
    const Phase_Pattern_Params& pp = j.Phase_Params;
    // Compared within a tolerance and not exactly: adding the shift and taking it away again can
    // leave a rounding error.
    EXPECT_NEAR(pp.Phase_Par(1, 85, 1), 2.9f, 1e-6f);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 85, 1), 0.5f);
    EXPECT_NEAR(pp.Phase_Par(1, 88, 1), 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(pp.Phase_Par_Code(1, 88, 1), 0.5f);
    // The repairs must come before the last fraction is completed. From the unrepaired 1.1 it
    // would be 1 - 1.15 = -0.15, and the set would be called inconsistent.
    EXPECT_NEAR(pp.Phase_Par(1, 90, 1), 0.05f, 1e-6f);
    const double sum = pp.Phase_Par(1, 86, 1) + pp.Phase_Par(1, 88, 1) + pp.Phase_Par(1, 90, 1);
    EXPECT_NEAR(sum, 1.0, 1e-6);
    EXPECT_TRUE(Has_Line(o.out, " WARNING, March-Dollase parameter diverging, fixed to previous value: Multiplier divided by 2"));
    EXPECT_TRUE(Has_Line(o.out, " WARNING, Multi-axial MD fraction parameter diverging, fixed to previous value: Multiplier divided by 2"));
    EXPECT_EQ(o.out.find("Inconsistent"), std::string::npos);
    // The first two axes are listed as the shifts left them, 3.1 and 1.1, while the last fraction
    // already comes from the repaired values.
    const std::string block = "\n\n =>  March-Dollase multi-axial model for preferred orientation \n"
                              "     Number of Preferred Orientation Directions:     3\n"
                              "     Pref-hkl         March-Dollase(r)          Fraction  \n"
                              "  1.00  0.00  0.00      3.1000   0.0000      0.0500   0.0000\n"
                              "  0.00  1.00  0.00      1.0000   0.0000      1.1000   0.0100\n"
                              "  0.00  0.00  1.00      1.0000   0.0000      0.0500   0.0000\n";
    // The listing and the summary share this block to the letter.
    EXPECT_NE(o.out.find(block), std::string::npos) << o.out;
    EXPECT_NE(o.sum.find(block), std::string::npos) << o.sum;
}

// Here 0.5 + 0.7 exceeds 1 with no shift at all, so the completed fraction is 1 - 1.2 = -0.2. No
// single fraction can be blamed, so the three are set to one third.
TEST(CycleResults, MultiAxialFractionsAboveOneShareEqually)
{
    Job_Model& j = Axes_Job(3);
    Phase_Slot(j, 86, 0.5f, 0, 0.0f);
    Phase_Slot(j, 88, 0.7f, 0, 0.0f);
    Phase_Slot(j, 89, 3.0f, 0, 0.0f);  // r at its bound passes
    const Outputs o = Run_Call(3, 0);
    // The fixed fractions are overwritten as well, although neither has a parameter.
    for (int d = 1; d <= 3; ++d) EXPECT_FLOAT_EQ(j.Phase_Params.Phase_Par(1, 84 + 2 * d, 1), 1.0f / 3.0f);
    EXPECT_TRUE(Has_Line(o.out, " WARNING, Inconsistent Multi-axial MD fraction parameters, fixing all to 1.0/naxes"));
    EXPECT_TRUE(Has_Line(o.console, " =>  WARNING, Inconsistent Multi-axial MD fraction parameters, fixing all to 1.0/naxes"))
        << o.console;
    EXPECT_EQ(o.out.find("March-Dollase parameter diverging"), std::string::npos);
    // Nor 3 adds the number of steps to the block, the 7 from Axes_Job; the block for Nor 2 above
    // goes without this line.
    EXPECT_TRUE(Has_Line(o.out, "     Number of Steps for Integration of cones around (hkl):     7"));
    // The line still has the -0.2 that caused the warning, not the one third that now stands in
    // slot 90.
    EXPECT_TRUE(Has_Line(o.out, "  0.00  0.00  1.00      3.0000   0.0000     -0.2000   0.0000"));
}
