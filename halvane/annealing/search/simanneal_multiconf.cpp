// The multi-configuration annealing runs, with and without local optimisation: one temperature
// loop, the variant changing only the retirement rules and the final lines.
#include "halvane/annealing/search/simanneal_multiconf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "halvane/annealing/search/annealing_error.h"
#include "halvane/annealing/search/random_direction_search.h"
#include "halvane/annealing/search/run_support.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"

namespace halvane::annealing {

namespace {

constexpr std::string_view Title =
    " ---- MultiConfiguration Simulated Annealing to minimize General Cost Functions ----";

using Configurations = std::array<Slots, Max_Configurations>;
using Per_Conf = std::array<float, Max_Configurations>;

// The working data of one run.
struct Work {
    // The last accepted values of each configuration. mvs.State holds the trial and is set back
    // from here after a refused move.
    Configurations current{};
    Per_Conf current_cost{};
    // Set once and never cleared: a dead configuration gets no more moves, statistics or step
    // updates.
    std::array<bool, Max_Configurations> dead{};
    // Accepted moves per parameter, for the step update; accepted below is their total over one
    // configuration, for the acceptance and the average cost.
    std::array<std::array<int, Max_Parameters>, Max_Configurations> accepted_par{};
    std::array<int, Max_Configurations> accepted{};
    // The sum of the accepted costs, then their mean, and after a polish the cost of the polished
    // configuration.
    Per_Conf average{};
    Configurations mean{};   // sums of the values, then their means
    Configurations sigma{};  // sums of the squares, then the standard deviations
    // The sum of the average costs of three temperatures, turned into their mean at each fourth
    // one to see whether a configuration still changes.
    Per_Conf reference{};
    Per_Conf acceptance{};
    Per_Conf mean_step{};
    float best_cost = 0.0f;
    int best = 0;  // 0-based
    int evaluations = 0;
};

// Lines with number fields keep their blanks on the listing; plain texts lose them.
void Numbers_Line(int unit, const std::string& line) { run::Both(unit, line, true); }

// Runs the configurations one after another at each temperature, gathers the statistics of all the
// living ones, then retires and finally adapts steps. With local set, a configuration may be
// polished as it is retired.
void Multi_Run(Cost_Function cost_function, SimAnn_Conditions_Type& c, SimAnn_MultiState_Vector_Type& mvs, int unit,
               std::optional<std::string_view> log_name, std::optional<std::string_view> viewer_text, bool local)
{
    Check_SimAnn_Multi_State(c, mvs);
    if (SimAnn_Error) {
        run::Console(SimAnn_Error_Message.trimmed());
        return;
    }
    run::Seed(c.Seed);
    const int npar = mvs.NPAR, nconf = mvs.Nconf;
    const std::string cost_name(c.Cost_Name.trimmed());
    run::Annealing_Log log(log_name, unit, cost_name, mvs.Par_Name, npar);

    Slots range{};
    float mean_range = 0.0f;
    for (int i = 0; i < npar; ++i) {
        range[i] = mvs.High_Lim[i] - mvs.Low_Lim[i];
        mean_range += range[i] / static_cast<float>(npar);
    }
    // The stagnation rule applies only to configurations whose mean step is below this. Ranges of
    // 10 and 30 average 20, which gives a limit of 10 for algorithm 0 and 40 for the others.
    const float step_limit = c.Algorithm == 0 ? 0.5f * mean_range : 2.0f * mean_range;
    if (c.Algorithm == 0)
        for (int m = 0; m < nconf; ++m)
            for (int i = 0; i < npar; ++i) mvs.Step[m][i] = range[i];
    Slots factor;
    factor.fill(2.0f);

    std::vector<Work> work_storage(1);  // 80 x 30 tables: off the stack
    Work& w = work_storage.front();
    for (int m = 0; m < nconf; ++m)
        for (int i = 0; i < npar; ++i) {
            // In these cases each configuration takes the same value from Best_Conf, so with
            // Init_Config 1 they all start at one point and part only through their random moves.
            if (c.Init_Config == 1 || mvs.Code[i] != 1)
                mvs.State[m][i] = mvs.Best_Conf[i];
            else
                mvs.State[m][i] = mvs.Low_Lim[i] + run::Draw() * range[i];
            w.current[m][i] = mvs.State[m][i];
        }
    for (int m = 0; m < nconf; ++m) cost_function(w.current[m], w.current_cost[m]);
    // The strict comparison leaves the lowest index as best when costs are equal.
    for (int m = 1; m < nconf; ++m)
        if (w.current_cost[m] < w.current_cost[w.best]) w.best = m;
    mvs.Best_Conf = w.current[w.best];
    w.best_cost = w.current_cost[w.best];

    // The start.
    run::Start_Report(unit, Title, cost_name);
    for (int m = 0; m < nconf; ++m)
        Numbers_Line(unit, io::Format("(a,i2,a,g12.5)", {" => Initial configuration cost(", m + 1, "): ", w.current_cost[m]}));
    run::Both(unit, " => Initial Best configuration state vector: ");
    for (int i = 0; i < npar; ++i) {
        const std::string line = io::Format("(i6,a,f16.5)", {i + 1, mvs.Par_Name[i], mvs.Best_Conf[i]});
        run::Listing(unit, line, true);
        run::Console(line);
    }

    // A polished configuration that beats the best one takes its place (equal is not enough).
    auto best_after_polish = [&](int m) {
        // Reads the mean and average tables as polish leaves them, so it has to run after polish.
        if (!(w.best_cost > w.average[m])) return;
        run::Both(unit, " => It becomes the best configuration for the moment!");
        w.best_cost = w.average[m];
        mvs.Best_Conf = w.mean[m];
        // The spread goes along with the configuration, because the sigma table is cleared at the
        // next temperature.
        mvs.Sigma = w.sigma[m];
        w.best = m;
        if (viewer_text) Write_Viewer_File(*viewer_text, mvs.Best_Conf, w.best_cost);
    };
    // Works in place: afterwards mean[m] is the polished configuration, no longer an average, and
    // average[m] is its cost. The search evaluates its starting point itself, so the cost passed
    // in does not matter.
    auto polish = [&](int m) {
        Random_Direction_Search(cost_function, npar, w.mean[m], w.average[m], mvs.Low_Lim, mvs.High_Lim, mvs.BCond, mvs.Code);
    };

    const int counted = c.Num_MC_Cycles - c.Num_Therm;
    const std::string cost_label = "  <" + cost_name + ">:";
    // Divided beforehand because the loop multiplies at its top, also the first time: 100 with a
    // factor of 0.9 starts as 111.1 and becomes 100 again, up to rounding.
    float temperature = c.Initial_Temperature / c.Anneal_Factor;
    for (int nt = 1; nt <= c.Num_Temps; ++nt) {
        w.accepted.fill(0);
        // Cleared for dead configurations too, whose rows then stay zero. What must outlast a
        // temperature is copied to mvs first.
        w.average.fill(0.0f);
        for (Slots& s : w.mean) s.fill(0.0f);
        for (Slots& s : w.sigma) s.fill(0.0f);
        temperature *= c.Anneal_Factor;
        const std::string head = io::Format("(a,f9.5,a,i5,a,i8)", {"  => New Temp:", temperature, "  NT: ", nt,
                                                                  "       Number of function evaluations:", w.evaluations});
        run::Console(head);
        run::Listing(unit, "");
        run::Listing(unit, head, true);

        for (int m = 0; m < nconf; ++m) {
            // A dead configuration costs no evaluations; its State keeps the values it had when it
            // was retired.
            if (w.dead[m]) continue;
            Slots& state = mvs.State[m];
            Slots& current = w.current[m];
            for (int k = 1; k <= c.Num_MC_Cycles; ++k) {
                for (int i = 0; i < npar; ++i) {
                    if (mvs.Code[i] == 0) continue;
                    state[i] = run::Trial_Value(current[i], mvs.Step[m][i], mvs.Low_Lim[i], mvs.High_Lim[i], mvs.BCond[i],
                                                run::Outside_Hard_Limits::Redraw, run::Draw);
                    float trial_cost = 0.0f;
                    cost_function(state, trial_cost);
                    ++w.evaluations;
                    if (!run::Accepts(trial_cost - w.current_cost[m], temperature, run::Draw)) {
                        // Restores the accepted value, so that the next parameter's trial differs
                        // from current in one place only.
                        state[i] = current[i];
                        continue;
                    }
                    w.current_cost[m] = trial_cost;
                    current[i] = state[i];
                    // The best is shared by all configurations and is also updated during
                    // thermalisation, which is kept out of the averages only.
                    if (trial_cost < w.best_cost) {
                        w.best_cost = trial_cost;
                        w.best = m;
                        mvs.Best_Conf = current;
                        if (viewer_text) Write_Viewer_File(*viewer_text, mvs.Best_Conf, w.best_cost);
                    }
                    if (k > c.Num_Therm) {
                        w.average[m] += trial_cost;
                        ++w.accepted_par[m][i];
                        ++w.accepted[m];
                    }
                }
                // One sample per counted cycle, whether or not a move was accepted, so the sums
                // are later divided by counted.
                if (k > c.Num_Therm)
                    for (int i = 0; i < npar; ++i) {
                        w.mean[m][i] += current[i];
                        w.sigma[m][i] += current[i] * current[i];
                    }
            }
        }
        // Taken for every configuration; a polish further down overwrites its entry with the
        // polished cost.
        for (int m = 0; m < nconf; ++m) mvs.Cost[m] = w.current_cost[m];
        const bool fourth = nt % 4 == 0;
        // Three averages have been added since the last reset: 5.0, 5.2 and 5.1 give a reference
        // of 5.1 at the fourth temperature.
        if (fourth)
            for (float& r : w.reference) r /= 3.0f;

        // Statistics of every living configuration before any is retired.
        for (int m = 0; m < nconf; ++m) {
            if (w.dead[m]) continue;
            // Stands in for the missing sample: the average becomes the current cost, and the
            // acceptance shows one move instead of dividing by zero.
            if (w.accepted[m] == 0) {
                w.accepted[m] = 1;
                w.average[m] = w.current_cost[m];
            } else {
                w.average[m] /= static_cast<float>(w.accepted[m]);
            }
            w.acceptance[m] = 100.0f * static_cast<float>(w.accepted[m]) / (static_cast<float>(npar) * static_cast<float>(counted));
            for (int i = 0; i < npar; ++i) {
                w.mean[m][i] /= static_cast<float>(counted);
                // Needs the finished mean. The absolute value catches a slightly negative
                // difference due to rounding when a parameter hardly moved.
                w.sigma[m][i] =
                    std::sqrt(std::abs(w.sigma[m][i] / static_cast<float>(counted) - w.mean[m][i] * w.mean[m][i]));
            }
            float steps = 0.0f;
            for (float s : mvs.Step[m]) steps += s;
            w.mean_step[m] = steps / static_cast<float>(npar);
        }

        // A separate loop, because the comparison of pairs below reads the finished means and
        // sigmas of later configurations.
        for (int m = 0; m < nconf; ++m) {
            if (w.dead[m]) continue;
            // Copied while the best configuration is alive, since the working table is cleared at
            // each temperature and the final lines may come much later.
            if (local && m == w.best) mvs.Sigma = w.sigma[m];
            Numbers_Line(unit, io::Format("(a,i4,a,f8.3,a,i2,a,f8.3,a,g14.7,a,g14.7)",
                                          {"     Conf:", m + 1, "  (%Acc):", w.acceptance[m], "  <Step(", m + 1, ")>:",
                                           w.mean_step[m], cost_label, w.average[m], "  -> Current Cost:",
                                           w.current_cost[m]}));
            run::Listing(unit, io::Format("(a,i10)", {"     Num-Cost-Evaluations: ", w.evaluations}), true);
            // Accept is a percentage; reaching it exactly also retires the configuration.
            if (c.Accept >= w.acceptance[m]) {
                w.dead[m] = true;
                Numbers_Line(unit, io::Format("(a,i3,a)", {" => Configuration #", m + 1, " converged => dead in the algorithm!"}));
            }
            // Runs even on a configuration the acceptance rule has just retired.
            if (fourth && std::abs(w.reference[m] - w.average[m]) < 0.2f && step_limit > w.mean_step[m]) {
                w.dead[m] = true;
                if (!local) {
                    Numbers_Line(unit, io::Format("(a,i3,a)", {" => Configuration #", m + 1,
                                                               " do not change anymore => dead in the algorithm!"}));
                } else {
                    polish(m);
                    // The polished values replace the last trial state, and the cost is stored in
                    // all three places so that the report, mvs and the working data agree.
                    mvs.State[m] = w.mean[m];
                    mvs.Cost[m] = w.current_cost[m] = w.average[m];
                    Numbers_Line(unit, io::Format("(a,i3,a,f8.2)",
                                                  {" => Configuration #", m + 1,
                                                   " do not change anymore => dead in the algorithm after local optimization! Final cost: ",
                                                   w.average[m]}));
                    best_after_polish(m);
                }
            }
            // Compares m with the later ones only, so of two equal configurations the lower index
            // stays. This holds even if m has just been retired, and a polished m is compared by
            // its polished values.
            for (int n = m + 1; n < nconf; ++n) {
                if (w.dead[n]) continue;
                float d = 0.0f, s = 0.0f;
                for (int i = 0; i < npar; ++i) {
                    d += std::abs(w.mean[m][i] - w.mean[n][i]);
                    s += w.sigma[m][i] + w.sigma[n][i];
                }
                // Half the summed sigmas is the spread the pair allows, capped at 0.2. Mean
                // differences of 0.01 and 0.02 give d = 0.03; with all four sigmas 0.05, s is 0.1
                // and n is retired. Without any spread s is 0 and n stays.
                s *= 0.5f;
                if (std::min(0.2f, s) > d) {
                    w.dead[n] = true;
                    Numbers_Line(unit, io::Format("(a,i3,a,i3)", {" => Configuration #", n + 1,
                                                                  " dead, because it is equal to Configuration #", m + 1}));
                }
            }
            // The test of dead keeps a configuration that was polished or retired above from being
            // polished here.
            if (local && c.Threshold > w.average[m] && !w.dead[m]) {
                Numbers_Line(unit, io::Format("(a,i3,a,f8.2)", {" => Local Optimization of Configuration #", m + 1,
                                                                "   Average Cost: ", w.average[m]}));
                // The average cost belongs to the walk, not to one point. When the current
                // configuration is cheaper than it, the polish starts there; otherwise it starts
                // from the mean values.
                if (w.average[m] > w.current_cost[m]) {
                    w.average[m] = w.current_cost[m];
                    w.mean[m] = w.current[m];
                }
                polish(m);
                w.dead[m] = true;
                Numbers_Line(unit, io::Format("(a,i3,a,f8.2)",
                                              {" => Configuration #", m + 1,
                                               " dead, because it has been locally optimized (cost < Threshold). Final cost: ",
                                               w.average[m]}));
                mvs.State[m] = w.mean[m];
                mvs.Cost[m] = w.current_cost[m] = w.average[m];
                // Follows the bookkeeping above, which is needed whether or not this configuration
                // becomes the best.
                best_after_polish(m);
            }
        }

        if (log_name) {
            std::vector<io::Out_Item> row{nt, temperature, w.best_cost};
            for (int i = 0; i < npar; ++i) row.emplace_back(mvs.Best_Conf[i]);
            // More than 29 parameters go on to further lines.
            log.Append("(i4,31f10.4:/(4x,31f10.4))", row);
        }
        // Entries past nconf are never marked dead, so the search must stop at nconf or the run
        // would not see that all have been retired.
        if (std::none_of(w.dead.begin(), w.dead.begin() + nconf, [](bool d) { return !d; })) {
            run::Both(unit, " => Convergence reached, look the list of configurations");
            break;
        }
        // Other algorithms keep constant steps and go on until all configurations are dead or the
        // temperatures run out.
        if (c.Algorithm == 0 || c.Algorithm == 1) {
            for (int m = 0; m < nconf; ++m) {
                if (w.dead[m]) continue;
                bool converged = true;
                // Converged means that each step is within Accept percent of its mean: Accept 2
                // and a mean of 50 allow up to 1.
                for (int i = 0; i < npar && converged; ++i)
                    converged = mvs.Step[m][i] <= std::abs(c.Accept / 100.0f * w.mean[m][i]);
                if (converged) break;  // neither m nor any later configuration is adjusted
                // The ratio is taken per parameter, with one trial per counted cycle. A fixed
                // parameter has ratio 0, so its step shrinks by a factor of 3 each time.
                for (int i = 0; i < npar; ++i)
                    mvs.Step[m][i] = run::Corana_Step(mvs.Step[m][i], factor[i],
                                                      static_cast<float>(w.accepted_par[m][i]) / static_cast<float>(counted),
                                                      range[i]);
            }
        }
        // Only now, after the step update has read the counts; the next ratios must cover one
        // temperature.
        for (auto& a : w.accepted_par) a.fill(0);
        // A fourth temperature starts a new sum and its own average is left out, so temperatures 1
        // to 3 are compared with 4, and 5 to 7 with 8.
        for (int m = 0; m < nconf; ++m) w.reference[m] = fourth ? 0.0f : w.reference[m] + w.average[m];
    }

    // The end.
    cost_function(mvs.Best_Conf, w.best_cost);
    run::Best_Title(unit);
    const std::string cost_line =
        local ? io::Format("(a,f16.4,a,i2)", {" -> Best Solution Cost (before eventual local optimization) = ",
                                              w.best_cost, " :: from configuration: ", w.best + 1})
              : io::Format("(a,f16.4,a)", {" -> Best Solution Cost (before eventual local optimization)= ", w.best_cost,
                                           " :: "});
    run::Console(cost_line);
    run::Listing(unit, "");
    run::Listing(unit, cost_line, true);
    run::Console(" -> Configuration parameters :");
    run::Listing(unit, " -> Configuration parameters :");
    run::Listing(unit, "");
    for (int i = 0; i < npar; ++i) {
        // The local variant shows the spread saved with the best configuration; the other reads
        // the working table as the last temperature left it.
        const float spread = local ? mvs.Sigma[i] : w.sigma[w.best][i];
        const std::string line = io::Format("(i6,a,2f16.5)", {i + 1, "  " + mvs.Par_Name[i].str(), mvs.Best_Conf[i], spread});
        run::Listing(unit, line, true);
        run::Console(line);
    }
}

}  // namespace

// Retires configurations on low acceptance, stagnation or equality, and never polishes one;
// Threshold is not consulted.
void SimAnneal_MultiConf(Cost_Function cost_function, SimAnn_Conditions_Type& c, SimAnn_MultiState_Vector_Type& mvs,
                         int unit, std::optional<std::string_view> log_name, std::optional<std::string_view> viewer_text)
{
    Multi_Run(cost_function, c, mvs, unit, log_name, viewer_text, false);
}

// Adds two polishes to the same loop: of a configuration that stagnates, and of a living one whose
// average cost is below Threshold.
void SimAnneal_MultiConf_LocalOpt(Cost_Function cost_function, SimAnn_Conditions_Type& c,
                                  SimAnn_MultiState_Vector_Type& mvs, int unit,
                                  std::optional<std::string_view> log_name, std::optional<std::string_view> viewer_text)
{
    Multi_Run(cost_function, c, mvs, unit, log_name, viewer_text, true);
}

}  // namespace halvane::annealing
