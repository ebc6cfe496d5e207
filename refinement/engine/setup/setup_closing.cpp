// The closing stage of the set-up: normal-matrix holes, zero variances, point capacity, scale
// estimate, release of the tables and the calculation modes.
#include "refinement/engine/setup/setup_closing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "halvane/base/units.h"
#include "halvane/crystal/anomalous_dispersion.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/crystal/xray_form_factors.h"
#include "refinement/engine/control_file/cell_constraints.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/names/profile_codewords.h"
#include "refinement/engine/reflections/flipping_ratios.h"
#include "refinement/engine/setup/calculation_modes.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace scattering = halvane::scattering;
using namespace setup_lines;

namespace {

bool Pattern_Calculation_Only()
{
    const Job_Model& m = Job();
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p)
        if (Abs_Above(m.Patterns.Job(p), 1)) return true;
    return false;
}

// Where each refined number first stands, in the search order: the global and phase slots of
// every pattern, then the atoms phase by phase, then the vectors and domain populations. Only
// a first match among the atoms counts for the phase.
void Check_Normal_Matrix()
{
    Job_Model& m = Job();
    const Integer nph = m.Flags.Nph;
    // The counts go to 0 ahead of the early return below, so a job that refines nothing ends with
    // 0 for every phase instead of older values.
    for (Integer ph = 1; ph <= nph; ++ph) m.Phases.Phase_Atom_Param_Count(ph) = 0;
    const Integer n = m.Flags.N_Refined_Params;
    if (n <= 0) return;
    // Parameter numbers start at 1, so each mark table has one extra element and index 0 is never
    // looked at.
    const std::size_t size = static_cast<std::size_t>(n) + 1;
    std::vector<char> in_slots(size, 0), in_vectors(size, 0);
    std::vector<Integer> atom_phase(size, 0);
    // Every number must pass this test before it indexes the mark tables. A 0 (not refined) or a
    // number above n is passed over without a message.
    auto in_range = [n](Integer k) { return k >= 1 && k <= n; };
    auto at = [](Integer k) { return static_cast<std::size_t>(k); };

    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        for (Integer i = 1; i <= NGL; ++i)
            if (const Integer k = m.Globals.Pattern_Par_Number(i, p); in_range(k)) in_slots[at(k)] = 1;
        for (Integer ph = 1; ph <= nph; ++ph)
            for (Integer s = 1; s <= MPAR; ++s)
                if (const Integer k = m.Phase_Params.Phase_Par_Number(ph, s, p); in_range(k)) in_slots[at(k)] = 1;
    }
    Integer offset = 0;
    for (Integer ph = 1; ph <= nph; ++ph) {
        // The atoms of all phases stand in one run, and offset counts those of the phases before
        // ph: with Nat 3 and 5, phase 2 covers atoms 4 to 8. The first phase to hold a number
        // keeps it, so a number shared by atoms of two phases is counted once, for the earlier
        // phase.
        for (Integer a = offset + 1; a <= offset + m.Phases.Nat(ph); ++a)
            for (Integer j = 1; j <= NAT_P; ++j)
                if (const Integer k = m.Atoms.Atom_Par_Number(a, j); in_range(k) && atom_phase[at(k)] == 0)
                    atom_phase[at(k)] = ph;
        offset += m.Phases.Nat(ph);
    }
    for (Integer ph = 1; ph <= nph; ++ph) {
        for (Integer v = 1; v <= m.Phases.Nvk(ph); ++v)
            for (Integer c = 1; c <= 3; ++c)
                if (const Integer k = m.Phases.Kvec_Number(ph, v, c); in_range(k)) in_vectors[at(k)] = 1;
        const Integer record = m.Phases.Mag_Domain_Index(ph);
        // A phase whose index points to no existing record has no domain numbers to mark.
        if (record < 1 || record > static_cast<Integer>(m.Phases.Mag_Domains.size())) continue;
        const Magnetic_Domain_Type& dom = m.Phases.Mag_Domains(record);
        // Domain numbers are stored as reals, so only whole values from 1 to n are taken: 7.0
        // marks parameter 7, while 7.5 or 0.0 marks nothing. The range is tested before the
        // conversion to Integer, which keeps the index inside the table.
        for (Integer d = 0; d < dom.nd && d < N_Domain_Max; ++d)
            for (Real x : dom.Domain_Number[static_cast<std::size_t>(d)])
                if (x >= 1.0f && x <= static_cast<Real>(n) && x == std::floor(x)) in_vectors[at(static_cast<Integer>(x))] = 1;
    }

    bool hole = false;
    for (Integer k = 1; k <= n; ++k) {
        // The order of the three tests decides the atom counts. A number found in a global or
        // phase slot is not counted for a phase even when an atom shares it, while a number shared
        // by an atom and a vector or domain still counts for the atom's phase.
        if (in_slots[at(k)]) continue;
        if (const Integer ph = atom_phase[at(k)]; ph != 0) {
            ++m.Phases.Phase_Atom_Param_Count(ph);
            continue;
        }
        if (in_vectors[at(k)]) continue;
        Write_Message_Value(" => Hole in the matrix!, missing element:", k, 0.0f, 1);
        Write(Listing_Unit, "(a,i3,a)", {" => Hole in the matrix!, element ", k, "in the Normal matrix is missing"});
        // The extra line is written only when Cell_Tie_Note has something to say about this
        // number.
        if (const std::string why = Cell_Tie_Note(k); !why.empty()) {
            Write_Message(why);
            Write(Listing_Unit, "(a)", {why});
        }
        hole = true;
    }
    // The loop above runs on past a hole, so one run lists all the missing numbers, and the job is
    // refused once, after the last of them.
    if (hole) Set_Pcr_Error({" Hole(s) in the Normal Matrix "});
}

