// Detection works on 1-based indexes as the method states them: window points 1..n, fine points
// 1..m (m = 2n - 1), derivatives on 1..M (M = m - 1); At(v, i) is element i of such an array.
#include "plotter/plot/peak_detection.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "halvane/base/format.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace bremtok::pendrake {

namespace math = halvane::mathgen;
using halvane::patterns::Diffraction_Pattern_Type;

Detection_Parameters& Detection()
{
    static Detection_Parameters parameters;
    return parameters;
}

namespace {

// How far above its background the curve around a kept peak stands, as a fraction of it.
constexpr float Peak_Margin = 0.02f;

constexpr std::string_view Too_Few_Background =
    " The number of determined background points is too low, peak search impossible!";

float& At(std::vector<float>& v, int i) { return v[static_cast<std::size_t>(i - 1)]; }
float At(const std::vector<float>& v, int i) { return v[static_cast<std::size_t>(i - 1)]; }

// Raises the shared flag and text together; callers in this file return its void result to end the
// run with result untouched.
void Fail(std::string_view message)
{
    Detect_Error = true;
    Detect_Error_Text = message;
}

// A calculated curve or background shorter than the pattern counts as zero beyond its end.
float Value_Or_Zero(const std::vector<float>& v, int i)
{
    return i <= static_cast<int>(v.size()) ? At(v, i) : 0.0f;
}

// One resampled window: the four arrays share the 1-based index and hold M + 1 elements, of which
// the derivative searches use 1..M.
struct Fine_Curve {
    int M = 0;
    std::vector<float> xf, yf, d1, d2;
};

// Parallel lists, one entry per point or peak. The background list stays empty until
// Background_Under_Peaks fills it, which must happen before Keep copies all three.
struct Found {
    std::vector<float> position, intensity, background;
};

// Background points, at most floor(sqrt(n)); a candidate repeated by an empty segment is
// tested once, so that the spline through them sees distinct x.
Found Select_Background_Points(const std::vector<float>& xw, const std::vector<float>& yw, const Fine_Curve& f)
{
    const int n = static_cast<int>(xw.size());
    const int M = f.M;
    const float threshold = Detection().bkg_threshold;
    float R = -1e30f;
    // R is the largest change of slope across two fine steps. It sets the scale for the flatness
    // test, so the threshold does not depend on the intensity units.
    for (int i = 1; i <= M - 2; ++i) R = std::max(R, std::abs(At(f.d1, i) - At(f.d1, i + 2)));
    // With n = 100 there are 10 segments of equal width in x, each offering its lowest point; the
    // caller's minimum of 4 points gives at least 2.
    const int nb = static_cast<int>(std::sqrt(static_cast<double>(n)));
    Found b;
    int k = 2, candidate = 2, tested = 0;
    for (int j = 1; j <= nb; ++j) {
        const float c = At(xw, 1) + static_cast<float>(j) * (At(xw, n) - At(xw, 1)) / static_cast<float>(nb);
        // The candidates run from 2 to n - 1, so each has a neighbour on both sides for the
        // derivative test and the average below.
        if (k <= n - 1 && At(xw, k) < c) {
            candidate = k;
            for (; k <= n - 1 && At(xw, k) < c; ++k)
                if (At(yw, k) < At(yw, candidate)) candidate = k;
            while (k <= n && At(xw, k) < c) ++k;
        }
        if (candidate == tested) continue;
        tested = candidate;
        // On an evenly spaced window, point c falls on fine point 2c - 1. Candidate 5 is therefore
        // judged on fine points 8, 9 and 10, and the last possible candidate, n - 1, reads up to
        // 2n - 2 = M.
        const float a = At(f.d1, 2 * candidate - 2), m = At(f.d1, 2 * candidate - 1), z = At(f.d1, 2 * candidate);
        // Accepted where the slope hardly changes over the three points. The comparison is strict,
        // so a window with R = 0 yields no background point.
        if (std::max({a, m, z}) - std::min({a, m, z}) < threshold * R) {
            b.position.push_back(At(xw, candidate));
            // The mean of three neighbours is stored instead of the lowest reading itself, which
            // damps the noise in a single point.
            b.intensity.push_back((At(yw, candidate) + At(yw, candidate - 1) + At(yw, candidate + 1)) / 3.0f);
        }
    }
    return b;
}

// Downward zero crossings of d1, then the shoulders on both sides, sorted;
// at most capacity entries.
Found Find_Derivative_Peaks(const Fine_Curve& f, const Found& bkg, int capacity)
{
    const int M = f.M;
    const Detection_Parameters& par = Detection();
    const auto& d1 = f.d1;
    const auto& d2 = f.d2;
    auto Crossing = [&](int k) { return At(d1, k) > 0.0f && At(d1, k + 1) < 0.0f; };
    Found p;
    auto Add = [&](float x, float y) {
        // The crossings are added before the shoulders, so when the list is full it is the later
        // finds that are dropped.
        if (static_cast<int>(p.position.size()) >= capacity) return;
        p.position.push_back(x);
        p.intensity.push_back(y);
    };
    for (int k = 2; k <= M - 2; ++k) {
        // Every crossing is a candidate: its prominence over the local background decides later,
        // so that weak peaks far from the strongest are judged where they stand.
        if (!Crossing(k)) continue;
        const float xk = At(f.xf, k), step = At(f.xf, k + 1) - xk;
        // The zero of d1 by linear interpolation: slopes 3 and -1 put the peak at three quarters
        // of the step. The strict signs in Crossing keep the divisor from being zero. The height
        // is then interpolated at the same place.
        const float x = xk - At(d1, k) * step / (At(d1, k + 1) - At(d1, k));
        Add(x, At(f.yf, k) + (x - xk) * (At(f.yf, k + 1) - At(f.yf, k)) / step);
    }
    // Derivative noise: its range over seven points around each background point.
    float E = -1e30f;
    for (float xb : bkg.position) {
        // j becomes the first fine point beyond the background point, held inside the range so
        // that the seven points around it exist; the bounds on i below cover a very short curve.
        int j = M - 3 < 4 ? 4 : M - 3;
        for (int i = 4; i <= M - 3; ++i)
            if (At(f.xf, i) > xb) {
                j = i;
                break;
            }
        float lo = 1e30f, hi = -1e30f;
        for (int i = std::max(1, j - 3); i <= std::min(M, j + 3); ++i) {
            lo = std::min(lo, At(d1, i));
            hi = std::max(hi, At(d1, i));
        }
        E = std::max(E, hi - lo);
    }
    // A shoulder must stand out from the slope noise by this much, twice the noise with the
    // default threshold. The caller guarantees at least two background points, so E has been set
    // here.
    const float shoulder = par.shoulder_threshold * E;
    auto Rising = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            if (!(At(d1, i) < At(d1, i + 1))) return false;
        return true;
    };
    auto Falling = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            if (!(At(d1, i) > At(d1, i + 1))) return false;
        return true;
    };
    for (int k = 4; k <= M - 3; ++k) {
        // On the falling side of a peak a shoulder shows as a local maximum of d1 that stays
        // negative. Three strictly rising steps before it and three strictly falling after it are
        // required, so a single jagged point does not pass.
        if (!(At(d1, k) < 0.0f && Rising(k - 3, k) && Falling(k, k + 3))) continue;
        int L = M - 2, q = M - 2;
        // Walks right to the next minimum of d1; the drop from k to there is the strength of the
        // shoulder. If d1 never turns up again, L keeps its starting value near the end of the
        // window.
        for (int l = k; l <= M - 3; ++l)
            if (At(d1, l + 1) > At(d1, l)) {
                L = l;
                break;
            }
        if (!(std::abs(At(d1, L) - At(d1, k)) > shoulder)) continue;
        // The shoulder is placed where d2 stops falling, the point of strongest downward
        // curvature, and not at k, where only the slope is extreme.
        for (int i = k; i <= M - 3; ++i)
            if (At(d2, i + 1) > At(d2, i)) {
                q = i;
                break;
            }
        Add(At(f.xf, q), At(f.yf, q));
    }
    for (int k = 4; k <= M - 3; ++k) {
        // The mirror case on the rising side: a local minimum of d1 that stays positive, with both
        // walks going left and ending at 3 if nothing is found.
        if (!(At(d1, k) > 0.0f && Falling(k - 3, k) && Rising(k, k + 3))) continue;
        int L = 3, q = 3;
        for (int l = k; l >= 4; --l)
            if (At(d1, l) > At(d1, l - 1)) {
                L = l;
                break;
            }
        if (!(std::abs(At(d1, L) - At(d1, k)) > shoulder)) continue;
        for (int i = k; i >= 4; --i)
            if (At(d2, i - 1) > At(d2, i)) {
                q = i;
                break;
            }
        Add(At(f.xf, q), At(f.yf, q));
    }
    // Each of the three passes appends in its own x order, so the merged list has to be sorted.
    // The doublet test later compares neighbours and relies on this.
    Sort_Peaks(p.position, p.intensity, static_cast<int>(p.position.size()));
    return p;
}

