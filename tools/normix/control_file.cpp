// Normix's control file: keywords as each line's first word (five-letter ones also in a longer
// form), their values after it, the later of two lines winning, and the TWIN block handed to
// the twin-law reader. Every value goes through the reading layer with its field's range.
#include "tools/normix/control_file.h"

#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "tools/normix/wavelength.h"

namespace bremtok::normix {

namespace {

namespace text = halvane::text;
namespace reading = halvane::reading;

// The first six characters are skipped whatever they hold, and the rest is kept whole, inner
// blanks included. A line of six characters or fewer gives an empty string, which is not refused
// here.
std::string After_Column_6(const std::string& line)
{
    return line.size() > 6 ? std::string(text::Trimmed(text::Adjust_Left(line.substr(6)))) : std::string();
}

constexpr reading::Range Hundred = Element_Range;
constexpr reading::Range Cell_Length = Cell_Length_Range;
constexpr reading::Range Cell_Angle = Cell_Angle_Range;

// Declared ahead because Read_Control_Lines calls it before its definition in the second unnamed
// namespace below.
bool Read_Lines(std::string_view file, std::span<const std::string> lines, Normix_Settings& s, std::string& message);

}  // namespace

// Only the word is upper-cased, so the keyword has to be passed in capitals. The length is tested
// first, then five letters are compared: "domains" matches DOMAI, "doma" does not.
bool Is_Control_Keyword(std::string_view word, std::string_view keyword)
{
    if (keyword.size() == 4) return word.size() == 4 && halvane::strings::U_Case(word) == keyword;
    return word.size() >= 5 && halvane::strings::U_Case(word.substr(0, 5)) == keyword;
}

// On false the message is set and the settings keep whatever was read before the refused line, so
// a caller should not go on with them.
bool Read_Control_Lines(std::span<const std::string> lines, Normix_Settings& s, std::string& message,
                        std::string_view file_name)
{
    return Read_Lines(file_name, lines, s, message);
}

namespace {

bool Read_Lines(std::string_view file, std::span<const std::string> lines, Normix_Settings& s, std::string& message)
{
    // The positional lines are indexed directly below, and lines.back() at the end relies on this
    // test too.
    if (lines.size() < 3) {
        message = " => The control file needs three lines: title, input file and output code";
        if (lines.empty()) message += file.empty() ? std::string(": the file is empty") : ": the file " + std::string(file) + " is empty";
        else message += ": " + reading::Where(file, static_cast<int>(lines.size())) + " is its last";
        return false;
    }
    s.input_file = After_Column_6(lines[1]);
    s.output_code = After_Column_6(lines[2]);
    // These two defaults are set at each reading. Other fields and the "given" flags stay as the
    // caller passed them when their keyword is absent, so settings used for a second file carry
    // over the first one's values.
    s.hkl_type = 1;
    s.warn_frac = 0.25f;
    // The loop header has no increment because k is handed on to the TWIN reader as its position
    // in the lines.
    for (std::size_t k = 3; k < lines.size();) {
        const std::string_view word = reading::First_Word(lines[k]);
        std::string_view rest;
        reading::Is_Keyword(lines[k], word, &rest);
        const reading::Record values{file, static_cast<int>(k) + 1, rest};
        // Advancing before the blank and comment test keeps the continue below from looping on the
        // same line. From here on the current line is lines[k - 1].
        ++k;
        // Blank lines and those starting with '!' are skipped. A word that matches no branch below
        // is passed over as well, without a message.
        if (word.empty() || word[0] == '!') continue;
        const auto is = [&](std::string_view key) { return Is_Control_Keyword(word, key); };
        // The program's own words first, then which value and why.
        const auto read = [&](std::string_view what, std::initializer_list<reading::Item> items) {
            const std::string refusal = reading::Read_Items(values, items);
            if (refusal.empty()) return true;
            message = std::string(what) + ": " + refusal;
            return false;
        };
        const auto keyword_values = [&](std::string_view key) {
            return " => Error reading the values of the keyword " + std::string(key);
        };
        if (is("KVEC")) {
            auto& v = s.kvec;
            if (!read(" => Error reading the propagation vector", {{v[0], "kx", Hundred}, {v[1], "ky", Hundred}, {v[2], "kz", Hundred}}))
                return false;
            // The flag is set after all three components were accepted, so a refused line does not
            // count as a given vector.
            s.kvec_given = true;
        } else if (is("TRANS")) {
            // The nine words fill the matrix row by row: the first three are T11, T12 and T13.
            auto& t = s.trans;
            if (!read(keyword_values("TRANS"), {{t[0][0], "T11", Hundred}, {t[0][1], "T12", Hundred}, {t[0][2], "T13", Hundred},
                                                {t[1][0], "T21", Hundred}, {t[1][1], "T22", Hundred}, {t[1][2], "T23", Hundred},
                                                {t[2][0], "T31", Hundred}, {t[2][1], "T32", Hundred}, {t[2][2], "T33", Hundred}}))
                return false;
            s.trans_given = true;
        } else if (is("SCALE")) {
            if (!read(keyword_values("SCALE"), {{s.scale, "scale factor", Scale_Range}})) return false;
            s.scale_given = true;
        } else if (is("STATI")) {
            s.stati = true;
        } else if (is("SPGR")) {
            // The whole rest of the line is the symbol: one cut to its 20 characters would be another.
            const std::string symbol(text::Trimmed(rest));
            // An empty answer means the symbol is acceptable; otherwise the text is the reason and
            // becomes the message.
            if (std::string why = reading::Name_Problem(values, "space-group symbol", symbol, 20); !why.empty()) {
                message = " => " + why;
                return false;
            }
            s.spg_symbol = symbol;
        } else if (is("EPSIL")) {
            if (!read(keyword_values("EPSIL"), {{s.eps, "epsilon of integer/real comparisons", Epsilon_Range}}))
                return false;
            s.eps_given = true;
        } else if (is("NFRDL")) {
            // The keyword can only switch Friedel's law off; no line of the file switches it on
            // again.
            s.friedel = false;
        } else if (is("CELL")) {
            // The values go into temporaries, so s.cell is not touched until all six numbers are
            // within range.
            halvane::math3d::Vec3_SP a{}, b{};
            if (!read(keyword_values("CELL"), {{a[0], "a", Cell_Length}, {a[1], "b", Cell_Length}, {a[2], "c", Cell_Length},
                                               {b[0], "alpha", Cell_Angle}, {b[1], "beta", Cell_Angle}, {b[2], "gamma", Cell_Angle}}))
                return false;
            halvane::cells::Set_Crystal_Cell(a, b, s.cell);
            // Angles within range one by one may still close no cell, such as 30, 30 and 120
            // degrees, so the outcome of the whole set is tested separately.
            if (halvane::cells::Cell_Error) {
                message = " =>" + std::string(text::Trimmed(halvane::cells::Cell_Error_Message.value)) + ": " +
                          reading::Where(file, values.line) + ": " + std::string(text::Trimmed(lines[k - 1]));
                return false;
            }
            s.cell_given = true;
        } else if (is("WAVE")) {
            if (!read(keyword_values("WAVE"), {{s.wavelength, "wavelength", Wavelength_Range}}))
                return false;
            s.wave_given = true;
        } else if (is("HKL_T")) {
            if (!read(keyword_values("HKL_T"), {{s.hkl_type, "layout of the reflection file", Layout_Range}})) return false;
        } else if (is("WARN")) {
            if (!read(keyword_values("WARN"), {{s.warn_frac, "warning fraction", Warning_Range}})) return false;
        } else if (is("POWDE")) {
            s.powder = true;
        } else if (is("DOMAI")) {
            s.domains = true;
        } else if (is("TWIN")) {
            // A fresh law drops what an earlier TWIN block left, so two blocks do not mix.
            s.twin_law = Twin_Law{};
            // k already stands on the line after the TWIN word, where the block's own commands
            // begin.
            if (!Read_Twin_Law(lines, k, s.twin_law, message, file)) return false;
            s.twin = true;
        }
    }
    // This is the last line of the file as it stands, be it a comment or blank, padded to the
    // fixed length.
    s.last_control_line = text::Pad(lines.back(), Line_Length);
    // The angle test needs the wavelength known where the TWIN block stands.
    if (s.twin && s.twin_law.ub_given) {
        // Tested after the loop, so the WAVE line may stand before or after the TWIN block.
        if (!s.wave_given) {
            message = reading::Naming_File(Ub_Needs_Wavelength, file);
            return false;
        }
        // Copied last, so the final WAVE line counts and the reset of the law at a TWIN line
        // cannot wipe the value.
        s.twin_law.lambda = s.wavelength;
    }
    return true;
}

}  // namespace

}  // namespace bremtok::normix
