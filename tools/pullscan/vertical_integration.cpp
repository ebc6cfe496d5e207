/*
 * Turns the counts of a detector scan into one averaged diffraction pattern and an image file.
 * Integrate_Vertical_Cells checks the active numors, scales their counts to one monitor, gathers
 * them on an even angle grid per cell row, writes that grid to h6w.bin, then averages the rows of
 * the chosen band into the pattern. Efficiencies and the active-cell mask live in tables shared
 * between calls, so a calibration given once stays in force until Reset_Banana_Tables is called.
 * Frames, tubes, cells and grid points count from 1, and vector accesses subtract 1.
 */
#include "tools/pullscan/vertical_integration.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "halvane/base/arrays.h"
#include "halvane/base/binary_record.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace bremtok::pullscan {

namespace pt = halvane::patterns;
namespace io = halvane::io;
using halvane::arrays::Array;

namespace {

Array<float, 2> Efficiency(Banana_Cells, Banana_Tubes);
Array<bool, 2> Active_Cell(Banana_Cells, Banana_Tubes);
bool Tables_Set = false;

// Fills the tables only while the flag is down, so values copied from a calibration survive later
// calls that bring none.
void Ensure_Tables()
{
    if (Tables_Set) return;
    Efficiency.fill(1.0f);
    Active_Cell.fill(true);
    Tables_Set = true;
}

// Pixel (from 1) of cell d of tube t: odd tubes run up, even tubes down.
int Pixel_Of(int d, int t) { return (t - 1) * Banana_Cells + (t % 2 == 1 ? d : Banana_Cells + 1 - d); }

}  // namespace

// Only lowers the flag; the tables keep their old values until the next integration refills them.
void Reset_Banana_Tables() { Tables_Set = false; }

// Keeps c cells on each side of the middle, between cells 64 and 65. 100 gives c = 64 and the band
// 1 to 128, 50 gives 33 to 96, and 0 is raised to c = 1, so cells 64 and 65 remain.
std::pair<int, int> Vertical_Band(float percentage)
{
    const int c = std::clamp(static_cast<int>(std::lround(percentage * 0.64f)), 1, 64);
    return {65 - c, 64 + c};
}

