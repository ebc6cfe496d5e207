// Set-up, checks, repairs and listings of the annealing state vectors; the boundary rule and the seeding.
#include "halvane/annealing/search/state_vectors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "halvane/annealing/search/annealing_error.h"
#include "halvane/base/format.h"
#include "halvane/base/random_uniform.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/units.h"

namespace halvane::annealing {

namespace {

// Repair_Conditions puts this in for a blank Cost_Name, so a record that has passed a check has a
// name to print.
constexpr std::string_view Blank_Cost_Name = "Unnamed Cost_function";

// The set-up refusals common to both records; true when the tables can be read.
bool Setup_Refused(int n, std::span<const std::int32_t> bcond, std::span<const std::array<float, 3>> bounds,
                   std::span<const std::string> names, std::span<const float> values,
                   std::optional<std::span<const std::int32_t>> codes)
{
    // Tested before the tables are looked at: each parameter array of the records has 80 slots,
    // and the set-up loops write slot n - 1 without a further test.
    if (n > Max_Parameters) {
        Set_SimAnn_Error(io::Format("(a,i4,a)", {" => Too many parameters! Simulated Anneling module limited to ",
                                                 Max_Parameters, " parameters"}));
        return true;
    }
    // A negative n counts as zero here and is not refused: the set-up then copies no parameter,
    // NPAR keeps the negative number, and Refused turns the record down later.
    const std::size_t need = static_cast<std::size_t>(std::max(n, 0));
    if (bcond.size() < need || bounds.size() < need || names.size() < need || values.size() < need ||
        (codes && codes->size() < need)) {
        Set_SimAnn_Error(io::Format("(a,i0,a)", {" => The parameter tables hold fewer than the ", n, " parameters"}));
        return true;
    }
    // False lets the set-up go on; on true both set-up routines return before they touch their
    // record.
    return false;
}

// A short name ends at the right edge of its slot: "Scale" is stored as ten blanks and then its
// five letters. The listings undo this with Adjust_Left.
text::Fixed_Text<15> Stored_Name(std::string_view name)
{
    return text::Adjust_Right(text::Pad(name, 15));
}

// The refusals of the checks, before any repair; true when the run cannot go on.
bool Refused(const SimAnn_Conditions_Type& c, int npar)
{
    // The tests change nothing in the record and stop at the first that fails, so a single message
    // is set.
    if (npar <= 0) {
        Set_SimAnn_Error(" Zero parameters for the vector state: PROVIDE a number > 0 for variable: NPAR");
        return true;
    }
    if (npar > Max_Parameters) {
        Set_SimAnn_Error(io::Format("(a,i4,a)", {" => Too many parameters! Simulated Anneling module limited to ",
                                                 Max_Parameters, " parameters"}));
        return true;
    }
    if (c.Num_MC_Cycles < 2) {
        Set_SimAnn_Error(" Too small value for the number of MCcycles/Temp : PROVIDE a number > 1 for variable: NM_CYCL");
        return true;
    }
    if (c.Num_MC_Cycles > Max_MC_Cycles) {
        Set_SimAnn_Error(io::Format("(a,i0,a,i0)", {" Too many MCcycles/Temp: NM_CYCL = ", c.Num_MC_Cycles,
                                                    ", PROVIDE at most ", Max_MC_Cycles}));
        return true;
    }
    // The statistics of a temperature divide by the counted cycles.
    if (c.Num_Therm >= c.Num_MC_Cycles) {
        // Two cycles with one for thermalisation pass, leaving one to count; two with two do not.
        // A negative Num_Therm passes as well and becomes 0 in Repair_Conditions, which keeps the
        // rule because there are at least two cycles.
        Set_SimAnn_Error(io::Format("(a,i0,a,i0,a)", {" Too many thermalization cycles: Num_Therm = ", c.Num_Therm,
                                                      " leaves no counted cycle of NM_CYCL = ", c.Num_MC_Cycles,
                                                      ": PROVIDE Num_Therm < NM_CYCL"}));
        return true;
    }
    return false;
}

// Called once the refusals are behind, so a record that is turned down keeps its own values.
// Values already in range are left alone.
void Repair_Conditions(SimAnn_Conditions_Type& c)
{
    if (c.Num_Temps <= 0) c.Num_Temps = 1;
    if (c.Num_Therm < 0) c.Num_Therm = 0;
    if (c.Init_Config < 0) c.Init_Config = 0;
    if (c.Algorithm < 0) c.Algorithm = 0;
    // Clears what an earlier failure left, so that after a check SimAnn_Error speaks for this
    // record alone. Moved ahead of the refusals, it would clear the flag even for a record that is
    // then turned down.
    SimAnn_Error = false;
    // These three defaults also catch fields left at zero: a factor of 0.0 becomes 0.9, while 0.5
    // stays as given.
    if (c.Anneal_Factor <= 0.001f) c.Anneal_Factor = 0.9f;
    if (c.Initial_Temperature <= 0.0f) c.Initial_Temperature = 5.0f;
    if (c.Accept <= 0.0f) c.Accept = 0.01f;
    if (c.Cost_Name.blank()) c.Cost_Name = Blank_Cost_Name;
}

void Repair_Parameters(int npar, Name_Slots& names, const Slots& low, const Slots& high, Int_Slots& code)
{
    for (int i = 1; i <= npar; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        // For parameter 7 the i3 field gives two blanks and the digit; moving it left makes Par_7
        // without a gap. Three places are enough, since npar is at most 80 here.
        if (names[k].blank()) names[k] = "Par_" + text::Adjust_Left(io::Format("(i3)", {i}));
        // Near 1 neighbouring floats lie about 1e-7 apart, so there this is a test for equal
        // limits. Such a parameter has no room to move, and code 0 fixes it whatever code it came
        // with.
        if (std::abs(low[k] - high[k]) < 1.0e-12f) code[k] = 0;
    }
}

}  // namespace

void Setup_SimAnn_State(int n, std::span<const std::int32_t> bcond, std::span<const std::array<float, 3>> bounds,
                        std::span<const std::string> names, std::span<const float> values,
                        SimAnn_State_Vector_Type& vs, std::optional<std::span<const std::int32_t>> codes)
{
    if (Setup_Refused(n, bcond, bounds, names, values, codes)) return;
    // The old contents go before the tables are read, so the spans must not look into vs itself.
    // Slots past n stay zero, with code 1.
    vs = SimAnn_State_Vector_Type{};
    vs.Code.fill(1);
    vs.NPAR = n;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        vs.BCond[k] = bcond[k];
        vs.State[k] = values[k];
        vs.Low_Lim[k] = bounds[k][0];
        vs.High_Lim[k] = bounds[k][1];
        vs.Step[k] = bounds[k][2];
        // The starting values count as the best until a run finds better ones, so Best_Conf can be
        // listed before any run.
        vs.Best_Conf[k] = values[k];
        vs.Par_Name[k] = Stored_Name(names[k]);
        if (codes) vs.Code[k] = (*codes)[k];
    }
}