void Repair_Zero_Variances()
{
    Job_Model& m = Job();
    if (m.Flags.Cry != 0) return;
    Pattern_Points& pts = m.Points;
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        if (m.Patterns.Int(p)) continue;
        // The loop is bounded by the rows VAR really has as well as by NPTS. With VAR not
        // allocated, rows is 0 and nothing is touched.
        const Integer rows = pts.VAR.allocated() ? static_cast<Integer>(pts.VAR.upper(1)) : 0;
        const Integer npts = m.Patterns.NPTS(p) < rows ? m.Patterns.NPTS(p) : rows;
        for (Integer i = 1; i <= npts; ++i) {
            // Zero, negative and tiny variances up to 1.0e-6 are repaired. The negated comparison
            // is false only for those, so a NaN is passed over along with the ordinary values.
            if (!(pts.VAR(i, p) <= 1.0e-6f)) continue;
            Write(Listing_Unit, "(a,i7,a,f14.4,a)",
                  {" => Zero counts at step no.", i, " at 2theta/TOF/E(KeV): ", pts.TXV(i, p),
                   "  Intensity fixed to 1.0 and variance to 1E6"});
            // A variance of 1.0e6 is a standard deviation of 1000 on an intensity of 1, so the
            // point stays in the pattern but says almost nothing about the model.
            pts.Y(i, p) = 1.0f;
            pts.VAR(i, p) = 1.0e6f;
        }
    }
}

void Check_Patterns()
{
    Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    Phase_Setup& phs = m.Phases;
    bool irf4 = false;
    for (Integer p = 1; p <= f.N_Patterns; ++p) {
        // The sums are kept in 64 bits because the reflection counts of many phases added
        // together, and then NPTS, could pass the range of Integer.
        std::int64_t generated = 0, read = 0;
        for (Integer ph = 1; ph <= f.Nph; ++ph) {
            generated += m.Reflections.Nref_Phase(ph, p);
            read += m.Reflections.Nref_Xtal(ph, p);
            // This correction stands before the test for Irf 4, so a phase with |Jbt| 2 that came
            // in with Irf 4 has Irf 2 by then and does not set irf4.
            if (Abs_Is(phs.Jbt(ph), 2) && phs.Irf(ph, p) != 2) phs.Irf(ph, p) = 2;
            if (phs.Irf(ph, p) == 4 && f.Cry != 4) irf4 = true;
        }
        // Equality is refused too, so at least one place stays free. With MaxPOINT 1000 and 300
        // generated plus 200 read reflections, 499 points pass and 500 do not. The remedy then
        // names 500 + 300 + 200 + 1 = 1001, capped at the largest 32-bit integer before the
        // conversion.
        if (m.Dimensions.MaxPOINT - generated - read <= m.Patterns.NPTS(p)) {
            Set_Pcr_Error({" Too many reflections or too many points! ",
                           " => Points:" + I_Text(m.Patterns.NPTS(p), "(i9)") + "  reflections:" +
                               I_Text(static_cast<Integer>(generated + read), "(i9)") +
                               "  MaxPOINT:" + I_Text(m.Dimensions.MaxPOINT, "(i9)") + Pattern_Tag(p),
                           Max_Point_Remedy(static_cast<Integer>(
                               std::min<std::int64_t>(m.Patterns.NPTS(p) + generated + read + 1, 2147483647)))});
            return;
        }
        // Only a job with a single pattern gets here. The simulation is handed Phase_Scale_Ratio,
        // and Rescale_Integrated_Phases takes its ratios from the same table, so the order of the
        // two calls matters; a refusal in between leaves the parameters unscaled.
        if (irf4 && !phs.Any_Domains && f.N_Patterns < 2 && m.Patterns.Uni(p) != 10) {
            Simulate_Flipping_Ratios(p, phs.Phase_Scale_Ratio);
            if (Setup_Failed()) return;
            Rescale_Integrated_Phases(p);
        }
    }
}

}  // namespace