void Integrate_Vertical_Cells(std::span<const pt::Powder_Numor_Type> numors, int n, std::span<const bool> active,
                              const std::vector<bool>& excluded_tubes, pt::Diffraction_Pattern_Type& pattern,
                              std::optional<float> normalisation, std::optional<float> percentage,
                              const pt::Calibration_Record_Type* cal)
{
    pattern = pt::Diffraction_Pattern_Type{};
    const std::clock_t start = std::clock();
    pt::Clear_Numor_Error();
    Ensure_Tables();
    // A count larger than either span is cut to the shorter one, so the loops below cannot index
    // past them.
    n = std::min<int>(n, static_cast<int>(std::min(numors.size(), active.size())));
    if (n < 1) {
        pt::Set_Numor_Error(" Number of Numors in the List is zero!");
        return;
    }
    // Positions of the active numors in the input; the last index of P and T runs over this list,
    // not over the input.
    std::vector<int> list;
    for (int i = 0; i < n; ++i)
        if (active[static_cast<std::size_t>(i)]) list.push_back(i);
    if (list.empty()) {
        pt::Set_Numor_Error(" Number of active Numors in the List was zero!");
        return;
    }
    // A calibration is taken whole or not at all: one too small in any extent is passed over
    // without an error, and the nominal tube spacing is used.
    const bool with_cal = cal && cal->n_detectors >= Banana_Tubes && cal->positions.size() >= Banana_Tubes &&
                          cal->efficiency.extent(1) >= Banana_Cells && cal->efficiency.extent(2) >= Banana_Tubes &&
                          cal->active.extent(1) >= Banana_Cells && cal->active.extent(2) >= Banana_Tubes;
    if (with_cal)
        for (int t = 1; t <= Banana_Tubes; ++t)
            for (int d = 1; d <= Banana_Cells; ++d) {
                Efficiency(d, t) = cal->efficiency(d, t);
                Active_Cell(d, t) = cal->active(d, t);
            }
    // Without a given normalisation, the scale is the monitor of the first active numor's first
    // frame, or 1 if that numor has no frame.
    float monitor = normalisation.value_or(1.0f);
    int frames = 0;
    for (std::size_t a = 0; a < list.size(); ++a) {
        const auto& num = numors[static_cast<std::size_t>(list[a])];
        const int f = num.N_Frames;
        // Row 2 of Frame_Values is read as the monitor and row 4 as the angle, hence the minimum
        // of four rows.
        if (f > 0 && (num.Counts.extent(1) < Banana_Cells * Banana_Tubes || num.Counts.extent(2) < f ||
                      num.Frame_Values.extent(1) < 4 || num.Frame_Values.extent(2) < f)) {
            pt::Set_Numor_Error(" Numor " + pt::Numor_Name(num.Numor) + " does not hold 128 x 128 cells per frame!");
            return;
        }
        // The counts are divided by this monitor later, so a zero is refused before any work is
        // done.
        for (int k = 1; k <= f; ++k)
            if (num.Frame_Values(2, k) == 0.0f) {
                pt::Set_Numor_Error(" Frame " + std::to_string(k) + " of Numor " + pt::Numor_Name(num.Numor) +
                                    " has a zero monitor!");
                return;
            }
        if (a == 0 && !normalisation && f >= 1) monitor = num.Frame_Values(2, 1);
        // Sums the absolute steps between frames. The scan may not travel further than 1.25, the
        // nominal distance between neighbouring tubes: 25 frames at steps of 0.04 travel 0.96 and
        // pass.
        float travel = 0.0f;
        for (int k = 1; k < f; ++k) travel += std::abs(num.Frame_Values(4, k + 1) - num.Frame_Values(4, k));
        if (f >= 2 && travel > 1.25f) {
            pt::Set_Numor_Error(" The number of frames and step for each frame are incompatible with this routine!");
            return;
        }
        frames = std::max(frames, f);
    }
    // With no frame there is no grid: nothing to regrid, integrate or write.
    if (frames == 0) {
        pt::Set_Numor_Error(" The active Numors hold no frame!");
        return;
    }
    const int na = static_cast<int>(list.size());
    // Sized for the longest numor; the later loops stop at each numor's own frame count, so the
    // zero padding of shorter ones is not used.
    Array<float, 4> P(frames, Banana_Cells, Banana_Tubes, na);
    Array<float, 3> T(frames, Banana_Tubes, na);
    P.fill(0.0f);
    T.fill(0.0f);
    float t_max = -1.0e30f;
    for (int a = 1; a <= na; ++a) {
        const auto& num = numors[static_cast<std::size_t>(list[static_cast<std::size_t>(a - 1)])];
        for (int k = 1; k <= num.N_Frames; ++k) {
            // With a reference monitor of 1000, 200 counts taken at monitor 500 and efficiency 1
            // become 400.
            const float m = num.Frame_Values(2, k);
            for (int t = 1; t <= Banana_Tubes; ++t)
                for (int d = 1; d <= Banana_Cells; ++d)
                    P(k, d, t, a) = num.Counts(Pixel_Of(d, t), k) * monitor / m / Efficiency(d, t);
            const float angle = num.Frame_Values(4, k);
            if (with_cal) {
                for (int t = 1; t <= Banana_Tubes; ++t) T(k, t, a) = angle + cal->positions[static_cast<std::size_t>(t - 1)];
            } else {
                // The frame's angle belongs to the last tube, and the others follow downwards,
                // which puts tube 1 at angle - 158.75.
                T(k, Banana_Tubes, a) = angle;
                for (int t = Banana_Tubes - 1; t >= 1; --t) T(k, t, a) = T(k, t + 1, a) - 1.25f;
            }
            for (int t = 1; t <= Banana_Tubes; ++t) t_max = std::max(t_max, T(k, t, a));
        }
    }
    const int N = Banana_Cells * frames;
    // The step is a whole number of thousandths, so grid points come from integers and gather no
    // rounding error. For 25 frames and t_max 160, N is 3200, s is 50 and the grid runs from 0.05
    // to 160 in steps of 0.05.
    const int s = static_cast<int>(std::lround(t_max * 1000.0f / static_cast<float>(N - 1)));
    const float step = static_cast<float>(s) * 0.001f;
    std::vector<float> X(static_cast<std::size_t>(N));
    for (int i = 1; i <= N; ++i) X[static_cast<std::size_t>(i - 1)] = 0.001f * static_cast<float>(50 + (i - 1) * s);

    Array<float, 2> I(Banana_Cells, N), V(Banana_Cells, N);
    I.fill(0.0f);
    V.fill(0.0f);
    std::vector<int> K(static_cast<std::size_t>(N), 0);
    for (int a = 1; a <= na; ++a) {
        const auto& num = numors[static_cast<std::size_t>(list[static_cast<std::size_t>(a - 1)])];
        for (int t = 1; t <= Banana_Tubes; ++t) {
            // A vector shorter than the number of tubes leaves the remaining tubes included.
            if (static_cast<std::size_t>(t - 1) < excluded_tubes.size() && excluded_tubes[static_cast<std::size_t>(t - 1)])
                continue;
            for (int d = 1; d <= Banana_Cells; ++d) {
                if (!Active_Cell(d, t)) continue;
                for (int k = 1; k <= num.N_Frames; ++k) {
                    const int i = halvane::mathgen::Locate_Interval(X, T(k, t, a));
                    // The first frame is its own predecessor, so delta is 0 and its value is added
                    // directly.
                    const int kp = k == 1 ? 1 : k - 1;
                    const float delta = T(k, t, a) - T(kp, t, a);
                    // Small steps add the frame's value as it stands; larger ones interpolate to
                    // the grid point. Values 100 at 10.0 and 200 at 10.5 give 180 at grid point
                    // 10.4.
                    if (std::abs(delta) <= 0.1f)
                        I(d, i) += P(k, d, t, a);
                    else
                        I(d, i) += P(kp, d, t, a) +
                                   (X[static_cast<std::size_t>(i - 1)] - T(kp, t, a)) / delta * (P(k, d, t, a) - P(kp, d, t, a));
                    ++K[static_cast<std::size_t>(i - 1)];
                }
            }
        }
    }
    int n_active = 0;
    for (int t = 1; t <= Banana_Tubes; ++t)
        for (int d = 1; d <= Banana_Cells; ++d) n_active += Active_Cell(d, t) ? 1 : 0;
    for (int i = 1; i <= N; ++i) {
        // K counts contributions from all rows, so f evens out grid points seen by different
        // numbers of cells. With all 16384 cells active and K = 256, f is 64. Points without data
        // stay 0.
        const float f = static_cast<float>(n_active) / static_cast<float>(std::max(K[static_cast<std::size_t>(i - 1)], 1));
        for (int d = 1; d <= Banana_Cells; ++d) {
            I(d, i) *= f;
            V(d, i) = I(d, i) * f;
        }
    }

    io::Binary_Writer image;
    image.Put_Int(Banana_Cells);
    image.Put_Int(N);
    for (int i = 1; i <= N; ++i)
        for (int d = 1; d <= Banana_Cells; ++d) image.Put_Int(static_cast<std::int32_t>(std::lround(I(d, i))));
    // Written before the pattern is allocated, so a failed write leaves the pattern empty.
    if (io::Write_Whole_Bytes("h6w.bin", image.bytes) != 0) {
        pt::Set_Numor_Error(" The image file h6w.bin could not be written!");
        return;
    }

    const auto& first = numors[0];
    pt::Allocate_Diffraction_Pattern(pattern, N);
    pattern.Num_Points = N - 1;
    pattern.X_Min = 0.05f;
    pattern.X_Max = t_max;
    pattern.Step = step;
    pattern.Constant_Step = true;
    pattern.Diffraction_Kind = "neutron";
    pattern.Scattering_Variable = "2theta";
    pattern.Instrument_Text = "H6W";
    // The first numor may be inactive and so have skipped the checks above, hence the test of its
    // extents here.
    pattern.Monitor = first.Frame_Values.extent(2) >= 1 && first.Frame_Values.extent(1) >= 2 ? first.Frame_Values(2, 1) : 0.0f;
    pattern.Title = first.Title.trimmed();
    pattern.T_Sample = first.Environment[2];
    pattern.T_Setting = first.Environment[0];
    pattern.Conversion_Constants[0] = first.Wavelength;
    pattern.Y_Given = pattern.Sigma_Given = true;
    for (int i = 0; i < N; ++i) pattern.X[static_cast<std::size_t>(i)] = X[static_cast<std::size_t>(i)];

    const auto [low, high] = Vertical_Band(percentage.value_or(100.0f));
    std::array<float, Banana_Cells + 1> C{};
    // Heights run from -150 to 150 over the 128 cells at distance 1500; C keeps the cosine of each
    // cell's elevation, about 0.995 at the edges.
    for (int m = 1; m <= Banana_Cells; ++m) {
        const float y = static_cast<float>(m - 1) * 300.0f / 127.0f - 150.0f;
        C[static_cast<std::size_t>(m)] = std::cos(std::atan2(y, 1500.0f));
    }
    io::Write_Formatted(io::Console_Out, "(a,2i4)", {" => Vertical Integration between cells: ", low, high});
    for (int j = 1; j <= N - 1; ++j) {
        const float cx = halvane::mathgen::Cosd_SP(X[static_cast<std::size_t>(j - 1)]);
        for (int m = low; m <= high; ++m) {
            // The cosine of the true angle is the product of the elevation's and the grid angle's
            // cosines. An edge cell at 10 degrees really lies at about 11.50, which with step 0.05
            // falls in bin 230.
            const float theta2 = halvane::mathgen::Acosd_SP(C[static_cast<std::size_t>(m)] * cx);
            const int b = static_cast<int>(std::lround((theta2 - 0.05f) / step)) + 1;
            if (b < 1 || b > N - 1) continue;
            pattern.Y[static_cast<std::size_t>(b - 1)] += I(m, j);
            pattern.Sigma[static_cast<std::size_t>(b - 1)] += V(m, j);
            pattern.Contributions[static_cast<std::size_t>(b - 1)] += 1;
        }
    }
    for (int b = 0; b < N; ++b) {
        // Turns sums into means; a variance takes the weight squared. Intensities 90 and 110 with
        // equal variances give 100 and 50. Sigma thus holds variances, and empty bins stay 0.
        const float w = 1.0f / static_cast<float>(std::max(pattern.Contributions[static_cast<std::size_t>(b)], 1));
        pattern.Y[static_cast<std::size_t>(b)] *= w;
        pattern.Sigma[static_cast<std::size_t>(b)] *= w * w;
    }
    pt::Set_Intensity_Range(pattern);
    const float seconds = static_cast<float>(std::clock() - start) / static_cast<float>(CLOCKS_PER_SEC);
    io::Write_Formatted(io::Console_Out, "(a,f8.2,a)",
                        {" => CPU-time for calculating and writing image and diff-pat: ", seconds, " seconds"});
}

}  // namespace bremtok::pullscan
