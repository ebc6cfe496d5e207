// ISIS multi-bank files: the header of the first bank, the points of each bank, the RALF conversion.
#include "refinement/engine/data_files/isis_reader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/data_files/pattern_data.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace reading = halvane::reading;

namespace {

// Reads an ISIS multi-bank file one bank per call. When the file is not yet open, Read_Header
// consumes everything through the first BANK line and keeps the RALF evidence and fac_y, which
// later calls reuse, so banks must be read in file order. Read_ISIS_File then scales each point,
// settles its variance and stores it, and for RALF divides by the bin widths in a second pass. It
// ends with the range and step, and replaces the variances when the file gave no sigmas.
constexpr int Listing = 7;
// Serves both as the test for zero and as the value stored for a zero intensity, so a stored
// intensity is never exactly 0 before the RALF division.
constexpr Real Tiny = 1.0e-5f;

// What the file's header decided, kept while the file stays open for its later banks.
struct Isis_State {
    std::string header_line;  // the BANK line that ended the header
    std::string instrument;
    // Once set it holds for the later banks of the file, and a new header clears it.
    bool ralf = false;
};

Isis_State& State()
{
    static Isis_State s;
    return s;
}

[[noreturn]] void Header_Stop(std::string_view what, int line)
{
    Data_File_Stop(io::Format("(a,a,a,i0)", {" => ISIS intensity file: ", what, " at line ", line}));
}

// The key must be present, as the callers test first: a failed find would wrap around when the
// key's length is added. The view is valid as long as the line is unchanged.
std::string_view After(const std::string& line, std::string_view key)
{
    return std::string_view(line).substr(line.find(key) + key.size());
}

// The title's temperature: the text between "T=" and the last "K" of the line, when it is written
// as a number (the title's words are text).
void Title_Temperature(const std::string& title, Integer n, Real& t)
{
    const std::size_t at = title.find("T=");
    const std::size_t k = title.rfind('K');
    // The K must come after "T=". "T=300K" gives 300, while "T=300K in Kr" leaves "300K in "
    // between the marks, which is no number, so the title is then ignored.
    if (at == std::string::npos || k == std::string::npos || k < at + 2) return;
    Real v = 0.0f;
    if (!reading::Number_Problem(title.substr(at + 2, k - at - 2), v).empty()) return;
    t = v;
    Job().Patterns.TSAMP(n) = v;
}

constexpr std::string_view Point_Names[] = {"time of flight", "intensity", "sigma"};

void Read_Header(Integer n, Isis_State& s)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    s = Isis_State{};  // the RALF decision belongs to this file
    // The default scale, set before the header is read so that a fac_y line can replace it.
    m.Setup_Work.fac_y = 1000.0f;
    Data_Lines in;
    std::string title;
    if (!in.Next(title)) Header_Stop("no title line", 1);
    // A negative value means that the title gave no temperature.
    Real t = -1.0f;
    Title_Temperature(title, n, t);
    io::Write_Formatted(Listing, "(a)", {" -> Format ISIS multi-bank "});
    io::Write_Formatted(Listing, "(a,a)", {" -> Title: ", title});
    if (t > 0.0f) io::Write_Formatted(Listing, "(a,f8.2)", {" -> Temperature read in Kelvin:", p.TSAMP(n)});

    std::string line;
    for (;;) {
        if (!in.Next(line)) Header_Stop("the header ends before a BANK line", in.count + 1);
        // Tested before the keywords, so words on the BANK line are not taken for header entries.
        // The line is consumed here, and the point loop starts on the record after it.
        if (line.compare(0, 4, "BANK") == 0) break;
        auto number = [&](std::string_view key, auto& value) {
            const reading::Item item[] = {{value, key}};
            if (const std::string refusal = reading::Read_Items(in.Record(After(line, key)), item); !refusal.empty())
                Data_Refusal_Stop(refusal, " => ISIS intensity file:");
        };
        if (line.find("fac_y") != std::string::npos) number("fac_y", m.Setup_Work.fac_y);
        if (line.find("Instrument:") != std::string::npos)
            s.instrument = std::string(text::Trimmed(text::Adjust_Left(After(line, "Instrument:"))));
        // The run number is read after the instrument's name, so the Instrument line has to come
        // first. With instrument "ABC", the line "Run number : ABC1234" gives 1234.
        if (line.find("Run number :") != std::string::npos && !s.instrument.empty() &&
            line.find(s.instrument) != std::string::npos)
            number(s.instrument, p.Pattern_Numor(n));
        if (line.find("TEMP2") != std::string::npos) {
            number("TEMP2", p.TSAMP(n));
        } else {
            Apply_TSAMP_Keyword(line, in.count, n);
        }
        io::Write_Formatted(Listing, "(a,a)", {" -> COMMENT: ", line});
    }
    // Zero would wipe out the intensities, and fac_y also stands in as the variance of points
    // without a sigma, so it must be positive and finite.
    if (!(m.Setup_Work.fac_y > 0.0f) || !std::isfinite(m.Setup_Work.fac_y))
        Header_Stop("fac_y must be a positive number", in.count);
    s.header_line = line;
}

