// The run of Pairdist after its job file is read.
#include "pairdist/pdf_run.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/units.h"
#include "halvane/base/value_sigma.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/codes/restraint_residuals.h"
#include "halvane/fitting/lsq/levenberg_marquardt.h"
#include "halvane/fitting/lsq/lsq_listings.h"
#include "halvane/structure/cif_writer.h"
#include "pairdist/fit_residuals.h"
#include "pairdist/model_pdf.h"
#include "pairdist/observed_pdf.h"
#include "pairdist/pair_weights.h"
#include "pairdist/pdf_job.h"
#include "pairdist/pdf_output_files.h"
#include "pairdist/pdf_parameter_update.h"
#include "pairdist/phase_pdf.h"
#include "pairdist/program_stops.h"
#include "pairdist/refined_kvf.h"
#include "pairdist/refinement_setup.h"
#include "pairdist/sharpened_pairs.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace cd = halvane::codes;

namespace {

void Console(const std::string& s) { io::Write_Record(io::Console_Out, s); }
// Without a listing unit, that is a number above 0, the line is dropped, so callers need no test
// of their own.
void Listing(const std::string& s)
{
    if (Job().Listing_Unit > 0) io::Write_Record(Job().Listing_Unit, s);
}
// blank_before puts an empty line in the listing alone; the console gets just the text.
void Both(const std::string& s, bool blank_before = false)
{
    Console(s);
    if (blank_before) Listing("");
    Listing(s);
}

// Looks over the whole flag list, not just its first Num_Patterns entries. Fit and Run_Pairdist
// ask it before Calc_Model_PDF, so a run with no active pattern skips the model curve.
bool Any_Active()
{
    const PDF_Job& job = Job();
    return std::any_of(job.Pattern_Active.begin(), job.Pattern_Active.end(), [](bool b) { return b; });
}

// Gathers the distance restraints by phase and hands them, with the sharpening pairs, to
// Mark_Sharpened_Distances. It reads First_Distance and Distance_Count from the fit state, so
// these must be settled before the call.
void Mark_Sharpening(const Pairdist_Run& run)
{
    PDF_Job& job = Job();
    const auto np = static_cast<std::size_t>(job.Num_Phases);
    // Sharpening_Given counts phases from 1 and has a slot 0 besides, so for two phases the search
    // covers entries 1 and 2. If none is set there is nothing to mark.
    if (!std::any_of(job.Sharpening_Given.begin() + 1, job.Sharpening_Given.begin() + 1 + static_cast<long>(np),
                     [](bool b) { return b; }))
        return;
    const PDF_Fit_State& st = Fit_State();
    std::vector<std::vector<cd::Distance_Restraint_Type>> restraints(np);
    // k counts phases from 0, but First_Distance is a position from 1 in the list shared by the
    // phases. A phase with first 4 and count 3 takes restraints 4, 5 and 6; positions past the end
    // of the list are left out.
    for (std::size_t k = 0; k < np; ++k)
        for (int i = 0; i < st.Distance_Count[k]; ++i)
            if (st.First_Distance[k] + i <= static_cast<int>(cd::Distance_Restraints.size()))
                restraints[k].push_back(cd::Distance_Restraints(st.First_Distance[k] + i));
    Mark_Sharpened_Distances(job.Sharpening_Pairs, std::string(halvane::text::Trimmed(run.Output_Code)),
                             job.Sharpening_Report, restraints);
}

// Prepares the first pattern for a run without observed data. Clearing Data_Read matters later: it
// makes Run_Pairdist copy the calculated curve into G_Obs.
void Calculation_Grid(Pairdist_Run& run)
{
    PDF_Job& job = Job();
    job.Pattern_Active[0] = true;
    run.Data_Read = false;
    PDF_Pattern& p = job.Patterns[0];
    // The limits and the step must be final before the points are counted. An Rmax below 1.01
    // becomes 20, and Rmin is raised to at least 0.1, which keeps r = 0 off the grid.
    if (p.Rmax < 1.01f) p.Rmax = 20.0f;
    p.Rmin = std::max(p.Rmin, 0.1f);
    if (p.Rstep < Finest_Calculation_Step) p.Rstep = Coarse_Calculation_Step;
    // The added 1 counts both ends of the range: Rmin 0.1, Rmax 20 and Rstep 0.02 give 995 steps
    // and 996 points, the last at r = 20.
    Allocate_Pattern_Points(p, static_cast<int>(std::lround((p.Rmax - p.Rmin) / p.Rstep)) + 1);
    // Multiplying by i, instead of adding Rstep again and again, keeps rounding errors from
    // building up along the grid.
    for (int i = 0; i < p.Num_Points; ++i)
        p.R[static_cast<std::size_t>(i)] = p.Rmin + static_cast<float>(i) * p.Rstep;
    job.Rmin_All = std::min(job.Rmin_All, p.Rmin);
    job.Rmax_All = std::max(job.Rmax_All, p.Rmax);
    // There is no data file here, so the output code takes its place; the name of the _cmp_gr.dat
    // file is later built from it.
    p.Data_File = std::string(halvane::text::Trimmed(run.Output_Code));
    job.Phases[0].Write_Pairs = true;
    job.Phases[0].Pair_File = std::string(halvane::text::Trimmed(run.Output_Code)) + "_pairs.lst";
}

// Refused before the fit: nothing to fit against, or a sigma that is not positive.
void Check_Fit_Input()
{
    const PDF_Job& job = Job();
    const PDF_Fit_State& st = Fit_State();
    if (Fit_Degrees_Of_Freedom(st.Conditions.Num_Free) <= 0)
        Terminate_Program("ERROR! The number of observations and restraints does not exceed the number of free parameters");
    for (int p = 0; p < job.Num_Patterns; ++p) {
        if (!job.Pattern_Active[static_cast<std::size_t>(p)]) continue;
        const PDF_Pattern& pat = job.Patterns[static_cast<std::size_t>(p)];
        // The condition asks for "not above 0" rather than "0 or below", so a NaN sigma is refused
        // as well.
        for (int j = 0; j < pat.Num_Points; ++j)
            if (!(pat.Sigma[static_cast<std::size_t>(j)] > 0.0f))
                Terminate_Program("ERROR! A sigma of G(r) is not positive in pattern " + io::Format("(i2)", {p + 1}) +
                                  " at r = " + io::Format("(f8.3)", {pat.R[static_cast<std::size_t>(j)]}));
    }
    // first is a position from 1. The second bound stops at the end of the list, so a count that
    // runs past it reads nothing outside.
    const auto restraint_sigmas = [](const auto& list, int first, int count) {
        for (int i = first; i < first + count && i <= static_cast<int>(list.size()); ++i)
            if (!(list(i).Sigma > 0.0f)) Terminate_Program("ERROR! A restraint has a sigma that is not positive");
    };
    for (int k = 0; k < job.Num_Phases; ++k) {
        const auto fi = static_cast<std::size_t>(k);
        // Use_Restraints counts phases from 1, while the First and Count arrays count from 0,
        // hence fi + 1 here and fi below.
        if (!job.Use_Restraints[fi + 1]) continue;
        restraint_sigmas(cd::Distance_Restraints, st.First_Distance[fi], st.Distance_Count[fi]);
        restraint_sigmas(cd::Angle_Restraints, st.First_Angle[fi], st.Angle_Count[fi]);
        restraint_sigmas(cd::Torsion_Restraints, st.First_Torsion[fi], st.Torsion_Count[fi]);
    }
}

// Repeats the Levenberg-Marquardt fit, each round starting from the parameters the round before
// left in the tables. nobs must be total_points plus restraints. When a round ends in LSQ_Error
// its x and sx are not copied back, so the tables keep their earlier values.
void Fit(Pairdist_Run& run, int total_points, int restraints, int nobs)
{
    PDF_Job& job = Job();
    PDF_Fit_State& st = Fit_State();
    // A large start value lets a first chi-square below 1e9 count as a gain, so that a second
    // round can follow.
    float best = 1.0e9f;
    int iteration = 0;
    const int n = st.Conditions.Num_Free;
    std::vector<float> x(static_cast<std::size_t>(n)), sx(static_cast<std::size_t>(n));
    for (;;) {
        ++iteration;
        const std::string line = " => Applying Levenberg-Marquardt Fit procedure to" +
                                 io::Format("(i6,a,i6,a,i4)", {total_points, " G(r) points and ", restraints,
                                                               " restraints for GLOBAL ITERATION: ", iteration});
        Console(line);
        Listing("");
        Listing(line);
        Listing("");
        if (job.Listing_Unit > 0) io::Flush_Unit(job.Listing_Unit);
        // The parameter tables count from 1 and the vectors from 0; the same shift is made on the
        // way back.
        for (int i = 1; i <= n; ++i) {
            x[static_cast<std::size_t>(i - 1)] = cd::Param_Value(i);
            sx[static_cast<std::size_t>(i - 1)] = cd::Param_Sigma(i);
        }
        std::string info(256, ' ');
        halvane::lsq::LM_Der_Regularized(PDF_Fit_Residuals, nobs, st.Conditions, x, sx, run.Chi_Square, false, info);
        if (halvane::lsq::LSQ_Error) {
            Both(" => " + std::string(halvane::text::Trimmed(halvane::lsq::LSQ_Error_Message.str())));
        } else {
            for (int i = 1; i <= n; ++i) {
                cd::Param_Value(i) = x[static_cast<std::size_t>(i - 1)];
                cd::Param_Sigma(i) = sx[static_cast<std::size_t>(i - 1)];
            }
            // Follows the copy loop because it passes the stored parameters on to the model;
            // before the loop it would pass on the old ones.
            Vector_To_PDF_Model("v");
        }
        Both(" -> Current Value of Chi2: " + io::Format("(g12.5,a,i10)", {run.Chi_Square, "    Number of calculated Gaussians: ",
                                                                         job.Num_Gaussians}));
        Both(" => " + std::string(halvane::text::Trimmed(info)));
        // Goes on while chi-square falls and rounds remain. With 5.0, 4.2 and 4.2 the third round
        // is the last, since 4.2 is not below 4.2. A NaN also ends the loop, and one round runs
        // even if Global_Iterations is 0.
        if (!(run.Chi_Square < best) || iteration >= job.Global_Iterations) break;
        best = run.Chi_Square;
    }
    const int listing = job.Listing_Unit;
    // There are more observations than G(r) points exactly when restraints take part, so a fit on
    // data alone prints no restraint residuals.
    if (total_points < nobs)
        for (int k = 0; k < job.Num_Phases; ++k) cd::Write_Restraint_Residuals(job.Asym_Atoms[static_cast<std::size_t>(k)], listing);
    std::vector<float> v(static_cast<std::size_t>(n)), s(static_cast<std::size_t>(n));
    std::vector<std::string> names(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        v[static_cast<std::size_t>(i - 1)] = cd::Param_Value(i);
        s[static_cast<std::size_t>(i - 1)] = cd::Param_Sigma(i);
        names[static_cast<std::size_t>(i - 1)] = cd::Param_Name(i).str();
    }
    halvane::lsq::Write_LM_Regularized_Results(run.Chi_Square, listing, st.Conditions, v, s, names);
    if (Any_Active()) Calc_Model_PDF();
}

void Nanocrystal_Report()
{
    const PDF_Job& job = Job();
    if (std::none_of(job.Phases.begin(), job.Phases.end(), [](const PDF_Phase& p) { return p.Particle_Size > 0.1f; }))
        return;
    Listing("");
    Listing("");
    Listing("   INFORMATION ABOUT SIZE OF NANOCRYSTALS FOR THE DIFFERENT PHASES");
    Listing("   ===============================================================");
    for (int j = 1; j <= job.Num_Phases; ++j) {
        const PDF_Phase& ph = job.Phases[static_cast<std::size_t>(j - 1)];
        const float d = ph.Particle_Size, sd = ph.Particle_Size_Std;
        if (d < 0.1f) continue;
        // With k = terms + 1, the mean is k D and the width k D / sqrt(k), the mean and standard
        // deviation of a gamma distribution of shape k and scale D. D = 10 with 3 envelope terms
        // gives k = 4, a diameter of 40 and a width of 20. k is exact, so the sigma of D scales by
        // the same factors.
        const float k = static_cast<float>(ph.Envelope_Terms + 1);
        std::string t1, t2, t3;
        halvane::strings::Get_Value_Sigma_Text(d, sd, t1);
        halvane::strings::Get_Value_Sigma_Text(k * d, k * sd, t2);
        halvane::strings::Get_Value_Sigma_Text(k * d / std::sqrt(k), k * sd / std::sqrt(k), t3);
        const auto tr = [](const std::string& t) { return std::string(halvane::text::Trimmed(t)); };
        Listing(" => Phase number " + io::Format("(i3)", {j}));
        Listing("         Refined  D-value: " + tr(t1) + " Angstroms");
        Listing("         Average diameter: " + tr(t2) + " Angstroms");
        Listing("    Width of distribution: " + tr(t3) + " Angstroms");
        Listing("");
        Listing("");
    }
}

}  // namespace

