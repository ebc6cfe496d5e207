// Simulated annealing of each phase whose integrated intensities (|Irf| = 4) are searched: Metropolis
// moves of the limited parameters at falling temperatures, variable (Corana) or constant steps, the
// successive best configurations kept at the head of the list.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/annealing/search/run_support.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "refinement/engine/job/cycle_hooks.h"
#include "refinement/engine/job/timer.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/output/viewer_file.h"
#include "refinement/engine/reflections/search_tables.h"
#include "refinement/engine/searches/annealing_cost.h"
#include "refinement/engine/searches/atom_orbits.h"
#include "refinement/engine/searches/kept_solutions.h"
#include "refinement/engine/searches/parameter_locations.h"
#include "refinement/engine/searches/parameter_references.h"
#include "refinement/engine/searches/search_phase.h"
#include "refinement/engine/searches/search_random.h"
#include "refinement/engine/searches/search_structure_files.h"
#include "refinement/engine/searches/searches.h"
#include "refinement/engine/searches/snapshot_pace.h"
#include "refinement/engine/searches/solution_files.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace sa_run = halvane::annealing::run;

namespace {

// Units of the summary (.anl), the cycle trace (.cfg), the frames (.snl) and the viewer snapshot.
// Each is closed before it is opened, so one left open earlier cannot block the run.
constexpr int Anl_Unit = 99, Cfg_Unit = 98, Snl_Unit = 97, Vsr_Unit = 30;

// Each label the search uses has 15 characters, padded where needed, so the temperature lines keep
// their columns.
std::string Cost_Label(const Job_Model& m, Integer pattern)
{
    const Integer ipr = m.Patterns.Ipr(pattern);
    return ipr == -1 || ipr == -2 ? "<Rp-Factor(y)> " : "<R-factor(F2)> ";
}

// The first value of parameter k in the phase (atoms, slots, domains), or the control file's.
Real Present_Value(Job_Model& m, Integer pattern, Integer phase, Integer offset, Integer nat, Integer k)
{
    std::optional<Real> v;
    // The visit goes on after a match, and the test on v is what keeps the first value found.
    Visit_Phase_References(m, pattern, phase, offset, nat, Reference_Kinds::All, [&](Parameter_Reference& r) {
        if (!v && r.number == k) v = *r.value;
    });
    if (v) return *v;
    // A parameter that nothing in the phase refers to takes its VALX, or zero when VALX is not
    // allocated or ends before k.
    return m.Refined.VALX.allocated() && k <= static_cast<Integer>(m.Refined.VALX.upper(1)) ? m.Refined.VALX(k) : 0.0f;
}

// The first place that refers to parameter k takes the value itself and leaves its shift in
// SHF(k). Later places move by that shift, converted with the two multipliers, so tied quantities
// keep their relation. If the first goes from 0.20 to 0.25, the others follow a shift of 0.05.
void Set_Value(Job_Model& m, Integer pattern, Integer phase, Integer offset, Integer nat, Integer k, Real value)
{
    Clear_Parameter_Marks(m);
    Refined_Parameters& rp = m.Refined;
    std::optional<Real> first;  // the first place's multiplier, once it is met
    Visit_Phase_References(m, pattern, phase, offset, nat, Reference_Kinds::All, [&](Parameter_Reference& r) {
        if (r.number != k) return;
        if (!first) {
            rp.SHF(k) = value - *r.value;
            *r.value = value;
            first = r.multiplier;
        } else {
            *r.value += Follower_Shift(*first, r.multiplier, rp.SHF(k));
        }
    });
}

// Prints the parameters eight at a time: names, numbers, then one row for x and one for each list
// in more. Ten parameters give a block for 1 to 8 and one for 9 and 10. Each list must hold at
// least Nre values in the order of ILI.
void Blocks(const std::vector<Real>& x, std::initializer_list<const std::vector<Real>*> more, bool console)
{
    const Job_Model& m = Job();
    const Integer nre = m.Flags.Nre;
    for (Integer i0 = 1; i0 <= nre; i0 += 8) {
        const Integer i1 = std::min(nre, i0 + 7);
        std::string names = "  ", numbers = "  ";
        std::vector<std::string> values(1 + more.size(), "  ");
        for (Integer i = i0; i <= i1; ++i) {
            const Integer k = m.Refined.ILI(i);
            names += io::Format("(1x,a8)", {m.Refined.NAMPAR.allocated() ? m.Refined.NAMPAR(k).str() : std::string()});
            numbers += io::Format("(i9)", {k});
            values[0] += io::Format("(f9.4)", {x[static_cast<std::size_t>(i - 1)]});
            std::size_t c = 1;
            for (const auto* v : more) values[c++] += io::Format("(f9.4)", {(*v)[static_cast<std::size_t>(i - 1)]});
        }
        std::vector<std::string> lines{names, numbers};
        lines.insert(lines.end(), values.begin(), values.end());
        for (const std::string& l : lines) {
            if (console) Write_Message(l);
            for (int u : {7, 8}) To_Unit(u, "(a)", {l});
        }
    }
}

bool Magnetic_Kind(Integer jbt)
{
    const Integer kind = std::abs(jbt);
    return kind == 1 || kind == 5 || kind == 10;
}

// The viewer's snapshot of the current configuration (Ls2 4 or 5) of the searched phase; skipped
// silently when the file cannot be opened, and left as it was when it cannot be written.
void Write_Snapshot(Integer phase, Integer offset)
{
    const Integer jbt = Job().Phases.Jbt(phase);
    const bool crystal = jbt == 0 || jbt == 4, modes = jbt == 6 || jbt == -6;
    if (!crystal && !modes && !Magnetic_Kind(jbt)) return;
    io::Close_Unit(Vsr_Unit);
    if (io::Open_Whole_File(Vsr_Unit, "simann.vsr") != 0) return;
    const Integer layout = crystal ? Vsr_Nuclear : std::abs(jbt) == 10 ? Vsr_Combined : Vsr_Magnetic;
    const bool ok = modes ? Write_Search_Structure(phase, Vsr_Unit) : Write_Phases_VSR(phase, offset, Vsr_Unit, layout);
    // A failed write passes true here, which drops the new text and keeps the earlier snapshot.
    io::Close_Unit(Vsr_Unit, !ok);
}

// The propagation vectors of a magnetic phase's frame-file header (|Jbt| 1 or 5).
void Write_Frame_Vectors(Integer pattern, Integer phase)
{
    const Phase_Setup& p = Job().Phases;
    const Integer stored = std::clamp<Integer>(p.Nvk(phase), 0, N_EQ);
    // With "Y" half of the stored list is the negatives of the other half, so 4 stored vectors
    // give 2 to write.
    const Integer nk = halvane::text::Equal(p.Nvk_Negative(phase).value, "Y") ? stored / 2 : stored;
    const auto k = [&](Integer j, int c) { return p.Kvec(phase, j, c); };
    // The zero vector goes first because the frames of such a phase write the part along the cone
    // axis as their first Sk_j line. The stored vector therefore becomes number 2.
    if (std::abs(p.Jbt(phase)) == 5 && p.Irf(phase, pattern) == 0) {
        io::Write_Formatted(Snl_Unit, "(a,i3)", {"VECK ", nk + 1});
        io::Write_Formatted(Snl_Unit, "(a,i1,a)", {"Vk_", 1, "    0.00000  0.00000  0.00000"});
        io::Write_Formatted(Snl_Unit, "(a,i1,a,3f9.5)", {"Vk_", 2, " ", k(1, 1), k(1, 2), k(1, 3)});
        return;
    }
    io::Write_Formatted(Snl_Unit, "(a,i3)", {"VECK ", nk});
    for (Integer j = 1; j <= nk; ++j) io::Write_Formatted(Snl_Unit, "(a,i1,a,3f9.5)", {"Vk_", j, " ", k(j, 1), k(j, 2), k(j, 3)});
}

}  // namespace

