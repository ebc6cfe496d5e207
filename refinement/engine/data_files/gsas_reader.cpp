// GSAS powder-data files: the BANK line, the fixed-column records of each data type and the range cut.
#include "refinement/engine/data_files/gsas_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "refinement/engine/data_files/pattern_data.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace patterns = halvane::patterns;
namespace reading = halvane::reading;

namespace {

// Reads one bank of a GSAS file per call into the points of pattern n. Read_GSAS_File locates the
// BANK line, decodes its items, checks the point count and lets the data type and binning choose a
// reader. The readers share Read_Records for the fixed columns, then work out variances, range and
// norm factor; ESD and ALT banks finish in Range_Cut. One static Gsas_State carries the line count
// and BANK items between calls, so banks must be read in file order from unit 4, with
// Data_File_Open telling a later bank from the first. Errors stop the run.
constexpr int Unit = 4;
constexpr int Listing = 7;
constexpr int Max_Items = 40;
constexpr std::size_t Bank_Line_Length = 80;

// The reader's own variables, kept from one bank to the next.
struct Gsas_State {
    // Kept padded to 80 columns, so that comparisons and column positions on a short line stay
    // inside the string.
    std::string bank_line = std::string(Bank_Line_Length, ' ');
    std::vector<patterns::Bank_Field> items;  // item k is items[k - 1]
    Text<8> BINTYP;
    std::array<Real, 4> COEFFS{};
    Text<8> DATTYP;
    int line = 0;  // lines of the file read so far, for the reports
    // Check_Finite turns a point number back into a file line with these two, so Read_Records must
    // set them before any check.
    int first_data_line = 0, per_record = 1;  // of the bank last read: the line of point i
};

// One instance serves every pattern; it is built at the first call and lives until the program
// ends.
Gsas_State& State()
{
    static Gsas_State s;
    return s;
}

constexpr std::string_view Gsas_Words = " => Error in the input GSAS-file:";

// The text goes to the listing before Data_File_Stop, which must not return because this function
// is declared noreturn.
[[noreturn]] void Gsas_Stop(std::string_view what)
{
    const std::string text = std::string(Gsas_Words) + " " + std::string(what);
    io::Write_Record(Listing, text);
    Data_File_Stop(text);
}

void Find_Bank_Line(Gsas_State& g)
{
    std::string record;
    // With the file already open, the very next record must be the BANK line; no heading is
    // searched for, and a blank line between banks stops the run.
    if (Job().Setup_Work.Data_File_Open) {
        // The next bank follows the previous one's data directly.
        if (io::Read_Record(Unit, record) != 0) Gsas_Stop("BANK not found!");
        ++g.line;
        g.bank_line = text::Pad(record, Bank_Line_Length);
        if (g.bank_line.compare(0, 4, "BANK") != 0) Gsas_Stop("BANK not found!");
        return;
    }
    io::Write_Formatted(Listing, "(/,a)", {" => Heading of GSAS file:"});
    // A newly opened file restarts the count, so reported lines are numbered from its top.
    g.line = 0;
    // The BANK line must be among the first seven records, which leaves room for a title and five
    // comment lines before it. Each record is listed before it is tested, so the listing also
    // shows the BANK line or the heading that lacked one.
    for (int k = 0; k < 7; ++k) {
        if (io::Read_Record(Unit, record) != 0) break;
        ++g.line;
        const std::string line = text::Pad(record, Bank_Line_Length);
        io::Write_Formatted(Listing, "(4x,a)", {line});
        // The word must stand in capitals at column 1.
        if (line.compare(0, 4, "BANK") == 0) {
            g.bank_line = line;
            return;
        }
    }
    Gsas_Stop("BANK not found!");
}

// Words of columns 5 to 80, as the library's GSAS reader splits them.
int Scan_Items(Gsas_State& g)
{
    g.items = patterns::Split_Bank_Fields(g.bank_line);
    return std::min(static_cast<int>(g.items.size()), Max_Items);
}

// k counts from 1 and is not checked here: callers must keep it within the number of items that
// Scan_Items returned.
std::string_view Item(const Gsas_State& g, int k)
{
    return patterns::Bank_Field_Text(g.bank_line, g.items[static_cast<std::size_t>(k - 1)]);
}

// Indexed by item number minus one, so Item_Number may be asked for items 1 to 8 and no further.
constexpr std::string_view Bank_Items[] = {"bank", "points", "records", "binning type", "coefficient 1",
                                            "coefficient 2", "coefficient 3", "coefficient 4"};

// Converts item k to T, or stops the run naming the file line, the item, its text and the reason.
// The default range is the one an empty reading::Range stands for; callers pass their own when the
// value has a bound.
template <typename T>
T Item_Number(const Gsas_State& g, int k, reading::Range range = {})
{
    T v{};
    if (const std::string why = reading::Number_Problem(Item(g, k), v, range); !why.empty())
        Data_Refusal_Stop(reading::Refusal(Data_File(), g.line, k, Bank_Items[k - 1], Item(g, k), why), Gsas_Words);
    return v;
}

struct Bank {
    Integer IBANK = 0, NCHAN = 0, NREC = 0;
};

Bank Read_Bank_Items(Gsas_State& g)
{
    const int count = Scan_Items(g);
    io::Write_Formatted(Listing, "(a,i2)", {" => Number of items read in BANK line: ", count});
    // Coefficients 3 and 4 and the data type may be absent. The items are positional: in "BANK 1
    // 2001 201 CONST 1000 5 0 0 ESD" the type is item 9, so a type can be given only after all
    // four coefficients.
    if (count < 6)
        Gsas_Stop("the BANK line needs the bank number, the points, the records, the binning type and two coefficients");
    Bank b;
    b.IBANK = Item_Number<int>(g, 1);
    b.NCHAN = Item_Number<int>(g, 2, {1, reading::Default_Bound});
    b.NREC = Item_Number<int>(g, 3);
    g.BINTYP = Item(g, 4).substr(0, 8);
    // Item 5 goes to COEFFS[0] and item 8 to COEFFS[3]. Coefficients that are absent keep the
    // values they had; the range calculations use the first two, which the count check guarantees.
    for (int k = 5; k <= std::min(count, 8); ++k) g.COEFFS[static_cast<std::size_t>(k - 5)] = Item_Number<float>(g, k);
    // Set anew for each bank, so that the type of the previous bank does not carry over to a line
    // without one.
    g.DATTYP = "STD";
    if (count >= 9) g.DATTYP = Item(g, 9).substr(0, 8);

    io::Write_Formatted(Listing, "(a,3i5)", {" -> IBANK,NCHAN,NREC: ", b.IBANK, b.NCHAN, b.NREC});
    io::Write_Formatted(Listing, "(a,a)", {" -> BINTYP          : ", g.BINTYP});
    io::Write_Formatted(Listing, "(a,4f14.3)",
                        {" -> COEFFS          : ", g.COEFFS[0], g.COEFFS[1], g.COEFFS[2], g.COEFFS[3]});
    io::Write_Formatted(Listing, "(a,a)", {" -> DATTYP          : ", g.DATTYP});
    return b;
}

// Reads count points from consecutive records, per_record points a record, each point's fields
// in fixed columns; target(i, k) is where field k of point i goes. A bank cut short, a record
// that is not data (the next BANK line), a record that ends before a point it must hold or
// holds a blank field (which would read as 0) stops the run with the line and the value.
template <typename Target>
void Read_Records(Integer count, Integer per_record, std::span<const Point_Field> layout, Target target)
{
    Gsas_State& g = State();
    // g.line still counts the BANK line as the last one read, so the data start one line further.
    g.first_data_line = g.line + 1;
    g.per_record = static_cast<int>(per_record);
    const int before = Data_Lines_Read();
    // The shared data-line count is moved by its difference from g.line before the columns are
    // read, so that refusals name lines of the file. Afterwards g.line takes the new count, which
    // the next bank continues from.
    Count_Data_Lines(g.line - before);
    Read_Point_Columns(1, count, per_record, layout, target, Gsas_Words);
    g.line = Data_Lines_Read();
}

void Check_Finite(const Bank& b, Integer n, Integer count)
{
    const Pattern_Points& pt = Job().Points;
    for (Integer i = 1; i <= count; ++i)
        if (!std::isfinite(pt.TXV(i, n)) || !std::isfinite(pt.Y(i, n)) || !std::isfinite(pt.VAR(i, n)))
            Gsas_Stop(io::Format("(a,i0,a,i0,a,i0)", {"a value out of range at point ", i, " of BANK ", b.IBANK, ", line ",
                                                      State().first_data_line + (i - 1) / std::max(1, State().per_record)}));
}

// NPTS must be set before this call. With coefficients 1000 and 5, divisor 100 and 2001 points,
// Thmin is 10, Step 0.05 and Thmax 10 + 2000 * 0.05 = 110.
void Constant_Range(Integer n, Real divisor, const Gsas_State& g)
{
    Pattern_Setup& p = Job().Patterns;
    p.Thmin(n) = g.COEFFS[0] / divisor;
    p.Step(n) = g.COEFFS[1] / divisor;
    // Written as a negated comparison so that a NaN step is refused as well as a zero or negative
    // one.
    if (!(p.Step(n) > 0.0f) || !std::isfinite(p.Step(n)) || !std::isfinite(p.Thmin(n)))
        Gsas_Stop("the step of a CONST bank must be positive");
    p.Thmax(n) = p.Thmin(n) + static_cast<Real>(p.NPTS(n) - 1) * p.Step(n);
}

void Read_Standard(Integer n, const Bank& b, Real divisor, const Gsas_State& g)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    p.Constant_Step(n) = 1;
    if (!(g.BINTYP == "CONST")) Data_File_Stop(" => Only BINTYP=CONST is allowed for standard data");
    Constant_Range(n, divisor, g);
    const Integer npts = p.NPTS(n);
    // The sign of Job chooses the record layout: counter and count pairs, or ten plain counts a
    // record with one counter assumed for each point.
    if (p.Job(n) >= 0) {
        // (10(i2,f6.0)): the counters and the count of each point.
        Read_Records(npts, 10, patterns::Counter_Pairs, [&](Integer i, std::size_t k) { return k == 0 ? io::In_Item(pt.IWW(i, n)) : io::In_Item(pt.Y(i, n)); });
    } else {
        Read_Records(npts, 10, patterns::Ten_Values, [&](Integer i, std::size_t) { return io::In_Item(pt.Y(i, n)); });
        // Fills the whole column up to MaxPOINT, not just the points of this bank.
        for (Integer i = 1; i <= m.Dimensions.MaxPOINT; ++i) pt.IWW(i, n) = 1;
    }
    Integer negative = 0;
    for (Integer i = 1; i <= npts; ++i) {
        if (pt.Y(i, n) < 0.0f) ++negative;
        // A counter number of 0 is taken as 1, because the variance below is divided by it. With 4
        // counters the variance is a quarter of that for one.
        if (pt.IWW(i, n) == 0) pt.IWW(i, n) = 1;
        // A zero or negative count stays as observed, with the variance of its size.
        pt.VAR(i, n) = Count_Variance(pt.Y(i, n)) / static_cast<Real>(pt.IWW(i, n));
        // Computed from the index and not by adding steps, so rounding does not build up along the
        // pattern.
        pt.TXV(i, n) = p.Thmin(n) + static_cast<Real>(i - 1) * p.Step(n);
    }
    Check_Finite(b, n, npts);
    Report_Negative_Points(n, negative);
    p.Data_Norm_Factor(n) = 1.0f;
}

