// The fit's set-up: parameters, conditions, instructions, codes and their listing.
#include "pairdist/refinement_setup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/trig.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_clearing.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/nonatomic_parameters.h"
#include "halvane/codes/parameter_listings.h"
#include "halvane/codes/refinement_code_tables.h"
#include "pairdist/model_pdf.h"
#include "pairdist/program_stops.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace cd = halvane::codes;
namespace hs = halvane::strings;
namespace reading = halvane::reading;

// One state for the whole program, built at the first call. Set_Refinement_Parameters fills it,
// and Apply_Restraint_Directives and Write_Parameter_List work on it through this reference.
PDF_Fit_State& Fit_State()
{
    static PDF_Fit_State state;
    return state;
}

namespace {

// The order is that of the slots in the parameter list and must match the values
// Set_Parameter_List puts in v; moving one without the other would label a value with the wrong
// name.
constexpr const char* Pattern_Stems[Parameters_Per_Pattern] = {"Scalef_", "Qdamp_", "Qbroad_"};
// Same rule for the 11 values of a phase: the order here and in v of Set_Parameter_List must
// agree.
constexpr const char* Phase_Stems[Parameters_Per_Phase] = {"xfract_", "delta1_", "delta2_", "Cell-a_",
                                                           "Cell-b_", "Cell-c_", "Cell-alpha_", "Cell-beta_",
                                                           "Cell-gamma_", "Size_", "Sharpf_"};
// Indexed by class - 1, for classes 1 to 3; Write_Parameter_List checks the range before it looks
// here.
constexpr const char* Sharpening_Class_Names[3] = {"Restr_Dist", "Intra_Dist", "All_Dist"};

// Lower case, left-adjusted and exactly Instruction_Line_Length long, cut or padded, so keywords
// can be compared at position 0. The listing trims the padding off again.
std::string Work_Copy(const std::string& line)
{
    std::string w = hs::L_Case(tx::Adjust_Left(line));
    w.resize(Instruction_Line_Length, ' ');
    return w;
}

void Console(const std::string& line) { io::Write_Record(io::Console_Out, line); }

// A line of the lsq_conditions block: its keyword the line's first word, its value the number
// after it, within its range; a line that gives none stops the program, naming it.
void Read_Condition_Line(const halvane::structure_files::File_Lines_Type& lines, int index, halvane::lsq::LSQ_Conditions_Type& c)
{
    const std::string& line = lines.Lines[static_cast<std::size_t>(index)];
    const std::string key = hs::L_Case(reading::First_Word(line));
    std::string_view rest;
    // Leaves in rest the text after the keyword, which is what gets read for the number. The
    // record is numbered index + 1 because index counts from 0 while messages count lines from 1.
    reading::Is_Keyword(line, reading::First_Word(line), &rest);
    const reading::Record r{Job().Input_File, index + 1, rest};
    // A non-empty refusal means that the number is missing or not acceptable, and the program
    // stops there, so code after a call to value can use the number.
    const auto value = [&](auto& to, const reading::Range& range) {
        if (const std::string refusal = reading::Read_Items(r, {{to, key, range}}, {.comment = "!"}); !refusal.empty())
            Terminate_Program("ERROR! No number after '" + key + "' in the lsq_conditions block: " + refusal);
    };
    // A first word that matches no branch passes without effect, so other lines inside the block
    // are tolerated.
    if (key == "boxp") {
        value(c.Percent, {-1.0e6, 1.0e6, "-1e6 to 1e6"});
        // Box constraints are on only for a percentage strictly between 0 and 300: 20 turns them
        // on, while 0, 300 or a negative number is stored but turns them off.
        c.Constr = c.Percent > 0.0f && c.Percent < 300.0f;
    } else if (key == "corrmax") {
        value(c.Corrmax, {0, 100});
    } else if (key == "maxfun" || key == "maxcyc") {
        value(c.Maxfun, {0, 1.0e6});
    } else if (key == "tol") {
        value(c.Tol, {0, 1, "0 to 1"});
    }
}

// Sets the flag but never clears it, so one flag can gather the errors of several reads. It has to
// be called straight after each read, before the next one can replace the message.
void Report_Error(bool& any)
{
    if (!cd::Codes_Error) return;
    Console(" => " + std::string(tx::Trimmed(cd::Codes_Error_Message.str())));
    any = true;
}

// Last line of block i (from 1). starts counts from 0, so starts[i] is the start of the block
// after it. With starts 3 and 12, two blocks and nl = 40, block 1 ends at 11 and block 2 at 40.
int Block_End(const std::array<std::int32_t, Max_Patterns + 1>& starts, int i, int count, int nl)
{
    return i < count ? starts[static_cast<std::size_t>(i)] - 1 : nl;
}

}  // namespace