void Background_Under_Peaks(const Found& bkg, Found& p)
{
    const int nb = static_cast<int>(bkg.position.size());
    std::vector<float> d2(bkg.position.size());
    math::Spline_Second_Derivatives_Chord(bkg.position, bkg.intensity, nb, d2);
    // The value -1 marks a peak at or before the first background point, where the spline is not
    // evaluated. The filter drops any negative background, so these peaks go too.
    p.background.assign(p.position.size(), -1.0f);
    for (std::size_t i = 0; i < p.position.size(); ++i)
        if (p.position[i] > bkg.position[0])
            math::Spline_Interpolate(bkg.position, bkg.intensity, d2, nb, p.position[i], p.background[i]);
}

// The flags must match the peaks one to one. The list is rebuilt in the same order, so sorted
// peaks stay sorted.
void Keep(Found& p, const std::vector<bool>& keep)
{
    Found k;
    for (std::size_t i = 0; i < keep.size(); ++i) {
        if (!keep[i]) continue;
        k.position.push_back(p.position[i]);
        k.intensity.push_back(p.intensity[i]);
        k.background.push_back(p.background[i]);
    }
    p = std::move(k);
}

// The peak's prominence on the fine curve: its top over the higher of the lowest points on each
// side before the curve rises above the top again (or the window ends).
float Prominence(const Fine_Curve& f, int j)
{
    const int M = f.M;
    // j is the first fine point beyond the peak, so the top is looked for from three points before
    // it to one after.
    int c = std::max(1, j - 3);
    for (int t = c; t <= std::min(M, j + 1); ++t)
        if (At(f.yf, t) > At(f.yf, c)) c = t;
    const float top = At(f.yf, c);
    float left = top, right = top;
    // Points level with the top do not stop the walk; only a higher one does. With a top of 100
    // and lowest points of 40 on the left and 60 on the right, the prominence is 40.
    for (int t = c - 1; t >= 1 && At(f.yf, t) <= top; --t) left = std::min(left, At(f.yf, t));
    for (int t = c + 1; t <= M && At(f.yf, t) <= top; ++t) right = std::min(right, At(f.yf, t));
    return top - std::max(left, right);
}

