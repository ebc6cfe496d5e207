// The second half of Heatwalk's main sequence.
#include "optimiser/heatwalk_run.h"

#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "halvane/annealing/search/annealing_error.h"
#include "halvane/annealing/search/conditions.h"
#include "halvane/annealing/search/cost_function.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/search/simanneal_gen.h"
#include "halvane/annealing/search/simanneal_multiconf.h"
#include "halvane/annealing/search/state_vectors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/codes/restraint_residuals.h"
#include "halvane/codes/vector_to_records.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/structure/cif_writer.h"
#include "halvane/structure/kvf_writers.h"
#include "optimiser/cost_function.h"
#include "optimiser/cost_setup.h"
#include "optimiser/heatwalk_start.h"
#include "optimiser/kvf_keywords.h"
#include "optimiser/observations.h"
#include "optimiser/output_files.h"
#include "optimiser/program_state.h"

namespace bremtok::optimiser {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace ann = halvane::annealing;
namespace codes = halvane::codes;
// Carries a run from the observations to the closed listing. Run_Heatwalk reads the data if a cost
// function needs them, reads the annealing conditions, builds the state vector from the refinement
// codes, and hands Cost_Routine to a single- or multi-configuration annealing. The solutions,
// reports and structure files follow from the shared atoms, cell and cost set-up. Observation
// costs whose data are missing are switched off on the way, so the check that some cost is left
// has to come after the reading. Errors that would make the result meaningless end the program
// through Fail or Stop_With_Prompt.
constexpr int Con = io::Console_Out;

bool Active(int n) { return Cost_Function_Setup.Cost_Active[static_cast<std::size_t>(n)] != 0; }

bool Any_Active(std::initializer_list<int> costs)
{
    for (int n : costs)
        if (Active(n)) return true;
    return false;
}

// Clears the weights without rescaling the others: of two costs weighted 0.5 each, the one that
// remains keeps 0.5.
void Switch_Off(std::initializer_list<int> costs)
{
    for (int n : costs) {
        Cost_Function_Setup.Cost_Active[static_cast<std::size_t>(n)] = 0;
        Cost_Function_Setup.Cost_Weight[static_cast<std::size_t>(n)] = 0.0f;
    }
}

// Being noreturn, it lets callers go on without an else branch; the message goes to the console
// only, not to the listing.
[[noreturn]] void Fail(std::string_view title, std::string_view message)
{
    io::Write_Record(Con, title);
    io::Write_Record(Con, text::Trimmed(message));
    Stop_With_Prompt(1);
}

void Both(std::string_view format, std::initializer_list<halvane::io::Out_Item> items)
{
    io::Write_Formatted(Con, format, items);
    io::Write_Formatted(Listing_Unit, format, items);
}

// The order matters: the reflections come first, then the wavelength and the resolution cut, then
// the profile, and the structure factor tables last, since they are built from the final
// reflection list and wavelength.
void Read_Observations()
{
    const auto hkl = Hkl_Obs_File(Kvf_Lines);
    std::error_code ec;
    // A named file that is not there would leave the observation costs at 0 for the whole run.
    if (hkl)
        if (const std::string why = io::File_Reading_Problem(*hkl, "  The hkl-file " + *hkl + " cannot be found");
            !why.empty())
            Fail(" => Error reading observations", why);
    // No hkl file named is not an error here: the run goes on with the costs that need no
    // observations, and Run_Heatwalk stops it if none is left.
    if (!hkl) {
        io::Write_Record(Con, " => No hkl-file (or wrong name!) has been provided! ");
        Switch_Off({0, 1, 7, 10, 11});
        return;
    }
    Num_Selected = 0;
    // The keyword readers report through this shared string, so an older message must go before it
    // can be tested.
    Kvf_Keyword_Error.clear();
    const float dmin = Min_Dspacing(Kvf_Lines);
    if (!Kvf_Keyword_Error.empty()) Fail(" => Error reading the kvf file", With_Cut_Note(Kvf_Keyword_Error));
    // Cost 7 compares groups of overlapping reflections, so it needs the groups as well as the
    // reflection list.
    if (Active(7)) Read_Observation_Groups(*hkl, Cell, Space_Group, true, Obs_Groups, Obs_Reflections);
    else Read_Observed_Reflections(*hkl, Cell, Space_Group, true, Obs_Reflections);
    if (Obs_Error) {
        io::Write_Record(Con, " => Error reading observations");
        io::Write_Record(Con, text::Trimmed(Obs_Error_Message));
        halvane::program::Stop_Program(1);
    }
    // Without a wave line, the wavelength a .int file gives, if any.
    if (Any_Active({7, 10, 11}) || !(Cost_Function_Setup.Wavelength > 0.0f))
        Cost_Function_Setup.Wavelength = Data_Wavelength;
    // A dmin of practically 0 means no cut, which also keeps Cut_To_Resolution from dividing by 0.
    if (dmin > 0.001f) Cut_To_Resolution(dmin, Active(7));

    if (Any_Active({10, 11})) {
        Kvf_Keyword_Error.clear();
        const auto prf = Profile_Obs_File(Kvf_Lines);
        if (!Kvf_Keyword_Error.empty()) Fail(" => Error reading the kvf file", With_Cut_Note(Kvf_Keyword_Error));
        // A profile that is not named or does not exist costs only functions 10 and 11, while one
        // that exists but cannot be read ends the run.
        if (prf && std::filesystem::exists(*prf, ec)) {
            if (const std::string why = io::File_Reading_Problem(*prf); !why.empty())
                Fail(" => Error reading powder profile file", why);
            Read_Profile_Points(*prf);
        } else {
            io::Write_Record(Con, " => No profile-file (or wrong name!) has been provided! ");
            Switch_Off({10, 11});
        }
        if (Obs_Error) Fail(" => Error reading powder profile file", Obs_Error_Message);
    }

    auto& c = Cost_Function_Setup;
    namespace sfac = halvane::sfac;
    const std::optional<float> lambda = Dispersion_Wavelength(c.Wavelength);
    sfac::Setup_Structure_Factor_Tables(Obs_Reflections, Atoms, Space_Group, c.Radiation.str(), lambda, Listing_Unit);
    // Needs the tables of the line above, so it is skipped when they failed; the one test below
    // then reports either error.
    if (!sfac::SFac_Error) sfac::Calc_Structure_Factors(Atoms, Space_Group, Obs_Reflections, c.Radiation.str(), lambda);
    if (sfac::SFac_Error) Fail(" => Error in Structure factor calculations", sfac::SFac_Error_Message.str());
}

// The annealing's cost routine: a zero divisor ends the run rather than feeding it NaN.
void Cost_Routine(std::span<const float> v, float& cost)
{
    Combined_Cost_Function(v, cost);
    // Tested after every evaluation, before the annealing can compare the cost with another one.
    if (Cost_Divisor_Error) {
        io::Write_Record(Con, Cost_Divisor_Message);
        io::Write_Record(Listing_Unit, Cost_Divisor_Message);
        Stop_With_Prompt(1);
    }
}

// Parallel lists with one entry per free parameter: entry k-1 in each belongs to parameter k of
// the refinement codes, so they must always be filled together.
struct Parameter_Tables {
    std::vector<std::int32_t> bcond;
    std::vector<std::array<float, 3>> bounds;
    std::vector<std::string> names;
    std::vector<float> values;
};

// Copies the code tables, which count from 1, into lists that count from 0. The values are those
// at the time of the call, so they become the starting point of the annealing.
Parameter_Tables Tables()
{
    Parameter_Tables t;
    for (int k = 1; k <= codes::Param_Count; ++k) {
        t.bcond.push_back(codes::Param_Boundary(k));
        t.bounds.push_back({codes::Param_Bounds(1, k), codes::Param_Bounds(2, k), codes::Param_Bounds(3, k)});
        t.names.emplace_back(codes::Param_Name(k).str());
        t.values.push_back(codes::Param_Value(k));
    }
    return t;
}

// A file that cannot be opened is passed over, so the remaining solutions still get written.
void Write_Solution(const std::string& name, const halvane::atoms::Atom_List_Type& atoms, const std::string& title)
{
    const int u = Open_Result_File(name);
    if (u < 0) return;
    halvane::structure_files::Write_KVF(u, Cell, Space_Group, atoms, title);
    Close_Result_File(u, name);
}

std::string Internal_Write(std::string_view format, std::initializer_list<halvane::io::Out_Item> items)
{
    return halvane::io::Format(format, items);
}

}  // namespace

