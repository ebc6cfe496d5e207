/*
 * Carries one run from the command-line words to the exit status. Layerfit_Main either turns a CIF
 * file into an input template, or reads an .lfit file into the shared Lfit() state, hands it to
 * the engine model, lets Prepare_Engine make that model ready, and then simulates or refines. The
 * listing is opened only once the input has been accepted, and its name gives the base for the
 * numbered result files. Failures travel as bool values to the end of the run, where
 * Stop_With_Prompt turns them into status 0 or 1.
 */
#include "stacking/layerfit/layerfit_run.h"

#include <filesystem>
#include <cmath>
#include <ctime>
#include <limits>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/random.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "stacking/broadening.h"
#include "stacking/diffraction_symmetry.h"
#include "stacking/echo.h"
#include "stacking/layer_geometry.h"
#include "stacking/layerfit/cif_template.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/layerfit/observed_data.h"
#include "stacking/layerfit/output_unit.h"
#include "stacking/layerfit/profile_file.h"
#include "stacking/layerfit/refined_input.h"
#include "stacking/layerfit/refinement.h"
#include "stacking/layerfit/stack_files.h"
#include "stacking/powder_spectrum.h"
#include "stacking/probabilities.h"
#include "stacking/sadp.h"
#include "stacking/sequences.h"
#include "stacking/setup.h"
#include "stacking/sfc_file.h"
#include "stacking/streaks.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace st = bremtok::stacking;
namespace hp = halvane::patterns;

