// The anomalous-difference files of a resonant pattern: its observed and calculated net
// intensities against the non-resonant pattern that the reference's structure factors give with
// its own profile, with counting noise, as a profile file and a four-curve graphics file.
#include "refinement/engine/output/anomalous_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/random_discrete.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/point_profile.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/timer.h"
#include "refinement/engine/output/cif_rows.h"
#include "refinement/engine/output/point_reflections.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr Integer Prf_Unit = 63, Pgf_Unit = 64;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Sums the reflections of the phases that are not excluded. The sum is cut to the first extent of
// IREFS, so callers may index the reflection arrays up to the result; without that array the count
// is 0.
Integer Reflection_Count(Integer p)
{
    const Job_Model& m = Job();
    Integer e = 0;
    for (Integer ph = 1; ph <= NPHT; ++ph)
        if (!m.Phases.Phase_Excluded(ph)) e += m.Reflections.Nref_Phase(ph, p);
    if (!m.Reflections.IREFS.allocated()) return 0;
    return std::min<Integer>(e, static_cast<Integer>(m.Reflections.IREFS.upper(1)));
}

// Values in lines of `per` items of one format.
void Block(std::vector<std::string>& r, std::string_view item, std::size_t per, const std::vector<io::Out_Item>& v)
{
    // Each line gets a format with exactly as many items as it holds, so the last one may be
    // shorter: 10 values at 8 per line give lines of 8 and 2. An empty list adds no line.
    for (std::size_t k = 0; k < v.size(); k += per) {
        std::string format = "(";
        std::vector<io::Out_Item> line;
        for (std::size_t j = k; j < std::min(v.size(), k + per); ++j) {
            format += (j > k ? "," : "") + std::string(item);
            line.push_back(v[j]);
        }
        r.push_back(io::Format(format + ")", line));
    }
}

std::vector<Real> Nonresonant(Integer n, Integer m_ref, Integer npts)
{
    std::vector<Real> a(static_cast<std::size_t>(std::max<Integer>(npts, 0)), 0.0f);
    Calc_Nonresonant_Pattern(n, m_ref, a);
    return a;
}

}  // namespace

// For each reflection of pattern n, gives the number of the reflection in m_ref with the same
// IREFS code, or 0 if none is found. The numbers count from 1, while the vector itself is indexed
// from 0.
std::vector<Integer> Match_Reflections(Integer n, Integer m_ref)
{
    const Pattern_Reflections& rf = Job().Reflections;
    const Integer e = Reflection_Count(n), rm = Reflection_Count(m_ref);
    std::vector<Integer> match(static_cast<std::size_t>(e), 0);
    Integer l = 1;
    for (Integer k = 1; k <= e; ++k)
        for (Integer j = l; j <= rm; ++j)
            if (rf.IREFS(j, m_ref) == rf.IREFS(k, n)) {
                match[static_cast<std::size_t>(k - 1)] = j;
                // The next search starts five places before this match instead of at the
                // beginning. That keeps the search short and tolerates small differences in order
                // between the two lists; after a match at 20 it resumes at 15. A counterpart lying
                // further back is not found.
                l = std::max<Integer>(1, j - 5);
                break;
            }
    return match;
}

