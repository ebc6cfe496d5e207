// A space group in an arbitrary (non-conventional) setting: the record with real operator
// matrices, the change of basis and origin applied to a built group, and the text of a change
// of setting ("a'=a+b, b'=-a+b, c'=c  -> Origin: (0,0,1/2)").
//
// A change of setting is a real 3x3 matrix mat [row][col] and an origin shift orig in old
// coordinates. With conv starting "IT"/"it" the columns of mat are the new basis vectors (the
// matrix P), otherwise its rows are, and P is its transpose. An operator (R, t) becomes
// (P^-1 R P, P^-1 (t + (R - I) orig)) with the translation reduced into [0,1).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

struct NonConv_Operator_Type {
    math3d::Mat3_SP Rot{};
    math3d::Vec3_SP Tr{};
};

// The header of Space_Group_Type without Hexagonal_Ops, Wyckoff data and asymmetric unit.
struct NonConv_Space_Group_Type {
    std::int32_t Spg_Number = 0;
    text::Fixed_Text<20> HM_Symbol;
    text::Fixed_Text<16> Hall_Symbol;
    text::Fixed_Text<90> Generalized_Hall;
    text::Fixed_Text<12> Crystal_System;
    text::Fixed_Text<5> Laue_Class;
    text::Fixed_Text<5> Point_Group;
    text::Fixed_Text<5> Setting_Choice;
    text::Fixed_Text<90> Setting_Type;
    text::Fixed_Text<1> Lattice_Letter;
    text::Fixed_Text<2> Lattice_Symbol;
    std::int32_t Num_Centring = 1;
    std::vector<math3d::Vec3_SP> Centring_Vectors;
    text::Fixed_Text<51> Bravais_Text;
    text::Fixed_Text<80> Centre_Text;
    std::int32_t Centring_Kind = 0;
    math3d::Vec3_SP Centre_Coord{};
    std::int32_t Num_Reduced_Ops = 0;
    std::int32_t Multiplicity = 0;
    std::int32_t Num_Generators = 0;
    std::vector<NonConv_Operator_Type> Ops;
    std::vector<text::Fixed_Text<Op_Symbol_Length>> Op_Symbols;
};

// "a'=a+b, b'=-a+b, c'=c  -> Origin: (0,0,1/2)" into basis_text (which keeps its size()).
void Build_Basis_Text(const math3d::Mat3_SP& mat, const math3d::Vec3_SP& orig, std::string& basis_text,
                      std::optional<std::string_view> conv = std::nullopt);

// P: mat itself with conv "IT"/"it", its transpose otherwise.
math3d::Mat3_SP Setting_Matrix_P(const math3d::Mat3_SP& mat, std::optional<std::string_view> conv);

// The candidate centring vectors of the new cell, reduced into [0,1): the old centring vectors
// and the old basis vectors in new coordinates (non-zero ones), then, for n > 1, up to n - 1 new
// points P^-1 (i,j,k), 0 <= i,j,k < n. At most 192; overflow tells that more were needed.
std::vector<math3d::Vec3_SP> Candidate_Centring_Vectors(const math3d::Mat3_SP& pinv, const Space_Group_Type& spg,
                                                        int n, bool& overflow);

// spg described in the new cell and origin: the lattice of the new cell (centring vectors found
// from the old ones, the old basis vectors and, for a larger cell, the lattice points inside
// it), the independent operators, the centre of symmetry, the complete list and its texts, and
// Current_Lattice set to the new lattice. Clears the error pair. Errors: "Inversion Matrix
// Failed on: Setting_Change_NonConv" (singular matrix; spgn keeps its default value), and
// " Setting_Change_NonConv: more than 192 centring vectors" for a cell whose lattice does not
// fit the record. Errors of the lattice naming and of the Hall text stay in the pair.
void Setting_Change_NonConv(const math3d::Mat3_SP& mat, const math3d::Vec3_SP& orig, const Space_Group_Type& spg,
                            NonConv_Space_Group_Type& spgn, std::optional<std::string_view> conv = std::nullopt);


// Translation of the operator (R, t) in the setting of origin o and inverse basis matrix pinv:
// pinv (t + (R - I) o), reduced into [0,1).
math3d::Vec3_SP Setting_Translation(const math3d::Mat3_SP& pinv, const math3d::Mat3_I& r, const math3d::Vec3_SP& t,
                                    const math3d::Vec3_SP& o);
}  // namespace halvane::symmetry