void Setup_SimAnn_Multi_State(int n, int nconf, std::span<const std::int32_t> bcond,
                              std::span<const std::array<float, 3>> bounds, std::span<const std::string> names,
                              std::span<const float> values, SimAnn_MultiState_Vector_Type& mvs,
                              std::optional<std::span<const std::int32_t>> codes)
{
    if (Setup_Refused(n, bcond, bounds, names, values, codes)) return;
    // The record holds 30 configurations: more would be written past it.
    if (nconf < 1 || nconf > Max_Configurations) {
        Set_SimAnn_Error(io::Format("(a,i0,a,i4,a)", {" => Wrong number of configurations (", nconf,
                                                      ")! Simulated Anneling module holds 1 to", Max_Configurations,
                                                      " configurations"}));
        return;
    }
    // Reached only when both n and nconf fit. As in the single set-up, the spans must not look
    // into the record being cleared; Cost and Sigma start at zero.
    mvs = SimAnn_MultiState_Vector_Type{};
    mvs.Code.fill(1);
    mvs.NPAR = n;
    mvs.Nconf = nconf;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        mvs.BCond[k] = bcond[k];
        mvs.Low_Lim[k] = bounds[k][0];
        mvs.High_Lim[k] = bounds[k][1];
        mvs.Best_Conf[k] = values[k];
        mvs.Par_Name[k] = Stored_Name(names[k]);
        if (codes) mvs.Code[k] = (*codes)[k];
        // The configurations all begin at the same point with the same step: n = 2 and nconf = 3
        // fill State[0..2][0..1]. Limits, codes and names are held once for all of them.
        for (int j = 0; j < nconf; ++j) {
            mvs.State[static_cast<std::size_t>(j)][k] = values[k];
            mvs.Step[static_cast<std::size_t>(j)][k] = bounds[k][2];
        }
    }
}

