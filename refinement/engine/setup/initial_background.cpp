// Initial background of each pattern, its background files and the Fourier-filter size check.
#include "refinement/engine/setup/initial_background.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/reading.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace mathgen = halvane::mathgen;
namespace reading = halvane::reading;

namespace {

// Unit 99 is reused for one profile after another and unit 12 serves the background file, so each
// must be closed before the next file is opened on it. The listing on unit 7 may not be open yet
// when a file is refused, hence the tests before some writes to it.
constexpr int Profile_Unit = 99;
constexpr int Bac_Unit = 12;
constexpr int Listing = 7;
constexpr Real Natural_End = 9.9e32f;
constexpr Real Pi = 3.14159265f;
// Abscissae are in degrees where they enter a sine or cosine, and this factor turns them into
// radians.
constexpr Real Deg = Pi / 180.0f;

// Background coefficient b_k (k from 0): global slot 14 + k.
Real Coefficient(Integer n, Integer k) { return Job().Globals.Pattern_Par(14 + k, n); }

// A file code given in the control data wins. Otherwise the name is built from the data file: data
// name "abc" and j = 2 give "abc_2.bac".
std::string Profile_File_Name(Integer n, Integer j)
{
    const Pattern_Setup& p = Job().Patterns;
    const Text<9>& code = p.Bkg_Profile_File(j, n);
    if (!code.blank()) return std::string(code.trimmed()) + ".bac";
    return std::string(p.Data_File_Name(n).trimmed()) + io::Format("(a,i0,a)", {"_", j, ".bac"});
}

// One table holds the profiles of all patterns, sized by the largest NPTS and the largest profile
// count found. Both must therefore be set for every pattern before the first call, because later
// calls return at once without resizing.
void Allocate_Profiles()
{
    Job_Model& m = Job();
    Table<Real, 3>& a = m.Setup_Work.Add_Back_Profiles;
    if (a.allocated()) return;
    Integer points = 0, profiles = 0;
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        points = std::max(points, m.Patterns.NPTS(p));
        profiles = std::max(profiles, m.Patterns.N_Bkg_Profiles(p));
    }
    if (!a.allocate(points, profiles, m.Flags.N_Patterns))
        Allocation_Error_Stop("Add_Back_Profiles", m.Dimensions.Allocated_Memory);
    a.fill(0.0f);
    // Reached only on the call that allocates, so the memory total counts the table once.
    m.Dimensions.Allocated_Memory += a.size() * static_cast<std::int64_t>(sizeof(Real));
}

[[noreturn]] void Profile_Read_Stop(const std::string& name)
{
    Write_Message(" Error reading background profile in the file: " + name);
    Data_Stop(" Error reading background profile in the file: " + name);
}

// A file read on a unit through the reading layer: its name, its lines, how it ends.
struct Background_Lines {
    int unit = 0;
    std::string name;
    // Number of the last record read, from 1. Messages about a record that is not there use line +
    // 1.
    int line = 0;
    // Filled by the constructor from the file's bytes. Stop and Warn_Unended use it later, when
    // the unit may already be closed.
    reading::Text_Ending ending;
    Background_Lines(int u, std::string n) : unit(u), name(std::move(n))
    {
        // Told from bytes before any line is read.
        if (const std::string refusal = reading::Text_File_Problem(name, ending); !refusal.empty()) {
            // Cleared so that Stop gives the refusal alone, without adding a note about an
            // unfinished last line. The caller must have opened the unit already, since Stop
            // closes it.
            ending = {};
            Stop(" => " + refusal);
        }
    }
    bool Next(std::string& record)
    {
        // Any nonzero status, end of file or read error, ends the reading. The count rises only
        // after a successful read, so it stays on the last good record.
        if (io::Read_Record(unit, record) != 0) return false;
        ++line;
        return true;
    }
    // The system's words, then the layer's refusal and the note of a last line without its end.
    [[noreturn]] void Stop(const std::string& text) const
    {
        std::string t = text;
        // A last line without its line end may have been cut short, which can explain the failure,
        // so it is added to the message. Blank leftovers are ignored.
        if (ending.unended && !text::Trimmed(ending.last).empty())
            t += "\n => " + reading::Cut_Refusal(name, static_cast<int>(ending.lines), ending.last);
        // The unit is closed first because Data_Stop does not come back here.
        io::Close_Unit(unit);
        if (io::Is_Unit_Open(Listing)) io::Write_Record(Listing, t);
        Data_Stop(t);
    }
    // Items over as many lines as they take.
    void Read_Over_Lines(std::span<const reading::Item> items, std::string_view words)
    {
        const int u = unit;
        // The records are taken straight from the unit and not through Next, so line is handed
        // over to keep the numbering of the messages.
        const std::string refusal = reading::Read_Items_Over_Lines(name, line, items, [u](std::string& r) { return io::Read_Record(u, r) == 0; });
        if (!refusal.empty()) Stop(std::string(words) + "\n => " + refusal);
    }
    // The file read whole, its last line without a line end: the layer's warning.
    void Warn_Unended() const
    {
        // Here the values were all read, so an unended last line earns a warning and the run goes
        // on.
        if (!ending.unended || text::Trimmed(ending.last).empty()) return;
        const std::string warning = " => " + reading::Unended_Line_Warning(name, static_cast<int>(ending.lines));
        Write_Message(warning);
        if (io::Is_Unit_Open(Listing)) io::Write_Record(Listing, warning);
    }
};