// Kept: a peak above its background by the margin over five fine points, whose prominence is
// at least peak_threshold times the background under it.
void Filter_Peaks_Above_Background(const Fine_Curve& f, Found& p)
{
    const int M = f.M;
    const float margin = 1.0f + Peak_Margin;
    std::vector<bool> keep(p.position.size(), false);
    for (std::size_t i = 0; i < keep.size(); ++i) {
        const float bg = p.background[i];
        if (bg < 0.0f) continue;
        int j = M - 1;
        // Starting at 4 and falling back to M - 1 keeps j - 3 .. j + 1 inside 1..M for the
        // five-point test.
        for (int t = 4; t <= M - 2; ++t)
            if (At(f.xf, t) > p.position[i]) {
                j = t;
                break;
            }
        // Over a background of 200 a threshold of 1 asks for a prominence of at least 200, and
        // each of the five points must also exceed 204.
        keep[i] = Prominence(f, j) >= Detection().peak_threshold * bg;
        for (int t = j - 3; t <= j + 1; ++t)
            if (!(At(f.yf, t) > bg * margin)) keep[i] = false;
    }
    Keep(p, keep);
}

void Remove_Kalpha2_Doublets(Found& p)
{
    const int type = Detection().peak_type;
    if (type < 2 || type > 4 || p.position.size() < 2) return;
    // The expected ratio of the second line's sine to the first's for each kind of doublet; type 1
    // has already returned.
    const float r = type == 2 ? 1.0025f : type == 3 ? 1.006f : 1.0022f;
    std::vector<bool> keep(p.position.size(), true);
    for (std::size_t k = 1; k < keep.size(); ++k) {
        // Positions are taken as 2-theta in degrees. By Bragg's law two wavelengths reflected by
        // the same planes have sines of theta in the ratio of the wavelengths.
        const float ratio = math::Sind_SP(p.position[k] / 2.0f) / math::Sind_SP(p.position[k - 1] / 2.0f);
        const float net = (p.intensity[k] - p.background[k]) / (p.intensity[k - 1] - p.background[k - 1]);
        // For type 2, peaks at 40.0 and 40.1 give a ratio of about 1.0024; with net heights 1000
        // and 480 the second is dropped as the weaker line. Net ratios between about 0.3 and 0.7
        // qualify.
        if (std::abs(ratio - r) < 0.005f && std::abs(net - 0.5f) < 0.2f) keep[k] = false;
    }
    Keep(p, keep);
}

