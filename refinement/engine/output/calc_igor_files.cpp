// The .calc writer and the IGOR profile writer.
#include "refinement/engine/output/calc_igor_files.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/job/timer.h"
#include "refinement/engine/output/profile_file.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Writes two text files of computed patterns: a plain .calc data file, and an IGOR file that holds
// the waves together with the commands that draw them. Both writers gather their records in a
// vector first and hand them over in one go at the end, with Put turning formatted items into
// records. The .calc writer names and writes its own file, while the IGOR writer needs
// Profile_Unit opened beforehand and closes it. In the IGOR file the wave names in the data blocks
// must match those in the later display commands, so both change together.
void Put(std::vector<std::string>& out, std::string_view format, std::span<const io::Out_Item> items)
{
    for (std::string& r : io::Format_Records(format, items)) out.push_back(std::move(r));
}
// Lets callers pass a braced list; the span overload serves lists built at run time. One call may
// add several records, since a format shorter than its items starts a new one: 20 values at eight
// to a line give 3.
void Put(std::vector<std::string>& out, std::string_view format, std::initializer_list<io::Out_Item> items)
{
    Put(out, format, std::span<const io::Out_Item>(items.begin(), items.size()));
}

}  // namespace

// Returns false before any file is touched when n is out of range or the points are not allocated.
// A point count of 0 still gives a file, with its header lines only in the equally spaced form.
bool Write_Calc_Pattern(Integer n, Real ymax)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    if (n < 1 || n > std::min<Integer>(m.Flags.N_Patterns, NPATT) || !m.Points.TXV.allocated()) return false;
    const Integer npts = std::clamp<Integer>(ps.NPTS(n), 0, static_cast<Integer>(m.Points.TXV.upper(1)));
    const std::string data(ps.Data_File_Name(n).trimmed());
    const std::string title(m.Flags.Title.trimmed());
    std::vector<std::string> out;
    Integer i0 = 1, i1 = 0;
    // The test for a zero step guards the divisions below; such a pattern takes the x, y form.
    if (ps.Constant_Step(n) == 1 && ps.Step(n) != 0.0f) {
        out.push_back("! Calculated Pattern for " + data);
        out.push_back("! TITLE: " + title);
        Put(out, "(3f15.6,a,f10.3)", {ps.Plot_Min(n), ps.Step(n), ps.Plot_Max(n), "   TSAMP ", ps.TSAMP(n)});
        // Turns the plot limits into point numbers counted from 1. The extra 0.05 keeps a quotient
        // that rounds just below a whole number from losing a point: with Thmin 10, step 0.1 and
        // Plot_Min 12 the sum is 21.05, or a little less, and truncates to 21. The clamp keeps
        // both ends on existing points.
        i0 = std::clamp<Integer>(static_cast<Integer>((ps.Plot_Min(n) - ps.Thmin(n)) / ps.Step(n) + 1.05f), 1, std::max(npts, 1));
        i1 = std::clamp<Integer>(static_cast<Integer>((ps.Plot_Max(n) - ps.Thmin(n)) / ps.Step(n) + 1.05f), 1, std::max(npts, 1));
        // Decimals are given up as ymax grows so that values fit the field: 99.9999, 999.999,
        // 9999.99 and 99999.9 each fill seven columns. From 1.0e5 on the field is wider and has no
        // decimals.
        const std::string format = ymax < 100.0f     ? "(8(f7.4,1x))"
                                   : ymax < 1000.0f  ? "(8(f7.3,1x))"
                                   : ymax < 10000.0f ? "(8(f7.2,1x))"
                                   : ymax < 1.0e5f   ? "(8(f7.1,1x))"
                                                     : "(8(f9.0,1x))";
        std::vector<io::Out_Item> y;
        for (Integer i = i0; i <= i1 && npts > 0; ++i) y.emplace_back(m.Points.YC(i, n));
        if (!y.empty()) Put(out, format, y);
    } else {
        // The view starts at the pattern's first point and relies on the points of one pattern
        // lying next to each other in memory.
        const std::span<const Real> x(&m.Points.TXV(1, n), static_cast<std::size_t>(npts));
        i0 = halvane::mathgen::Locate_Interval_N(x, npts, ps.Plot_Min(n));
        i1 = halvane::mathgen::Locate_Interval_N(x, npts, ps.Plot_Max(n));
        out.push_back("XYDATA");
        out.push_back("! Calculated pattern for data  file: " + data);
        out.push_back("! Calculated pattern using PCR file: " + std::string(ps.Data_File_Name(0).trimmed()));
        out.push_back("! Step size is not constant");
        out.push_back("! TITLE: " + title);
        Put(out, "(a,f10.3)", {"TEMP  ", ps.TSAMP(n)});
        // Point numbers start at 1, so a lower start is raised; the point at i1 is written too.
        for (Integer i = std::max<Integer>(i0, 1); i <= i1; ++i) Put(out, "(2f14.4)", {m.Points.TXV(i, n), m.Points.YC(i, n)});
    }
    return Write_Whole_File(data + ".calc", out);
}

