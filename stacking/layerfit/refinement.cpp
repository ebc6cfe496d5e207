/*
 * Runs a least-squares fit of a layered-crystal model to an observed diffraction pattern. The
 * driver fills a shared state and hands the cost function to LM_Dif. Each evaluation turns the
 * trial parameters into model values, runs the engine steps those values affect and lays the
 * spectrum over the observed points. Weighted residuals, Chi2 and R come from that profile.
 * Parameters travel as shifts from the last full evaluation, so the stored reference values and
 * the stored previous point must move together. The pointers in the shared state must be set
 * before the cost function is called.
 */
#include "stacking/layerfit/refinement.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/units.h"
#include "halvane/fitting/lsq/levenberg_marquardt.h"
#include "halvane/fitting/lsq/lsq_listings.h"
#include "stacking/broadening.h"
#include "stacking/layer_geometry.h"
#include "stacking/layerfit/apply_refined.h"
#include "stacking/probabilities.h"
#include "stacking/sequences.h"
#include "stacking/setup.h"
#include "stacking/streaks.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace st = bremtok::stacking;
namespace hp = halvane::patterns;

namespace {

// Given as the slope at both ends, this value asks the spline routine for natural ends, with zero
// second derivative there.
constexpr float HUGE_SLOPE = 1.0e35f;

bool Get_G(st::Stacking_Model& m) { return st::GET_G(m); }
bool Getlay(st::Stacking_Model& m) { return st::GETLAY(m); }
bool Recip(st::Stacking_Model& m) { return st::SET_RECIP_CONSTANTS(m); }
void Pairs(st::Stacking_Model& m) { st::SET_PAIR_FACTORS(m); }
void Optimz(std::string_view in, bool& ok, st::Stacking_Model& m) { st::OPTIMZ(in, ok, m); }
void Gospec(std::string_view in, std::string_view out, bool& ok, st::Stacking_Model& m) { st::GOSPEC(in, out, ok, m); }
void Streak(std::string_view in, std::string_view out, bool& ok, st::Stacking_Model& m) { st::CALC_STREAK(in, out, ok, m); }

// Both limits belong to the region: with 20 to 22 excluded, a point at 22.0 is left out. The loop
// is bounded by the low limits alone, so the high limits must be at least as many.
bool In_Excluded(const Lfit_State& s, float x)
{
    for (int r = 0; r < std::min<int>(s.n_excl, static_cast<int>(s.excl_low.size())); ++r)
        if (s.excl_low[r] <= x && x <= s.excl_high[r]) return true;
    return false;
}

// Apply, prepare, calculate and shift; the status of the preparation and spectrum.
bool Calculate(Refinement_State& r, bool first)
{
    Lfit_State& s = *r.s;
    st::Stacking_Model& m = *r.m;
    // The values go into the model first because every step below works from it.
    Apply_Refined_Values(r.new_values, s, m);
    const Engine_Steps& e = r.steps;
    bool ok = true;
    // The steps run in dependency order, each only when a refined kind touches it. The first
    // evaluation forces the preparation whatever is refined, though the layer sequence is still
    // built only when the input asks for a generated one.
    if (r.prob || first) ok = e.get_g(m);
    if (ok && s.generate_sequence && (r.prob || r.layers || first)) ok = e.getlay(m);
    if (ok && (r.cell || first)) ok = e.set_recip_constants(m);
    if (ok && first) e.set_pair_factors(m);
    if (r.trans_or_prob || r.cell || r.prob || r.layers || r.thermal || first) {
        if (!ok) return false;
        e.optimz(r.input, ok, m);
    }
    if (!ok) return false;
    m.n_cost_evals = r.evaluations;
    if (s.exp_streak) e.calc_streak(r.input, "", ok, m);
    else e.gospec(r.input, "", ok, m);
    // The shift overwrites the engine's spectrum in place, so it has to follow a fresh spectrum
    // and run once for each; a second pass would shift the intensities twice.
    if (ok && s.aberrations_used && r.pattern) Shift_Pattern_To_Observed(*r.pattern, s, m);
    return ok;
}

// The old value column is read from the reference values, so the table must be written before the
// cost function overwrites them.
void Parameter_Table(const Refinement_State& r, int unit)
{
    const Lfit_State& s = *r.s;
    const std::string dash(96, '-');
    io::Write_Record(unit, " " + dash);
    io::Write_Record(unit, "              Parameter Name           New_Value     Old_Value    Multiplier         Shift ParNum");
    io::Write_Record(unit, " " + dash);
    for (int j = 0; j < s.crystal.num_refined; ++j) {
        const int c = s.ref_number[j];
        // Codes count from 1. A parameter whose code is 0 or beyond the vector shows a zero shift.
        const float shift = c >= 1 && c <= static_cast<int>(r.shift.size()) ? r.shift[c - 1] : 0.0f;
        io::Write_Formatted(unit, "(A,I3,A,4F14.5,I5)",
                            {" State(", j + 1, "):  " + s.ref_name[j].substr(0, 20), r.new_values[j], s.ref_value[j],
                             s.ref_multiplier[j], shift, c});
    }
}

}  // namespace

