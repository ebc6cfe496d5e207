// Step-scan data files: free format, general two-axis, DMC and variable-time collection.
#include "refinement/engine/data_files/step_scan_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/data_files/pattern_data.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;

namespace {

// Four readers turn step-scan text into the counts, variances and abscissae of pattern n, written
// straight into the shared tables of Job(). The reads advance one open file, so their order must
// follow the order of its lines. Each reader settles Thmin, Step and NPTS before the counts,
// because the column reads and the loops over points take their length from the point count.
// Variances come from the file's standard deviations where it gives them and from the counts
// otherwise.
constexpr int Listing = 7;

// Free-format values of a column of pattern n, points first..first + count - 1, named what.
void Read_Free_Column(Table<Real, 2>& column, Integer n, Integer first, Integer count, std::string_view what,
                      reading::Range range = {})
{
    // The span runs on from column(first, n), so the points of one pattern must lie next to each
    // other in memory.
    Read_Free_Reals(std::span<Real>(&column(first, n), static_cast<std::size_t>(count)), what, range);
}

// Ten values a line in fields of eight columns; the block must be complete.
void Read_Ten_Column_Block(Table<Real, 2>& column, Integer n, std::string_view what, reading::Range range = {})
{
    const Point_Field field[] = {{8, 0, what, range}};
    // The length comes from NPTS(n), so a caller must set it first.
    Read_Point_Columns(1, Job().Patterns.NPTS(n), 10, field, [&](Integer i, std::size_t) { return io::In_Item(column(i, n)); });
}

}  // namespace

// Goes through the lines until a BANK line or a line of three values gives the range; both
// branches leave Thmin, Step, Thmax and NPTS set before the intensities are read.
void Read_Free_Format_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    std::string line;
    int failed = 0;
    for (;;) {
        if (!in.Next(line)) Data_File_Stop(" End of file *.DAT ");
        if (line[0] == '!' || line[0] == '#') continue;
        if (line.compare(0, 4, "BANK") == 0) {
            // The bank number and the points in columns 5-41, Thmin and Step in columns 47-90.
            Integer points = 0;
            const reading::Item bank[] = {{m.Setup_Work.Data_Set_Number, "bank"}, {points, "points", {1, reading::Default_Bound}}};
            const reading::Item range[] = {{p.Thmin(n), "Thmin"}, {p.Step(n), "Step"}};
            Read_Free_Line(std::string_view(line).substr(4, 37), in.count, bank);
            Read_Free_Line(std::string_view(line).substr(46, 44), in.count, range);
            if (!(p.Step(n) != 0.0f))
                Data_File_Stop(io::Format("(a,i0,a,g14.6)", {" => The BANK line of the intensity file gives ", points,
                                                             " points at step ", p.Step(n)}));
            Check_Point_Capacity(points);
            p.NPTS(n) = points;
            // The last point lies points - 1 steps past the first: 101 points at step 0.05 from 10
            // end at 100 * 0.05 + 10 = 15.
            p.Thmax(n) = static_cast<Real>(points - 1) * p.Step(n) + p.Thmin(n);
            break;
        }
        // A line of numbers (one of them perhaps damaged) before any TSAMP keyword is the range
        // line; a remark goes by.
        const std::string_view values = std::string_view(line).substr(0, line.find("TSAMP"));
        if (reading::Line_Of_Values(values, 3, {.comment = "!#"})) {
            const reading::Item range[] = {{p.Thmin(n), "Thmin"}, {p.Step(n), "Step"}, {p.Thmax(n), "Thmax"}};
            Read_Free_Line(values, in.count, range);
            Apply_TSAMP_Keyword(line, in.count, n);
            p.NPTS(n) = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.5f);
            break;
        }
        // Comment lines jump past this counter, so seven remarks are tolerated and the eighth ends
        // the run with the format error.
        if (++failed == 8) Format_Error_Stop();
    }
    Read_Free_Column(pt.Y, n, 1, p.NPTS(n), "intensity");
    Counting_Variances(n);
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

