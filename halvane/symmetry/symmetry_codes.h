// Small texts of operators and settings: setting and translation texts, the lattice letter of
// centring vectors, the spin part of MSYM lines, and symmetry codes "label_n.abc" of restraint
// and distance listings (written and read).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// "(0,0,1/2; a,b,c)", or with abc_first "(a,b,c; 0,0,1/2)": mat rows are the new basis vectors.
void Build_Setting_String(const math3d::Mat3_I& mat, const math3d::Vec3_SP& orig, std::string& text,
                          bool abc_first = false);

// "( 1/2,0, 1/4)": fractions with their plus signs turned into blanks.
void Build_Translation_String(const math3d::Vec3_SP& t, std::string& text);

// The lattice letter of n centring vectors (components in [0,1)) compared in twelfths with the
// conventional ones: "P", "A", "B", "C", "I", "R" or "F" (two of A, B, C). n is bounded by
// vectors.size().
void Centring_Letter_Of_Vectors(int n, std::span<const math3d::Vec3_SP> vectors, char& letter);

// "MSYM -u,v,-w,-1": rows of mat from the u,v,w fields, phase from the text after the last comma
// (0 when it does not read). Clears the error pair. Errors: " Invalid character... <c> in Sym.
// Op.", " Blank operator field <text>", and with det_check true " The above operator is wrong
// <text>" for a singular mat.
void Read_Msym_Operator(std::string_view text, math3d::Mat3_I& mat, float& phase,
                        std::optional<bool> det_check = std::nullopt);

// "O1_3.556" gives 3 and (0,0,1); a bare "4" gives 4 and no translation; a blank code gives 1.
// A field that does not read as an integer leaves its default (number 1, no translation).
void Read_Symmetry_Code(std::string_view code, int& number, math3d::Vec3_SP& translation);

// "_2", "_12.456" for operator n and the lattice translation t (rounded); blank for n < 1 and
// for operator 1 without translation. A digit outside 0..9 is "*", a number above 999 "***".
void Build_Symmetry_Code(int n, const math3d::Vec3_SP& t, std::string& code);

}  // namespace halvane::symmetry
