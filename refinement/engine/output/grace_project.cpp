// The Grace project writer: the fixed Grace settings with the pattern's limits, ticks and title in their places, then the four data sets.
#include "refinement/engine/output/grace_project.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/timer.h"
#include "refinement/engine/output/plot_files.h"
#include "refinement/engine/output/profile_file.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Builds the Grace project of one pattern in memory as a list of text lines and hands the whole
// list to Write_Whole_File at the end. Write_Grace_Project first works out the shifted difference,
// its minimum, the number formats and the tick spacings. It then adds the fixed settings, the axes
// from Axis_Lines and the set styles from Set_Lines, and last the data under the targets S0 to S3.
// The order of the styles and of the targets must agree, because Grace ties them together only by
// the set number. Reflection marks take their x from Tick_Position, and pattern data come from the
// shared job model.
const std::string Q = "\"";
std::string Quoted(std::string_view s) { return Q + std::string(s) + Q; }

// Gives the x of reflection j in the unit of the pattern's axis, chosen by Uni, so that the mark
// falls on the plotted profile. Uni 0 is left entirely to Two_Theta_Tick; the other cases start
// from the stored position in column 2 of REFS and add corrections that depend on column 4, here
// d.
Real Tick_Position(Integer j, Integer p)
{
    const Job_Model& m = Job();
    const Real t = m.Reflections.REFS(j, 2, p), d = m.Reflections.REFS(j, 4, p);
    const auto& g = m.Globals.Pattern_Par;
    switch (m.Patterns.Uni(p)) {
    case 0: return Two_Theta_Tick(j, p);
    case 1:
        // With Npr 10 the stored position is used as it stands; adding the shifts below would move
        // the marks away from it.
        if (m.Patterns.Npr(p) == 10) return t;
        // The shift grows with the square of d: a stored 10000 with Dtt2_Total 2, d 3, g(1, p) 5
        // and Zero_i 0 gives 10000 + 18 + 5 = 10023.
        return t + m.Patterns.Dtt2_Total(p) * d * d + g(1, p) + m.Resolution.Zero_i(p);
    // Here the correction goes with 1/d squared, so a reflection whose d is zero keeps its stored
    // position instead of dividing by zero.
    default: return d != 0.0f ? t + m.Patterns.Dtt2_Total(p) / (d * d) : t;
    }
}

// The 51 settings of an axis; ticks and label are the axis's own.
std::vector<std::string> Axis_Lines(bool x, const std::string& label, Integer major)
{
    const std::string a = x ? "@    xaxis  " : "@    yaxis  ";
    // The array size is fixed at 51: a further setting needs a larger size, and a removed one
    // needs a smaller size, or an empty string would be written as a line holding the axis prefix
    // alone. The x and y variants differ mostly in the number of decimals printed.
    const std::string texts[51] = {
        "on", "type zero false", x ? "offset 0.000000 , 0.000000" : "offset 0.0 , 0.0", "bar on", "bar color 1",
        "bar linestyle 1", "bar linewidth 1.0", "label " + Quoted(label), "label layout para", "label place auto",
        x ? "label char size 1.0" : "label char size 1.000000", "label font 0", "label color 1", "label place normal",
        "tick on", io::Format("(a,i8)", {"tick major", major}), "tick minor ticks 1", "tick default 6",
        "tick place rounded true", "tick in", x ? "tick major size 1.000000" : "tick major size 1.00", "tick major color 1",
        "tick major linewidth 1.0", "tick major linestyle 1", "tick major grid off", "tick minor color 1",
        "tick minor linewidth 1.0", "tick minor linestyle 1", "tick minor grid off",
        x ? "tick minor size 0.500" : "tick minor size 0.500000", "ticklabel on", "ticklabel format general",
        "ticklabel prec 5", "ticklabel formula " + Quoted(""), "ticklabel append " + Quoted(""),
        "ticklabel prepend " + Quoted(""), "ticklabel angle 0", "ticklabel skip 0", "ticklabel stagger 0",
        "ticklabel place normal", "ticklabel offset auto",
        x ? "ticklabel offset 0.000000 , 0.010000" : "ticklabel offset 0.000000 , 0.010", "ticklabel start type auto",
        "ticklabel start 0.000000", "ticklabel stop type auto", "ticklabel stop 0.000000",
        x ? "ticklabel char size 1.000000" : "ticklabel char size 1.000", "ticklabel font 0", "ticklabel color 1",
        "tick place both", "tick spec type none"};
    std::vector<std::string> r;
    for (const std::string& t : texts) r.push_back(a + t);
    return r;
}

