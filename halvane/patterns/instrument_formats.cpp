// Fixed-layout intensity files of powder diffractometers: W4K, older W4K, R7M, H97 and DMC.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"

namespace halvane::patterns {

namespace {

// Five readers for different layouts go through the same stages: header, point count, allocation,
// counts, variances, positions and at last the intensity range. Pattern_Lines supplies the records
// and keeps the line number that refusals name. The count must be settled and checked before the
// arrays are allocated, and the arrays allocated before a count is read into them. Sigma finally
// holds variances, whether they come from deviations in the file or from the counts. A failing
// step sets the pattern error and returns at once.
constexpr std::size_t Record_Length = 180;
constexpr std::string_view Instr_Error = " Error in Intensity file, check your instr parameter!";
constexpr std::string_view Instr_Error_Head = " Error in  Intensity file, check your instr parameter!";
constexpr std::string_view No_Points = " Error in Intensity file, Number of points negative or zero!";

// Needs X allocated for Num_Points. Multiplying by i keeps rounding errors from adding up along
// the pattern.
void Constant_Positions(Diffraction_Pattern_Type& p)
{
    for (int i = 0; i < p.Num_Points; ++i) p.X[static_cast<std::size_t>(i)] = p.X_Min + static_cast<float>(i) * p.Step;
}

// Variance |Y| f / n with a counter number below 1 taken as 1 (none is negative).
void Counter_Variances(Diffraction_Pattern_Type& p, const std::vector<int>& counters, float f)
{
    // An intensity of -50 with f = 1 and counter 2 gets variance 25; the absolute value keeps the
    // variance from going negative.
    for (int i = 0; i < p.Num_Points; ++i) {
        const auto k = static_cast<std::size_t>(i);
        p.Sigma[k] = std::abs(p.Y[k]) * f / static_cast<float>(std::max(counters[k], 1));
    }
}

// Pairs of counter number and intensity, ten a line, for the pattern's points.
bool Read_Counter_Pairs(Pattern_Lines& in, Diffraction_Pattern_Type& p, std::vector<int>& counters,
                        std::span<const Point_Field> pair)
{
    // The points arrive numbered from 1, with k = 0 for the counter and k = 1 for the intensity.
    // Both arrays must already have room for Num_Points values.
    return in.Points(Instr_Error, p.Num_Points, 10, pair, [&](int i, std::size_t k) {
        const auto at = static_cast<std::size_t>(i - 1);
        return k == 0 ? io::In_Item(counters[at]) : io::In_Item(p.Y[at]);
    });
}

// Refuses a count that is not positive before testing the upper limit, and allocates only when
// both tests pass. False means the caller must return without touching the arrays.
bool Check_Allocation(Diffraction_Pattern_Type& p)
{
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(No_Points);
        return false;
    }
    if (Too_Many_Points(p.Num_Points)) return false;
    Allocate_Diffraction_Pattern(p);
    return true;
}

}  // namespace

