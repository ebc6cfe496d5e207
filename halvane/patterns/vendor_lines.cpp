// The line scanning of the vendor formats shared by both families of readers.
#include "halvane/patterns/vendor_lines.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"

namespace halvane::patterns {

// The marker must start the line and be in capitals; an indented one gives None. The order of the
// tests does not matter, because none of the four prefixes begins another.
Uxd_Marker Uxd_Data_Marker(std::string_view line)
{
    if (line.starts_with("_COUNTS")) return Uxd_Marker::Counts;
    if (line.starts_with("_CPS")) return Uxd_Marker::Cps;
    if (line.starts_with("_2THETACOUNTS")) return Uxd_Marker::Theta_Counts;
    if (line.starts_with("_2THETACPS")) return Uxd_Marker::Theta_Cps;
    return Uxd_Marker::None;
}

// The order of the list is the priority: "1,5;2,5" gives ';', since a comma may stand within a
// field when a tab or semicolon is also there. A blank is the answer when none of the three
// occurs.
char Uxd_Separator(std::string_view line)
{
    for (const char c : {'\t', ';', ','})
        if (line.find(c) != std::string_view::npos) return c;
    return ' ';
}

// Blanks and tabs separate words and runs of them count once, while each ';' or ',' closes a field
// even if it is empty: "1;;2" gives "1", "" and "2", but "1;2;" gives just two words. The words
// are views into line, which must outlive them.
std::vector<std::string_view> Data_Words(std::string_view line)
{
    constexpr std::string_view blanks = " \t";
    std::vector<std::string_view> words;
    std::size_t at = 0;
    for (;;) {
        const std::size_t cut = std::min(line.find_first_of(";,", at), line.size());
        const std::string_view piece = line.substr(at, cut - at);
        const std::size_t before = words.size();
        for (std::size_t w = piece.find_first_not_of(blanks); w != std::string_view::npos;
             w = piece.find_first_not_of(blanks, w)) {
            const std::size_t end = std::min(piece.find_first_of(blanks, w), piece.size());
            words.push_back(piece.substr(w, end - w));
            w = end;
        }
        if (cut == line.size()) break;
        if (words.size() == before) words.push_back(piece.substr(0, 0));  // nothing before this ";" or ","
        at = cut + 1;
    }
    return words;
}

Row_Read Row_Values(std::string_view line, std::span<const int> decimals, std::vector<float>& values, Bad_Word* bad)
{
    // With no ranges given, each word is tested against a default Range.
    return Row_Values(line, decimals, {}, values, bad);
}

// Stops at the first word that does not read, with the values before it left in values. bad may be
// null.
Row_Read Row_Values(std::string_view line, std::span<const int> decimals, std::span<const reading::Range> ranges,
                    std::vector<float>& values, Bad_Word* bad)
{
    values.clear();
    const std::vector<std::string_view> words = Data_Words(line);
    for (std::size_t k = 0; k < words.size(); ++k) {
        // The last entry serves all further words: decimals {4, 3} reads three words with 4, 3 and
        // 3. The ranges work the same way.
        const int d = decimals.empty() ? 0 : decimals[std::min(k, decimals.size() - 1)];
        const reading::Range range = ranges.empty() ? reading::Range{} : ranges[std::min(k, ranges.size() - 1)];
        float v = 0.0f;
        std::string why = reading::Field_Problem(words[k], d, v, range);
        if (!why.empty()) {
            // finite is true for a word that is a number without a usable finite value. The test
            // compares the exact wording of Field_Problem, so a changed message there would turn
            // these cases into Not_A_Number.
            const bool finite = why == "is not a finite number" || why == "is past the range of a real";
            if (bad) *bad = {k, words[k], words[k].empty() ? "is no value: nothing stands between its separators" : std::move(why)};
            return finite ? Row_Read::Not_Finite : Row_Read::Not_A_Number;
        }
        values.push_back(v);
    }
    return Row_Read::Numbers;
}

// Tries free words first and falls back to fixed columns when a word fails or fewer than due
// counts follow the angle, as happens when wide numbers touch. If the columns do not fit either,
// the outcome of the first attempt is returned.
Row_Read Jcp_Row(std::string_view line, std::size_t due, int angle_decimals, std::vector<float>& values, Bad_Word* bad,
                 const reading::Range& angle_range)
{
    const int decimals[] = {angle_decimals, 3};
    const reading::Range ranges[] = {angle_range, {}};
    const Row_Read read = Row_Values(line, decimals, ranges, values, bad);
    if (read == Row_Read::Not_Finite || (read == Row_Read::Numbers && values.size() >= 1 + due)) return read;
    const std::string_view t = text::Trimmed(line);
    // An angle of 9 characters, a blank and n counts of 11 make 10 + 11n characters: a length of
    // 32 means 2 counts, which start at offsets 10 and 21. A tab would upset this column count.
    if (t.find('\t') != std::string_view::npos || t.size() < 10 || (t.size() - 10) % 11 != 0) return read;
    const std::size_t counts = (t.size() - 10) / 11;
    if (counts < due || counts > 5) return read;
    // The file's own columns, (f9.d,1x,5f11.3).
    std::vector<float> fixed(1 + counts, 0.0f);
    for (std::size_t k = 0; k <= counts; ++k) {
        const std::string_view field = k == 0 ? t.substr(0, 9) : t.substr(10 + 11 * (k - 1), 11);
        if (std::string why = reading::Field_Problem(field, k == 0 ? angle_decimals : 3, fixed[k], k == 0 ? angle_range : reading::Range{});
            !why.empty()) {
            if (why != "is not a finite number" && why != "is past the range of a real") return read;
            if (bad) *bad = {k, text::Trimmed(field), std::move(why)};
            return Row_Read::Not_Finite;
        }
    }
    // Copied after the last field has read, so a failed fallback leaves the values of the free
    // reading in place.
    values = fixed;
    return Row_Read::Numbers;
}

// Counts a word at its first character. A tab does not separate here, unlike in Data_Words, so a
// line with two words joined by a tab counts as one.
std::size_t Count_Blank_Words(std::string_view line)
{
    std::size_t words = 0;
    for (std::size_t c = 0; c < line.size(); ++c)
        if (line[c] != ' ' && (c == 0 || line[c - 1] == ' ')) ++words;
    return words;
}

// column counts from 1 and must not be 0, which would wrap in column - 1. With two_before the last
// two characters are dropped: "KEY=12.5/>" from column 5 gives "12.5". A column past the end gives
// an empty view.
std::string_view Key_Value_Text(std::string_view line, std::size_t column, bool two_before)
{
    const std::string_view t = text::Trimmed(line);
    if (column > t.size()) return {};
    std::size_t end = t.size();
    if (two_before) end = end >= 2 ? end - 2 : 0;
    if (end < column - 1) return {};
    return t.substr(column - 1, end - (column - 1));
}

// Counts lines, so two tags on one line add 1. The unit is rewound after either way out of the
// loop, and reading starts again from its beginning.
std::size_t Count_Xrdml_Scans(int unit)
{
    std::size_t scans = 0;
    std::string line;
    while (io::Read_Record(unit, line) == 0) {
        if (line.find("</xrdMeasurement>") != std::string::npos) break;
        if (line.find(Xrdml_Scan_Tag) != std::string::npos) ++scans;
    }
    io::Rewind_Unit(unit);
    return scans;
}

// close is sought after the first tag, so an earlier one is ignored: "]x[5]" with "[" and "]"
// gives "5". On false, value is left untouched.
bool Text_Between(std::string_view line, std::string_view tag, std::string_view close, std::string_view& value)
{
    const std::size_t at = line.find(tag);
    if (at == std::string_view::npos) return false;
    const std::size_t from = at + tag.size();
    const std::size_t to = line.find(close, from);
    if (to == std::string_view::npos) return false;
    value = line.substr(from, to - from);
    return true;
}

}  // namespace halvane::patterns