// The settings in which the four sets differ. They are kept as text because each is printed with
// its own number of decimals, and the pointers are borrowed, so what they point to must last until
// Set_Lines returns; the string literals used below do.
struct Set_Values {
    const char *symbol, *size, *colour, *fill, *character, *line_type, *line_colour, *bar_colour, *bar_size, *comment,
        *legend;
};

// Puts the values of v among the settings common to all sets and prefixes each line with the set's
// name: set 3 with symbol 11 gives "@    s3 symbol 11". The result holds copies of the text and
// keeps nothing of v.
std::vector<std::string> Set_Lines(int s, const Set_Values& v)
{
    const std::string p = "@    s" + std::to_string(s) + " ";
    const std::vector<std::string> texts = {
        "hidden false", "type xy", std::string("symbol ") + v.symbol, std::string("symbol size ") + v.size,
        std::string("symbol color ") + v.colour, "symbol pattern 1", std::string("symbol fill color ") + v.fill,
        "symbol fill pattern 0", "symbol linewidth 1.0", "symbol linestyle 1", std::string("symbol char ") + v.character,
        "symbol char font 0", "symbol skip 0", std::string("line type ") + v.line_type, "line linestyle 1",
        "line linewidth 1.0", std::string("line color ") + v.line_colour, "line pattern 1", "baseline type 0",
        "baseline off", "dropline off", "fill type 0", "fill rule 0", "fill color 1", "fill pattern 1", "avalue off",
        "avalue type 2", "avalue char size 1.00", "avalue font 0", "avalue color 1", "avalue rot 0",
        "avalue format general", "avalue prec 3", "avalue prepend " + Quoted(""), "avalue append " + Quoted(""),
        "avalue offset 0.00 , 0.00", "errorbar on", "errorbar place both", std::string("errorbar color ") + v.bar_colour,
        "errorbar pattern 1", std::string("errorbar size ") + v.bar_size, "errorbar linewidth 1.0",
        "errorbar linestyle 1", "errorbar riser linewidth 1.0", "errorbar riser linestyle 1", "errorbar riser clip off",
        "errorbar riser clip length 0.10", "comment " + Quoted(v.comment), "legend  " + Quoted(v.legend)};
    std::vector<std::string> r;
    for (const std::string& t : texts) r.push_back(p + t);
    return r;
}

}  // namespace

