// The cycle results driver and its first section: the phase headers and the atom positions,
// displacements and occupancies of each phase.
#include "refinement/engine/results/cycle_results.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/agreement_factors.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/bragg_r_factors.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/results/final_listings.h"
#include "refinement/engine/results/magnetic_results.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Prints the results of one refinement cycle, passing the atom parameters through the shift rule
// on the way. Results_Of_Cycle sets up the shared state s, takes each phase that is not excluded
// through its atom, magnetic, restraint and pattern sections, then the pattern globals, linear
// restraints and Chi2, and ends with the R-factors and the Fourier background. Phase_Atom_Results
// calls Apply_Shift_Rule before it prints, whether or not output is on, so the call is needed in
// every cycle. Atoms of all phases lie in one sequence, and a running offset tells each section
// where its phase begins.
constexpr double Degrees = 57.29577951308232;

bool In_Use(const Job_Model& m, Integer n) { return m.Flags.Pattern_Flag(n) != 0; }

// Both signs of 2 and 3 count. Such phases get headers and pattern results but no atom rows,
// although their atoms still pass through the shift rule.
bool Profile_Matching(Integer jbt) { return std::abs(jbt) == 2 || std::abs(jbt) == 3; }

// n items "-" for a layout that repeats A1.
std::vector<io::Out_Item> Dashes(int n) { return std::vector<io::Out_Item>(static_cast<std::size_t>(n), io::Out_Item("-")); }

// The listing part may run in any cycle, the summary and results records only in the last. The
// column headings must agree with the rows that Phase_Atom_Results writes afterwards.
void Phase_Header(Integer v, const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Integer jbt = ph.Jbt(v);
    if (s.Listing) {
        io::Write_Formatted(Listing_Unit, "(' ',87('-'),/,A,I2,A,A70,/,' ',87('-'))",
                            {" => Phase ", v, " Name: ", ph.Phase_Name(v)});
        if (!Profile_Matching(jbt)) {
            if (std::abs(jbt) == 4)
                io::Write_Formatted(Listing_Unit, "(A,/,/,2A,/,3A,/)",
                                    {" => New parameters, shifts, and standard deviations",
                                     " Atom        x1     dx1     sx1       y2     dy2     sy2       ",
                                     "z3     dz3     sz3       b4     db4     sb4     o5     do5     so5",
                                     "          Thet7     dP7     sT7     Phi8     dP8     sP8"});
            else
                io::Write_Formatted(Listing_Unit, "(A,/,/,3A,/)",
                                    {" => New parameters, shifts, and standard deviations",
                                     " Atom        x       dx      sx       y       dy      sy       ",
                                     "z       dz      sz       B       dB      sB", "      occ.    docc.   socc."});
        }
    }
    if (!s.Last) return;
    // The 78A1 of the layout takes one item per character, so each ruled line needs exactly 78 of
    // them; a different number would shift the phase name and symbol into the wrong fields.
    std::vector<io::Out_Item> items = Dashes(78);
    items.insert(items.end(), {" => Phase No. ", v, ph.Phase_Name(v), ph.Spg_Symbol(v)});
    const std::vector<io::Out_Item> tail = Dashes(78);
    items.insert(items.end(), tail.begin(), tail.end());
    io::Write_Formatted(Summary_Unit, "(/,78A1,/,A,I2,1X,A40,A20,/,78A1,/)", items);
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        if (!In_Use(m, p) || ph.Contributes(v, p) == 0) continue;
        // Phases with |Irf| = 4 in this pattern take their count from Nref_Xtal instead of
        // Nref_Phase.
        const Integer count = std::abs(ph.Irf(v, p)) == 4 ? m.Reflections.Nref_Xtal(v, p) : m.Reflections.Nref_Phase(v, p);
        // When the two wavelengths differ by more than 1e-6, "/2" is printed behind the count; the
        // count itself is not halved.
        const bool two = std::fabs(m.Patterns.Lambda1(p) - m.Patterns.Lambda2(p)) > 1.0e-6f;
        io::Write_Formatted(Summary_Unit, "(A,I3,A,I6,A,/)",
                            {" =>  No. of reflections for pattern#: ", p, ":", count, two ? "/2" : "  "});
    }
    if (m.Flags.Rpa > 0) {
        io::Write_Formatted(Results_Unit, "(A,I1,1X,A30)", {"PHAS", v, ph.Phase_Name(v)});
        io::Write_Formatted(Results_Unit, "(A,A20)", {"SPGR ", ph.Spg_Symbol(v)});
        io::Write_Formatted(Results_Unit, "(A,I4)", {"NATM ", ph.Nat(v)});
        io::Write_Formatted(Results_Unit, "(A,4I4)", {"COND ", jbt, ph.Atom_Extra_Lines(v), ph.Str(v), ph.Furth(v)});
    }
    // Profile-matching phases have their header and records by now and need no atom columns.
    if (Profile_Matching(jbt)) return;
    if (std::abs(jbt) == 4) {
        io::Write_Formatted(Summary_Unit, "(/,A,/)", {"   ==> ATOM PARAMETERS (Rigid Body description) :"});
        io::Write_Record(Summary_Unit,
                         "  Name      x1      sx1     y2    sy2      z3    sz3     b4  sb4    o5   so5   Mult");
        io::Write_Record(Summary_Unit, "            Thet7   sT7    Phi8   sP8");
    } else {
        io::Write_Formatted(Summary_Unit, "(/,A,/)", {" ==> ATOM PARAMETERS:"});
        io::Write_Record(Summary_Unit,
                         "  Name      x     sx       y     sy       z      sz      B   sB   occ. socc.  Mult");
    }
}

