// The .prf writers of Prf 1, 3 and -3: the lines composed from the job model, then written whole.
#include "refinement/engine/output/profile_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/calc_igor_files.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Composes the profile file of a pattern as a list of records and writes it in one go, so that a
// refusal comes before any record is written. Write_Profile_File drives it: Plot_Values checks the
// counts and finds the extremes, the unit is opened, and Prf selects the layout. The writers here
// end in Commit or Refuse, both of which leave Profile_Unit closed. The shared helpers supply
// title, instrument values, scaling and reflection positions; Plot_Values also serves the other
// plot files.
constexpr std::string_view Tab = "\t";
constexpr Real Degrees_Per_Radian = 57.2958f;

// Slots of the phase's own shifts in each pattern.
constexpr Integer Zero_Ph_Slot = 95, SyCos_Ph_Slot = 96, SySin_Ph_Slot = 97;

struct Lines {
    std::vector<std::string> records;
    void Put(std::string_view format, std::initializer_list<io::Out_Item> items)
    {
        // One format can give several records when the items outnumber its repeat count, so all
        // that come back are appended.
        for (std::string& r : io::Format_Records(format, items)) records.push_back(std::move(r));
    }
    void Put(std::string_view format, const std::vector<io::Out_Item>& items)
    {
        for (std::string& r : io::Format_Records(format, items)) records.push_back(std::move(r));
    }
};

// Loops run over this clamped count, which stays within the phase arrays; the header lines print
// Nph as the job holds it.
Integer Phases(const Job_Model& m) { return std::clamp<Integer>(m.Flags.Nph, 0, NPHT); }

// The counts the writers index the job's arrays by must lie within them; the refusal names the
// first that does not.
bool Counts_Fit(Integer n, Integer nref)
{
    const Job_Model& m = Job();
    std::string why;
    // The pattern number has to be tested first, because the later branches read values of pattern
    // n.
    if (n < 1 || n > std::min<Integer>(m.Flags.N_Patterns, NPATT) || n > static_cast<Integer>(m.Points.TXV.upper(2)) ||
        n > static_cast<Integer>(m.Reflections.IREFS.upper(2)))
        why = "no such pattern";
    else if (m.Patterns.NPTS(n) < 0 || m.Patterns.NPTS(n) > static_cast<Integer>(m.Points.TXV.upper(1)))
        why = "more points than MaxPOINT";
    else if (nref < 0 || nref > static_cast<Integer>(m.Reflections.IREFS.upper(1)))
        why = "more reflections than MaxREFLX";
    else if (m.Patterns.Nex(n) < 0 || m.Patterns.Nex(n) > IEXCL)
        why = "more excluded regions than 30";
    else
        for (Integer k = 1; k <= Phases(m); ++k)
            if (m.Phases.Nvk(k) < 0 || m.Phases.Nvk(k) > N_EQ) why = "more propagation vectors than 384";
    if (why.empty()) return true;
    // The refusal is left in the job's error state as well as told at once, so a caller can still
    // see it.
    Job_Error& e = Job().Error;
    e.Error_Text = io::Format("(a,i0,a,a)", {" => Profile file of pattern ", n, " not written: ", why});
    e.Error_Flag = true;
    Write_Message(e.Error_Text.trimmed());
    return false;
}

// Writes the composed file and closes the unit; false after a failure, reported.
bool Commit(Lines& out)
{
    // The name is fetched while the unit is still open, since the write closes it and the report
    // needs the name.
    const std::string name = io::Unit_File_Name(Profile_Unit);
    if (Write_Records_And_Close(Profile_Unit, out.records) == 0) return true;
    Report_Write_Failure(name);
    return false;
}

// A refusal leaves the target as it was.
bool Refuse()
{
    // Write_Profile_File opens the unit before it calls a writer, so a refusal has to close it
    // too.
    io::Close_Unit(Profile_Unit, true);
    return false;
}

// Line 1 of both layouts: the title (from its fifth character when it begins with COMM), two
// blanks and the cell of phase 1 with its space group and the temperature of pattern 1.
std::string Title_Line()
{
    const Job_Model& m = Job();
    const std::string title = Plot_Title();
    const auto& c = m.Phase_Params.Cell_Pattern;
    const std::string symbol = "   SPGR: " + m.Phases.Spg_Symbol(1).value + "   TEMP:  ";
    // The internal write fills a text of fixed length; the blanks left over are trimmed when the
    // line is joined.
    std::string cell(200, ' ');
    io::Write_Internal(cell, "(a,3f10.5,3f10.4,a,f8.2)",
                       {"  CELL: ", c(1, 1, 1), c(2, 1, 1), c(3, 1, 1), c(4, 1, 1), c(5, 1, 1), c(6, 1, 1), symbol,
                        m.Patterns.TSAMP(1)});
    return title + "  " + std::string(text::Trimmed(cell));
}