bool Write_Grace_Project(Integer p, Integer nref, Real ymax, Integer npts)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Pattern_Points& pt = m.Points;
    // The order of these tests matters: the allocation is checked before upper(2) is asked for,
    // since the second dimension means nothing for a table that does not exist. A pattern number
    // out of range also ends here, before any line is built.
    if (p < 1 || p > std::min<Integer>(m.Flags.N_Patterns, NPATT) || !pt.TXV.allocated() ||
        p > static_cast<Integer>(pt.TXV.upper(2)))
        return false;
    // The counts are cut to the first dimension of their tables, so the loops from 1 to npts and
    // to nref stay inside them. A negative count becomes zero and leaves its data sets empty.
    npts = std::clamp<Integer>(npts, 0, static_cast<Integer>(pt.TXV.upper(1)));
    nref = std::clamp<Integer>(nref, 0, static_cast<Integer>(m.Reflections.IREFS.upper(1)));
    std::string date(10, ' '), time(10, ' ');
    Date_Time_Line(date, time);

    // The difference hangs a quarter of the maximum below zero; excluded points count in ymin.
    std::vector<Real> D(static_cast<std::size_t>(npts));
    // This zero stays only when there are no points, since the first point replaces it in the loop
    // below.
    Real ymin = 0.0f;
    for (Integer i = 1; i <= npts; ++i) {
        const Real x = pt.TXV(i, p);
        // An excluded point counts as a zero difference. With ymax 2000 it contributes -500 to the
        // minimum, however far apart its observed and calculated values are.
        Real d = In_Excluded_Region(p, x) ? 0.0f : pt.Y(i, p) - pt.YC(i, p);
        // The shift is made before the minimum is taken, so the lower limit of the plot includes
        // it: with ymax 2000, a difference of -30 is stored as -530.
        d -= 0.25f * ymax;
        D[static_cast<std::size_t>(i - 1)] = d;
        // Starting from the first point rather than from zero lets ymin be positive when every
        // shifted difference is.
        ymin = i == 1 ? d : std::min(ymin, d);
    }
    const bool tof = ps.Uni(p) == 1;
    // The x format must suit the size of the values: both use 12 columns, and flight times give up
    // two decimals to leave more room for the integer part.
    const std::string xf = tof ? "f12.3" : "f12.5";
    std::string yf;
    Integer g = 0;
    // Each decade of ymax costs one decimal, which keeps the value within 12 columns, and sets the
    // first guess of the y tick spacing g. The loop after the chain doubles g until fewer than ten
    // steps cover the range: ymax 9500 and ymin -2600 start at 1000, which gives 12 steps, and end
    // at 2000, which gives 6. The bound on g ends the doubling before the integer can overflow.
    if (ymax < 1000.0f) yf = "f12.4", g = 100;
    else if (ymax < 10000.0f) yf = "f12.3", g = 1000;
    else if (ymax < 100000.0f) yf = "f12.2", g = 10000;
    else if (ymax < 1000000.0f) yf = "f12.1", g = 100000;
    else yf = "f12.0", g = 1000000;
    while (g < (1 << 29) && halvane::mathgen::Nint((ymax - ymin) / static_cast<Real>(g)) >= 10) g *= 2;
    // The x spacing stays at 10 unless the pattern is in time of flight.
    Integer h = 10;
    if (tof && npts >= 1) {
        // Flight times start at 500 and double in the same way: a span of 18000 gives 36 steps,
        // then 18 at 1000, then 9 at 2000, where it stops.
        h = 500;
        while (h < (1 << 29) && halvane::mathgen::Nint((pt.TXV(npts, p) - pt.TXV(1, p)) / static_cast<Real>(h)) >= 10) h *= 2;
    }
    // Profile points are written as two reals, while a reflection mark has an integer for its
    // height, so it needs a format of its own.
    const std::string data_format = "(" + xf + "," + yf + ")", tick_format = "(" + xf + ",i10)";

    std::vector<std::string> out = {"# Grace project file", "#", "@version 50110", "@page size 792, 612", "@page scroll 5%",
                                    "@page inout 5%", "@link page off"};
    // The position in this list is the font number, so the font 0 that the title, labels and
    // legend ask for is the first entry.
    const char* fonts[14] = {"Times-Roman", "Times-Italic", "Times-Bold", "Times-BoldItalic", "Helvetica",
                             "Helvetica-Oblique", "Helvetica-Bold", "Helvetica-BoldOblique", "Courier", "Courier-Oblique",
                             "Courier-Bold", "Courier-BoldOblique", "Symbol", "ZapfDingbats"};
    for (int n = 0; n < 14; ++n) out.push_back("@map font " + std::to_string(n) + " to " + Quoted(fonts[n]) + ", " + Quoted(fonts[n]));
    struct Colour {
        int r, g, b;
        const char* name;
    };
    // The position in this table is the colour number that the set styles refer to: 1 black for
    // Yobs, 2 red for Ycalc, 4 blue for the difference and 15 green4 for the Bragg symbols.
    // Reordering the rows would recolour the plot.
    const Colour colours[16] = {{255, 255, 255, "white"}, {0, 0, 0, "black"},      {255, 0, 0, "red"},
                                {0, 255, 0, "green"},     {0, 0, 255, "blue"},     {255, 255, 0, "yellow"},
                                {188, 143, 143, "brown"}, {220, 220, 220, "grey"}, {148, 0, 211, "violet"},
                                {0, 255, 255, "cyan"},    {255, 0, 255, "magenta"}, {255, 165, 0, "orange"},
                                {114, 33, 188, "indigo"}, {103, 7, 72, "maroon"},  {64, 224, 208, "turquoise"},
                                {0, 139, 0, "green4"}};
    for (int n = 0; n < 16; ++n)
        out.push_back("@map color " + std::to_string(n) + " to (" + std::to_string(colours[n].r) + ", " +
                      std::to_string(colours[n].g) + ", " + std::to_string(colours[n].b) + "), " + Quoted(colours[n].name));
    for (std::string_view s : {"@reference date 0", "@date wrap off", "@date wrap year 1950", "@default linewidth 1.0",
                               "@default linestyle 1", "@default color 1", "@default pattern 1", "@default font 0",
                               "@default char size 1.00", "@default symbol size 1.00"})
        out.emplace_back(s);
    out.push_back("@default sformat " + Quoted("%.8g"));
    for (std::string_view s : {"@background color 0", "@page background fill on", "@timestamp off", "@timestamp 0.03, 0.03",
                               "@timestamp color 1", "@timestamp rot 0", "@timestamp font 0", "@timestamp char size 1.0"})
        out.emplace_back(s);
    out.push_back("@timestamp def  " + Quoted(m.Flags.Date_Line.trimmed()) + " ");
    // Five regions, r0 to r4, are declared, linked to the graph and left switched off.
    for (int r = 0; r < 5; ++r) {
        const std::string n = "r" + std::to_string(r);
        for (const std::string& s : {"@" + n + " off", "@link " + n + " to g0", "@" + n + " type above", "@" + n + " linestyle 1",
                                     "@" + n + " linewidth 1.0", "@" + n + " color 1", "@" + n + " line 0, 0, 0, 0"})
            out.push_back(s);
    }
    // "@with g0" has to come last in this group: the settings after it name no graph and apply to
    // the one selected here.
    for (std::string_view s : {"@g0 on", "@g0 hidden false", "@g0 type XY", "@g0 stacked false", "@g0 bar hgap 0.000000",
                               "@g0 fixedpoint off", "@g0 fixedpoint type 0", "@g0 fixedpoint xy 0.000000, 0.000000",
                               "@g0 fixedpoint format general general", "@g0 fixedpoint prec 6, 6", "@with g0"})
        out.emplace_back(s);
    // The limits are the first and last points, not a searched minimum and maximum, so they rely
    // on the points running in order of x. Without points both are zero.
    const Real x1 = npts >= 1 ? pt.TXV(1, p) : 0.0f, x2 = npts >= 1 ? pt.TXV(npts, p) : 0.0f;
    out.push_back(io::Format("(a,f14.5)", {"@    world xmin ", x1}));
    out.push_back(io::Format("(a,f14.5)", {"@    world xmax ", x2}));
    out.push_back(io::Format("(a,f14.2)", {"@    world ymin ", ymin}));
    out.push_back(io::Format("(a,f14.2)", {"@    world ymax ", ymax}));
    for (std::string_view s : {"@    stack world 0, 0, 0, 0", "@    znorm 1", "@    view xmin 0.1500", "@    view xmax 1.1500",
                               "@    view ymin 0.1500", "@    view ymax 0.8500"})
        out.emplace_back(s);
    out.push_back("@    title " + Q + " " + Plot_Title() + " " + Q + " ");
    for (std::string_view s : {"@    title font 0", "@    title size 1.50000", "@    title color 1"}) out.emplace_back(s);
    out.push_back("@    subtitle " + Quoted(""));
    for (std::string_view s : {"@    subtitle font 0", "@    subtitle size 1.00", "@    subtitle color 1", "@    xaxes scale Normal",
                               "@    yaxes scale Normal", "@    xaxes invert off", "@    yaxes invert off"})
        out.emplace_back(s);
    // Every Uni other than 0 and 1 is labelled as energy, in step with the default case of
    // Tick_Position.
    const std::string x_label = ps.Uni(p) == 0 ? "2Theta (degrees)" : tof ? "T.O.F.(micro-seconds)" : "Energy(KeV)";
    for (const std::string& s : Axis_Lines(true, x_label, h)) out.push_back(s);
    for (const std::string& s : Axis_Lines(false, "Intensity (a. u.)", g)) out.push_back(s);
    for (std::string_view s :
         {"@    altxaxis  off", "@    altyaxis  off", "@    legend on", "@    legend loctype view", "@    legend 0.85, 0.8",
          "@    legend box color 1", "@    legend box pattern 1", "@    legend box linewidth 1.0", "@    legend box linestyle 1",
          "@    legend box fill color 0", "@    legend box fill pattern 1", "@    legend font 0",
          "@    legend char size 1.000000", "@    legend color 1", "@    legend length 4", "@    legend vgap 1",
          "@    legend hgap 1", "@    legend invert false", "@    frame type 0", "@    frame linestyle 1",
          "@    frame linewidth 1.0", "@    frame color 1", "@    frame pattern 1", "@    frame background color 0",
          "@    frame background pattern 0"})
        out.emplace_back(s);
    // One row per set, in the order s0 to s3 of the data targets below. Yobs and Bragg Pos. have a
    // symbol and line type 0, so they show as separate marks; Ycalc and Yobs-Ycalc have symbol 0
    // and line type 1, so they show as lines.
    const Set_Values sets[4] = {{"1", "0.250000", "1", "1", "65", "0", "1", "1", "1.000", "Cols 1:2", "Yobs"},
                                {"0", "1.0000", "2", "2", "65", "1", "2", "2", "1.000", "Cols 1:3", "Ycalc"},
                                {"0", "1.0", "4", "4", "65", "1", "4", "4", "1.0000", "Cols 1:4", "Yobs-Ycalc"},
                                {"11", "1.000000", "15", "15", "124", "0", "4", "15", "1.000", "Cols 1:2", "Bragg Pos."}};
    for (int s = 0; s < 4; ++s)
        for (const std::string& l : Set_Lines(s, sets[s])) out.push_back(l);

    // The three profile sets skip the same excluded points, so they keep the same x values and the
    // same length.
    for (int s = 0; s < 3; ++s) {
        out.push_back("@target G0.S" + std::to_string(s));
        out.emplace_back("@type xy");
        for (Integer i = 1; i <= npts; ++i) {
            const Real x = pt.TXV(i, p);
            if (In_Excluded_Region(p, x)) continue;
            // Points are numbered from 1 but D from 0, hence the index i - 1. D already carries
            // the downward shift.
            const Real y = s == 0 ? pt.Y(i, p) : s == 1 ? pt.YC(i, p) : D[static_cast<std::size_t>(i - 1)];
            out.push_back(io::Format(data_format, {x, y}));
        }
    }
    out.emplace_back("@target G0.S3");
    out.emplace_back("@type xy");
    // The height step between the rows of marks is a sixteenth of the maximum, cut to an integer:
    // ymax 2000 gives 125.
    const Integer T = static_cast<Integer>(ymax / 16.0f);
    for (Integer j = 1; j <= nref; ++j) {
        // Exclusion is tested at the corrected position, the one that is drawn, so a mark cannot
        // stand in a region whose points were left out.
        const Real x = Tick_Position(j, p);
        if (In_Excluded_Region(p, x)) continue;
        // Phase 1 lies on the zero line and each later phase one step lower: with T at 125, phase
        // 2 is at -125 and phase 3 at -250.
        out.push_back(io::Format(tick_format, {x, T * (1 - Irefs_Phase(m.Reflections.IREFS(j, p)))}));
    }
    const std::string code(ps.Data_File_Name(0).trimmed());
    // With the code "sample", pattern 2 of several goes to sample_2.agr and the pattern of a
    // single-pattern job to sample.agr.
    const std::string name = m.Flags.N_Patterns > 1 ? io::Format("(a,a,i0,a)", {code, "_", p, ".agr"}) : code + ".agr";
    return Write_Whole_File(name, out);
}

}  // namespace bremtok::engine
