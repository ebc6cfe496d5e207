// Symmetry operators as x,y,z texts ("-x+1/2,y,-z"): the reader, the two writers and the check
// of a generator text, used by every builder, listing and structure-file reader.
//
// Rotations are math3d::Mat3_I [row][col]: row i holds the coefficients of x, y, z in the i-th
// field. Output texts keep their declared length (size()): what is written is cut or padded.
// Failures set the module error pair of symmetry_state.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// Reads three fields separated by "," (or by a "*" that multiplies nothing, "-y*x-y*z") from the
// 1-based position start: sums of coordinate terms and constants, each term a product of numbers
// and at most one of x, y, z ("2x", "x-2*z", "-2*x", "z*2", "y+1/4+1/4", "0.25"), one sign before
// each and none after "/" ("--x", "x-1/-2", "x+" are invalid), each term after the first joined
// by its sign ("x 1/2", "xy", "x2" are invalid); blanks and tabs between numbers and marks are
// skipped. The coefficients must be integers. The translation is written only when tr is
// given; the determinant test (on when absent) refuses a singular rotation. Clears the error pair
// on entry. Errors: " Invalid character... <c> in operator string", " Blank operator field" (an
// empty field, or a text that ends before its third field), " Zero denominator in operator
// string" (a constant such as 1/0), " Non-integer coefficient in operator string" ("1/2*y", "x/2"),
// " Number too large in operator string", " The above operator is wrong: <text>" (determinant 0).
void Read_Xyz_Operator(std::string_view text, int start, math3d::Mat3_I& rot, math3d::Vec3_SP* tr = nullptr,
                       std::optional<bool> determinant_test = std::nullopt);

// An operator line of a structure or control file, read as Read_Xyz_Operator reads it (the
// determinant test on) and refused besides when anything but blanks follows its third field
// (" More than three fields in operator string"), a "*" ends a field (" Invalid character... * in
// operator string": the control file's old notation), or a translation is no 24th, the grid of every
// setting (" Translation in operator string off the grid of 24ths of every setting"): 3/2147483648
// is not 0. A translation whose 24ths pass 2^31 (2147483648 cells) is " Number too large in
// operator string". A decimal within 0.01/24 of a 24th is that 24th (0.3333 is 1/3). Clears the error pair
// on entry.
void Read_File_Operator(std::string_view text, math3d::Mat3_I& rot, math3d::Vec3_SP& tr);

// "x,y,z", "-x+1/2,y,-z+1/2", "x-y,x,z": coefficients other than +-1 written before the letter,
// translation components above 2e-4 as fractions up to 24ths. No failure mode.
void Build_Xyz_String(const math3d::Mat3_I& rot, const math3d::Vec3_SP& tr, std::string& text);

// The same for a real matrix, coefficients as fractions ("x/2", "2x/3", "x,2x,1/4"); a row with
// neither term nor constant reads "0". Used for Wyckoff positions.
void Build_Xyz_String_Real(const math3d::Mat3_SP& m, const math3d::Vec3_SP& tr, std::string& text);

// valid: the text, read as Read_Xyz_Operator reads it, has an integral matrix of determinant +-1
// (whose errors it leaves when the text cannot be read) and nothing after its third field
// (" More than three fields in operator string"). kind (when given) receives the kind
// of rotation, "2 or 21", "m or g", "-3" ..., followed by "  [undet. loc.]". Clears the error pair
// on entry. Errors: "The matrix corresponding to a generator has non-integer values!",
// "The matrix corresponding to a generator has a determinant with absolute value different of 1.0".
void Get_Operator_Type_Xyz(std::string_view text, bool& valid, std::string* kind = nullptr);

}  // namespace halvane::symmetry