// Zero and the two displacement terms of 2theta, or the zero and Dtt1, Dtt2 of time of flight
// and energy.
std::array<Real, 3> Instrument_Values(Integer n)
{
    const Job_Model& m = Job();
    const auto& g = m.Globals.Pattern_Par;
    if (m.Patterns.Uni(n) == 0) return {g(1, n), g(2, n), g(3, n)};
    return {g(1, n) + m.Resolution.Zero_i(n), m.Patterns.Dtt1_Total(n), m.Patterns.Dtt2_Total(n)};
}

// The reflection counts and Nvk of phases first..last; Nex follows on the last line.
void Put_Counts(Lines& out, Integer n, Integer first, Integer last, bool with_nex, std::string_view format)
{
    const Job_Model& m = Job();
    std::vector<io::Out_Item> items;
    // All reflection counts come first and then all the Nvk, not pairs: three phases give n1 n2 n3
    // v1 v2 v3.
    for (Integer k = first; k <= last; ++k) items.emplace_back(m.Reflections.Nref_Phase(k, n));
    for (Integer k = first; k <= last; ++k) items.emplace_back(m.Phases.Nvk(k));
    if (with_nex) items.emplace_back(m.Patterns.Nex(n));
    out.Put(format, items);
}

void Put_Propagation_Vectors(Lines& out)
{
    const Job_Model& m = Job();
    // The vectors carry no phase number: a reader assigns them by the Nvk written before, so the
    // order, by phase and then by vector, must hold.
    for (Integer k = 1; k <= Phases(m); ++k)
        for (Integer j = 1; j <= m.Phases.Nvk(k); ++j)
            out.Put("(3f10.5)", {m.Phases.Kvec(k, j, 1), m.Phases.Kvec(k, j, 2), m.Phases.Kvec(k, j, 3)});
}

// The scaled intensity columns of the plotting layouts.
struct Scaling {
    Real s = 1.0f, m = 0.0f;
    Integer tick = 0;  // trunc(m / 16): the distance between the tick rows of two phases
};

Scaling Scale_Of(Real ymax)
{
    Scaling c;
    c.m = ymax;
    // Scales by tenths until the maximum is below a million, so that it fits the eight columns of
    // a point field. A ymax of 2.5e7 ends with s 0.01, m 250000 and a tick spacing of 15625.
    while (c.m >= 1.0e6f) {
        c.s = c.s * 0.1f;
        c.m = ymax * c.s;
    }
    c.tick = static_cast<Integer>(c.m / 16.0f);
    return c;
}

// Decimals of an intensity below 100, 1000, 10^4, 10^5 and above.
Integer Decimals_Of(Real v)
{
    // Each limit gives up one decimal, which keeps a value within seven columns: 99.9999, 999.999,
    // 9999.99, 99999.9. Write_PRF_1 has just seven to give.
    if (v < 100.0f) return 4;
    if (v < 1000.0f) return 3;
    if (v < 1.0e4f) return 2;
    if (v < 1.0e5f) return 1;
    return 0;
}

// Where the plotting program draws reflection j: its position with the zero and displacement
// shifts of the pattern and of the reflection's phase.
Real Reflection_Position(Integer n, Integer j, Integer phase, bool prf_minus_3)
{
    const Job_Model& m = Job();
    const Real tt = m.Reflections.REFS(j, 2, n);
    const Real d = m.Reflections.REFS(j, 4, n);
    const auto& g = m.Globals.Pattern_Par;
    switch (m.Patterns.Uni(n)) {
        case 1:
            // With Npr 10 the stored position is used without any shift.
            if (m.Patterns.Npr(n) == 10) return tt;
            // Time of flight adds the full zero and the quadratic term: d 2 with Dtt2 -1.5 moves
            // the reflection by -6.
            return tt + (g(1, n) + m.Resolution.Zero_i(n)) + m.Patterns.Dtt2_Total(n) * (d * d);
        case 2:
            // Here the term is divided by d squared, and the zero is added only in the layout of
            // Prf -3.
            if (prf_minus_3) return tt + g(1, n) + m.Patterns.Dtt2_Total(n) / (d * d);
            return tt + m.Patterns.Dtt2_Total(n) / (d * d);
        default: break;
    }
    Real z = g(1, n), a = g(2, n), b = g(3, n);
    // The phase number is unpacked from the reflection code; outside the array's range only the
    // pattern's own shifts apply.
    if (phase >= 1 && phase <= NPHT) {
        const auto& pp = m.Phase_Params.Phase_Par;
        z += pp(phase, Zero_Ph_Slot, n);
        a += pp(phase, SyCos_Ph_Slot, n);
        b += pp(phase, SySin_Ph_Slot, n);
    }
    const Real rad = tt / Degrees_Per_Radian;
    // The flag selects the cosine of the full angle instead of the half angle; the sine term uses
    // the full angle either way.
    if (m.Patterns.Ds_Geometry_Flag(n)) return tt + z + a * std::cos(rad) + b * std::sin(rad);
    return tt + z + a * std::cos(rad / 2.0f) + b * std::sin(rad);
}

