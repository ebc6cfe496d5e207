// The time-of-flight peak fit: the run, its model and its result in the main plot.
#include "plotter/fitting/tof_fit.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/fitting/lsq/levenberg_marquardt.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/fitting/tof/tof_profiles.h"
#include "kit/kit.h"
#include "plotter/plot/new_profiles.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_state.h"

namespace bremtok::pendrake {

namespace boxes = halvane::message_boxes;
namespace lsq = halvane::lsq;
namespace io = halvane::io;

namespace {

// Fits back-to-back exponential peaks on a piecewise-linear background to the points of a
// time-of-flight pattern by least squares, then plots and reports the result and stores the
// refined values. One flat vector carries the parameters: the shared globals, then the background
// heights, then one block per used peak. A run checks the inputs, gathers the observations, lets
// the solver call the model function for residuals or derivatives, recomputes the curve and copies
// the vector back. The observations, peak cache, best chi2 and run result are static state that
// these steps share, so the order of the steps matters and runs must not overlap.
constexpr float Fwhm_Per_Sigma = 2.35482f;
// Twice the natural logarithm of 2; divided by a decay rate it gives a length in the units of x,
// which is how the rates enter the peak reach.
constexpr float Two_Ln2 = 1.38629f;

// The model function has a signature fixed by the solver, so it leaves its reason for stopping in
// this shared object, and Refine reads it there after the solver returns.
Tof_Fit_Result& Result()
{
    static Tof_Fit_Result r;
    return r;
}

std::size_t U(int i) { return static_cast<std::size_t>(i); }

int Background_Count() { return Job().nbac; }

// The peak blocks the vector holds: those whose position index is within Num_Par.
int Peak_Blocks(int np) { return std::max(0, (np - Tof_Globals - Background_Count()) / Tof_Peak_Block); }

// Start of the block of peak m, counted from 0. Within a block the offsets are 0 position, 1
// intensity, 2 added variance, 3 alpha shift, 4 beta shift, 5 eta shift. With 3 background points
// the second peak starts at Tof_Globals + 3 + Tof_Peak_Block.
std::size_t Block(int m) { return U(Tof_Globals + Background_Count() + Tof_Peak_Block * m); }

// The first peak (from 1) whose alpha or beta, with its shift, is not positive; 0 when none.
int Peak_Without_Rates(std::span<const float> pv)
{
    for (int m = 0; m < Peak_Blocks(static_cast<int>(pv.size())); ++m) {
        const std::size_t b = Block(m);
        // Written as a negated "greater than" so that a NaN rate is refused as well as a zero or
        // negative one.
        if (!(pv[0] + pv[b + 3] > 0.0f) || !(pv[1] + pv[b + 4] > 0.0f)) return m + 1;
    }
    return 0;
}

std::string Rates_Refusal(int peak)
{
    return "ERROR: alpha and beta must be positive, and they are not for peak " + std::to_string(peak) + "!";
}

// The piecewise-linear background at x: the node pair that holds x, else the first pair.
void Background_At(float x, std::span<const float> pv, float& value, int& k, float& f)
{
    const Background_Points& b = Background();
    // Needs at least two nodes, which Refusal and Tomvik_Start_Area check first. For nodes at
    // 1000, 2000 and 4000, x = 2500 gives k = 1 and f = 0.25, so the value is three quarters of
    // the second height plus one quarter of the third. The caller also uses k and f for the
    // background derivatives.
    const int nbac = Background_Count();
    k = 0;
    f = (x - b.bkg_x[0]) / (b.bkg_x[U(nbac - 1)] - b.bkg_x[0]);
    for (int j = 0; j + 1 < nbac; ++j)
        if (b.bkg_x[U(j)] <= x && x <= b.bkg_x[U(j + 1)]) {
            k = j;
            f = (x - b.bkg_x[U(j)]) / (b.bkg_x[U(j + 1)] - b.bkg_x[U(j)]);
            break;
        }
    const float b0 = pv[U(Tof_Globals + k)], b1 = pv[U(Tof_Globals + k + 1)];
    value = b0 + (b1 - b0) * f;
}

// The Lorentzian part is computed only when some eta term is not zero or is refined.
bool Lorentz_Wanted(std::span<const float> pv)
{
    const auto& code = Fit_Vector().Code;
    // A zero eta that is being refined still needs the Lorentzian part, since its derivative comes
    // from there.
    if (std::fabs(pv[5]) > 1e-5f || code[5] == 1) return true;
    for (int m = 0; m < Peak_Blocks(static_cast<int>(pv.size())); ++m) {
        const std::size_t e = Block(m) + 5;
        if (std::fabs(pv[e]) > 1e-5f || code[e] == 1) return true;
    }
    return false;
}

// The working copy of the vector with the free parameters put in, in ascending index order.
std::vector<float>& Working_Copy(std::span<const float> xfree)
{
    // The buffer is static and is reused, so the returned reference holds these values just until
    // the next call.
    static std::vector<float> pv;
    const lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    pv.assign(v.Value.begin(), v.Value.begin() + v.Num_Par);
    std::size_t k = 0;
    for (int j = 0; j < v.Num_Par && k < xfree.size(); ++j)
        if (v.Code[U(j)] != 0) pv[U(j)] = xfree[k++];
    return pv;
}

// The refusals before anything is written: nothing to fit, or a model that would divide by zero.
std::string Refusal(const Fit_Job& j, const Fit_Region& g, std::span<const float> pv)
{
    // Two nodes are the least that define a background line; with one, the node spacing used as a
    // divisor would be zero.
    if (!(g.xr_fit - g.xl_fit > 0.0f) || j.nbac < 2) return "ERROR: The fitting range is empty!";
    if (!(j.d2tof > 0.0f)) return "ERROR: The d to TOF coefficient must be positive!";
    if (const int m = Peak_Without_Rates(pv)) return Rates_Refusal(m);
    return {};
}

// Collects the points strictly inside the fitting range and returns false when there are none. A
// point exactly on either limit is left out.
bool Gather_Observations(const Diffraction_Pattern_Type& profile, const Fit_Region& g)
{
    Tof_Observations& o = Tomvik_Observations();
    o = Tof_Observations{};
    // The smallest of the stated count and the two array sizes bounds the loop, so a count larger
    // than the arrays cannot read past them.
    const std::size_t n = std::min({U(std::max(profile.Num_Points, 0)), profile.X.size(), profile.Y.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const float x = profile.X[i];
        if (!(g.xl_fit < x && x < g.xr_fit)) continue;
        // A zero count keeps a variance of 1: its weight would be infinite.
        float variance = Variance_At(profile, i);
        if (!(variance > 0.0f)) variance = 1.0f;
        o.x.push_back(x);
        o.y.push_back(profile.Y[i]);
        // Residuals are divided by sw, the standard deviation, while w is the inverse variance: a
        // variance of 100 gives sw = 10 and w = 0.01.
        o.sw.push_back(std::sqrt(variance));
        o.w.push_back(1.0f / variance);
    }
    // The calculated values are sized here because the model function writes them by index.
    o.yc.assign(o.x.size(), 0.0f);
    return o.Count() > 0;
}

// Runs the solver once and, while it has not converged, asks the user whether to go on. The asking
// ends on convergence, on a refusal by the model, on any answer but yes, or when another round
// changes chi2 by no more than Tol.
void Refine(Tof_Fit_Result& r)
{
    lsq::LSQ_Conditions_Type& c = Fit_Conditions();
    r.lsq_message.assign(256, ' ');
    const int m = Tomvik_Observations().Count();
    Start_Paced_Lines();
    lsq::LM_Der(Tomvik_LSQ_Model, m, c, Fit_Vector(), r.chi2, true, r.lsq_message);
    if (!c.Reached && r.stopped.empty()) {
        // A large starting value makes the first comparison pass, so the user is asked at least
        // once before the loop can end on an unchanged chi2.
        float previous = 1e8f;
        while (std::fabs(previous - r.chi2) > c.Tol) {
            previous = r.chi2;
            boxes::Question_Message("Convergence not reached!. Do you want continue?");
            if (kit::Exit_State() != kit::Common_Yes) break;
            lsq::LM_Der(Tomvik_LSQ_Model, m, c, Fit_Vector(), r.chi2, true, r.lsq_message);
            // r is the object the model function writes to, so a stop raised inside the solver is
            // visible here.
            if (c.Reached || !r.stopped.empty()) break;
        }
    }
    r.reached = c.Reached;
    Scale_Deviations(r.chi2);
    if (!r.stopped.empty()) boxes::Error_Message(r.stopped);
}

// The curve of the refined values, whatever trial point the least squares evaluated last.
void Final_Sweep()
{
    Tof_Observations& o = Tomvik_Observations();
    const lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    const std::span<const float> pv(v.Value.data(), U(v.Num_Par));
    std::vector<float> dpv(pv.size(), 0.0f);
    // The sweep has to start at point 1, because that call rebuilds the peak cache from the
    // refined values.
    for (int i = 0; i < o.Count(); ++i) Tomvik_Profile_Point(i + 1, o.x[U(i)], o.yc[U(i)], pv, dpv, false);
}

// The calculated curve, the difference band and one tick per peak, then profile 1 drawn alone.
void Show_Result(Diffraction_Pattern_Type& profile, int npk)
{
    const Tof_Observations& o = Tomvik_Observations();
    const Fit_Region& g = Fit_Peaks().region;
    const auto [ymin, ymax] = Show_Fit_Curve(profile, g.xl_fit, g.xr_fit, o.y, o.yc);
    const float r = ymax - ymin;

    Profile_Info& info = Loaded().Profile_Infos[0];
    info.Num_Phases = 1;
    info.Num_Refl = npk;
    for (auto* a : {&info.Refl_Phase, &info.Refl_Code}) {
        a->deallocate();
        a->allocate(npk);
    }
    info.Refl_Pos.deallocate();
    info.Refl_Pos.allocate(npk);
    info.Refl_Label.deallocate();
    info.Refl_Label.allocate(npk);
    const lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    for (int m = 1; m <= npk; ++m) {
        // The tick arrays count from 1 and the blocks from 0, hence m - 1.
        info.Refl_Pos(m) = v.Value[Block(m - 1)];
        info.Refl_Phase(m) = 1;
        info.Refl_Code(m) = 0;
        info.Refl_Label(m) = io::Format("(a,i4)", {"Peak #", m});
    }
    // The window extends 30 percent of the range below and 5 percent above: limits of 0 and 1000
    // are drawn as -300 to 1050.
    plot_graph2d(1, g.xl_fit, g.xr_fit, ymin - 0.3f * r, ymax + 0.05f * r);
}

// The refined vector back into the job, the background and the used entries of the table.
void Copy_Back(int npk)
{
    const lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    Fit_Job& j = Job();
    Background_Points& b = Background();
    Fit_Peak_Table& t = Fit_Peaks();
    for (std::size_t i = 0; i < U(Tof_Globals); ++i) j.glob[i] = v.Value[i];
    for (int k = 0; k < j.nbac; ++k) b.bkg_y[U(k)] = v.Value[U(Tof_Globals + k)];
    // The outer background nodes sit on the range limits, so their heights are also the heights of
    // the region's ends.
    t.region.yl_fit = v.Value[U(Tof_Globals)];
    t.region.yr_fit = v.Value[U(Tof_Globals + j.nbac - 1)];
    int m = 0;
    for (int i = 0; i < t.npeaks_fit && m < npk; ++i) {
        Fit_Peak& p = t.peaks[U(i)];
        if (p.use == 0) continue;
        // The block index advances for used peaks alone. If the second of three peaks is unused,
        // the third takes block 1 and the second keeps its old values.
        const std::size_t k = Block(m++);
        p.x = v.Value[k];
        p.height = v.Value[k + 1];
        // In this fit the table's fwhm holds the added variance, and x_half and y_half hold the
        // shifts of alpha and beta, not widths or half-height points.
        p.fwhm = v.Value[k + 2];
        p.x_half = v.Value[k + 3];
        p.y_half = v.Value[k + 4];
        p.eta = v.Value[k + 5];
    }
    Main_Plot().fit_shown = true;
}

}  // namespace

Tof_Observations& Tomvik_Observations()
{
    static Tof_Observations o;
    return o;
}

// Intensity and variance of the peaks, filled at point 1 of a sweep and read for the points after
// it.
std::array<Tof_Peak, Max_Picks>& Tomvik_Peaks()
{
    static std::array<Tof_Peak, Max_Picks> peaks{};
    return peaks;
}

// The lowest chi2 the model function has recorded; the huge start value lets the first real one
// count as an improvement.
float& Tomvik_Best_Chi2()
{
    static float best = 1e30f;
    return best;
}

const Tof_Fit_Result& Last_Tomvik_Fit() { return Result(); }

// Sets failed just for refusals before the fit begins; a stop inside the solver is reported by
// Refine, and the later steps still run.
void Run_Tomvik(std::string_view code, Diffraction_Pattern_Type& profile, int& failed)
{
    failed = 0;
    Tof_Fit_Result& r = Result();
    r = Tof_Fit_Result{};
    lsq::LSQ_Conditions_Type& c = Fit_Conditions();
    c.Reached = false;
    c.Corrmax = 70;
    c.Tol = 1e-5f;
    Fit_Job& j = Job();
    Fit_Region& g = Fit_Peaks().region;
    Background_Points& b = Background();
    r.npk = Used_Fit_Peaks();
    if (j.nbac >= 1) {
        // Moving the outer nodes to the range limits makes the background pairs cover the gathered
        // points.
        b.bkg_x[0] = g.xl_fit;
        b.bkg_x[U(j.nbac - 1)] = g.xr_fit;
    }
    r.stem = Pik_Stem(code);
    lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    v.Num_Par = Tof_Globals + j.nbac + Tof_Peak_Block * r.npk;
    // A nonzero code marks a free parameter, the same test that Working_Copy and the Jacobian use,
    // so the counts agree.
    c.Num_Free = static_cast<int>(std::count_if(v.Code.begin(), v.Code.begin() + v.Num_Par, [](auto k) { return k != 0; }));
    r.stopped = Refusal(j, g, std::span<const float>(v.Value.data(), U(v.Num_Par)));
    try {
        if (r.stopped.empty() && !Gather_Observations(profile, g)) r.stopped = "ERROR: The fitting range is empty!";
    } catch (const std::bad_alloc&) {
        // Drops partly filled arrays after a failed allocation, so none of mismatched length
        // remain.
        Tomvik_Observations() = Tof_Observations{};
        r.stopped = "Error allocating Space for TOF Fitting Procedure!";
    }
    if (!r.stopped.empty()) {
        boxes::Error_Message(r.stopped);
        failed = 1;
        return;
    }
    Fit_Listing listing = Open_Fit_Listing(Fit_Kind::Time_Of_Flight, r.stem, profile.Title.str(), r.npk);
    // A listing that cannot be opened is reported, but the fit goes on without it.
    if (listing.unit < 0) boxes::Error_Message(listing.message);
    Refine(r);
    // Must come before the report and the plot, which both receive the calculated curve.
    Final_Sweep();
    Close_Fit_Report(Fit_Kind::Time_Of_Flight, listing, r.lsq_message, r.chi2, Tomvik_Observations());
    Show_Result(profile, r.npk);
    Copy_Back(r.npk);
    r.pik = Write_Pik_TOF(r.chi2, code, profile.Title.trimmed());
    if (!r.pik.written) boxes::Error_Message(r.pik.message);
    Tomvik_Observations().w.clear();
}

void Run_Tomvik_Command()
{
    int failed = 0;
    Run_Tomvik(Loaded().Profile_Infos[0].File_Name.trimmed(), Loaded().Profiles[0], failed);
    // A successful run has already drawn the plot in Show_Result, so a redraw is needed just after
    // a refusal.
    if (failed != 0) Plot_Redraw();
}

// The solver's callback: iflag 1 asks for the residuals, 2 for the Jacobian, and other values
// return untouched. Here m is the number of points and n the number of free parameters.
void Tomvik_LSQ_Model(int m, int n, std::span<const float> xfree, std::span<float> fvec,
                      halvane::mathgen::Matrix_Ref<float> fjac, int& iflag)
{
    if (iflag != 1 && iflag != 2) return;
    std::vector<float>& pv = Working_Copy(xfree);
    if (const int peak = Peak_Without_Rates(pv)) {
        Result().stopped = Rates_Refusal(peak) + " The fit stops here.";
        // A negative flag tells the solver to end; trial steps can push a rate to zero or below
        // even when the starting values passed Refusal.
        iflag = -1;
        return;
    }
    Tof_Observations& o = Tomvik_Observations();
    const lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    static std::vector<float> dpv;
    dpv.assign(pv.size(), 0.0f);
    lsq::LSQ_Conditions_Type& c = Fit_Conditions();
    if (iflag == 1) {
        double sum = 0;
        for (int i = 0; i < m; ++i) {
            Tomvik_Profile_Point(i + 1, o.x[U(i)], o.yc[U(i)], pv, dpv, false);
            fvec[U(i)] = (o.y[U(i)] - o.yc[U(i)]) / o.sw[U(i)];
            sum += static_cast<double>(fvec[U(i)]) * fvec[U(i)];
        }
        // Divides by the degrees of freedom, at least 1: a sum of 180 with 100 points and 10 free
        // parameters gives 2.0.
        const float chi2 = static_cast<float>(sum / std::max(1, m - n));
        if (chi2 <= Tomvik_Best_Chi2()) {
            // Counts evaluations that match or improve the best chi2, so rejected trial steps
            // neither raise the counter nor show an iteration.
            ++c.Fun_Calls;
            Show_Iteration(c.Fun_Calls, chi2);
            Tomvik_Best_Chi2() = chi2;
        }
        return;
    }
    for (int i = 0; i < m; ++i) {
        // A local value keeps the derivative pass from overwriting the stored curve.
        float yc = 0;
        Tomvik_Profile_Point(i + 1, o.x[U(i)], yc, pv, dpv, true);
        int k = 0;
        for (int jj = 0; jj < v.Num_Par && k < n; ++jj)
            if (v.Code[U(jj)] != 0) fjac(U(i), U(k++)) = -dpv[U(jj)] / o.sw[U(i)];
    }
    ++c.Jac_Calls;
    kit::Serve_Repaints_After_Step();
}

// Turns a picked peak height into a starting intensity. It samples the profile of unit intensity,
// finds its top, and divides the height above background by it: height 1100 over background 100
// with a top of 0.02 gives 50000. When the inputs or the result are unusable, the picked height
// itself is returned.
float Tomvik_Start_Area(const Fit_Peak& p)
{
    const Fit_Job& j = Job();
    if (j.nbac < 2 || !(j.d2tof > 0.0f)) return p.height;
    std::vector<float> pv(j.glob.begin(), j.glob.end());
    // Globals followed by background heights is the front part of the fit vector, which is all
    // that Background_At reads.
    pv.insert(pv.end(), Background().bkg_y.begin(), Background().bkg_y.begin() + j.nbac);
    float background = 0, f = 0;
    int k = 0;
    Background_At(p.x, pv, background, k, f);
    const float d = p.x / j.d2tof, d2 = d * d;
    // Same variance rule as in Tomvik_Profile_Point: the globals weight d to the fourth, d squared
    // and 1, and the peak adds its own term. At d = 2 the weights are 16, 4 and 1.
    const float variance = (j.glob[2] * d2 + j.glob[3]) * d2 + j.glob[4] + p.fwhm;
    const float hg = Fwhm_Per_Sigma * std::sqrt(std::fabs(variance));
    const float alpha = j.glob[0] + p.x_half, beta = j.glob[1] + p.y_half, eta = j.glob[5] + p.eta;
    if (!(alpha > 0.0f) || !(beta > 0.0f)) return p.height;
    // The top lies within the rise and decay lengths and the width on either side of the position.
    const float reach = Two_Ln2 / alpha + Two_Ln2 / beta + hg;
    const halvane::tof::Shape_Mode mode{std::fabs(eta) > 1e-5f, std::nullopt};
    float top = 0;
    constexpr int Steps = 400;
    for (int s = -Steps; s <= Steps; ++s) {
        float value = 0;
        halvane::tof::Back_To_Back_Exp_PseudoVoigt(reach * static_cast<float>(s) / Steps, alpha, beta, hg, eta, mode, value,
                                                   std::nullopt);
        // A sample that overflows or is NaN is skipped, so it cannot become the top.
        if (std::isfinite(value)) top = std::max(top, value);
    }
    const float above = p.height - background;
    if (!(top > 0.0f) || !(above > 0.0f)) return p.height;
    return above / top;
}

// Calculates the curve at one point and, on request, its derivatives by the whole vector. Points
// must be visited from i = 1, since that call refreshes the cached peak terms; a sweep started
// elsewhere would use those of earlier parameters.
void Tomvik_Profile_Point(int i, float x, float& yc, std::span<const float> pv, std::span<float> dpv, bool derivatives)
{
    const int np = static_cast<int>(pv.size());
    const int blocks = Peak_Blocks(np);
    auto& peaks = Tomvik_Peaks();
    if (i == 1) {
        halvane::tof::Use_Lorentzian = Lorentz_Wanted(pv);
        const float d2tof = Job().d2tof;
        for (int m = 0; m < blocks; ++m) {
            const std::size_t b = Block(m);
            const float d = pv[b] / d2tof, d2 = d * d;
            Tof_Peak& p = peaks[U(m)];
            p.intensity = pv[b + 1];
            p.sigma2 = (pv[2] * d2 + pv[3]) * d2 + pv[4];
            p.dsigma2 = {0.0f, 0.0f, 0.0f};
            // Derivatives of the variance by its three globals. They stay zero when the variance
            // is at or below 1e-4, so the globals then get no contribution from this peak.
            if (derivatives && p.sigma2 > 1e-4f) p.dsigma2 = {d2 * d2, d2, 1.0f};
        }
    }
    // Peaks that are out of reach are skipped below, so their entries must already be zero.
    std::fill(dpv.begin(), dpv.end(), 0.0f);
    float background = 0, f = 0;
    int k = 0;
    Background_At(x, pv, background, k, f);
    float sum = 0;
    std::array<float, 6> D{};
    for (int m = 0; m < blocks; ++m) {
        const std::size_t b = Block(m);
        const Tof_Peak& p = peaks[U(m)];
        const float dt = x - pv[b];
        const float alpha = pv[0] + pv[b + 3], beta = pv[1] + pv[b + 4];
        const float variance = p.sigma2 + pv[b + 2];
        const float hg = Fwhm_Per_Sigma * std::sqrt(std::fabs(variance));
        const float eta = pv[5] + pv[b + 5];
        // A peak reaches 15 widths out on each side, its own rate's decay length included.
        const float reach = 15.0f * (Two_Ln2 / (dt <= 0.0f ? alpha : beta) + hg);
        if (std::fabs(dt) > reach) continue;
        float P = 0;
        if (derivatives) {
            halvane::tof::Back_To_Back_Exp_PseudoVoigt(dt, alpha, beta, hg, eta, P, std::span<float, 6>(D));
        } else {
            halvane::tof::Back_To_Back_Exp_PseudoVoigt(dt, alpha, beta, hg, eta, P);
        }
        sum += p.intensity * P;
        if (!derivatives) continue;
        const float I = p.intensity;
        // The width takes the variance's magnitude: below zero its derivatives change sign.
        const float by_variance = variance < 0.0f ? -I * D[3] : I * D[3];
        // The globals are shared, so their derivatives add up over the peaks; the entries of a
        // peak's own block are assigned once.
        dpv[0] += I * D[0];
        dpv[1] += I * D[1];
        dpv[5] += I * D[5];
        for (std::size_t s = 0; s < 3; ++s) dpv[2 + s] += by_variance * p.dsigma2[s];
        // The profile depends on x minus the position, so moving the position reverses the sign.
        dpv[b] = -I * D[2];
        dpv[b + 1] = P;
        dpv[b + 2] = by_variance;
        dpv[b + 3] = I * D[0];
        dpv[b + 4] = I * D[1];
        dpv[b + 5] = I * D[5];
    }
    yc = background + sum;
    if (derivatives) {
        // The background is linear between two node heights, so their derivatives are the weights
        // 1 - f and f, and the other nodes keep zero.
        dpv[U(Tof_Globals + k)] = 1.0f - f;
        dpv[U(Tof_Globals + k + 1)] = f;
    }
}

}  // namespace bremtok::pendrake