// The phase number k counts from 1. The text goes to Read_Global_Refinement_Codes together with
// the parameter list.
std::string Crystal_System_Text(int k)
{
    const auto& spg = Job().Space_Groups[static_cast<std::size_t>(k - 1)];
    return std::string(spg.Crystal_System.trimmed()) + " " + std::string(spg.Setting_Choice.trimmed());
}

// Patterns come first with 3 slots each, then phases with 11 each. Two patterns and one phase make
// 17 slots, and Qdamp of pattern 2 is at index 3 * 1 + 1 = 4. The assign replaces each entry,
// codes and multipliers included, so this must run before the refinement codes are read.
void Set_Parameter_List()
{
    PDF_Job& job = Job();
    auto& list = job.PDF_Parameters;
    list.Num_Params = Parameters_Per_Pattern * job.Num_Patterns + Parameters_Per_Phase * job.Num_Phases;
    list.Params.assign(static_cast<std::size_t>(list.Num_Params), {});
    // Two digits with a leading zero, as in "Scalef_01".
    const auto name = [](const char* stem, int n) { return stem + io::Format("(i2.2)", {n}); };
    for (int i = 1; i <= job.Num_Patterns; ++i) {
        const PDF_Pattern& p = job.Patterns[static_cast<std::size_t>(i - 1)];
        const float v[3] = {p.Scale, p.Qdamp, p.Qbroad};
        for (int q = 0; q < 3; ++q) {
            auto& e = list.Params[static_cast<std::size_t>(3 * (i - 1) + q)];
            e.Value = v[q];
            e.Name = name(Pattern_Stems[q], i);
        }
    }
    float others = 0.0f;
    job.Angle_Cosines.assign(static_cast<std::size_t>(job.Num_Phases), {});
    job.Angle_Sines.assign(static_cast<std::size_t>(job.Num_Phases), {});
    for (int k = 1; k <= job.Num_Phases; ++k) {
        const auto fi = static_cast<std::size_t>(k - 1);
        const PDF_Phase& ph = job.Phases[fi];
        const auto& cell = job.Cells[fi];
        // The fraction of the last phase is what the others leave, so that the sum is 1: with 0.6
        // and 0.3 the third gets about 0.1, and a single phase gets 1. The Concentration stored
        // for the last phase is not used.
        const float fraction = k < job.Num_Phases ? ph.Concentration : 1.0f - others;
        if (k < job.Num_Phases) others += ph.Concentration;
        const float v[11] = {fraction, ph.Delta1, ph.Delta2, cell.Cell_Lengths[0], cell.Cell_Lengths[1],
                             cell.Cell_Lengths[2], cell.Cell_Angles[0], cell.Cell_Angles[1], cell.Cell_Angles[2],
                             ph.Particle_Size, ph.Sharpening};
        for (int q = 0; q < 11; ++q) {
            auto& e = list.Params[static_cast<std::size_t>(Phase_Parameter_Base(k) + q)];
            e.Value = v[q];
            e.Name = name(Phase_Stems[q], k);
        }
        // Taken from the same cell angles as the list entries above, so the stored cosines and
        // sines agree with the list when this returns.
        for (int q = 0; q < 3; ++q) {
            job.Angle_Cosines[fi][static_cast<std::size_t>(q)] = halvane::mathgen::Cosd_SP(cell.Cell_Angles[q]);
            job.Angle_Sines[fi][static_cast<std::size_t>(q)] = halvane::mathgen::Sind_SP(cell.Cell_Angles[q]);
        }
    }
}