void Check_SimAnn_State(SimAnn_Conditions_Type& c, SimAnn_State_Vector_Type& vs)
{
    if (Refused(c, vs.NPAR)) return;
    Repair_Conditions(c);
    Repair_Parameters(vs.NPAR, vs.Par_Name, vs.Low_Lim, vs.High_Lim, vs.Code);
}

void Check_SimAnn_Multi_State(SimAnn_Conditions_Type& c, SimAnn_MultiState_Vector_Type& mvs)
{
    if (Refused(c, mvs.NPAR)) return;
    // Tested before Repair_Conditions, which would otherwise change the conditions and clear the
    // error flag for a record that is still to be refused.
    if (mvs.Nconf < 1 || mvs.Nconf > Max_Configurations) {
        Set_SimAnn_Error(io::Format("(a,i0,a)", {" Number of configurations out of range: Nconf = ", mvs.Nconf,
                                                 ": PROVIDE a number from 1 to 30 for variable: Nconf"}));
        return;
    }
    Repair_Conditions(c);
    Repair_Parameters(mvs.NPAR, mvs.Par_Name, mvs.Low_Lim, mvs.High_Lim, mvs.Code);
}

void List_SimAnn_State(int unit, const SimAnn_State_Vector_Type& vs, std::string_view text)
{
    io::Write_Formatted(unit, "(/,a)", {"     ================================================="});
    io::Write_Formatted(unit, "(a)", {"     => SIMULATED ANNEALING STATE VECTOR: " + std::string(text::Trimmed(text))});
    io::Write_Formatted(unit, "(a,/)", {"     ================================================="});
    io::Write_Formatted(unit, "(a)",
                        {"   Num    Name       Value     Low_lim    High_Lim    BCond      Step    Code   BestConf"});
    // The repeated group prints BCond with Step and then Code with BestConf, so the items of the
    // row must keep that order.
    const std::string format = "(" + std::string("i6,3x,a8,3f12.5,2(i7,f12.5))");
    // A listing needs no check beforehand: a negative NPAR prints the heading alone, and one above
    // 80 stops at the last slot.
    const int n = std::clamp(vs.NPAR, 0, Max_Parameters);
    for (int i = 1; i <= n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        io::Write_Formatted(unit, format, {i, text::Adjust_Left(vs.Par_Name[k].str()), vs.State[k], vs.Low_Lim[k],
                                           vs.High_Lim[k], vs.BCond[k], vs.Step[k], vs.Code[k], vs.Best_Conf[k]});
    }
}