// Works in a fixed order: weights, data or grid, refinement setup, fit or single calculation, then
// output. run.Refinement can turn false on the way, and later branches follow the new value, while
// run.Data_Read still tells whether observed data were read.
void Run_Pairdist(Pairdist_Run& run)
{
    PDF_Job& job = Job();
    Set_Pair_Weights();
    if (run.Refinement) {
        Read_Observed_Patterns();
        run.Data_Read = true;
    } else {
        Calculation_Grid(run);
    }

    const std::string output(halvane::text::Trimmed(run.Output_Code));
    PDF_Fit_State& st = Fit_State();
    if (run.Refinement) {
        bool requested = false;
        Set_Refinement_Parameters(requested, job.Listing_Unit);
        // With no parameter requested the run becomes a single calculation. Data_Read stays true,
        // so the observed curve is kept for comparison, and the pair list is switched on because
        // the calculation branch below writes it.
        if (!requested) {
            Console(" => NO parameter to refine!, putting refinement=.false.");
            Listing("");
            Listing(" => NO parameter to refine!, Just a calculation will be performed to compare with experiment ...");
            st.Conditions.Num_Free = 0;
            run.Refinement = false;
            job.Phases[0].Write_Pairs = true;
            job.Phases[0].Pair_File = output + "_pairs.lst";
        } else {
            int points = 0;
            for (int p = 0; p < job.Num_Patterns; ++p) {
                PDF_Pattern& pat = job.Patterns[static_cast<std::size_t>(p)];
                if (!job.Pattern_Active[static_cast<std::size_t>(p)]) {
                    // Zeroing the point count takes an inactive pattern out of the sum here and
                    // out of the one that later gives nobs.
                    pat.Num_Points = 0;
                    Both(" => Refinement of G(r) not applied because PATT_NOACTIVE directive has been found for pattern:" +
                             io::Format("(i2)", {p + 1}),
                         true);
                }
                points += pat.Num_Points;
            }
            if (points == 0) Listing(" => Refinement to be performed ONLY on RESTRAINTS");
            Apply_Restraint_Directives();
        }
    }

    bool fitted = false;
    if (run.Refinement) {
        const int restraints = cd::Angle_Restraint_Count + cd::Distance_Restraint_Count + cd::Torsion_Restraint_Count;
        Console(" => Total number of restraints: " + io::Format("(i6)", {restraints}));
        int points = 0;
        for (const PDF_Pattern& p : job.Patterns) points += p.Num_Points;
        const int nobs = points + restraints;
        const std::string free = " => Total number of free parameters: " + io::Format("(i4)", {st.Conditions.Num_Free});
        Both(free, true);
        Mark_Sharpening(run);
        // JUST_CALC is tested before the number of free parameters and sets it to 0. On this path
        // and the next fitted stays false, so no chi-square goes into the refined file.
        if (job.Just_Calc) {
            st.Conditions.Num_Free = 0;
            Console(" => Levenberg-Marquardt Fit not applied because the keyword JUST_CALC has been provided");
            if (Any_Active()) Calc_Model_PDF();
        } else if (st.Conditions.Num_Free <= 0) {
            Console(" => Levenberg-Marquardt Fit not applied because there are no free parameters");
            if (Any_Active()) Calc_Model_PDF();
        } else {
            Check_Fit_Input();
            Fit(run, points, restraints, nobs);
            fitted = true;
        }
    } else {
        Mark_Sharpening(run);
        PDF_Pattern& p1 = job.Patterns[0];
        // This branch calculates pattern 1 with phase 1. It must come before Write_Pairs_List,
        // because it fills job.Pairs_PDF; Write_Pairs was set on both ways that lead here.
        Compute_Phase_PDF(1, 1, p1);
        // Without observed data the calculated curve also serves as G_Obs.
        if (!run.Data_Read) {
            if (!p1.G_Calc.empty()) p1.G_Obs = p1.G_Calc;
            else p1.G_Obs.clear();
        }
        Console(" => Writing pairs-file in " + std::string(halvane::text::Trimmed(job.Phases[0].Pair_File)));
        Write_Pairs_List(1, 1, job.Pairs_PDF, halvane::text::Trimmed(job.Phases[0].Pair_File));
        if (run.Second_Word.find('p') != std::string::npos) {
            std::string name = halvane::text::Adjust_Left(p1.Data_File);
            name = std::string(halvane::text::Trimmed(name));
            // The name is cut at its last dot, so "sample.gr" becomes "sample_cmp_gr.dat"; a name
            // without a dot is kept whole.
            if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
            name += "_cmp_gr.dat";
            Console(" => Writing calculated PDF in file: " + name);
            Write_Calculated_PDF(&p1, name);
        }
    }

    Nanocrystal_Report();
    if (job.Num_Patterns == 1) {
        if (job.Pattern_Active[0]) Write_PDF_Profile(job.Patterns[0], output);
    } else {
        // With several patterns the number from 1 goes into the name, so that the profiles do not
        // overwrite one another: the second ends in "_NP02".
        for (int p = 0; p < job.Num_Patterns; ++p)
            if (job.Pattern_Active[static_cast<std::size_t>(p)])
                Write_PDF_Profile(job.Patterns[static_cast<std::size_t>(p)], output + "_NP" + io::Format("(i2.2)", {p + 1}));
    }

    const std::string code(halvane::text::Trimmed(run.File_Code));
    if (run.Refinement) {
        halvane::structure_files::Write_Cif_Submission_Form(output + ".cif", 2, "phase_01", job.Cells[0], job.Space_Groups[0],
                                                            job.Asym_Atoms[0]);
        Write_PDF_VESTA_File(output);
        // A code that already holds "_new" is used again as it is, so repeated runs do not pile up
        // suffixes: "ni" and "ni_new" both give "ni_new.kvf".
        const std::string name = code.find("_new") != std::string::npos ? code + ".kvf" : code + "_new.kvf";
        // Clears the parameter sigmas before the files are written. The listing in Fit needs them
        // and is finished by now; a numbered copy further down is written after the clearing too.
        for (int i = 1; i <= cd::Param_Count; ++i) cd::Param_Sigma(i) = 0.0f;
        // Without a fit there is no chi-square to report.
        Write_Refined_KVF(name, fitted ? std::optional<float>(run.Chi_Square) : std::nullopt);
    }

    float factor = 1.0f;
    std::string unit(8, ' ');
    const float seconds = static_cast<float>(std::clock() - run.Cpu_Start) / static_cast<float>(CLOCKS_PER_SEC);
    Choose_Time_Unit(seconds, factor, unit);
    run.Time_Unit = unit;
    Both(" => CPU-time used for everything: " + io::Format("(f10.4)", {seconds * factor}) + unit);

    if (run.Numbered_Copies) {
        std::string candidate;
        // Takes the first free number from 000 up: if code000.kvf and code001.kvf exist, the copy
        // becomes code002.kvf. The error_code form of exists reports a failure as false instead of
        // throwing, which ends the search at that name.
        for (int n = 0; n <= 999; ++n) {
            candidate = code + io::Format("(i3.3)", {n}) + ".kvf";
            std::error_code ec;
            if (!std::filesystem::exists(candidate, ec)) break;
        }
        Write_Refined_KVF(candidate);
    }
}

}  // namespace bremtok::pairdist
