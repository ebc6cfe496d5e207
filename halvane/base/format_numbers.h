// Number-to-field and field-to-number conversions shared by the formatted and list-directed engines.
//
// Digits are the exact decimal value of the binary number, rounded once; exact halves go away
// from zero unless the nearest-even mode (RN) is asked for. NaN, infinity and -0 are written as
// gfortran writes them: "NaN", "Inf"/"Infinity" right-justified, a minus sign whenever the sign
// bit is set (so -0.0 and values that round to zero keep their "-").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halvane::io::detail {

enum class Rounding : std::uint8_t { Compatible, Nearest_Even };
enum class Sign_Mode : std::uint8_t { Processor, Plus, Suppress };

// How one real field is to be written.
struct Real_Edit {
    char kind = 'F';   // F, E, D, S (ES), N (EN), G
    int w = 0;         // field width; 0 means the minimal width (F0.d, E0.d, G0)
    int d = 0;
    int e = -1;        // exponent digits, -1 when not given
    int scale = 0;     // kP
    Sign_Mode sign = Sign_Mode::Processor;
    Rounding round = Rounding::Compatible;
    bool single = false;  // the item is a REAL(4): G bounds are computed in float as gfortran does
};

// Appends the field for x to out. Returns false (and appends w asterisks) when it does not fit.
bool Put_Real(std::string& out, double x, const Real_Edit& edit);

// The Fw.d field (kP scale) formed through the exact decimal digits of x alone, for every w, d
// and scale: Put_Real writes the common fields by a shorter route, which must give the same
// characters (the tests hold the two side by side).
bool Put_F_Exact(std::string& out, double x, int w, int d, int scale, Sign_Mode sign, Rounding rm);

// Iw.m (m < 0: not given); w = 0 is the minimal width.
bool Put_Integer(std::string& out, std::int64_t v, int w, int m, Sign_Mode sign);

// True when Gw.d writes x in its E form.
bool G_Is_E_Form(double x, int d, bool single);

// The value list-directed output writes for a real, without the leading separator blank.
void Put_List_Real(std::string& out, double x, bool single, Rounding round);

// Reads a numeric field's text (blank handling already applied by the caller: blanks removed or
// turned into zeros). The value is correctly rounded to the target precision.
// d: digits implied after the point when the text has none; scale: kP, applied when no exponent.
// Returns 0 or Iostat_Bad_Value.
int Parse_Real(std::string_view text, int d, int scale, bool single, double& value);
int Parse_Integer(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& value);

}  // namespace halvane::io::detail