// The header gives no number of points, so the arrays are first made large enough for a full span
// and Num_Points is set from the records actually read.
void Read_Pattern_W4K(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    Pattern_Lines in{unit};
    std::string record;
    if (!in.Required(record, Instr_Error)) return;
    p.Title = record;
    float m1 = 0.0f, m2 = 0.0f;
    // Step is held to a positive range because it divides the span below.
    if (!in.Columns(Instr_Error, {{p.Step, 8, 3, "Step", reading::Positive_Range, 16}}) ||
        !in.Columns(Instr_Error, {{p.X_Min, 8, 3, "X_Min"}}) ||
        !in.Columns(Instr_Error, {{m1, 8, 0, "monitor 1"}, {m2, 8, 0, "monitor 2"}}))
        return;
    p.Monitor = m1;
    // Room for a span of 180 in x, ten points a count record.
    const int records = Point_Count(18.0f / p.Step, true);
    // A step of 0.125 gives 144 records, or 1440 points. A step too large for even one record ends
    // here.
    if (records <= 0) {
        Set_Patterns_Error(No_Points);
        return;
    }
    // Comparing with a tenth of the limit keeps 10 * records within it, so the product cannot
    // overflow. The call below is made with a count just over the limit for the sake of its
    // refusal.
    if (records > Max_Pattern_Points / 10) {
        Too_Many_Points(Max_Pattern_Points + 1);
        return;
    }
    Allocate_Diffraction_Pattern(p, 10 * records);
    std::vector<int> counters(p.Y.size(), 0);
    // Each count record is read on its own: the one whose first intensity is -1000 ends them.
    std::vector<reading::Column> columns;
    // The column layout is built once: a counter and an intensity for each of ten points. The
    // target counters[0] is only a placeholder, replaced for each record before it is read.
    for (int j = 0; j < 10; ++j)
        for (const Point_Field& f : Counter_Pairs) columns.push_back(Point_Column_Of(counters[0], f));
    int counted = 0;
    for (int r = 0; r < records; ++r) {
        const int first = 10 * r + 1;
        std::string text;
        // The end of the file ends the counts just as the end record does.
        if (!in.Next(text)) break;
        float head = 0.0f;
        // Columns 3 to 8 hold the first intensity. If they do not read as a number the record is
        // not taken for the end, and the full check below deals with it.
        if (reading::Field_Problem(text.size() > 2 ? std::string_view(text).substr(2, 6) : std::string_view(), 0, head).empty() &&
            std::abs(head + 1000.0f) < 0.001f)
            break;
        // Point j uses columns 2j and 2j + 1, which relies on Counter_Pairs describing exactly two
        // fields.
        for (int j = 0; j < 10; ++j) {
            const auto at = static_cast<std::size_t>(first - 1 + j);
            columns[static_cast<std::size_t>(2 * j)].target = counters[at];
            columns[static_cast<std::size_t>(2 * j + 1)].target = p.Y[at];
        }
        if (const std::string refusal = Point_Line_Refusal(Pattern_Record(text, in.line), columns, true); !refusal.empty()) {
            Refuse_Pattern(Instr_Error, refusal);
            return;
        }
        ++counted;
    }
    // The last record counted gives no points.
    p.Num_Points = 10 * counted - 10;
    // Thirteen records counted leave 120 points; a single one leaves none and is refused.
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(No_Points);
        return;
    }
    // The arrays still have their first, larger size, so from here on loops must go by Num_Points
    // and not by the length of X or Y.
    p.X_Max = p.X_Min + static_cast<float>(p.Num_Points - 1) * p.Step;
    // Monitors of 20000 and 10000 give a factor of 2, so 300 counts from 3 counters get variance
    // 200. A second monitor below 1 gives factor 1 and is never divided by.
    Counter_Variances(p, counters, m2 < 1.0f ? 1.0f : m1 / m2);
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