// VAR serves as the store for sigma during the read and becomes a variance in the loop, so nothing
// may use it as a variance before then.
void Read_Esd(Integer n, const Bank& b, Real divisor, const Gsas_State& g)
{
    Pattern_Setup& p = Job().Patterns;
    Pattern_Points& pt = Job().Points;
    if (!(g.BINTYP == "CONST")) Data_File_Stop(" => Only BINTYP=CONST is allowed for ESD data");
    Constant_Range(n, divisor, g);
    p.Constant_Step(n) = 1;
    const Integer npts = p.NPTS(n);
    // (10f8.0): the count and its sigma of five points.
    Read_Records(npts, 5, patterns::Esd_Pairs, [&](Integer i, std::size_t k) { return k == 0 ? io::In_Item(pt.Y(i, n)) : io::In_Item(pt.VAR(i, n)); });
    Real s = 0.0f;
    Integer negative = 0;
    for (Integer i = 1; i <= npts; ++i) {
        const Real sigma = pt.VAR(i, n);
        pt.VAR(i, n) = sigma * sigma;
        if (pt.Y(i, n) < 0.0f) {
            // An observation below zero keeps the sigma it was given, else the variance of its size.
            ++negative;
            // True for a sigma of zero; a negative point with its own sigma keeps the square set
            // above.
            if (!(sigma != 0.0f)) pt.VAR(i, n) = Count_Variance(pt.Y(i, n));
        }
        // The norm factor is the mean of variance over count: 100 with sigma 10 adds 1, 100 with
        // sigma 5 adds 0.25. The floor of 0.001 keeps a zero or negative count from dividing by
        // zero or turning the term negative.
        s += pt.VAR(i, n) / std::max(pt.Y(i, n), 0.001f);
        pt.TXV(i, n) = p.Thmin(n) + static_cast<Real>(i - 1) * p.Step(n);
    }
    Check_Finite(b, n, npts);
    Report_Negative_Points(n, negative);
    p.Data_Norm_Factor(n) = s / static_cast<Real>(npts);
}

