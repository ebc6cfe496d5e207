// The .pgf writer of anomalous differences and the resampling of a curve onto a uniform grid.
#include "refinement/engine/output/anomalous_pgf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/timer.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Puts two powder patterns on a common footing and writes their difference as a plot.
// Write_Anomalous_PGF checks its input, lets Correct turn each pattern into background-free,
// Lorentz-polarization-corrected curves, and scales pattern a by the ratio of the calculated sums.
// Resample_On_Grid then moves the observed and calculated curves, in place, onto the range both
// patterns cover, so that they can be subtracted index by index. Scaling and resampling both have
// to come before the subtraction. The text is collected in memory and handed over in one call at
// the end.
Real Cosd(Real a) { return static_cast<Real>(std::cos(static_cast<double>(a) * 3.14159265358979323846 / 180.0)); }
Real Sind(Real a) { return static_cast<Real>(std::sin(static_cast<double>(a) * 3.14159265358979323846 / 180.0)); }

// The three vectors run in parallel and start at index 0, while the points of the job start at 1.
// sum_c adds up in double, so that thousands of small terms are not lost to single-precision
// rounding.
struct Corrected {
    std::vector<Real> s, o, c;
    double sum_c = 0.0;
};

// size is at least npts, and the places past npts stay zero. The caller passes the larger point
// count of the two patterns, because resampling later writes that many values back into o and c.
Corrected Correct(Integer p, Integer npts, std::size_t size)
{
    const Job_Model& m = Job();
    Corrected r;
    r.s.assign(size, 0.0f);
    r.o.assign(size, 0.0f);
    r.c.assign(size, 0.0f);
    const Real zero = m.Globals.Pattern_Par(1, p), lambda = m.Patterns.Lambda1(p), R = m.Patterns.Rpolarz(p);
    for (Integer i = 1; i <= npts; ++i) {
        // TXV is taken as 2theta in degrees: the zero shift comes off first, and then the angle is
        // halved.
        const Real theta = (m.Points.TXV(i, p) - zero) * 0.5f;
        const Real c = Cosd(theta), s1 = Sind(theta);
        // This is cos(2theta), by the double-angle formula from sin(theta).
        const Real q = 1.0f - 2.0f * s1 * s1;
        // Lorentz factor times polarization, 1 - R + R cos^2(2theta). With theta = 30 and R = 0.5,
        // q is 0.5 and lp = 0.5 / (0.866 * 0.25) * 0.625, about 1.44.
        const Real lp = 0.5f / (c * s1 * s1) * (1.0f - R + R * q * q);
        const std::size_t k = static_cast<std::size_t>(i - 1);
        r.s[k] = 2.0f * s1 / lambda;
        r.o[k] = (m.Points.Y(i, p) - Background_At_Point(i, p)) / lp;
        r.c[k] = m.Points.YC(i, p) / lp;
        r.sum_c += r.c[k];
    }
    return r;
}

}  // namespace

// Walks the curve once: the interval index i is kept between grid points and only moves forward,
// so both x and the grid have to ascend. Results go to a work array, since y is still being read
// as input while they are formed.
void Resample_On_Grid(Integer nin, std::span<const Real> x, std::span<Real> y, Real start, Real step, Integer n)
{
    nin = std::clamp<Integer>(nin, 0, static_cast<Integer>(std::min(x.size(), y.size())));
    n = std::clamp<Integer>(n, 0, static_cast<Integer>(y.size()));
    // Starts at zero, so grid points that are not reached after the curve is lost need no further
    // handling.
    std::vector<Real> work(static_cast<std::size_t>(std::max(nin, n)), 0.0f);
    Integer i = 1;
    // A single point has no interval to interpolate in, so the whole result is then zero.
    bool lost = nin < 2;
    const Real last = nin >= 1 ? x[static_cast<std::size_t>(nin - 1)] : 0.0f;
    // The grid's last point may pass the last abscissa by the rounding of start + (n - 1) step.
    const Real slack = 4.0f * std::numeric_limits<Real>::epsilon() * std::max({std::abs(last), std::abs(start), 1.0f});
    for (Integer j = 1; j <= n && !lost; ++j) {
        Real v = static_cast<Real>(j - 1) * step + start;
        if (v > last && v - last <= slack) v = last;
        bool found = false;
        // i is not reset, and the break leaves it on the matching interval, which may serve
        // several grid points. A grid point below x[0] matches nowhere, drives i to the end and so
        // zeroes the rest as well.
        for (; i <= nin - 1; ++i) {
            const Real x0 = x[static_cast<std::size_t>(i - 1)], x1 = x[static_cast<std::size_t>(i)];
            if (x0 <= v && v <= x1) {
                const Real y0 = y[static_cast<std::size_t>(i - 1)], y1 = y[static_cast<std::size_t>(i)];
                // With x from 1 to 2, y from 10 to 20 and v = 1.25 this gives 12.5. Two equal
                // abscissas take the first ordinate, which avoids a division by zero.
                work[static_cast<std::size_t>(j - 1)] = x1 > x0 ? y0 + (v - x0) * (y1 - y0) / (x1 - x0) : y0;
                found = true;
                break;
            }
        }
        lost = !found;
    }
    // The old ordinates are cleared over the full length first, so none of them survive past n.
    std::fill(y.begin(), y.end(), 0.0f);
    std::copy_n(work.begin(), n, y.begin());
}

