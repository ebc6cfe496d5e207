// Normix's control file: five-character keywords, values from column 6 (TRANS from column 7),
// the later of two lines winning, and the TWIN block handed to the twin-law reader.
#include "tools/normix/control_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "tools/normix/wavelength.h"

namespace bremtok::normix {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;

std::string After_Column_6(const std::string& line)
{
    return line.size() > 6 ? std::string(text::Trimmed(text::Adjust_Left(line.substr(6)))) : std::string();
}

// Why values read are none the keyword may take ("" when all may be): NaN, Inf and 1e308 (read
// as Inf) never; each keyword's range beside.
std::string Shortest(float v)
{
    std::array<char, 32> c{};
    return std::string(c.data(), std::to_chars(c.data(), c.data() + c.size(), v).ptr);
}

std::string Out_Of_Range(std::span<const float> values, float low, bool low_open, float high, const char* what)
{
    for (float v : values) {
        if (!std::isfinite(v)) return std::string(what) + " is not a finite number";
        if (v < low || (low_open && v == low) || v > high)
            return std::string(what) + " must be " + (low_open ? "above " : "at least ") + Shortest(low) + " and at most " +
                   Shortest(high);
    }
    return {};
}

// The cell's own check judges the angles once they are numbers.
std::string Not_Finite(std::span<const float> values, const char* what)
{
    for (float v : values)
        if (!std::isfinite(v)) return std::string(what) + " is not a finite number";
    return {};
}

bool Read_Lines(std::span<const std::string> lines, Normix_Settings& s, std::string& message, std::size_t& at);

}  // namespace

int Read_Control_Records(int unit, std::vector<std::string>& lines, bool& cut)
{
    std::string rec;
    int status = 0;
    while ((status = io::Read_Record(unit, rec)) == 0) lines.push_back(rec);
    cut = io::Ends_Cut(lines, io::Last_Record_Unended(unit));
    return status;
}

bool Read_Control_Lines(std::span<const std::string> lines, Normix_Settings& s, std::string& message,
                        std::string_view file_name)
{
    std::size_t at = 0;
    if (Read_Lines(lines, s, message, at)) return true;
    // The line that failed, and the file, beside what the reader says of it.
    const std::string file = file_name.empty() ? std::string() : " " + std::string(file_name);
    constexpr std::string_view Of_File = " of the control file:";
    if (message.rfind(" => Line ", 0) == 0) {
        if (const std::size_t p = message.find(Of_File); p != std::string::npos) message.insert(p + Of_File.size() - 1, file);
    } else if (at < lines.size()) {
        message += " (line " + std::to_string(at + 1) + " of the control file" + file + ")";
    }
    return false;
}

