// One bank of a GSAS powder-data file: the BANK record and the STD, ESD and ALT data blocks.
#include <algorithm>
#include <array>
#include <cmath>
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

// Finds a BANK record among the first seven records, steps from one BANK record to the next until
// the wanted number comes up, and lets that record's fields decide how the data after it are read.
// Bank_Values carries those fields from the parser to Read_Pattern_GSAS, which allocates the
// pattern before it reads a point. Whether the file gives deviations or counters, Sigma ends up
// holding variances. A failing step sets the pattern error and returns, so the pattern may be left
// partly filled.
constexpr std::size_t Record_Length = 80;
constexpr std::string_view Data_Words = " Error in Intensity file, check your instr parameter!";

// Fields missing from the record keep these defaults, and fields tells how many were there. A
// record that stops before its ninth field is of type STD.
struct Bank_Values {
    int bank = 0, nchan = 0, nrec = 0;
    std::string bintyp, type = "STD";
    std::array<float, 4> coef{};
    int fields = 0;
};

// The names of the BANK record's fields, in order.
constexpr std::array<std::string_view, 9> Bank_Field_Names = {"BANK",   "NCHAN",  "NREC",   "BINTYP", "BCOEF1",
                                                              "BCOEF2", "BCOEF3", "BCOEF4", "TYPE"};
constexpr std::string_view Gsas_Words = " => Error in the input GSAS-file: a number of the BANK record cannot be read!";

// Field k (from 0) of the BANK record as a number of its range: false with the refusal set.
template <typename T>
bool Field_Number(std::string_view record, int line, const std::vector<Bank_Field>& f, std::size_t k, T& v,
                  const reading::Range& range = {})
{
    // A missing field is refused by its place and name: k = 2 in a record of two fields is
    // reported as item 3, NREC.
    if (k >= f.size()) {
        Refuse_Pattern(Gsas_Words, reading::Missing_Item_Refusal(Pattern_Record(record, line), static_cast<int>(k) + 1,
                                                                 Bank_Field_Names[k]));
        return false;
    }
    const std::string_view word = Bank_Field_Text(record, f[k]);
    // An empty answer means the word was read into v; any other text is the reason the refusal
    // gives.
    if (const std::string why = reading::Number_Problem(word, v, range); !why.empty()) {
        Refuse_Pattern(Gsas_Words, reading::Refusal(Pattern_Text().name, line, static_cast<int>(k) + 1, Bank_Field_Names[k], word, why));
        return false;
    }
    return true;
}

// The values of the BANK record: false with the refusal set when a number of it does not read.
bool Read_Bank_Values(std::string_view record, int line, Bank_Values& b)
{
    const std::vector<Bank_Field> f = Split_Bank_Fields(record);
    b.fields = static_cast<int>(f.size());
    // NCHAN must be there, while each later field is looked at only when the record reaches it. A
    // numeric field that is there but does not read still refuses the record.
    if (!Field_Number(record, line, f, 1, b.nchan, Point_Count_Range)) return false;
    if (f.size() > 2 && !Field_Number(record, line, f, 2, b.nrec)) return false;
    if (f.size() > 3) b.bintyp = std::string(Bank_Field_Text(record, f[3]).substr(0, 8));
    // Fields 4 to 7 go to coef[0] to coef[3]; a record of six fields sets the first two and leaves
    // the others at zero.
    for (std::size_t k = 4; k < std::min<std::size_t>(f.size(), 8); ++k)
        if (!Field_Number(record, line, f, k, b.coef[k - 4])) return false;
    b.type = f.size() > 8 ? std::string(Bank_Field_Text(record, f[8]).substr(0, 8)) : std::string("STD");
    return true;
}

// Needs Num_Points set and X allocated. Each position is computed from X_Min rather than by adding
// Step again and again, so rounding errors do not pile up. With divisor 100, coefficients 500 and
// 5 and 201 points, the start is 5, the step 0.05 and the end 15.
void Constant_Range(Diffraction_Pattern_Type& p, const Bank_Values& b, float divisor)
{
    p.X_Min = b.coef[0] / divisor;
    p.Step = b.coef[1] / divisor;
    p.X_Max = p.X_Min + p.Step * static_cast<float>(p.Num_Points - 1);
    for (int i = 0; i < p.Num_Points; ++i) p.X[static_cast<std::size_t>(i)] = p.X_Min + static_cast<float>(i) * p.Step;
}

}  // namespace