void Calc_Nonresonant_Pattern(Integer n, Integer m_ref, std::span<Real> Yn)
{
    // Cleared before any early return, so a pattern that cannot be calculated yields zeros and not
    // old contents.
    std::fill(Yn.begin(), Yn.end(), 0.0f);
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Integer uni = ps.Uni(n);
    if (uni < 0 || uni > 2 || !m.Points.KR.allocated()) return;
    const Pattern_Reflections& rf = m.Reflections;
    Profile_Arguments& args = m.Profile_Args;
    const std::vector<Integer> match = Match_Reflections(n, m_ref);
    const Integer mr = m.Dimensions.MaxREFLX;
    // The point count is the smallest of the pattern's own count, the caller's buffer and the
    // extent of KR, because all three are indexed in the loop.
    const Integer npts = std::min<Integer>({ps.NPTS(n), static_cast<Integer>(Yn.size()),
                                            static_cast<Integer>(m.Points.KR.upper(1))});
    const Real wdt2 = ps.Wdt(n) * ps.Wdt(n);
    for (Integer ph = 1; ph <= std::min<Integer>(m.Flags.Nph, NPHT); ++ph) {
        // The scale is that of pattern n, not of the reference; the reference supplies only its
        // structure factors.
        const Real scale = m.Phase_Params.Phase_Par(ph, 1, n);
        for (Integer i = 1; i <= npts; ++i) {
            const Real x = m.Points.TXV(i, n);
            // Prof_X is shared job state, set to the current point before the profile is evaluated
            // there. It keeps the last point's value after the routine ends.
            args.Prof_X = x;
            const Integer v = m.Points.KR(i, n);
            if (v == mr || mr <= 0) continue;
            // KR packs the first and last reflection that reach this point into one integer based
            // on mr, so a zero mr has to be ruled out before unpacking. A zero at either end means
            // that no reflection contributes.
            const auto [first, last] = Point_Reflection_Range(v, mr);
            if (first == 0 || last == 0) continue;
            for (Integer r = first; r <= std::min<Integer>(last, static_cast<Integer>(match.size())); ++r) {
                const Integer j = match[static_cast<std::size_t>(r - 1)];
                // Reflections without a counterpart in the reference add nothing. The phase test
                // makes each reflection count once, in the pass of its own phase and with that
                // phase's scale.
                if (j == 0 || Irefs_Phase(rf.IREFS(r, n)) != ph) continue;
                const Point_Profile pp = Profile_At_Point(r, n, x, wdt2);
                // Two indices meet here: r selects the reflection in pattern n, and j its partner
                // in the reference, used for FF alone.
                if (pp.inside) Yn[static_cast<std::size_t>(i - 1)] += scale * rf.REFS(r, 3, n) * rf.CORR(r, n) * rf.FF(j, m_ref) * pp.omega * pp.a;
            }
        }
    }
}