// A scaled deviation truncated to an integer, as the summary's parentheses show it.
// A refinement that diverged leaves sigmas of no finite value: they saturate rather than convert undefined.
int Digits(Real sigma, Real scale) { return halvane::mathgen::Int_Toward_Zero(sigma * scale); }

}  // namespace

// The sign matters only for 6: -6 is magnetic, +6 is not. Types 10 and 15 depend on the phase's
// other settings, so Jbt = -15 with MagMat = 0 gives false, while -10 with Isy = 2 gives true. The
// answer decides how many slots Phase_Atom_Results handles and whether Update_Magnetic_Parameters
// is called.
bool Has_Magnetic_Part(Integer phase)
{
    const Phase_Setup& ph = Job().Phases;
    const Integer jbt = ph.Jbt(phase), a = std::abs(jbt);
    return a == 1 || a == 5 || jbt == -6 || (a == 10 && ph.Isy(phase) == 2) ||
           ((a == 10 || a == 15) && ph.MagMat(phase) != 0);
}

// Handles atoms offset + 1 to offset + Nat(v); a wrong offset would apply the rule to another
// phase's atoms. For each atom the slots go through the rule first and are printed afterwards.
void Phase_Atom_Results(Integer v, Integer offset, Cycle_Results_State& s)
{
    Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    Phase_Atoms& at = m.Atoms;
    Phase_Header(v, s);
    const Integer jbt = ph.Jbt(v);
    bool any_pattern = false;
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) any_pattern = any_pattern || In_Use(m, p);
    // For a magnetic phase, or with no pattern in use, slots 6 to 8 are not put through the rule
    // here, and their shift and sigma stay 0.
    const int slots = !Has_Magnetic_Part(v) && any_pattern ? 8 : 5;
    // Layered structures list the stacking coordinate in angstrom.
    Real f[3] = {1.0f, 1.0f, 1.0f};
    const Integer layer = ph.Layer_Axis(v);
    // Only the coordinate along the layer axis is scaled, by its own cell length; the other two
    // factors stay 1.
    if (layer >= 1 && layer <= 3) f[layer - 1] = ph.Phase_Cell(v).Cell_Lengths[static_cast<std::size_t>(layer - 1)];
    const bool rpa = s.Last && !Profile_Matching(jbt) && m.Flags.Rpa > 0;

    for (Integer i = offset + 1; i <= offset + ph.Nat(v); ++i) {
        Real shift[9] = {}, sigma[9] = {};
        for (int q = 1; q <= slots; ++q) {
            const Slot_Change c = Apply_Shift_Rule(at.Atom_Par(i, q), at.Atom_Par_Number(i, q), at.Atom_Code(i, q), m.Flags.R_at, s);
            shift[q] = c.shift;
            // Deviations of 1 or more are cut just below 1 before any output, so records, listing
            // and summary agree. A NaN passes, since its comparison is false.
            sigma[q] = c.sigma >= 1.0f ? 0.999999f : c.sigma;
        }
        auto x = [&](int q) { return at.Atom_Par(i, q); };
        if (rpa) {
            // The records keep the coordinates as stored, in cell fractions; the factors f apply
            // to the listing and summary alone.
            io::Write_Formatted(Results_Unit, "(A,A,5F10.5,2I3,I5)",
                                {"ATOM ", at.Atom(i), x(1), x(2), x(3), x(4), x(5), at.In(i), at.Fin(i), at.Spc(i)});
            io::Write_Formatted(Results_Unit, "(A,5F10.5)", {"SIGM     ", sigma[1], sigma[2], sigma[3], sigma[4], sigma[5]});
        }
        if (s.Listing) {
            std::vector<io::Out_Item> items{at.Atom(i)};
            for (int q = 1; q <= 5; ++q) {
                // Slots 4 and 5, the displacement and the occupancy, have no layer factor.
                const Real g = q <= 3 ? f[q - 1] : 1.0f;
                items.insert(items.end(), {x(q) * g, shift[q] * g, sigma[q] * g});
            }
            io::Write_Formatted(Listing_Unit, "(1X,A,2X,5(3F8.5,1X))", items);
            if (std::abs(jbt) == 4 && any_pattern) {
                // With Vek below 1 the two angles are printed as stored, otherwise in degrees: 0.5
                // becomes 28.648.
                if (at.Vek(i) < 1)
                    io::Write_Formatted(Listing_Unit, "(1X,8X,2(3F8.5,1X))", {x(7), shift[7], sigma[7], x(8), shift[8], sigma[8]});
                else
                    io::Write_Formatted(Listing_Unit, "(1X,8X,2(3F8.3,1X))",
                                        {x(7) * Degrees, shift[7] * Degrees, sigma[7] * Degrees, x(8) * Degrees,
                                         shift[8] * Degrees, sigma[8] * Degrees});
            }
        }
        // The shift rule has run for this atom by now, so leaving the loop body here skips output
        // only.
        if (!s.Last || Profile_Matching(jbt)) continue;
        // The scale includes f so that the parentheses count the fifth decimal of the printed,
        // scaled value. With f = 14 a sigma of 0.0001 is 0.0014 angstrom and prints as 140. Slots
        // 4 and 5 have three decimals, hence the scale 1000.
        io::Write_Formatted(Summary_Unit, "(1X,A,1X,3(F8.5,'(',I4,') '),2(F6.3,'(',I3,') '),I4)",
                            {at.Atom(i), x(1) * f[0], Digits(sigma[1], 100000.0f * f[0]), x(2) * f[1],
                             Digits(sigma[2], 100000.0f * f[1]), x(3) * f[2], Digits(sigma[3], 100000.0f * f[2]), x(4),
                             Digits(sigma[4], 1000.0f), x(5), Digits(sigma[5], 1000.0f), at.Atom_Mult(i)});
        if (std::abs(jbt) == 4) {
            // In the degree branch 57295.78 is 1000 times the degrees per radian, which counts in
            // thousandths of a degree: a sigma of 0.0002 rad gives 11.46 and prints as 11.
            if (at.Vek(i) < 1)
                io::Write_Formatted(Summary_Unit, "(A,2(F8.5,A,I4,A))",
                                    {"        ", x(7), "(", Digits(sigma[7], 100000.0f), ") ", x(8), "(",
                                     Digits(sigma[8], 100000.0f), ") "});
            else
                io::Write_Formatted(Summary_Unit, "(A,2(F8.3,A,I4,A))",
                                    {"        ", x(7) * Degrees, "(", halvane::mathgen::Int_Toward_Zero(sigma[7] * 57295.77951308232), ") ",
                                     x(8) * Degrees, "(", halvane::mathgen::Int_Toward_Zero(sigma[8] * 57295.77951308232), ") "});
        }
    }
}

