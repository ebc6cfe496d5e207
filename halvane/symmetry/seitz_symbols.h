// Operators written as one line: the Seitz form {R|t} of a named point operation, the short
// symbol with translation "(2z|0,0,1/2)'", and magnetic operators "(x,y,-z;-u,-v,w)" or
// "x,y,-z -mx,-my,mz +1", for listings and the magnetic-database writers.
//
// Rows and second numbers are those of rotation_tables.h, chosen by Hexagonal_Flag. None of
// these writers touches the module error pair.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"

namespace halvane::symmetry {

struct Seitz_Fraction {
    float value;
    const char* text;  // three characters
};
// 0, 1/2, 1/3, 2/3, 1/4, 3/4, 1/6, 5/6, 1/8, 3/8, 5/8, 7/8, 1, 2, 3, 4 in this order.
extern const std::array<Seitz_Fraction, 16> Seitz_Fractions;

// The Seitz text of row (Hexagonal_Flag chooses the set) written into the leading positions of
// text: "{-x,-y, z|  0   0  1/2}". A component matching no entry of Seitz_Fractions within 2e-4
// is left out. Positions after "}" are not written; nothing is written past text.size(), and a
// row outside the set writes nothing.
void Build_Seitz_Text(int row, const math3d::Vec3_SP& translation, std::string& text);

// "(2z|0,0,1/2)" for the operation with that second number, "'" appended when time_sign is -1.
// A second number outside the set gives an empty symbol "(|0,0,1/2)".
void Build_Op_Symbol_String(int second_number, int time_sign, const math3d::Vec3_SP& translation,
                            std::string& text);

// "(x,y,-z;-u,-v,w)", or with moment_letters "x,y,-z -mx,-my,mz +1"; the sign is +1 when the
// moment matrix is det(R) R and -1 otherwise, returned in time_reversal when given.
void Build_Magnetic_Op_String(const math3d::Mat3_I& rotation, const math3d::Mat3_I& moment_matrix,
                              const math3d::Vec3_SP& translation, std::string& text, bool moment_letters = false,
                              int* time_reversal = nullptr);

// Shared steps of the magnetic operator texts. Fills empty components of an x,y,z text so that
// it reads back ("0" before a leading comma, after a final one, and in the first ",,"), then
// removes every blank.
std::string Fill_Empty_Components(std::string_view text);
// u,v,w written as mx,my,mz ("-u,v+w" -> "-mx,my+mz").
std::string Moment_Letters(std::string_view uvw);
// "+1" when moment equals det(rotation) rotation element by element, otherwise "-1".
int Time_Reversal_Sign(const math3d::Mat3_I& rotation, const math3d::Mat3_I& moment);

}  // namespace halvane::symmetry