// NPTS is taken from the heading line and not worked out from the range, so the count given there
// decides how many intensities are read. The sigma flag then selects between variances from a
// second column and variances scaled from the counts.
void Read_Two_Axis_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    io::Write_Formatted(Listing, "(a,/)", {" -> Heading of input data:"});
    for (int k = 0; k < 3; ++k) io::Write_Formatted(Listing, "(a,a)", {"   -> ", in.Required()});
    std::string line = text::Adjust_Left(in.Required());
    while (line[0] == '!') {
        io::Write_Formatted(Listing, "(a,a)", {"   -> ", line});
        line = text::Adjust_Left(in.Required());
    }
    Integer points = 0, sigma_flag = 0;
    Real regulation = 0.0f, monitor1 = 0.0f, monitor2 = 0.0f;
    const reading::Item heading[] = {{points, "NPTS", {1, reading::Default_Bound}},
                                     {p.TSAMP(n), "sample temperature"},
                                     {regulation, "regulation temperature"},
                                     {sigma_flag, "sigma flag"},
                                     {monitor1, "monitor 1"},
                                     {monitor2, "monitor 2"}};
    Read_Free_Line(line, in.count, heading);
    io::Write_Formatted(Listing, "(a,i5,a,2f8.2)",
                        {"   -> NPTS: ", points, " Temperature (Sample & Regul): ", p.TSAMP(n), regulation});
    Read_Free_Range(n);
    io::Write_Formatted(Listing, "(a,3f12.5,2f12.1)",
                        {"   -> THMIN,STEP,THMAX,MONITs: ", p.Thmin(n), p.Step(n), p.Thmax(n), monitor1, monitor2});
    Check_Point_Capacity(points);
    p.NPTS(n) = points;
    Read_Free_Column(pt.Y, n, 1, points, "intensity");

    Real& cnorm = p.Data_Norm_Factor(n);
    Integer negative = 0;
    if (sigma_flag != 0) {
        io::Write_Formatted(Listing, "(a,/)", {"   -> Standard deviations of Yi read from file "});
        Read_Free_Column(pt.VAR, n, 1, points, "sigma", reading::Non_Negative_Range);
        Real sum = 0.0f;
        for (Integer i = 1; i <= points; ++i) {
            // A negative count is kept with the sigma given; a zero one takes the format's 1e-4.
            if (pt.Y(i, n) < 0.0f) ++negative;
            else if (pt.Y(i, n) < 1.0e-4f) pt.Y(i, n) = 1.0e-4f;
            // VAR holds the sigma read until it is squared here. Sigma 10 with count 400 gives
            // variance 100 and adds 0.25 to the sum, whose mean becomes the norm factor.
            Real v = pt.VAR(i, n) * pt.VAR(i, n);
            // A sigma below 0.001 would leave a variance close to zero, so the variance becomes 1
            // instead.
            if (v < 1.0e-6f) v = 1.0f;
            pt.VAR(i, n) = v;
            sum += v / std::max(std::abs(pt.Y(i, n)), 1.0e-4f);
        }
        cnorm = sum / static_cast<Real>(points);
    } else {
        // Both monitors have to exceed 1 for their ratio to scale the variances: monitors of 20000
        // and 10000 give 2, so a count of 100 gets variance 200.
        if (monitor1 > 1.0f && monitor2 > 1.0f) {
            cnorm = monitor1 / monitor2;
            io::Write_Formatted(Listing, "(a,/)", {"   -> Standard deviations of Yi assumed SQRT(Yi*Cnorm/Monitor) "});
        } else {
            cnorm = 1.0f;
            io::Write_Formatted(Listing, "(a,/)", {"   -> Standard deviations of Yi assumed SQRT(Yi) "});
        }
        for (Integer i = 1; i <= points; ++i) {
            if (pt.Y(i, n) < 0.0f) ++negative;
            // A negative count cannot be its own variance, so Count_Variance supplies a value in
            // its place.
            pt.VAR(i, n) = cnorm * (pt.Y(i, n) < 0.0f ? Count_Variance(pt.Y(i, n)) : pt.Y(i, n));
        }
    }
    Report_Negative_Points(n, negative);
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