// Fills column (j, n) of the profile table with one value per data point. The file must already be
// open on Profile_Unit and the table allocated, because the reading items refer directly to its
// cells.
void Read_One_Profile(Integer n, Integer j, const std::string& name)
{
    Job_Model& m = Job();
    Table<Real, 3>& a = m.Setup_Work.Add_Back_Profiles;
    const Integer npts = m.Patterns.NPTS(n);
    const std::string words = " Error reading background profile in the file: " + name;
    Background_Lines f(Profile_Unit, name);
    std::string record;
    // Ins 10 means a file with one point per line. The other formats have one heading line and
    // then NPTS values spread freely over the lines.
    if (m.Patterns.Ins(n) == 10) {
        // Six heading lines, then a position and a value a line (a damaged value was once made 0).
        for (int k = 0; k < 6; ++k)
            if (!f.Next(record)) f.Stop(words + "\n => " + reading::Where(name, f.line + 1) + ": the file ends before this line of its heading");
        for (Integer i = 1; i <= npts; ++i) {
            if (!f.Next(record))
                f.Stop(words + "\n => " + reading::Where(name, f.line + 1) + ": the file ends before this line, before point " +
                       std::to_string(i) + " of the pattern's " + std::to_string(npts));
            // The position has to be readable but is then dropped: line i of the values belongs to
            // data point i, with no interpolation between abscissae.
            float x = 0.0f;
            const reading::Item point[] = {{x, "position"}, {a(i, j, n), "background"}};
            if (const std::string refusal = reading::Read_Items({name, f.line, record}, point); !refusal.empty())
                f.Stop(words + "\n => " + refusal);
        }
        f.Warn_Unended();
        return;
    }
    // The first record is a heading and its content is not used. An empty file ends here.
    if (!f.Next(record)) Profile_Read_Stop(name);
    std::vector<reading::Item> items;
    items.reserve(static_cast<std::size_t>(npts));
    for (Integer i = 1; i <= npts; ++i) items.push_back({a(i, j, n), "background"});
    f.Read_Over_Lines(items, words);
    f.Warn_Unended();
}

// Number of data points below the background point at x (at least 1, at most NPTS).
Integer Points_Below(Integer n, Real x)
{
    Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    Integer b = 0;
    if (p.Constant_Step(n) == 1 && p.Step(n) > 0.0f) {
        // Adding 1.5 and truncating gives the index, from 1, of the point nearest to x. With Thmin
        // 10, Step 0.5 and x = 11 this is 2 + 1.5 = 3.5, so 3, the point at 11.
        const Real r = (x - p.Thmin(n)) / p.Step(n) + 1.5f;
        // The range is tested while r is still a Real, because converting a value that does not
        // fit an Integer is undefined.
        b = r < 1.0f ? 0 : (r > static_cast<Real>(p.NPTS(n)) ? p.NPTS(n) : static_cast<Integer>(r));
    } else {
        // Without a constant step the index must be searched in the real abscissae of the pattern.
        b = mathgen::Locate_Interval_N(Point_Column(m.Points.TXV, n), p.NPTS(n), x);
    }
    // At least one point is returned even when x lies before the data, so callers can fill 1 to b
    // without a test. NPTS must be at least 1 for the clamp to be valid.
    return std::clamp(b, Integer{1}, p.NPTS(n));
}