// Scans the pattern for its extremes, derives from them the vertical places of ticks, excluded
// regions and difference curve, and then writes data blocks followed by commands. Point and
// reflection counts are checked against the arrays first, because the loops below index them
// directly.
bool Write_PRF_IGOR(Integer n, Integer nref, Integer nph, Integer npts)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Pattern_Points& pt = m.Points;
    const Pattern_Reflections& rf = m.Reflections;
    const bool fits = n >= 1 && n <= std::min<Integer>(m.Flags.N_Patterns, NPATT) && pt.TXV.allocated() &&
                      n <= static_cast<Integer>(pt.TXV.upper(2)) && npts >= 0 &&
                      npts <= static_cast<Integer>(pt.TXV.upper(1)) && nref >= 0 &&
                      nref <= static_cast<Integer>(rf.IREFS.upper(1)) && nph >= 0 && nph <= NPHT;
    // The caller has already opened the unit, so it is closed here as well when the counts are
    // refused.
    if (!fits) {
        io::Close_Unit(Profile_Unit, true);
        return false;
    }
    // The two choices are independent: Job -1 is an observed time-of-flight pattern, Job -2 a
    // calculated one.
    const bool observed = std::abs(ps.Job(n)) <= 1, tof = ps.Job(n) < 0;
    const std::string x_name = tof ? "TOF" : "TwoTheta";
    // Only points between Thmin and Thmax count for the scale. bmax is set only for observed data,
    // and the offset made from it is used only there.
    Real dmax = 0.0f, bmax = -99999.0f;
    for (Integer i = 1; i <= npts; ++i) {
        const Real x = pt.TXV(i, n);
        if (x < ps.Thmin(n) || x > ps.Thmax(n)) continue;
        dmax = std::max(dmax, pt.YC(i, n));
        if (observed) {
            dmax = std::max(dmax, pt.Y(i, n));
            bmax = std::max(bmax, pt.Y(i, n) - pt.YC(i, n));
        }
    }
    // Lays out the space below zero. With dmax 9000 and 2 phases, g is 300 and g4 is 75. Ticks lie
    // at -300 for phase 1 and, shifted by -375, at -675 for phase 2, which is also le, the level
    // of the excluded regions. With bmax 200 the difference curve is shifted by -950, so its top
    // lies at -750, 75 below the last ticks.
    const Integer g = static_cast<Integer>(dmax / 30.0f), g4 = g / 4;
    const Integer od = -static_cast<Integer>(bmax + static_cast<Real>(nph * (g + g4)));
    const Integer le = -(nph * g + (nph - 1) * g4);
    // Slot 0 stays empty so that the phase number is the index.
    std::vector<std::vector<Real>> ticks(static_cast<std::size_t>(nph) + 1);
    for (Integer j = 1; j <= nref; ++j) {
        const Integer p = Irefs_Phase(rf.IREFS(j, n));
        // Reflections whose decoded phase lies outside 1 to nph are dropped. The pattern's first
        // global parameter is added to the stored position.
        if (p >= 1 && p <= nph) ticks[static_cast<std::size_t>(p)].push_back(rf.REFS(j, 2, n) + m.Globals.Pattern_Par(1, n));
    }
    std::string date_raw(10, ' '), time_raw(10, ' ');
    Date_Time_Line(date_raw, time_raw);
    // The slices take a raw date laid out as year, month, day and a raw time without separators,
    // and give day/month/year and hh:mm:ss.s with one decimal.
    const std::string date = date_raw.substr(6, 2) + "/" + date_raw.substr(4, 2) + "/" + date_raw.substr(0, 4);
    const std::string time = time_raw.substr(0, 2) + ":" + time_raw.substr(2, 2) + ":" + time_raw.substr(4, 4);
    std::string names;
    for (Integer p = 1; p <= nph; ++p) {
        // The doubled backslash puts a literal \r into the file, which IGOR reads as a line break
        // in the text box. Each name is cut to 30 characters and the joined text to 240.
        if (p > 1) names += "\\r";
        names += std::string(text::Trimmed(m.Phases.Phase_Name(p).value)).substr(0, 30);
    }
    names = names.substr(0, 240);
    const auto wave = [](Integer p) { return io::Format("(a,i0)", {"Phase", p}); };

    std::vector<std::string> out = {"IGOR"};
    // The data blocks hold all npts points, also those outside Thmin to Thmax; for observed data
    // the axis command further down limits what is seen.
    if (observed) {
        out.push_back("WAVES     " + x_name + ",       Iobs,   Icalc,  Diff");
        out.push_back("BEGIN");
        for (Integer i = 1; i <= npts; ++i)
            Put(out, "(f12.3,3f12.2)", {pt.TXV(i, n), pt.Y(i, n), pt.YC(i, n), pt.Y(i, n) - pt.YC(i, n)});
    } else {
        out.push_back("WAVES     " + x_name + ",       Icalc");
        out.push_back("BEGIN");
        for (Integer i = 1; i <= npts; ++i) Put(out, "(f12.3,f12.2)", {pt.TXV(i, n), pt.YC(i, n)});
    }
    out.push_back("END");
    for (Integer p = 1; p <= nph; ++p) {
        const std::string w = wave(p);  // six characters, more for phases above 9
        out.push_back("WAVES     " + text::Pad(w, std::max<std::size_t>(6, w.size())) + ", tik" + std::to_string(p));
        out.push_back("BEGIN");
        // Ticks of all phases are stored at the same height -g; the offset commands near the end
        // move phases 2 and up apart.
        for (Real t : ticks[static_cast<std::size_t>(p)]) Put(out, "(f12.3,1x,i10)", {t, -g});
        out.push_back("END");
    }
    const Integer nex = std::clamp<Integer>(ps.Nex(n), 0, IEXCL);
    for (Integer r = 1; r <= nex; ++r) {
        out.push_back(io::Format("(a,i0,a,i0)", {"WAVES Excrg", r, ", excl", r}));
        out.push_back("BEGIN");
        // A region becomes two points at height le, cut to the pattern's range so that the filled
        // area does not reach past the plotted data.
        Put(out, "(f12.2,1x,i10)", {std::max(ps.Thmin(n), ps.Excl_Low(r, n)), le});
        Put(out, "(f12.2,1x,i10)", {std::min(ps.Thmax(n), ps.Excl_High(r, n)), le});
        out.push_back("END");
    }
    out.push_back("X Silent 1");
    out.push_back("X DefaultFont Times");
    if (observed) {
        out.push_back("X Display Iobs, Icalc, Diff vs " + x_name);
        out.push_back("X Modify mode(Iobs)=2, rgb(Iobs)=(0,0,0), rgb(Diff)=(3800,44400,4000)");
        Put(out, "(a,f8.2,a,f8.2)", {"X SetAxis bottom ", ps.Thmin(n), ", ", ps.Thmax(n)});
        out.push_back("X Modify lsize(Iobs)=2");
        Put(out, "(a,i7,a)", {"X Modify offset(Diff)={0,", od, "}"});
    } else {
        // The waves of a simulation are named by its x: the display names the same.
        out.push_back("X Display Icalc vs " + x_name);
    }
    out.push_back("X Modify wbRGB=(48483,64909,65535), gbRGB=(64612,65535,49415)");
    out.push_back("X Modify mirror(left)=2, mirror(bottom)=2");
    out.push_back("X Modify gfSize=12");
    for (Integer r = 1; r <= nex; ++r) {
        const std::string s = std::to_string(r);
        out.push_back("X Append excl" + s + " vs Excrg" + s);
        out.push_back("X Modify mode(excl" + s + ")=7, hbFill(excl" + s + ")=4");
        out.push_back("X Modify rgb(excl" + s + ")=(6421,62320,64794)");
    }
    for (Integer p = 1; p <= nph; ++p) {
        const std::string s = std::to_string(p);
        out.push_back("X Append tik" + s + " vs " + wave(p));
        out.push_back("X Modify mode(tik" + s + ")=1");
    }
    // Phase 1 keeps its place, and each later phase goes down by one more g + g4.
    for (Integer p = 2; p <= nph; ++p) Put(out, "(a,i0,a,i6,a)", {"X Modify offset(tik", p, ")={0,", -(p - 1) * (g + g4), "}"});
    const std::string code(ps.Data_File_Name(0).trimmed());
    const std::string q = "\"";
    // The text box has three forms: a fit with its Chi2, a calculation with Poisson noise when Dum
    // is not 0, and a plain calculation.
    if (observed)
        out.push_back("X TextBox /F=2/S=3/A=RT " + q + "Files: " + code + "\\rDate of fit: \\Z09 " + date + "/ " + time +
                      "\\Z12\\r" + names + "\\rChi2 = " + io::Format("(f7.2)", {m.Statistics.Chi2_All(n)}) + q);
    else if (m.Flags.Dum != 0)
        out.push_back("X TextBox /F=2/S=3/A=RT " + q + "File:" + code + "\\rPattern calculation: \\Z09 " + date + "/ " +
                      time + "\\Z12\\rRandomized with Poisson noise\\r" + names + q);
    else
        out.push_back("X TextBox /F=2/S=3/A=RT " + q + "File:" + code + "   \\rPattern calculation: \\Z09 " + date + "/ " +
                      time + "\\Z12\\r" + names + q);
    out.push_back("X Label left " + q + "\\Z14Intensity" + q);
    out.push_back("X Label bottom " + q + (tof ? "\\Z14 TOF(in micro-seconds)" : "\\Z142-Theta (in degrees)") + q);
    out.push_back("X TileWindows/O=1/C");
    out.push_back("X ShowInfo");
    out.push_back("X | Title of data set: " + Plot_Title());
    out.push_back("X | Date of run: " + date + " / " + time);
    out.push_back("X Beep");
    out.push_back("X Beep");
    // The name is read while the unit is still open, because the failure message needs it after
    // the close.
    const std::string name = io::Unit_File_Name(Profile_Unit);
    if (Write_Records_And_Close(Profile_Unit, out) == 0) return true;
    Report_Write_Failure(name);
    return false;
}

}  // namespace bremtok::engine