void Rescale_Integrated_Phases(Integer p)
{
    Job_Model& m = Job();
    const Phase_Setup& phs = m.Phases;
    Phase_Pattern_Params& pp = m.Phase_Params;
    Integer offset = 0;
    // The offset moves on in the loop header, so the many continue statements below cannot skip
    // it. It is advanced before ph, and so by the atoms of the phase just left.
    for (Integer ph = 1; ph <= m.Flags.Nph; offset += phs.Nat(ph), ++ph) {
        if (phs.Irf(ph, p) != 4) continue;
        const Real x = phs.Phase_Scale_Ratio(ph);
        // The limit is a difference of 50 percent: x = 1.4 gives 40 and changes nothing, x = 1.6
        // or x = 0.4 gives 60 and is applied. Written as a negation, the test also skips a ratio
        // that is NaN.
        if (!(100.0f * std::abs(x - 1.0f) > 50.0f)) continue;
        const Integer jbt = phs.Jbt(ph);
        // Slot 1 decides which way the ratio goes in. Either branch handles the phase completely,
        // so scale and moments are never both corrected for one ratio.
        if (pp.Phase_Par_Number(ph, 1, p) != 0 || m.Flags.N_Refined_Params == 0) {
            if (Abs_Is(jbt, 1)) continue;
            for (Integer sc = 1; sc <= 24; ++sc) {
                const Integer s = Scale_Factor_Slot(sc);
                if (pp.Phase_Par_Number(ph, s, p) != 0) pp.Phase_Par(ph, s, p) *= x;
            }
            continue;
        }
        std::vector<Integer> columns;
        // The sign of Jbt selects the moment columns: six for 1 and 10, only 6 and 9 for -1 and
        // -10. For other kinds the list stays empty and the phase is left as it is.
        if (jbt == 1 || jbt == 10) columns = {6, 7, 8, 9, 10, 11};
        if (jbt == -1 || jbt == -10) columns = {6, 9};
        if (columns.empty() || !(x >= 0.0f)) continue;  // no square root of a negative ratio
        // Magnetic intensity goes with the square of the moment, so a ratio of 2.25 on the
        // intensity becomes a factor of 1.5 on the components. Components without a parameter
        // number keep their values.
        const Real root = std::sqrt(x);
        for (Integer a = offset + 1; a <= offset + phs.Nat(ph); ++a) {
            if (m.Atoms.N_t(a) != 1 && m.Atoms.N_t(a) != 3) continue;
            for (Integer c : columns)
                if (m.Atoms.Atom_Par_Number(a, c) != 0) m.Atoms.Atom_Par(a, c) *= root;
        }
    }
}

void List_Parameter_Limits()
{
    const Job_Model& m = Job();
    const Refined_Parameters& r = m.Refined;
    const Integer nre = m.Flags.Nre;
    if (nre == 0) return;
    Write(Listing_Unit, "(/,a,/)", {" => The following parameter limits have been read:"});
    // Guards each table read below: an entry outside its table, or a table not allocated, is
    // listed as 0 instead of being read.
    auto fits = [](const auto& t, Integer i) { return t.allocated() && i >= t.lower(1) && i <= t.upper(1); };
    for (Integer k = 1; k <= nre && fits(r.ILI, k); ++k) {
        // Two kinds of index are in use here. The limits are looked up by parameter number n, the
        // step and the boundary condition by reading position k: with ILI(2) = 7 the line shows
        // VLIM1(7), VLIM2(7), DVX(2) and JPOUT(2).
        const Integer n = r.ILI(k);
        const Real low = fits(r.VLIM1, n) ? r.VLIM1(n) : 0.0f, high = fits(r.VLIM2, n) ? r.VLIM2(n) : 0.0f;
        Write(Listing_Unit, "(a,i4,a,2f10.4,a,f10.4,i5)",
              {"  -> Parameter no.: ", n, " Limits: ", low, high, " Step for SA & BoundaryCond: ",
               fits(r.DVX, k) ? r.DVX(k) : 0.0f, fits(r.JPOUT, k) ? r.JPOUT(k) : 0});
    }
}