// The presence of mode changes the scale of the STD and ESD coefficients and the layout of STD
// data; its text after the third character picks the bank.
void Read_Pattern_GSAS(int unit, Diffraction_Pattern_Type& p, std::optional<std::string_view> mode)
{
    Clear_Patterns_Error();
    p.T_Sample = p.T_Setting = p.Scale = p.Monitor = 0.0f;
    int wanted = 1;
    const float divisor = mode ? 1.0f : 100.0f;
    // A 2 after the third character asks for bank 2. Text there that is no number leaves bank 1,
    // since k is copied only after a good read.
    if (mode && text::Len_Trim(*mode) > 3) {
        int k = 1;
        if (reading::Number_Problem(mode->substr(3), k).empty()) wanted = k;
    }

    std::string record;
    bool found = false;
    Pattern_Lines in{unit};
    // A reference, so that refusals name the record in has just read.
    int& line = in.line;
    for (int k = 0; k < 7 && in.Next(record); ++k) {
        // Short records are padded and longer ones keep their full length, so no field at the end
        // is cut off.
        record.resize(std::max(record.size(), Record_Length), ' ');
        // The first record becomes the title whatever it holds, even when it is itself the BANK
        // record.
        if (k == 0) p.Title = record;
        if (record.compare(0, 4, "BANK") == 0) {
            found = true;
            break;
        }
    }
    if (!found) {
        Set_Patterns_Error(" => Error in the input GSAS-file: BANK not found!");
        return;
    }
    // Each BANK record is read whole before its number is compared: one left out would shift
    // the fields after it into the bank number.
    Bank_Values b;
    for (;;) {
        // Starts afresh for each BANK record: a short record sets only some members, and the rest
        // would otherwise keep the values of the bank before.
        b = Bank_Values{};
        const std::vector<Bank_Field> f = Split_Bank_Fields(record);
        if (!Field_Number(record, line, f, 0, b.bank) || !Read_Bank_Values(record, line, b)) return;
        if (b.bank == wanted) break;
        found = false;
        // The data of an unwanted bank are passed over unread. The search only goes forward, so a
        // wanted bank that is not there is noticed at the end of the file.
        while (in.Next(record)) {
            record.resize(std::max(record.size(), Record_Length), ' ');
            if (record.compare(0, 4, "BANK") == 0) {
                found = true;
                break;
            }
        }
        if (!found) {
            Refuse_Pattern(io::Format("(a,i2,a)", {" Error in Intensity file, BANK number: ", wanted, " not found!"}),
                           reading::Where(Pattern_Text().name, line) + ": the file ends with no BANK record of bank " +
                               std::to_string(wanted));
            return;
        }
    }
    p.Num_Points = b.nchan;
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(" Error in Intensity file, check your instr parameter!");
        return;
    }
    if (Too_Many_Points(p.Num_Points)) return;
    const std::string type(text::Trimmed(b.type));
    const bool needs_coefficients = type == "STD" || type == "ESD" || type == "ALT";
    // BINTYP and two coefficients make six fields. A record of four is refused for item 5, BCOEF1.
    // NCHAN has been read by now, so fields is at least 2 and the name index stays in its table.
    if (needs_coefficients && (b.fields < 6)) {
        Refuse_Pattern(" => Error in the input GSAS-file: the BANK record lacks BINTYP or a coefficient!",
                       reading::Missing_Item_Refusal(Pattern_Record(record, line), b.fields + 1,
                                                     Bank_Field_Names[static_cast<std::size_t>(b.fields)]));
        return;
    }
    Allocate_Diffraction_Pattern(p);
    const auto npts = static_cast<std::size_t>(p.Num_Points);
    const bool const_bins = text::Equal(b.bintyp, "CONST");

    if (type == "STD" || type == "ESD") {
        p.Constant_Step = true;
        if (!const_bins) {
            Set_Patterns_Error(" => Only BINTYP=CONST is allowed for ESD data");
            return;
        }
        Constant_Range(p, b, divisor);
        // Points counts from 1 and the arrays from 0.
        const auto at = [](int i) { return static_cast<std::size_t>(i - 1); };
        if (type == "ESD") {
            if (!in.Points(Data_Words, p.Num_Points, 5, Esd_Pairs, [&](int i, std::size_t k) {
                    return k == 0 ? io::In_Item(p.Y[at(i)]) : io::In_Item(p.Sigma[at(i)]);
                }))
                return;
            // The file gives deviations for ESD data, and squaring makes them variances.
            for (float& s : p.Sigma) s = s * s;
        } else {
            // Plain values come without counters, so a counter of 1 makes each variance equal to
            // the size of its count.
            std::vector<int> counters(npts, 1);
            if (mode) {
                if (!in.Points(Data_Words, p.Num_Points, 10, Ten_Values, [&](int i, std::size_t) { return io::In_Item(p.Y[at(i)]); }))
                    return;
            } else {
                std::fill(counters.begin(), counters.end(), 0);
                if (!in.Points(Data_Words, p.Num_Points, 10, Counter_Pairs, [&](int i, std::size_t k) {
                        return k == 0 ? io::In_Item(counters[at(i)]) : io::In_Item(p.Y[at(i)]);
                    }))
                    return;
            }
            // A count of 400 from 4 counters gets variance 100. A counter of 0 is taken as 1,
            // which avoids a division by zero.
            for (std::size_t i = 0; i < npts; ++i)
                p.Sigma[i] = std::abs(p.Y[i]) / static_cast<float>(std::max(counters[i], 1));
        }
    } else if (type == "ALT") {
        const bool ralf = text::Equal(b.bintyp, "RALF");
        if (!ralf && !const_bins) {
            Set_Patterns_Error(" =>  Only BINTYP=RALF or CONST is allowed for ALT data");
            Set_Intensity_Range(p);
            return;
        }
        // A RALF bin needs the position after it for its width, so a single channel would leave no
        // bin.
        if (ralf && p.Num_Points < 2) {
            Set_Patterns_Error(" => Error in the input GSAS-file: a RALF bank needs at least two channels!");
            return;
        }
        if (!in.Points(Data_Words, p.Num_Points, 4, Alt_Triples, [&](int i, std::size_t k) {
                const auto at = static_cast<std::size_t>(i - 1);
                return k == 0 ? io::In_Item(p.X[at]) : k == 1 ? io::In_Item(p.Y[at]) : io::In_Item(p.Sigma[at]);
            }))
            return;
        // Positions are scaled by 1/32, so 32000 becomes 1000. This comes before the bin widths
        // are taken, which must be in the scaled unit.
        for (float& x : p.X) x *= 0.03125f;
        if (ralf) {
            p.Constant_Step = false;
            // Turns bin contents into densities per 1000 units of position. With positions 1000
            // and 1010, an intensity of 5 becomes 500, and a deviation of 0.1 becomes 10 and then
            // variance 100.
            for (std::size_t i = 0; i + 1 < npts; ++i) {
                const float d = p.X[i + 1] - p.X[i];
                // Written as a negation so that a NaN width is refused too. The channel named is
                // the second of the two: i = 0 reports channel 2.
                if (!(d > 0.0f)) {
                    Set_Patterns_Error(io::Format("(a,i0,a)", {" => Error in the input GSAS-file: the RALF positions do not increase at channel ",
                                                               static_cast<int>(i + 2), "!"}));
                    return;
                }
                p.Y[i] = p.Y[i] * 1000.0f / d;
                const float s = p.Sigma[i] * 1000.0f / d;
                p.Sigma[i] = s * s;
            }
            // The last channel only closes the bin before it and gives no point of its own.
            p.Num_Points -= 1;
            p.X_Min = b.coef[0] * 0.03125f;
            p.Step = b.coef[1] * 0.03125f;
        } else {
            p.Constant_Step = true;
            for (float& s : p.Sigma) s = s * s;
            p.X_Min = b.coef[0];
            p.Step = b.coef[1];
        }
        // Taken after the RALF count has dropped by one, so it is the start of the last bin kept.
        p.X_Max = p.X[static_cast<std::size_t>(p.Num_Points - 1)];
    } else {
        Set_Patterns_Error(" => Error in the input GSAS-file: only the data types STD, ESD and ALT can be read, not " +
                           type);
        return;
    }
    Set_Intensity_Range(p);
}

}  // namespace halvane::patterns