// The initializers follow the field order of the struct. The first three share one type, so
// swapping them would still compile and run the steps in the wrong order.
Engine_Steps Default_Engine_Steps() { return {Get_G, Getlay, Recip, Pairs, Optimz, Gospec, Streak}; }

// The cost function has no argument for user data, so the driver and the cost function meet in
// this single instance. Two fits cannot run at the same time.
Refinement_State& Refinement()
{
    static Refinement_State state;
    return state;
}

// The kind is taken from the start of the parameter name, and one name can raise several flags:
// "alpha" marks both the transition and the probability kind. Kind flags are only raised here,
// never cleared, while the engine's flag is rewritten on each call.
void Set_Refined_Kinds(const Lfit_State& s, Refinement_State& r, st::Stacking_Model& m)
{
    int structural = 0;
    for (int e = 0; e < s.crystal.num_refined; ++e) {
        const std::string& n = s.ref_name[e];
        auto at = [&](const char* stem) { return n.rfind(stem, 0) == 0; };
        if (at("t") || at("alpha")) r.trans_or_prob = 1;
        if (at("cell")) r.cell = 1;
        if (at("alpha")) r.prob = 1;
        if (at("num")) r.layers = 1;
        if (at("Biso")) r.thermal = 1;
        for (const char* stem : {"t", "alpha", "num", "Biso", "pos", "cell"})
            if (at(stem)) structural = 1;
    }
    m.recalc_spectrum = structural;
}