// Leaves the sigma itself in VAR; the caller has to square it, after any scaling. A time read as
// 32000 is stored as 1000.
void Read_Triplets(Integer n, const Bank& b)
{
    Pattern_Points& pt = Job().Points;
    const Integer npts = Job().Patterns.NPTS(n);
    // (4(f8.0,f7.4,f5.4)): the time of flight (times 32), the count and its sigma.
    Read_Records(npts, 4, patterns::Alt_Triples, [&](Integer i, std::size_t k) {
        return k == 0 ? io::In_Item(pt.TXV(i, n)) : k == 1 ? io::In_Item(pt.Y(i, n)) : io::In_Item(pt.VAR(i, n));
    });
    for (Integer i = 1; i <= npts; ++i) pt.TXV(i, n) = pt.TXV(i, n) / 32.0f;
    Check_Finite(b, n, npts);
}

void Read_Alt_Ralf(Integer n, const Bank& b, const Gsas_State& g)
{
    Pattern_Setup& p = Job().Patterns;
    Pattern_Points& pt = Job().Points;
    p.Constant_Step(n) = 0;
    io::Write_Formatted(Listing, "(a)", {" => Input Data for format RALF are internally modified"});
    io::Write_Formatted(Listing, "(a,/,a)", {" => The format of the triplets TOF,Y,Sigma is read as",
                                             "                FMT = 4(F8.0,F7.4,F5.4)"});
    io::Write_Formatted(Listing, "(a)", {"    The input TOF is divided by 32 and then "});
    io::Write_Formatted(Listing, "(a)", {"    Intensities and Standard deviations are trasformed as:"});
    io::Write_Formatted(Listing, "(a,/,a)", {"          Ycorr(i)=1000*Yread(i)/(TOF(i+1)-TOF(i))",
                                             "          Scorr(i)=1000*Sread(i)/(TOF(i+1)-TOF(i))"});
    // A bin width needs the next point, so a single point could not be converted.
    if (p.NPTS(n) < 2) Gsas_Stop("a RALF bank needs at least two points");
    Read_Triplets(n, b);
    const Integer npts = p.NPTS(n);
    Real s = 0.0f;
    for (Integer i = 1; i <= npts - 1; ++i) {
        // The width runs from point i to the next one, so the last point has none and is dropped
        // below. Times of 1000 and 1010 with count 2 and sigma 0.1 give an intensity of 200, a
        // sigma of 10 and a variance of 100.
        const Real d = pt.TXV(i + 1, n) - pt.TXV(i, n);
        if (!(d > 0.0f))
            Gsas_Stop(io::Format("(a,i0,a,i0)", {"the times of flight do not increase at point ", i + 1, " of BANK ",
                                                 b.IBANK}));
        pt.Y(i, n) = 1000.0f * pt.Y(i, n) / d;
        const Real t = 1000.0f * pt.VAR(i, n) / d;
        pt.VAR(i, n) = t * t;
        s += t * t / std::max(pt.Y(i, n), 0.001f);
    }
    p.Data_Norm_Factor(n) = s / static_cast<Real>(npts);
    // Must come before Thmax is set and the points are checked again, since both go by the reduced
    // count.
    p.NPTS(n) = npts - 1;
    p.Thmin(n) = g.COEFFS[0] / 32.0f;
    p.Step(n) = g.COEFFS[1] / 32.0f;
    p.Thmax(n) = pt.TXV(p.NPTS(n), n);
    Check_Finite(b, n, p.NPTS(n));
}

