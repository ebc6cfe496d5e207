/*
 * Loads the observed points of a refinement, either from one powder file or by joining streak
 * files end to end into one pattern. Read_Observed_Data sends each of these files through
 * Read_One, which prints a message and refuses a file with an error, no points, too many points or
 * a non-finite number. The range and step found in the files then go back into the input state and
 * the engine's model, so that both agree. The background comes last because its readers take the
 * finished pattern or its point count.
 */
#include "stacking/layerfit/observed_data.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/patterns/pattern_background.h"
#include "halvane/patterns/pattern_file.h"
#include "stacking/layerfit/experimental.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace hp = halvane::patterns;
namespace st = bremtok::stacking;

namespace {

void Say(std::string_view t) { io::Write_Record(io::Console_Out, t); }

// The pattern file by the section's format; false after the library's message.
bool Read_One(const std::string& name, const std::string& format, hp::Diffraction_Pattern_Type& p)
{
    // Starting from an empty pattern keeps points or settings of an earlier reading from mixing
    // with those of the new file.
    p = hp::Diffraction_Pattern_Type{};
    hp::Read_Pattern_File(name, p, std::string(tx::Trimmed(format)));
    if (hp::Patterns_Error || p.Num_Points < 1) {
        Say(hp::Patterns_Error ? " " + std::string(hp::Patterns_Error_Message.trimmed())
                               : " => ERROR: no observed points in the file " + name);
        return false;
    }
    if (!hp::Patterns_Warning.empty()) Say(hp::Patterns_Warning);
    if (p.Num_Points > st::MAX_SPEC) {
        Say(" => ERROR: more than 200001 observed points in the file " + name);
        return false;
    }
    // The readers take NaN and infinities as written; the fit would run on them into its results.
    const std::size_t n = std::min({static_cast<std::size_t>(p.Num_Points), p.X.size(), p.Y.size()});
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(p.X[i]) || !std::isfinite(p.Y[i]) || (i < p.Sigma.size() && !std::isfinite(p.Sigma[i]))) {
            Say(io::Format("(a,i0,2a)", {" => ERROR: point ", static_cast<int>(i + 1), " is not a finite number in the file ", name}));
            return false;
        }
    return true;
}

}  // namespace

bool Read_Observed_Data(Lfit_State& s, hp::Diffraction_Pattern_Type& p, st::Stacking_Model& m)
{
    Say(" => Reading Pattern file=" + std::string(tx::Trimmed(s.exp_file)));
    if (!s.exp_streak) {
        if (!Read_One(std::string(tx::Trimmed(s.exp_file)), s.exp_format, p)) return false;
        // The powder range counts as absent when start, end and step are all practically zero; a
        // range given in the input is left as it is.
        if (s.th2_min <= 1.0e-7 && s.th2_max <= 1.0e-7 && s.d_theta <= 1.0e-7) {
            s.th2_min_deg = p.X_Min, s.step_deg = p.Step, s.th2_max_deg = p.X_Max;
            // Both ends count as points: 10 to 120 degrees in steps of 0.02 gives 5500 + 1 = 5501.
            // Rounding absorbs the single-precision error of the division, and a zero step, which
            // makes the quotient infinite or NaN, gives 0 points instead of an undefined
            // conversion.
            const float q = (p.X_Max - p.X_Min) / p.Step + 1.0f;
            s.n_points = std::isfinite(q) ? static_cast<int>(std::lround(q)) : 0;
            s.th2_min = p.X_Min * st::DEG2RAD, s.th2_max = p.X_Max * st::DEG2RAD;
            // d_theta is half the step, in radians, while step_deg keeps the full step in degrees.
            s.d_theta = 0.5 * p.Step * st::DEG2RAD;
            m.th2_min = s.th2_min, m.th2_max = s.th2_max, m.d_theta = s.d_theta, m.n_spec_points = s.n_points;
        }
    } else {
        const int ns = s.n_streaks;
        std::vector<hp::Diffraction_Pattern_Type> streaks(ns);
        int total = 0;
        // The files are all read before any joining, because the joined pattern can be allocated
        // only once the total is known.
        for (int i = 0; i < ns; ++i) {
            if (!Read_One(std::string(tx::Trimmed(s.streak_file[i])), s.exp_format, streaks[i])) return false;
            total += streaks[i].Num_Points;
            if (total > st::MAX_SPEC) {
                Say(" => ERROR: more than 200001 observed points in the streak files");
                return false;
            }
        }
        p = hp::Diffraction_Pattern_Type{};
        hp::Allocate_Diffraction_Pattern(p, total);
        int start = 1;
        for (int i = 0; i < ns; ++i) {
            const hp::Diffraction_Pattern_Type& q = streaks[i];
            s.l0_streak[i] = q.X_Min, s.l1_streak[i] = q.X_Max, s.dl_streak[i] = q.Step;
            // Starts count from 1: streaks of 100 and 150 points start at 1 and 101, and the
            // closing entry set after the loop is 250, the last point itself and not one past it.
            s.streak_start[i] = start;
            for (int k = 0; k < q.Num_Points; ++k) {
                p.X[start - 1 + k] = q.X[k];
                p.Y[start - 1 + k] = q.Y[k];
                p.Sigma[start - 1 + k] = q.Sigma[k];
            }
            start += q.Num_Points;
        }
        s.streak_start[ns] = start - 1;
        // The engine's streak tables, made by the transfer, take the ranges of the files.
        if (m.n_streaks == ns && ns > 0 && m.streak_start.allocated()) {
            for (int q = 1; q <= ns; ++q) {
                m.streak_l0(q) = s.l0_streak[q - 1], m.streak_l1(q) = s.l1_streak[q - 1];
                m.streak_dl(q) = s.dl_streak[q - 1];
                m.streak_start(q) = s.streak_start[q - 1];
            }
            m.streak_start(ns + 1) = s.streak_start[ns];
        }
        m.streak_adapt = s.adapt_quad;
    }
    if (s.bgr_inter) {
        const std::string name(tx::Trimmed(s.bgr_file));
        Say(" => Reading Background file=" + name);
        // An error flag left by an earlier call would otherwise be taken for a failure of this
        // file.
        hp::Clear_Patterns_Error();
        hp::Read_Background_File(name, std::string(tx::Trimmed(s.bgr_mode)), p);
        // A background that does not read would leave the fit on none: the run stops.
        if (hp::Patterns_Error) {
            Say(" " + std::string(hp::Patterns_Error_Message.trimmed()));
            return false;
        }
        if (!hp::Patterns_Warning.empty()) Say(hp::Patterns_Warning);
    }
    if (s.n_bgr_patt >= 1 && !Read_Background_Patterns(s, p.Num_Points)) return false;
    return true;
}

}  // namespace bremtok::layerfit
