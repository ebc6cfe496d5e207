// The named point operations of m-3m and 6/mmm (hexagonal axes): their x,y,z, moment and
// displacement forms, geometric symbols, labels and short symbols, and the look-ups that name a
// rotation matrix, for operator writers and the representation analysis.
//
// Rows count from 1 in the names below; element k-1 of a table is row k. Cubic rows 1-24 are the
// proper rotations Standard_Rotations 1-24, row i+24 is row i times -1; hexagonal rows 1-12 are
// Standard_Rotations 25-36, row i+12 is row i times -1. The short tables are indexed by the
// second number of a row (Cubic_Second_Numbers, Hex_Second_Numbers).
#pragma once

#include <array>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

extern const std::array<text::Fixed_Text<10>, 48> Cubic_Xyz_Forms;
extern const std::array<text::Fixed_Text<14>, 24> Hex_Xyz_Forms;
extern const std::array<text::Fixed_Text<19>, 48> Cubic_Moment_Forms;
extern const std::array<text::Fixed_Text<19>, 24> Hex_Moment_Forms;
extern const std::array<text::Fixed_Text<19>, 48> Cubic_Displacement_Forms;
extern const std::array<text::Fixed_Text<19>, 24> Hex_Displacement_Forms;
extern const std::array<text::Fixed_Text<14>, 48> Cubic_Geometric_Symbols;
extern const std::array<text::Fixed_Text<14>, 24> Hex_Geometric_Symbols;
extern const std::array<text::Fixed_Text<3>, 48> Cubic_Rotation_Labels;
extern const std::array<text::Fixed_Text<3>, 24> Hex_Rotation_Labels;
extern const std::array<text::Fixed_Text<2>, 48> Cubic_Second_Numbers;
extern const std::array<text::Fixed_Text<2>, 24> Hex_Second_Numbers;
extern const std::array<text::Fixed_Text<8>, 48> Cubic_Short_Symbols;
extern const std::array<text::Fixed_Text<5>, 24> Hex_Short_Symbols;
extern const std::array<text::Fixed_Text<8>, 48> Cubic_Short_Xyz;
extern const std::array<text::Fixed_Text<10>, 24> Hex_Short_Xyz;

// The 14-character geometric symbol of rot ("  2 ( 0, 0, z)"), in the cubic set or, with
// Hexagonal_Flag, the hexagonal set. Clears the error pair; a rotation of neither sign of the
// set sets " Try to re-write your S.O. ..." and leaves text blank. text keeps its size().
void Get_Rotation_Geometric_Symbol(const math3d::Mat3_I& rot, std::string& text);

// The geometric symbol, " -> " and the label ("  m ( 0, y, z) -> h26"), 21 characters.
void Get_Rotation_Label_Symbol(const math3d::Mat3_I& rot, std::string& text);

// The 19-character moment form ("(-Mx+My,-Mx   , Mz)"). Searches all 36 standard rotations: a
// rotation among the cubic entries is written in the cubic layout even with Hexagonal_Flag.
// Without the flag, a rotation of the hexagonal set alone has no cubic row: the error pair is
// set as for a rotation not found, and text is blank.
void Get_Rotation_Moment_Text(const math3d::Mat3_I& rot, std::string& text);

// Row (1-based) of the active set (Hexagonal_Flag) for the signed Standard_Rotations index e of
// that set: 1..48 cubic, 1..24 hexagonal; 0 for e = 0.
int Rotation_Table_Row(int e);

}  // namespace halvane::symmetry
