// Files of several patterns: the multi-bank time-of-flight file split at its BANK records.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_file.h"

namespace halvane::patterns {

namespace {

// Goes through the file twice: the first pass counts the BANK records and the records after each
// so that the arrays can be sized, and the second, after a rewind, reads the header and then bank
// after bank. Read_Bank may already have read the next BANK record when it finishes, and at_bank
// passes that on to the loop in Read_Pattern_Banks. One line counter runs through the whole second
// pass, so every record there must be read with Next_Record for refusals to name the right line.
constexpr std::size_t Record_Length = 132;

// One rule for a bank record in every pass: "BANK" after leading blanks.
bool Bank_Record(const std::string& record) { return text::Adjust_Left(record).compare(0, 4, "BANK") == 0; }

// Only the first character that is not blank decides.
bool Comment(const std::string& record)
{
    const std::string a = text::Adjust_Left(record);
    return a[0] == '!' || a[0] == '#';
}

// Reads bank i into p from the records after its BANK record. Returns false on a data record
// that cannot be read (the error is set). at_bank tells whether the last record read was a
// BANK record (the next bank starts right after it).
// The next record, line counting the records read; false at the end of the file.
bool Next_Record(int unit, std::string& record, int& line)
{
    // The count goes up only for a record that was really read, so at the end of the file it still
    // names the last line.
    if (!Read_Padded(unit, record, Record_Length)) return false;
    ++line;
    return true;
}

// True does not mean the bank is usable: one with too few points sets the error, gets Num_Points =
// 0 and still returns true, so that the banks after it are read. False ends the whole file.
bool Read_Bank(int unit, Diffraction_Pattern_Type& p, int records, bool ralf, float fac_y, bool& at_bank, int bank, int& line)
{
    std::string record;
    float sum = 0.0f;
    // k counts the points stored and m the intervals between them, so m is k - 1 once there is a
    // point.
    int m = 0, k = 0;
    p.Step = 0.0f;
    const int capacity = static_cast<int>(p.X.size());
    at_bank = false;
    bool ended = false;
    // The records counted include comments, so they are an upper bound on the points. RALF data
    // may take one record more, which can be the next BANK record.
    for (int r = 0; r < records + (ralf ? 1 : 0); ++r) {
        if (!Next_Record(unit, record, line)) {
            ended = true;
            break;
        }
        if (Bank_Record(record)) {
            at_bank = true;
            break;
        }
        if (ralf && text::Is_Blank(record)) break;
        if (Comment(record)) continue;
        // Keeps the writes below inside the arrays.
        if (k >= capacity) break;
        // A point a line: its position, intensity and standard deviation.
        float x = 0.0f, y = 0.0f, s = 0.0f;
        const reading::Item point[] = {{x, "time of flight"}, {y, "intensity"}, {s, "sigma", reading::Non_Negative_Range}};
        if (const std::string refusal = reading::Read_Items(Pattern_Record(record, line), point); !refusal.empty()) {
            Refuse_Pattern(" Error reading an ISIS profile DATA file, bank " + std::to_string(bank) + ", point " + std::to_string(k + 1),
                           refusal);
            return false;
        }
        // A line such as 0 0 0 marks the end of the bank and gives no point.
        if (std::abs(x) < 0.1f && y < 0.1f && s < 0.1f) break;
        const auto i = static_cast<std::size_t>(k++);
        p.X[i] = x;
        p.Y[i] = fac_y * y;
        // The deviation is scaled like the intensity and then squared: with fac_y = 1000, an
        // intensity of 2 and a deviation of 0.5 become 2000 and variance 250000.
        const float v = (fac_y * s) * (fac_y * s);
        // Adds the variance before a very small one is replaced below, so that sum still shows
        // whether the file gave real deviations.
        sum += v;
        p.Sigma[i] = v < 0.1f ? fac_y : v;
        if (k > 1) {
            p.Step += p.X[i] - p.X[i - 1];
            ++m;
        }
    }
    // The bank read to its count: the record after it is the next BANK record, or none.
    if (!at_bank && !ended) {
        // Reads one record further to see whether the next bank starts there. If it does not, the
        // caller searches on from this point.
        if (Next_Record(unit, record, line)) at_bank = Bank_Record(record);
    }
    if (ralf) {
        // Divides each bin by its width, the distance to the next position, and its variance by
        // the square of that width. The last point has no width and is dropped: four points have
        // three intervals, m falls to 2 and Num_Points becomes 3.
        for (int j = 0; j < m; ++j) {
            const auto u = static_cast<std::size_t>(j);
            const float w = p.X[u + 1] - p.X[u];
            // A width of zero would be divided by just below.
            if (w == 0.0f) {
                Set_Patterns_Error(io::Format("(a,i0,a)", {" Error reading an ISIS profile DATA file: bank ", bank,
                                                           " repeats a position, a RALF bin has no width"}));
                return false;
            }
            p.Y[u] /= w;
            p.Sigma[u] /= w * w;
        }
        --m;
    }
    // The mean step needs two points.
    if (m < 1) {
        Set_Patterns_Error(io::Format("(a,i0,a)", {" Error in Intensity file, bank ", bank,
                                                   ralf ? " holds fewer than three points (RALF data)!"
                                                        : " holds fewer than two points!"}));
        p.Num_Points = 0;
        return true;
    }
    p.Num_Points = m + 1;
    // Step holds the sum of the intervals until now. Without RALF, positions 100, 110 and 130 give
    // 30 / 2 = 15.
    p.Step /= static_cast<float>(m);
    p.X_Min = p.X[0];
    p.X_Max = p.X[static_cast<std::size_t>(p.Num_Points - 1)];
    // Practically no deviation in the whole bank means the file gave none, so each variance
    // becomes the size of its intensity in place of the values set point by point.
    if (sum < 0.1f)
        for (int j = 0; j < p.Num_Points; ++j) p.Sigma[static_cast<std::size_t>(j)] = std::abs(p.Y[static_cast<std::size_t>(j)]);
    Set_Intensity_Range(p);
    return true;
}

}  // namespace

// On entry count is the largest number of banks to accept; once the banks have been counted it
// becomes the number found. It is set to 0 when the header cannot be used.
void Read_Pattern_Banks(int unit, std::span<Diffraction_Pattern_Type> patterns, int& count)
{
    Clear_Patterns_Error();
    float fac_y = 1000.0f;
    bool ralf = false;

    std::vector<int> records;
    int banks = 0;
    std::string record;
    while (Read_Padded(unit, record, Record_Length)) {
        if (Bank_Record(record)) {
            ++banks;
            // Banks beyond count get no entry but are still counted, so the check after the rewind
            // can refuse the file. The same limit below keeps their records from being added to
            // the last accepted bank.
            if (banks <= count) records.push_back(0);
        } else if (banks >= 1 && banks <= count) {
            ++records.back();
        }
    }
    io::Rewind_Unit(unit);
    for (Diffraction_Pattern_Type& p : patterns) {
        p.Constant_Step = false;
        p.T_Sample = p.T_Setting = p.Scale = p.Monitor = 0.0f;
    }
    if (count <= 0 || banks > count || static_cast<std::size_t>(banks) > patterns.size()) {
        Set_Patterns_Error(" Error in Intensity file, wrong number of patterns !");
        return;
    }
    count = banks;
    for (int i = 0; i < count; ++i)
        Allocate_Diffraction_Pattern(patterns[static_cast<std::size_t>(i)], records[static_cast<std::size_t>(i)]);

    bool header_done = false;
    bool first = true;
    int line = 0;
    while (Next_Record(unit, record, line)) {
        if (first) patterns[0].Title = record.substr(0, 120);
        first = false;
        // Index counts from 1 and the keyword has five characters, so at + 4 is the place just
        // after it: found at 3, its value starts at offset 7.
        if (const std::size_t at = text::Index(record, "fac_y"); at != 0) {
            // A scale that does not read would leave every bank at the default one.
            const std::string_view value = std::string_view(record).substr(at + 4);
            float f = fac_y;
            const reading::Item item[] = {{f, "fac_y", reading::Positive_Range}};
            if (const std::string refusal = reading::Read_Items(Pattern_Record(value, line), item); !refusal.empty()) {
                Refuse_Pattern(" Error reading an ISIS profile DATA file", refusal);
                count = 0;
                return;
            }
            fac_y = f;
        }
        if (Bank_Record(record)) {
            // The first BANK record decides this for all banks of the file.
            ralf = text::Index(record, "RALF") != 0;
            header_done = true;
            break;
        }
    }
    if (!header_done) {
        // No BANK record: no pattern to give.
        Set_Patterns_Error(" Error in Intensity file, wrong number of patterns !");
        count = 0;
        return;
    }
    // Remembers an error from the allocation. It is put back after the last bank if no error
    // stands by then.
    const bool allocation_failed = Patterns_Error;
    const auto allocation_message = Patterns_Error_Message;
    bool at_bank = true;
    for (int i = 0; i < count; ++i) {
        Diffraction_Pattern_Type& p = patterns[static_cast<std::size_t>(i)];
        if (i > 0) p.Title = patterns[0].Title;
        if (!at_bank) {
            // Records left after the previous bank's end record lead to the next BANK record.
            bool found = false;
            while (Next_Record(unit, record, line))
                if (Bank_Record(record)) {
                    found = true;
                    break;
                }
            if (!found) break;
        }
        // This bank's own BANK record has been read but nothing follows it. The next one is still
        // unread, so at_bank must be false for the search to find it.
        if (records[static_cast<std::size_t>(i)] == 0) {
            at_bank = false;
            continue;
        }
        if (!Read_Bank(unit, p, records[static_cast<std::size_t>(i)], ralf, fac_y, at_bank, i + 1, line)) return;
    }
    if (allocation_failed && !Patterns_Error) {
        Patterns_Error = true;
        Patterns_Error_Message = allocation_message;
    }
}

// Opens the file, prepares its text for refusals, reads the banks and closes it again. Once
// Begin_Pattern_Text has succeeded there is no early return, so the closing and End_Pattern_Text
// at the end are always reached.
void Read_Multiple_Pattern_File(std::string_view file_name, std::span<Diffraction_Pattern_Type> patterns, int& count,
                                std::optional<std::string_view> mode)
{
    Clear_Patterns_Error();
    const std::string name(text::Trimmed(file_name));
    const int unit = Open_Data_File(name, " Error opening the file ");
    // Unit 0 means the file did not open, and there is nothing to close.
    if (unit == 0) return;
    if (!Begin_Pattern_Text(name)) {
        io::Close_Unit(unit);
        count = 0;
        return;
    }
    std::string file, path;
    Split_File_Name(name, file, path);
    for (Diffraction_Pattern_Type& p : patterns) {
        p.File_Name = file;
        p.File_Path = path;
    }
    if (mode) {
        // Compared in capitals, so isis works as well as ISIS; the instrument text keeps the
        // spelling of the caller.
        const std::string kind = strings::U_Case(text::Trimmed(*mode));
        if (kind == "ISIS") {
            Read_Pattern_Banks(unit, patterns, count);
            // Every pattern of the span gets these labels, also those beyond the banks found and
            // also after a failed read.
            for (Diffraction_Pattern_Type& p : patterns) {
                p.Diffraction_Kind = "neutrons_tof";
                p.Scattering_Variable = "TOF";
                p.X_Label = "TOF (micro-seconds)";
                p.Y_Label = "Intensity (arb. units)";
                p.Instrument_Text = " 14  - " + std::string(*mode);
            }
        } else if (kind != "XYSIGMA" && kind != "GSAS") {
            Set_Patterns_Error("Invalid Mode");
        }
    }
    if (io::Close_Unit(unit) != 0) Set_Patterns_Error(" Problems closing data file");
    End_Pattern_Text();
}

}  // namespace halvane::patterns
