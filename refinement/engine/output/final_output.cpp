// The end-of-run output of a job: the save of the refined control file (or .new), the
// correlation and final-value listings, the profile and viewer files, and the closing of the
// run's files.
#include "refinement/engine/output/final_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/output/anomalous_files.h"
#include "refinement/engine/output/anomalous_pgf.h"
#include "refinement/engine/output/atom_file.h"
#include "refinement/engine/output/calc_igor_files.h"
#include "refinement/engine/output/domain_viewer_files.h"
#include "refinement/engine/output/drawing_file.h"
#include "refinement/engine/output/end_pattern_files.h"
#include "refinement/engine/output/magnetic_sf_file.h"
#include "refinement/engine/output/map_program_inputs.h"
#include "refinement/engine/output/memory_report.h"
#include "refinement/engine/output/mode_structures.h"
#include "refinement/engine/output/phase_contributions.h"
#include "refinement/engine/output/phase_reflection_pass.h"
#include "refinement/engine/output/phase_structure_files.h"
#include "refinement/engine/output/plot_files.h"
#include "refinement/engine/output/profile_file.h"
#include "refinement/engine/output/profile_point_listing.h"
#include "refinement/engine/output/refinement_analysis.h"
#include "refinement/engine/output/sequential_summary.h"
#include "refinement/engine/output/shelx_file.h"
#include "refinement/engine/output/spin_density.h"
#include "refinement/engine/output/spr_file.h"
#include "refinement/engine/output/structure_cif.h"
#include "refinement/engine/output/tof_resolution_output.h"
#include "refinement/engine/output/viewer_file.h"
#include "refinement/engine/results/final_listings.h"
#include "refinement/engine/results/parameter_shifts.h"
#include "refinement/engine/results/weight_fractions.h"
#include "refinement/engine/writer/control_file_writer.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

constexpr int Micro_Structure_Unit = 29;

// A failed save is never only a console line: the listing and the summary say so too, and
// the job ends in error once its files are closed.
void Report_Save_Failure()
{
    Job_Error& e = Job().Error;
    const std::string why = e.N_Error_Lines >= 1 ? std::string(e.Error_Lines(1).trimmed()) : std::string(e.Error_Text.trimmed());
    e.Save_Failed = true;
    e.Save_Failure = why;
    for (int unit : {Listing_Unit, Summary_Unit}) {
        io::Write_Formatted(unit, "(/,A,A)", {" => ", why});
        io::Write_Formatted(unit, "(A,/)", {" => The refined parameters have not been saved"});
    }
}

// Pcr 1 rewrites the control file in place, any other value writes code.new; a final chi2 not
// below 1.2 times the first one diverts an in-place save to .new, except in the searches, the
// sequential mode and jobs with a pattern that is not refined.
void Save_Control_File(bool unrefined_pattern)
{
    Job_Model& m = Job();
    Job_Flags& f = m.Flags;
    if (f.Pcr == 0) return;
    const bool worse = !(1.2f * f.Chi2_First > m.Refined.Global_Chi2);
    bool ok = true;
    if (std::abs(f.Cry) < 2 && !unrefined_pattern && f.Pcr != 2 && worse && f.Seq_Mode != 1) {
        f.Pcr = 2;
        ok = Write_Control_File();
        Write_Message(" W A R N I N G! ");
        Write_Message(" Current parameters not saved to the current PCR file: final(Chi2) > 1.2*initial(Chi2) ");
        Write_Message(" Current parameters are saved in a file of extension NEW ");
    } else {
        ok = Write_Control_File();
    }
    if (!ok) Report_Save_Failure();
}

