// Column files of x, intensity and standard deviation: XYDATA, free-header and G(r) flavours.
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"

namespace halvane::patterns {

namespace {

// Loads a column file into a pattern in two passes over the unit: the first counts records to
// bound the storage, and after a rewind the second reads the header, then the points. The header
// is a G(r) block, an XYDATA block, free text or nothing, and each branch hands over the unit at
// the first data record, with line counting the records read so far. INTER values from an XYDATA
// header scale the points and may move them onto an even grid by spline. A refusal sets the
// pattern error and returns, so p may be left partly filled. Sigma ends up holding variances.
constexpr std::size_t Record_Length = 180;
// Handed to the spline setup as the end value on both sides.
constexpr float Natural_End = 9.9e32f;

// The header text the caller asked for: records trimmed, each followed by a NUL.
struct Header_Text {
    std::string text;
    void Add(std::string_view record)
    {
        text.append(text::Trimmed(record));
        text.push_back('\0');
    }
    // Undoes the latest Add by cutting the record's trimmed length and its NUL: "10.0 5 1" takes
    // back 8 + 1 characters. The record must be the one just added, unchanged, or the cut falls in
    // the wrong place.
    void Drop_Last(std::string_view record) { text.resize(text.size() - text::Len_Trim(record) - 1); }
};

// Index counts from 1 and gives 0 for a keyword not found, hence the at - 1. With "Legend_X" at
// the start and skip 1, from = 0 + 8 + 1 = 9, one character past the keyword. A keyword that
// closes the record yields empty text, which still counts as found.
std::optional<std::string> After_Keyword(const std::string& record, std::string_view keyword, std::size_t skip)
{
    const std::size_t at = text::Index(record, keyword);
    if (at == 0) return std::nullopt;
    const std::size_t from = at - 1 + keyword.size() + skip;
    return text::Adjust_Left(from < record.size() ? std::string_view(record).substr(from) : std::string_view{});
}

// TITLE, "Scattering variable:", Legend_X, Legend_Y: the first found fills its field.
bool Label_Keywords(const std::string& record, Diffraction_Pattern_Type& p)
{
    if (auto v = After_Keyword(record, "TITLE", 0)) p.Title = *v;
    else if (auto s = After_Keyword(record, "Scattering variable:", 0)) p.Scattering_Variable = *s;
    else if (auto x = After_Keyword(record, "Legend_X", 1)) p.X_Label = *x;
    else if (auto y = After_Keyword(record, "Legend_Y", 1)) p.Y_Label = *y;
    else return false;
    return true;
}

// The defaults leave the data as read, and they hold for every file without an INTER record, G(r)
// files included.
struct Inter_Values {
    float x_mul = 1.0f, y_mul = 1.0f, step = 0.0f;
    // 0 keeps the positions as read with no constant step, 2 keeps them but declares the step
    // constant, and 1 resamples them at step.
    int mode = 0;
};

// The INTER record: the multipliers of x and y, the interpolation mode and its step after the
// keyword. One that does not give them refuses the file: a default taken in their place would
// scale or space the whole pattern.
bool Read_Inter(const std::string& record, int line, Inter_Values& v)
{
    std::string_view rest;
    // Called for rest, the text after the first word. The caller matches just the letters INTER,
    // so the record's own first word is passed to get past a longer spelling too.
    reading::Is_Keyword(record, reading::First_Word(record), &rest);
    const reading::Item items[] = {{v.x_mul, "x multiplier"},
                                   {v.y_mul, "y multiplier"},
                                   {v.mode, "interpolation mode"},
                                   {v.step, "interpolation step"}};
    if (const std::string refusal = reading::Read_Items(Pattern_Record(rest, line), items, {.comment = "!"}); !refusal.empty()) {
        Refuse_Pattern(" Error in Intensity file, the INTER record does not give the multipliers of x and y, the mode "
                       "and the step!",
                       refusal);
        return false;
    }
    // Written as a negated test so that NaN is caught along with zero and negative values; a
    // multiplier of 0 would flatten the whole column.
    if (!(v.x_mul > 0.0f)) v.x_mul = 1.0f;
    if (!(v.y_mul > 0.0f)) v.y_mul = 1.0f;
    return true;
}

// Names for the refusals, in column order: index c must match v[c] in the data loop.
constexpr std::string_view Point_Names[] = {"x", "intensity", "sigma", "ycalc"};
constexpr std::string_view Gr_Names[] = {"r", "G(r)", "dr", "sigma"};

}  // namespace

// The size of header on entry sets the length of the text given back, so the caller must size the
// string before the call.
void Read_Pattern_XYSigma(int unit, Diffraction_Pattern_Type& p, bool gr, std::string* header)
{
    Clear_Patterns_Error();
    Inter_Values inter;
    p.T_Sample = p.T_Setting = p.Scale = p.Monitor = 0.0f;
    p.Scattering_Variable = "";
    Header_Text head;
    auto give_header = [&] {
        if (header) *header = text::Pad(head.text, header->size());
    };
    // Blanked at the start so that a return before give_header leaves blanks, not the caller's old
    // text.
    if (header) *header = std::string(header->size(), ' ');

    // Records after the last "#L r(A)" record (or all of them), and the header records of G(r).
    std::string record;
    int total = 0, h = 1;
    while (Read_Padded(unit, record, Record_Length)) {
        ++total;
        // The marker restarts the count: in a file of 105 records with the marker in record 5, h
        // becomes 5 and N 100.
        if (text::Index(record, "#L r(A)") != 0) {
            h = total;
            total = 0;
        }
    }
    // A count of records, with blank lines, remarks and any unmarked header included, so it is a
    // ceiling for the points and not their number.
    const int N = total;
    if (N < 1) {
        Set_Patterns_Error(" Error in Intensity/Profile file, Number of points negative or zero!");
        return;
    }
    if (Too_Many_Points(N)) return;
    io::Rewind_Unit(unit);
    int line = 0;

    if (gr) {
        // Reads through the marker record, so the next read gives the first point. A later
        // "title=" replaces an earlier one.
        for (int k = 0; k < h; ++k) {
            if (!Read_Padded(unit, record, Record_Length)) break;
            ++line;
            head.Add(record);
            if (auto t = After_Keyword(record, "title=", 0)) p.Title = *t;
        }
        p.X_Label = "Distance R(Angstroms)";
        p.Y_Label = "G(R)x1000";
        p.Scattering_Variable = "Distance";
    } else {
        if (!Read_Padded(unit, record, Record_Length)) {
            Set_Patterns_Error(" Error reading a profile DATA file of XYSigma format");
            return;
        }
        ++line;
        // Two leading numbers are what tells a first point from a title; XYDATA is tested first
        // and wins.
        const bool headless = record.compare(0, 6, "XYDATA") != 0 && reading::Starts_With_Numbers(record, 2, {.comment = "!#"});
        if (headless) {
            // A file without a header starts with its first point, which is data, not a title.
            io::Backspace_Unit(unit);
            // Steps back with the unit: the data loop reads and counts this record again, and
            // refusals quote line.
            --line;
            p.Title = "";
        } else {
            p.Title = record;
            head.Add(record);
        }
        if (!headless && record.compare(0, 6, "XYDATA") != 0) {
            for (;;) {
                if (!Read_Padded(unit, record, Record_Length)) {
                    Set_Patterns_Error(" Error reading a profile DATA file of XYSigma format");
                    give_header();
                    return;
                }
                ++line;
                // Shifted left so that the remark test on record[0] sees the first character that
                // is not blank.
                record = text::Adjust_Left(record);
                // Added before it is known to be header text; Drop_Last takes it back if it proves
                // to be the first point.
                head.Add(record);
                // Stands before the remark test, so a keyword behind "!" or "#" still fills its
                // field.
                if (Label_Keywords(record, p)) continue;
                if (record[0] == '!' || record[0] == '#') continue;
                if (reading::Starts_With_Numbers(record, 2, {.comment = "!#"})) {
                    io::Backspace_Unit(unit);
                    --line;
                    head.Drop_Last(record);
                    break;
                }
                // Remarks between the title and the points go by; a damaged first point does not.
                if (reading::Line_Of_Values(record, std::string_view::npos, {.comment = "!#"})) {
                    Refuse_Pattern(" Error reading X,Y, Sigma Ycalc in profile DATA file",
                                   reading::First_Word_Refusal(Pattern_Record(record, line), Point_Names, {.comment = "!#"}));
                    give_header();
                    return;
                }
            }
        } else if (!headless) {
            // The block is five records long, not counting those that start with "#". A record
            // with no known keyword still uses up one of the five, and the points are read right
            // after the fifth.
            int keyword_records = 0;
            while (keyword_records < 5) {
                if (!Read_Padded(unit, record, Record_Length)) {
                    Set_Patterns_Error(" Error reading a profile DATA file of XYSigma format");
                    give_header();
                    return;
                }
                ++line;
                head.Add(record);
                if (record[0] == '#') continue;
                ++keyword_records;
                if (Label_Keywords(record, p)) continue;
                if (record.compare(0, 5, "INTER") == 0) {
                    if (!Read_Inter(record, line, inter)) {
                        give_header();
                        return;
                    }
                } else if (record.compare(0, 4, "TEMP") == 0) {
                    // A temperature left out or that does not read is refused, not taken as 0 K.
                    float t = 0.0f;
                    // Columns 5 to 80 of the record, what follows TEMP.
                    const std::string_view after = std::string_view(record).substr(4, 76);
                    const reading::Item item[] = {{t, "temperature"}};
                    if (const std::string refusal = reading::Read_Items(Pattern_Record(after, line), item); !refusal.empty()) {
                        Refuse_Pattern(" Error in Intensity file, the TEMP record does not give the temperature!", refusal);
                        give_header();
                        return;
                    }
                    p.T_Sample = p.T_Setting = t;
                }
            }
        }
        if (inter.mode == 0) p.Constant_Step = false;
        else if (inter.mode == 1 || inter.mode == 2) p.Constant_Step = true;
    }
    give_header();

    // N bounds the storage: j grows at most once for each k, and k stops at N, so no index below
    // passes the end.
    Allocate_Diffraction_Pattern(p, N);
    float sum_var = 0.0f;
    p.Step = 0.0f;
    int j = 0;
    // Every data line holds as many values as the first: a line cut short or holding a lone
    // angle would give its missing values as zeros.
    std::size_t columns = 0;
    int first_line = 0;
    const std::span<const std::string_view> names(gr ? Gr_Names : Point_Names);
    std::vector<reading::Word> words;
    for (int k = 0; k < N && io::Read_Record(unit, record) == 0;) {
        ++line;
        reading::Split(record, {.comment = "!#"}, words);
        if (words.empty()) continue;  // a blank line, or a remark
        ++k;
        const std::size_t values = words.size();
        if (columns == 0) {
            // Held to 4, so a first line of five words gives columns = 4 and is refused itself by
            // the test for extra values.
            columns = std::min<std::size_t>(values, 4);
            first_line = line;
        }
        std::array<float, 4> v{};
        // Runs before the checks on the number of values, so a word that does not read is reported
        // ahead of a wrong count. Columns not given stay 0.
        for (std::size_t c = 0; c < std::min<std::size_t>(values, 4); ++c)
            if (const std::string why = reading::Number_Problem(words[c].text, v[c]); !why.empty()) {
                Refuse_Pattern(" Error reading X,Y, Sigma Ycalc in profile DATA file",
                               reading::Refusal(Pattern_Text().name, line, static_cast<int>(c) + 1, names[c], words[c].text, why));
                return;
            }
        if (values > columns) {
            Refuse_Pattern(" Error in Intensity file, check your instr parameter!",
                           reading::Refusal(Pattern_Text().name, line, static_cast<int>(columns) + 1, "", words[columns].text,
                                            "stands past the " + std::to_string(columns) + " values of the first point (line " +
                                                std::to_string(first_line) + ")"));
            return;
        }
        // At least x and intensity are needed: a first line with one value makes columns 1, yet is
        // refused for its missing word 2.
        if (values < std::max<std::size_t>(columns, 2)) {
            Refuse_Pattern(" Error in Intensity file, check your instr parameter!",
                           reading::Missing_Item_Refusal(Pattern_Record(record, line), static_cast<int>(values) + 1,
                                                         names[values]));
            return;
        }
        // G(r) files carry sigma in the fourth column and their third is passed over; the others
        // have sigma third and ycalc fourth.
        const float x = v[0], y = v[1], s = gr ? v[3] : v[2], c = gr ? 0.0f : v[3];
        // From the eleventh point on, a line such as "0 0 0" ends the data; among the first ten it
        // is stored as a point.
        if (j >= 10 && std::abs(x) < 1.0e-6f && y < 1.0e-6f && s < 1.0e-6f) break;
        const auto i = static_cast<std::size_t>(j++);
        p.X[i] = inter.x_mul * x;
        p.Y[i] = inter.y_mul * y;
        p.Ycalc[i] = inter.y_mul * c;
        // Sigma is scaled like the intensity and then squared: y_mul 2 and s 3 store 36.
        const float var = (inter.y_mul * s) * (inter.y_mul * s);
        // Summed before the floor of 1 is applied, or the later test for a file without sigmas
        // could not succeed.
        sum_var += var;
        p.Sigma[i] = var < 1.0e-6f ? 1.0f : var;
        // Adds up the spacings here; the division by n - 1 below turns the sum into the mean step.
        if (j >= 2) p.Step += p.X[i] - p.X[i - 1];
    }
    const int n = j;
    // The mean spacing and the spline need two points.
    if (n < 2) {
        Set_Patterns_Error(" Error in Intensity/Profile file, fewer than two points were read!");
        return;
    }
    // Taken from the first and last points, not searched for, so they are the true limits only
    // when x ascends.
    p.X_Min = p.X[0];
    p.X_Max = p.X[static_cast<std::size_t>(n - 1)];
    // No usable sigma in the whole file: each variance becomes the size of its intensity,
    // replacing the 1 stored above.
    if (sum_var < 1.0e-6f)
        for (int i = 0; i < n; ++i) p.Sigma[static_cast<std::size_t>(i)] = std::abs(p.Y[static_cast<std::size_t>(i)]);

    if (inter.mode != 0 && inter.mode != 2) {
        if (!(inter.step > 0.0f)) {
            Set_Patterns_Error(" Error in Intensity/Profile file, the INTER record asks for interpolation without a step!");
            return;
        }
        const float d = p.X_Max - p.X_Min;
        // A span of 10 with step 0.5 passes 21.05, for a grid of 21 points with both ends
        // included.
        const int m = Point_Count(d / inter.step + 1.05f, false);
        if (m < 1) {
            Set_Patterns_Error(" Error in Intensity/Profile file, the positions decrease: no interpolation grid!");
            return;
        }
        // The columns hold N values, so a finer grid does not fit. The n points are spread evenly
        // instead: with N = n = 101 and a span of 10, a step of 0.05 would ask for 201 points, and
        // the grid becomes 101 points at 0.1.
        if (m > N) {
            p.Num_Points = n;
            p.Step = d / static_cast<float>(n - 1);
        } else {
            p.Num_Points = m;
            p.Step = inter.step;
        }
        const std::span<const float> x(p.X.data(), static_cast<std::size_t>(n));
        std::vector<float> y2(static_cast<std::size_t>(n)), work(static_cast<std::size_t>(p.Num_Points));
        // Both columns are splined over the positions as read, so X must not change until this
        // loop is done.
        for (std::vector<float>* column : {&p.Y, &p.Sigma}) {
            const std::span<const float> y(column->data(), static_cast<std::size_t>(n));
            mathgen::Spline_Second_Derivatives(x, y, n, Natural_End, Natural_End, y2);
            for (int i = 0; i < p.Num_Points; ++i) {
                float v = 0.0f;
                mathgen::Spline_Interpolate(x, y, y2, n, p.X_Min + static_cast<float>(i) * p.Step, v);
                // A spline can swing below zero between points; a variance may not, while an
                // intensity keeps its sign.
                work[static_cast<std::size_t>(i)] = column == &p.Sigma ? std::abs(v) : v;
            }
            // Copied back only now because y views this same column, which the interpolation reads
            // until its last point.
            std::copy(work.begin(), work.end(), column->begin());
        }
        // The positions follow the intensities onto the grid.
        for (int i = 0; i < p.Num_Points; ++i) p.X[static_cast<std::size_t>(i)] = p.X_Min + static_cast<float>(i) * p.Step;
        // The last grid point, which can fall short of the last position read: a span of 10.2 at
        // step 0.5 ends at X_Min + 10.
        p.X_Max = p.X_Min + static_cast<float>(p.Num_Points - 1) * p.Step;
    } else {
        p.Step = p.Step / static_cast<float>(n - 1);
        p.Num_Points = n;
    }
    Set_Intensity_Range(p);
}

}  // namespace halvane::patterns
