// Roles of the refined parameters per phase and pattern, built by the rules of each profile path.
#include "refinement/engine/cycle/parameter_roles.h"

#include <algorithm>
#include <initializer_list>

namespace bremtok::engine {

namespace {

// Filled by Build_Parameter_Roles and read through Parameter_Roles. The vector is reassigned at
// every build, so a reference to one of its tables must not be kept across a rebuild.
std::vector<Param_Role_Table>& Tables()
{
    static std::vector<Param_Role_Table> t;
    return t;
}

// Tables lie pattern by pattern with NPHT phases in each, from 1-based numbers: phase 2 of pattern
// 3 sits at 2 * NPHT + 1. Nothing is checked here; a phase of 0 in pattern 1 wraps to a huge
// index, so callers test the ranges themselves.
std::size_t Index(Integer phase, Integer pattern)
{
    return static_cast<std::size_t>(pattern - 1) * NPHT + static_cast<std::size_t>(phase - 1);
}

// Applies the rules of one path in order: a later rule overrides an earlier one.
class Rule_Writer {
public:
    Rule_Writer(Param_Role_Table& t, Integer phase, Integer pattern, Integer npar)
        : t_(t), phase_(phase), pattern_(pattern), npar_(npar)
    {
    }
    // q is a 1-based refined parameter number. A slot that is not refined holds a number outside
    // 1..npar and is dropped here, so the rules can name slots without testing them. With
    // asym_only the Asym_Off entry keeps what earlier rules gave it, which is the one way the two
    // vectors come to differ.
    void Param(Integer q, Param_Role role, bool asym_only)
    {
        if (q < 1 || q > npar_) return;
        t_.Asym_On[static_cast<std::size_t>(q - 1)] = role;
        if (!asym_only) t_.Asym_Off[static_cast<std::size_t>(q - 1)] = role;
    }
    // Roles belong to parameters, not to slots: when two slots share one parameter number, the
    // slot written last decides the role of both.
    void Slots(std::initializer_list<int> slots, Param_Role role, bool asym_only = false)
    {
        for (int s : slots) Param(Job().Phase_Params.Phase_Par_Number(phase_, s, pattern_), role, asym_only);
    }
    void Range(int from, int to, Param_Role role, bool asym_only = false)
    {
        for (int s = from; s <= to; ++s) Slots({s}, role, asym_only);
    }
    void Globals(std::initializer_list<int> slots, Param_Role role)
    {
        for (int s : slots) Param(Job().Globals.Pattern_Par_Number(s, pattern_), role, false);
    }
    void Propagation_Vectors(Param_Role role)
    {
        const Job_Model& m = Job();
        // Nvk may be negative, so its magnitude gives the number of vectors, capped at N_EQ.
        const Integer nvk = std::min<Integer>(std::abs(m.Phases.Nvk(phase_)), N_EQ);
        for (Integer kv = 1; kv <= nvk; ++kv)
            for (int c = 1; c <= 3; ++c) Param(m.Phases.Kvec_Number(phase_, kv, c), role, false);
    }
    // Propagation vector components share the Cell role, so refining one of them alone is enough
    // to set Cell_Refined at the end of Build.
    void Cell()
    {
        Range(6, 11, Param_Role::Cell);
        Propagation_Vectors(Param_Role::Cell);
    }
    void Positions(bool shf)
    {
        Globals({1, 2, 3}, Param_Role::Position);
        Globals({9}, Param_Role::Wavelength);
        Range(95, 97, Param_Role::Position);
        Range(38, 40, Param_Role::Position);
        if (shf) Range(64, 84, Param_Role::Position);
    }
    // These rules write Asym_On only. A parameter shared by slots 6 and 14 on the TCH path ends as
    // Asym_Fa in Asym_On and stays Cell in Asym_Off.
    void Asymmetry(bool with_axial)
    {
        if (with_axial) {
            Slots({41}, Param_Role::Param_41, true);
            Slots({42}, Param_Role::Param_42, true);
        }
        Slots({14, 36}, Param_Role::Asym_Fa, true);
        Slots({35, 37}, Param_Role::Asym_Fb, true);
    }

private:
    Param_Role_Table& t_;
    Integer phase_, pattern_, npar_;
};

// Expects a freshly reset table: the refinement flags at the end are only ever raised, never
// cleared. The order of the calls within a case is its priority list, so moving a line changes the
// role of parameters that slots share.
void Build(Param_Role_Table& t, Integer phase, Integer pattern, Integer npar)
{
    const Job_Model& m = Job();
    t.Code = m.Phases.Npr(phase, pattern);
    const Integer uni = m.Patterns.Uni(pattern);
    // The calculation modes run the general pair (calculation_mode_pairs): the code decides.
    if (uni == 2) t.Path = Profile_Path::Energy;
    else if (uni == 1) t.Path = Profile_Path::TOF;
    else if (uni != 0) t.Path = Profile_Path::None;
    else if (t.Code == 7) t.Path = Profile_Path::TCH;
    else if (t.Code == 12) t.Path = Profile_Path::PV;
    else t.Path = Profile_Path::Other;
    // Intensity is the fallback: a parameter that no rule below touches, including one that
    // belongs to another phase, keeps it in both vectors.
    t.Asym_On.assign(static_cast<std::size_t>(std::max<Integer>(npar, 0)), Param_Role::Intensity);
    t.Asym_Off = t.Asym_On;
    if (t.Path == Profile_Path::None) return;

    const bool shf = m.Phase_Params.ModS(phase) != 0;
    Rule_Writer w(t, phase, pattern, npar);
    switch (t.Path) {
        case Profile_Path::TCH: {
            // Slots 51 to 59 get a role only with a size model or with Str of 2 or more; otherwise
            // their parameters stay at Intensity.
            const bool size = m.Phase_Params.Size_Model(phase) != 0 || m.Phases.Str(phase) >= 2;
            w.Range(3, 5, Param_Role::Width_UVW);
            w.Range(18, 32, Param_Role::Strain);
            w.Slots({34}, Param_Role::G_Size);
            w.Range(43, 45, Param_Role::Width_Lam2);
            w.Slots({15}, Param_Role::X_Tan);
            w.Slots({16}, Param_Role::Y_Cos);
            if (size) w.Range(51, 59, Param_Role::Size);
            w.Cell();
            w.Slots({33}, Param_Role::Lor_Str);
            // Positions come after the cell here and on the PV path, so a parameter shared by slot
            // 6 and global 1 ends as Position.
            w.Positions(shf);
            w.Asymmetry(true);
            break;
        }
        case Profile_Path::PV:
            w.Range(3, 5, Param_Role::Width_UVW);
            w.Range(18, 32, Param_Role::Strain);
            w.Slots({34}, Param_Role::G_Size);
            w.Range(43, 45, Param_Role::Width_Lam2);
            w.Cell();
            w.Slots({17}, Param_Role::Eta);
            w.Slots({15}, Param_Role::X_Tan);
            w.Slots({33}, Param_Role::Lor_Str);
            w.Positions(shf);
            w.Asymmetry(true);
            break;
        case Profile_Path::Other: {
            const Integer c = t.Code;
            w.Range(3, 5, Param_Role::Width_UVW);
            w.Range(18, 32, Param_Role::Strain);
            w.Slots({34}, Param_Role::G_Size);
            w.Range(43, 45, Param_Role::Width_Lam2);
            // For code 11 slots 41 and 42 act whether or not the asymmetry is on, so they are
            // written to both vectors, and Asymmetry below is called without its axial part. Code
            // 4 does the same further down.
            if (c == 11) {
                w.Range(46, 48, Param_Role::Width_Right);
                w.Slots({41}, Param_Role::Param_41);
                w.Slots({42}, Param_Role::Param_42);
            }
            w.Positions(shf);
            w.Asymmetry(false);
            // Unlike on the TCH and PV paths, the cell is written after positions and asymmetry: a
            // parameter shared by slot 6 and global 1 is Cell here, and one shared with slot 14 is
            // Cell in both vectors.
            w.Cell();
            if (c == 4 || c == 5 || c == 6 || c == 11) {
                w.Slots({17}, Param_Role::Eta);
                w.Slots({15}, Param_Role::X_Tan);
            }
            if (c == 5 || c == 11) w.Slots({33}, Param_Role::Lor_Str);
            if (c == 11) {
                w.Slots({49}, Param_Role::Eta_Right);
                w.Slots({50}, Param_Role::X_Right);
            }
            if (c == 4 || c == 6) w.Slots({16}, Param_Role::Y_Cos);
            if (c == 4) {
                w.Slots({41}, Param_Role::Param_41);
                w.Slots({42}, Param_Role::Param_42);
            }
            break;
        }
        case Profile_Path::TOF: {
            // The first class of a parameter wins: the classes are written last to first.
            const bool crossover = t.Code == 10;
            // No rule of this path is asym_only, so Asym_On and Asym_Off come out equal.
            if (shf) w.Range(64, 84, Param_Role::Position);
            w.Propagation_Vectors(Param_Role::Spacing);
            w.Range(6, 11, Param_Role::Spacing);
            if (crossover) {
                w.Globals({7, 8}, Param_Role::Tof_Cross);
                w.Globals({4, 5, 6}, Param_Role::Position);
                w.Slots({60, 62}, Param_Role::Tof_Alpha);
                w.Slots({61, 63}, Param_Role::Tof_Beta);
            }
            w.Slots({37}, t.Code == 13 ? Param_Role::Tof_Kappa : Param_Role::Tof_Beta);
            w.Slots({36}, Param_Role::Tof_Alpha);
            w.Slots({35}, Param_Role::Tof_Beta);
            w.Slots({14}, Param_Role::Tof_Alpha);
            w.Range(38, 40, Param_Role::Position);
            w.Globals({1, 2, 3}, Param_Role::Position);
            // Must follow the line above, which has just made global 2 a Position. With code 10 it
            // is left as Position.
            if (!crossover) w.Globals({2}, Param_Role::Conversion);
            w.Range(51, 59, Param_Role::Lor_Width);
            w.Slots({33}, Param_Role::Lor_Str);
            w.Range(46, 49, Param_Role::Lor_Width);
            w.Slots({34}, Param_Role::Sigma2);
            w.Range(18, 32, Param_Role::Strain);
            // Written last, so slots 3 to 5 have the highest priority: a parameter shared by slots
            // 3 and 6 is Sigma2, not Spacing.
            w.Range(3, 5, Param_Role::Sigma2);
            break;
        }
        case Profile_Path::Energy: {
            // HG^2 = W + GauSiz + V E + (U + strain) E^2; code 7 adds HL = (X + LorStr sqrt|S|) E
            // + Y + size, code 5 has eta = X E + Shape1. Slots without a part keep no role.
            const bool size = m.Phase_Params.Size_Model(phase) != 0 || m.Phases.Str(phase) >= 2;
            w.Range(3, 5, Param_Role::Width_UVW);
            w.Slots({34}, Param_Role::Width_UVW);
            w.Range(18, 32, Param_Role::Strain);
            if (t.Code == 7) {
                w.Slots({33}, Param_Role::Lor_Str);
                w.Slots({15, 16}, Param_Role::Lor_Width);
                if (size) w.Range(51, 59, Param_Role::Lor_Width);
            }
            if (t.Code == 5) w.Slots({15, 17}, Param_Role::Eta);
            w.Globals({1, 2, 3}, Param_Role::Position);
            // Overrides the Position given to global 2 one line earlier.
            w.Globals({2}, Param_Role::Conversion);
            w.Range(38, 40, Param_Role::Position);
            if (shf) w.Range(64, 84, Param_Role::Position);
            // The cell has the last word on this path, over widths and positions alike.
            w.Cell();
            break;
        }
        case Profile_Path::None: break;
    }
    // Both vectors are scanned because an asymmetry rule can hide a Cell role in Asym_On while
    // Asym_Off still holds it. Spacing, the time-of-flight counterpart of Cell, raises
    // Cell_Refined but not Angle_Refined.
    for (const auto* roles : {&t.Asym_On, &t.Asym_Off})
        for (Param_Role r : *roles) {
            t.Cell_Refined = t.Cell_Refined || r == Param_Role::Cell;
            t.Angle_Refined = t.Angle_Refined || r == Param_Role::Cell || r == Param_Role::Wavelength;
            t.Cell_Refined = t.Cell_Refined || r == Param_Role::Spacing;
        }
    if (t.Cell_Refined) t.Chain = Metric_Chain(phase, pattern);
}

}  // namespace

// The tables are a snapshot of the parameter numbers, profile codes and N_Refined_Params at this
// moment. They have to be built again after any of these change and before Parameter_Roles is
// read.
void Build_Parameter_Roles()
{
    const Job_Model& m = Job();
    auto& tables = Tables();
    // The job's patterns only: those past them have no table, as one not built.
    const Integer patterns = std::clamp<Integer>(m.Flags.N_Patterns, 0, NPATT);
    // Drops the earlier tables first, so a pattern or phase skipped below is left with an empty
    // table rather than an old one.
    tables.assign(static_cast<std::size_t>(patterns) * NPHT, Param_Role_Table{});
    const Integer npar = m.Flags.N_Refined_Params;
    // A phase number above NPHT would index into the next pattern's tables.
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    for (Integer n = 1; n <= patterns; ++n) {
        if (m.Flags.Pattern_Flag(n) == 0 || m.Patterns.Int(n)) continue;
        for (Integer p = 1; p <= nph; ++p)
            if (m.Phases.Contributes(p, n) != 0) Build(tables[Index(p, n)], p, n, npar);
    }
}

// Never fails: numbers out of range give a shared empty table, just as a pair that was skipped in
// the build does.
const Param_Role_Table& Parameter_Roles(Integer phase, Integer pattern)
{
    static const Param_Role_Table none;
    const auto& tables = Tables();
    const std::size_t i = Index(phase, pattern);
    // The phase needs its own upper test, since phase NPHT + 1 of pattern 1 has the same index as
    // phase 1 of pattern 2. The pattern's upper limit follows from the table size. The index is
    // used only once these tests have passed.
    return phase >= 1 && phase <= NPHT && pattern >= 1 && i < tables.size() ? tables[i] : none;
}

// Finds the parameters and roles of five consecutive slots from first_slot. The role follows from
// the place j within the five and from the path, not from the table alone, because the same place
// acts on a different quantity in each profile.
Special_Roles Special_Reflection_Roles(const Param_Role_Table& table, Integer phase, Integer pattern,
                                       Integer first_slot, bool asym_on)
{
    using R = Param_Role;
    static constexpr std::array<R, 5> Tch = {R::Width_UVW, R::Y_Cos, R::Position, R::Width_UVW, R::Y_Cos};
    static constexpr std::array<R, 5> Pv = {R::Width_UVW, R::Eta, R::Position, R::Width_UVW, R::Eta};
    static constexpr std::array<R, 5> Tof = {R::Sigma2, R::Lor_Width, R::Position, R::Sigma2, R::Lor_Width};
    Special_Roles out;
    // An empty table gives 0 here, so every slot is skipped and the result stays as initialised.
    const Integer npar = static_cast<Integer>(table.Asym_On.size());
    for (int j = 0; j < 5; ++j) {
        const Integer slot = first_slot + j;
        // Each slot is tested by itself: with first_slot at MPAR - 1 only the first two places are
        // looked up.
        const Integer q = slot >= 1 && slot <= MPAR ? Job().Phase_Params.Phase_Par_Number(phase, slot, pattern) : 0;
        if (q < 1 || q > npar) continue;
        out.Param[static_cast<std::size_t>(j)] = q;
        const auto qi = static_cast<std::size_t>(q - 1);
        R role = R::Intensity;
        if (table.Path == Profile_Path::TOF) role = Tof[static_cast<std::size_t>(j)];
        else if (table.Path == Profile_Path::TCH) role = Tch[static_cast<std::size_t>(j)];
        else if (table.Path == Profile_Path::PV) role = Pv[static_cast<std::size_t>(j)];
        else if (j == 0 || j == 2) role = Tch[static_cast<std::size_t>(j)];  // D-HG^2 and Shift act on any shape
        else role = table.Asym_Off[qi];  // no part in this shape: the parameter's role elsewhere
        // Differing entries mean an asymmetry rule claimed this parameter through another slot,
        // and that role then wins. On the TCH path a parameter shared by place 2 and slot 14
        // changes from Position to Asym_Fa when asym_on is set.
        if (asym_on && table.Asym_On[qi] != table.Asym_Off[qi]) role = table.Asym_On[qi];
        out.Role[static_cast<std::size_t>(j)] = role;
    }
    return out;
}

}  // namespace bremtok::engine