struct Points {
    // Positions and heights in step: x[k] belongs to h[k], with k from 0, while the job tables
    // count from 1.
    std::vector<Real> x, h;
};

// The background points of the pattern, with the point appended at Thmax when asked; the
// appended point is also stored after the others when there is room.
Points Background_Points(Integer n, bool append)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    const Integer nba = p.Nba(n);
    // Checked before the loop, which would otherwise read positions beyond the IBACP places.
    if (nba > IBACP)
        Data_Stop(io::Format("(a,i0,a,i0)", {" => ", nba, " background points, at most ", IBACP}));
    Points pts;
    for (Integer k = 1; k <= nba; ++k) {
        pts.x.push_back(p.Bkg_Pos(k, n));
        // Here k starts at 1, so the first height is slot 14, the same slot as Coefficient(n, 0).
        pts.h.push_back(m.Globals.Pattern_Par(13 + k, n));
    }
    if (append && nba >= 1) {
        pts.x.push_back(p.Thmax(n));
        // The added point repeats the last height, so the background runs flat from the last given
        // point to Thmax.
        pts.h.push_back(pts.h.back());
        if (nba < IBACP) {
            p.Bkg_Pos(nba + 1, n) = p.Thmax(n);
            // Slot 14 + nba is 13 + k for k = nba + 1, the place after the last height. Nba itself
            // is not raised. With IBACP points already there, the added point lives only in the
            // returned vectors.
            m.Globals.Pattern_Par(14 + nba, n) = pts.h.back();
        }
    }
    return pts;
}

// Sums coefficients 0 to 8 as powers of t, 9 to 11 as inverse powers of x, and, when debye is set,
// six sin(u)/u terms from slots 26 to 37. The divisors Bkpos and, for the last part, the
// wavelength are checked before the loop over the points.
void Polynomial(Integer n, bool debye)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    if (p.Bkpos(n) == 0.0f) Data_Stop(" => The origin Bkpos of the polynomial background must not be zero");
    const Real lambda = p.Lambda1(n);
    if (debye && !(lambda > 0.0f)) Data_Stop(" => The Debye-like background needs a positive wavelength");
    for (Integer i = 1; i <= p.NPTS(n); ++i) {
        const Real x = pt.TXV(i, n);
        // Relative distance from the origin: Bkpos 40 and x = 50 give t = 0.25. At x = Bkpos only
        // coefficient 0 is left of this part of the sum.
        const Real t = x / p.Bkpos(n) - 1.0f;
        Real bk = 0.0f, tp = 1.0f;
        for (Integer k = 0; k <= 8; ++k) {
            bk += Coefficient(n, k) * tp;
            tp *= t;
        }
        Real xp = 1.0f;
        for (Integer k = 9; k <= 11; ++k) {
            // Multiplied before the test for a zero coefficient, so that coefficient 11 is still
            // divided by the cube of x when 9 or 10 is zero.
            xp *= x;
            // Skipping zero coefficients also lets a pattern starting at x = 0 pass when it uses
            // no inverse powers.
            if (Coefficient(n, k) == 0.0f) continue;
            if (x == 0.0f) Data_Stop(" => Inverse powers of the background polynomial at a zero abscissa");
            bk += Coefficient(n, k) / xp;
        }
        if (debye) {
            // x is the full scattering angle in degrees, so it is halved and converted before q =
            // 4 pi sin(theta) / lambda is formed.
            const Real q = 4.0f * Pi * std::sin(x / 2.0f * Deg) / lambda;
            for (Integer k = 1; k <= 6; ++k) {
                const Real a = m.Globals.Pattern_Par(25 + k, n);
                const Real u = m.Globals.Pattern_Par(31 + k, n) * q;
                // sin(u)/u tends to 1 as u goes to 0. Taking the amplitude itself below 0.0001
                // avoids 0/0 at q = 0 or with a zero factor in slots 32 to 37.
                bk += std::fabs(u) < 0.0001f ? a : a * std::sin(u) / u;
            }
        }
        pt.BK(i, n) = bk;
    }
}

