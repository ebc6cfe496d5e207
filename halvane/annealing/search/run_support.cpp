// The moves, acceptance rule, step update, report lines and log file the annealing runs share.
#include "halvane/annealing/search/run_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/messages.h"
#include "halvane/base/random_uniform.h"
#include "halvane/base/units.h"

namespace halvane::annealing::run {

namespace {
constexpr float Exp_Guard = 88.7228f;
}  // namespace

float Draw()
{
    float r = 0.0f;
    random::Uniform_Random(r);
    return r;
}

float Trial_Value(float current, float step, float low, float high, std::int32_t bcond, Outside_Hard_Limits outside,
                  Uniform_Source draw)
{
    // Maps a uniform draw u to a shift between -step and +step: u = 0.75 with step 2 gives +1.
    float t = current + (2.0f * draw() - 1.0f) * step;
    const float range = high - low;
    if (bcond == 0) {
        if (outside == Outside_Hard_Limits::Clamp) return std::min(high, std::max(low, t));
        // The redraw covers the whole range, not the neighbourhood of current, and takes a second
        // draw from the source. The negated test sends a NaN here too.
        if (!(low <= t && t <= high)) t = low + draw() * range;
        return t;
    }
    // One range is enough while current lies within the limits and step does not exceed the range:
    // with limits 0 and 360, 370 becomes 10.
    if (t < low) t += range;
    if (t > high) t -= range;
    return t;
}

bool Accepts(float d, float temperature, Uniform_Source draw)
{
    // No deviate is drawn here, so the number of draws a run takes depends on its path.
    if (d <= 0.0f) return true;
    const float x = d / temperature;
    // With d = 1 and T = 2 the probability is exp(-0.5), about 0.61. A NaN in d ends in a false
    // comparison below, so the move is refused.
    const float p = x > Exp_Guard ? 0.0f : std::exp(-x);
    return draw() < p;
}

// Ratios from 0.4 to 0.6 keep the step. With factor 2, a ratio of 0.8 doubles it and 1 triples it,
// while 0.2 halves it and 0 divides it by 3.
float Corana_Step(float step, float factor, float ratio, float range)
{
    if (ratio > 0.6f)
        step = step * (1.0f + factor * (ratio - 0.6f) / 0.4f);
    else if (ratio < 0.4f)
        step = step / (1.0f + factor * (0.4f - ratio) / 0.4f);
    return std::min(step, range);
}

void Console(std::string_view line) { messages::Print_Plain_Line(line); }

void Listing(int unit, std::string_view line, bool keep_blanks)
{
    io::Write_Record(unit, keep_blanks ? line : text::Trimmed(line));
}

void Both(int unit, std::string_view line, bool keep_blanks)
{
    Console(line);
    Listing(unit, line, keep_blanks);
}

void Seed(std::int32_t seed)
{
    const std::array<std::int32_t, 1> s{seed};
    Set_SimAnn_Seed(s);
}

void Start_Report(int unit, std::string_view banner, std::string_view cost_name)
{
    Listing(unit, "");
    // The padding survives only because keep_blanks is set; Listing would trim it otherwise.
    Listing(unit, text::Pad(banner, 256), true);
    Listing(unit, "     Cost-function name:  " + std::string(cost_name));
    Listing(unit, "");
    Console("");
    Console(banner);
    Console("");
}

void Best_Title(int unit)
{
    constexpr std::string_view title =
        " => Best configuration found by Simulated Annealing (Sigma of the last Montecarlo Cycles):";
    Console("");
    Console(title);
    Listing(unit, "");
    Listing(unit, "     " + std::string(title));
    Listing(unit, "");
}

Annealing_Log::Annealing_Log(std::optional<std::string_view> name, int listing_unit, std::string_view cost_name,
                             const Name_Slots& names, int npar)
    : listing_(listing_unit)
{
    // Without a name on_ stays false, and each later Append returns at once.
    if (!name) return;
    file_ = std::string(text::Trimmed(*name)) + ".anl";
    // Must be set before the header is written, because Write does nothing while on_ is false.
    on_ = true;
    std::string head = "! NT    Temp  <Cost-val>   %Accpt     <Step>     Cp   ";
    for (int i = 0; i < std::min(npar, 26); ++i) head += "  " + names[static_cast<std::size_t>(i)].str();
    const std::string first = "! Simulated Anneling Run with cost function: " + std::string(text::Trimmed(cost_name));
    const std::vector<io::Out_Item> items{first, head};
    Write("(a/a)", items, true);
}

void Annealing_Log::Append(std::string_view format, std::span<const io::Out_Item> items) { Write(format, items, false); }

bool Annealing_Log::Write(std::string_view format, std::span<const io::Out_Item> items, bool replace)
{
    if (!on_) return false;
    const int unit = io::Lowest_Free_Unit();
    // The header replaces an old log of that name; later lines need the file to exist and go to
    // its end.
    io::Open_Options o{replace ? io::Open_Status::Replace : io::Open_Status::Old, io::Open_Action::Write,
                       replace ? io::Open_Position::Asis : io::Open_Position::Append};
    bool ok = unit > 0 && io::Open_Unit(unit, file_, o) == 0;
    if (ok) {
        ok = io::Write_Formatted(unit, format, items) == 0;
        // Close_Unit stands first in the condition so that the unit is released even when the
        // write failed.
        ok = io::Close_Unit(unit) == 0 && ok;
    }
    if (!ok) {
        // Turning the log off here is what limits the message to one: later calls leave at the top
        // of Write.
        on_ = false;
        Listing(listing_, " => The annealing log " + file_ + " cannot be written: the run goes on without it");
    }
    return ok;
}

}  // namespace halvane::annealing::run