namespace {

// Unit numbers of the output files. LISTING stays open through the whole calculation, whereas
// OUTPUT is used for one result file after another, so a writer has to close it before the next
// one opens it.
constexpr int LISTING = 2;
constexpr int OUTPUT = 10;

void Say(std::string_view t) { io::Write_Record(io::Console_Out, t); }

// Does not return, and Layerfit_Main relies on that: its failure branches have no return of their
// own and would otherwise run on with a refused input or without a listing.
[[noreturn]] void Stop_With_Prompt(int status)
{
    Say(" => Press <Enter> to finish ...");
    halvane::messages::Wait_For_Enter();
    halvane::program::Stop_Program(status);
}

// Output names of the run: with REPLACE_FILES from the code, else from the numbered base.
std::string Output_Name(const std::string& code, const std::string& base, bool replace, std::string_view ext)
{
    // The base is the listing's name without its extension, so the results of one run carry the
    // same number: next to ab3.out the pattern becomes ab3.dat.
    if (!replace) return base + std::string(ext);
    std::string name;
    bool ok = false;
    st::MAKE_FILE_NAME(code + ".lfit", name, ext, ok, &replace);
    return name;
}

// The profile files of a fit: each observed streak cut back out of the joined pattern into a file
// of its own, or the one observed pattern.
bool Write_Fit_Profiles(const hp::Diffraction_Pattern_Type& observed, Lfit_State& s, const std::string& code,
                        const std::string& base)
{
    if (!s.exp_streak) {
        const std::string name = Output_Name(code, base, s.replace_files, ".prf");
        Say(" => Writing the PRF file: " + name);
        return Write_Prf_File(name, observed, s);
    }
    // streak_start holds the first point of each streak, counted from 1, and one closing entry, so
    // a table of ns + 1 entries serves ns streaks. Taking the smaller count keeps the loop inside
    // the table.
    const int ns = std::min<int>(s.n_streaks, static_cast<int>(s.streak_start.size()) - 1);
    const std::string stem = s.replace_files ? code.substr(0, 31) : base;
    bool ok = true;
    for (int i = 1; i <= ns; ++i) {
        const int first = s.streak_start[i - 1];
        // The closing entry is the last point itself, not the start of a next streak, hence the +
        // 1. With starts 1 and 101 and the closing entry 200, the first streak has 101 - 1 = 100
        // points and the second 200 - 101 + 1 = 100.
        const int count = i < ns ? s.streak_start[i] - first : s.streak_start[ns] - first + 1;
        hp::Diffraction_Pattern_Type streak;
        // A streak that is empty or reaches beyond the joined pattern gets no file and doesn't
        // count as a failure; the copy below would otherwise read outside the arrays.
        if (count < 1 || first < 1 || first - 1 + count > observed.Num_Points) continue;
        hp::Allocate_Diffraction_Pattern(streak, count);
        for (int k = 0; k < count; ++k) {
            streak.X[k] = observed.X[first - 1 + k];
            streak.Y[k] = observed.Y[first - 1 + k];
            streak.Ycalc[k] = observed.Ycalc[first - 1 + k];
        }
        // The running number i at the end keeps apart two streaks with the same h and k, such as
        // ab1_1_0_1.prf and ab1_1_0_2.prf.
        const std::string name = stem + "_" + io::Format("(I1)", {s.h_streak[i - 1]}) + "_" +
                                 io::Format("(I1)", {s.k_streak[i - 1]}) + "_" +
                                 io::Format(i < 10 ? "(I1)" : "(I2)", {i}) + ".prf";
        Say(" => Writing the streak PRF file: " + name);
        // A failed file is remembered, but the streaks after it are still written.
        if (!Write_Prf_File(name, streak, s)) ok = false;
    }
    return ok;
}

// Writes the first streak only, as a STREAK line of the calculation section fills just entry 0.
// The values in y have already been scaled by Streak_Values.
bool Write_Streak_File(const std::string& name, const Lfit_State& s, const std::vector<float>& y)
{
    if (!Open_Output(OUTPUT, name)) return false;
    const int h = s.h_streak[0], k = s.k_streak[0];
    io::Write_Formatted(OUTPUT, "(2(A,I3),A)",
                        {"! Title:  Streak: (", h, ",", k, " )  " + std::string(tx::Trimmed(s.crystal.title))});
    io::Write_Record(OUTPUT, "! Legend_X  Reciprocal Lattice Units (r.l.u.)");
    io::Write_Record(OUTPUT, "! Legend_Y  Log(Intensity) (arb. units)");
    io::Write_Record(OUTPUT, "! Scattering variable: r.l.u.");
    io::Write_Formatted(OUTPUT, "(A,2(A,I4))", {"! " + name, "     h = ", h, "  k = ", k});
    // Start, step and end in this order, although the STREAK line of the input gives start, end
    // and step.
    io::Write_Formatted(OUTPUT, "(3F10.4)", {s.l0_streak[0], s.dl_streak[0], s.l1_streak[0]});
    std::vector<io::Out_Item> items(y.begin(), y.end());
    io::Write_Formatted(OUTPUT, "(8F16.5)", std::span<const io::Out_Item>(items));
    return io::Close_Unit(OUTPUT) == 0;
}

bool Write_Powder_File(const std::string& name, const Lfit_State& s, const std::vector<float>& y)
{
    if (!Open_Output(OUTPUT, name)) return false;
    std::vector<io::Out_Item> items(y.begin(), y.end());
    // The chain stops at the first record that can't be written. The unit is closed in either
    // case, and Close_Unit is told of the failure through its second argument.
    const bool written = io::Write_List(OUTPUT, {"!", name}) == 0 &&
                         io::Write_Formatted(OUTPUT, "(3F12.4)", {s.th2_min_deg, s.step_deg, s.th2_max_deg}) == 0 &&
                         io::Write_Formatted(OUTPUT, "(8F14.2)", std::span<const io::Out_Item>(items)) == 0;
    return io::Close_Unit(OUTPUT, !written) == 0 && written;
}

// Symmetry, probabilities, sequence and layer data; false at the first failing step.
bool Prepare_Engine(const std::string& input, st::Stacking_Model& m)
{
    bool ok = true;
    // A group number of -1 means that the symmetry is not known yet, and GET_SYM supplies it from
    // the model. A number already set is only checked.
    if (m.sym_group_no == -1) {
        m.symmetry_given = false;
        m.sym_group_no = st::GET_SYM(ok, m);
        io::Write_Formatted(io::Console_Out, "(A)", {" => Diffraction point symmetry is " + m.point_group.substr(0, 12)});
        if (m.sym_group_no != 1) {
            const double inv = 1.0 / m.tolerance;
            // The tolerance is a fraction, so 0.01 is told as one part in 100. A zero or tiny
            // tolerance has an infinite or huge inverse that doesn't fit an int, and the largest
            // int is shown for it.
            const int n = std::isfinite(inv) && std::fabs(inv) < 2.0e9 ? static_cast<int>(std::lround(inv))
                                                                       : std::numeric_limits<int>::max();
            io::Write_Formatted(io::Console_Out, "(A,I6)", {"    to within a tolerance of one part in ", n});
        }
    } else {
        m.symmetry_given = true;
        st::CHK_SYM(ok, m);
    }
    if (!ok) return false;
    if (!st::GET_G(m)) return false;
    if (m.generate_sequence && !st::GETLAY(m)) return false;
    if (!st::SET_RECIP_CONSTANTS(m)) return false;
    st::SET_PAIR_FACTORS(m);
    // A false ok from here doesn't stop the steps below. It is returned at the end, after the
    // input has been echoed to the listing.
    st::OPTIMZ(input, ok, m);
    st::ECHO_INPUT(input, LISTING, false, m);
    st::CHECK_ATOM_CLASH(m);
    st::SCALE_LAYER_COORDS(m);
    return ok;
}

// The template of the CIF road, written as the input file of the same name with ".lfit".
bool Write_Cif_Template(const std::string& cif, int n, float x)
{
    std::string message;
    if (!Build_Template_From_Cif(cif, n, x, message)) {
        Say(" => " + message);
        return false;
    }
    io::Write_Formatted(io::Console_Out, "(2A)", {" => Structure input file is read: ", cif});
    Transfer_Model_To_Engine(Lfit());
    // The CIF's own name with its extension changed: a "." in a folder's name is no extension.
    const std::string name = std::filesystem::path(cif).replace_extension(".lfit").string();
    if (!Open_Output(OUTPUT, name)) return false;
    const bool ok = Write_Refined_Input(Lfit(), OUTPUT);
    return io::Close_Unit(OUTPUT, !ok) == 0 && ok;
}

}  // namespace