// Estimates the counters behind a point as intensity over variance, rounded and at least 1: 400
// with variance 100 gives 4. The negated tests send NaN and negative ratios to 1, and the upper
// limit keeps the result within a 32-bit integer.
Integer Counter_Count(Real y, Real var)
{
    const Real r = y / var;
    if (!(r >= 1.5f)) return 1;
    if (!(r < 2.0e9f)) return 2000000000;
    return static_cast<Integer>(std::lround(r));
}

}  // namespace

void Read_ISIS_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Isis_State& s = State();
    if (!m.Setup_Work.Data_File_Open) Read_Header(n, s);
    const Real fac_y = m.Setup_Work.fac_y;

    p.Constant_Step(n) = 0;
    p.Data_Norm_Factor(n) = 1.0f;
    // header_line holds the first BANK line of the file, so that line decides the binning for
    // every bank.
    if (s.header_line.find("RALF") != std::string::npos || s.ralf) {
        s.ralf = true;
        io::Write_Formatted(Listing, "(a)", {" => Input Data for RALF binning type are internally modified"});
        io::Write_Formatted(Listing, "(a)", {"    Intensities and Standard deviations are trasformed as:"});
        io::Write_Formatted(Listing, "(a,/,a)",
                            {"          Ycorr(i)=fac_y*Yread(i)/(TOF(i+1)-TOF(i))",
                             "          Scorr(i)=fac_y*Sread(i)/(TOF(i+1)-TOF(i))  (with fac_y=1000 by default)"});
    }

    const Integer limit = m.Dimensions.MaxPOINT;
    const Real range_min = m.Resolution.Tof_Range_Min(n);
    const Real range_max = m.Resolution.Tof_Range_Max(n);
    Integer q = 0, steps = 0, beyond = 0, negative = 0;
    Real sum_var = 0.0f;
    p.Step(n) = 0.0f;
    Data_Lines in;
    std::string line, format(132, ' ');
    while (in.Next(line)) {
        // An empty line is harmless here: index 0 of an empty std::string is the null character,
        // and the blank test below skips the line.
        if (line[0] == '!' || line[0] == '#') continue;
        // The BANK line of the following bank is used up here, so the next call begins directly
        // with its points.
        if (line.compare(0, 4, "BANK") == 0) break;
        if (text::Len_Trim(line) == 0) continue;  // a blank line holds no point
        std::string fields = text::Pad(line.substr(0, std::min<std::size_t>(line.size(), 132)), 132);
        strings::FindFMT(0, fields, "fff", format);
        if (strings::FindFMT_Error_Code == -1) break;
        if (strings::FindFMT_Error_Code != 0) FindFMT_Line_Stop(line, in.count, Point_Names);
        Real x = 0.0f, y = 0.0f, sigma = 0.0f;
        const reading::Item point[] = {{x, Point_Names[0]}, {y, Point_Names[1]}, {sigma, Point_Names[2], reading::Non_Negative_Range}};
        if (const std::string refusal = reading::Read_Items(in.Record(line), point, {.comment = "!#"}); !refusal.empty())
            Data_Refusal_Stop(refusal, " Error reading a profile DATA file:");
        // Each limit works by itself and counts only when it is above 1.
        if ((range_min > 1.0f && x < range_min) || (range_max > 1.0f && x > range_max)) continue;
        if (std::fabs(x) < Tiny && std::fabs(y) < Tiny && std::fabs(sigma) < Tiny) {
            // The lines after it belong to no bank: the next bank starts after its BANK line.
            while (in.Next(line) && line.compare(0, 4, "BANK") != 0) {
            }
            break;
        }
        if (q == limit) {  // counted for the report, never stored
            ++beyond;
            continue;
        }
        ++q;
        // Sigma takes the same factor as the intensity, so the variance grows with its square.
        // With fac_y 1000, intensity 2 and sigma 0.02 become 2000 and a variance of 400, which
        // makes 5 counters.
        Real v = fac_y * sigma;
        v = v * v;
        // Summed before any substitute is put in, so that a total near zero shows that the file
        // carried no sigmas.
        sum_var += v;
        const Real ys = fac_y * y;
        // Without a sigma the variance is fac_y, or the size of a negative intensity if that is
        // larger: -3 at fac_y 1000 gets 3000.
        if (v < Tiny) v = ys < 0.0f ? std::max(-ys, fac_y) : fac_y;
        pt.TXV(q, n) = x;
        if (ys < 0.0f) {
            // A negative count is kept with its sigma (or |y|), as every format keeps it.
            ++negative;
            pt.Y(q, n) = ys;
            pt.VAR(q, n) = v;
        } else if (ys < Tiny) {
            pt.Y(q, n) = Tiny;
            pt.VAR(q, n) = fac_y;
        } else {
            pt.Y(q, n) = ys;
            pt.VAR(q, n) = v;
        }
        // For RALF the counters wait until the division by bin width has changed both intensity
        // and variance.
        if (!s.ralf) pt.IWW(q, n) = Counter_Count(pt.Y(q, n), pt.VAR(q, n));
        if (q >= 2) {
            ++steps;
            p.Step(n) += x - pt.TXV(q - 1, n);
        }
    }
    // The total, including points not stored, goes to the capacity check, so its report can tell
    // how many the bank needs.
    if (beyond > 0) Check_Point_Capacity(q + beyond);

    if (s.ralf) {
        // At this point steps is one less than the points stored, so i + 1 stays within them. The
        // abscissae are not changed, and each width comes from the values as read.
        for (Integer i = 1; i <= steps; ++i) {
            const Real w = pt.TXV(i + 1, n) - pt.TXV(i, n);
            if (!(w > 0.0f))
                Data_File_Stop(io::Format(
                    "(a,i0)", {" => ISIS intensity file: RALF times of flight do not increase at point ", i + 1}));
            pt.Y(i, n) = pt.Y(i, n) / w;
            pt.VAR(i, n) = pt.VAR(i, n) / (w * w);
            pt.IWW(i, n) = Counter_Count(pt.Y(i, n), pt.VAR(i, n));
        }
        --steps;  // the last point has no bin width
    }
    // Two points are enough for a plain bank, but RALF needs three, because its last point is
    // dropped.
    if (steps < 1) Data_File_Stop(io::Format("(a,i0,a)", {" => ISIS intensity file: a bank of ", q, " points has no step"}));
    p.NPTS(n) = steps + 1;
    p.Thmin(n) = pt.TXV(1, n);
    p.Thmax(n) = pt.TXV(p.NPTS(n), n);
    p.Step(n) = p.Step(n) / static_cast<Real>(steps);
    Report_Negative_Points(n, negative);
    io::Write_Formatted(Listing, "(a,e14.6)", {"    Sum of variances: ", sum_var});
    // The substitute variances come from the final intensities, after any RALF division.
    if (sum_var < Tiny) {
        for (Integer i = 1; i <= p.NPTS(n); ++i) pt.VAR(i, n) = Count_Variance(pt.Y(i, n));
        p.Data_Norm_Factor(n) = 1.0f;
        io::Write_Formatted(Listing, "(a)",
                            {"    Warning! Problem reading variances! => Variance assumed to be equal to Intensity "});
    } else {
        // The expected R is 100 * sqrt(points / sum of Y squared over VAR): 100 points of
        // intensity 100 and variance 100 sum to 10000 and give 10 percent.
        Real chi = 0.0f;
        for (Integer i = 1; i <= p.NPTS(n); ++i) chi += pt.Y(i, n) * pt.Y(i, n) / pt.VAR(i, n);
        io::Write_Formatted(Listing, "(a,f12.4)",
                            {"    Maximum R-expected: ", 100.0f * std::sqrt(static_cast<Real>(p.NPTS(n)) / chi)});
    }
}

}  // namespace bremtok::engine