void List_Search_Settings()
{
    const Job_Model& m = Job();
    const Search_Settings& s = m.Search;
    constexpr int L = Listing_Unit;
    // For Cry 2, Nconfg is the whole number of configurations, while the annealing lines further
    // down give it as cycles per temperature.
    if (m.Flags.Cry == 2) {
        Write(L, "(/,a,i7,a,i4,a)",
              {"  => A number of ", s.Nconfg, " random configurations will be tested on ", s.Num_Ref, " observations"});
        Write(L, "(a,i3,a)", {"     The best ", s.Nsolu, " solutions will be printed"});
        if (s.Nscalef != 0) Line(L, "     The scale factor will be calculated automatically");
        return;
    }
    if (m.Flags.Cry != 3) return;
    Write(L, "(/,a,/)", {"  => SIMULATED ANNELING PARAMETERS    "});
    Write(L, "(a,f9.5)", {"  => The Initial temperature for SA is    :", s.T_ini});
    Write(L, "(a,f9.3)", {"  => The annealing parameter        is    :", s.Anneal});
    Write(L, "(a,f9.5)", {"  => The minimun accepted conf.(%)  is    :", s.Accept});
    Write(L, "(a,i9)", {"  => The maximum number of temperatures is:", s.NumTemps});
    Line(L, s.InitConf == 0 ? "  => The initial configuration is selected at random"
                            : "  => The initial configuration is read from PCR file");
    Write(L, "(a,i7,a,i4,a)",
          {"  => A number of ", s.Nconfg, " cycles/temperature will be performed on ", s.Num_Ref, " observations"});
    Write(L, "(a,i7,a)", {"  => A number of ", s.NumThCyc, " thermalization cycles will be performed before taking averages"});
    Write(L, "(a,i3,a)", {"     The best ", s.Nsolu, " solutions will be printed"});
    if (s.ISwap != 0) Line(L, "  => Swaping of coordinates are allowed in this SAn run");
    if (s.Var_Real_Imag != 0) {
        // Twelve numbers at most, four columns each, on the line of the text.
        std::vector<io::Out_Item> items{" => Coefficients allowed to switch Real/Imaginary:"};
        // The clamp keeps the loop within the array of switches, and a negative count gives n = 0,
        // which prints the text with no numbers after it.
        const Integer n = std::clamp<Integer>(s.Var_Real_Imag, 0, static_cast<Integer>(s.Real_Imag_Switch.size()));
        for (Integer i = 0; i < n; ++i) items.emplace_back(s.Real_Imag_Switch[static_cast<std::size_t>(i)]);
        Write(L, "(a,12i4)", std::span<const io::Out_Item>(items));
    }
    Line(L, s.Nscalef != 0 ? "     The scale factor will be calculated automatically"
                           : "     The scale factor is fixed (or in the parameter set)");
    Line(L, s.NAlgor == 0 ? "     The Corana Algorithm is selected (variable steps)"
                          : "     The steps in parameter space are fixed by user");
}

void Close_Setup()
{
    Job_Model& m = Job();
    if (Pattern_Calculation_Only()) return;
    // The matrix check is for Cry -1, 0 and 1 only. A hole ends the stage here, before any
    // observed point is altered by the variance repair.
    if (m.Flags.Cry > -2 && m.Flags.Cry < 2) {
        Check_Normal_Matrix();
        if (Setup_Failed()) return;
    }
    Repair_Zero_Variances();
    Check_Patterns();
    if (Setup_Failed()) return;
    if (m.Flags.Sym == 1) io::Close_Unit(3);
    // These are the tables filled at the start of Setup_Run. A refusal above returns before this
    // point and leaves them filled, and a step that still looks something up in them has to come
    // earlier.
    scattering::Free_Element_Table();
    scattering::Free_Dispersion_Table();
    scattering::Free_Magnetic_Form_Factor_Tables();
    scattering::Free_Xray_Form_Factor_Table();
    // The modes are set last, so only a job that has passed all the checks above receives them.
    Set_Calculation_Modes();
}

}  // namespace bremtok::engine