// Builds both files as lists of records without writing them. The noise source is passed in, so
// the caller decides how the counts are drawn.
Anomalous_Files Anomalous_Simulated_Records(Integer n, Integer m_ref, Integer npts, const Poisson_Source& poisson)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Job_Flags& f = m.Flags;
    // Brought into the range from 0 to the extent of Y; a negative request or an absent array
    // gives files without points.
    npts = std::max<Integer>(0, std::min<Integer>(npts, m.Points.Y.allocated() ? static_cast<Integer>(m.Points.Y.upper(1)) : 0));
    const std::size_t np = static_cast<std::size_t>(npts);
    std::vector<Real> d(np), b(np), bk(np), c(np);
    for (Integer i = 1; i <= npts; ++i) {
        bk[static_cast<std::size_t>(i - 1)] = Background_At_Point(i, n);
        d[static_cast<std::size_t>(i - 1)] = m.Points.Y(i, n) - bk[static_cast<std::size_t>(i - 1)];
        b[static_cast<std::size_t>(i - 1)] = m.Points.YC(i, n);
    }
    const Real dmax = np > 0 ? *std::max_element(d.begin(), d.end()) : 0.0f;
    // The largest net observed value becomes 100: with a maximum of 250 the factor is 0.4, and 50
    // becomes 20. A maximum of zero keeps the factor at 1 and avoids a division by zero.
    const Real scale = dmax != 0.0f ? 100.0f / dmax : 1.0f;
    std::vector<Real> a = Nonresonant(n, m_ref, npts);
    // The noise is drawn for the full count, background included, because the spread of a Poisson
    // number depends on its mean. This has to happen before scaling; the background is then taken
    // off again.
    for (std::size_t i = 0; i < np; ++i) c[i] = static_cast<Real>(poisson(a[i] + bk[i])) - bk[i];
    // One common factor for all four curves keeps their differences meaningful.
    for (auto* v : {&d, &b, &a, &c})
        for (Real& x : *v) x *= scale;

    Anomalous_Files out;
    const std::string code = Trim(ps.Data_File_Name(0).value);
    // Single-digit patterns are joined without a separator, so 3 against 1 gives "_31". Larger
    // numbers need the second underscore, or 1 with 21 and 12 with 1 would give the same name.
    const std::string stem = n <= 9 && m_ref <= 9 ? io::Format("(a,a,i0,i0)", {code, "_", n, m_ref})
                                                  : io::Format("(a,a,i0,a,i0)", {code, "_", n, "_", m_ref});
    out.prf_name = stem + ".prf";
    out.pgf_name = stem + ".pgf";
    std::string title = Trim(f.Title.value);
    // Only the keyword is removed; a blank after it stays in the title.
    if (title.rfind("COMM", 0) == 0) title = title.substr(4);
    const Real zero = m.Globals.Pattern_Par(1, n);
    std::vector<std::string>& p = out.prf;
    p.push_back("Anomalous-Difference patterns for : " + title);
    p.push_back(io::Format("(a,f9.4)", {"3111   1.0000", zero}));
    // Times of flight (thousands of microseconds) do not fit the angles' fields: wider ones.
    const bool tof = ps.Uni(n) == 1;
    p.push_back(io::Format(tof ? "(2f12.3,f8.5,2i8)" : "(2f8.3,f8.5,2i8)", {ps.Thmax(n), ps.Thmin(n), ps.Step(n), 8, ps.Uni(n)}));
    p.push_back(io::Format("(i3,i7,5f10.5)", {f.Nph, npts, ps.Lambda1(n), ps.Lambda2(n), zero, m.Globals.Pattern_Par(2, n),
                                             m.Globals.Pattern_Par(3, n)}));
    const Integer nph = std::min<Integer>(f.Nph, NPHT);
    // Phases go in groups of eight, each line holding their reflection counts and then their
    // numbers of propagation vectors. That fills at most the 16 fields of the format; ten phases
    // take two lines.
    for (Integer from = 1; from <= nph; from += 8) {
        std::vector<io::Out_Item> v;
        const Integer to = std::min<Integer>(nph, from + 7);
        for (Integer ph = from; ph <= to; ++ph) v.emplace_back(m.Reflections.Nref_Phase(ph, n));
        for (Integer ph = from; ph <= to; ++ph) v.emplace_back(m.Phases.Nvk(ph));
        p.push_back(io::Format("(16i5)", v));
    }
    std::vector<io::Out_Item> obs, calc;
    for (std::size_t i = 0; i < np; ++i) {
        // The observed difference uses the noisy non-resonant curve c, while the calculated one
        // below uses the smooth curve a.
        obs.emplace_back(d[i] - c[i]);
        calc.emplace_back(b[i] - a[i]);
    }
    Block(p, "f7.3,1x", 8, obs);
    Block(p, "f7.3,1x", 8, calc);
    const Integer e = Reflection_Count(n);
    std::vector<io::Out_Item> codes, positions, satellites;
    // The three lists are filled in one loop, so the same position in each block refers to the
    // same reflection.
    for (Integer r = 1; r <= e; ++r) {
        codes.emplace_back(m.Reflections.IREFS(r, n));
        positions.emplace_back(m.Reflections.REFS(r, 2, n));
        satellites.emplace_back(m.Reflections.IHKL(r, n));
    }
    Block(p, "i10", 8, codes);
    Block(p, tof ? "f12.3" : "f8.3", 10, positions);
    p.push_back(io::Format("(i8)", {ps.Nex(n)}));
    for (Integer k = 1; k <= std::min<Integer>(ps.Nex(n), IEXCL); ++k)
        p.push_back(io::Format("(2f8.2)", {ps.Excl_Low(k, n), ps.Excl_High(k, n)}));
    Integer nvk = 0;
    for (Integer ph = 1; ph <= nph; ++ph)
        if (!m.Phases.Phase_Excluded(ph)) nvk += m.Phases.Nvk(ph);
    // The vectors and the satellite numbers are written only if some phase that is not excluded
    // has a propagation vector.
    if (nvk != 0) {
        for (Integer ph = 1; ph <= nph; ++ph)
            for (Integer j = 1; j <= std::min<Integer>(m.Phases.Nvk(ph), N_EQ); ++j)
                p.push_back(io::Format("(3f10.5)", {m.Phases.Kvec(ph, j, 1), m.Phases.Kvec(ph, j, 2), m.Phases.Kvec(ph, j, 3)}));
        Block(p, "i3", 24, satellites);
    }

    std::vector<std::string>& g = out.pgf;
    const auto& dv = f.Date_Values;
    g.emplace_back("# .PGF (Pendrake Graphics file) created by Bremtok:");
    g.push_back(io::Format("(a,i2.2,a,i2.2,a,i4.4,a,i2.2,a,i2.2,a,i2.2)",
                           {"# ", dv[2], "-", dv[1], "-", dv[0], "  at ", dv[4], ":", dv[5], ":", dv[6]}));
    g.emplace_back("#");
    g.emplace_back("# X SPACE:           1  0");
    g.push_back("# MAIN LEGEND TEXT:  " + Trim(f.Title.value));
    g.emplace_back("# X LEGEND TEXT   : 2Theta (degrees)");
    g.emplace_back("# Y LEGEND TEXT   : Dif-Intensity (a.u.)");
    Real lo = 0.0f, hi = 0.0f, diff_lo = 0.0f;
    for (std::size_t i = 0; i < np; ++i) {
        const Real oc = d[i] - c[i], dd = d[i] - c[i] - b[i] + a[i];
        // The test for the first point makes it set the limits. Otherwise the starting zeros would
        // remain as a bound for data lying wholly above or below zero.
        if (i == 0 || oc < lo) lo = oc;
        if (i == 0 || oc > hi) hi = oc;
        if (i == 0 || dd < diff_lo) diff_lo = dd;
    }
    // A negative lowest difference moves the fourth curve below the others: a minimum of -5 gives
    // a shift of -6. The same shift enters the lower plot limit.
    const Real shift = 1.2f * lo;
    const Real ymin = diff_lo + shift, ymax = hi;
    g.push_back(io::Format("(a,4f14.6,2i4)", {"# XMIN XMAX: ", ps.Thmin(n), ps.Thmax(n), ps.Thmin(n), ps.Thmax(n), 1, 1}));
    g.push_back(io::Format("(a,4f14.6,2i4)", {"# YMIN YMAX: ", ymin, ymax, ymin, ymax, 1, 1}));
    for (const char* s : {"# X AND Y GRADUATIONS:   6  8  5  5",
                          "# WRITE TEXT (X grad., Y grad. , Yneg. grad. , file_name):   1  1  1  1",
                          "# GRID (X and Y):            0  0", "# FRAME FEATURES:           0.70    3    3    1    4    3",
                          "# DRAW ERROR BARRS       :  N", "# MAIN TITLE COLOR       :  RGB(  0,  0,  0)",
                          "# X LEGEND COLOR         :  RGB(  0,  0,  0)", "# Y LEGEND COLOR         :  RGB(  0,  0,  0)",
                          "# X GRADUATIONS COLOR    :  RGB(  0,  0,  0)", "# Y GRADUATIONS COLOR    :  RGB(  0,  0,  0)",
                          "# BACKGROUND SCREEN COLOR:  RGB(240,202,166)", "# BACKGROUND TEXT COLOR  :  RGB(255,  0,  0)",
                          "# BACKGROUND PLOT COLOR  :  RGB(255,255,255)", "# PLOT FRAME COLOR       :  RGB(  0,  0,  0)",
                          "# NUMBER OF PATTERNS:            4          "})
        g.emplace_back(s);
    const std::string files = Trim(ps.Data_File_Name(n).value) + " minus " + Trim(ps.Data_File_Name(m_ref).value);
    std::vector<Real> shifted(np);
    for (std::size_t i = 0; i < np; ++i) shifted[i] = b[i] - a[i] + shift;
    // values points to vectors of the enclosing function, so the curves must not outlive it.
    struct Curve {
        Integer number;
        std::string file, title;
        const std::vector<Real>* values;
        const char *size, *colour, *style;
    };
    // The first three curves are drawn as scaled; only the difference curve carries the shift. It
    // is also the only one with pattern number 2.
    const Curve curves[4] = {
        {1, " Observed: " + files, " Yobs(res) ", &d, "#              SIZE : 1.5", "#          RGBCOLOR : RGB(  0,  0,255)", "#             STYLE : 0"},
        {1, " Observed: " + files, " Ycal(res) ", &b, "#              SIZE : 0.0", "#          RGBCOLOR : RGB(  0,  0,255)", "#             STYLE : 1"},
        {1, " Observed: " + files, " Ycal(non-res) ", &a, "#              SIZE : 0.0", "#          RGBCOLOR : RGB(  255,  0,0)", "#             STYLE : 1"},
        {2, " Calculated: " + files, "  Ycal(res)-Ycal(non-res)", &shifted, "#              SIZE : 0.0",
         "#          RGBCOLOR : RGB(  0,  0,  0) ", "#             STYLE : 1"},
    };
    for (const Curve& cv : curves) {
        g.push_back("#" + std::string(128, '-'));
        g.push_back(io::Format("(a,i6)", {"# >>>>>>>> PATTERN #: ", cv.number}));
        g.push_back("#        FILE NAME  : " + cv.file);
        g.push_back("#            TITLE  : " + cv.title);
        g.push_back(io::Format("(a,i10)", {"#  NUMBER OF POINTS : ", npts}));
        g.emplace_back("#            MARKER : 4");
        g.emplace_back(cv.size);
        g.emplace_back(cv.colour);
        g.emplace_back(cv.style);
        g.emplace_back("#         PEN WIDTH : 1");
        g.emplace_back("#        DATA: X Y  ");
        // The vectors count from 0 and the job's point arrays from 1, hence the added one. Times
        // of flight get a wider field for the abscissa.
        for (std::size_t i = 0; i < np; ++i)
            g.push_back(io::Format(tof ? "(f14.6,f14.6)" : "(f10.6,f14.6)", {m.Points.TXV(static_cast<Integer>(i) + 1, n), (*cv.values)[i]}));
    }
    g.emplace_back("# END OF FILE ");
    return out;
}

