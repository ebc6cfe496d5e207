// The run set-up: its steps in their order, from the tables and the codes to the closing stage.
#include "refinement/engine/setup/setup_run.h"

#include <cmath>
#include <string>

#include "halvane/crystal/anomalous_dispersion.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/crystal/xray_form_factors.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/data_files/observed_pattern.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/names/profile_codewords.h"
#include "refinement/engine/setup/bragg_shift_listing.h"
#include "refinement/engine/setup/cell_content.h"
#include "refinement/engine/setup/correction_file.h"
#include "refinement/engine/setup/initial_background.h"
#include "refinement/engine/setup/laue_setup.h"
#include "refinement/engine/setup/mode_listing.h"
#include "refinement/engine/setup/model_lines.h"
#include "refinement/engine/setup/numerical_profile_file.h"
#include "refinement/engine/setup/pattern_conditions.h"
#include "refinement/engine/setup/profile_parameter_listing.h"
#include "refinement/engine/setup/resolution_listing.h"
#include "refinement/engine/setup/run_conditions.h"
#include "refinement/engine/setup/run_summary_records.h"
#include "refinement/engine/setup/sample_temperature.h"
#include "refinement/engine/setup/setup_closing.h"
#include "refinement/engine/setup/setup_phase.h"
#include "refinement/engine/setup/setup_weight_lines.h"
#include "refinement/engine/setup/soft_constraint_listing.h"