void Cosine_Series(Integer n)
{
    Pattern_Setup& p = Job().Patterns;
    Pattern_Points& pt = Job().Points;
    Real s = 1.0f;
    if (p.Uni(n) == 1) {
        if (!(p.Thmax(n) > 0.0f)) Data_Stop(" => The cosine background of a time-of-flight pattern needs Thmax > 0");
        // Times of flight are scaled so that Thmax becomes 180 degrees: with Thmax 20000, x =
        // 10000 gives 90 degrees, and its k = 2 term is cos(180) = -1. Other abscissae are used as
        // degrees with s = 1.
        s = 180.0f / p.Thmax(n);
    }
    for (Integer i = 1; i <= p.NPTS(n); ++i) {
        const Real x = pt.TXV(i, n);
        Real bk = Coefficient(n, 0);
        for (Integer k = 1; k <= 17; ++k) bk += Coefficient(n, k) * std::cos(static_cast<Real>(k) * s * x * Deg);
        pt.BK(i, n) = bk;
    }
}

void Chebychev_Series(Integer n)
{
    Pattern_Setup& p = Job().Patterns;
    Pattern_Points& pt = Job().Points;
    const Real width = p.Thmax(n) - p.Thmin(n);
    if (width == 0.0f) Data_Stop(" => The Chebychev background needs Thmax above Thmin");
    for (Integer i = 1; i <= p.NPTS(n); ++i) {
        const Real x = pt.TXV(i, n);
        // Maps Thmin to -1 and Thmax to +1: for 10 and 110, x = 35 gives 2 * (35 - 60) / 100 =
        // -0.5. The clamp holds back rounding and points outside the range, for which acos would
        // give NaN.
        const Real t = std::clamp(2.0f * (x - (p.Thmax(n) + p.Thmin(n)) / 2.0f) / width, -1.0f, 1.0f);
        const Real theta = std::acos(t);
        Real bk = Coefficient(n, 0);
        // cos(k * acos t) is the Chebychev polynomial of order k. For t = -0.5 theta is 120
        // degrees, and k = 2 gives cos(240) = -0.5, equal to 2 t * t - 1.
        for (Integer k = 1; k <= 23; ++k) bk += Coefficient(n, k) * std::cos(static_cast<Real>(k) * theta);
        pt.BK(i, n) = bk;
    }
}

void Background_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    // Opens the file on unit 12. The error flag has to be looked at before Background_Lines asks
    // the unit for its file name.
    Open_Files(12, n, 1);
    if (m.Error.Error_Flag) Data_Stop(m.Error.Error_Text.str());
    Background_Lines f(Bac_Unit, std::string(text::Trimmed(io::Unit_File_Name(Bac_Unit))));
    std::string record;
    // The first record is a heading and is dropped.
    if (!f.Next(record)) f.Stop(" End of file *.BAC ");
    const Integer npts = p.NPTS(n);
    // With a constant step the file holds values only, read straight into BK. Otherwise each line
    // carries a position too.
    if (p.Constant_Step(n) == 1) {
        std::vector<reading::Item> items;
        items.reserve(static_cast<std::size_t>(npts));
        for (Integer i = 1; i <= npts; ++i) items.push_back({pt.BK(i, n), "background"});
        f.Read_Over_Lines(items, " End of file *.BAC ");
    } else {
        // Point by point: a position and a value a line, as many as the pattern has points; a
        // line of words after them ends them.
        Integer i = 0;
        // The count is tested before Next, so no line beyond the last needed point is read.
        while (i < npts && f.Next(record)) {
            const std::string line = text::Adjust_Left(record);
            if (line.empty() || line[0] == '!') continue;
            // Blank lines and "!" remarks were passed over above; a line of words ends the values
            // instead.
            if (!reading::Meant_As_Number(reading::First_Word(line)) && !reading::Line_Of_Values(line)) break;
            float x = 0.0f, v = 0.0f;
            const reading::Item point[] = {{x, "position"}, {v, "background"}};
            if (const std::string refusal = reading::Read_Items({f.name, f.line, record}, point); !refusal.empty())
                f.Stop(" => Error reading the background file *.BAC:\n => " + refusal);
            // The index moves on only after both numbers were read, so skipped lines take no
            // point. The position is not used: values go to the points in file order.
            pt.BK(++i, n) = v;
        }
    }
    io::Close_Unit(Bac_Unit);
    f.Warn_Unended();
}