// The search for "_new" starts behind the last slash, so a folder's name stays whole:
// runs_new/ab_new.lfit gives runs_new/ab. As a refinement writes its result to code_new.lfit,
// refining ab_new.lfit again keeps the code ab and writes to ab_new.lfit once more.
std::string Input_Code(std::string_view name)
{
    const std::string n(tx::Trimmed(name));
    const std::size_t slash = n.find_last_of('/');
    const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = n.find_last_of('.');
    // A dot in front of the last slash belongs to a folder, so a.b/file has no code.
    if (dot == std::string::npos || dot < from) return std::string();
    std::string code = n.substr(0, dot);
    if (const std::size_t p = code.find("_new", from); p != std::string::npos) code.resize(p);
    return code;
}

// The counts are whole numbers held as float. With a background of 50, a scale of 2 and an
// intensity of 100 the deviate is drawn around 250. A negative n gives an empty vector.
std::vector<float> Noisy_Powder(const double* intensity, int n, float background, float scale)
{
    std::vector<float> y(std::max(n, 0));
    for (int i = 0; i < n; ++i) {
        int k = 0;
        halvane::random::Random_Poisson(static_cast<float>(background + scale * intensity[i]), k);
        y[i] = static_cast<float>(k);
    }
    return y;
}

std::vector<float> Streak_Values(const double* intensity, int n, bool log_scale)
{
    std::vector<float> y(std::max(n, 0));
    for (int i = 0; i < n; ++i) {
        // The floor of 13 joins the curve without a jump, as log10(1e-7) + 20 = 13, and it keeps
        // zero and negative intensities away from log10. An intensity of 0.001 becomes 17 on the
        // logarithmic scale and 100 on the linear one.
        const double v = intensity[i];
        if (!log_scale) y[i] = static_cast<float>(1.0e5 * v);
        else y[i] = v < 1.0e-7 ? 13.0f : static_cast<float>(std::log10(v) + 20.0);
    }
    return y;
}