bool Excluded(Integer n, Real x)
{
    const Pattern_Setup& p = Job().Patterns;
    // Nex needs no cap here, because Counts_Fit has held it to IEXCL before any point is composed.
    for (Integer r = 1; r <= p.Nex(n); ++r)
        if (p.Excl_Low(r, n) <= x && x <= p.Excl_High(r, n)) return true;
    return false;
}

// The items of point i: x and the four scaled columns, TAB before each.
void Point_Items(std::vector<io::Out_Item>& items, Integer n, Integer i, const Scaling& c, Real bmin)
{
    const Job_Model& m = Job();
    const Real x = m.Points.TXV(i, n), yobs = m.Points.Y(i, n), ycal = m.Points.YC(i, n);
    Real diff = c.s * (yobs - ycal);
    // Zeroed before the shift, so an excluded region shows as a flat stretch at -m/4, for example
    // -250 with m 1000.
    if (Excluded(n, x)) diff = 0.0f;
    diff = diff - c.m / 4.0f;
    const Real back = c.s * Background_At_Point(i, n) - c.s * bmin / 4.0f;
    items.insert(items.end(), {x, Tab, c.s * yobs, Tab, c.s * ycal, Tab, diff, Tab, back});
}

// The items of reflection j from its tick column on: Posr, (h k l), IHKL and the code bits.
void Tick_Items(std::vector<io::Out_Item>& items, Integer n, Integer j, const Scaling& c)
{
    const Job_Model& m = Job();
    const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(j, n));
    // Phase 1 has its ticks at 0 and each further phase lies one spacing lower. The tabs sit
    // inside the bracket texts, so the formats need no separate items for them.
    items.insert(items.end(), {-c.tick * (f.Phase - 1), "\t(", f.h, f.k, f.l, ")\t", m.Reflections.IHKL(j, n),
                               f.Wavelength});
}

}  // namespace

