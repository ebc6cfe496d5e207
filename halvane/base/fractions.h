// Fractions, vectors and changes of setting as text (1/2, (0,1/2,1/4), a+b,-a,c;0,0,1/2) and back.
//
// Reals are single precision. Whether a real is an integer or a given fraction is decided
// within mathgen::Math_Eps (Is_Integer, Is_Zero_R), so the texts follow its current value.
// Matrices are mathgen::Matrix (row, column), stored column by column: row i of a setting
// matrix holds the coefficients of the three symbols in the i-th expression. Inputs are read
// through mathgen::Matrix_View, which takes a Matrix or a nested std::array [row][col]; only
// the leading 3 x 3 block is used. Output matrices are made 3 x 3. Symbols are the first three
// characters of a text ("abc", "xyz"). Failures set the string error pair.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/base/string_error.h"
#include "halvane/base/tolerance.h"

namespace halvane::strings {

// x as a signed integer (+2, -1, 0), a signed reduced fraction with numerator and denominator
// up to 24 (+1/2, -3/4), or a signed real with four decimals (+0.1234); packed, then cut or
// padded to the size of text. Values beyond their fields show as asterisks (+***).
void Get_Fraction_Text(float x, std::string& text);

// The same with numerator and denominator up to 9 and reals with three decimals (+0.417).
void Get_Fraction_Text_Denom9(float x, std::string& text);

// "(1/2,0,-1/4)" for the first three elements of v; fewer than three set the error pair.
void Get_Vector_Text_Denom24(std::span<const float> v, std::string& text);
void Get_Vector_Text_Denom9(std::span<const float> v, std::string& text);

// The rows of m as linear expressions in the symbols joined by commas: "a+b,-a,c",
// "a/2-b/2,a/2+b/2,c"; a zero matrix gives ",,".
void Get_Setting_Text(mathgen::Matrix_View<float> m, std::string& text, std::string_view symbols);

// The value of one coefficient text: blank or "+" gives 1, "-" gives -1, "3/2" gives 1.5.
// A text that does not read as a number, or a fraction with a zero denominator, gives 0
// and sets the error pair.
void Read_Coefficient(std::string_view text, float& value);

// The coefficient of each symbol in an expression such as "2a-b/2" (2, -0.5, 0) into the
// first three elements of coefficients; a term without a symbol (a constant) is ignored.
// A symbol claimed twice, a term that does not read, or more than three signs set the error
// pair.
void Get_Linear_Coefficients(std::string_view expression, std::span<float> coefficients,
                             std::string_view symbols);

// Row i of m = coefficients of the i-th of three comma-separated expressions; an empty
// expression gives a zero row. Clears the error pair on entry.
void Get_Matrix_From_Triple(std::string_view text, mathgen::Matrix<float>& m, std::string_view symbols);

// A change of setting "a,b,c;1/2,0,0" (or "0,0,0;a,b,c", with or without parentheses, any
// case) into its matrix and the first three elements of origin. code holds the three symbols
// and the separator (default "abc;"). Clears the error pair on entry.
void Get_Setting_Transformation(std::string_view text, mathgen::Matrix<float>& m, std::span<float> origin,
                                std::optional<std::string_view> code = std::nullopt);

}  // namespace halvane::strings