void Layerfit_Main(const std::vector<std::string>& words)
{
    st::Stacking_Model& m = st::Model();
    // This clears the engine's model. The reader's state, Lfit(), is cleared later by
    // Read_Stacking_Input, through another function of the same name.
    st::Reset_Stacking_Model(m);
    st::Set_Scattering_Factor_Path(m);
    std::string input = words.empty() ? std::string() : words[0];
    st::WRITE_BANNER();

    std::string ext;
    if (const auto dot = input.find('.'); dot != std::string::npos) ext = std::string(tx::Trimmed(input.substr(dot)));
    if (ext == ".cif") {
        int n = 0;
        float x = 0;
        // The number of words is tested first, so words[1] and words[2] are touched only when they
        // exist.
        if (words.size() < 3 || io::Read_List_Internal(words[1], {n}) != 0 || io::Read_List_Internal(words[2], {x}) != 0) {
            Say(" => ERROR: a CIF file must be followed by the number of layer types and the slab thickness");
            Stop_With_Prompt(1);
        }
        Stop_With_Prompt(Write_Cif_Template(std::string(tx::Trimmed(input)), n, x) ? 0 : 1);
    }
    if (words.empty()) {
        io::Write_Text(io::Console_Out, " => Enter the complete name of the structure input file: ");
        io::Flush_Unit(io::Console_Out);
        // When the console gives no record, the name is emptied so that nothing left in it is
        // taken for a file.
        if (io::Read_Record(io::Console_In, input) != 0) input.clear();
        input = std::string(tx::Trimmed(input));
    }
    const std::clock_t start = std::clock();
    if (!st::Open_Scattering_Factor_File(m)) {
        Say(" => Layerfit was terminated abnormally!");
        Stop_With_Prompt(1);
    }
    const std::string code = Input_Code(input);
    Lfit_State& s = Lfit();
    // A refusal shows itself in two ways. Refused refinement codes leave a message and input_error
    // in the state, whereas probabilities that don't sum to 1 are told on the console and only
    // return false. Both results are therefore tested below.
    const bool read_ok = Read_Stacking_Input(input, s);
    // A refused input makes no listing: with REPLACE_FILES it would take the place of a good one.
    // (Some refusals have said their reason on the console already.)
    if (s.input_error || !read_ok) {
        // A refusal said on the console already is given the line the reading stopped in.
        if (!s.input_error && s.reading_line >= 1 && static_cast<std::size_t>(s.reading_line) <= s.lines.size())
            Say("    the reading stopped in line " + std::to_string(s.reading_line) + ": " +
                std::string(tx::Trimmed(s.lines[static_cast<std::size_t>(s.reading_line - 1)])));
        if (s.input_error) {
            Say(" => ERROR in " + input + ": " + std::string(tx::Trimmed(s.input_error_message)));
            // The line the reader stopped in, as written, unless the message names one; a part
            // missing (a file cut before it) is said with the line the file ends in.
            const std::string message = halvane::strings::L_Case(s.input_error_message);
            // error_line counts from 1 and lines from 0, hence the - 1 below. A number outside the
            // file makes the message quote the last line instead.
            const bool in_file = s.error_line >= 1 && static_cast<std::size_t>(s.error_line) <= s.lines.size();
            if (message.find("line") == std::string::npos && (in_file || !s.lines.empty()))
                Say((in_file ? "    in line " + std::to_string(s.error_line) : "    the file ends in line " + std::to_string(s.lines.size())) +
                    ": " + std::string(tx::Trimmed(s.lines[static_cast<std::size_t>((in_file ? s.error_line : static_cast<int>(s.lines.size())) - 1)])));
        }
        // A file whose last line has no line end may have been cut there.
        if (s.unended && !s.lines.empty() && !tx::Is_Blank(s.lines.back()))
            Say(" => " + halvane::reading::Cut_Refusal(s.file_name, static_cast<int>(s.lines.size()), s.lines.back()));
        Stop_With_Prompt(1);
    }
    if (s.unended && !s.lines.empty() && !tx::Is_Blank(s.lines.back()))
        Say(" => " + halvane::reading::Unended_Line_Warning(s.file_name, static_cast<int>(s.lines.size())));

    std::string listing;
    bool named = false;
    bool replace = s.replace_files;
    st::MAKE_FILE_NAME(code + ".lfit", listing, ".out", named, &replace);
    if (!named || !Open_Output(LISTING, listing)) {
        Say(" => Layerfit was terminated abnormally!");
        Stop_With_Prompt(1);
    }
    st::WRITE_BANNER(LISTING);
    // The note on a coarser 2theta step was made during the reading, when no listing was open, and
    // has been kept in the state until now.
    if (!s.step_note.empty()) io::Write_Record(LISTING, s.step_note);
    // Takes off the four characters of ".out": ab2.out gives the base ab2.
    const std::string base = listing.substr(0, listing.size() - 4);
    Say(" => Structure input file read in");

    bool ok = read_ok, reached_end = false;
    if (ok) {
        // The steps that follow are handed the engine model m, so the transfer has to come before
        // them.
        Transfer_Model_To_Engine(s);
        m.base_name = base;
        ok = st::READ_SFC_FILE(m);
    }
    halvane::patterns::Diffraction_Pattern_Type observed;
    if (ok) {
        Set_Refined_Kinds(s, Refinement(), m);
        // Run mode 0 is a simulation, which has no measured data to read; observed then stays as
        // it was made.
        if (s.run_mode != 0) ok = Read_Observed_Data(s, observed, m);
    }
    if (ok) ok = Prepare_Engine(input, m);
    if (ok) {
        if (s.run_mode == 0) {
            Say(" => Start simulation");
            if (s.calc_kind == 1) {
                Say(" => Calculating intensity along a streak");
                st::CALC_STREAK(input, "", ok, m);
                const int n = std::min(s.n_points, st::MAX_SPEC);
                const std::vector<float> y =
                    Streak_Values(s.unbroaden ? &m.spectrum(1) : &m.broadened_spectrum(1), n, s.log_scale);
                const std::string name = Output_Name(code, base, s.replace_files, ".dat");
                Say(" => Writing the STREAK calculated pattern file: " + name);
                if (!Write_Streak_File(name, s, y)) ok = false;
            } else if (s.calc_kind == 3) {
                Say(" => Calculating powder diffraction pattern");
                st::GOSPEC(input, "", ok, m);
                // Noisy_Powder draws from the process-wide source, so the seeding has to come
                // before it.
                halvane::random::Uniform_Random_Seed();
                const int n = std::min(s.n_points, st::MAX_SPEC);
                const std::vector<float> y =
                    Noisy_Powder(&m.broadened_spectrum(1), n, s.crystal.bckg_level, s.crystal.scale_factor);
                const std::string name = Output_Name(code, base, s.replace_files, ".dat");
                Say(" => Writing the calculated Powder Pattern file: " + name);
                ok = Write_Powder_File(name, s, y);
            } else if (s.calc_kind == 4) {
                std::string name;
                st::OPEN_SADP(input, name, ok, m);
            } else {
                Say(" => Unknown function type.");
            }
        } else if (s.run_mode == 4) {
            Say(" => Start Levenberg-Marquardt refinement");
            ok = Refine_Stacking_Model(s, observed, input, LISTING);
            // Each step runs only if the one before it succeeded, so a failed refinement writes
            // neither profiles nor a new input file.
            if (ok) ok = Write_Fit_Profiles(observed, s, code, base);
            if (ok) {
                const std::string name = code + "_new.lfit";
                Say(" => Writing the LFIT file: " + name);
                ok = Open_Output(OUTPUT, name);
                // A writer that stops leaves the earlier file as it was.
                if (ok) ok = Write_Refined_Input(s, OUTPUT);
                if (io::Close_Unit(OUTPUT, !ok) != 0) ok = false;
            }
        } else {
            Say(" => Problems reading mode ");
        }
        if (s.n_bgr_patt >= 1) {
            const Refinement_State& r = Refinement();
            for (int unit : {io::Console_Out, LISTING}) {
                // Entry 16 holds the share of the main phase; the entries from 1 on hold those of
                // the background patterns.
                io::Write_Formatted(unit, "(A,F8.3,A)", {" => Percentage area of Main Phase: ", r.percent[16], " %"});
                for (int j = 1; j <= std::min(s.n_bgr_patt, MAX_BGR_PATTERNS); ++j)
                    io::Write_Formatted(unit, "(A,I2,A,F8.3,A)",
                                        {"        \"       \"    of Phase #", j, ": ", r.percent[j], " %"});
            }
        }
        if (s.vsr_seq) {
            constexpr int VSR = 28;
            const std::string name = Output_Name(code, base, s.replace_files, ".vsr");
            Say(" => Writing VSR and VESTA files of code: " + code);
            if (Open_Output(VSR, name)) {
                Write_Stack_Vsr(VSR, {Output_Name(code, base, s.replace_files, "_lfit.cif"),
                                      Output_Name(code, base, s.replace_files, "_lfit.vesta")});
                io::Close_Unit(VSR);
            }
        }
        reached_end = true;
    }
    // Several writes above, such as those to the listing and the closing of the .vsr file, are not
    // tested where they happen, so failed writes are asked for once here, before the verdict is
    // given.
    if (halvane::program::Writes_Failed()) ok = false;
    Say(reached_end && ok ? " => Layerfit ended normally...." : " => Layerfit was terminated abnormally!");
    const double t = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / 60.0;
    // t is in minutes: 90 seconds of processor time give 1.5, which is shown as 1 minute and 0.5 x
    // 60 = 30 seconds.
    const int minutes = static_cast<int>(t);
    const double seconds = (t - minutes) * 60.0;
    for (int unit : {io::Console_Out, LISTING})
        io::Write_Formatted(unit, "(A,I4,A,F8.4,A)", {" => Total CPU-time: ", minutes, " minutes and ", seconds, " seconds"});
    io::Close_Unit(LISTING);
    Stop_With_Prompt(reached_end && ok ? 0 : 1);
}

}  // namespace bremtok::layerfit