bool Write_PRF_3(Integer n, Integer nref, Integer nvk_total, Real bmin, Real ymax)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    if (n >= 1 && n <= NPATT && p.Prf(n) != 3 && p.Prf(n) != -3) return true;
    if (!Counts_Fit(n, nref)) return Refuse();
    const Integer nph = Phases(m);
    const Integer npts = p.NPTS(n);

    Integer listed = 0;
    for (Integer k = 1; k <= NPHT; ++k) listed += m.Reflections.Nref_Phase(k, n);
    // Layout -3 puts one reflection beside each point, so 1200 reflections do not fit 1000 points.
    // The change to 3 is made in the job model and stays after this call.
    if (p.Prf(n) == -3 && listed > npts) p.Prf(n) = 3;
    const bool minus_3 = p.Prf(n) == -3;

    Lines out;
    out.Put("(a)", {Title_Line()});
    const auto v = Instrument_Values(n);
    out.Put("(i3,i7,5f12.5,i5)", {m.Flags.Nph, npts, p.Lambda1(n), p.Lambda2(n), v[0], v[1], v[2], p.Uni(n)});
    const std::string_view i_one = minus_3 ? "(17i5)" : "(17i6)";
    // Eight phases make 8 + 8 + 1 = 17 numbers, the repeat count of the format. With more phases
    // the first line ends after the eighth without Nex, and the second carries the rest.
    if (nph <= 8) {
        Put_Counts(out, n, 1, nph, true, i_one);
    } else {
        Put_Counts(out, n, 1, 8, false, minus_3 ? "(16i5)" : "(16i6)");
        Put_Counts(out, n, 9, nph, true, i_one);
    }
    if (nvk_total > 0) Put_Propagation_Vectors(out);
    for (Integer r = 1; r <= p.Nex(n); ++r) out.Put("(2f14.5)", {p.Excl_Low(r, n), p.Excl_High(r, n)});

    std::string_view first;
    switch (p.Uni(n)) {
        case 0: first = " 2Theta"; break;
        case 1: first = " T.O.F."; break;
        case 2: first = " Energy"; break;
        default: break;
    }
    // An unknown Uni gets no heading line at all.
    if (!first.empty()) {
        // The -3 heading has one column more: Bragg holds the reflection position and Posr the
        // tick height. In the other layout the position goes into the first column.
        if (minus_3)
            out.Put("(17a)", {first, Tab, "Yobs", Tab, "Ycal", Tab, "Yobs-Ycal", Tab, "Backg", Tab, "Bragg", Tab, "Posr",
                              Tab, "(hkl)", Tab, "K"});
        else
            out.Put("(15a)", {first, Tab, "Yobs", Tab, "Ycal", Tab, "Yobs-Ycal", Tab, "Backg", Tab, "Posr", Tab, "(hkl)",
                              Tab, "K"});
    }

    const Scaling c = Scale_Of(ymax);
    // Decimals follow the scaled maximum, not ymax, because the columns hold scaled values.
    const std::string d = std::to_string(Decimals_Of(c.m));
    const std::string point_format = "(f12.4,4(a,f8." + d + "))";
    const std::string long_format = "(f12.4,4(a,f8." + d + "),a,f12.4,a,i8,a,3i3,a,2i3)";
    std::vector<io::Out_Item> items;
    if (minus_3) {
        // Lines up to this one carry a point and a reflection; the points after it stand alone.
        const Integer both = std::min(npts, nref);
        for (Integer i = 1; i <= npts; ++i) {
            items.clear();
            Point_Items(items, n, i, c, bmin);
            if (i <= both) {
                const Integer phase = Irefs_Phase(m.Reflections.IREFS(i, n));
                items.insert(items.end(), {Tab, Reflection_Position(n, i, phase, true), Tab});
                Tick_Items(items, n, i, c);
            }
            out.Put(i <= both ? long_format : point_format, items);
        }
    } else {
        for (Integer i = 1; i <= npts; ++i) {
            items.clear();
            Point_Items(items, n, i, c, bmin);
            out.Put(point_format, items);
        }
        // Four blank fields take the place of the intensity columns, so that the tick height falls
        // under Posr.
        const std::string blank(8, ' ');
        for (Integer j = 1; j <= nref; ++j) {
            items.clear();
            const Integer phase = Irefs_Phase(m.Reflections.IREFS(j, n));
            items.insert(items.end(), {Reflection_Position(n, j, phase, false), Tab, blank, Tab, blank, Tab, blank, Tab,
                                       blank, Tab});
            Tick_Items(items, n, j, c);
            out.Put("(f12.4,9a,i8,a,3i3,a,2i3)", items);
        }
    }
    return Commit(out);
}

