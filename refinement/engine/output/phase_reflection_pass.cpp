// The end-of-run pass over the reflections of every phase of a pattern: listing header, files,
// one walk over the phase's reflections and the phase's Bragg statistics.
#include "refinement/engine/output/phase_reflection_pass.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/integrated_listings.h"
#include "refinement/engine/output/intensity_export.h"
#include "refinement/engine/output/size_strain_files.h"
#include "refinement/engine/results/weight_fractions.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Runs the end-of-run outputs for one pattern. Pattern_Reflection_Outputs opens the files shared
// by its phases and List_Phase_Reflections goes through the phases, handing each either to
// Xtal_Final_Listings or to Walk_Phase. The walk extracts each reflection's observed intensity
// once, passes that result to every line writer, and turns the accumulated sums into agreement
// factors at the end. The writers know their files only by unit number, so each unit has to be
// open before the first line and stay open until the last.
constexpr int Listing = 7, Fourier_Unit = 9, Hkl_Unit = 10, Sav_Unit = 11, Phase_File_Unit = 16, Mic_Unit = 29;

void Open_Or_Stop(Integer option, Integer n, Integer p)
{
    Job_Model& m = Job();
    // Cleared first because the flag is the only sign of failure looked at after the call.
    m.Error.Error_Flag = false;
    Open_Files(option, n, p);
    if (m.Error.Error_Flag) Error_Stop(m.Error.Error_Text.trimmed(), true);
}

void Write_Phase_Header(Integer n, Integer p)
{
    const std::vector<io::Out_Item> dashes(110, io::Out_Item("-"));
    io::Write_Formatted(Listing, "(/,1X,110A1)", dashes);
    io::Write_Formatted(Listing, "(2(A,I3),A,A30)",
                        {" Pattern#", n, " Phase No: ", p, " Phase name: ", Job().Phases.Phase_Name(p)});
    io::Write_Formatted(Listing, "(1X,110A1)", dashes);
}

// The Npr values that get rows in the microstructure file; averages are written at the end for 7
// alone.
bool Microstructure_Row(Integer npr) { return npr == 7 || npr == 9 || npr == 10 || npr == 13; }

// Every reflection of phase p in pattern n, then the phase's statistics.
void Walk_Phase(Integer n, Integer p, Integer nref)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    Pattern_Reflections& rf = m.Reflections;
    const Integer jbt = std::abs(m.Phases.Jbt(p)), npr = m.Phases.Npr(p, n), irf = m.Phases.Irf(p, n);
    const Integer res = ps.Res(n), fou = ps.Fou(n), hkl = ps.Hkl(n), ioc = ps.Ioc(n);
    // The same test decides in Pattern_Reflection_Outputs whether the unit is opened, so the two
    // must agree.
    const bool hkl_file = hkl != 0 && hkl != 10;

    if (res != 0) {
        Open_Or_Stop(24, n, p);
        Write_Mic_Head(n, p);
    }
    // The SHELX reflection files (2, -2 and 7) hold reflections alone: their readers take every
    // line for one.
    if (fou != 0 && fou != 7 && std::abs(fou) != 2) Write_Fourier_Phase_Line(p);
    if (hkl_file) Write_Hkl_Phase_Head(n, p);
    m.Profile_Args.ETA_CUR(p, n) = m.Phase_Params.Phase_Par(p, 17, n);

    Phase_Reflection_Sums sums;
    Extracted_List list;
    Integer left_out = 0;  // of the Fourier file
    // Only a pattern with observed counts is partitioned.
    const Integer job = ps.Job(n);
    const Observed_Point_Terms terms = std::abs(job) < 2 || job == 4 ? Observed_Terms(n) : Observed_Point_Terms{};
    for (Integer v = 1; v <= nref; ++v) {
        // The list holds the reflections of all phases together, so each walk goes over the whole
        // of it and picks its own.
        if (Irefs_Phase(rf.IREFS(v, n)) != p) continue;
        const Reflection_Values r = Extract_Observed_Intensity(v, n, p, sums, &terms);
        // A reflection not kept appears in no file and is not numbered in the listing.
        if (!r.kept) continue;
        // The line is written inside the condition, and only for code 1 with Fou set; a false
        // result adds to left_out.
        if (r.code == 1 && fou != 0 && !Write_Fourier_Line(n, p, v, r)) ++left_out;
        if (hkl_file) Write_Hkl_Line(n, p, v, r);
        // Replaces BSFA with Iobs / (L S CORR). It has to follow the Fourier and hkl lines above,
        // which still read the former BSFA.
        if (m.Phases.Isy(p) != 0 && irf < 1 && irf != -4) {
            const Real den = r.L * r.S * rf.CORR(v, n);
            if (den != 0.0f) rf.BSFA(v, n) = r.Iobs / den;
        }
        if (jbt == 2 && r.code == 1) Write_Phase_File_Line(n, p, v, r, list);
        // Code 2 is listed only from Ioc 2 upwards. With Ioc 0 a reflection is counted, but the
        // table line, the microstructure row and the FOBS update below are all passed over.
        if (r.code == 2 && ioc < 2) continue;
        ++sums.listed;
        if (ioc == 0) continue;
        Write_Reflection_Table_Line(n, p, v, r, sums.listed);
        if (Microstructure_Row(npr) && res != 0) {
            Integer no_size = 0, no_strain = 0;
            Write_MIC_Reflection(n, v, r.Icalc, r.Iobs, sums.mic, no_size, no_strain);
            // A flag still 0 after the call means the reflection counts towards that average.
            if (no_size == 0) ++sums.n_size;
            if (no_strain == 0) ++sums.n_strain;
        }
        if (jbt != 2 && r.t != 0.0f) rf.FOBS(v, n) = rf.FF(v, n) / r.t;
    }

    if (hkl == 1) io::Write_Formatted(Hkl_Unit, "(A)", {"        "});
    if (left_out > 0) {
        const std::string note = io::Format("(a,i0,a,i0,a)", {" => ", left_out, " reflections of phase ", p,
                                                              " left out of the reflection file for Fou: Iobs and its "
                                                              "sigma are 0 (F = 0 by the model), and a sigma of 0 "
                                                              "cannot be weighed"});
        io::Write_Record(Listing, note);
        Write_Message(note);
    }
    Real sum_iobs = sums.Iobs;
    // A vanishing sum is reported and replaced by 1, and that 1 is also what Sum_Iobs stores.
    if (std::abs(sum_iobs) < 1.0e-6f) {
        Write_Message_Value("Sum(Iobs)=0 for one of the phases: have you really reflections?", 0, 0.0f, 0);
        sum_iobs = 1.0f;
    }
    Phase_Bragg_Statistics& bs = m.Bragg_Statistics;
    bs.Chi2_Bragg(n, p) = sums.Chi2;
    // In percent: dI 50 over a sum of 1000 gives 5. The floor of 1 keeps a tiny or negative sum
    // from blowing up the ratio.
    bs.R_Bragg(n, p) = 100.0f * sums.dI / std::max(1.0f, sum_iobs);
    // Kept twice with the indices swapped: (n, p) in the statistics, (p, n) with the phases.
    m.Phases.R_Bragg(p, n) = bs.R_Bragg(n, p);
    bs.Sum_Iobs(n, p) = sum_iobs;
    bs.R_F(n, p) = 100.0f * sums.dF / std::max(1.0f, sums.Fobs);

    if (jbt == 2) {
        io::Close_Unit(Phase_File_Unit);
        const Integer jvi = std::abs(m.Phases.Jvi(p));
        // The list is complete only now, after the whole walk.
        if (jvi == 11 || jvi == 12) Export_Integrated_Intensities(list, p, n);
    }
    if (res != 0) {
        // The averages must be written before the unit is closed; the size and strain files are
        // made only if at least one reflection counted.
        if (npr == 7) Write_Mic_Averages(sums);
        io::Flush_Unit(Mic_Unit);
        io::Close_Unit(Mic_Unit);
        if (std::abs(m.Phases.Jvi(p)) == 5) {
            if (sums.n_size > 0) Write_Size_File(p, n);
            if (sums.n_strain > 0) Write_Strain_File(p, n);
        }
    }
}

}  // namespace

