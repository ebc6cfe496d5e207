// Pattern background: the clipped moving-average estimate and the background-point files.
#include "halvane/patterns/pattern_background.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"

namespace halvane::patterns {

// Takes the points between the two limits, clips their peaks, then repeatedly replaces each point
// by the mean of its neighbours, held at or below the measured intensity, so peaks sink towards
// the level around them. With zero iterations the clipped profile itself is the result. Background
// must already be allocated, and a refused call leaves it as it was.
void Estimate_Background_Range(Diffraction_Pattern_Type& p, int iterations, int half_window, std::optional<float> x_low,
                               std::optional<float> x_high)
{
    Clear_Patterns_Error();
    const int N = p.Num_Points;
    if (N < 1 || p.X.size() < static_cast<std::size_t>(N) || p.Y.size() < static_cast<std::size_t>(N)) {
        Set_Patterns_Error("No Pattern points are defined");
        return;
    }
    if (p.Background.size() < static_cast<std::size_t>(N)) {
        Set_Patterns_Error("The background array of the pattern is not allocated");
        return;
    }
    // The average below divides by 2 * h, so a zero half window would divide by zero.
    if (half_window < 1) {
        Set_Patterns_Error("The half window of the background must be at least one point");
        return;
    }
    const float a = x_low ? *x_low : p.X_Min;
    const float b = x_high ? *x_high : p.X_Max;
    int c = 0, lo = 0, hi = 0;
    for (int i = 1; i <= N; ++i) {
        const float x = p.X[static_cast<std::size_t>(i - 1)];
        if (a <= x && x <= b) {
            ++c;
            // Indices here count from 1, so zero in lo means that no point has been found yet.
            if (lo == 0) lo = i;
            hi = i;
        }
    }
    if (c < 1) {
        Set_Patterns_Error("No background points was determined into the range");
        return;
    }
    if (lo == hi) {
        Set_Patterns_Error("Lower and Upper index for Xmin and Xmax are the same");
        return;
    }
    // The points in range must be consecutive. Positions 1, 5, 2 with limits 1 and 3 give lo = 1
    // and hi = 3, so w = 3 but c = 2, and the call is refused.
    const int w = hi - lo + 1;
    if (w != c) {
        Set_Patterns_Error("Error in total numbers of points into the defined range");
        return;
    }
    const int h = half_window;
    // Limits beyond any pattern: the window lengths must stay countable.
    if (h > Max_Pattern_Points) {
        Set_Patterns_Error("The half window of the background must be at least one point");
        return;
    }
    auto Y = [&](int i) { return p.Y[static_cast<std::size_t>(i - 1)]; };
    // The profile is extended by h copies of its end values on both sides, so the window never
    // leaves the array. With c = 5 and h = 2, A has 9 places and the points stand at 3 to 7.
    const auto len = static_cast<std::size_t>(c) + 2 * static_cast<std::size_t>(h);
    std::vector<float> A(len), B(len);
    auto at = [](std::vector<float>& v, int k) -> float& { return v[static_cast<std::size_t>(k - 1)]; };
    for (int k = 1; k <= h; ++k) at(A, k) = Y(lo);
    for (int k = 1; k <= c; ++k) at(A, h + k) = Y(lo + k - 1);
    for (int k = h + c + 1; k <= c + 2 * h; ++k) at(A, k) = Y(hi);

    float y0 = Y(lo), sum = 0.0f;
    for (int i = lo; i <= hi; ++i) {
        y0 = std::min(y0, Y(i));
        sum += Y(i);
    }
    const float mean = sum / static_cast<float>(c);
    // Intensities 4, 4, 4, 4, 34 have mean 10 and minimum 4, so t = 22 and the 34 enters the
    // smoothing as 22.
    const float t = mean + 2.0f * (mean - y0);
    for (float& v : A) v = std::min(v, t);

    for (int it = 0; it < iterations; ++it) {
        std::fill(B.begin(), B.end(), 0.0f);
        for (int i = 1; i <= c; ++i) {
            float s = 0.0f;
            for (int d = -h; d <= h; ++d)
                if (d != 0) s += at(A, h + i + d);
            // The centre is left out of the mean, and the cap is the measured Y, not the clipped
            // value. In the example above with h = 1, the last point has neighbours 4 and 22 (its
            // padding), giving min(13, 34) = 13.
            at(B, h + i) = std::min(s / static_cast<float>(2 * h), Y(lo + i - 1));
        }
        // The padding must follow the new end values, or the next pass would average the ends with
        // stale ones.
        for (int k = 1; k <= h; ++k) at(B, k) = at(B, h + 1);
        for (int k = h + c + 1; k <= c + 2 * h; ++k) at(B, k) = at(B, h + c);
        // The newest estimate is thus in A after every pass, and also when no pass runs.
        A.swap(B);
    }
    // Points outside the range end with a background of zero, whatever they held before.
    std::fill(p.Background.begin(), p.Background.end(), 0.0f);
    for (int k = 0; k < w; ++k) p.Background[static_cast<std::size_t>(lo - 1 + k)] = at(A, h + 1 + k);
}

namespace {

constexpr std::size_t Line_Length = 132;

// One rule in both passes: blank lines and lines whose first non-blank character is "!" or
// "#" are comments; every other line holds a pair (a note after its two numbers is allowed).
bool Data_Line(const std::string& line)
{
    const std::string a = text::Adjust_Left(line);
    return !text::Is_Blank(a) && a[0] != '!' && a[0] != '#';
}

// Draws straight lines between the n background points, with level ends. It needs n >= 1,
// positions in ascending order, and one spare place at the end of u and v.
void Interpolate_Points(Diffraction_Pattern_Type& p, std::vector<float>& u, std::vector<float>& v, int n)
{
    const int N = p.Num_Points;
    auto U = [&](int k) { return u[static_cast<std::size_t>(k - 1)]; };
    auto V = [&](int k) { return v[static_cast<std::size_t>(k - 1)]; };
    auto X = [&](int j) { return p.X[static_cast<std::size_t>(j - 1)]; };
    auto Bg = [&](int j) -> float& { return p.Background[static_cast<std::size_t>(j - 1)]; };
    const float d1 = U(1) - p.X_Min;
    const float d2 = U(n) - p.X_Max;
    int s0 = 1;
    if (!(d1 < 0.0f)) {
        if (p.Constant_Step && p.Step > 0.0f) {
            // Rounds to the nearest pattern point, counted from 1: with X_Min = 10, Step = 0.5 and
            // U(1) = 11.2, 2.4 + 1.5 is cut to 3, the point at 11.0. The bounds are applied while
            // k is still a float, as converting a value too large for an int is undefined.
            const float k = std::trunc(d1 / p.Step + 1.5f);
            s0 = !(k < static_cast<float>(N)) ? N : static_cast<int>(std::max(k, 1.0f));
        } else {
            s0 = mathgen::Locate_Interval_N(p.X, N, U(1));
            if (s0 <= 0) s0 = 1;
        }
        s0 = std::clamp(s0, 1, N);
        for (int j = 1; j <= s0; ++j) Bg(j) = V(1);
    }
    int np = n;
    // When the last point does not pass X_Max, the spare place takes a copy of its value at X_Max,
    // so the background runs level after it.
    if (d2 <= 0.0f) {
        u[static_cast<std::size_t>(n)] = p.X_Max;
        v[static_cast<std::size_t>(n)] = V(n);
        np = n + 1;
    }
    int q = 2;
    for (int j = s0; j <= N; ++j) {
        // Holds only for a single point lying beyond X_Max: there is no segment, and the level
        // fill above is the whole result.
        if (q > np) continue;
        for (int k = q; k <= np; ++k) {
            if (!(U(k) > X(j))) continue;
            const float du = U(k) - U(k - 1);
            // Two points at nearly the same position would divide by almost zero; the value of the
            // earlier one is used instead.
            const float slope = std::abs(du) <= 1.0e-4f ? 0.0f : (V(k) - V(k - 1)) / du;
            Bg(j) = V(k - 1) + (X(j) - U(k - 1)) * slope;
            // Positions ascend, so the search for the next pattern point need not restart from the
            // first segment.
            q = k - 1;
            break;
        }
    }
}

}  // namespace

// Reads the file twice, first to count the data lines and then to store their pairs. The mode is
// examined only afterwards, so a bad line is reported before a bad mode.
void Read_Background_File(std::string_view file, std::string_view mode, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    const std::string name(text::Trimmed(file));
    const int unit = Open_Data_File(name, " Error opening the file: ");
    if (unit == 0) return;
    // Each return after a successful open must pass through here, or the unit stays open.
    auto finish = [&] {
        if (io::Close_Unit(unit) != 0) Set_Patterns_Error(" Problems closing data file");
        End_Pattern_Text();
    };
    if (!Begin_Pattern_Text(name)) return finish();
    std::string line;
    int n = 0;
    while (Read_Padded(unit, line, Line_Length))
        if (Data_Line(line)) ++n;
    io::Rewind_Unit(unit);
    // The extra element is the spare place Interpolate_Points may write to; it also keeps the
    // arrays non-empty when n is 0.
    std::vector<float> u(static_cast<std::size_t>(n) + 1, 0.0f), v(static_cast<std::size_t>(n) + 1, 0.0f);
    // A point a line, its position and background, nothing after them but a comment.
    int filled = 0, at = 0;
    while (filled < n && io::Read_Record(unit, line) == 0) {
        // Comment and blank lines count too, so a refusal names the line as numbered in the file.
        ++at;
        if (!Data_Line(line)) continue;
        const auto k = static_cast<std::size_t>(filled);
        const reading::Item point[] = {{u[k], "position"}, {v[k], "background"}};
        if (const std::string refusal = reading::Read_Items(Pattern_Record(line, at), point, {.comment = "!#"}, true);
            !refusal.empty()) {
            Refuse_Pattern(" Error reading background file!", refusal);
            return finish();
        }
        ++filled;
    }
    n = filled;
    // Only the first three letters matter, in either case: "interpolate" selects INT.
    const std::string kind = strings::U_Case(text::Pad(mode, 3).substr(0, 3));
    const int N = std::max(p.Num_Points, 0);
    if (kind == "POL") {
        if (static_cast<std::size_t>(N) > p.X.size()) {
            Set_Patterns_Error(" The pattern holds fewer positions than its number of points");
            finish();
            return;
        }
        // This mode creates the background array itself, while INT needs one already allocated.
        p.Background.assign(static_cast<std::size_t>(N), 0.0f);
        p.Background_Allocated = p.Background_Given = N > 0;
        for (int i = 0; i < N; ++i) {
            // Maps positions 0 to 100 onto -1 to 1. The first column holds the coefficients,
            // lowest power first: at position 75, t = 0.5, and coefficients 10, 4, 2 give 10 + 2 +
            // 0.5 = 12.5.
            const float t = p.X[static_cast<std::size_t>(i)] / 50.0f - 1.0f;
            float power = 1.0f, sum = 0.0f;
            for (int k = 0; k < n; ++k) {
                sum += u[static_cast<std::size_t>(k)] * power;
                power *= t;
            }
            p.Background[static_cast<std::size_t>(i)] = sum;
        }
    } else if (kind == "INT") {
        // Interpolate_Points reads the first and last points without checking, so an empty list
        // must stop here.
        if (n < 1) {
            Set_Patterns_Error(" No background points in the file " + name);
        } else if (N < 1 || p.Background.size() < static_cast<std::size_t>(N) || p.X.size() < static_cast<std::size_t>(N)) {
            Set_Patterns_Error(" No Pattern points or no background array to interpolate into");
        } else {
            Interpolate_Points(p, u, v, n);
        }
    } else {
        Set_Patterns_Error(" Not a valid mode");
    }
    finish();
}

}  // namespace halvane::patterns