// Pads to at least two digits: 3 gives _sol03 and 12 gives _sol12.
std::string Configuration_File_Name(int i)
{
    std::string n = std::to_string(i);
    if (n.size() < 2) n = "0" + n;
    return Code + "_sol" + n + ".kvf";
}

// Shortens the reflection list, and the groups when asked, to the resolution dmin, and replaces
// Sum_Obs by the total over what is kept.
void Cut_To_Resolution(float dmin, bool groups)
{
    // Stl is sin(theta)/lambda, which equals 1/(2d); the limit gets a margin of 1 percent. A dmin
    // of 1.0 gives 0.505.
    const float smax = 0.5f / dmin * 1.01f;
    const int n = std::min<int>(Obs_Reflections.Nref, static_cast<int>(Obs_Reflections.Ref.size()));
    // The scan ends at the first reflection above the limit, so it relies on the list being in
    // ascending order of Stl.
    for (int k = 1; k <= n; ++k)
        if (Obs_Reflections.Ref[static_cast<std::size_t>(k - 1)].Stl > smax) {
            Obs_Reflections.Nref = k;
            Obs_Reflections.Ref.resize(static_cast<std::size_t>(k));
            Num_Selected = k;
            break;
        }
    const int nr = Obs_Reflections.Nref;
    float sum = 0.0f;
    if (groups) {
        int kept = 0;
        const int ng = std::min<int>(Obs_Groups.Num_Groups, static_cast<int>(Obs_Groups.Groups.size()));
        // Members are reflection numbers counted from 1. With nr at 10, a group of 9 and 10 is
        // kept, while one of 10 and 11 ends the loop, and all groups after it go too, whatever
        // their members.
        for (; kept < ng; ++kept) {
            const auto& g = Obs_Groups.Groups[static_cast<std::size_t>(kept)];
            bool inside = true;
            for (int r : g.Member_Refl)
                if (r > nr) inside = false;
            if (!inside) break;
            sum += g.G_Obs;
        }
        Obs_Groups.Num_Groups = kept;
        Obs_Groups.Groups.resize(static_cast<std::size_t>(kept));
    } else {
        // Single reflections enter by the size of Fobs, so a negative value cannot lower the
        // total.
        for (int k = 0; k < nr; ++k) sum += std::abs(Obs_Reflections.Ref[static_cast<std::size_t>(k)].Fobs);
    }
    Sum_Obs = sum;
    Both("(/,a,i5,/,a,f8.4)", {" => Number of reflections to consider: ", nr, "    Resolution: ", dmin});
    if (groups) Both("(a,i5)", {" => Number of Observations to consider: ", Obs_Groups.Num_Groups});
}