namespace {

bool Read_Lines(std::span<const std::string> lines, Normix_Settings& s, std::string& message, std::size_t& at)
{
    if (lines.size() < 3) {
        message = " => The control file needs three lines: title, input file and output code";
        return false;
    }
    s.input_file = After_Column_6(lines[1]);
    s.output_code = After_Column_6(lines[2]);
    s.hkl_type = 1;
    s.warn_frac = 0.25f;
    std::size_t wave_line = 0;
    for (std::size_t k = 3; k < lines.size();) {
        at = k;
        const std::string line = text::Adjust_Left(text::Pad(lines[k], Line_Length));
        ++k;
        if (line[0] == '!') continue;
        const std::string key = halvane::strings::U_Case(line.substr(0, 5));
        const std::string_view values = std::string_view(line).substr(5);
        const auto bad = [&] {
            message = " => Error reading the values of the keyword " + std::string(text::Trimmed(key)) + ": " +
                      std::string(text::Trimmed(line));
            return false;
        };
        // A value read that the keyword cannot take: the line, the keyword and its values as written.
        const auto refuse = [&](const std::string& why) {
            if (why.empty()) return true;
            message = " => Line " + std::to_string(at + 1) + " of the control file: " + std::string(text::Trimmed(line)) +
                      ": " + why;
            return false;
        };
        if (key == "KVEC ") {
            if (io::Read_List_Internal(values, {s.kvec[0], s.kvec[1], s.kvec[2]}) != 0) {
                message = " => Error reading the propagation vector";
                return false;
            }
            if (!refuse(Out_Of_Range(s.kvec, -100.0f, false, 100.0f, "each component of the propagation vector"))) return false;
            s.kvec_given = true;
        } else if (key == "TRANS") {
            auto& t = s.trans;
            if (io::Read_List_Internal(std::string_view(line).substr(6),
                                       {t[0][0], t[0][1], t[0][2], t[1][0], t[1][1], t[1][2], t[2][0], t[2][1], t[2][2]}) != 0)
                return bad();
            for (const auto& row : t)
                if (!refuse(Out_Of_Range(row, -100.0f, false, 100.0f, "each element of the transformation matrix"))) return false;
            s.trans_given = true;
        } else if (key == "SCALE") {
            if (io::Read_List_Internal(values, {s.scale}) != 0) return bad();
            if (!refuse(Out_Of_Range({&s.scale, 1}, -1.0e6f, false, 1.0e6f, "the scale factor"))) return false;
            s.scale_given = true;
        } else if (key == "STATI") {
            s.stati = true;
        } else if (key == "SPGR ") {
            s.spg_symbol = std::string(text::Trimmed(text::Adjust_Left(values))).substr(0, 20);
        } else if (key == "EPSIL") {
            if (io::Read_List_Internal(values, {s.eps}) != 0) return bad();
            // From 0.5 every real would count as an integer.
            if (!refuse(Out_Of_Range({&s.eps, 1}, 0.0f, true, 0.49f, "the epsilon of integer/real comparisons"))) return false;
            s.eps_given = true;
        } else if (key == "NFRDL") {
            s.friedel = false;
        } else if (key == "CELL ") {
            halvane::math3d::Vec3_SP a{}, b{};
            if (io::Read_List_Internal(values, {a[0], a[1], a[2], b[0], b[1], b[2]}) != 0) return bad();
            if (!refuse(Out_Of_Range(a, 0.0f, true, 1.0e4f, "each cell length (A)")) ||
                !refuse(Not_Finite(b, "each cell angle")))
                return false;
            halvane::cells::Set_Crystal_Cell(a, b, s.cell);
            if (halvane::cells::Cell_Error) {
                message = " =>" + std::string(text::Trimmed(halvane::cells::Cell_Error_Message.value)) + ": " +
                          std::string(text::Trimmed(line));
                return false;
            }
            s.cell_given = true;
        } else if (key == "WAVE ") {
            if (io::Read_List_Internal(values, {s.wavelength}) != 0) return bad();
            wave_line = at;
            s.wave_given = true;
        } else if (key == "HKL_T") {
            if (io::Read_List_Internal(values, {s.hkl_type}) != 0) return bad();
            if (s.hkl_type < 0 || s.hkl_type > 9) return refuse("the layout of the reflection file must be 0 to 9");
        } else if (key == "WARN ") {
            if (io::Read_List_Internal(values, {s.warn_frac}) != 0) return bad();
            if (!refuse(Out_Of_Range({&s.warn_frac, 1}, 0.0f, false, 1.0e6f, "the warning fraction"))) return false;
        } else if (key == "POWDE") {
            s.powder = true;
        } else if (key == "DOMAI") {
            s.domains = true;
        } else if (key == "TWIN ") {
            s.twin_law = Twin_Law{};
            if (!Read_Twin_Law(lines, k, s.twin_law, message)) {
                at = k;
                return false;
            }
            s.twin = true;
        }
    }
    s.last_control_line = text::Pad(lines.back(), Line_Length);
    at = wave_line;
    if (s.twin && s.twin_law.ub_given) {
        // The angle test needs the wavelength wherever WAVE stands in the file.
        if (!s.wave_given || !(s.wavelength > 0.0f)) {
            at = s.wave_given ? wave_line : lines.size();
            message = Ub_Needs_Wavelength;
            return false;
        }
        s.twin_law.lambda = s.wavelength;
    }
    if (s.wave_given) {
        const std::string why = Wavelength_Fault(s.wavelength);
        if (!why.empty()) {
            message = " => Line " + std::to_string(wave_line + 1) + " of the control file: " +
                      std::string(text::Trimmed(text::Adjust_Left(lines[wave_line]))) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace

}  // namespace bremtok::normix