// Control runs in a fixed order: defaults, storage, parameter list, a scan of the input for
// conditions and instructions, restraint storage, codes, and finally the count of free parameters
// and the listing. Each part uses what the one before it set.
void Set_Refinement_Parameters(bool& requested, std::optional<int> unit, std::vector<std::string>* vary_lines)
{
    PDF_Job& job = Job();
    PDF_Fit_State& st = Fit_State();
    requested = false;
    // The defaults go in before the input is scanned, so a value from an lsq_conditions block
    // replaces them.
    st.Conditions = {};
    st.Conditions.Corrmax = 50;
    st.Conditions.Tol = 1.0e-5f;
    st.Gvary_Lines.clear();
    st.Vary_Lines.clear();

    // Room for each parameter that could be free: the slots of the list plus 11 per atom, namely
    // occupancy, Biso, three coordinates and six U. One pattern and one phase with 4 atoms give 3
    // + 11 + 44 = 58.
    int n = Parameters_Per_Pattern * job.Num_Patterns + Parameters_Per_Phase * job.Num_Phases;
    for (int k = 0; k < job.Num_Phases; ++k) n += 11 * job.Asym_Atoms[static_cast<std::size_t>(k)].Num_Atoms;
    // Has to be zero before any code is read, since its value after the reading becomes Num_Free.
    cd::Param_Count = 0;
    cd::Allocate_Parameter_Vectors(n);
    Set_Parameter_List();

    const auto& lines = job.Input_Lines;
    const int nl = std::min<int>(lines.Num_Lines, static_cast<int>(lines.Lines.size()));
    bool conditions = false;
    for (int i = 0; i < nl; ++i) {
        const std::string w = Work_Copy(lines.Lines[static_cast<std::size_t>(i)]);
        if (w.compare(0, 14, "lsq_conditions") == 0) {
            conditions = true;
            // Looks at no more than six lines after the keyword, fewer at the end of the input,
            // and stops early at "end".
            for (int j = i + 1; j <= std::min(i + 6, nl - 1); ++j) {
                if (reading::Is_Keyword_Abbreviated(lines.Lines[static_cast<std::size_t>(j)], "end", 3)) break;
                Read_Condition_Line(lines, j, st.Conditions);
            }
        }
        if (w.compare(0, 5, "gvary") == 0) {
            // A GVARY line too many stops the program, whereas a VARY line too many is only left
            // out of the stored list.
            if (static_cast<int>(st.Gvary_Lines.size()) == Max_Instruction_Lines)
                Terminate_Program("ERROR! Too many (>50) GVARY lines! ");
            st.Gvary_Lines.push_back(w);
        }
        // The stored lines serve the listing and the caller's copy; atom codes are read from the
        // input lines themselves, so a line left out here still counts in the refinement.
        if (w.compare(0, 4, "vary") == 0 && static_cast<int>(st.Vary_Lines.size()) < Max_Instruction_Lines)
            st.Vary_Lines.push_back(w);
    }

    const auto np = static_cast<std::size_t>(job.Num_Phases);
    st.Distance_Count.fill(0);
    st.Angle_Count.fill(0);
    st.Torsion_Count.fill(0);
    // The per-phase tables of the job are indexed by the phase number.
    const bool restraints = std::any_of(job.Use_Restraints.begin() + 1, job.Use_Restraints.begin() + 1 + static_cast<long>(np),
                                        [](bool b) { return b; });
    if (restraints) {
        // Slot 0 of the table is passed over, so that element 0 of each span stands for phase 1,
        // as in the count arrays.
        std::span<const halvane::structure_files::File_Lines_Type> blocks(job.Restraint_Lines.data() + 1, np);
        cd::Allocate_Restraints_Lines(blocks, std::span<int>(st.Distance_Count.data(), np),
                                      std::span<int>(st.Angle_Count.data(), np),
                                      std::span<int>(st.Torsion_Count.data(), np));
    }
    // Running starts, counted from 1: counts of 3, 0 and 2 give starts 1, 4 and 4, so a phase
    // without restraints shares its start with the next. restraint_codes later replaces these
    // figures.
    int d = 1, a = 1, t = 1;
    for (std::size_t k = 0; k < np; ++k) {
        st.First_Distance[k] = d;
        st.First_Angle[k] = a;
        st.First_Torsion[k] = t;
        d += st.Distance_Count[k];
        a += st.Angle_Count[k];
        t += st.Torsion_Count[k];
    }

    bool failed = false;
    auto& list = job.PDF_Parameters;
    const std::string& job_file = job.Input_File;
    const auto read_atoms = [&](int k, const halvane::structure_files::File_Lines_Type& src, int first, int last) {
        const auto fi = static_cast<std::size_t>(k - 1);
        cd::Read_Atom_Refinement_Codes(src, first, last, job.Asym_Atoms[fi], job.Space_Groups[fi], job_file);
        Report_Error(failed);
    };
    // The restraints of a phase are those its lines gave, not its lines: a line may name two
    // groups, and a refused one gives none (and stops the run, naming it).
    const auto restraint_codes = [&](int k) {
        const auto ik = static_cast<std::size_t>(k);
        const auto fi = ik - 1;
        // The totals before this phase is read. A distance total of 4 here and 7 afterwards gives
        // the phase a first index of 5 and a count of 3. This needs the phases to be read one
        // after the other, each adding to the end of the shared lists.
        const int d0 = cd::Distance_Restraint_Count, a0 = cd::Angle_Restraint_Count, t0 = cd::Torsion_Restraint_Count;
        if (job.Use_Restraints[ik]) {
            const auto& block = job.Restraint_Lines[ik];
            // Reads one line per call, so that the stop message can name the line that failed.
            for (int i = 1; i <= block.Num_Lines; ++i) {
                const std::string name(tx::Trimmed(job.Restraint_File[ik].str()));
                cd::Read_Atom_Refinement_Codes(block, i, i, job.Asym_Atoms[fi], job.Space_Groups[fi], name);
                if (cd::Codes_Error)
                    Terminate_Program("Line " + std::to_string(i) + " of the restraint file " + name + ": " +
                                      std::string(tx::Trimmed(cd::Codes_Error_Message.str())));
            }
        }
        // Set also for a phase without restraints: its counts are then 0 and its starts point just
        // past what has been read so far.
        st.First_Distance[fi] = d0 + 1;
        st.First_Angle[fi] = a0 + 1;
        st.First_Torsion[fi] = t0 + 1;
        st.Distance_Count[fi] = cd::Distance_Restraint_Count - d0;
        st.Angle_Count[fi] = cd::Angle_Restraint_Count - a0;
        st.Torsion_Count[fi] = cd::Torsion_Restraint_Count - t0;
    };
    // With one pattern and one phase the whole input is a single block, and the block number is
    // left out of the call. Otherwise each block is read over its own lines with its number.
    if (job.Num_Patterns == 1 && job.Num_Phases == 1) {
        // Comes before the reading in both branches; clearing an atom list afterwards would undo
        // the codes just read.
        cd::Clear_Refinement_Codes(&job.Asym_Atoms[0]);
        cd::Read_Global_Refinement_Codes(lines, 1, nl, list, Crystal_System_Text(1), std::nullopt, job_file);
        Report_Error(failed);
        read_atoms(1, lines, 1, nl);
        restraint_codes(1);
    } else {
        for (int p = 1; p <= job.Num_Patterns; ++p) {
            cd::Read_Global_Refinement_Codes(lines, job.Pattern_Start[static_cast<std::size_t>(p - 1)],
                                             Block_End(job.Pattern_Start, p, job.Num_Patterns, nl), list,
                                             Crystal_System_Text(1), p, job_file);
            Report_Error(failed);
        }
        for (int k = 1; k <= job.Num_Phases; ++k) {
            const int first = job.Phase_Start[static_cast<std::size_t>(k - 1)];
            const int last = k < job.Num_Phases ? job.Phase_Start[static_cast<std::size_t>(k)] - 1 : nl;
            cd::Clear_Refinement_Codes(&job.Asym_Atoms[static_cast<std::size_t>(k - 1)]);
            cd::Read_Global_Refinement_Codes(lines, first, last, list, Crystal_System_Text(k), k, job_file);
            Report_Error(failed);
            read_atoms(k, lines, first, last);
            restraint_codes(k);
        }
    }

    // Valid only here, once the codes of all blocks and restraints have been read.
    st.Conditions.Num_Free = cd::Param_Count;
    // A smaller number from the input, 0 included, is raised to 5.
    st.Conditions.Maxfun = std::max(st.Conditions.Maxfun, 5);
    // The block or a GVARY line asks for a fit; VARY lines alone leave this false.
    requested = conditions || !st.Gvary_Lines.empty();

    if (unit) {
        const int u = *unit;
        const auto& c = st.Conditions;
        io::Write_Formatted(u, "(/,a)", {" => CONDITIONS of refinement:"});
        io::Write_Formatted(u, "(a,i4)", {"      Number of free parameters:", c.Num_Free});
        io::Write_Formatted(u, "(a,i4,a)", {"      Output correlations higher than ", c.Corrmax, "%"});
        io::Write_Formatted(u, "(a,g12.5)", {"      Tolerance for convergence: ", c.Tol});
        io::Write_Formatted(u, "(a,i6)", {"      Number of cycles/function evaluations: ", c.Maxfun});
        if (c.Constr)
            io::Write_Formatted(u, "(a,f6.1,a)", {"      Box constraints applied for a percentage +/-", c.Percent,
                                                  " of the initial values"});
        else
            io::Write_Record(u, "      NO Box constraints applied ");
        io::Write_Formatted(u, "(/,a,i3)", {" => GVARY instructions read (Non-atomic parameters): ",
                                             static_cast<int>(st.Gvary_Lines.size())});
        for (const std::string& l : st.Gvary_Lines) io::Write_Record(u, "       " + std::string(tx::Trimmed(l)));
        if (!st.Gvary_Lines.empty()) cd::Write_NonAtomic_Parameters(list, u);
        io::Write_Formatted(u, "(/,a,i3)", {" => VARY instructions read (Atomic parameters): ",
                                             static_cast<int>(st.Vary_Lines.size())});
        for (const std::string& l : st.Vary_Lines) io::Write_Record(u, "       " + std::string(tx::Trimmed(l)));
        for (int k = 1; k <= job.Num_Phases && !st.Vary_Lines.empty(); ++k) {
            const auto fi = static_cast<std::size_t>(k - 1);
            cd::Write_Refinable_Parameters(job.Asym_Atoms[fi], job.Space_Groups[fi], u);
        }
    }
    if (vary_lines) *vary_lines = st.Vary_Lines;
    // Called even without a unit, because it also works out the free flags; the unit only decides
    // whether they are printed.
    Write_Parameter_List(unit);
}