namespace bremtok::engine {

namespace scattering = halvane::scattering;
using namespace setup_lines;

namespace {

// ---- The counts the set-up indexes its tables by ------------------------------------------

bool Refuse_Count(std::string_view what, Integer count, Integer low, Integer high, std::string_view tag)
{
    Set_Pcr_Error({" => " + std::string(what) + ":" + I_Text(count, "(i12)") + "  (" + I_Text(low, "(i0)") + " to " +
                       I_Text(high, "(i0)") + ")",
                   " => The job cannot be set up" + std::string(tag)});
    // The result is always false, which lets a caller refuse the job and leave in one return
    // statement.
    return false;
}

bool Point_Table_Fits(const Table<Real, 2>& t, Integer rows, Integer columns)
{
    // The allocation test comes first, because the bounds are worth asking for only when the table
    // exists.
    return t.allocated() && t.upper(1) >= rows && t.upper(2) >= columns;
}

bool Setup_Counts_Fit()
{
    if (!Code_Counts_Fit()) return false;
    const Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    // The pattern and phase counts are settled before the loops below, which run over them and
    // index the tables by them.
    if (f.N_Patterns < 1) return Refuse_Count("Number of patterns", f.N_Patterns, 1, NPATT, "");
    if (f.Nph < 0) return Refuse_Count("Number of phases (Nph)", f.Nph, 0, NPHT, "");
    if (f.N_Refined_Params < 0 || f.N_Refined_Params > m.Dimensions.MaxPARAM)
        return Refuse_Count("Number of refined parameters", f.N_Refined_Params, 0, m.Dimensions.MaxPARAM, "");
    for (Integer ph = 1; ph <= f.Nph; ++ph)
        if (m.Phases.Nat(ph) < 0) return Refuse_Count("Number of atoms (Nat)", m.Phases.Nat(ph), 0, NATS, Phase_Tag(ph));
    const Pattern_Setup& ps = m.Patterns;
    for (Integer p = 1; p <= f.N_Patterns; ++p) {
        if (ps.Nba(p) < 0 || ps.Nba(p) > IBACP)
            return Refuse_Count("Number of background points (Nba)", ps.Nba(p), 0, IBACP, Pattern_Tag(p));
        if (ps.Nex(p) < 0 || ps.Nex(p) > IEXCL)
            return Refuse_Count("Number of excluded regions (Nex)", ps.Nex(p), 0, IEXCL, Pattern_Tag(p));
        // Nsc may carry a minus sign, so its size is limited on both sides, whereas a negative Nba
        // or Nex is refused.
        if (Abs_Above(ps.Nsc(p), N_SPE))
            return Refuse_Count("Number of supplied scattering factors (Nsc)", ps.Nsc(p), -N_SPE, N_SPE, Pattern_Tag(p));
    }
    const Pattern_Points& pts = m.Points;
    const Integer rows = m.Dimensions.MaxPOINT;
    // The tables must hold MaxPOINT rows for every pattern, whatever the number of points in the
    // data, since the set-up has not read any data yet and later steps may fill up to that limit.
    if (!Point_Table_Fits(pts.TXV, rows, f.N_Patterns) || !Point_Table_Fits(pts.Y, rows, f.N_Patterns) ||
        !Point_Table_Fits(pts.VAR, rows, f.N_Patterns)) {
        Set_Pcr_Error({" => The point arrays of the job do not hold MaxPOINT points of every pattern",
                       " => MaxPOINT:" + I_Text(rows, "(i9)") + "  patterns:" + I_Text(f.N_Patterns)});
        return false;
    }
    return true;
}

// Profile function 8 of the pattern or of a phase in it takes the numerical profile.
bool Uses_Numerical_Profile(Integer p)
{
    const Job_Model& m = Job();
    // The pattern's own function counts even when no phase uses 8. A phase with function 8 counts
    // only if it contributes to p.
    bool numerical = m.Patterns.Npr(p) == 8;
    for (Integer ph = 1; ph <= m.Flags.Nph; ++ph)
        numerical = numerical || (m.Phases.Contributes(ph, p) != 0 && m.Phases.Npr(ph, p) == 8);
    return numerical;
}

// ---- The steps ----------------------------------------------------------------------------

void Fill_Tables()
{
    // The tables come first because the later steps may look up elements and form factors in them.
    // Close_Setup releases them after its checks.
    scattering::Set_Element_Table();
    scattering::Set_Dispersion_Table();
    scattering::Set_Xray_Form_Factor_Table();
    scattering::Set_Magnetic_Form_Factor_Tables();
}

// The first loop over the patterns: profile file, correction file, background flag, opening
// block of the run conditions.
void Open_Pattern_Conditions()
{
    const Job_Model& m = Job();
    bool profile_read = false;  // one table for every pattern that uses it
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        // The first pattern that needs the numerical profile has it read, and the flag is set only
        // after the reading succeeded, so later patterns do not read it again.
        if (!profile_read && Uses_Numerical_Profile(p)) {
            Read_Numerical_Profile(p);
            if (Setup_Failed()) return;
            profile_read = true;
        }
        if (m.Patterns.Cor(p) != 0) {
            Read_Correction_File(p);
            if (Setup_Failed()) return;
        }
        Set_Background_File_Flag(p);
        List_Pattern_Opening(p);
        if (Setup_Failed()) return;
    }
}

// The lists of a time-of-flight pattern take over the coefficients they replace for the job.
void List_Resolutions()
{
    const Job_Model& m = Job();
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        if (m.Patterns.Res(p) == 0) continue;
        List_Resolution_Function(p);
        // This follows the listing, so the resolution function is written before the coefficients
        // are changed by this step.
        Zero_Replaced_Coefficients(p);
    }
}

void List_Searches()
{
    const Job_Flags& f = Job().Flags;
    // The search count of a Cry 2 job stands ahead of the linear restraints, that of a Cry 3 job
    // after them, and other jobs get the restraints alone. Refusals of the last two calls are
    // caught by Setup_Run.
    if (f.Cry == 2) List_Search_Count(false);
    if (Setup_Failed()) return;
    List_Linear_Restraints();
    if (f.Cry == 3) List_Search_Count(true);
}

void Open_Extra_Files()
{
    const Job_Flags& f = Job().Flags;
    if (f.Sym > 0) Open_Files(3, 1, 1);
    if (Setup_Failed()) return;
    if (f.Rpa > 0) Open_Files(4, 1, 1);
    if (Setup_Failed()) return;
    // Both files are opened before the heading is written, so a failed opening does not leave a
    // heading with nothing under it.
    Write(Listing_Unit, "(/,a,/)", {" ==> INPUT/OUTPUT OPTIONS:"});
    if (f.Sym == 1) Write_Symmetry_Title();
    if (f.Rpa > 0) Write_Run_Summary_Records();
}