void Read_Pattern_W4K_Old(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    // The range by words, over as many lines as it takes (the format lets it span them), then ten
    // (counter, count) pairs of 8 columns a line.
    Pattern_Lines in{unit};
    const reading::Item range[] = {{p.X_Min, "X_Min"}, {p.Step, "Step", reading::Positive_Range}, {p.X_Max, "X_Max"}};
    if (!in.Free(Instr_Error, range)) return;
    // The quotient counts steps, and the first point adds one more: 10 to 20 in steps of 0.5 is 20
    // steps, and 21.5 is passed on. X_Max stays as the file gives it.
    p.Num_Points = Point_Count((p.X_Max - p.X_Min) / p.Step + 1.5f, false);
    if (!Check_Allocation(p)) return;
    std::vector<int> counters(p.Y.size(), 0);
    if (!Read_Counter_Pairs(in, p, counters, Counter_Pairs)) return;
    // The range comes first in this layout, so a fixed text stands in for the title. It is set
    // only once the counts have been read.
    p.Title = " No title: data format -> old W4K";
    Counter_Variances(p, counters, 1.0f);
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

// The three opening lines must all be there, though only the second and third go into the title.
void Read_Pattern_R7M(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Pattern_Lines in{unit};
    std::string first, second, third;
    if (!in.Required(first, Instr_Error_Head) || !in.Required(second, Instr_Error_Head) || !in.Required(third, Instr_Error_Head))
        return;
    p.Title = std::string(text::Trimmed(second)) + " " + std::string(text::Trimmed(third));
    // Takes the field that stands before T_Sample; its value goes no further, but leaving it out
    // would make T_Sample read the wrong columns.
    float unused = 0.0f;
    if (!in.Columns(Instr_Error, {{p.Monitor, 13, 0, "monitor"},
                                  {p.X_Min, 8, 3, "X_Min", {}, 10},
                                  {p.Step, 9, 3, "Step", reading::Positive_Range, 45},
                                  {p.T_Setting, 9, 3, "T_Setting"},
                                  {unused, 9, 3, "regulation"},
                                  {p.T_Sample, 9, 3, "T_Sample"}}) ||
        !in.Columns(Instr_Error, {{p.Num_Points, 4, 0, "points", Point_Count_Range}}))
        return;
    if (!Check_Allocation(p)) return;
    std::vector<int> counters(p.Y.size(), 0);
    // The counts start on the sixth line, ten (counter, count) pairs of 10 columns a line.
    if (!Read_Counter_Pairs(in, p, counters, Wide_Counter_Pairs)) return;
    // The header gives start, step and number of points but no end, so the end follows from them:
    // 10, 0.1 and 120 points give 21.9.
    p.X_Max = p.X_Min + static_cast<float>(p.Num_Points - 1) * p.Step;
    // A record of text must close the counts (blank records do not count).
    std::string closing;
    // Any record that is not blank will do, as its content is not looked at. Without one the
    // counts are refused even though all of them were read.
    bool closed = false;
    while (in.Next(closing))
        if (!text::Is_Blank(closing)) {
            closed = true;
            break;
        }
    if (!closed) {
        Refuse_Pattern(Instr_Error, reading::Where(Pattern_Text().name, in.line + 1) +
                                        ": the file ends before this line, the record of text that closes the counts");
        return;
    }
    Counter_Variances(p, counters, 1.0f);
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

// The title is followed by two records that only have to be there, then by comment lines starting
// with an exclamation mark, then by the header and the range.
void Read_Pattern_H97(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    const std::string error = std::string(Instr_Error) + " ";
    Pattern_Lines in{unit};
    std::string record;
    const bool first = in.Next(record);
    p.Title = text::Pad(record, Record_Length);
    if (!first) {
        Refuse_Pattern(error, reading::Where(Pattern_Text().name, 1) + ": the file ends before this line, the title");
        return;
    }
    if (!in.Required(record, error) || !in.Required(record, error)) return;
    // The first record that is no comment is already the header, so the loop reads one too many.
    do {
        if (!in.Required(record, error)) return;
    } while (text::Adjust_Left(record)[0] == '!');
    // Puts the header back for Record_Items to read. The line number must step back with it, or
    // later refusals would name the line after the faulty one.
    io::Backspace_Unit(unit);
    --in.line;
    // The header and the range, a line each; the counts (and deviations) word by word.
    int flag = 0;
    float m1 = 0.0f, m2 = 0.0f;
    const reading::Item header[] = {{p.Num_Points, "points", Point_Count_Range},
                                    {p.T_Sample, "T_Sample"},
                                    {p.T_Setting, "T_Setting"},
                                    {flag, "deviations flag"},
                                    {m1, "monitor 1"},
                                    {m2, "monitor 2"}};
    const reading::Item range[] = {{p.X_Min, "X_Min"}, {p.Step, "Step"}, {p.X_Max, "X_Max"}};
    if (!in.Record_Items(error, header) || !in.Record_Items(error, range)) return;
    p.Monitor = m1;
    // The counts are in the file: a count beyond it allocates nothing.
    if (static_cast<std::uintmax_t>(p.Num_Points) > Unit_Bytes_Left(unit)) {
        Refuse_Pattern(error, reading::Where(Pattern_Text().name, in.line) + ": the file ends before the " +
                                  std::to_string(p.Num_Points) + " counts of its header");
        return;
    }
    if (!Check_Allocation(p)) return;
    const auto points = static_cast<std::size_t>(p.Num_Points);
    if (!in.Free_Reals(error, std::span<float>(p.Y.data(), points), "intensity")) return;
    // A flag other than zero announces a second block, of deviations, right after the counts.
    if (flag != 0) {
        if (!in.Free_Reals(error, std::span<float>(p.Sigma.data(), points), "sigma", reading::Non_Negative_Range)) return;
        // A deviation of 3 becomes variance 9, while one of 0.0005 squares to less than the limit
        // and gets variance 1, so no point ends with a variance of almost zero.
        for (float& s : p.Sigma) s = s * s < 1.0e-6f ? 1.0f : s * s;
    } else {
        // The monitor ratio counts only when both monitors are above 1: 3000 and 1000 turn a count
        // of 50 into variance 150.
        const float f = m1 > 1.0f && m2 > 1.0f ? m1 / m2 : 1.0f;
        for (std::size_t i = 0; i < points; ++i) p.Sigma[i] = f * std::abs(p.Y[i]);
    }
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

void Read_Pattern_DMC(int unit, Diffraction_Pattern_Type& p)
{
    Clear_Patterns_Error();
    Reset_Conditions(p);
    Pattern_Lines in{unit};
    std::string record;
    if (!in.Required(record, " Error in Intensity file (first line), check your instr parameter!")) return;
    p.Title = text::Pad(record, Record_Length);
    if (!in.Required(record, " Error in Intensity file (second line), check your instr parameter!")) return;
    const reading::Item range[] = {{p.X_Min, "X_Min"}, {p.Step, "Step"}, {p.X_Max, "X_Max"}};
    if (!in.Record_Items(" Error reading 2theta_min,step,2theta_max (third line), check your instr parameter!", range)) return;
    // Adds the first point and a small margin to the number of steps: 10 to 20 in steps of 0.5
    // passes 21.005 on.
    p.Num_Points = Point_Count((p.X_Max - p.X_Min) / p.Step + 1.005f, false);
    if (p.Num_Points < 20) {
        Set_Patterns_Error(" Number of points too low! check your instr parameter!");
        return;
    }
    if (Too_Many_Points(p.Num_Points)) return;
    Allocate_Diffraction_Pattern(p);
    // The intensities start on the fourth line, ten of eight columns a line; the standard
    // deviations follow the same way when any line follows them.
    const auto column = [](std::vector<float>& v) {
        // Keeps a reference to the vector, so one helper serves both Y and Sigma. The vector must
        // outlive the Points call.
        return [&v](int i, std::size_t) { return io::In_Item(v[static_cast<std::size_t>(i - 1)]); };
    };
    if (!in.Points(Instr_Error, p.Num_Points, 10, Ten_Values, column(p.Y))) return;
    bool sigmas = false;
    // Looks ahead for a record that is not blank. It is the first line of deviations, so it goes
    // back to the file and the line number steps back too; blank lines alone mean there are no
    // deviations.
    while (in.Next(record))
        if (!text::Is_Blank(record)) {
            sigmas = true;
            io::Backspace_Unit(unit);
            --in.line;
            break;
        }
    if (sigmas) {
        if (!in.Points(Instr_Error, p.Num_Points, 10, Ten_Sigmas, column(p.Sigma))) return;
        for (float& s : p.Sigma) s = s * s;
    } else {
        // Counting statistics; a negative count has the variance of its size.
        for (int i = 0; i < p.Num_Points; ++i)
            p.Sigma[static_cast<std::size_t>(i)] = std::abs(p.Y[static_cast<std::size_t>(i)]);
    }
    Constant_Positions(p);
    Set_Intensity_Range(p);
}

}  // namespace halvane::patterns
