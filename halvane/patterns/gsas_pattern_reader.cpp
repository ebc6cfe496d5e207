// One bank of a GSAS powder-data file: the BANK record and the STD, ESD and ALT data blocks.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"

namespace halvane::patterns {

namespace {

constexpr std::size_t Record_Length = 80;

struct Bank_Values {
    int bank = 0, nchan = 0, nrec = 0;
    std::string bintyp, type = "STD";
    std::array<float, 4> coef{};
    int fields = 0;
};

template <typename T>
bool Field_Number(std::string_view record, const std::vector<Bank_Field>& f, std::size_t k, T& v)
{
    if (k >= f.size() || io::Read_List_Internal(Bank_Field_Text(record, f[k]), {v}) != 0) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(v);
    return true;
}

// The names of the BANK record's fields, in order.
constexpr std::array<std::string_view, 8> Bank_Field_Names = {"BANK", "NCHAN", "NREC", "BINTYP", "BCOEF1", "BCOEF2", "BCOEF3", "BCOEF4"};

// False, with the index of the field that does not read, when a number of the record does not.
bool Read_Bank_Values(std::string_view record, Bank_Values& b, std::size_t& bad)
{
    const std::vector<Bank_Field> f = Split_Bank_Fields(record);
    b.fields = static_cast<int>(f.size());
    bad = 1;
    if (!Field_Number(record, f, 1, b.nchan)) return false;
    bad = 2;
    if (f.size() > 2 && !Field_Number(record, f, 2, b.nrec)) return false;
    if (f.size() > 3) b.bintyp = std::string(Bank_Field_Text(record, f[3]).substr(0, 8));
    for (std::size_t k = 4; k < std::min<std::size_t>(f.size(), 8); ++k) {
        bad = k;
        if (!Field_Number(record, f, k, b.coef[k - 4])) return false;
    }
    b.type = f.size() > 8 ? std::string(Bank_Field_Text(record, f[8]).substr(0, 8)) : std::string("STD");
    return true;
}

// Point i (from 1) as read: its count and deviation, and its position when the file gives it.
bool Finite_Point(const Diffraction_Pattern_Type& p, int i, bool with_x)
{
    const auto k = static_cast<std::size_t>(i - 1);
    return std::isfinite(p.Y[k]) && std::isfinite(p.Sigma[k]) && (!with_x || std::isfinite(p.X[k]));
}

void Constant_Range(Diffraction_Pattern_Type& p, const Bank_Values& b, float divisor)
{
    p.X_Min = b.coef[0] / divisor;
    p.Step = b.coef[1] / divisor;
    p.X_Max = p.X_Min + p.Step * static_cast<float>(p.Num_Points - 1);
    for (int i = 0; i < p.Num_Points; ++i) p.X[static_cast<std::size_t>(i)] = p.X_Min + static_cast<float>(i) * p.Step;
}

}  // namespace

void Read_Pattern_GSAS(int unit, Diffraction_Pattern_Type& p, std::optional<std::string_view> mode)
{
    Clear_Patterns_Error();
    p.T_Sample = p.T_Setting = p.Scale = p.Monitor = 0.0f;
    int wanted = 1;
    const float divisor = mode ? 1.0f : 100.0f;
    if (mode && text::Len_Trim(*mode) > 3) {
        int k = 1;
        if (io::Read_List_Internal(mode->substr(3), {k}) == 0) wanted = k;
    }

    std::string record;
    bool found = false;
    int line = 0;
    for (int k = 0; k < 7 && Read_Padded(unit, record, Record_Length); ++k) {
        ++line;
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
    Bank_Values b;
    for (;;) {
        const std::vector<Bank_Field> f = Split_Bank_Fields(record);
        if (!Field_Number(record, f, 0, b.bank)) {
            Set_Patterns_Error(" => Error in the input GSAS-file: the BANK record gives no bank number!");
            return;
        }
        if (b.bank == wanted) break;
        found = false;
        while (Read_Padded(unit, record, Record_Length)) {
            ++line;
            if (record.compare(0, 4, "BANK") == 0) {
                found = true;
                break;
            }
        }
        if (!found) {
            Set_Patterns_Error(io::Format("(a,i2,a)", {" Error in Intensity file, BANK number: ", wanted, " not found!"}));
            return;
        }
    }
    if (std::size_t bad = 0; !Read_Bank_Values(record, b, bad)) {
        const std::vector<Bank_Field> f = Split_Bank_Fields(record);
        const std::string written = bad < f.size() ? std::string(Bank_Field_Text(record, f[bad])) : std::string();
        Set_Patterns_Error(" => Error in the input GSAS-file: a number of the BANK record cannot be read! (line " +
                           std::to_string(line) + ", " + std::string(Bank_Field_Names[bad]) + " \"" + written + "\")");
        return;
    }
    p.Num_Points = b.nchan;
    if (p.Num_Points <= 0) {
        Set_Patterns_Error(" Error in Intensity file, check your instr parameter!");
        return;
    }
    if (Too_Many_Points(p.Num_Points)) return;
    const std::string type(text::Trimmed(b.type));
    const bool needs_coefficients = type == "STD" || type == "ESD" || type == "ALT";
    if (needs_coefficients && (b.fields < 6)) {
        Set_Patterns_Error(" => Error in the input GSAS-file: the BANK record lacks BINTYP or a coefficient!");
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
        if (type == "ESD") {
            if (!Read_Checked_Points(
                    unit, line + 1, p.Num_Points, 5, Ten_Values_Layout, 16,
                    [&](int i, std::vector<io::In_Item>& l) {
                        l.emplace_back(p.Y[static_cast<std::size_t>(i - 1)]);
                        l.emplace_back(p.Sigma[static_cast<std::size_t>(i - 1)]);
                    },
                    [&](int i) { return Finite_Point(p, i, false); }))
                return;
            for (float& s : p.Sigma) s = s * s;
        } else {
            std::vector<int> counters(npts, 1);
            if (mode) {
                if (!Read_Checked_Points(
                        unit, line + 1, p.Num_Points, 10, Ten_Values_Layout, 8,
                        [&](int i, std::vector<io::In_Item>& l) { l.emplace_back(p.Y[static_cast<std::size_t>(i - 1)]); },
                        [&](int i) { return Finite_Point(p, i, false); }))
                    return;
            } else {
                std::fill(counters.begin(), counters.end(), 0);
                if (!Read_Checked_Points(
                        unit, line + 1, p.Num_Points, 10, Counter_Pairs_Layout, 8,
                        [&](int i, std::vector<io::In_Item>& l) {
                            l.emplace_back(counters[static_cast<std::size_t>(i - 1)]);
                            l.emplace_back(p.Y[static_cast<std::size_t>(i - 1)]);
                        },
                        [&](int i) { return Finite_Point(p, i, false); }))
                    return;
            }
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
        if (ralf && p.Num_Points < 2) {
            Set_Patterns_Error(" => Error in the input GSAS-file: a RALF bank needs at least two channels!");
            return;
        }
        if (!Read_Checked_Points(
                unit, line + 1, p.Num_Points, 4, Alt_Triples_Layout, 20,
                [&](int i, std::vector<io::In_Item>& l) {
                    const auto k = static_cast<std::size_t>(i - 1);
                    l.emplace_back(p.X[k]);
                    l.emplace_back(p.Y[k]);
                    l.emplace_back(p.Sigma[k]);
                },
                [&](int i) { return Finite_Point(p, i, true); }))
            return;
        for (float& x : p.X) x *= 0.03125f;
        if (ralf) {
            p.Constant_Step = false;
            for (std::size_t i = 0; i + 1 < npts; ++i) {
                const float d = p.X[i + 1] - p.X[i];
                if (!(d > 0.0f)) {
                    Set_Patterns_Error(io::Format("(a,i0,a)", {" => Error in the input GSAS-file: the RALF positions do not increase at channel ",
                                                               static_cast<int>(i + 2), "!"}));
                    return;
                }
                p.Y[i] = p.Y[i] * 1000.0f / d;
                const float s = p.Sigma[i] * 1000.0f / d;
                p.Sigma[i] = s * s;
            }
            p.Num_Points -= 1;
            p.X_Min = b.coef[0] * 0.03125f;
            p.Step = b.coef[1] * 0.03125f;
        } else {
            p.Constant_Step = true;
            for (float& s : p.Sigma) s = s * s;
            p.X_Min = b.coef[0];
            p.Step = b.coef[1];
        }
        p.X_Max = p.X[static_cast<std::size_t>(p.Num_Points - 1)];
    } else {
        Set_Patterns_Error(" => Error in the input GSAS-file: only the data types STD, ESD and ALT can be read, not " +
                           type);
        return;
    }
    Set_Intensity_Range(p);
}

}  // namespace halvane::patterns