bool Write_PRF_1(Integer n, Integer nvk_total, Integer nref, Real zero, Real ymax)
{
    if (!Counts_Fit(n, nref)) return Refuse();
    const Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    const Integer nph = Phases(m);
    const Integer npts = p.NPTS(n);
    // This layout writes the intensities unscaled, so the decimals come from ymax itself.
    const std::string intensity_format = "(8(f7." + std::to_string(Decimals_Of(ymax)) + ",1x))";

    Lines out;
    out.Put("(a)", {Title_Line()});
    out.Put("(a,f9.4)", {"3111   1.0000", zero});
    out.Put("(2f8.3,f8.5,2i8)", {p.Thmax(n), p.Thmin(n), p.Step(n), 8, p.Uni(n)});
    const auto v = Instrument_Values(n);
    out.Put("(i3,i7,5f10.5)", {m.Flags.Nph, npts, p.Lambda1(n), p.Lambda2(n), v[0], v[1], v[2]});
    if (nph <= 8) {
        Put_Counts(out, n, 1, nph, false, "(16i5)");
    } else {
        Put_Counts(out, n, 1, 8, false, "(16i5)");
        Put_Counts(out, n, 9, nph, false, "(16i5)");
    }

    // A record's worth of items at a time (per, the format's repeat count): the format reverts
    // at each record, so the lines are those of all the items at once, without their list.
    std::vector<io::Out_Item> items;
    auto put_all = [&](std::string_view format, Integer per, Integer count, auto value) {
        // An empty block still passes through the format once, as the loop below does not run for
        // it.
        if (count <= 0) out.Put(format, std::vector<io::Out_Item>{});
        // Twenty points at eight per record go out as 1 to 8, 9 to 16 and 17 to 20.
        for (Integer first = 1; first <= count; first += per) {
            items.clear();
            for (Integer i = first; i <= std::min(count, first + per - 1); ++i) items.emplace_back(value(i));
            out.Put(format, items);
        }
    };
    // The blocks have no headings: observed, calculated, codes and positions are told apart by
    // their order and by the counts in the header.
    put_all(intensity_format, 8, npts, [&](Integer i) { return m.Points.Y(i, n); });
    put_all(intensity_format, 8, npts, [&](Integer i) { return m.Points.YC(i, n); });
    put_all("(8i10)", 8, nref, [&](Integer j) { return m.Reflections.IREFS(j, n); });
    put_all("(10f8.3)", 10, nref, [&](Integer j) { return m.Reflections.REFS(j, 2, n); });
    out.Put("(i8)", {p.Nex(n)});
    for (Integer r = 1; r <= p.Nex(n); ++r) out.Put("(2f8.2)", {p.Excl_Low(r, n), p.Excl_High(r, n)});
    // The vector number of each reflection is written only when there are vectors for it to refer
    // to.
    if (nvk_total != 0) {
        Put_Propagation_Vectors(out);
        put_all("(24i3)", 24, nref, [&](Integer j) { return m.Reflections.IHKL(j, n); });
    }
    return Commit(out);
}

std::string Plot_Title()
{
    const std::string& t = Job().Flags.Title.value;
    return std::string(text::Trimmed(t.compare(0, 4, "COMM") == 0 ? std::string_view(t).substr(4) : t));
}

Pattern_Plot_Values Plot_Values(Integer p)
{
    const Job_Model& m = Job();
    Pattern_Plot_Values v;
    for (Integer k = 1; k <= Phases(m); ++k) {
        v.nref += m.Reflections.Nref_Phase(k, p);
        v.nvk_total += m.Phases.Nvk(k);
    }
    // The reflection total must be summed before the check that takes it, and the extremes wait
    // until after it because their loop relies on NPTS.
    v.fits = Counts_Fit(p, v.nref);
    if (!v.fits) return v;
    for (Integer i = 1; i <= m.Patterns.NPTS(p); ++i) {
        v.ymax = std::max({v.ymax, m.Points.Y(i, p), m.Points.YC(i, p)});
        v.bmin = std::min(v.bmin, Background_At_Point(i, p));
    }
    return v;
}

bool Write_Profile_File(Integer p)
{
    Job_Model& m = Job();
    // Called here for its report: an impossible pattern number fails its first test, and the
    // result is false.
    if (p < 1 || p > std::min<Integer>(m.Flags.N_Patterns, NPATT)) return Counts_Fit(p, 0);
    const Pattern_Setup& ps = m.Patterns;
    const Integer prf = ps.Prf(p);
    // Prf 4 to 7 belong to Write_Plot_Files, so they count as done here.
    if (prf == 0 || ps.Int(p) || (prf >= 4 && prf <= 7)) return true;
    const Pattern_Plot_Values v = Plot_Values(p);
    if (!v.fits) return false;
    const Integer nref = v.nref, nvk_total = v.nvk_total;
    const Real ymax = v.ymax, bmin = v.bmin;
    // A flag left by an earlier file must not stop the run here.
    m.Error.Error_Flag = false;
    Open_Files(11, p, 0);
    // The flag was cleared just before the open, so if it is set now, this open set it.
    if (m.Error.Error_Flag) Error_Stop(m.Error.Error_Text.trimmed(), true);
    switch (prf) {
        case 1: return Write_PRF_1(p, nvk_total, nref, m.Globals.Pattern_Par(1, p), ymax);
        case 2: return Write_PRF_IGOR(p, nref, Phases(m), ps.NPTS(p));
        case 3:
        case -3: return Write_PRF_3(p, nref, nvk_total, bmin, ymax);
        default: break;
    }
    // Reached by a Prf without a writer here: the opened unit gets no records and is only closed.
    // Its name is taken first for the failure report.
    const std::string name = io::Unit_File_Name(Profile_Unit);
    if (io::Close_Unit(Profile_Unit) == 0) return true;
    Report_Write_Failure(name);
    return false;
}

}  // namespace bremtok::engine