void Write_Anomalous_Simulated(Integer n, Integer m_ref, Integer npts)
{
    const std::array<Integer, 8> clock_seed{};
    // Seeding comes before the records are built, since one random number is drawn there for every
    // point.
    Set_Random_Seed(clock_seed);
    // Random_Poisson returns its result through an argument, and this wrapper turns that into the
    // return value a Poisson_Source gives. Both files come from one call, so they show the same
    // noise.
    const Anomalous_Files files = Anomalous_Simulated_Records(n, m_ref, npts, [](Real mean) {
        int k = 0;
        halvane::random::Random_Poisson(mean, k);
        return static_cast<Integer>(k);
    });
    Write_Whole_File(files.prf_name, Prf_Unit, files.prf);
    Write_Whole_File(files.pgf_name, Pgf_Unit, files.pgf);
}

void Write_Anomalous_Files()
{
    const Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    Integer reference = 0;
    // If several active patterns are marked -1, the last one becomes the reference: with 1 and 3
    // marked, it is 3. Without a reference no file is written.
    for (Integer n = 1; n <= f.N_Patterns; ++n)
        if (f.Pattern_Flag(n) == 1 && m.Patterns.Anm(n) == -1) reference = n;
    if (reference == 0) return;
    for (Integer n = 1; n <= f.N_Patterns; ++n) {
        // Each pattern marked 2 gets its own pair of files against that one reference, with the
        // pattern numbers in the file names keeping the pairs apart.
        if (m.Patterns.Anm(n) != 2) continue;
        Write_Anomalous_Simulated(n, reference, m.Patterns.NPTS(n));
        Write_Message(" Calculating Anomalous_Simulated_Difference_Patterns ");
    }
}

}  // namespace bremtok::engine