void Stacking_Cost_Function(int m_obs, int n, std::span<const float> x, std::span<float> fvec, int& iflag)
{
    Refinement_State& r = Refinement();
    Lfit_State& s = *r.s;
    const int np = std::min<int>(n, static_cast<int>(x.size()));
    r.previous.resize(std::max<std::size_t>(r.previous.size(), static_cast<std::size_t>(np)), 0.0f);
    r.shift.assign(np, 0.0f);
    // The shift is measured from the last iflag 1 point, not from the start of the fit.
    for (int k = 0; k < np; ++k) r.shift[k] = x[k] - r.previous[k];
    const int nr = std::min<int>(s.crystal.num_refined, MAX_REFINED);
    auto new_values = [&] {
        r.new_values.assign(nr, 0.0f);
        for (int j = 0; j < nr; ++j) {
            const int c = s.ref_number[j];
            // With a reference value of 0.30, a multiplier of 0.5 and a free parameter going from
            // 2.0 to 2.1, the shift is 0.1 and the new value 0.35. Parameters sharing a code move
            // together, each by its own multiplier.
            r.new_values[j] = s.ref_value[j] + (c >= 1 && c <= np ? s.ref_multiplier[j] * r.shift[c - 1] : 0.0f);
        }
    };
    const int mo = std::min<int>(m_obs, static_cast<int>(fvec.size()));

    if (iflag == 1) {
        std::fill(fvec.begin(), fvec.begin() + mo, 0.0f);
        new_values();
        if (static_cast<int>(s.value_by_number.size()) < np) s.value_by_number.resize(np, 0.0f);
        // The previous point moves only after the shifts were taken from it; done earlier, every
        // shift would be zero.
        for (int k = 0; k < np; ++k) r.previous[k] = s.value_by_number[k] = x[k];
        const bool ok = Calculate(r, r.evaluations == 0);
        st::Stacking_Model& m = *r.m;
        for (int t = 1; t <= std::min(m.n_layers, st::MAX_L); ++t)
            if (m.exist_prob(t) < 1.0e-6)
                io::Write_Formatted(io::Console_Out, "(A,I2,A)",
                                    {" => WARNING: Layer ", t, " does not occur in any significant quantity."});
        if (ok && r.pattern) {
            Profile_Residuals(*r.pattern, fvec.first(mo), r.chi2, r.r_factor, r);
        } else {
            io::Write_Record(io::Console_Out, " => Error calculating spectrum, please check the input parameters");
        }
        ++r.evaluations;
        // Only a lower Chi2 counts as an iteration. The counter starts at -1, so the first one
        // reported is number 0.
        if (r.chi2 < r.best_chi2) {
            ++r.iteration;
            r.best_chi2 = r.chi2;
            Parameter_Table(r, r.listing);
            if (s.lsq_nprint < 0) Parameter_Table(r, io::Console_Out);
            for (int unit : {io::Console_Out, r.listing})
                io::Write_Formatted(unit, "(A,I4,2(A,F12.5))",
                                    {" => Iteration ", r.iteration, "   R-Factor = ", r.r_factor, "   Chi2 = ", r.chi2});
        }
        // This matches the move of the previous point above. If only one of the two moved, the
        // next evaluation would count a shift twice or lose it.
        for (int j = 0; j < nr; ++j) s.ref_value[j] = r.new_values[j];
    } else if (iflag == 2) {
        // A Jacobian trial leaves the previous point, the reference values, the evaluation count
        // and the best Chi2 alone, so each trial is measured from the same base point. Its Chi2
        // and R go to locals for the same reason.
        new_values();
        const bool ok = Calculate(r, r.evaluations == 0);
        float chi2 = 0, rf = 0;
        if (ok && r.pattern) Profile_Residuals(*r.pattern, fvec.first(mo), chi2, rf, r);
        else io::Write_Record(io::Console_Out, " => Error calculating spectrum, please check the input parameters");
    } else if (iflag == 0) {
        io::Write_Formatted(io::Console_Out, "(A,I4,A,F14.4)", {" => Iteration ", r.iteration, "   Chi2 = ", r.chi2});
        for (int j = 0; j < std::min<int>(nr, static_cast<int>(r.new_values.size())); ++j)
            io::Write_Formatted(io::Console_Out, "(A,F14.5)", {"  ->  " + s.ref_name[j].substr(0, 20), r.new_values[j]});
    }
}

void Chebyshev_Background(const hp::Diffraction_Pattern_Type& p, const Lfit_State& s, std::span<float> b)
{
    const int n = std::min<int>({p.Num_Points, static_cast<int>(p.X.size()), static_cast<int>(b.size())});
    std::fill(b.begin(), b.end(), 0.0f);
    if (n < 1) return;
    const float x1 = p.X[0], xn = p.X[n - 1];
    for (int i = 0; i < n; ++i) {
        // Kept as the stored coefficients were fitted: the divisor is x(n) - x(i), no cos(th) term.
        const float d = xn - p.X[i];
        // For abscissae 10 to 50, x = 20 gives -10 * 2 / 30 = -0.667, and x = 40 gives 10 * 2 / 10
        // = 2, which the clamp brings to 1. The last point has a zero divisor and takes 1
        // directly. Without the clamp, acos would return NaN.
        float t = d != 0.0f ? (p.X[i] - 0.5f * (x1 + xn)) * 2.0f / d : 1.0f;
        t = std::clamp(t, -1.0f, 1.0f);
        const float th = std::acos(t);
        float v = s.n_cheb >= 1 ? s.bg_cheb[0] : 0.0f;
        for (int k = 2; k <= std::min(s.n_cheb, MAX_CHEB); ++k) v += s.bg_cheb[k - 1] * std::cos(k * th);
        b[i] = v;
    }
}

