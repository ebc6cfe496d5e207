// Numbers and texts of the pair-distribution program's text module.
#include "pairdist/number_texts.h"

#include <cmath>
#include <limits>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "pairdist/text_utilities.h"

namespace bremtok::pairdist {

namespace text = halvane::text;
namespace io = halvane::io;

namespace {

// The two parentheses count too, which leaves 78 characters for the descriptors.
constexpr std::size_t Max_Format_Length = 80;
constexpr std::size_t Value_Text_Length = 32;

// Steps 1 to 3 of every member: the status, and with 0 the value read.
int Read_Number(std::string_view t, double& x)
{
    const std::size_t n = text::Len_Trim(t);
    // The whole text is searched, not only its first field, so "2E5 A" is refused as "2E" is. A
    // blank text has n = 0 and finds no E, so t[n - 1] is never reached.
    if (t.substr(0, n).find_first_of("Ee") != std::string_view::npos && !Is_Digit(t[n - 1]))
        return Value_Exponent_Without_Digit;
    // A null value ("," "/" "3*") leaves the item as it was with status 0: no number was read.
    // The first read leaves NaN there; only when NaN comes back does a second read tell a null
    // (0 left) from a NaN written in the text.
    double a = std::numeric_limits<double>::quiet_NaN();
    if (const int s = io::Read_List_Internal(t, {a}); s != 0) return s;
    if (std::isnan(a)) {
        double b = 0.0;
        // The status is not looked at, since the same text has just been read with status 0.
        io::Read_List_Internal(t, {b});
        if (!std::isnan(b)) return io::Iostat_End;
    }
    x = a;
    return 0;
}

// The bounds are tested on the unrounded number, before llround, whose result is unspecified for a
// value that does not fit. Halves then go away from zero: 2.5 gives 3 and -2.5 gives -3.
template <class Int>
void Read_Integer(std::string_view t, Int& value, int& status, bool (*in_range)(double))
{
    double x = 0;
    status = Read_Number(t, x);
    if (status != 0) return;
    if (std::isnan(x) || !in_range(x)) {
        status = Value_Out_Of_Range;
        return;
    }
    value = static_cast<Int>(std::llround(x));
}

int Format_Item(const io::Out_Item& item, std::string& out, std::string_view descriptors)
{
    const std::string format = "(" + std::string(text::Trimmed(descriptors)) + ")";
    // This status stands when the format is too long and the engine is not called.
    int s = io::Iostat_Bad_Format;
    if (format.size() <= Max_Format_Length) s = io::Write_Internal(out, format, {item});
    if (s != 0) {
        // The size of out is the record length the engine writes into, so the text is blanked and
        // not cleared.
        out.assign(out.size(), ' ');
        return s;
    }
    out = text::Adjust_Left(out);
    return 0;
}

int Write_Line(int unit, std::string_view name, const io::Out_Item& item, std::string_view descriptors)
{
    // This length is also the limit of the record: descriptors that need more than 32 characters
    // end in a status and no line.
    std::string value(Value_Text_Length, ' ');
    if (const int s = Format_Item(item, value, descriptors); s != 0) return s;
    // With "f10.4", 0.5 is written as 0.5000 and shortened to 0.5. Asterisks hold no point and
    // pass unchanged.
    Strip_Trailing_Zeros(value);
    return io::Write_Formatted(unit, "(4a)", {" ", text::Trimmed(name), " = ", text::Trimmed(value)});
}

}  // namespace

void Text_To_Value_DP(std::string_view text, double& value, int& status)
{
    double x = 0;
    status = Read_Number(text, x);
    if (status == 0) value = x;
}

void Text_To_Value_SP(std::string_view text, float& value, int& status)
{
    double x = 0;
    status = Read_Number(text, x);
    if (status != 0) return;
    // The test precedes the cast because converting a double beyond the float range is undefined.
    // A NaN compares false here and is passed on with status 0.
    if (std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max())) {
        status = Value_Out_Of_Range;
        return;
    }
    value = static_cast<float>(x);
}

void Text_To_Value_I8(std::string_view text, std::int64_t& value, int& status)
{
    // The bound is 2^63, exact as a double, and the comparison is strict: the text
    // 9223372036854775807 becomes 2^63 when read as a double and is refused.
    Read_Integer(text, value, status, [](double x) { return std::fabs(x) < 9223372036854775808.0; });
}

void Text_To_Value_I4(std::string_view text, std::int32_t& value, int& status)
{
    // Being symmetric, the bound refuses -2147483648 as well, and 2147483647.4 although it would
    // round into range.
    Read_Integer(text, value, status, [](double x) { return std::fabs(x) <= 2147483647.0; });
}

int Format_Value_DP(double value, std::string& text, std::string_view descriptors) { return Format_Item(value, text, descriptors); }
int Format_Value_SP(float value, std::string& text, std::string_view descriptors) { return Format_Item(value, text, descriptors); }
int Format_Value_I8(std::int64_t value, std::string& text, std::string_view descriptors)
{
    // std::int64_t is long on some platforms and long long on others; the cast hands Out_Item the
    // same type on both.
    return Format_Item(static_cast<long long>(value), text, descriptors);
}
int Format_Value_I4(std::int32_t value, std::string& text, std::string_view descriptors) { return Format_Item(value, text, descriptors); }

int Write_Value_Line_DP(int unit, std::string_view name, double value, std::string_view descriptors)
{
    return Write_Line(unit, name, value, descriptors);
}
int Write_Value_Line_SP(int unit, std::string_view name, float value, std::string_view descriptors)
{
    return Write_Line(unit, name, value, descriptors);
}
int Write_Value_Line_I8(int unit, std::string_view name, std::int64_t value, std::string_view descriptors)
{
    return Write_Line(unit, name, static_cast<long long>(value), descriptors);
}
int Write_Value_Line_I4(int unit, std::string_view name, std::int32_t value, std::string_view descriptors)
{
    return Write_Line(unit, name, value, descriptors);
}

void Strip_Trailing_Zeros(std::string& text)
{
    // The exponent part is kept whole: a cut of it would change the value.
    std::string_view body = text;
    std::string_view exponent;
    if (const std::size_t e = body.find_first_of("eE"); e != std::string_view::npos) {
        exponent = text::Trimmed(body.substr(e));
        body = body.substr(0, e);
    }
    std::string out(text::Trimmed(body));
    // Without a point the zeros are digits of the number: 100 must not become 1. With one, the
    // loop below stops at the point at the latest, so 12.500E-03 gives 12.5E-03.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.push_back('0');
    }
    out.append(exponent);
    // body and exponent are views into text, so it may be overwritten only after their last use.
    text::Assign(text, out);
}

void Read_Data_Line(int unit, std::string& line, int& status)
{
    // Each record is worked on apart from line, whose size is the width for every pass; the caller
    // must therefore set that length beforehand.
    std::string record;
    for (;;) {
        status = io::Read_Record(unit, record);
        if (status != 0) return;
        // The width is applied before the left shift, so it counts from the record's first column,
        // leading blanks included.
        std::string l = text::Adjust_Left(text::Pad(record, line.size()));
        if (!l.empty() && l[0] == '!') continue;
        if (const std::size_t bang = l.find('!'); bang != std::string::npos) l = text::Pad(l.substr(0, bang), line.size());
        if (text::Is_Blank(l)) continue;
        line = std::move(l);
        return;
    }
}

}  // namespace bremtok::pairdist