void Read_DMC_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    const std::string title = Read_Data_Title(in, n);
    const std::string second = in.Required();
    io::Write_Formatted(Listing, "(a,a)", {"   -> ", title});
    io::Write_Formatted(Listing, "(a,a,/)", {"   -> ", second});
    Read_Free_Range(n);
    p.NPTS(n) = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.005f);
    if (p.NPTS(n) < 20) Format_Error_Stop();
    // An early end of the file is refused too: the points not read have no values.
    Read_Ten_Column_Block(pt.Y, n, "intensity");
    // VAR holds standard deviations from here until the loop below squares them, so nothing may
    // use it as a variance in between.
    Read_Ten_Column_Block(pt.VAR, n, "sigma", reading::Non_Negative_Range);
    Real sum = 0.0f;
    Integer negative = 0;
    for (Integer i = 1; i <= p.NPTS(n); ++i) {
        if (pt.Y(i, n) < 0.0f) ++negative;
        pt.VAR(i, n) = pt.VAR(i, n) * pt.VAR(i, n);
        pt.IWW(i, n) = 1;
        sum += pt.VAR(i, n) / std::max(pt.Y(i, n), 0.001f);
    }
    Report_Negative_Points(n, negative);
    p.Data_Norm_Factor(n) = sum / static_cast<Real>(p.NPTS(n));
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

// Brings points counted for different times to one common time: the pairs are read, the times are
// checked and averaged, and then the counts are scaled.
void Read_Variable_Time_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    std::vector<std::string> heading{Read_Data_Title(in, n)};
    for (int k = 0; k < 3; ++k) heading.push_back(in.Required());
    for (const std::string& h : heading) io::Write_Formatted(Listing, "(a,a)", {"   -> ", h});
    Read_Free_Range(n);
    p.NPTS(n) = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.5f);
    const Integer points = p.NPTS(n);
    io::Write_Formatted(Listing, "(a,3f10.4,i8)",
                        {"   -> THMIN,STEP,THMAX, NPTS: ", p.Thmin(n), p.Step(n), p.Thmax(n), points});
    // The counting times are held in BK until the counts are normalised: five (time, count) pairs
    // a line, in (5(f6.0,f10.0)).
    Read_Point_Columns(1, points, 5, halvane::patterns::Time_Count_Pairs, [&](Integer i, std::size_t k) { return k == 0 ? io::In_Item(pt.BK(i, n)) : io::In_Item(pt.Y(i, n)); });
    Real sum = 0.0f;
    for (Integer i = 1; i <= points; ++i) {
        // Each time is a divisor further down, so a zero or negative one stops the run; BK is
        // cleared first so that no counting time stays behind in it.
        if (pt.BK(i, n) < 1.0e-6f) {
            for (Integer j = 1; j <= points; ++j) pt.BK(j, n) = 0.0f;
            Data_File_Stop(" Zero time in *.DAT ");
        }
        sum += pt.BK(i, n);
    }
    const Real t = sum / static_cast<Real>(points);
    for (Integer i = 1; i <= points; ++i) {
        // Times 2 and 6 have mean 4, so counts 100 and 300 become 4 * 100 / 2 = 200 and 4 * 300 /
        // 6 = 200: equal rates give equal counts.
        pt.Y(i, n) = t * pt.Y(i, n) / pt.BK(i, n);
        pt.BK(i, n) = 0.0f;
    }
    // Runs after the scaling, so the variances rest on the normalised counts.
    Counting_Variances(n);
    Constant_Step_Abscissae(n);
    io::Write_Formatted(Listing, "(a,a,f10.4)", {" => Variable time data collection,", " Normalizing Time: ", t});
}

}  // namespace bremtok::engine