// Unlike the RALF reader, this one keeps the intensities as read, without dividing by a bin width,
// and keeps the last point.
void Read_Alt_Const(Integer n, const Bank& b, const Gsas_State& g)
{
    Pattern_Setup& p = Job().Patterns;
    Pattern_Points& pt = Job().Points;
    p.Constant_Step(n) = 1;
    Read_Triplets(n, b);
    const Integer npts = p.NPTS(n);
    Real s = 0.0f;
    for (Integer i = 1; i <= npts; ++i) {
        pt.VAR(i, n) = pt.VAR(i, n) * pt.VAR(i, n);
        s += pt.VAR(i, n) / std::max(pt.Y(i, n), 0.001f);
    }
    p.Data_Norm_Factor(n) = s / static_cast<Real>(npts);
    p.Thmin(n) = g.COEFFS[0];
    p.Step(n) = g.COEFFS[1];
    if (!(p.Step(n) > 0.0f)) Gsas_Stop("the step of a CONST bank must be positive");
    p.Thmax(n) = pt.TXV(npts, n);
    Check_Finite(b, n, npts);
}

// Keeps the points inside the time-of-flight window of the resolution file.
void Range_Cut(Integer n, const Bank& b)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    const Real lo = m.Resolution.Tof_Range_Min(n);
    const Real hi = m.Resolution.Tof_Range_Max(n);
    // The window applies when both limits are above 1; otherwise the bank is left whole.
    if (!(lo > 1.0f && hi > 1.0f)) return;
    Integer kept = 0;
    for (Integer i = 1; i <= p.NPTS(n); ++i) {
        if (pt.TXV(i, n) < lo) continue;
        // Stopping at the first point past the upper limit relies on abscissae that increase.
        if (pt.TXV(i, n) > hi) break;
        // Points move down in place, which is possible because kept never exceeds i. Abscissae 10,
        // 20, 30, 40, 50 with a window of 15 to 45 leave 20, 30, 40, so Thmin becomes 20 and Thmax
        // 40. IWW is not moved, as the readers that lead here do not fill it.
        ++kept;
        pt.TXV(kept, n) = pt.TXV(i, n);
        pt.Y(kept, n) = pt.Y(i, n);
        pt.VAR(kept, n) = pt.VAR(i, n);
    }
    if (kept == 0)
        Gsas_Stop(io::Format("(a,i0,a,f12.2,a,f12.2,a)", {"no point of BANK ", b.IBANK, " lies in the range [", lo, ", ",
                                                         hi, "] of the resolution file"}));
    p.NPTS(n) = kept;
    p.Thmin(n) = pt.TXV(1, n);
    p.Thmax(n) = pt.TXV(kept, n);
}

}  // namespace