void Splines_Through_Points(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    // With two points or fewer BK is left as it is. This is also where the Fourier-filtered model,
    // 2 with the minus sign, arrives from Initial_Background.
    if (p.Nba(n) <= 2) return;
    const Integer npts = p.NPTS(n);
    Integer b = 0;
    if (p.Bkg_Pos(1, n) > p.Thmin(n)) {
        b = Points_Below(n, p.Bkg_Pos(1, n));
        // Ahead of the first background point the curve is held at that point's height. b stays 0
        // when the points already start at or before Thmin, and the spline then covers everything.
        for (Integer i = 1; i <= b; ++i) pt.BK(i, n) = m.Globals.Pattern_Par(14, n);
    }
    const Points pts = Background_Points(n, p.Thmax(n) > p.Bkg_Pos(p.Nba(n), n));
    const int count = static_cast<int>(pts.x.size());
    // Equal positions would make the spline divide by zero. The negated comparison also rejects
    // NaN.
    for (int k = 1; k < count; ++k)
        if (!(pts.x[static_cast<std::size_t>(k)] > pts.x[static_cast<std::size_t>(k - 1)]))
            Data_Stop(" => The background points of a spline background must increase in position");
    std::vector<Real> y2(pts.x.size());
    // The second derivatives must be ready before the loop below, which uses them for every point.
    // Both ends get the same end value.
    mathgen::Spline_Second_Derivatives(pts.x, pts.h, count, Natural_End, Natural_End, y2);
    for (Integer i = b + 1; i <= npts; ++i) {
        Real v = 0.0f;
        mathgen::Spline_Interpolate(pts.x, pts.h, y2, count, pt.TXV(i, n), v);
        pt.BK(i, n) = v;
    }
}

void Lines_Through_Points(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    if (p.Nba(n) < 1) return;
    const Integer npts = p.NPTS(n);
    Integer start = 1;
    if (p.Bkg_Pos(1, n) >= p.Thmin(n)) {
        const Integer b = Points_Below(n, p.Bkg_Pos(1, n));
        for (Integer i = 1; i <= b; ++i) pt.BK(i, n) = m.Globals.Pattern_Par(14, n);
        start = b + 1;
    }
    // The point at Thmax is added even when the last one lies exactly there. That makes an
    // interval of zero width, which the test on dx below tolerates.
    const Points pts = Background_Points(n, p.Bkg_Pos(p.Nba(n), n) <= p.Thmax(n));
    const std::size_t count = pts.x.size();
    for (Integer i = start; i <= npts; ++i) {
        const Real x = pt.TXV(i, n);
        for (std::size_t k = 1; k < count; ++k) {
            // The first background point beyond x closes the interval. With points (10, 100) and
            // (20, 200), x = 15 stops at k = 1, the slope is 10 and BK becomes 100 + 5 * 10 = 150.
            if (!(pts.x[k] > x)) continue;
            const Real dx = pts.x[k] - pts.x[k - 1];
            const Real g = std::fabs(dx) > 0.0001f ? (pts.h[k] - pts.h[k - 1]) / dx : 0.0f;
            pt.BK(i, n) = pts.h[k - 1] + (x - pts.x[k - 1]) * g;
            break;
        }
    }
    // A data point at Thmax finds no background point beyond it and gets no value in the loop, so
    // the last point takes its neighbour's.
    if (npts >= 2) pt.BK(npts, n) = pt.BK(npts - 1, n);
}

void Add_Profiles(Integer n)
{
    Job_Model& m = Job();
    const Table<Real, 3>& a = m.Setup_Work.Add_Back_Profiles;
    const Integer count = m.Patterns.N_Bkg_Profiles(n);
    if (count == 0) return;
    // The table is sized only once, on first use, so its extents are compared with this pattern's
    // needs before it is indexed.
    if (!a.allocated() || a.extent(2) < count || a.extent(3) < n || a.extent(1) < m.Patterns.NPTS(n))
        Data_Stop(io::Format("(a,i0,a)", {" => The additional background profiles of pattern ", n, " were not read"}));
    for (Integer j = 1; j <= count; ++j) {
        const Real c = m.Globals.Pattern_Par(290 + j, n);
        // Adds to BK, so the model must have been written just before. Calling this twice would
        // count the profiles twice.
        for (Integer i = 1; i <= m.Patterns.NPTS(n); ++i) m.Points.BK(i, n) += c * a(i, j, n);
    }
}

}  // namespace

