// Filling, freeing and the code search of the X-ray form-factor table.
#include "halvane/crystal/xray_form_factors.h"

#include <algorithm>
#include <string>

#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/table_loader.h"
#include "halvane/crystal/scattering_table_data.h"

namespace halvane::scattering {

// Fills the shared table of X-ray coefficients from the built-in rows and turns species symbols
// into its 1-based row numbers, 0 meaning no match. The table must be filled before a search,
// since an empty one matches nothing. Find_Xray_Species_Row tries the symbol as a code, then a
// code rebuilt from the element and Species_Charge, then the bare element.
static_assert(data::Xray_Coeff_Rows.size() == Num_Xray_Coeff_Rows);

void Set_Xray_Form_Factor_Table()
{
    tables::Load_In_Place(Xray_Coeff_Table, data::Xray_Coeff_Rows, [](const data::Xray_Coeff_Data& d, Xray_Coeff_Type& e) {
        e.Code = d.code;
        e.Z = d.z;
        e.a = d.a;
        e.b = d.b;
        e.c = d.c;
    });
}

void Free_Xray_Form_Factor_Table() { tables::Free_Table(Xray_Coeff_Table); }

std::size_t Find_Xray_Coeff_Row(std::string_view code)
{
    // Padding makes the comparison cover the whole code: "fe" becomes "fe" and two blanks, which
    // cannot match "fe+3".
    const std::string key = text::Pad(code, 4);
    for (std::size_t i = 0; i < Xray_Coeff_Table.size(); ++i)
        if (Xray_Coeff_Table[i].Code.str() == key) return i + 1;
    return 0;
}

namespace {

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::size_t Letters(std::string_view s)
{
    std::size_t p = 0;
    while (p < s.size() && Letter(s[p])) ++p;
    return p;
}

}  // namespace

int Species_Charge(std::string_view symbol)
{
    const std::size_t p = Letters(symbol);
    const std::string_view rest = text::Trimmed(symbol.substr(p));
    if (p == 0 || rest.empty()) return 0;
    // A charge has one or two digits.
    const auto digits = [](std::string_view d) {
        return !d.empty() && d.size() <= 2 && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto value = [](std::string_view d) {
        // A sign without digits counts as one charge, so "Cl-" gives -1.
        int n = 1;
        if (!d.empty()) reading::Number_Problem(d, n);
        return n;
    };
    const char last = rest.back(), first = rest.front();
    if ((last == '+' || last == '-') && (rest.size() == 1 || digits(rest.substr(0, rest.size() - 1))))
        return (last == '+' ? 1 : -1) * value(rest.substr(0, rest.size() - 1));
    if ((first == '+' || first == '-') && digits(rest.substr(1))) return (first == '+' ? 1 : -1) * value(rest.substr(1));
    return 0;
}

Xray_Species_Row Find_Xray_Species_Row(std::string_view symbol)
{
    const std::string s = strings::L_Case(text::Trimmed(symbol));
    // Comes before the two-letter limit below, which would reject "siv".
    if (const std::size_t row = Find_Xray_Coeff_Row(s); row > 0) return {row, false};
    const std::size_t p = Letters(s);
    // The table's elements have one or two letters; a charge follows them or nothing does.
    if (p == 0 || p > 2) return {};
    const std::string element = s.substr(0, p);
    const int q = Species_Charge(s);
    if (q == 0 && s.size() > p) return {};
    // Codes hold one charge digit; "fe+12" would be cut to "fe+1" and find the wrong ion, so
    // larger charges go to the neutral atom.
    if (q != 0 && q > -10 && q < 10) {
        const std::string code = element + (q > 0 ? "+" : "-") + std::to_string(q > 0 ? q : -q);
        if (const std::size_t row = Find_Xray_Coeff_Row(code); row > 0) return {row, false};
    }
    // A bare element in the table was already found by the first search, so a row found here
    // belongs to a symbol with a charge.
    const std::size_t row = Find_Xray_Coeff_Row(element);
    return {row, row > 0};
}

}  // namespace halvane::scattering
