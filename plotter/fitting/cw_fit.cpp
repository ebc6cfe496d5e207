// The constant-wavelength fit: its model, the run and the Thompson-Cox-Hastings split.
#include "plotter/fitting/cw_fit.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "halvane/base/format.h"
#include "halvane/fitting/lsq/levenberg_marquardt.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/prf_reader_parts.h"
#include "plotter/plot/new_profiles.h"
#include "plotter/plot/plot_drawing.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"

namespace bremtok::pendrake {

namespace boxes = halvane::message_boxes;
namespace lsq = halvane::lsq;

namespace {

// Callers pass values of zero or more; a negative int would turn into a huge index.
std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// The present run: what the model reads besides the vector.
struct Run_State {
    // np is the length of the whole vector, fixed parameters included. The vector holds the
    // globals, then nbac background heights, then one block per peak, and the index arithmetic
    // below relies on that order.
    int np = 0, nbac = 0;
    bool doublet = false, use_asym = false, sum_mode = false;
    // Multiplies sin(theta) of the first line to give that of the second, so by Bragg's law it is
    // the second wavelength over the first.
    float k_R = 1;
    Fit_Observations obs;
    // The background under each observation, refilled whenever the model is evaluated; the
    // single-peak curves are later set on it.
    std::vector<float> bkg_obs;
    // work is the full vector with the trial values put in, dpv the derivatives of one point by
    // each parameter. Both must hold np elements before the model is called.
    std::vector<float> work, dpv;
    std::vector<int> free;  // vector index (from 0) of each free parameter, ascending
};
// One instance for the whole program, because the least squares calls the model with no argument
// for such data. Two fits therefore cannot run at once.
Run_State& Run()
{
    static Run_State r;
    return r;
}

// Rounds up, so a partly filled last block still counts: with blocks of 4, 8 values left after the
// background give 2 and 9 give 3. A vector too short for its globals and background gives 0.
int Peak_Blocks(int np, int nbac) { return std::max(0, (np - Cw_Globals - nbac + Cw_Peak_Block - 1) / Cw_Peak_Block); }

// A line's width and fraction at 2theta (degrees) from the globals and the peak's shifts.
Cw_Line Line_At(float two_theta, std::span<const float> pv, float eta_shift, float width_shift, float intensity)
{
    // The slots are fixed: 0 is the intensity ratio, 1 and 2 the asymmetry terms, 3 to 8 these
    // six. Copy_Back reads them back in the same order.
    const float U = pv[3], V = pv[4], W = pv[5], Z = pv[6], Eta0 = pv[7], X = pv[8];
    const float theta = 0.5f * two_theta / 57.29578f;
    const float t = std::tan(theta);
    // The Caglioti form, U tan² + V tan + W under the root. Only this part of the width enters the
    // derivatives by U, V and W.
    const float hs = std::sqrt((U * t + V) * t + W);
    const float c = std::cos(theta);
    Cw_Line l;
    l.pos = two_theta;
    l.eta = Eta0 + X * two_theta + eta_shift;
    l.H = hs + Z / c + width_shift;
    l.I = intensity;
    // The derivatives divide by hs, so below this width they are not computed. For U = V = 0 and W
    // = 0.01, hs is 0.1 and dH_dW is 1 / 0.2 = 5.
    if (hs > 1.0e-4f) {
        l.dH_dU = t * t / (2.0f * hs);
        l.dH_dV = t / (2.0f * hs);
        l.dH_dW = 1.0f / (2.0f * hs);
    }
    // Z still adds to H when it is this small or negative, but its derivative is then zero, so the
    // least squares gets no slope to move it by.
    l.dH_dZ = Z > 1.0e-6f ? 1.0f / c : 0.0f;
    return l;
}

// Works out position, width, fraction and intensity once per parameter vector, since they do not
// depend on the point. The results stay in Cw_Peaks(), where the profile, the tick marks, the
// single-peak curves and the resolution file read them.
void Peak_Quantities(std::span<const float> pv)
{
    const Run_State& r = Run();
    const float R = pv[0];
    // A block's intensity is the sum of both lines. With R = 0.5 and an intensity of 300, f1 is
    // 2/3, so the first line gets 200 and the second R times that, 100.
    const float f1 = 1.0f / (1.0f + R);
    const int first = Cw_Globals + r.nbac;
    auto& peaks = Cw_Peaks();
    for (int m = 0; m < Peak_Blocks(r.np, r.nbac); ++m) {
        const std::span<const float> b = pv.subspan(Index(first + Cw_Peak_Block * m), Cw_Peak_Block);
        Cw_Peak& p = peaks[Index(m)];
        p.ka1 = Line_At(b[0], pv, b[3], b[2], b[1] * f1);
        if (r.doublet) {
            const float theta = 0.5f * b[0] / 57.29578f;
            const float s = r.k_R * std::sin(theta);
            // 114.59156 is twice 57.29578: it turns theta in radians into 2theta in degrees. The
            // second line's width and fraction are taken at its own angle, but with the shifts of
            // the same block.
            p.ka2 = Line_At(114.59156f * std::asin(s), pv, b[3], b[2], R * p.ka1.I);
            // How far the second line moves per unit move of the first, by differentiating
            // asin(k_R sin(theta)). The block's position derivative needs it, as only the first
            // line's position is a parameter.
            p.dpos2 = r.k_R * std::cos(theta) / std::sqrt(1.0f - s * s);
        } else {
            // Clears what an earlier doublet fit may have left in this static table.
            p.ka2 = Cw_Line{};
            p.ka2.pos = b[0];
            p.dpos2 = 1.0f;
        }
    }
}

}  // namespace

std::array<Cw_Peak, Max_Picks>& Cw_Peaks()
{
    static std::array<Cw_Peak, Max_Picks> p{};
    return p;
}

float& Peklor_Best_Chi2()
{
    // Starts so high that the first ordinary chi-square counts as the best. The value is static
    // and outlives a run until something assigns it through the reference.
    static float best = 1.0e30f;
    return best;
}

void Peklor_Profile_Point(int i, float x, float& yc, std::span<const float> pv, std::span<float> dpv, bool derivatives)
{
    const Run_State& r = Run();
    // Points count from 1, and only point 1 refreshes the peaks' quantities. After any change of
    // pv, point 1 must be evaluated first, or the other points would use the lines of the previous
    // vector.
    if (i == 1) Peak_Quantities(pv);
    // Lines add to their entries below, so the array has to start from zero at each point. Without
    // derivatives dpv is left untouched.
    if (derivatives) std::fill(dpv.begin(), dpv.begin() + r.np, 0.0f);
    const float R = pv[0], S_L = pv[1], D_L = pv[2];
    const float f1 = 1.0f / (1.0f + R);

    // Background: the first node interval that holds x, else the line through the first two nodes.
    const Background_Points& b = Background();
    int k = 0;
    float f = 0;
    bool found = false;
    // An x exactly on an inner node falls in the interval to its left with f = 1, which gives the
    // same height as the next interval would.
    for (int j = 0; j + 1 < r.nbac && !found; ++j)
        if (b.bkg_x[Index(j)] <= x && x <= b.bkg_x[Index(j + 1)]) {
            k = j;
            f = (x - b.bkg_x[Index(j)]) / (b.bkg_x[Index(j + 1)] - b.bkg_x[Index(j)]);
            found = true;
        }
    if (!found) f = (x - b.bkg_x[0]) / (b.bkg_x[Index(r.nbac - 1)] - b.bkg_x[0]);
    const float b0 = pv[Index(Cw_Globals + k)], b1 = pv[Index(Cw_Globals + k + 1)];
    // For nodes at 10 and 20 with heights 100 and 200, x = 12.5 gives f = 0.25 and B = 125.
    const float B = b0 + (b1 - b0) * f;
    // Kept for the single-peak curves. An i outside 1..size is evaluated but not recorded.
    if (i >= 1 && Index(i) <= r.bkg_obs.size()) Run().bkg_obs[Index(i - 1)] = B;

    float S = 0;
    const int first = Cw_Globals + r.nbac;
    const auto& peaks = Cw_Peaks();
    for (int m = 0; m < Peak_Blocks(r.np, r.nbac); ++m) {
        const Cw_Peak& p = peaks[Index(m)];
        const std::size_t d = Index(first + Cw_Peak_Block * m);
        // A line counts only within 40 FWHMs of its centre; the Ka2 bound is inclusive.
        for (int line = 0; line < (r.doublet ? 2 : 1); ++line) {
            const Cw_Line& l = line == 0 ? p.ka1 : p.ka2;
            // The distance in half widths, so 80 means 40 full widths: a line with H = 0.1 reaches
            // 4 degrees to each side. The tests below are negated so that a NaN distance also
            // skips the line.
            const float reach = std::fabs(2.0f * (x - l.pos) / l.H);
            if (line == 0 ? !(reach < 80.0f) : !(reach <= 80.0f)) continue;
            const float eta = line == 0 ? std::max(1.0e-6f, l.eta) : l.eta;
            float dx0 = 0, dH = 0, deta = 0, dSL = 0, dDL = 0, P = 0;
            if (derivatives)
                engine::Axial_Asymmetry_PseudoVoigt(eta, l.H, S_L, D_L, x, l.pos, dx0, dH, deta, dSL, dDL, P, r.use_asym,
                                                    r.sum_mode);
            else
                P = engine::Axial_Asymmetry_PseudoVoigt_Value(eta, l.H, S_L, D_L, x, l.pos, r.use_asym, r.sum_mode);
            // P is the profile value of unit weight; the line's share of the doublet is already in
            // l.I.
            S += l.I * P;
            if (!derivatives) continue;
            const float I = l.I;
            // Both lines add to the same block, hence the sums: a shift of the peak moves the
            // first line by 1 and the second by dpos2.
            dpv[d] += I * dx0 * (line == 0 ? 1.0f : p.dpos2);
            // (c1 + c2)/I of the block, without dividing by a zero intensity.
            dpv[d + 1] += f1 * P * (line == 0 ? 1.0f : R);
            // The block's shifts add directly to H and eta, so their factor is 1. The globals
            // below reach the same H and eta through the factors stored by Line_At.
            dpv[d + 2] += I * dH;
            dpv[d + 3] += I * deta;
            dpv[1] += I * dSL;
            dpv[2] += I * dDL;
            dpv[3] += I * dH * l.dH_dU;
            dpv[4] += I * dH * l.dH_dV;
            dpv[5] += I * dH * l.dH_dW;
            dpv[6] += I * dH * l.dH_dZ;
            dpv[7] += I * deta;
            // eta holds X times 2theta, so the factor is the line's own position and differs
            // between the two lines.
            dpv[8] += I * deta * l.pos;
            // By R: f1 times the sum of I1 (P2 - P1), which stays finite at R = 0.
            if (r.doublet) dpv[0] += (line == 0 ? -1.0f : 1.0f) * f1 * p.ka1.I * P;
        }
    }
    yc = B + S;
    if (derivatives) {
        // The background is linear in its two node heights, so their derivatives are the
        // interpolation weights: 0.75 and 0.25 for f = 0.25. All other nodes keep the zero set at
        // the start.
        dpv[Index(Cw_Globals + k)] = 1.0f - f;
        dpv[Index(Cw_Globals + k + 1)] = f;
    }
}

// Called by the least squares with the free parameters only. iflag 1 asks for the residuals and 2
// for the Jacobian; any other value computes nothing.
void Peklor_LSQ_Model(int m, int n, std::span<const float> xfree, std::span<float> fvec,
                      halvane::mathgen::Matrix_Ref<float> fjac, int& iflag)
{
    Run_State& r = Run();
    lsq::LSQ_Conditions_Type& c = Fit_Conditions();
    const lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    // Fixed parameters come from the fit vector, and the free ones are then overwritten with the
    // trial values. Free parameter k belongs at r.free[k], the order in which the Jacobian's
    // columns are filled too.
    std::copy(v.Value.begin(), v.Value.begin() + r.np, r.work.begin());
    for (int k = 0; k < n; ++k) r.work[Index(r.free[Index(k)])] = xfree[Index(k)];
    Fit_Observations& o = r.obs;
    if (iflag == 1) {
        float sum = 0;
        for (int i = 0; i < m; ++i) {
            const std::size_t j = Index(i);
            Peklor_Profile_Point(i + 1, o.x[j], o.yc[j], r.work, r.dpv, false);
            // Divided by the standard deviation, so the sum of squares is the weighted chi-square
            // before reduction.
            fvec[j] = (o.y[j] - o.yc[j]) / o.sw[j];
            sum += fvec[j] * fvec[j];
        }
        // The divisor is held at 1 or more, for a fit with as many parameters as points or more.
        const float chi2 = sum / static_cast<float>(std::max(1, m - n));
        float& best = Peklor_Best_Chi2();
        // Only a trial that does at least as well as the best so far is counted and shown, so
        // Fun_Calls is not the number of all evaluations. Other trials just let the windows
        // repaint.
        if (chi2 <= best) {
            ++c.Fun_Calls;
            best = chi2;
            Show_Iteration(c.Fun_Calls, chi2);
        } else {
            kit::Serve_Repaints_After_Step();
        }
    } else if (iflag == 2) {
        for (int i = 0; i < m; ++i) {
            const std::size_t j = Index(i);
            Peklor_Profile_Point(i + 1, o.x[j], o.yc[j], r.work, r.dpv, true);
            // The residual is observed minus calculated, hence the minus sign, and it is divided
            // by the same deviation as in the residuals.
            for (int k = 0; k < n; ++k) fjac(j, Index(k)) = -r.dpv[Index(r.free[Index(k)])] / o.sw[j];
        }
        ++c.Jac_Calls;
    }
}

namespace {

// The points strictly inside the fit range.
bool Inside(float x, const Fit_Region& g) { return g.xl_fit < x && x < g.xr_fit; }

// The observations of profile; false when they cannot be held. A zero variance (a zero count)
// weighs as a variance of 1, not infinitely.
bool Take_Observations(const Diffraction_Pattern_Type& profile, int nobs)
{
    Run_State& r = Run();
    const Fit_Region& g = Fit_Peaks().region;
    try {
        Fit_Observations o;
        // nobs must be the count of points that pass Inside, as the background array below gets
        // exactly that length.
        for (auto* a : {&o.x, &o.y, &o.sw, &o.w, &o.yc}) a->reserve(Index(nobs));
        for (int i = 0; i < profile.Num_Points; ++i) {
            const std::size_t k = Index(i);
            if (!Inside(profile.X[k], g)) continue;
            const float variance = Variance_At(profile, k);
            // For example, a variance of 4 gives a deviation of 2 and a weight of 0.25.
            const float var = variance > 0.0f ? variance : 1.0f;
            o.x.push_back(profile.X[k]);
            o.y.push_back(profile.Y[k]);
            o.sw.push_back(std::sqrt(var));
            o.w.push_back(1.0f / var);
            o.yc.push_back(0.0f);
        }
        // The arrays are built aside and moved in when complete, so a failed allocation never
        // leaves arrays of unequal length behind.
        r.obs = std::move(o);
        r.bkg_obs.assign(Index(nobs), 0.0f);
    } catch (const std::bad_alloc&) {
        r.obs = Fit_Observations{};
        r.bkg_obs.clear();
        return false;
    }
    return true;
}

// The question after a fit that stopped short, and the fit taken up again while the user says
// Yes and the chi-square still moves.
void Continue_Until_Reached(int nobs, float& chi2, std::string& message)
{
    lsq::LSQ_Conditions_Type& c = Fit_Conditions();
    if (c.Reached) return;
    // Far from any usual chi-square, so that the question is asked at least once.
    float previous = 1.0e8f;
    while (std::fabs(previous - chi2) > c.Tol) {
        previous = chi2;
        boxes::Question_Message("Convergence not reached!. Do you want continue?");
        // Any answer but Yes leaves with the values reached so far, and the caller goes on to
        // report and draw them.
        if (kit::Exit_State() != 1) return;
        // Resumes from the values the previous call left in the vector. If chi2 then changes by no
        // more than Tol, the loop ends without another question.
        lsq::LM_Der(Peklor_LSQ_Model, nobs, c, Fit_Vector(), chi2, true, message);
        if (c.Reached) return;
    }
}

// The fitted curve and the plot's PRF layout, reflection ticks at the refined positions; the
// lowest and highest observed or calculated value.
std::pair<float, float> Show_Result(Diffraction_Pattern_Type& profile, int npk)
{
    const Run_State& r = Run();
    const Fit_Region& g = Fit_Peaks().region;
    const std::pair<float, float> limits = Show_Fit_Curve(profile, g.xl_fit, g.xr_fit, r.obs.y, r.obs.yc);
    Main_Plot().show_bgr = false;
    Profile_Info& info = Loaded().Profile_Infos[0];
    info.Num_Phases = 1;
    info.Num_Refl = npk;
    prf::Allocate_Reflections(info, npk);
    for (int m = 1; m <= npk; ++m) {
        info.Refl_Phase(m) = 1;
        info.Refl_Label(m) = halvane::io::Format("(a,i4)", {"Peak #", m});
        // Relies on the caller's last pass over the points, which left the refined positions in
        // Cw_Peaks().
        info.Refl_Pos(m) = Cw_Peaks()[Index(m - 1)].ka1.pos;
    }
    return limits;
}

// Profiles 2..npk + 1 made the single-peak curves on the background, and their file written.
void Show_Single_Peaks(int npk)
{
    const Run_State& r = Run();
    const Fit_Region& g = Fit_Peaks().region;
    const lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    Loaded_Profiles& l = Loaded();
    // Without single-peak curves the count goes back to 1, so curves of an earlier fit are no
    // longer counted as loaded profiles.
    if (!Job().plot_peaks || npk > 15) {
        l.nperfiles = 1;
        return;
    }
    l.nperfiles = npk + 1;
    std::vector<float> curve(r.obs.x.size()), second(r.obs.x.size());
    for (int m = 1; m <= npk; ++m) {
        const Cw_Peak& p = Cw_Peaks()[Index(m - 1)];
        l.Profile_Infos[Index(m)].File_Name = halvane::io::Format("(a,i2)", {"Peak_number: ", m});
        // The whole pattern is copied first; only points inside the fit range are overwritten
        // below, and those outside keep the observed values.
        Copy_Profile_Data(l.Profiles[0], l.Profiles[Index(m)]);
        engine::Axial_Asymmetry_PseudoVoigt_Array(r.obs.x, curve, p.ka1.pos, p.ka1.eta, p.ka1.H, v.Value[1], v.Value[2]);
        if (r.doublet)
            engine::Axial_Asymmetry_PseudoVoigt_Array(r.obs.x, second, p.ka2.pos, p.ka2.eta, p.ka2.H, v.Value[1], v.Value[2]);
        Diffraction_Pattern_Type& target = l.Profiles[Index(m)];
        // next runs over the fitted points while i runs over the whole pattern. They stay in step
        // because the observations were taken with the same Inside test in the same order.
        std::size_t next = 0;
        for (int i = 0; i < target.Num_Points && next < curve.size(); ++i) {
            const std::size_t k = Index(i);
            if (!Inside(target.X[k], g)) continue;
            // The curves come without intensity, so each is scaled by its own line's share before
            // the background is added.
            float y = p.ka1.I * curve[next] + r.bkg_obs[next];
            if (r.doublet) y += p.ka2.I * second[next];
            target.Y[k] = y;
            ++next;
        }
    }
    const Pik_Written w = Write_Single_Peak_File();
    if (!w.written) boxes::Error_Message(w.message);
}

// The refined values back into the job, the fit range ends and the fitting table.
void Copy_Back(int npk)
{
    const lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    Fit_Job& j = Job();
    Background_Points& b = Background();
    Fit_Peak_Table& t = Fit_Peaks();
    const int nbac = Run().nbac;
    j.ratio = v.Value[0];
    j.asym = {v.Value[1], v.Value[2]};
    for (int i = 0; i < 6; ++i) j.glob[Index(i)] = v.Value[Index(3 + i)];
    for (int k = 0; k < nbac; ++k) b.bkg_y[Index(k)] = v.Value[Index(Cw_Globals + k)];
    // The first and last background heights also become the heights at the two ends of the fit
    // range.
    t.region.yl_fit = v.Value[Cw_Globals];
    t.region.yr_fit = v.Value[Index(Cw_Globals + nbac - 1)];
    int m = 0;
    for (int i = 0; i < std::clamp(t.npeaks_fit, 0, Max_Picks) && m < npk; ++i) {
        Fit_Peak& p = t.peaks[Index(i)];
        // Unused peaks have no block, so m advances only for used ones: with peaks 1 and 3 used,
        // peak 3 reads the second block.
        if (p.use == 0) continue;
        const std::size_t f = Index(Cw_Globals + nbac + Cw_Peak_Block * m++);
        p.x = v.Value[f];
        p.height = v.Value[f + 1];
        p.fwhm = v.Value[f + 2];
        p.eta = v.Value[f + 3];
    }
    Main_Plot().fit_shown = true;
}

}  // namespace

void Run_Peklor(std::string_view code, Diffraction_Pattern_Type& profile, int& failed)
{
    failed = 0;
    Run_State& r = Run();
    Fit_Job& j = Job();
    lsq::LSQ_Conditions_Type& c = Fit_Conditions();
    lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    Fit_Region& g = Fit_Peaks().region;
    Background_Points& b = Background();
    float chi2 = 0;
    c.Reached = false;
    c.Corrmax = 70;
    c.Tol = 1.0e-5f;
    // The peaks the set-up gave blocks in the vector.
    const int npk = Used_Fit_Peaks();
    int nobs = 0;
    for (int i = 0; i < profile.Num_Points; ++i) nobs += Inside(profile.X[Index(i)], g) ? 1 : 0;
    // Refused before any file is touched: the model needs points and two background nodes.
    if (nobs == 0) {
        boxes::Error_Message("ERROR: The fitting range is empty!");
        failed = 1;
        return;
    }
    // The model interpolates between two nodes, and the end nodes are written just below, so the
    // count must be both in range and at least 2.
    r.nbac = std::clamp(j.nbac, 0, Max_Job_Background);
    if (r.nbac < 2) {
        boxes::Error_Message("ERROR: The background line is not yet selected!");
        failed = 1;
        return;
    }
    // Pins the outer nodes to the ends of the fit range. Each fitted point then lies between the
    // first and last node.
    b.bkg_x[0] = g.xl_fit;
    b.bkg_x[Index(r.nbac - 1)] = g.xr_fit;
    const std::string stem = Pik_Stem(code);

    r.np = v.Num_Par = Cw_Globals + r.nbac + Cw_Peak_Block * npk;
    r.doublet = j.jobt == 1 || j.jobt == 3;
    r.k_R = j.lambda_ratio;
    // A single line has no second component: with R fixed at 0, f1 is 1 and the first line gets
    // the whole intensity. This must come before the free parameters are gathered, or R would be
    // refined.
    if (!r.doublet) {
        v.Code[0] = 0;
        v.Value[0] = 0.0f;
    }
    r.free.clear();
    for (int k = 0; k < r.np; ++k)
        if (v.Code[Index(k)] != 0) r.free.push_back(k);
    c.Num_Free = static_cast<int>(r.free.size());
    // Both modes are settled once from the starting values and hold for the whole run. With S_L =
    // 0.02 and D_L = 0, the asymmetry is on and sum_mode is set.
    r.use_asym = v.Value[1] + v.Value[2] >= 1.0e-5f;
    r.sum_mode = v.Value[2] <= 1.0e-5f;
    if (r.sum_mode) v.Value[2] = 0.0f;
    r.work.assign(Index(r.np), 0.0f);
    r.dpv.assign(Index(r.np), 0.0f);

    if (!Take_Observations(profile, nobs)) {
        boxes::Error_Message("Error allocating Space for Fitting Procedure!");
        failed = 1;
        return;
    }
    Fit_Listing listing = Open_Fit_Listing(Fit_Kind::Constant_Wavelength, stem, profile.Title.str(), npk);
    // A listing that cannot be opened is reported, but the fit goes on.
    if (listing.unit < 0) boxes::Error_Message(listing.message);

    std::string message(256, ' ');
    Start_Paced_Lines();
    lsq::LM_Der(Peklor_LSQ_Model, nobs, c, v, chi2, true, message);
    Continue_Until_Reached(nobs, chi2, message);
    Scale_Deviations(chi2);
    // The curve, the background under it and the peaks' widths of the refined values, whatever
    // trial point the least squares evaluated last.
    for (int i = 0; i < nobs; ++i) {
        float yc = 0;
        Peklor_Profile_Point(i + 1, r.obs.x[Index(i)], yc, std::span<const float>(v.Value.data(), Index(r.np)), r.dpv, false);
        r.obs.yc[Index(i)] = yc;
    }
    Close_Fit_Report(Fit_Kind::Constant_Wavelength, listing, message, chi2, r.obs);

    if (j.make_irf) {
        std::vector<Resolution_Line> lines;
        for (int m = 0; m < npk; ++m) {
            const Cw_Line& l = Cw_Peaks()[Index(m)].ka1;
            lines.push_back(TCH_Split(l.pos, l.H, l.eta));
        }
        const Pik_Written w = Write_Resolution_File(stem, lines, v.Value[1], v.Value[2]);
        if (!w.written) boxes::Error_Message(w.message);
    }
    const auto [ymin, ymax] = Show_Result(profile, npk);
    Show_Single_Peaks(npk);
    const float span = ymax - ymin;
    // Leaves 30 percent of the height free below and 5 percent above: values from 0 to 1000 are
    // drawn from -300 to 1050.
    plot_graph2d(Loaded().nperfiles, g.xl_fit, g.xr_fit, ymin - 0.3f * span, ymax + 0.05f * span);
    // Comes before the last file is written, so that the job and the peak table already hold the
    // refined values by then.
    Copy_Back(npk);
    const Pik_Written w = Write_Pik_CW(chi2, code, profile.Title.str());
    if (!w.written) boxes::Error_Message(w.message);
}

void Run_Peklor_Command()
{
    int failed = 0;
    Loaded_Profiles& l = Loaded();
    Run_Peklor(l.Profile_Infos[0].File_Name.str(), l.Profiles[0], failed);
    // A completed run has already drawn the plot, so only a refused one needs the redraw.
    if (failed != 0) Plot_Redraw();
}

// Brent's method: b is the best estimate, a the previous one, and c an end where f has the other
// sign. It interpolates where that converges well and bisects otherwise.
float Brent_Root(const std::function<float(float)>& f, float a, float b, float tol, bool& bracketed)
{
    constexpr float eps = 3.0e-8f;
    float fa = f(a), fb = f(b);
    // Only reports whether the ends enclose a root; the search runs either way, so a caller that
    // cannot be sure of its interval has to look at it.
    bracketed = (fa > 0.0f) != (fb > 0.0f) || fa == 0.0f || fb == 0.0f;
    float c = b, fc = fb, d = 0.0f, e = 0.0f;
    for (int iter = 0; iter < 100; ++iter) {
        // b and c must enclose the root, so when their signs agree c goes back to a. As fc starts
        // equal to fb, this also sets up the first step.
        if ((fb > 0.0f && fc > 0.0f) || (fb < 0.0f && fc < 0.0f)) {
            c = a;
            fc = fa;
            e = d = b - a;
        }
        // Keeps the smaller residual in b, which is the value returned.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        // The first term stops the search from asking for more than a float can resolve: for b = 1
        // and tol = 1e-6 the sum is 5.6e-7.
        const float tol1 = 2.0f * eps * std::fabs(b) + 0.5f * tol;
        const float xm = 0.5f * (c - b);
        if (std::fabs(xm) <= tol1 || std::fabs(fb) < eps) return b;
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            // Inverse quadratic interpolation, or the secant when two points coincide.
            const float s = fb / fa;
            float p, q;
            if (a == c) {
                p = 2.0f * xm * s;
                q = 1.0f - s;
            } else {
                const float qa = fa / fc, r = fb / fc;
                p = s * (2.0f * xm * qa * (qa - r) - (b - a) * (r - 1.0f));
                q = (qa - 1.0f) * (r - 1.0f) * (s - 1.0f);
            }
            if (p > 0.0f) q = -q;
            p = std::fabs(p);
            // The interpolated step p / q is taken only if it is shorter than three quarters of
            // the way to c and than half the step before last. Otherwise the interval is halved.
            if (2.0f * p < std::min(3.0f * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        // Moves at least tol1, towards c, so that tiny steps cannot stall the search.
        b += std::fabs(d) > tol1 ? d : std::copysign(tol1, xm);
        fb = f(b);
    }
    return b;
}

Resolution_Line TCH_Split(float position, float H, float eta)
{
    Resolution_Line line;
    line.position = position;
    // Outside these limits the split is not attempted and only the position is filled in.
    if (H < 1.0e-6f || eta > 1.0f || eta < 1.0e-6f) return line;
    bool bracketed = false;
    // Solves for the Lorentzian share q = L / H. The coefficients add up to 1, so an eta up to 1
    // has its root between 0 and 1; q = 0.5 corresponds to eta of about 0.578.
    const float q = Brent_Root([eta](float x) { return eta - (1.36603f * x - 0.47719f * x * x + 0.11116f * x * x * x); }, 0.0f,
                               1.0f, 1.0e-6f, bracketed);
    const float L = q * H;
    // Finds the Gaussian width that with L gives back H. At 0 the sum yields L, not above H, and
    // at H it yields at least H, so the root is enclosed. H = 0.1 and L = 0.05 give about 0.070.
    const float g = Brent_Root(
        [H, L](float x) {
            const float s = std::pow(x, 5.0f) + 2.69269f * std::pow(x, 4.0f) * L + 2.42843f * std::pow(x, 3.0f) * L * L +
                            4.47163f * x * x * L * L * L + 0.07842f * x * std::pow(L, 4.0f) + std::pow(L, 5.0f);
            return H - std::pow(s, 0.2f);
        },
        0.0f, H, 1.0e-6f, bracketed);
    line.split = true;
    line.hg = g;
    line.hl = L;
    return line;
}

}  // namespace bremtok::pendrake
