// Fuzz target: the SIM_ANN block reader over the lines of a general input file, the listing of
// what it read and, when the conditions are small enough to run quickly, the checks and a
// short annealing run of a two-parameter bowl under them (one configuration, or several with
// and without local optimisation). Input: the lines of the file.
//
// Damage table: the annealing conditions (SIM_ANN block)
//   table: optimiser_cost_lines
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/annealing/search/annealing_error.h"
#include "halvane/annealing/search/conditions.h"
#include "halvane/annealing/search/simanneal_gen.h"
#include "halvane/annealing/search/simanneal_multiconf.h"
#include "halvane/annealing/search/state_vectors.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/structure/file_lines.h"

namespace sa = halvane::annealing;

namespace {

// Reads annealing conditions from the input, checks how a refusal is reported, lists an accepted
// record and, if it is cheap enough, anneals a small bowl under it. One configuration goes through
// the single-state annealer; more go through the multi-configuration one twice, without and then
// with local optimisation. Each step depends on the shared SimAnn_Error flag, which is cleared
// before reading and tested after each run. After a run without error, the best and current states
// must respect the hard limits.
constexpr int Listing_Unit = 21;

// The minimum is 0 at (0, 0.5); the starting values 0.25 and -0.25 cost 0.0625 + 2 * 0.5625 =
// 1.1875.
void Bowl(std::span<const float> v, float& cost) { cost = v[0] * v[0] + 2.0f * (v[1] - 0.5f) * (v[1] - 0.5f); }

template <class Record>
void Check_Within_Limits(const Record& r, std::span<const float> values)
{
    // Only parameters with BCond 0 are held to their limits, and a NaN passes. With the codes 0
    // and 1 used below, that means the first parameter alone.
    for (int k = 0; k < r.NPAR; ++k)
        bremtok_fuzz::Check(r.BCond[k] != 0 || std::isnan(values[k]) ||
                                (values[k] >= r.Low_Lim[k] && values[k] <= r.High_Lim[k]),
                            "a hard-limited value left its limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    halvane::structure_files::File_Lines_Type file;
    for (std::string_view line : bremtok_fuzz::Lines(input))
        file.Lines.push_back(halvane::text::Pad(line, halvane::structure_files::File_Line_Length));
    file.Num_Lines = static_cast<std::int32_t>(file.Lines.size());

    // The flag outlives a call, so an error left by the previous input would make this one look
    // refused.
    sa::SimAnn_Error = false;
    sa::SimAnn_Conditions_Type c;
    sa::Read_SimAnn_Conditions(file, c);
    bremtok_fuzz::Check(c.Cost_Name.str().size() == 60, "the cost name lost its length");
    if (sa::SimAnn_Error) {
        // Text without SIM_ANN may be refused only with the message that there are no conditions;
        // any other error would mean that unrelated lines were parsed as a block.
        bremtok_fuzz::Check(input.find("SIM_ANN") != std::string_view::npos ||
                                sa::SimAnn_Error_Message.trimmed() == " => No Simulated Annealing conditions in input file",
                            "a file without a head line read as a block");
        return 0;
    }
    bremtok_fuzz::Written_Bytes(Listing_Unit, [&](int unit) { sa::List_SimAnn_Conditions(unit, c); });

    // Only conditions that run in a moment are run.
    const double nconf = c.Num_Conf <= 1 ? 1.0 : c.Num_Conf;
    // Taken in double so that large counts can't overflow an integer. 10 temperatures, 50 cycles
    // and 4 configurations make 2000 and run; 10 configurations make 5000 and don't. Zero or
    // negative cycles count as 0 and so still reach the annealer's own checks.
    const double work = double(std::max(c.Num_Temps, 1)) * std::max(c.Num_MC_Cycles, 0) * nconf;
    if (c.Num_Conf > sa::Max_Configurations || work > 4000) return 0;

    const std::vector<std::int32_t> bcond{0, 1};
    const std::vector<std::array<float, 3>> bounds{{-1.0f, 1.0f, 0.5f}, {-1.0f, 1.0f, 0.5f}};
    const std::vector<std::string> names{"x", ""};
    const std::vector<float> values{0.25f, -0.25f};
    bremtok_fuzz::Written_Bytes(halvane::io::Console_Out, [&](int) {
        bremtok_fuzz::Written_Bytes(Listing_Unit, [&](int unit) {
            if (c.Num_Conf <= 1) {
                sa::SimAnn_State_Vector_Type vs;
                sa::Setup_SimAnn_State(2, bcond, bounds, names, values, vs);
                sa::Simanneal_Gen(Bowl, c, vs, unit);
                // This leaves only the inner lambda: conditions the annealer refuses are a valid
                // outcome, and no state is checked after them.
                if (sa::SimAnn_Error) return;
                bremtok_fuzz::Check(c.Num_Therm < c.Num_MC_Cycles && c.Num_Temps >= 1, "the checks passed a bad record");
                Check_Within_Limits(vs, vs.Best_Conf);
                Check_Within_Limits(vs, vs.State);
                sa::List_SimAnn_State(unit, vs, "FINAL STATE");
                return;
            }
            for (bool local : {false, true}) {
                // Each pass gets its own copy of the conditions and a newly set up state, so the
                // local optimisation doesn't start from the first pass's result.
                sa::SimAnn_Conditions_Type run = c;
                sa::SimAnn_MultiState_Vector_Type mvs;
                sa::Setup_SimAnn_Multi_State(2, c.Num_Conf, bcond, bounds, names, values, mvs);
                if (local)
                    sa::SimAnneal_MultiConf_LocalOpt(Bowl, run, mvs, unit);
                else
                    sa::SimAnneal_MultiConf(Bowl, run, mvs, unit);
                if (sa::SimAnn_Error) return;
                Check_Within_Limits(mvs, mvs.Best_Conf);
                for (int m = 0; m < mvs.Nconf; ++m) Check_Within_Limits(mvs, mvs.State[m]);
                sa::List_SimAnn_Multi_State(unit, mvs, "FINAL STATE", true);
            }
        });
    });
    return 0;
}