void Fill(Detected_Peaks& result, Found&& f, bool with_background)
{
    result.Num = static_cast<int>(f.position.size());
    result.Position = std::move(f.position);
    result.Intensity = std::move(f.intensity);
    // A background run leaves result.Background with its former contents, so only Num, Position
    // and Intensity belong to that run.
    if (with_background) result.Background = std::move(f.background);
}

template <typename T>
void Exchange_Sort(std::span<float> positions, std::span<float> values, int n, std::span<T> extra)
{
    n = std::min({n, static_cast<int>(positions.size()), static_cast<int>(values.size())});
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j) {
            const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
            if (!(positions[a] > positions[b])) continue;
            std::swap(positions[a], positions[b]);
            std::swap(values[a], values[b]);
            // b is always greater than a, so this one check covers both elements; an empty or
            // shorter extra is simply not exchanged there.
            if (b < extra.size()) std::swap(extra[a], extra[b]);
        }
}

}  // namespace

void Resample_Fine(std::span<const float> xw, std::span<const float> yw, std::vector<float>& xf, std::vector<float>& yf)
{
    const int n = static_cast<int>(std::min(xw.size(), yw.size()));
    const int m = 2 * n - 1;
    // The outputs are sized and zeroed first, so fewer than two points give at most one zero and
    // no spline.
    xf.assign(static_cast<std::size_t>(std::max(0, m)), 0.0f);
    yf = xf;
    if (n < 2) return;
    std::vector<float> d2(static_cast<std::size_t>(n));
    math::Spline_Second_Derivatives_Chord(xw, yw, n, d2);
    // Half the mean spacing: the fine grid is even although the window may not be. Five points
    // over 10..14 give h = 0.5 and nine fine points.
    const float h = (xw[static_cast<std::size_t>(n - 1)] - xw[0]) / static_cast<float>(n - 1) * 0.5f;
    for (int i = 1; i <= m - 1; ++i) {
        At(xf, i) = xw[0] + static_cast<float>(i - 1) * h;
        math::Spline_Interpolate(xw, yw, d2, n, At(xf, i), At(yf, i));
    }
    // The last point is copied, not computed, so rounding in the repeated step cannot move it past
    // the window.
    At(xf, m) = xw[static_cast<std::size_t>(n - 1)];
    At(yf, m) = yw[static_cast<std::size_t>(n - 1)];
}