void Read_GSAS_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Gsas_State& g = State();

    Find_Bank_Line(g);
    const Bank b = Read_Bank_Items(g);
    if (b.NCHAN < 1)
        Gsas_Stop(io::Format("(a,i0,a,i0)", {"BANK ", b.IBANK, " has no points: NCHAN = ", b.NCHAN}));
    // Has to precede the readers, which store up to NCHAN points without a bound test of their
    // own.
    Check_Point_Capacity(b.NCHAN);
    p.NPTS(n) = b.NCHAN;
    // Applies to STD and ESD banks: CONST coefficients are divided by 100 when Job is zero or more
    // and used as they stand when it is negative.
    const Real divisor = p.Job(n) >= 0 ? 100.0f : 1.0f;

    const std::string_view type = g.DATTYP.trimmed();
    // STD data return from here without the window cut; the other types go on to it.
    if (type == "STD") {
        Read_Standard(n, b, divisor, g);
        return;
    }
    if (type == "ESD") {
        Read_Esd(n, b, divisor, g);
    } else if (type == "ALT") {
        if (g.BINTYP == "RALF") Read_Alt_Ralf(n, b, g);
        else if (g.BINTYP == "CONST") Read_Alt_Const(n, b, g);
        else Data_File_Stop(" => Only BINTYP=RALF or CONST is allowed for ALT data");
    } else {
        Gsas_Stop("the data type '" + std::string(type) + "' is none of STD, ESD and ALT");
    }
    Range_Cut(n, b);
}

}  // namespace bremtok::engine