// Reads the spectrum by observed index, entry i + 1 for point i, so the engine's grid must already
// match the observed points or have been shifted onto them.
void Profile_Residuals(hp::Diffraction_Pattern_Type& p, std::span<float> fvec, float& chi2, float& r,
                       Refinement_State& state)
{
    const Lfit_State& s = *state.s;
    const st::Stacking_Model& m = *state.m;
    const float sc = s.crystal.scale_factor;
    p.Scale = sc;
    const int n = std::min<int>({p.Num_Points, static_cast<int>(p.X.size()), static_cast<int>(p.Y.size()),
                                 static_cast<int>(p.Sigma.size()), st::MAX_SPEC});
    p.Ycalc.resize(std::max<std::size_t>(p.Ycalc.size(), static_cast<std::size_t>(n)), 0.0f);
    for (int i = 0; i < n; ++i) {
        const double I = m.broadened_spectrum(i + 1);
        if (s.exp_streak) {
            // The floor joins the curve without a step: at 1e-7 the logarithm is -7, and -7 + 20 =
            // 13. It also keeps log10 away from zero.
            p.Ycalc[i] = static_cast<float>((I < 1.0e-7 ? 13.0 : std::log10(I) + 20.0) * sc);
        } else {
            const float bg = i < static_cast<int>(p.Background.size()) ? p.Background[i] : 0.0f;
            p.Ycalc[i] = sc * static_cast<float>(I) + bg;
        }
    }
    double sum = 0.0;
    // The sum covers the whole spectrum array, not just the observed points, and gives the main
    // phase's share in the percentages.
    for (int i = 1; i <= st::MAX_SPEC; ++i) sum += m.broadened_spectrum(i);
    const float a0 = static_cast<float>(sc * sum);

    if (s.bgr_cheb) {
        std::vector<float> b(n);
        Chebyshev_Background(p, s, b);
        for (int i = 0; i < n; ++i) p.Ycalc[i] += b[i];
    }
    const int nb = std::min<int>(s.n_bgr_patt, static_cast<int>(s.bg_patt_scale.size()));
    if (nb >= 1 && s.bgr_patterns.allocated()) {
        const int rows = std::min<int>(n, static_cast<int>(s.bgr_patterns.extent(1)));
        std::vector<float> a(nb, 0.0f);
        float total = a0;
        for (int k = 1; k <= nb; ++k) {
            const float g = s.bg_patt_scale[k - 1];
            double sk = 0.0;
            for (int i = 1; i <= static_cast<int>(s.bgr_patterns.extent(1)); ++i) sk += s.bgr_patterns(i, k);
            a[k - 1] = g * static_cast<float>(sk);
            for (int i = 1; i <= rows; ++i) p.Ycalc[i - 1] += g * s.bgr_patterns(i, k);
            total += a[k - 1];
        }
        // A main phase of 300 with one background pattern of 100 gives 75 and 25 percent. A zero
        // total reports 0 instead of dividing.
        for (int k = 1; k <= nb; ++k) state.percent[k] = total != 0.0f ? 100.0f * a[k - 1] / total : 0.0f;
        state.percent[16] = total != 0.0f ? 100.0f * a0 / total : 0.0f;
    } else {
        state.percent[16] = a0 != 0.0f ? 100.0f : 0.0f;
    }

    double s1 = 0, s2 = 0, s3 = 0;
    for (int i = 0; i < std::min<int>(n, static_cast<int>(fvec.size())); ++i) {
        fvec[i] = 0.0f;
        // Skipped points keep a zero residual and stay out of all three sums. The negated test
        // also catches a NaN sigma.
        if (In_Excluded(s, p.X[i]) || !(p.Sigma[i] > 0.0f)) continue;
        const float d = p.Y[i] - p.Ycalc[i];
        // Sigma acts as a variance here, hence the root: 110 observed, 100 calculated and a Sigma
        // of 25 give 10 / 5 = 2, which adds 4 to the Chi2 sum.
        fvec[i] = d / std::sqrt(p.Sigma[i]);
        s1 += std::fabs(d);
        s2 += p.Y[i];
        s3 += static_cast<double>(fvec[i]) * fvec[i];
    }
    r = s2 != 0.0 ? static_cast<float>(100.0 * s1 / s2) : 0.0f;
    // The lower bound of 1 keeps the divisor positive when there are no more points than
    // parameters.
    chi2 = static_cast<float>(s3 / std::max(1, p.Num_Points - s.npar));
}