void Sort_Peaks(std::span<float> positions, std::span<float> values, int n, std::optional<std::span<float>> extra)
{
    // Without extra an empty span is passed, and the sort then exchanges only the two main arrays.
    Exchange_Sort(positions, values, n, extra.value_or(std::span<float>{}));
}

void Sort_Peaks(std::span<float> positions, std::span<float> values, int n, std::span<int> extra)
{
    Exchange_Sort(positions, values, n, extra);
}

void Detect_Peaks_Background(const Diffraction_Pattern_Type& pattern, float x_min, float x_max, std::string_view mode,
                             Detected_Peaks& result)
{
    // Cleared at the start of each run, so an earlier failure is not taken for this one's.
    Detect_Error = false;
    Detect_Error_Text = "";
    const int points = std::max(0, std::min({pattern.Num_Points, static_cast<int>(pattern.X.size()),
                                             static_cast<int>(pattern.Y.size())}));
    const std::vector<float>& X = pattern.X;
    int t = 1;
    if (points >= 1 && x_min > At(X, 1)) {
        while (t <= points && !(At(X, t) >= x_min)) ++t;
        if (t > points) t = 1;
    }
    std::vector<float> xw, yw;
    const bool satellites = mode == "satellites";
    // The window ends at the first abscissa above x_max, which takes X as ascending.
    for (int i = t; i <= points && At(X, i) <= x_max; ++i) {
        xw.push_back(At(X, i));
        float y = At(pattern.Y, i);
        // Observed 120, calculated 100 and background 15 leave 35; negative results become 0.
        if (satellites)
            y = std::max(0.0f, y - Value_Or_Zero(pattern.Ycalc, i) + Value_Or_Zero(pattern.Background, i));
        yw.push_back(y);
    }
    const int n = static_cast<int>(xw.size());
    // Fewer than 4 points make fewer than 2 segments, and below 2 there is no step to resample by.
    if (n < 4) return Fail(Too_Few_Background);

    Fine_Curve f;
    const int m = 2 * n - 1;
    f.M = m - 1;
    Resample_Fine(xw, yw, f.xf, f.yf);
    f.d2.assign(static_cast<std::size_t>(m), 0.0f);
    f.d1.assign(static_cast<std::size_t>(m), 0.0f);
    // The order matters: d1 is computed from the unsmoothed d2, then smoothed. d2 is smoothed only
    // further down, once d1 no longer needs it, and just for a peak search, since the background
    // search reads d1 alone.
    math::Spline_Second_Derivatives_Chord(f.xf, f.yf, m, f.d2);
    math::Spline_First_Derivative(f.xf, f.yf, f.M, f.d2, f.d1);
    math::Smooth_Binomial(f.d1, f.M, Detection().iterations);

    Found bkg = Select_Background_Points(xw, yw, f);
    if (bkg.position.size() < 2) return Fail(Too_Few_Background);
    // The points and peaks go to the lists; a file is written only when the user saves them.
    if (mode == "background") return Fill(result, std::move(bkg), false);

    math::Smooth_Binomial(f.d2, f.M, Detection().iterations);
    Found peaks = Find_Derivative_Peaks(f, bkg, n);
    if (peaks.position.empty()) return Fail(" ! No peak detected ! ");
    Background_Under_Peaks(bkg, peaks);
    Filter_Peaks_Above_Background(f, peaks);
    Remove_Kalpha2_Doublets(peaks);
    // Losing every candidate to the filters is not an error: the flag stays false, unlike when no
    // candidate was found at all.
    if (peaks.position.empty()) return;
    Fill(result, std::move(peaks), true);
}

}  // namespace bremtok::pendrake