void Fourier_Filter_Check(Integer n)
{
    const Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    if (p.Nba(n) != 2 || p.Bkg_Sign(n) != -1) return;
    const std::int64_t window = mathgen::Nint(p.Bkg_Window(n));
    // 64-bit arithmetic, so that doubling the sum and then the power cannot overflow an Integer.
    // With NPTS 3000 and a window of 100 the length is 6200 and the power found is 8192.
    const std::int64_t length = 2 * (window + p.NPTS(n));
    std::int64_t power = 2;
    while (power < length) power *= 2;
    const Integer max_point = m.Dimensions.MaxPOINT;
    if (power <= max_point) return;
    Write_Message_Value(" Too many data points for Fourier filtering, NPTS= ", p.NPTS(n), 0.0f, 1);
    Write_Message_Value("                                          FWINDOW= ", 0, p.Bkg_Window(n), 2);
    // The power is capped at the largest 32-bit value because the message routine takes an
    // Integer.
    Write_Message_Value(" Power of 2 higher than 2*(NPTS+FWINDOW)-> M(2^k)= ",
                        static_cast<Integer>(std::min<std::int64_t>(power, 2147483647)), 0.0f, 1);
    Write_Message_Value(" M(2^k) should be less than ", max_point, 0.0f, 1);
    Data_Stop(" You should diminish your maximum 2Theta/TOF/En ! ");
}

void Read_Additional_Backgrounds(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    if (p.Int(n) || (p.MORE(n) != 2 && p.MORE(n) != 3)) return;
    const Integer count = p.N_Bkg_Profiles(n);
    // Refused before anything is allocated or opened. The count also runs through the coefficient
    // slots from 291 on.
    if (count < 0 || count > N_Bkg_Profile_Max)
        Data_Stop(io::Format("(a,i0,a,i0)",
                             {" => ", count, " additional background profiles, at most ", N_Bkg_Profile_Max}));
    Allocate_Profiles();

    std::vector<std::string> names;
    for (Integer j = 1; j <= count; ++j) {
        const std::string name = Profile_File_Name(n, j);
        names.push_back(name);
        // The file must exist already; it is opened for reading only, from its start.
        const io::Open_Options old_file{io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind};
        if (io::Open_Unit(Profile_Unit, name, old_file) != 0) {
            Write_Message(" Error opening the file: " + name);
            Data_Stop(" Error opening additional background file: " + name);
        }
        Read_One_Profile(n, j, name);
        io::Close_Unit(Profile_Unit);
    }

    std::vector<io::Out_Item> values, codes;
    for (Integer j = 1; j <= count; ++j) {
        values.emplace_back(m.Globals.Pattern_Par(290 + j, n));
        codes.emplace_back(m.Globals.Pattern_Par_Code(290 + j, n));
    }
    io::Write_Formatted(Listing, "(/,a,i2)", {" => Additional background profiles read : ", count});
    io::Write_Formatted(Listing, "(a)", {"    Coefficients of the linear combination and codes : "});
    // Ten numbers a row: the format is used again from its start for longer lists.
    io::Write_Formatted(Listing, "(10f12.4)", values);
    io::Write_Formatted(Listing, "(10f12.4)", codes);
    io::Write_Record(Listing, "");
    for (Integer j = 1; j <= count; ++j)
        io::Write_Formatted(Listing, "(a,i0,a,a)", {"    Background profile #", j, " read from file: ",
                                                    names[static_cast<std::size_t>(j - 1)]});
    io::Write_Record(Listing, " ");
}

// Picks one model that writes BK from scratch and then adds the extra profiles on top.
// Read_Additional_Backgrounds must have run before for patterns with MORE 2 or 3 that have
// profiles.
void Initial_Background(Integer n)
{
    Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    if (p.Int(n)) return;
    const Integer nba = p.Nba(n);
    const bool minus = p.Bkg_Sign(n) == -1;
    // The numbered models come before the file flag, so that flag counts only for what is left.
    // The sign decides the meaning: 4 with minus is the cosine series, 4 without it is four
    // background points.
    if (nba == 0 || ((nba == 1 || nba == 3) && minus)) Polynomial(n, nba == 1 && minus);
    else if (nba == 4 && minus) Cosine_Series(n);
    else if (nba == 5 && minus) Chebychev_Series(n);
    else if (p.Bac_File_Flag(n)) Background_File(n);
    else if (minus) Splines_Through_Points(n);
    else Lines_Through_Points(n);
    // Last, because the models above overwrite BK and would wipe out profiles added earlier.
    if (p.MORE(n) == 2 || p.MORE(n) == 3) Add_Profiles(n);
}

}  // namespace bremtok::engine