void List_Phase_Reflections(Integer n)
{
    Job_Model& m = Job();
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    Integer nref = 0;
    for (Integer p = 1; p <= nph; ++p) nref += m.Reflections.Nref_Phase(p, n);
    // The total over all phases, excluded ones too, since they share one list; it is limited to
    // MaxREFLX.
    nref = std::min(nref, m.Dimensions.MaxREFLX);
    for (Integer p = 1; p <= nph; ++p) {
        if (m.Phases.Phase_Excluded(p) || m.Phases.Contributes(p, n) == 0) continue;
        m.Profile_Args.Prof_Phase = p;
        const bool matching = std::abs(m.Phases.Jbt(p)) == 2;
        if (matching) {
            Open_Or_Stop(10, n, p);
            Write_Phase_File_Head(n, p);
        }
        Write_Phase_Header(n, p);
        if (std::abs(m.Phases.Irf(p, n)) == 4 || m.Flags.Cry == 4) {
            Xtal_Final_Listings(n, p);
            // This branch skips Walk_Phase, which otherwise closes the unit, so it must close it
            // before the next matching phase opens its own.
            if (matching) io::Close_Unit(Phase_File_Unit);
            continue;
        }
        Walk_Phase(n, p, nref);
    }
}

void Pattern_Reflection_Outputs(Integer n)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Job_Flags& f = m.Flags;
    const Phase_Fractions& fractions = Weight_Fractions(n);
    if (ps.Fou(n) != 0) Open_Or_Stop(7, n, 0);
    if (ps.Hkl(n) != 0 && ps.Hkl(n) != 10) Open_Or_Stop(8, n, 0);
    if (f.Rpa == 2) {
        Open_Or_Stop(9, n, 0);
        const std::string title = f.Title.str();
        // A leading COMM is cut off and at most 146 characters follow: "COMM Sample" becomes "
        // Sample", blank included.
        io::Write_Formatted(Sav_Unit, "(A)", {title.rfind("COMM", 0) == 0 ? title.substr(4, 146) : title});
        io::Write_Formatted(Sav_Unit, "(2I8,F8.2)", {f.Nph, ps.Pattern_Numor(n), ps.TSAMP(n)});
    }
    // The shared files are open by now, and the phases append to them in turn.
    List_Phase_Reflections(n);
    if (f.Cry == 0 && !ps.Int(n)) List_Bragg_Fraction_Table(n, fractions);
    if (f.Rpa == 2) {
        // Ends the file with -100 after the last phase's reflections, so it has to stay behind the
        // walk.
        io::Write_Formatted(Sav_Unit, "(I4)", {-100});
        io::Close_Unit(Sav_Unit);
    }
    // Each pattern has files of its own: nothing more is written to them.
    io::Close_Unit(Fourier_Unit);
    io::Close_Unit(Hkl_Unit);
}

}  // namespace bremtok::engine