void List_SimAnn_Multi_State(int unit, const SimAnn_MultiState_Vector_Type& mvs, std::string_view text,
                             std::optional<bool> cost_flag)
{
    const std::string equals = "     =========================================================";
    io::Write_Formatted(unit, "(/,a)", {equals});
    io::Write_Formatted(unit, "(a)",
                        {"     => SIMULATED ANNEALING MULTI-STATE VECTOR: " + std::string(text::Trimmed(text))});
    io::Write_Formatted(unit, "(a,/)", {equals});
    // Nothing but the record's 30 configurations can be listed.
    const int k = std::clamp(mvs.Nconf, 0, Max_Configurations);
    const int n = std::clamp(mvs.NPAR, 0, Max_Parameters);
    const std::string head = "   Num           Name     Low_lim    High_Lim  BCond Code    BestConf";
    std::vector<io::Out_Item> items{head};
    for (int j = 1; j <= k; ++j) {
        items.emplace_back("      Value&Step Conf#");
        items.emplace_back(j);
    }
    // The repeat count must match the pairs just added: three configurations give a text and then
    // 3(a,i2). With none, a repeat count of zero would be no valid format, so the plain text
    // format is used.
    io::Write_Formatted(unit, k > 0 ? io::Format("(a,i3,a)", {"(a,", k, "(a,i2))"}) : "(a)", items);
    // The count covers BestConf and then a value and a step for each configuration: 3
    // configurations make 7 numbers, all on one line.
    const std::string line_format = io::Format("(a,i3,a)", {"(i6,3x,a12,2f12.5,2i6,", 2 * k + 1, "f12.5)"});
    for (int i = 1; i <= n; ++i) {
        const std::size_t p = static_cast<std::size_t>(i - 1);
        const std::string name = text::Adjust_Left(mvs.Par_Name[p].str());
        std::vector<io::Out_Item> row{i, name, mvs.Low_Lim[p], mvs.High_Lim[p], mvs.BCond[p], mvs.Code[p], mvs.Best_Conf[p]};
        for (int j = 0; j < k; ++j) {
            row.emplace_back(mvs.State[static_cast<std::size_t>(j)][p]);
            row.emplace_back(mvs.Step[static_cast<std::size_t>(j)][p]);
        }
        io::Write_Formatted(unit, line_format, row);
    }
    if (!cost_flag) return;
    io::Write_Formatted(unit, "(/,a,/)", {"  ==> Cost Function values of the different configurations"});
    // Without configurations the title stands alone, and no format with a zero repeat count is
    // built.
    if (k == 0) return;
    std::vector<io::Out_Item> costs;
    for (int j = 1; j <= k; ++j) {
        costs.emplace_back("      Cost#");
        costs.emplace_back(j);
        costs.emplace_back(":");
        costs.emplace_back(mvs.Cost[static_cast<std::size_t>(j - 1)]);
    }
    io::Write_Formatted(unit, io::Format("(a,i3,a)", {"(", k, "(a,i2,a,f10.4))"}), costs);
}

void Apply_Boundary_Conditions(int n, std::span<float> x, std::span<const float> low, std::span<const float> high,
                               std::span<const std::int32_t> bcond)
{
    // The shortest span sets the count, so a table shorter than n leaves the remaining values as
    // they are.
    const std::size_t m = std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), low.size(), high.size(), bcond.size()});
    for (std::size_t k = 0; k < m; ++k) {
        if (bcond[k] == 0) {
            // The upper limit is applied last, so it wins should the limits be the wrong way
            // round.
            x[k] = std::min(high[k], std::max(low[k], x[k]));
            continue;
        }
        const float range = high[k] - low[k];
        // With limits 0 and 360, -10 becomes 350 and 370 becomes 10, but -400 only gets to -40. A
        // caller that needs the value inside must keep its moves within one range.
        if (x[k] < low[k]) x[k] += range;
        if (x[k] > high[k]) x[k] -= range;
    }
}

void Set_SimAnn_Seed(std::span<const std::int32_t> seed)
{
    random::Random_Seed s{};
    if (seed.empty() || seed[0] == 0) {
        const sysutil::Date_Time t = sysutil::Clock_Date_Time();
        // The second number is the millisecond of the day: 01:02:03.004 gives 3723004. Its largest
        // value, 86399999, fits 32 bits.
        s = {t.year * 10000 + t.month * 100 + t.day, ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond};
    } else {
        // A seed shorter than the generator's leaves the remaining elements at zero; extra
        // elements are ignored.
        for (std::size_t k = 0; k < s.size() && k < seed.size(); ++k) s[k] = seed[k];
    }
    random::Uniform_Random_Seed(s);
}

}  // namespace halvane::annealing