// The order of the sections fixes the order of the output, and s passes through them all. code =
// 123 marks convergence and makes this the last cycle, even before NCY is reached.
void Results_Of_Cycle(Integer cycle, Integer code)
{
    Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    const bool last = cycle == f.NCY || code == 123;
    Cycle_Results_State s;
    // The last cycle is listed whatever Sho says; earlier cycles only when Sho is 0.
    Start_Cycle_Results(s, last || f.Sho == 0, last);

    if (s.Listing) io::Write_Formatted(Listing_Unit, "(' ',120('+'),/,/,A,I4)", {" => CYCLE No.: ", cycle});
    if (code == 123 && f.N_Refined_Params == 0) {
        // Nothing moved because nothing may move: "convergence" would tell the user it refined.
        const std::string text = " => Nothing refined: no parameter has a code, so the pattern was calculated once from the "
                                 "given values (free parameters with codes to refine them)";
        Write_Message(" ");
        Write_Message(text);
        io::Write_Formatted(Listing_Unit, "(A)", {text});
    } else if (code == 123) {
        Write_Message(" ");
        Write_Message_Value(" Convergence reached at this CYCLE !!!!: CYCLE No.", cycle, 0.0f, 1);
        io::Write_Formatted(Listing_Unit, "(A,/,A)",
                            {" =>  Convergence reached at this CYCLE !!!!", " =>  Parameter shifts set to zero"});
    }
    if (last) {
        io::Write_Formatted(Summary_Unit, "(/,A,/)", {" ==> RESULTS OF REFINEMENT:"});
        io::Write_Formatted(Summary_Unit, "(/,A,I4,/)", {" => No. of fitted parameters: ", f.N_Refined_Params});
    }
    // Selects patterns that are in use and do not hold integrated intensities.
    auto powder = [&](Integer n) { return In_Use(m, n) && !m.Patterns.Int(n); };
    if (f.Cry == 0)
        for (Integer n = 1; n <= f.N_Patterns; ++n)
            if (powder(n)) Expected_R_Factors(n);

    // treated ends as the number of the last phase that is not excluded, or 0 if there is none;
    // the R-factor test near the end relies on it.
    Integer offset = 0, treated = 0;
    for (Integer v = 1; v <= f.Nph; ++v) {
        if (!m.Phases.Phase_Excluded(v)) {
            treated = v;
            Phase_Atom_Results(v, offset, s);
            const Integer jbt = m.Phases.Jbt(v);
            if (std::abs(jbt) == 15 && m.Phases.DepMat(v) != 0) List_Displacement_Waves(v, offset, s);
            if (!Profile_Matching(jbt)) {
                const Integer level = Phase_Content_Level(v, offset);
                // In a magnetic phase a single atom with N_t = 3 is enough to have the anisotropic
                // section run for the whole phase, whatever the content level.
                bool moment_betas = false;
                if (Has_Magnetic_Part(v))
                    for (Integer i = offset + 1; i <= offset + m.Phases.Nat(v); ++i) moment_betas = moment_betas || m.Atoms.N_t(i) == 3;
                // Level 1 gives this section alone, levels 3 and 4 the form-factor section as
                // well.
                if (level == 1 || level == 3 || level == 4 || moment_betas) List_Rigid_Or_Anisotropic(v, offset, s);
                if (level == 3 || level == 4) List_Form_Factor_Parameters(v, offset, s);
            }
            List_Phase_Restraints(v, s);
            if (Has_Magnetic_Part(v)) {
                // The fourth argument is true for negative types other than -6, for instance -1 or
                // -10.
                Update_Magnetic_Parameters(m.Phases.Nat(v), v, offset, jbt < 0 && jbt != -6, s);
            }
            // A phase is reported only for the patterns it contributes to and that are in use.
            for (Integer n = 1; n <= f.N_Patterns; ++n)
                if (In_Use(m, n) && m.Phases.Contributes(v, n) != 0) Phase_Pattern_Results(n, v, s);
        }
        // Stands outside the exclusion test because an excluded phase's atoms keep their places.
        // With 4 atoms in phase 1 and 3 in an excluded phase 2, phase 3 starts at offset 7.
        offset += m.Phases.Nat(v);
    }
    // Uni = 10 lets an integrated-intensity pattern in as well, provided it is in use.
    for (Integer n = 1; n <= f.N_Patterns; ++n)
        if (powder(n) || (In_Use(m, n) && m.Patterns.Uni(n) == 10)) List_Pattern_Globals(n, cycle, s);

    List_Linear_Restraints(s);
    if (last && f.N_Refined_Params >= 1) Unit_Weight_Note(Summary_Unit);

    const Real chi2 = m.Refined.Global_Chi2;
    const char* chi2_text = " => Global user-weighted Chi2 (Bragg contrib.): ";
    if (s.Listing) {
        // Read only after all sections have worked with s; the report goes out in listed cycles
        // and needs Nre to be set.
        if (f.Nre != 0 && s.Limit_Events > 0) Report_Out_Of_Limits(last, s.Limit_Events, f.N_Refined_Params);
        io::Write_Formatted(Listing_Unit, "(/,A,G10.3)", {chi2_text, chi2});
    }
    if (last) io::Write_Formatted(Summary_Unit, "(/,A,G10.3)", {chi2_text, chi2});
    Write_Message_Value(chi2_text, 0, chi2, 2);

    // Skipped on convergence, where the message above has already announced zero shifts.
    if (code != 123) Clear_Unresolved_Shifts(s);

    // With Opt set, the R-factors wait for a profile-matching phase treated last.
    if (!(f.Opt && treated > 0 && !Profile_Matching(m.Phases.Jbt(treated)))) Bragg_R_Factors(s.Listing, cycle);
    // Only for Nba = 2 with sign -1. The second argument is four times the sum of the rounded
    // window and the number of points: a window of 50.4 and 3000 points give 12200.
    if (f.Cry == 0)
        for (Integer n = 1; n <= f.N_Patterns; ++n)
            if (powder(n) && m.Patterns.Nba(n) == 2 && m.Patterns.Bkg_Sign(n) == -1)
                Fourier_Background(n, 4 * (halvane::mathgen::Nint(m.Patterns.Bkg_Window(n)) + m.Patterns.NPTS(n)));
}

}  // namespace bremtok::engine