// A test holds the run here, its control file just replaced and its other files still to come,
// to start another run at that moment: BREMTOK_TEST_HOLD_AFTER_SAVE names a named pipe on which
// the run waits for a byte or the pipe's close. A name of anything else is not waited on.
void Hold_For_Test()
{
    const char* pipe = std::getenv("BREMTOK_TEST_HOLD_AFTER_SAVE");
    struct stat st{};
    if (!pipe || ::stat(pipe, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    const int fd = ::open(pipe, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char byte = 0;
    while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(fd);
}

}  // namespace

void Final_Output(Integer)
{
    Job_Model& m = Job();
    Job_Flags& f = m.Flags;
    m.Error.Save_Failed = false;
    m.Error.Save_Failure = "";

    // First of all, the anomalous-difference files against the reference pattern.
    Write_Anomalous_Files();

    bool unrefined_pattern = false;
    for (Integer n = 1; n <= f.N_Patterns; ++n) {
        if (f.Pattern_Flag(n) == 0) continue;
        const Integer job = m.Patterns.Job(n);
        if (std::abs(job) > 1 && job != 4) unrefined_pattern = true;
        Write_Pattern_Point_File(n);
    }

    Save_Control_File(unrefined_pattern);
    io::Close_Unit(Pcr_Unit);
    Hold_For_Test();

    const Integer np = f.N_Refined_Params;
    if (np >= 2 && f.Mat != 0) {
        if (f.Mat == 3) List_Inverse_Matrix();
        List_Correlations();
    }
    if (np >= 2) List_Strong_Correlations();
    // The anomalous differences take the calculated profiles before the background joins them.
    Integer reference = 0;
    for (Integer n = 1; n <= f.N_Patterns; ++n)
        if (m.Patterns.Anm(n) == -1) reference = n;
    if (reference > 0)
        for (Integer n = 1; n <= f.N_Patterns; ++n) {
            if (m.Patterns.Anm(n) != 1) continue;
            Write_Anomalous_PGF(n, reference, m.Patterns.NPTS(n), m.Patterns.NPTS(reference));
            Write_Message(" Calculating Anomalous_Difference_Patterns ");
        }
    // The total calculated profile, background included, for the files that follow; a simulated
    // pattern takes it as its observed profile.
    for (Integer n = 1; n <= f.N_Patterns; ++n) {
        if (f.Pattern_Flag(n) == 0) continue;
        Merge_Background(n);
    }
    const bool tof_table = Open_TOF_Resolution_Table();

    bool viewer_files_written = false;
    for (Integer n = 1; n <= f.N_Patterns; ++n) {
        if (f.Pattern_Flag(n) == 0) continue;
        Write_TOF_Bank_Header(n);
        if (!viewer_files_written) {
            // The mode phases first: their final positions replace the parent ones for every later file.
            for (Integer ph = 1; ph <= std::min<Integer>(f.Nph, NPHT); ++ph)
                if (m.Phases.Jbt(ph) == 6 || m.Phases.Jbt(ph) == -6) Write_Mode_Structures(ph);
            for (Integer ph = 1; ph <= std::min<Integer>(f.Nph, NPHT); ++ph)
                if (m.Phases.Mag_Domain_Index(ph) != 0) Write_Domain_VSR(ph);
            for (Integer ph = 1; ph <= std::min<Integer>(f.Nph, NPHT); ++ph) Write_Phase_Structure_Files(ph);
            Write_Final_Viewer_Files();
            viewer_files_written = true;
        }
        Pattern_Reflection_Outputs(n);
        if (n == 1)
            for (Integer ph = 1; ph <= std::min<Integer>(f.Nph, NPHT); ++ph)
                if (Spin_Density_Asked(ph)) {
                    Write_Message(" => Generating binary file with calculated spin density ...");
                    Write_Spin_Density(1, ph, Atom_Offset(ph), m.Phases.Nat(ph));
                }
        if (std::abs(m.Patterns.Job(n)) > 1 && f.Dum != 0) Write_Simulated_Pattern(n);
        if (n == 1) {
            Integer offset = 0;
            for (Integer ph = 1; ph <= std::min<Integer>(f.Nph, NPHT); ++ph) {
                if (m.Phases.Jdi(ph) != 0) Write_ATM_File(ph, offset);
                offset += m.Phases.Nat(ph);
            }
        }
        // The inputs of the map programs, by the pattern's Fou.
        if (const Integer fou = std::abs(m.Patterns.Fou(n)); fou == 2) {
            Write_SHELX_Ins(n);
        } else if (fou == 7) {
            Write_Superflip_Input(n);
            Write_EDMA_Input(n);
        } else if (fou >= 3) {
            Write_Fourier_Template(n);
        }
        if (f.Cry != 0) break;
        if (m.Patterns.Ins(n) == -11 && m.Patterns.Prf(n) != 0 && !m.Patterns.Int(n)) Rescale_By_Counter_File(n);
        if (f.Seq_Mode > 0 && f.Seq_Calc_Pattern && !m.Patterns.Int(n)) Write_Calc_Pattern(n, Plot_Values(n).ymax);
        Write_Profile_File(n);
        Write_Plot_Files(n);
        if (m.Patterns.Ipr(n) == 1) List_Profile_Points(n);
        if (m.Patterns.Ipr(n) == -1) Write_SPR_File(n, m.Patterns.NPTS(n));
        // Phases with a magnetic part that a magnetic group does not describe: their structure
        // factors and the phase's reflection list.
        Integer nref = 0;
        for (Integer ph = 1; ph <= std::min<Integer>(f.Nph, NPHT); ++ph) nref += m.Reflections.Nref_Phase(ph, n);
        for (Integer ph = 1; ph <= std::min<Integer>(f.Nph, NPHT); ++ph) {
            const Integer jbt = m.Phases.Jbt(ph), isy = m.Phases.Isy(ph), irf = m.Phases.Irf(ph, n);
            const bool group_phase = (std::abs(jbt) == 10 && isy == 2) || jbt == -6;
            if (isy != 0 && irf <= 0 && irf != -4 && !group_phase) Write_MSTF_File(n, nref, ph);
        }
        Close_TOF_Bank();
    }
    if (tof_table) Close_TOF_Resolution_Table();

    if (f.Cry == 0)
        for (Integer n = 1; n <= f.N_Patterns; ++n)
            if (f.Pattern_Flag(n) != 0 && !m.Patterns.Int(n) && std::abs(m.Patterns.Job(n)) < 2 && np != 0 &&
                m.Patterns.Ana(n) != 0)
                Analyse_Refinement(n);

    List_Final_Values();

    // The background under every point as the last cycle left it, for the writers that follow.
    for (Integer n = 1; n <= f.N_Patterns; ++n)
        for (Integer i = 1; i <= m.Patterns.NPTS(n); ++i) m.Points.BK(i, n) = Background_At_Point(i, n);

    for (Integer ph = 1; ph <= std::min<Integer>(f.Nph, NPHT); ++ph)
        if (m.Phases.Jvi(ph) == 1 || m.Phases.Jvi(ph) == 2) Write_SCH_File(ph);

    Write_Run_CIF_Files();

    // The weight fractions of the last pattern computed (phase 1 first).
    if (f.Rpa < -1) {
        const Phase_Fractions& wf = Last_Weight_Fractions();
        Write_Sequential_Summary(std::span<const Real>(wf.fraction).subspan(1),
                                 std::span<const Real>(wf.sigma).subspan(1));
    }

    if (f.Rpa > 0) io::Write_Formatted(Results_Unit, "(80A1)", std::vector<io::Out_Item>(80, io::Out_Item("-")));
    io::Close_Unit(Results_Unit);
    io::Close_Unit(Micro_Structure_Unit);

    // Last of all: each phase's share of the patterns that ask for it, from the last cycle.
    for (Integer n = 1; n <= f.N_Patterns; ++n) {
        if (f.Pattern_Flag(n) == 0 || m.Patterns.Ipr(n) <= 1 || m.Patterns.Int(n)) continue;
        for (Integer ph = 1; ph <= std::min<Integer>(f.Nph, NPHT); ++ph)
            if (m.Phases.Contributes(ph, n) != 0)
                Write_Phase_Contributions(n, ph, std::abs(m.Phases.Jbt(ph)) == 10 && m.Phases.Isy(ph) == 2);
    }
    Write_Memory_Report(Listing_Unit);
}

}  // namespace bremtok::engine