// Takes the phases in turn: tables and checks, starting configuration, temperature loop, then the
// best configuration restored and listed. Parameter i, from 1 to nre, sits at index i - 1 of the
// local vectors but at number ILI(i) in the limits and VALX. Mixing the two orders would give one
// parameter the limits of another.
void Simulated_Annealing(Integer pattern, Integer nre)
{
    Job_Model& m = Job();
    Search_Settings& st = m.Search;
    Refined_Parameters& rp = m.Refined;
    // Keeps ncyc, the number of cycles that count, at 1 or more, as the averages and the
    // acceptance rate divide by it. With no temperatures to run there is no such division.
    if (st.NumTemps >= 1 && st.NumThCyc >= st.Nconfg)
        Error_Stop(io::Format("(a,i6,a,i6,a)", {" => Thermalisation cycles (NumThCyc =", st.NumThCyc,
                                                ") leave none of the", st.Nconfg, " Monte-Carlo cycles for the statistics"}),
                   true);
    // Seeded once per run, so a second searched phase goes on with the random stream where the
    // first left it.
    Set_Random_Seed(st.Seed_Random);
    std::string label = Cost_Label(m, pattern);
    const std::string code(m.Patterns.Data_File_Name(0).trimmed());
    for (auto [u, ext] : {std::pair{Anl_Unit, ".anl"}, std::pair{Cfg_Unit, ".cfg"}}) {
        io::Close_Unit(u);
        if (io::Open_Whole_File(u, code + ext) == 0) io::Write_Formatted(u, "(a)", {"! Simulated Anneling Run from Bremtok 2000"});
    }
    // The frame file of the whole run (Ls2 6).
    const bool frames = m.Patterns.Ls2(pattern) == 6;
    io::Close_Unit(Snl_Unit);
    bool snl = frames && io::Open_Whole_File(Snl_Unit, code + ".snl") == 0;
    Reset_Atom_Orbit_Labels();
    // The header marks last from call to call. Without this reset the frame file of a second run
    // would lack its operator headers.
    Reset_Search_Magnetic_Frames();
    const bool snapshots = m.Patterns.Ls2(pattern) == 4 || m.Patterns.Ls2(pattern) == 5;
    bool switch_stop = false;
    std::vector<Real> v(static_cast<std::size_t>(std::max<Integer>(nre, 0)));
    bool searched = false;
    const Integer nsolu = Kept_Solution_Count();
    // The headings have room for 46 names. The summary row has 5 real columns before the
    // parameters, which makes up the 51 of its format.
    const Integer M = std::min<Integer>(nre, 46);

    for (Integer ph = 1; ph <= m.Flags.Nph; ++ph) {
        if (m.Xtal.Phase_itypd(ph, pattern) == 2) label = "<R-factor(Flip)";
        if (st.Accept_Negative) label = "<Chi-squared>  ";
        const Integer irf = m.Phases.Irf(ph, pattern);
        if (irf != 4 && irf != -4) continue;
        const Integer offset = Phase_Atom_Offset(m, ph);
        const Integer nat = m.Phases.Nat(ph);
        const Phase_Slots slots = Phase_Slot_Range(pattern, ph);
        const Integer last = slots.last;

        std::vector<io::Out_Item> head{"! NT    Temp  <R-Factor>   %Accpt     <Step>     Cp   "};
        std::vector<io::Out_Item> cfg_head{"! NT    Temp   R-optimum"};
        // The items view their texts: the names live until the headings are written.
        std::vector<std::string> names;
        // Without the reserve a growing vector would move its strings, and the items already in
        // head and cfg_head would view memory that is gone.
        names.reserve(static_cast<std::size_t>(std::max<Integer>(M, 0)));
        for (Integer i = 1; i <= M; ++i) {
            names.push_back(rp.NAMPAR.allocated() ? rp.NAMPAR(rp.ILI(i)).str() : std::string());
            head.emplace_back(names.back());
            cfg_head.emplace_back(names.back());
        }
        if (io::Is_Unit_Open(Anl_Unit)) {
            io::Write_Formatted(Anl_Unit, "(a,a30)", {"! ", m.Phases.Phase_Name(ph).str()});
            io::Write_Formatted(Anl_Unit, "(a,46(2x,a8))", head);
        }
        if (io::Is_Unit_Open(Cfg_Unit)) io::Write_Formatted(Cfg_Unit, "(a,46(2x,a8))", cfg_head);
        const Integer jbt = m.Phases.Jbt(ph);
        bool crystal_frames = snl && (jbt == 0 || jbt == 4);
        bool magnetic_frames = snl && Magnetic_Kind(jbt);
        if (snl) {
            const auto& cell = m.Phases.Phase_Cell(ph);
            io::Write_Formatted(Snl_Unit, "(a)", {"   Bremtok Simulated Annealing for: " +
                                                      std::string(m.Flags.Title.trimmed())});
            // One frame is planned for each Monte-Carlo cycle, held at 9999 to fit the four-digit
            // field. A search that ends early writes fewer.
            io::Write_Formatted(Snl_Unit, "(a,i4)", {"NFRAMES ", std::min<Integer>(st.NumTemps * st.Nconfg, 9999)});
            io::Write_Formatted(Snl_Unit, "(a,6f12.7)", {"CELL ", cell.Cell_Lengths[0], cell.Cell_Lengths[1],
                                                         cell.Cell_Lengths[2], cell.Cell_Angles[0], cell.Cell_Angles[1],
                                                         cell.Cell_Angles[2]});
            io::Write_Formatted(Snl_Unit, "(a,a)", {"LATT ", m.Phases.Spg_Symbol(ph).str().substr(0, 1)});
            if (crystal_frames) io::Write_Formatted(Snl_Unit, "(a)", {"Crystal Structure "});
            if (std::abs(jbt) == 1 || std::abs(jbt) == 5) {
                io::Write_Formatted(Snl_Unit, "(a)", {"Magnetic Structure "});
                Write_Frame_Vectors(pattern, ph);
            }
        }
        const std::string title = " **** SIMULATED ANNEALING SEARCH FOR STARTING CONFIGURATION ****";
        Write_Message(" ");
        Write_Message(title);
        for (int u : {7, 8}) To_Unit(u, "(/,a,/)", {title});
        Write_Message(" ");

        // The tables cover all slots of the phase and not just the Num_Ref searched, since the
        // closing cost runs over the whole range.
        Precompute_Search_Tables(pattern, ph, offset, last, slots.lowest, Phase_Metric(pattern, ph));
        // Zero or too large a number means all reflections of the phase. The value is stored back
        // because the closing heading prints it.
        if (st.Num_Ref == 0 || st.Num_Ref > slots.count) st.Num_Ref = slots.count;
        // The search uses the top slots of the block: with last 1000 and Num_Ref 60 they are 941
        // to 1000.
        const Integer first = last - st.Num_Ref + 1;
        m.Flags.Cycle_Number = 0;
        const Real s_obs = Observed_Sum(pattern, ph, first, last);
        Refuse_Unsearchable_Phase(pattern, ph, s_obs);
        if (st.Accept_Negative && Chi2_Degrees_Of_Freedom(pattern, ph) <= 0)
            Error_Stop(io::Format("(a,i3,a)", {" => The reduced chi-square of phase", ph,
                                               " has no degrees of freedom: observations do not exceed the parameters"}),
                       true);
        // Clears the costs of an earlier phase, which would otherwise compete with the solutions
        // of this one.
        for (Integer j = 0; j < nsolu; ++j) st.Best_Costs[static_cast<std::size_t>(j)] = 9.9999e34f;
        searched = true;

        std::vector<Real> x(v.size()), c(v.size(), 2.0f), s1(v.size()), s2(v.size());
        std::vector<Integer> a(v.size());
        for (Integer i = 1; i <= nre; ++i) {
            const std::size_t q = static_cast<std::size_t>(i - 1);
            const Integer k = rp.ILI(i);
            // Steps start from DVX, except that under NAlgor 0 a parameter with VX of 0.01 or less
            // starts with its whole range. Limits of -0.5 and 0.5 give such a parameter a step of
            // 1.
            v[q] = st.NAlgor != 0 || rp.VX(i) > 0.01f ? rp.DVX(i) : rp.VLIM2(k) - rp.VLIM1(k);
        }
        // Starting configuration.
        if (st.InitConf == 1) {
            // The model already holds these values, so x just copies them and nothing is set.
            for (Integer i = 1; i <= nre; ++i) x[static_cast<std::size_t>(i - 1)] = Present_Value(m, pattern, ph, offset, nat, rp.ILI(i));
        } else {
            // The populations are made to share a total of 1. One number is drawn for each
            // parameter with VX above 0.01 and one more for the last domain, then all are divided
            // by their sum: 0.4, 0.6 and 1.0 become 0.2, 0.3 and 0.5.
            if (Magnetic_Domain_Type* d = Phase_Domain_Record(m, ph)) {
                std::vector<Integer> flagged;
                for (Integer i = 1; i <= nre; ++i)
                    if (rp.VX(i) > 0.01f) flagged.push_back(i);
                std::vector<Real> r;
                // The bound is inclusive for the sake of the extra draw, which reuses the limits
                // of the last flagged parameter. With none flagged, the single entry is 1 and goes
                // to the last domain.
                for (std::size_t q = 0; q <= flagged.size(); ++q) {
                    const Integer k = rp.ILI(flagged.empty() ? 1 : flagged[std::min(q, flagged.size() - 1)]);
                    r.push_back(flagged.empty() ? 1.0f : rp.VLIM1(k) + Search_Uniform() * (rp.VLIM2(k) - rp.VLIM1(k)));
                }
                Real sum = 0.0f;
                for (Real t : r) sum += t;
                if (sum > 0.0f)
                    for (Real& t : r) t /= sum;
                const Integer nd = std::clamp<Integer>(d->nd, 0, N_Domain_Max);
                for (std::size_t q = 0; q < flagged.size(); ++q) {
                    const Integer k = rp.ILI(flagged[q]);
                    x[static_cast<std::size_t>(flagged[q] - 1)] = r[q];
                    for (Integer j = 0; j < nd; ++j)
                        for (std::size_t s = 0; s < 2; ++s)
                            if (static_cast<Integer>(std::trunc(d->Domain_Number[static_cast<std::size_t>(j)][s])) == k)
                                d->Pop[static_cast<std::size_t>(j)][s] = r[q];
                }
                if (nd >= 1) d->Pop[static_cast<std::size_t>(nd - 1)][d->Chir ? 1 : 0] = r.back();
            }
            for (Integer i = 1; i <= nre; ++i) {
                const std::size_t q = static_cast<std::size_t>(i - 1);
                const Integer k = rp.ILI(i);
                // Parameters below the VX threshold are drawn evenly between their limits. The
                // others keep what the model holds, which includes the populations just set, and
                // Set_Value then carries either kind to all places tied to the parameter.
                if (rp.VX(i) < 0.01f) x[q] = rp.VLIM1(k) + Search_Uniform() * (rp.VLIM2(k) - rp.VLIM1(k));
                else x[q] = Present_Value(m, pattern, ph, offset, nat, k);
                Set_Value(m, pattern, ph, offset, nat, k, x[q]);
            }
        }
        Parameter_Locations loc;
        if (!Find_Parameter_Locations(pattern, ph, nat, offset, nre, loc))
            Error_Stop(" => The limits block cannot be searched: see the message above", true);

        // The counter rises before the cost of each new configuration is computed. The repeat made
        // for the plot leaves it alone.
        ++m.Flags.Cycle_Number;
        Real s_calc = 1.0f;
        Real C = Annealing_Cost(pattern, ph, offset, last, first, s_obs, false, &s_calc);
        // The calculated sum matters only when scales are fitted, and it is tested before the
        // first cost is kept or listed.
        if (st.Nscalef != 0) Refuse_Zero_Calculated_Sum(ph, s_calc);
        // C is the cost of the current configuration and may rise, as the Metropolis test allows.
        // B is the lowest cost met in this phase and can only fall.
        Real B = C;
        // Keeps the start as the first solution, so there is one to restore even if no move
        // improves on it.
        Insert_Solution(pattern, 1, 1, ph, offset, nat, C, false);
        Write_Message(io::Format("(a,f8.2)", {" => Initial configuration cost: ", C}));
        for (int u : {7, 8}) To_Unit(u, "(a,f8.2)", {" => Initial configuration cost: ", C});
        Write_Message(" => Initial configuration state vector: ");
        for (int u : {7, 8}) To_Unit(u, "(a)", {" => Initial configuration state vector: "});
        Blocks(x, {}, true);

        Integer trials = 0;
        Snapshot_Pace pace;
        // Divided once in advance because the loop multiplies before its first use. With T_ini 10
        // and Anneal 0.9 the temperatures are 10, 9, 8.1 and so on.
        Real T = st.Anneal != 0.0f ? st.T_ini / st.Anneal : st.T_ini;
        Move_Record record;
        for (Integer NT = 1; NT <= st.NumTemps; ++NT) {
            T *= st.Anneal;
            Integer N = 0, switches = 0;
            Real cost_sum = 0.0f, abs_sum = 0.0f, d_sum = 0.0f, d2_sum = 0.0f, last_dC = 0.0f;
            std::fill(s1.begin(), s1.end(), 0.0f);
            std::fill(s2.begin(), s2.end(), 0.0f);
            // Hands dC back because the heat-capacity sums need it, and lets the test draw from
            // the same source as the moves.
            auto metropolis = [&](Real trial, Real& dC) {
                dC = trial - C;
                return sa_run::Accepts(dC, T, Search_Uniform);
            };
            for (Integer mc = 1; mc <= st.Nconfg; ++mc) {
                Integer position = nre;
                for (Integer i = 1; i <= nre; ++i) {
                    const std::size_t q = static_cast<std::size_t>(i - 1);
                    const Integer k = rp.ILI(i);
                    Real xt = sa_run::Trial_Value(x[q], v[q], rp.VLIM1(k), rp.VLIM2(k), rp.JPOUT(i),
                                                  sa_run::Outside_Hard_Limits::Clamp, Search_Uniform);
                    Real d = xt - x[q];
                    bool reduced = false;
                    Shift_Search_Parameter(pattern, ph, i, position, loc, d, reduced, &record);
                    // The shift may have been cut on the way into the model, and xt must follow it
                    // or x would no longer match the value in use. From x = 0.30 with d cut to
                    // 0.02, xt becomes 0.32.
                    if (reduced) xt = x[q] + d;
                    ++m.Flags.Cycle_Number;
                    ++trials;
                    const Real Ct = Annealing_Cost(pattern, ph, offset, last, first, s_obs);
                    Real dC = 0.0f;
                    const bool accept = metropolis(Ct, dC);
                    last_dC = dC;
                    // A refused move is taken back from the record, so x, C and the model still
                    // describe the same configuration.
                    if (!accept) {
                        record.Undo();
                        continue;
                    }
                    // Once a move is accepted its saved values are dropped, so that a later Undo
                    // cannot reach back past it.
                    record.saved.clear();
                    C = Ct;
                    x[q] = xt;
                    if (Ct < B) {
                        B = Ct;
                        Insert_Solution(pattern, 1, trials, ph, offset, nat, Ct, false);
                    }
                    // The first NumThCyc cycles let the configuration settle at the new
                    // temperature. Their moves count in no average, though they can still give a
                    // new best. With Nconfg 100 and NumThCyc 20, cycles 21 to 100 count and ncyc
                    // is 80.
                    if (mc > st.NumThCyc) {
                        ++a[q];
                        ++N;
                        cost_sum += Ct;
                        abs_sum += std::abs(dC);
                        d_sum += dC;
                        d2_sum += dC * dC;
                    }
                }
                if (io::Is_Unit_Open(Cfg_Unit)) {
                    std::vector<io::Out_Item> row{NT, T, C};
                    for (Integer i = 1; i <= M; ++i) row.emplace_back(x[static_cast<std::size_t>(i - 1)]);
                    io::Write_Formatted(Cfg_Unit, "(i4,51f10.4)", row);
                }
                // A failed frame ends the frame file alone: the flags drop, neither writer is
                // called again and the search goes on.
                if ((crystal_frames && !Write_Atom_Orbits(ph, offset, Snl_Unit)) ||
                    (magnetic_frames && !Write_Search_Magnetic_Structure(ph, offset, Snl_Unit))) {
                    io::Close_Unit(Snl_Unit);
                    snl = crystal_frames = magnetic_frames = false;
                }
                // Replaced whole each time: at every cycle the renames cost more than the search.
                if (snapshots && pace.Due(Snapshot_Pace::Clock::now())) Write_Snapshot(ph, offset);
                // Summed once per cycle whether or not a move was accepted, since a Metropolis
                // average counts an unchanged configuration again each time.
                if (mc > st.NumThCyc)
                    for (std::size_t q = 0; q < x.size(); ++q) {
                        s1[q] += x[q];
                        s2[q] += x[q] * x[q];
                    }
                // Redraws the listed flags as 0 or 1 and judges each by the same Metropolis test
                // as the shifts. At most 12 entries are read, and numbers outside 1 to NBASIS are
                // passed over.
                if (st.Var_Real_Imag > 0 && !switch_stop) {
                    for (Integer n = 0; n < std::min<Integer>(st.Var_Real_Imag, 12); ++n) {
                        const Integer qn = st.Real_Imag_Switch[static_cast<std::size_t>(n)];
                        if (qn < 1 || qn > NBASIS) continue;
                        Integer& flag = m.Phases.Bas_Imag_Flag(qn, ph);
                        const Integer kept_flag = flag;
                        flag = Search_Uniform() >= 0.5f ? 1 : 0;
                        ++m.Flags.Cycle_Number;
                        ++trials;
                        const Real Ct = Annealing_Cost(pattern, ph, offset, last, first, s_obs);
                        Real dC = 0.0f;
                        if (!metropolis(Ct, dC)) {
                            // The move record covers parameter shifts alone, so a refused flag is
                            // put back by hand.
                            flag = kept_flag;
                            continue;
                        }
                        C = Ct;
                        if (Ct < B) {
                            B = Ct;
                            Insert_Solution(pattern, 1, trials, ph, offset, nat, Ct, false);
                        }
                        if (mc > st.NumThCyc) {
                            // Accepted switches add to N as well, because the cost means below
                            // divide by all accepted moves of both sorts.
                            ++switches;
                            ++N;
                            cost_sum += Ct;
                            abs_sum += std::abs(dC);
                            d_sum += dC;
                            d2_sum += dC * dC;
                        }
                    }
                }
            }
            const Integer ncyc = st.Nconfg - st.NumThCyc;
            const Real moves = static_cast<Real>(ncyc) * static_cast<Real>(std::max<Integer>(nre, 1));
            // With 80 counted cycles and 5 parameters there are 400 moves, so 100 accepted ones
            // give 25 percent. The count of parameters is taken as at least 1 to keep the divisor
            // above zero.
            const Real acc = 100.0f * static_cast<Real>(N) / moves;
            // Once the accepted switches fall under 5 percent of the moves, the flags stay fixed
            // from the next temperature on. Out of 400 moves, 19 switches make 4.75 percent and
            // end them.
            if (static_cast<Real>(switches) * 100.0f / moves < 5.0f) switch_stop = true;
            // When no move was accepted, the present cost and the last refused difference serve as
            // a sample of one. The means stay defined and Cp comes out as zero.
            if (N == 0) {
                N = 1;
                cost_sum = C;
                d_sum = last_dC;
                d2_sum = last_dC * last_dC;
                abs_sum = std::abs(last_dC);
            }
            const Real mean_c = cost_sum / static_cast<Real>(N);
            const Real mean_d = d_sum / static_cast<Real>(N);
            // The variance of the cost differences over T squared. A mean square of 5, a mean of 1
            // and T = 2 give (5 - 1) / 4 = 1.
            const Real cp = (d2_sum / static_cast<Real>(N) - mean_d * mean_d) / (T * T);
            const Real abs_rf = abs_sum / static_cast<Real>(N);
            std::vector<Real> avg(x.size()), spread(x.size());
            Real step_sum = 0.0f;
            for (Integer i = 1; i <= nre; ++i) {
                const std::size_t q = static_cast<std::size_t>(i - 1);
                avg[q] = s1[q] / static_cast<Real>(ncyc);
                // For a parameter that hardly moved, rounding can leave this difference just below
                // zero, and the absolute value keeps the square root real.
                spread[q] = std::sqrt(std::abs(s2[q] / static_cast<Real>(ncyc) - avg[q] * avg[q]));
                // VALX and SVALX take the averages and their spreads, while x stays at the current
                // configuration for the next temperature.
                rp.VALX(rp.ILI(i)) = avg[q];
                rp.SVALX(rp.ILI(i)) = spread[q];
                step_sum += v[q];
            }
            const Real mean_step = step_sum / static_cast<Real>(std::max<Integer>(nre, 1));
            const std::string line = io::Format("(a,i4,4(a,f8.4))", {" => NT:", NT, " Temp:", T, " (%Acc):", acc,
                                                                     "  <Step>:", mean_step, "  " + label + ":", mean_c});
            Write_Message(line);
            for (int u : {7, 8}) {
                To_Unit(u, "(/,a)", {line});
                To_Unit(u, "(a,f10.4,a,e14.5,a,i10)", {"   Abs|R-F|:", abs_rf, "     Cp:", cp,
                                                       "     Num-RF-Evaluations: ", trials});
                To_Unit(u, "(a)", {" => Average value of parameters, sigmas and steps:"});
            }
            Blocks(avg, {&spread, &v}, false);
            if (io::Is_Unit_Open(Anl_Unit)) {
                std::vector<io::Out_Item> row{NT, T, mean_c, acc, mean_step, cp};
                for (Integer i = 1; i <= M; ++i) row.emplace_back(avg[static_cast<std::size_t>(i - 1)]);
                io::Write_Formatted(Anl_Unit, "(i4,51f10.4)", row);
            }
            if (m.Patterns.Ls2(pattern) == 4) {
                Annealing_Cost(pattern, ph, offset, last, first, s_obs, true);
                // Update_Plot gets a copy, so whatever it does with its argument cannot change the
                // loop counter.
                Integer flag = NT;
                Update_Plot(flag);
            }
            if (acc <= st.Accept) break;
            if (st.NAlgor == 0 || st.NAlgor == 1) {
                if (st.Accept > mean_step) break;
                for (Integer i = 1; i <= nre; ++i) {
                    const std::size_t q = static_cast<std::size_t>(i - 1);
                    const Integer k = rp.ILI(i);
                    // Share of the counted cycles in which this parameter's move was accepted: 60
                    // out of 80 gives 0.75. Corana's rule widens steps that are accepted often and
                    // narrows those that seldom are, while other NAlgor values keep their steps
                    // constant.
                    const Real r = static_cast<Real>(a[q]) / static_cast<Real>(ncyc);
                    v[q] = sa_run::Corana_Step(v[q], c[q], r, rp.VLIM2(k) - rp.VLIM1(k));
                }
            }
            if (Magnetic_Domain_Type* d = Phase_Domain_Record(m, ph)) {
                const Integer nd = std::clamp<Integer>(d->nd, 0, N_Domain_Max);
                Real sum = 0.0f;
                for (Integer j = 0; j < nd; ++j) sum += d->Pop[static_cast<std::size_t>(j)][0] + d->Pop[static_cast<std::size_t>(j)][1];
                // Brings both columns of populations back to a total of 1, so 0.3 and 0.9 become
                // 0.25 and 0.75. A zero total leaves them as they are.
                if (sum > 0.0f)
                    for (Integer j = 0; j < nd; ++j)
                        for (std::size_t s = 0; s < 2; ++s) d->Pop[static_cast<std::size_t>(j)][s] /= sum;
            }
            // The counts start again so that the next step change rests on one temperature alone.
            std::fill(a.begin(), a.end(), 0);
        }

        // The viewer's file ends with the last cycle's configuration.
        if (snapshots && pace.Finish()) Write_Snapshot(ph, offset);
        // The best configuration over all reflections of the phase.
        Restore_Best_Solution(pattern, ph, offset, nat);
        ++m.Flags.Cycle_Number;
        // The cost over all slots needs an observed sum over all slots, and s_obs covers just
        // those searched. The stored sum is used when it is positive, otherwise it is added up
        // here.
        Real full_obs = m.Reflections.SumF2_Xtal(ph, pattern);
        if (full_obs <= 0.0f) full_obs = Observed_Sum(pattern, ph, slots.lowest, last);
        m.Phases.R_Bragg(ph, pattern) = Annealing_Cost(pattern, ph, offset, last, slots.lowest, full_obs);
        Write_Message(std::string(64, ' '));
        Write_Message_Value("BEST CONFIGURATIONS FOUND BY Simulated Annealing FOR PHASE:", ph, 0.0f, 1);
        for (int u : {7, 8})
            To_Unit(u, "(/,5x,a,i3,/)", {"BEST CONFIGURATIONS FOUND BY Simulated Annealing FOR PHASE:", ph});
        std::string h = " -> Configuration parameters (       reflections):";
        // The count fills six of the seven blanks after the bracket, which start at index 30. A
        // change to the heading must move this index with it.
        h.replace(30, 6, io::Format("(i6)", {st.Num_Ref}));
        Write_Message(h);
        for (int u : {7, 8}) To_Unit(u, "(a,/)", {h});
        const std::string trimmed(halvane::text::Trimmed(label));
        for (Integer j = 1; j <= nsolu; ++j) {
            const Real cost = st.Best_Costs[static_cast<std::size_t>(j - 1)];
            Write_Message("   ");
            Write_Message(io::Format("(a,i2,a,f8.3,a)", {" Sol#:", j, " " + trimmed + ": ", cost, " :: "}));
            for (int u : {8, 7}) To_Unit(u, "(/,a,i2,a,f8.3,a)", {" Sol#:", j, " " + trimmed + ": ", cost, " :: "});
            Blocks(Kept_Values(j), {}, true);
        }
        if (m.Phases.Jbt(ph) < 0) List_Moment_Fourier_Coefficients(pattern, ph, offset);
    }
    // Returns the steps the search ended with. If no phase was searched, v still holds zeros and
    // would wipe out the steps given.
    if (searched)
        for (Integer i = 1; i <= nre; ++i) rp.DVX(i) = v[static_cast<std::size_t>(i - 1)];
    io::Close_Unit(Anl_Unit);
    io::Close_Unit(Cfg_Unit);
    io::Close_Unit(Snl_Unit);
    if (searched && nsolu >= 1) Write_Solution_Files(pattern);
    const Integer ipr = m.Patterns.Ipr(pattern);
    if (searched && (ipr == -1 || ipr == -2)) {
        const std::string rule(92, '-');
        To_Unit(7, "(/,/,a)", {rule});
        To_Unit(7, "(a)", {"--- OBSERVED AND CALCULATED PROFILE FOR THE BEST CONFIGURATION USING SIMULATED ANNEALING ---"});
        To_Unit(7, "(a,/,/)", {rule});
        for (Integer i = 1; i <= st.Spr_N_Points; ++i) {
            const Spr_Point& q = st.Spr_Points(i);
            // Both curves are listed with the background added: a Ycal of 120 over a background of
            // 30 prints as 150.
            To_Unit(7, "(4f14.5)", {q.Ninth_Item, q.Yobs + q.Backg, q.Ycal + q.Backg, q.Backg});
        }
    }
}

}  // namespace bremtok::engine
