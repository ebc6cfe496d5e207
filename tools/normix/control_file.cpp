// Normix's control file: five-character keywords, values from column 6 (TRANS from column 7),
// the later of two lines winning, and the TWIN block handed to the twin-law reader.
#include "tools/normix/control_file.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"

namespace bremtok::normix {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;

std::string After_Column_6(const std::string& line)
{
    return line.size() > 6 ? std::string(text::Trimmed(text::Adjust_Left(line.substr(6)))) : std::string();
}

}  // namespace

bool Read_Control_Lines(std::span<const std::string> lines, Normix_Settings& s, std::string& message)
{
    if (lines.size() < 3) {
        message = " => The control file needs three lines: title, input file and output code";
        return false;
    }
    s.input_file = After_Column_6(lines[1]);
    s.output_code = After_Column_6(lines[2]);
    s.hkl_type = 1;
    s.warn_frac = 0.25f;
    for (std::size_t k = 3; k < lines.size();) {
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
        if (key == "KVEC ") {
            if (io::Read_List_Internal(values, {s.kvec[0], s.kvec[1], s.kvec[2]}) != 0) {
                message = " => Error reading the propagation vector";
                return false;
            }
            s.kvec_given = true;
        } else if (key == "TRANS") {
            auto& t = s.trans;
            if (io::Read_List_Internal(std::string_view(line).substr(6),
                                       {t[0][0], t[0][1], t[0][2], t[1][0], t[1][1], t[1][2], t[2][0], t[2][1], t[2][2]}) != 0)
                return bad();
            s.trans_given = true;
        } else if (key == "SCALE") {
            if (io::Read_List_Internal(values, {s.scale}) != 0) return bad();
            s.scale_given = true;
        } else if (key == "STATI") {
            s.stati = true;
        } else if (key == "SPGR ") {
            s.spg_symbol = std::string(text::Trimmed(text::Adjust_Left(values))).substr(0, 20);
        } else if (key == "EPSIL") {
            if (io::Read_List_Internal(values, {s.eps}) != 0) return bad();
            s.eps_given = true;
        } else if (key == "NFRDL") {
            s.friedel = false;
        } else if (key == "CELL ") {
            halvane::math3d::Vec3_SP a{}, b{};
            if (io::Read_List_Internal(values, {a[0], a[1], a[2], b[0], b[1], b[2]}) != 0) return bad();
            halvane::cells::Set_Crystal_Cell(a, b, s.cell);
            if (halvane::cells::Cell_Error) {
                message = " =>" + std::string(text::Trimmed(halvane::cells::Cell_Error_Message.value)) + ": " +
                          std::string(text::Trimmed(line));
                return false;
            }
            s.cell_given = true;
        } else if (key == "WAVE ") {
            if (io::Read_List_Internal(values, {s.wavelength}) != 0) return bad();
            s.wave_given = true;
        } else if (key == "HKL_T") {
            if (io::Read_List_Internal(values, {s.hkl_type}) != 0) return bad();
        } else if (key == "WARN ") {
            if (io::Read_List_Internal(values, {s.warn_frac}) != 0) return bad();
        } else if (key == "POWDE") {
            s.powder = true;
        } else if (key == "DOMAI") {
            s.domains = true;
        } else if (key == "TWIN ") {
            s.twin_law = Twin_Law{};
            if (!Read_Twin_Law(lines, k, s.twin_law, message)) return false;
            s.twin = true;
        }
    }
    s.last_control_line = text::Pad(lines.back(), Line_Length);
    if (s.twin && s.twin_law.ub_given) {
        // The angle test needs the wavelength wherever WAVE stands in the file.
        if (!s.wave_given || !(s.wavelength > 0.0f)) {
            message = " => TWIN_ubm needs a positive wavelength: give WAVE in the control file";
            return false;
        }
        s.twin_law.lambda = s.wavelength;
    }
    return true;
}

}  // namespace bremtok::normix
