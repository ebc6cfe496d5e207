// Fuzz target: coefficient, expression, triple and setting texts read into numbers and
// matrices, and fractions written back. Input: the text on the first line, a setting code
// (three symbols and a separator, absent when the line is empty) on the second, the symbols
// of the expressions on the third ("abc" when shorter than three); the first four bytes are
// also a float for the fraction writers.
//
// Damage table: none, coefficient and setting texts inside structure files and fields: their readers' tables reach them
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fractions.h"

namespace strings = halvane::strings;
using halvane::mathgen::Matrix;

namespace {

// Symbols whose written forms read back unambiguously: three distinct letters.
bool Plain_Symbols(std::string_view s)
{
    if (s.size() < 3) return false;
    for (std::size_t k = 0; k < 3; ++k)
        if (!std::isalpha(static_cast<unsigned char>(s[k]))) return false;
    return s[0] != s[1] && s[0] != s[2] && s[1] != s[2];
}

// Every element within the fields the setting writer has room for.
bool Writable(const Matrix<float>& m)
{
    for (float x : m.data)
        if (!(std::fabs(x) < 99.0f)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const auto lines = bremtok_fuzz::Lines(input);
    const std::string_view text = bremtok_fuzz::Line(lines, 0);
    const std::string_view code_line = bremtok_fuzz::Line(lines, 1);
    const std::optional<std::string_view> code = code_line.empty() ? std::nullopt : std::optional(code_line);
    const std::string_view given = bremtok_fuzz::Line(lines, 2);
    const std::string_view symbols = given.size() >= 3 ? given : std::string_view("abc");

    float value = 0.0f;
    strings::Read_Coefficient(text, value);

    std::array<float, 3> coefficients{};
    strings::Get_Linear_Coefficients(text, coefficients, symbols);

    Matrix<float> m;
    strings::Get_Matrix_From_Triple(text, m, symbols);
    bremtok_fuzz::Check(m.rows == 3 && m.cols == 3, "Get_Matrix_From_Triple gave no 3 x 3 matrix");
    if (!strings::String_Error && Plain_Symbols(symbols) && Writable(m)) {
        // What the reader took, written as a setting text, reads back as the same matrix.
        std::string written(200, ' ');
        strings::Get_Setting_Text(m, written, symbols);
        Matrix<float> again;
        strings::Get_Matrix_From_Triple(written, again, symbols);
        bremtok_fuzz::Check(!strings::String_Error, "a written setting text does not read back");
        for (std::size_t k = 0; k < 9; ++k)
            bremtok_fuzz::Check(std::fabs(again.data[k] - m.data[k]) <= 1.0e-4f, "a written setting text reads back otherwise");
    }

    Matrix<float> setting;
    std::array<float, 3> origin{};
    strings::Get_Setting_Transformation(text, setting, origin, code);

    const float x = bremtok_fuzz::Bytes_Float(input, 0);
    for (const std::size_t length : {std::size_t{3}, std::size_t{12}}) {
        std::string t(length, '?');
        strings::Get_Fraction_Text(x, t);
        bremtok_fuzz::Check(t.size() == length, "Get_Fraction_Text changed the length");
        strings::Get_Fraction_Text_Denom9(x, t);
        bremtok_fuzz::Check(t.size() == length, "Get_Fraction_Text_Denom9 changed the length");
    }
    if (std::fabs(x) < 99.0f) {
        // A fraction text reads back as its value, to the four decimals it may show.
        std::string t(12, ' ');
        strings::Get_Fraction_Text(x, t);
        float back = 0.0f;
        strings::Clear_String_Error();
        strings::Read_Coefficient(t, back);
        bremtok_fuzz::Check(!strings::String_Error && std::fabs(back - x) <= 1.0e-4f, "a fraction text reads back otherwise");
    }
    const std::array<float, 3> v = {x, bremtok_fuzz::Bytes_Float(input, 4), bremtok_fuzz::Bytes_Float(input, 8)};
    std::string vt(40, ' ');
    strings::Get_Vector_Text_Denom24(v, vt);
    strings::Get_Vector_Text_Denom9(v, vt);
    bremtok_fuzz::Check(vt.size() == 40, "a vector text changed its length");
    return 0;
}