void Shift_Pattern_To_Observed(const hp::Diffraction_Pattern_Type& p, const Lfit_State& s, st::Stacking_Model& m)
{
    const int nc = std::clamp(s.n_points, 0, st::MAX_SPEC);
    if (nc < 1) return;
    std::vector<float> xc(nc), yc(nc), y2(nc);
    for (int k = 0; k < nc; ++k) {
        // The intensities are copied out first because the loop below writes its results into the
        // same array.
        yc[k] = static_cast<float>(m.broadened_spectrum(k + 1));
        xc[k] = s.th2_min_deg + s.step_deg * static_cast<float>(k);
    }
    halvane::mathgen::Spline_Second_Derivatives(xc, yc, nc, HUGE_SLOPE, HUGE_SLOPE, y2);
    const Layered_Crystal_Type& c = s.crystal;
    const int n = std::min<int>({p.Num_Points, static_cast<int>(p.X.size()), st::MAX_SPEC});
    constexpr float D2R = static_cast<float>(st::DEG2RAD);
    for (int i = 0; i < n; ++i) {
        const float x = p.X[i];
        // The abscissa is two-theta in degrees, so the cosine term takes half of it and the sine
        // term all of it. With only a zero shift of 0.02, the point at 30 reads the calculated
        // curve at 29.98.
        const float xs = x - c.zero_shift - c.sycos * std::cos(0.5f * x * D2R) - c.sysin * std::sin(x * D2R);
        float y = 0;
        halvane::mathgen::Spline_Interpolate(xc, yc, y2, nc, xs, y);
        m.broadened_spectrum(i + 1) = y;
    }
}

bool Refine_Stacking_Model(Lfit_State& s, hp::Diffraction_Pattern_Type& pattern, const std::string& input, int listing)
{
    namespace lsq = halvane::lsq;
    Refinement_State& r = Refinement();
    // The state keeps plain pointers to the caller's objects and does not own them, so they must
    // outlive every use of the cost function.
    r.s = &s;
    r.m = &st::Model();
    r.pattern = &pattern;
    r.input = input;
    r.listing = listing;
    const int np = std::clamp(s.npar, 0, lsq::Max_Free_Par);
    // Starting from the values by number makes the first shift the difference between LM_Dif's
    // first point and the values the model was read with. Missing numbers start at 0.
    r.previous.assign(np, 0.0f);
    for (int k = 0; k < np && k < static_cast<int>(s.value_by_number.size()); ++k) r.previous[k] = s.value_by_number[k];

    lsq::LSQ_Conditions_Type c;
    c.Constr = s.lsq_constr;
    c.Corrmax = s.lsq_corrmax;
    c.Maxfun = s.lsq_maxfun;
    c.Tol = s.lsq_tol;
    c.Nprint = s.lsq_nprint;
    c.Num_Free = np;
    static lsq::LSQ_State_Vector_Type vs;
    // The vector is static, so it is reset here to keep entries of an earlier fit out of this one.
    vs = lsq::LSQ_State_Vector_Type{};
    vs.Num_Par = np;
    for (int k = 0; k < np; ++k) {
        vs.Value[k] = k < static_cast<int>(s.lsq_values.size()) ? s.lsq_values[k] : r.previous[k];
        vs.Code[k] = static_cast<std::int16_t>(k < static_cast<int>(s.lsq_codes.size()) ? s.lsq_codes[k] : 0);
        vs.Param_Name[k] = k < static_cast<int>(s.lsq_names.size()) ? s.lsq_names[k] : std::string();
    }
    float chi2 = 0;
    std::string message(3000, ' ');
    lsq::LM_Dif(Stacking_Cost_Function, pattern.Num_Points, c, vs, chi2, message);
    // A fit needs at least one free parameter and no fewer points than parameters. Otherwise the
    // message is still printed, but no results are listed and the model does not receive a final
    // solution.
    const bool fitted = vs.Num_Par >= 1 && pattern.Num_Points >= np && np >= 1;
    if (fitted) {
        lsq::Write_LM_Results(chi2, io::Console_Out, c, vs);
        lsq::Write_LM_Results(chi2, listing, c, vs);
    }
    io::Write_Record(io::Console_Out, " => " + std::string(halvane::text::Trimmed(message)));
    if (!fitted) return false;
    Apply_Final_Solution(vs, s, *r.m);
    return true;
}

}  // namespace bremtok::layerfit