// Needs the counts that Set_Refinement_Parameters leaves in the state, so it must run after it.
// Phases without restraints in use are passed over.
void Apply_Restraint_Directives()
{
    PDF_Job& job = Job();
    PDF_Fit_State& st = Fit_State();
    // The console gets each message; the listing gets it only when Listing_Unit is positive, with
    // a blank line before it if asked.
    const auto both = [&](const std::string& line, bool blank) {
        Console(line);
        if (job.Listing_Unit <= 0) return;
        if (blank) io::Write_Record(job.Listing_Unit, "");
        io::Write_Record(job.Listing_Unit, line);
    };
    for (int k = 0; k < job.Num_Phases; ++k) {
        const auto fi = static_cast<std::size_t>(k);
        // The state's arrays count phases from 0 and the job's tables from 1, hence two indices
        // for one phase.
        const auto ik = fi + 1;
        if (!job.Use_Restraints[ik]) continue;
        const std::string number = io::Format("(i2)", {k + 1});
        // The phase keeps its place in the shared lists; only its count goes.
        if (job.No_Distance_Restraints[ik]) {
            // The total is lowered before the phase's count is zeroed, as the count is what has to
            // come off. A second call would then subtract 0.
            cd::Distance_Restraint_Count -= st.Distance_Count[fi];
            st.Distance_Count[fi] = 0;
            both(" => Distance restraints not applied because NOREST_DIST directive has been found for phase:" + number, true);
        }
        if (job.No_Angle_Restraints[ik]) {
            cd::Angle_Restraint_Count -= st.Angle_Count[fi];
            st.Angle_Count[fi] = 0;
            both(" => Angle restraints not applied because NOREST_ANGL directive has been found for phase:" + number, true);
        }
        if (job.No_Distance_Restraints[ik] && job.No_Angle_Restraints[ik]) {
            // With both directives the phase is switched off as a whole, so a later call passes
            // over it.
            job.Use_Restraints[ik] = false;
            both(" => No restraints are applied because NOREST_DIST+NOREST_ANGL directives have been found for phase:" + number, false);
        }
    }
}

