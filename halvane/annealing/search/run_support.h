// What the annealing runs share: the trial move, the Metropolis rule and the Corana step update
// (the refinement's simulated annealing takes these three too), the report lines and the
// annealing log (this area's runs only).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/annealing/search/state_vectors.h"
#include "halvane/base/format.h"

namespace halvane::annealing::run {

// One uniform draw of the generator Set_SimAnn_Seed seeds.
float Draw();

// Where the uniform deviates of a move come from: Draw, or a caller's own source.
using Uniform_Source = float (*)();

// What becomes of a trial value outside hard limits: drawn anew between them (this area's runs)
// or clamped to the nearer limit (the refinement's search).
enum class Outside_Hard_Limits { Redraw, Clamp };

// A trial value one step from current: under hard limits (bcond 0) a value outside them is
// redrawn or clamped; under periodic ones it wraps by one range at most each way.
float Trial_Value(float current, float step, float low, float high, std::int32_t bcond, Outside_Hard_Limits outside,
                  Uniform_Source draw);

// The Metropolis rule at temperature: a move that does not raise the cost is taken; an uphill
// one with probability exp(-d/T), 0 when d/T exceeds 88.7228 (exp would underflow).
bool Accepts(float d, float temperature, Uniform_Source draw);

// Corana's update of one step from the ratio of accepted moves, bounded by the range.
float Corana_Step(float step, float factor, float ratio, float range);

// A report line on the console (without trailing blanks).
void Console(std::string_view line);
// A report line on the listing unit, without trailing blanks unless keep_blanks.
void Listing(int unit, std::string_view line, bool keep_blanks = false);
// Console first, then the listing unit.
void Both(int unit, std::string_view line, bool keep_blanks = false);

// Seeds the generator with the conditions' seed (0: from the clock).
void Seed(std::int32_t seed);

// The head of a run's report: on the listing unit an empty line, the banner as a full
// 256-character line, the cost name and an empty line; on the console the banner between empty lines.
void Start_Report(int unit, std::string_view banner, std::string_view cost_name);

// The title of the best configuration at the end of a run.
void Best_Title(int unit);

// The annealing log (name + ".anl"): replaced at the start with its two header lines, then
// reopened for each line so that it is complete after every temperature. A log that cannot be
// written is reported once on the listing unit and dropped; the run goes on.
class Annealing_Log {
public:
    Annealing_Log(std::optional<std::string_view> name, int listing_unit, std::string_view cost_name,
                  const Name_Slots& names, int npar);
    void Append(std::string_view format, std::span<const io::Out_Item> items);

private:
    bool Write(std::string_view format, std::span<const io::Out_Item> items, bool replace);
    std::string file_;
    int listing_ = 0;
    bool on_ = false;
};

}  // namespace halvane::annealing::run