void Run_Heatwalk()
{
    auto& c = Cost_Function_Setup;
    if (Any_Active({0, 1, 7, 10, 11})) Read_Observations();

    ann::SimAnn_Conditions_Type cond;
    // The annealing library reports through this flag, so it is lowered before the first call that
    // is checked.
    ann::SimAnn_Error = false;
    ann::Read_SimAnn_Conditions(Kvf_Lines, cond, Code + ".kvf");
    if (ann::SimAnn_Error) Fail(" => Error setting Simulated Annealing conditions", With_Cut_Note(ann::SimAnn_Error_Message.str()));
    ann::List_SimAnn_Conditions(Listing_Unit, cond);

    // The clock starts after the observations have been read, so the reported time leaves their
    // reading out.
    const std::clock_t start = std::clock();
    std::optional<std::string> viewer;
    // Without viewer commands the optional stays empty, and that is what the annealing receives.
    if (VSR_Given) viewer = Code + ".vsr  " + std::string(text::Trimmed(VSR_Commands));
    ann::Set_Viewer_Writer([](std::string_view viewer_text, std::span<const float> best, float cost) { Write_VSR(viewer_text, best, cost); });

    const int n = codes::Param_Count;
    // A run that can move nothing, or measure nothing, would end as if it had found a solution.
    if (n < 1) Fail(" => Nothing to anneal", "  No free parameter has been given");
    // The active flags are looked at only now because Read_Observations may have cleared some of
    // them.
    bool any_cost = false;
    for (int k : c.Cost_Active) any_cost = any_cost || k != 0;
    if (!any_cost) Fail(" => Nothing to anneal", "  No cost function is active");
    const Parameter_Tables t = Tables();
    halvane::atoms::Atom_List_Type result;
    if (cond.Num_Conf == 1) {
        ann::SimAnn_State_Vector_Type vs;
        ann::Setup_SimAnn_State(n, t.bcond, t.bounds, t.names, t.values, vs);
        if (ann::SimAnn_Error) Fail(" => Error setting Simulated Annealing State Vector", ann::SimAnn_Error_Message.str());
        ann::List_SimAnn_State(Listing_Unit, vs, "INITIAL STATE");
        ann::Simanneal_Gen(Cost_Routine, cond, vs, Listing_Unit, std::nullopt, viewer);
        if (ann::SimAnn_Error) Fail(" => The annealing was refused", ann::SimAnn_Error_Message.str());
        ann::List_SimAnn_State(Listing_Unit, vs, "FINAL STATE");
        halvane::atoms::Copy_Atom_List(Atoms, result);
        Write_Solution(Code + "_sol.kvf", result,
                       Internal_Write("(a,f12.2)", {"  Best Configuration found by Simanneal_Gen,  cost=", vs.Cost}));
    } else {
        ann::SimAnn_MultiState_Vector_Type mvs;
        ann::Setup_SimAnn_Multi_State(n, cond.Num_Conf, t.bcond, t.bounds, t.names, t.values, mvs);
        if (ann::SimAnn_Error) Fail(" => Error setting Simulated Annealing State Vector", ann::SimAnn_Error_Message.str());
        ann::List_SimAnn_Multi_State(Listing_Unit, mvs, "INITIAL STATE");
        if (Local_Opt) ann::SimAnneal_MultiConf_LocalOpt(Cost_Routine, cond, mvs, Listing_Unit, std::nullopt, viewer);
        else ann::SimAnneal_MultiConf(Cost_Routine, cond, mvs, Listing_Unit, std::nullopt, viewer);
        if (ann::SimAnn_Error) Fail(" => The annealing was refused", ann::SimAnn_Error_Message.str());
        ann::List_SimAnn_Multi_State(Listing_Unit, mvs, "FINAL STATE", true);
        halvane::atoms::Copy_Atom_List(Atoms, result);
        // Limited by the library's maximum as well as by the number asked for, so the index stays
        // within its configurations.
        for (int i = 1; i <= cond.Num_Conf && i <= ann::Max_Configurations; ++i) {
            const std::size_t ui = static_cast<std::size_t>(i - 1);
            // Each configuration's values go into the code tables and from there into result,
            // which is reused for the next one. Atoms is not passed, so the reports below do not
            // take their structure from this loop; the code tables end with the last
            // configuration's values.
            for (int k = 1; k <= n; ++k) codes::Param_Value(k) = mvs.State[ui][static_cast<std::size_t>(k - 1)];
            codes::Vector_To_Atom_Parameters(result, "V");
            Write_Solution(Configuration_File_Name(i), result,
                           Internal_Write("(a,i2,a,f12.2)", {"  Configuration #", i,
                                                              " found by SimAnneal_MultiConf,  cost=", mvs.Cost[ui]}));
        }
    }

    Write_FinalCost(Listing_Unit);
    halvane::atoms::Write_Atom_List(Atoms, std::nullopt, Listing_Unit);
    // The listings follow the flags as they stand now, so data of a cost that was switched off are
    // not listed.
    if (Active(1) || Active(0)) List_Observed_Reflections(Listing_Unit, Obs_Reflections, c.Radiation.str());
    if (Active(7)) List_Observation_Groups(Listing_Unit, Obs_Groups, Obs_Reflections, c.Radiation.str());
    if (Any_Active({2, 3, 4})) codes::Write_Restraint_Residuals(Atoms, Listing_Unit);
    if (Any_Active({5, 6})) halvane::bond_valence::Calc_BVS(c.BV_Config, Listing_Unit);
    if (Any_Active({10, 11})) Write_Prf_Optimiser(Code);

    Cif_Title = " CIF file generated by Heatwalk ";
    halvane::structure_files::Write_Cif_Submission_Form(Code + "_gen.cif", 2, Cif_Title, Cell, Space_Group, Atoms);
    Write_Vesta_Optimiser();

    // Failed writes are collected up to here, so the message of a normal end appears only if the
    // result files were written.
    if (halvane::program::Writes_Failed()) Stop_With_Prompt(1);
    io::Write_Record(Con, " Normal End of: PROGRAM FOR OPTIMIZING X-TAL STRUCTURES ");
    io::Write_Record(Con, " Results in File: " + Code + ".out");
    // This is processor time, not elapsed time, since std::clock counts the former.
    const float seconds = static_cast<float>(std::clock() - start) / static_cast<float>(CLOCKS_PER_SEC);
    io::Write_Formatted(Con, "(a,f10.2,a)", {"  CPU-Time: ", seconds, " seconds"});
    io::Write_Formatted(Con, "(a,f10.2,a)", {"  CPU-Time: ", seconds / 60.0f, " minutes"});
    io::Write_Formatted(Listing_Unit, "(/,a,f10.2,a)", {"  CPU-Time: ", seconds, " seconds"});
    // Closing can bring out a write error that buffering had held back, so the result is checked;
    // nothing may be written to the listing after this.
    if (io::Close_Unit(Listing_Unit) != 0) {
        io::Write_Record(Con, " => Error writing the file: " + Code + ".out");
        Stop_With_Prompt(1);
    }
    Stop_With_Prompt(0);
}

}  // namespace bremtok::optimiser