namespace {

// The first holder of each nonzero code among the slots stays free; a later holder and code 0 do not.
template <class Flag>
void First_Holders(const std::vector<std::pair<int, Flag*>>& slots)
{
    // Only ever turns flags off, so they must all be true on entry. Codes 3, 0, 3, 5 end as true,
    // false, false, true.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A slot already turned off is a later holder, and the first one has dealt with the rest
        // of that code.
        if (!*slots[i].second) continue;
        if (slots[i].first == 0) {
            *slots[i].second = false;
            continue;
        }
        for (std::size_t j = i + 1; j < slots.size(); ++j)
            if (slots[j].first == slots[i].first) *slots[j].second = false;
    }
}

}  // namespace

// Works out which parameters are free, one flag per list entry and 11 per atom, then prints them
// if there is a unit. It reads the codes as they stand, so it must run again after they change.
void Write_Parameter_List(std::optional<int> unit)
{
    PDF_Job& job = Job();
    PDF_Fit_State& st = Fit_State();
    const auto& list = job.PDF_Parameters;
    st.Parameter_Free.assign(static_cast<std::size_t>(list.Num_Params), true);
    {
        // First_Holders writes through pointers, and the elements of a std::vector<bool> have no
        // address of their own; hence one char per flag, copied over afterwards.
        std::vector<char> flags(static_cast<std::size_t>(list.Num_Params), 1);
        std::vector<std::pair<int, char*>> slots;
        for (std::size_t i = 0; i < flags.size(); ++i) slots.emplace_back(list.Params[i].Code, &flags[i]);
        First_Holders(slots);
        for (std::size_t i = 0; i < flags.size(); ++i) st.Parameter_Free[i] = flags[i] != 0;
    }
    st.Atom_Free_Flags.assign(static_cast<std::size_t>(job.Num_Phases), {});
    for (int k = 0; k < job.Num_Phases; ++k) {
        auto& atoms = job.Asym_Atoms[static_cast<std::size_t>(k)];
        auto& flags = st.Atom_Free_Flags[static_cast<std::size_t>(k)];
        // Sized before any pointer into it is taken, since a later resize could leave those
        // pointers dangling.
        flags.assign(static_cast<std::size_t>(atoms.Num_Atoms), {});
        for (auto& f : flags) f.fill(true);
        // Four separate lists, so a code is compared only within its own kind and one phase: an
        // occupancy and a Biso with the same code both stay free, while x and y with the same code
        // leave only x free.
        std::vector<std::pair<int, bool*>> occ, biso, xyz, u;
        for (int i = 0; i < atoms.Num_Atoms; ++i) {
            const auto& at = atoms.Atoms[static_cast<std::size_t>(i)];
            auto& f = flags[static_cast<std::size_t>(i)];
            // Flag layout of an atom: 0 occupancy, 1 Biso, 2 to 4 the coordinates, 5 to 10 the six
            // U values.
            occ.emplace_back(at.Occ_Code, &f[0]);
            biso.emplace_back(at.Biso_Code, &f[1]);
            for (int q = 0; q < 3; ++q) xyz.emplace_back(at.X_Codes[q], &f[static_cast<std::size_t>(2 + q)]);
            for (int q = 0; q < 6; ++q) u.emplace_back(at.U_Codes[q], &f[static_cast<std::size_t>(5 + q)]);
        }
        First_Holders(occ);
        First_Holders(biso);
        First_Holders(xyz);
        First_Holders(u);
    }
    // The flags are complete at this point; the rest is only printing.
    if (!unit) return;
    const int w = *unit;
    const std::string hyphens = " " + std::string(71, '-');
    io::Write_Formatted(w, "(/,a)", {hyphens});
    io::Write_Record(w, " LIST OF ALL PARAMETERS OF THE MODEL TOGETHER WITH CODES AND FREE STATUS");
    io::Write_Formatted(w, "(a,/)", {hyphens});
    io::Write_Record(w, "    N   Parameter Name          Value      L-code Multiplier   Free");
    for (int i = 0; i < list.Num_Params; ++i) {
        const auto& e = list.Params[static_cast<std::size_t>(i)];
        io::Write_Formatted(w, "(i5,a,g14.5,i5,f10.4,l7)",
                            {i + 1, "   " + e.Name.str(), e.Value, e.Code, e.Mult,
                             static_cast<bool>(st.Parameter_Free[static_cast<std::size_t>(i)])});
    }
    for (int k = 1; k <= job.Num_Phases; ++k) {
        const int cls = job.Sharpening_Pairs[static_cast<std::size_t>(k)];
        // The range test keeps the class from indexing outside the three names.
        const std::string name = cls >= 1 && cls <= 3 ? Sharpening_Class_Names[cls - 1] : "Unknown";
        io::Write_Formatted(w, "(/,a,/)", {" => Model and type of Sharpening: " +
                                               std::string(job.Sharpening_Model[static_cast<std::size_t>(k)].trimmed()) +
                                               "  " + name});
    }
    for (int k = 1; k <= job.Num_Phases; ++k) {
        const auto fi = static_cast<std::size_t>(k - 1);
        io::Write_Formatted(w, "(/,a,i3.3,2x,a,/)", {" => PHASE #", k, std::string(job.Phases[fi].Title.trimmed())});
        io::Write_Record(w, "       Label        ScattFact          X           Y           Z         Biso         "
                            "Occ         U(11)       U(22)       U(33)       U(12)       U(13)       U(23)");
        const auto& atoms = job.Asym_Atoms[fi];
        for (int i = 0; i < atoms.Num_Atoms; ++i) {
            const auto& at = atoms.Atoms[static_cast<std::size_t>(i)];
            const auto& f = st.Atom_Free_Flags[fi][static_cast<std::size_t>(i)];
            // Three rows per atom: values, codes and free flags. Label and symbol are brought to
            // fixed widths of 20 and 4 so that the columns line up between atoms.
            io::Write_Formatted(w, "(i5,a,4f12.6,7f12.5)",
                                {i + 1, "  " + tx::Fixed_Text<20>(at.Label.str()).str() + tx::Fixed_Text<4>(at.Sfac_Symbol.str()).str(),
                                 at.X[0], at.X[1], at.X[2], at.Biso, at.Occ, at.U[0], at.U[1], at.U[2], at.U[3],
                                 at.U[4], at.U[5]});
            io::Write_Formatted(w, "(t31,11i12)",
                                {at.X_Codes[0], at.X_Codes[1], at.X_Codes[2], at.Biso_Code, at.Occ_Code, at.U_Codes[0],
                                 at.U_Codes[1], at.U_Codes[2], at.U_Codes[3], at.U_Codes[4], at.U_Codes[5]});
            // Printed in the order of the heading, with Biso before occupancy, while the flags are
            // stored occupancy first; hence f[2] to f[4], then f[1], then f[0].
            io::Write_Formatted(w, "(t31,11l12)",
                                {static_cast<bool>(f[2]), static_cast<bool>(f[3]), static_cast<bool>(f[4]),
                                 static_cast<bool>(f[1]), static_cast<bool>(f[0]), static_cast<bool>(f[5]),
                                 static_cast<bool>(f[6]), static_cast<bool>(f[7]), static_cast<bool>(f[8]),
                                 static_cast<bool>(f[9]), static_cast<bool>(f[10])});
        }
    }
}

}  // namespace bremtok::pairdist