// The second loop over the patterns: global parameters and the points of every pattern.
void Prepare_Pattern_Points()
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        // An integrated-intensity pattern has no profile points to prepare and is skipped, except
        // for Uni 10, which is still taken to the Laue step below.
        if (ps.Int(p) && ps.Uni(p) != 10) continue;
        List_Pattern_Banner(p);
        if (ps.Uni(p) == 10) {
            List_Laue_Pattern(p);
            if (Setup_Failed()) return;
            continue;
        }
        List_Pattern_Globals(p);
        // Job values 4, -1, 0 and 1 have observed data to read. Any other value, such as 2 or -2,
        // gets calculated abscissae instead.
        if (ps.Job(p) == 4 || (ps.Job(p) >= -1 && ps.Job(p) <= 1))
            Read_Observed_Pattern(p);
        else
            Build_Calculated_Abscissae(p);
        if (Setup_Failed()) return;
        // No failure check follows, because a missing file, line or number leaves TSAMP(p) as it
        // was and does not refuse the job.
        if (m.Flags.Temp_File_Given) Read_Sample_Temperature(p);
        // Placed after both branches, so that observed and calculated patterns meet the same
        // limit.
        Check_Point_Limit(p);
        if (Setup_Failed()) return;
        // The sign of the code is kept apart from its size: Nba itself is never negative here,
        // since Setup_Counts_Fit refuses that, and the filter is chosen by Nba 2 together with
        // Bkg_Sign -1.
        if (ps.Nba(p) == 2 && Nba_Negative(p)) Fourier_Filter_Check(p);
        if (Setup_Failed()) return;
    }
    // The backgrounds get loops of their own, so the points of all patterns are in place before
    // any additional background is read, and all additional backgrounds are read before the first
    // initial background is made.
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        if (ps.Int(p) || (ps.MORE(p) != 2 && ps.MORE(p) != 3)) continue;
        Read_Additional_Backgrounds(p);
        if (Setup_Failed()) return;
    }
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        if (ps.Int(p)) continue;
        Initial_Background(p);
        if (Setup_Failed()) return;
    }
}

// Profile matching with fixed scale and no atoms, or with variable scale, has no atom tables.
bool Has_Atom_Tables(Integer ph)
{
    const Phase_Setup& phs = Job().Phases;
    // A phase with |Jbt| 2 and 4 atoms keeps its tables and with 0 atoms has none, while |Jbt| 3
    // has none whatever Nat says.
    return !Abs_Is(phs.Jbt(ph), 3) && !(Abs_Is(phs.Jbt(ph), 2) && phs.Nat(ph) == 0);
}

bool Has_Cell_Content(Integer ph)
{
    const Integer jbt = Job().Phases.Jbt(ph);
    // Set_Up_Phase asks this only for phases that have atom tables. The kinds differ: |Jbt| 2 with
    // atoms gets its atom tables listed but no cell content.
    return jbt == 0 || Abs_Is(jbt, 1) || Abs_Is(jbt, 4) || Abs_Is(jbt, 6) || Abs_Is(jbt, 10);
}

