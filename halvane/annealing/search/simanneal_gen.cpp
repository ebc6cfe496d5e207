// The single-configuration annealing run.
#include "halvane/annealing/search/simanneal_gen.h"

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

constexpr std::string_view Banner = " ---- Simulated Annealing to minimize General Cost Functions ----";

// Sums over the accepted moves of the counted cycles of one temperature.
struct Step_Sums {
    // These start from zero at each temperature. The signed change and its square give the
    // variance behind Cp, the absolute change the printed mean change.
    int accepted = 0;
    float abs_change = 0.0f, cost = 0.0f, change = 0.0f, change2 = 0.0f;
};

}  // namespace

void Simanneal_Gen(Cost_Function cost_function, SimAnn_Conditions_Type& c, SimAnn_State_Vector_Type& vs, int unit,
                   std::optional<std::string_view> log_name, std::optional<std::string_view> viewer_text)
{
    // The check may repair c and vs, so sizes, limits and the seed are read only after it.
    Check_SimAnn_State(c, vs);
    if (SimAnn_Error) {
        run::Console(SimAnn_Error_Message.trimmed());
        return;
    }
    run::Seed(c.Seed);
    const int npar = vs.NPAR;
    const std::string cost_name(c.Cost_Name.trimmed());
    run::Annealing_Log log(log_name, unit, cost_name, vs.Par_Name, npar);

    // Algorithm 0 ignores the caller's steps and starts with the full range of each parameter.
    if (c.Algorithm == 0)
        for (int k = 0; k < npar; ++k) vs.Step[k] = vs.High_Lim[k] - vs.Low_Lim[k];
    Slots factor;
    factor.fill(2.0f);
    // With Init_Config 1 the run continues from Best_Conf. Otherwise parameters with code 1 start
    // at a random point between their limits and the others keep their Best_Conf value.
    if (c.Init_Config == 1) {
        for (int k = 0; k < npar; ++k) vs.State[k] = vs.Best_Conf[k];
    } else {
        for (int k = 0; k < npar; ++k)
            vs.State[k] = vs.Code[k] == 1 ? vs.Low_Lim[k] + run::Draw() * (vs.High_Lim[k] - vs.Low_Lim[k]) : vs.Best_Conf[k];
    }
    // current is the last accepted configuration, while vs.State doubles as the trial. Between
    // moves the two are equal; during a move they differ in parameter k at most.
    Slots current = vs.State;
    float current_cost = 0.0f;
    cost_function(current, current_cost);
    float best_cost = current_cost;
    vs.Best_Conf = current;
    vs.Cost = current_cost;

    // The start.
    run::Start_Report(unit, Banner, cost_name);
    run::Both(unit, io::Format("(a,g16.6)", {" => Initial configuration cost: ", current_cost}));
    run::Both(unit, " => Initial configuration state vector: ");
    for (int i = 1; i <= npar; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const std::string line = io::Format("(i6,a,f16.5)", {i, vs.Par_Name[k], vs.State[k]});
        run::Listing(unit, line);
        run::Console(line);
    }

    // Only cycles after the thermalisation enter the averages. This number divides them, so
    // Num_MC_Cycles has to exceed Num_Therm.
    const int counted = c.Num_MC_Cycles - c.Num_Therm;
    // Fixed parameters count here although they never move: with one of four fixed, the acceptance
    // cannot exceed 75 %.
    const float moves = static_cast<float>(npar) * static_cast<float>(counted);
    std::array<int, Max_Parameters> accepted{};
    Slots mean{}, sigma{};
    float temperature = c.Initial_Temperature;
    float last_change = 0.0f;
    int evaluations = 0;
    const std::string step_format = "(a,i4,2(a,f8.3),a,f10.5,a,g14.7)";
    const std::string cost_label = "  <" + cost_name + ">:";

    for (int nt = 1; nt <= c.Num_Temps; ++nt) {
        // The first temperature is the initial one unchanged; from 100 with a factor of 0.9 the
        // second is 90.
        if (nt > 1) temperature *= c.Anneal_Factor;
        mean.fill(0.0f);
        sigma.fill(0.0f);
        Step_Sums sums;
        for (int m = 1; m <= c.Num_MC_Cycles; ++m) {
            for (int k = 0; k < npar; ++k) {
                // A fixed parameter costs neither a draw nor an evaluation.
                if (vs.Code[k] == 0) continue;
                vs.State[k] = run::Trial_Value(current[k], vs.Step[k], vs.Low_Lim[k], vs.High_Lim[k], vs.BCond[k],
                                               run::Outside_Hard_Limits::Redraw, run::Draw);
                float trial_cost = 0.0f;
                cost_function(vs.State, trial_cost);
                ++evaluations;
                // The change is measured from the last accepted cost, not from the best one, so
                // the walk can climb out of a local minimum.
                const float d = trial_cost - current_cost;
                last_change = d;
                if (!run::Accepts(d, temperature, run::Draw)) {
                    // Puts the old value back, so that the next parameter is tried from the
                    // accepted configuration.
                    vs.State[k] = current[k];
                    continue;
                }
                current_cost = trial_cost;
                // Must precede the test for a new best, which copies current as a whole.
                current[k] = vs.State[k];
                // Thermalisation cycles are left out of the statistics only.
                if (trial_cost < best_cost) {
                    best_cost = trial_cost;
                    vs.Best_Conf = current;
                    vs.Cost = trial_cost;
                    if (viewer_text) Write_Viewer_File(*viewer_text, vs.Best_Conf, best_cost);
                }
                // The cost sums take accepted moves only, and are later divided by their number.
                if (m > c.Num_Therm) {
                    ++sums.accepted;
                    ++accepted[k];
                    sums.abs_change += std::abs(d);
                    sums.cost += trial_cost;
                    sums.change += d;
                    sums.change2 += d * d;
                }
            }
            // The parameter sums take one sample per counted cycle, whether or not a move was
            // accepted in it, hence the divisor counted further down.
            if (m > c.Num_Therm)
                for (int k = 0; k < npar; ++k) {
                    mean[k] += current[k];
                    sigma[k] += current[k] * current[k];
                }
        }

        // A temperature without an accepted move counts its last move as the one sample.
        if (sums.accepted == 0) sums = {1, std::abs(last_change), current_cost, last_change, last_change * last_change};
        // At least 1 after the substitution above, so the divisions below are defined. With 5
        // parameters and 20 counted cycles, a temperature without an accepted move therefore shows
        // 1 %, not 0.
        const float n = static_cast<float>(sums.accepted);
        const float acceptance = 100.0f * n / moves;
        const float mean_cost = sums.cost / n;
        const float mean_change = sums.abs_change / n;
        // The variance of the accepted cost changes over the squared temperature: changes of +1
        // and -1 at T = 2 give 1 / 4 = 0.25.
        const float cp = (sums.change2 / n - (sums.change / n) * (sums.change / n)) / (temperature * temperature);
        for (int k = 0; k < npar; ++k) {
            mean[k] /= static_cast<float>(counted);
            // Uses the mean finished on the line before. Rounding can make the difference slightly
            // negative when a parameter hardly moved, hence the absolute value under the root.
            sigma[k] = std::sqrt(std::abs(sigma[k] / static_cast<float>(counted) - mean[k] * mean[k]));
        }
        float step_sum = 0.0f;
        for (float s : vs.Step) step_sum += s;
        const float mean_step = step_sum / static_cast<float>(npar);

        const std::string line = io::Format(step_format, {" => NT:", nt, " Temp:", temperature, " (%Acc):", acceptance,
                                                          "  <Step>:", mean_step, cost_label, mean_cost});
        run::Console(line);
        run::Listing(unit, "");
        run::Listing(unit, line);
        run::Listing(unit, io::Format("(a,g14.7,a,g14.7,a,i10)", {"    Cost-val:", mean_change, "     Cp:", cp,
                                                                 "     Num-Cost-Evaluations: ", evaluations}));
        run::Listing(unit, " => Average value of parameters, sigmas and steps:");
        for (int i = 1; i <= npar; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - 1);
            run::Listing(unit, io::Format("(i6,a,3f16.5)", {i, vs.Par_Name[k], mean[k], sigma[k], vs.Step[k]}));
        }
        std::vector<io::Out_Item> row{nt, temperature, mean_cost, acceptance, mean_step, cp};
        // Five values precede the means, so 26 of them fill the 31 number fields of the format;
        // this also matches the names in the log's header.
        for (int k = 0; k < std::min(npar, 26); ++k) row.emplace_back(mean[k]);
        log.Append("(i4,31f10.4)", row);

        // The stop rules, in this order.
        if (c.Threshold > mean_cost) {
            run::Both(unit, io::Format("(a,f8.2,a,f8.2)", {" => Local Optimization of the best configuration because <Cost> = ",
                                                           mean_cost, " is less than threshold ", c.Threshold}));
            // Polishes Best_Conf in place and sets best_cost to its cost. The rule looks at the
            // mean cost of this temperature, but the search starts from the best configuration of
            // the whole run.
            Random_Direction_Search(cost_function, npar, vs.Best_Conf, best_cost, vs.Low_Lim, vs.High_Lim, vs.BCond, vs.Code);
            run::Both(unit, io::Format("(a,f8.2)", {" => Final configuration locally optimized. Final cost: ", best_cost}));
            // State and the costs must follow the polished values, since the loop ends here and no
            // later move would bring them into line.
            vs.State = vs.Best_Conf;
            current_cost = best_cost;
            vs.Cost = best_cost;
            if (viewer_text) Write_Viewer_File(*viewer_text, vs.Best_Conf, best_cost);
            break;
        }
        // Accept is a percentage. Leaving here skips the step update, so Step keeps the values
        // this temperature used.
        if (acceptance - c.Accept <= 0.0f) break;
        // Other algorithms keep constant steps and skip this convergence test as well.
        if (c.Algorithm == 0 || c.Algorithm == 1) {
            bool converged = true;
            // Each step must be within Accept percent of its parameter's mean: Accept 2 and a mean
            // of 50 allow a step up to 1. One larger step is enough to go on.
            for (int k = 0; k < npar && converged; ++k) converged = vs.Step[k] <= std::abs(mean[k] * c.Accept * 0.01f);
            if (converged) break;
            // Each varied parameter is tried once per cycle, so accepted over counted is its own
            // ratio: 18 of 20 gives 0.9 and, with factor 2, a step 2.5 times as long, up to the
            // range.
            for (int k = 0; k < npar; ++k)
                vs.Step[k] = run::Corana_Step(vs.Step[k], factor[k], static_cast<float>(accepted[k]) / static_cast<float>(counted),
                                              vs.High_Lim[k] - vs.Low_Lim[k]);
        }
        // Cleared only after the step update has read it, so that each ratio covers a single
        // temperature.
        accepted.fill(0);
    }

    // The end.
    float final_cost = 0.0f;
    // Evaluating the best configuration last also leaves a model kept by the cost routine at the
    // best values instead of at a refused trial.
    cost_function(vs.Best_Conf, final_cost);
    run::Best_Title(unit);
    const std::string cost_line =
        io::Format("(a,f16.4,a)", {" -> Best Solution Cost (before eventual local optimization)=", final_cost, " :: "});
    run::Console(cost_line);
    run::Listing(unit, "");
    run::Listing(unit, cost_line);
    run::Both(unit, " -> Configuration parameters :");
    run::Listing(unit, "");
    for (int i = 1; i <= npar; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        // The sigmas are those of the last temperature run; a local optimisation does not change
        // them.
        const std::string line = io::Format("(i6,a,2f16.5)", {i, "  " + vs.Par_Name[k].str(), vs.Best_Conf[k], sigma[k]});
        run::Listing(unit, line);
        run::Console(line);
    }
}

}  // namespace halvane::annealing