bool Write_Anomalous_PGF(Integer a, Integer h, Integer na, Integer nh)
{
    const Job_Model& m = Job();
    const Integer patterns = std::min<Integer>(m.Flags.N_Patterns, NPATT);
    // Returns false after the message, so that each check can leave the function with it directly.
    const auto refuse = [&](std::string_view why) {
        Write_Message(io::Format("(a,i0,a,i0,a,a)", {" => Anomalous difference of patterns ", a, " and ", h, " not written: ", why}));
        return false;
    };
    // The allocation test stands before the one on upper(2), which needs an allocated array. The
    // array may also hold fewer patterns than the flags announce, hence the separate test.
    if (a < 1 || a > patterns || h < 1 || h > patterns || !m.Points.TXV.allocated() ||
        std::max(a, h) > static_cast<Integer>(m.Points.TXV.upper(2)))
        return refuse("no such pattern");
    const Integer top = static_cast<Integer>(m.Points.TXV.upper(1));
    na = std::clamp<Integer>(na, 0, top);
    nh = std::clamp<Integer>(nh, 0, top);
    const Integer n = std::max(na, nh);
    // Two points are the least that give an interval to interpolate in, and they keep the divisor
    // n - 1 of the step above zero.
    if (na < 2 || nh < 2) return refuse("fewer than two points");
    Corrected A = Correct(a, na, static_cast<std::size_t>(n)), H = Correct(h, nh, static_cast<std::size_t>(n));
    // Only the sum of A has to differ from zero, because it is the divisor. A NaN passes the first
    // test and is caught by isfinite.
    if (!(A.sum_c != 0.0) || !std::isfinite(A.sum_c) || !std::isfinite(H.sum_c))
        return refuse("no calculated intensity to scale by");
    // Calculated sums of 2000 in A and 3000 in H give 1.5, which is applied to observed and
    // calculated values alike so that their residual keeps its meaning.
    const Real scale = static_cast<Real>(H.sum_c / A.sum_c);
    for (Integer i = 0; i < na; ++i) {
        A.o[static_cast<std::size_t>(i)] *= scale;
        A.c[static_cast<std::size_t>(i)] *= scale;
    }
    // The grid covers only the overlap: ranges 0.1 to 0.9 and 0.2 to 1.0 give 0.2 to 0.9. The ends
    // are read at na - 1 and nh - 1, not n - 1, because the shorter pattern is padded with zeros.
    const Real smin = std::max(A.s[0], H.s[0]);
    const Real smax = std::min(A.s[static_cast<std::size_t>(na - 1)], H.s[static_cast<std::size_t>(nh - 1)]);
    const Real step = (smax - smin) / static_cast<Real>(n - 1);
    // s is left as it is, so the same abscissas serve the observed and then the calculated curve.
    // Each ordinate vector may pass through only once, since afterwards it lies on the new grid.
    Resample_On_Grid(na, A.s, A.o, smin, step, n);
    Resample_On_Grid(nh, H.s, H.o, smin, step, n);
    Resample_On_Grid(na, A.s, A.c, smin, step, n);
    Resample_On_Grid(nh, H.s, H.c, smin, step, n);
    std::vector<Real> dobs(static_cast<std::size_t>(n)), dcal(static_cast<std::size_t>(n));
    for (std::size_t j = 0; j < dobs.size(); ++j) {
        dobs[j] = A.o[j] - H.o[j];
        dcal[j] = A.c[j] - H.c[j];
    }
    // Offset that sets the difference curve apart from the others: a lowest observed difference of
    // -50 gives -60.
    const Real e = 1.2f * *std::min_element(dobs.begin(), dobs.end());
    Real ymin = dobs[0] - dcal[0], ymax = dobs[0];
    for (std::size_t j = 0; j < dobs.size(); ++j) {
        ymin = std::min(ymin, dobs[j] - dcal[j]);
        ymax = std::max(ymax, dobs[j]);
    }
    // The minimum was taken over the unshifted differences, so the offset is added here to make
    // the frame reach the curve as drawn.
    ymin += e;

    std::string date(10, ' '), time(10, ' ');
    Date_Time_Line(date, time);
    std::vector<std::string> out = {"", "# .PGF (Pendrake Graphics file) created by Bremtok:"};
    // The date is cut as four digits of year, two of month and two of day, and the time as hours,
    // minutes and seconds.
    out.push_back("# " + date.substr(6, 2) + "-" + date.substr(4, 2) + "-" + date.substr(0, 4) + "  at " + time.substr(0, 2) +
                  ":" + time.substr(2, 2) + ":" + time.substr(4, 2));
    for (std::string_view s : {"#", "# X SPACE:           1  0"}) out.emplace_back(s);
    out.push_back("# MAIN LEGEND TEXT:  " + std::string(m.Flags.Title.trimmed()));
    out.emplace_back("# X LEGEND TEXT   : SinTheta/Lambda (1/Angtr.)");
    out.emplace_back("# Y LEGEND TEXT   : Dif-Intensity (a.u.)");
    out.push_back(io::Format("(a,4f14.6,2i4)", {"# XMIN XMAX: ", smin, smax, smin, smax, 1, 1}));
    out.push_back(io::Format("(a,4f14.6,2i4)", {"# YMIN YMAX: ", ymin, ymax, ymin, ymax, 1, 1}));
    for (std::string_view s : {"# X AND Y GRADUATIONS:   6  8  5  5",
                               "# WRITE TEXT (X grad., Y grad. , Yneg. grad. , file_name):   1  1  1  1",
                               "# GRID (X and Y):            0  0", "# FRAME FEATURES:           0.70    3    3    1    4    3",
                               "# DRAW ERROR BARRS       :  N", "# MAIN TITLE COLOR       :  RGB(  0,  0,  0)",
                               "# X LEGEND COLOR         :  RGB(  0,  0,  0)", "# Y LEGEND COLOR         :  RGB(  0,  0,  0)",
                               "# X GRADUATIONS COLOR    :  RGB(  0,  0,  0)", "# Y GRADUATIONS COLOR    :  RGB(  0,  0,  0)",
                               "# BACKGROUND SCREEN COLOR:  RGB(240,202,166)", "# BACKGROUND TEXT COLOR  :  RGB(255,  0,  0)",
                               "# BACKGROUND PLOT COLOR  :  RGB(255,255,255)", "# PLOT FRAME COLOR       :  RGB(  0,  0,  0)",
                               "# NUMBER OF PATTERNS:            3          "})
        out.emplace_back(s);
    const std::string names =
        std::string(m.Patterns.Data_File_Name(a).trimmed()) + " minus " + std::string(m.Patterns.Data_File_Name(h).trimmed());
    struct Block {
        const char *label, *title, *size, *colour, *style;
    };
    // The order has to agree with the choice of v by b in the loop below: observed, calculated,
    // difference.
    const Block blocks[3] = {
        {" Observed: ", " Delta{Yobs(res)-Yobs(nres)} ", "1.0", "RGB(  0,  0,255)", "0"},
        {" Calculated: ", " Delta{Ycal(res)-Ycal(nres)}", "0.0", "RGB(  0,  0,  0) ", "1"},
        {" Difference: ", " Difference {Delta(obs)-Delta(cal)}", "0.0", "RGB(255,  0,  0) ", "1"},
    };
    for (int b = 0; b < 3; ++b) {
        out.push_back("#" + std::string(128, '-'));
        out.push_back(io::Format("(a,i6)", {"# >>>>>>>> PATTERN #: ", b + 1}));
        out.push_back("#        FILE NAME  : " + std::string(blocks[b].label) + names);
        out.push_back("#            TITLE  : " + std::string(blocks[b].title));
        out.push_back(io::Format("(a,i10)", {"#  NUMBER OF POINTS : ", n}));
        out.emplace_back("#            MARKER : 4");
        out.push_back("#              SIZE : " + std::string(blocks[b].size));
        out.push_back("#          RGBCOLOR : " + std::string(blocks[b].colour));
        out.push_back("#             STYLE : " + std::string(blocks[b].style));
        out.emplace_back("#         PEN WIDTH : 1");
        out.emplace_back("#        DATA: X Y  ");
        for (Integer j = 1; j <= n; ++j) {
            const std::size_t k = static_cast<std::size_t>(j - 1);
            // Only the third curve carries the offset e, the same one that went into ymin.
            const Real v = b == 0 ? dobs[k] : b == 1 ? dcal[k] : dobs[k] - dcal[k] + e;
            // The abscissa is rebuilt with the formula used in resampling, so it belongs to the
            // value at the same index.
            out.push_back(io::Format("(f10.6,f14.6)", {smin + static_cast<Real>(j - 1) * step, v}));
        }
    }
    out.emplace_back("# END OF FILE ");
    // Both numbers whole; "_" between them once either has two digits, so names stay apart.
    const std::string numbers = a > 9 || h > 9 ? io::Format("(i0,a,i0)", {a, "_", h}) : io::Format("(i0,i0)", {a, h});
    return Write_Whole_File(std::string(m.Patterns.Data_File_Name(0).trimmed()) + "_" + numbers + ".pgf", out);
}

}  // namespace bremtok::engine