void Set_Up_Phase(Integer ph)
{
    const Job_Model& m = Job();
    const Integer np = m.Flags.N_Patterns;
    // Each pattern loop below skips the patterns the phase does not contribute to, while the steps
    // between the loops run once per phase.
    auto contributes = [&m, ph](Integer p) { return m.Phases.Contributes(ph, p) != 0; };

    List_Phase_Opening(ph);
    if (Setup_Failed()) return;
    Limit_Mode_Amplitudes(ph);
    for (Integer p = 1; p <= np; ++p) {
        if (!contributes(p)) continue;
        List_Phase_In_Pattern(ph, p);
        if (Setup_Failed()) return;
    }
    List_Phase_Data_Header(ph);
    if (Setup_Failed()) return;
    if (Has_Atom_Tables(ph)) {
        List_Initial_Atom_Parameters(ph);
        if (Setup_Failed()) return;
        List_Symmetry_Modes(ph);
        if (Setup_Failed()) return;
        if (Has_Cell_Content(ph)) List_Cell_Content(ph);
    }
    for (Integer p = 1; p <= np; ++p) {
        if (!contributes(p)) continue;
        List_Profile_Parameters(ph, p);
        List_Shape_And_Microstructure(ph, p);
        if (Setup_Failed()) return;
        List_Bragg_Shift_Model(ph, p);
        List_Cell_Constraints_And_Local_Axes(ph, p);
        if (Setup_Failed()) return;
    }
    // The vectors belong to the phase and not to a pattern, so they are treated once, between the
    // pattern loops. Their Kvec_Minus_Equiv and Kvec_Used marks are thus set before any reflection
    // of the phase is obtained.
    List_Propagation_Vectors(ph);
    if (Setup_Failed()) return;
    List_Soft_Constraints(ph);
    if (Setup_Failed()) return;
    // A second pass over the patterns, since the reflections wait for the phase-wide steps above.
    // Within it the instrument terms are set first, and the listing and multiplicity scaling come
    // last because they work on the reflections obtained here.
    for (Integer p = 1; p <= np; ++p) {
        if (!contributes(p)) continue;
        Set_Phase_Instrument_Terms(ph, p);
        if (Setup_Failed()) return;
        Obtain_Phase_Reflections(ph, p);
        if (Setup_Failed()) return;
        Set_Phase_Plot_Range_And_Tables(ph, p);
        if (Setup_Failed()) return;
        List_And_Scale_Phase_Reflections(ph, p);
        if (Setup_Failed()) return;
    }
}

}  // namespace

bool Setup_Failed()
{
    const Job_Error& e = Job().Error;
    // The steps return nothing and report a refusal through this shared state, so a caller has to
    // ask after each step that can refuse. A Read_Error_Code of 0 or below does not stop the
    // set-up.
    return e.Error_Flag || e.Read_Error_Code > 0;
}

bool Nba_Negative(Integer p) { return Job().Patterns.Bkg_Sign(p) == -1; }

void Setup_Run()
{
    Job_Model& m = Job();
    // This must stay first, because the steps after it use the counts as loop limits and table
    // indices without testing them again.
    if (!Setup_Counts_Fit()) return;
    Fill_Tables();
    Decode_Codes();
    if (Setup_Failed()) return;  // a half-decoded job is not listed
    Sync_Codewords();

    List_Data_Files();
    Open_Pattern_Conditions();
    if (Setup_Failed()) return;
    List_Searches();
    if (Setup_Failed()) return;
    Open_Extra_Files();
    if (Setup_Failed()) return;
    List_Output_Options();
    List_Cycles_And_Convergence();
    List_Low_Angle_Scale();
    List_Background_And_Exclusions();
    List_Scattering_Data();
    // One check covers the group of listing steps above, so a refusal in one of them takes effect
    // only after the whole group has run.
    if (Setup_Failed()) return;
    List_Resolutions();
    List_Refined_Count();
    Prepare_Pattern_Points();
    if (Setup_Failed()) return;
    Set_Anode_Indices();

    // The phases are completed one at a time, reflections included, and the first refusal leaves
    // the later phases untouched.
    for (Integer ph = 1; ph <= m.Flags.Nph; ++ph) {
        Set_Up_Phase(ph);
        if (Setup_Failed()) return;
    }
    // A false result ends the set-up before names and limits are listed from codes that could not
    // be decoded.
    if (!Decode_Codes_After_Phases()) return;

    Mark_Phases_Without_Codes();
    List_Parameter_Limits();
    if (Setup_Failed()) return;
    List_Search_Settings();
    List_Parameter_Names();
    if (Setup_Failed()) return;
    Write(Listing_Unit, "(a)", {"  "});
    Write_Message(" => End of preliminary calculations !");
    // The closing stage runs after the end message, so its refusals appear below that line.
    // Setup_Run returns no result, and its caller learns the outcome from Setup_Failed.
    Close_Setup();
}

}  // namespace bremtok::engine
