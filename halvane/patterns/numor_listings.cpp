/*
 * Prints numor records as labelled text on a given unit, or on standard output when none is given.
 * Each public function wraps the unit in a Listing and passes it to small helpers, which write the
 * blocks that several listings share, in a fixed order. The records are only read. Counts and
 * frame values are bounded by what their arrays really hold as well as by the sizes the record
 * states, so a partly filled record gives a shorter listing. Single-crystal listings also read
 * Current_Instrument for the angle unit, so the instrument should be loaded before they are
 * called.
 */
#include "halvane/patterns/numor_listings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/patterns/numor_instrument.h"

namespace halvane::patterns {

namespace {

const std::string Rule = " " + std::string(75, '-');
// Eight characters, the width of the I8 fields it stands in for, so the columns stay aligned.
constexpr std::string_view Asterisks = "********";

// Carries the unit number through the helpers; the unit is neither opened nor closed here.
struct Listing {
    int unit;
    void line(std::string_view format, std::initializer_list<io::Out_Item> items) const
    {
        io::Write_Formatted(unit, format, items);
    }
    void text(std::string_view t) const { io::Write_Record(unit, t); }
    void blank() const { text(" "); }
    // The unit text is joined directly to the number, so callers start it with a blank, as in "
    // Kelvin". Left out, it adds nothing to the line.
    void value(std::string_view label, float x, std::string_view unit_text = {}) const
    {
        line("(a,f14.3,a)", {label, x, unit_text});
    }
};

Listing Open_Listing(std::optional<int> unit) { return Listing{unit.value_or(io::Console_Out)}; }

// Rule, title, rule, blank line and the four texts every numor listing opens with.
template <typename Numor>
void Opening(const Listing& out, std::string_view title, const Numor& n)
{
    out.text(Rule);
    out.line("(a,i6,a)", {title, n.Numor, " of instrument " + std::string(n.Instrument.trimmed())});
    out.text(Rule);
    out.blank();
    out.text("         HEADER: " + std::string(n.Header.trimmed()));
    out.text("          TITLE: " + std::string(n.Title.trimmed()));
    out.text("      INTRUMENT: " + std::string(n.Instrument.trimmed()));
    out.text("      SCAN_TYPE: " + std::string(n.Scan_Type.trimmed()));
}

// Takes the first three environment values; Voltmeter_And_Field takes the other two, so together
// they cover the array.
void Temperatures(const Listing& out, const std::array<float, 5>& env)
{
    out.value("    Temp-SETPNT: ", env[0], " Kelvin");
    out.value("    Temp-REGUL.: ", env[1], " Kelvin");
    out.value("    Temp-SAMPLE: ", env[2], " Kelvin");
}

void Voltmeter_And_Field(const Listing& out, const std::array<float, 5>& env)
{
    out.value("      VOLTMETER: ", env[3]);
    out.value(" Magnetic Field: ", env[4]);
}

// Serves powder and single-crystal records alike; a type passed here needs these five integer
// members under the same names. The figures are printed as the record states them, even where the
// arrays hold less.
template <typename Numor>
void Sizes(const Listing& out, const Numor& n)
{
    out.line("(a,i6)", {"  Calc. angl. type: ", n.Calc_Angle_Type});
    out.line("(a,i6)", {"  Principal  angle: ", n.Principal_Angle});
    out.line("(a,i6)", {"  Number of frames: ", n.N_Frames});
    out.line("(a,i6)", {"  Number of angles: ", n.N_Angles});
    out.line("(a,i6)", {"  Number of pixels: ", n.N_Pixels});
    out.blank();
}

// The position matches the index in the record's Angles array, so reordering the labels would put
// wrong names on the values.
constexpr std::array<std::string_view, 5> Angle_Labels{"      ANGLE_PHI: ", "      ANGLE_CHI: ", "    ANGLE_OMEGA: ",
                                                       "    ANGLE_GAMMA: ", "      ANGLE_PSI: "};

void Scan_Block(const Listing& out, const SXTAL_Numor_Type& n)
{
    const std::string unit = n.Scan_Type.str() == "phi     " ? " r.l.u." : " " + Current_Instrument.angl_units.str();
    out.value("     SCAN_START: ", n.Scan[0], unit);
    out.value("     SCAN_STEP : ", n.Scan[1], unit);
    out.value("     SCAN_WIDTH: ", n.Scan[2], unit);
}

// Shows the matrix stored with the numor, not Current_UB, and the two may differ.
void UB_Block(const Listing& out, const SXTAL_Numor_Type& n)
{
    out.blank();
    out.text("       ORIENTATION MATRIX  UB");
    out.text(" " + std::string(38, '-'));
    out.blank();
    for (const auto& row : n.UB) out.line("(2x,3f12.7)", {row[0], row[1], row[2]});
    out.blank();
}

void HKL_Line(const Listing& out, std::string_view label, const std::array<float, 3>& v)
{
    out.line("(a,3f8.3)", {label, v[0], v[1], v[2]});
}

// An I8 field of a value rounded to the nearest integer; asterisks when it has none that fits.
std::string Rounded_I8(double x)
{
    // The finite test must come before llround, which has no defined result for NaN or infinity,
    // and the bound keeps the value well inside long long. Halves round away from zero: 2.5 gives
    // 3 and -2.5 gives -3.
    if (!std::isfinite(x) || std::abs(x) >= 1e9) return std::string(Asterisks);
    return io::Format("(i8)", {static_cast<long long>(std::llround(x))});
}

// The integer part of the count's natural logarithm; asterisks for a count without one.
std::string Log_I8(float count)
{
    // Written as a negated comparison so that NaN is caught together with zero and negative
    // counts. The cast drops the fraction: a count of 100 has logarithm 4.605 and prints 4, a
    // count of 1 prints 0.
    if (!(count > 0.0f) || !std::isfinite(count)) return std::string(Asterisks);
    return io::Format("(i8)", {static_cast<int>(std::log(count))});
}

// Cells of the frame a Counts array holds, never more than it has.
int Cells_Held(const arrays::Array<float, 2>& counts, int n_pixels)
{
    // The first index of Counts is the cell, the second the frame, both from 1. A record that
    // states 1000 pixels with 512 rows stored gives 512; an array never allocated gives 0, and the
    // loops over it do not run.
    return counts.allocated() ? std::min(n_pixels, static_cast<int>(counts.extent(1))) : 0;
}

// Number of frames stored, 0 without an array. The callers' frame loops end here, which keeps the
// column index valid.
int Columns_Held(const arrays::Array<float, 2>& a) { return a.allocated() ? static_cast<int>(a.extent(2)) : 0; }

// Value of row r of a frame column, 0 for a row the array lacks.
float Row_Or_Zero(const arrays::Array<float, 2>& a, int r, int column)
{
    // Only the row is tested. The column must lie within Columns_Held of the same array, which
    // also ensures that the array is allocated.
    return r <= a.extent(1) ? a(r, column) : 0.0f;
}

// Entries a group holds: its count, never more than its names and values.
template <typename Group>
int Entries(const Group& g)
{
    // With N = 40, 30 names and 35 values the result is 30; a negative N gives 0. Indices below
    // the result are valid in both lists.
    return std::clamp<int>(g.N, 0, static_cast<int>(std::min(g.Names.size(), g.Values.size())));
}

// Heading, one line per entry with a name, blank line.
template <typename Group>
void Group_Section(const Listing& out, std::string_view heading, const Group& g, std::string_view format)
{
    out.text(heading);
    for (int j = 0; j < Entries(g); ++j) {
        const auto u = static_cast<std::size_t>(j);
        // Entries with a blank name are passed over without leaving an empty line.
        if (!g.Names[u].blank()) out.line(format, {std::string(g.Names[u].trimmed()) + ": ", g.Values[u]});
    }
    out.blank();
}

}  // namespace

// The short form touches neither the angles nor the counts, so it also serves a record whose
// Counts array was never allocated.
void Write_Powder_Numor_Info(const Powder_Numor_Type& n, std::optional<int> unit)
{
    const Listing out = Open_Listing(unit);
    Opening(out, " ---  Header Information about the NUMOR: ", n);
    out.value("     SCAN_START: ", n.Scan[0]);
    out.value("     SCAN_STEP : ", n.Scan[1]);
    out.value("      MONITOR: ", n.Monitor);
    out.value("    TIME(seg): ", n.Time);
    Temperatures(out, n.Environment);
    // Written directly because this form leaves out the voltmeter value that Voltmeter_And_Field
    // would print as well.
    out.value(" Magnetic Field: ", n.Environment[4]);
    out.blank();
}

void Write_Powder_Numor_Full_Info(const Powder_Numor_Type& n, std::optional<int> unit)
{
    const Listing out = Open_Listing(unit);
    Opening(out, " ---  Information about the NUMOR: ", n);
    for (std::size_t i = 0; i < 5; ++i) out.value(Angle_Labels[i], n.Angles[i]);
    out.value("     SCAN_START: ", n.Scan[0]);
    out.value("     SCAN_STEP : ", n.Scan[1]);
    out.value("     SCAN_WIDTH: ", n.Scan[2]);
    out.value("      MONITOR: ", n.Monitor);
    out.value("    TIME(min): ", n.Time);
    Temperatures(out, n.Environment);
    Voltmeter_And_Field(out, n.Environment);
    out.blank();
    Sizes(out, n);
    out.text("  Profile with all counts in detector: ");
    const int cells = Cells_Held(n.Counts, n.N_Pixels);
    // Each frame starts on a new line, ten cells of eight columns to a line: 25 cells give lines
    // of 10, 10 and 5. The values are whole logarithms, not counts, and an empty cell shows as
    // asterisks.
    for (int f = 1; f <= Columns_Held(n.Counts); ++f)
        for (int first = 1; first <= cells; first += 10) {
            std::string line;
            for (int j = first; j <= std::min(cells, first + 9); ++j) line += Log_I8(n.Counts(j, f));
            out.text(line);
        }
}

void Write_SXTAL_Numor_Info(const SXTAL_Numor_Type& n, std::optional<int> unit)
{
    const Listing out = Open_Listing(unit);
    Opening(out, " ---  Information about the NUMOR: ", n);
    HKL_Line(out, "      HKL(Min.): ", n.HKL_Min);
    HKL_Line(out, "      HKL(Max.): ", n.HKL_Max);
    Scan_Block(out, n);
    Temperatures(out, n.Environment);
    Voltmeter_And_Field(out, n.Environment);
    UB_Block(out, n);
}

void Write_SXTAL_Numor_Full_Info(const SXTAL_Numor_Type& n, std::optional<int> unit)
{
    const Listing out = Open_Listing(unit);
    Opening(out, " ---  Information about the NUMOR: ", n);
    out.line("(a,f8.3)", {"  COUPLING_FACT: ", n.Coupling_Factor});
    HKL_Line(out, "      HKL(Min.): ", n.HKL_Min);
    HKL_Line(out, "      HKL(Max.): ", n.HKL_Max);
    HKL_Line(out, "      DELTA-hkl: ", n.Delta_HKL);
    // Begins with a blank because value() adds none between number and unit.
    const std::string angle_unit = " " + Current_Instrument.angl_units.str();
    for (std::size_t i = 0; i < 5; ++i) out.value(Angle_Labels[i], n.Angles[i], angle_unit);
    Scan_Block(out, n);
    out.value("         PRESET: ", n.Preset);
    Temperatures(out, n.Environment);
    Voltmeter_And_Field(out, n.Environment);
    UB_Block(out, n);
    Sizes(out, n);
    out.text("  Profile with all counts in detector: ");
    // Each line needs column k of both arrays, so the shorter one sets the number of lines: 20
    // columns of values with 18 frames of counts give 18 lines.
    const int frames = std::min(Columns_Held(n.Frame_Values), Columns_Held(n.Counts));
    const int cells = Cells_Held(n.Counts, n.N_Pixels);
    for (int k = 1; k <= frames; ++k) {
        // Summed in double: a float total stops growing by single counts at 16,777,216, which a
        // large detector can reach.
        double sum = 0.0;
        for (int j = 1; j <= cells; ++j) sum += n.Counts(j, k);
        const std::string values =
            io::Format("(4f12.2)", {Row_Or_Zero(n.Frame_Values, 1, k), Row_Or_Zero(n.Frame_Values, 2, k),
                                    Row_Or_Zero(n.Frame_Values, 4, k), Row_Or_Zero(n.Frame_Values, 5, k)});
        // Row 3 is taken out of sequence: rows 1, 2, 4 and 5 come first with two decimals, then
        // row 3 and the sum as whole numbers. A line is 4 x 12 + 2 x 8 = 64 characters.
        out.text(values + Rounded_I8(Row_Or_Zero(n.Frame_Values, 3, k)) + Rounded_I8(sum));
    }
}

void Write_Numor_Info(const Numor_Type& n, std::optional<int> unit)
{
    const Listing out = Open_Listing(unit);
    out.text("#### Numor Information ####");
    // Filled with zeros to six digits, so 1234 prints as 001234.
    out.line("(a,i6.6)", {"Numor: ", n.Numor});
    // The tab puts the date at column 50 whatever the length of the instrument name before it.
    out.line("(a,t50,a)", {"Instrument: " + std::string(n.Instrument.trimmed()), "Date: " + std::string(n.Date.trimmed())});
    out.text("Experimental Name: " + std::string(n.Experiment_Name.trimmed()));
    out.blank();
    out.text("#---- Sample Information ----#");
    const auto& s = n.Sample_Information;
    // The same bound as in Entries, repeated because this group holds Texts in place of Values.
    const int n_sample = std::clamp<int>(s.N, 0, static_cast<int>(std::min(s.Names.size(), s.Texts.size())));
    for (int j = 0; j < n_sample; ++j)
        out.text(std::string(s.Names[static_cast<std::size_t>(j)].trimmed()) + ": " +
                 std::string(s.Texts[static_cast<std::size_t>(j)].trimmed()));
    out.blank();
    const auto& counts = n.Counts_Information;
    // The comparison includes the trailing blank, so the name must match all four characters. An
    // instrument matching neither branch gets only the general and sample sections.
    if (n.Instrument.str() == "M73 ") {
        Group_Section(out, "#---- Diffractometer Optics and Reactor Parameters ----#", n.Optics_And_Reactor, "(a,g15.8)");
        Group_Section(out, "#---- Monochromator Motor Parameters ----#", n.Monochromator_Motors, "(a,g15.8)");
        Group_Section(out, "#---- Diffractometer Motor Parameters ----#", n.Diffractometer_Motors, "(a,g15.8)");
        Group_Section(out, "#---- Detector and DAS Parameters ----#", n.Detector_And_DAS, "(a,g15.8)");
        Group_Section(out, "#---- Data Acquisition Parameters ----#", n.DAQ_Parameters, "(a,g15.8)");
        Group_Section(out, "#---- Sample Status ----#", n.Sample_Status, "(a,g15.8)");
        out.text("#---- Counts Information ----#");
        // A group without entries has no name to show.
        if (!counts.Names.empty()) out.line("(a,i8)", {std::string(counts.Names[0].trimmed()) + ": ", counts.N});
        out.blank();
    } else if (n.Instrument.str() == "R7M ") {
        Group_Section(out, "#---- Data Acquisition Flags ----#", n.DAQ_Flags, "(a,i6)");
        Group_Section(out, "#---- Data Acquisition Parameters ----#", n.DAQ_Parameters, "(a,g15.4)");
        out.text("#---- Counts Information ----#");
        // At most the first three entries are shown, fewer if the group holds fewer.
        for (int j = 0; j < std::min(3, Entries(counts)); ++j) {
            const auto u = static_cast<std::size_t>(j);
            // The values are converted to float because the G edit descriptor used here is meant
            // for a real.
            out.line("(a,g15.4)", {std::string(counts.Names[u].trimmed()) + ": ", static_cast<float>(counts.Values[u])});
        }
        out.blank();
    }
}

}  // namespace halvane::patterns
