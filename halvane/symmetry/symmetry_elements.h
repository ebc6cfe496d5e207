// Symmetry-element symbols of operators: kind and order, sense, screw or glide part and the
// location of the element in the cell, as "2 0,0,z", "3+ (0,0,1/3) 0,0,z", "-4+ 0,0,z; 0,0,0",
// "n (1/2,1/2,0) x,y,1/4" or "t (1/2,1/2,0)". Fractional coordinates, no metric.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// symbol (its own length kept) receives the element of x -> rot x + tr; blank when rot is no
// crystallographic point operation. Clears the error pair and never sets it.
void Get_Symmetry_Symbol_Matrix(const math3d::Mat3_I& rot, const math3d::Vec3_SP& tr, std::string& symbol);
void Get_Symmetry_Symbol_Operator(const Symmetry_Operator_Type& op, std::string& symbol);

// The same for an x,y,z text; a text that does not read gives a blank symbol. The error pair is
// clear afterwards in every case.
void Get_Symmetry_Symbol_Xyz(std::string_view xyz, std::string& symbol);

// The location text of the set x(i) = p(i) + c(i) t_f(i) (f(i) = 0: fixed at p(i)), such as
// "0,0,z", "x,x-1/4,0", "2x,x,2z" (a coefficient 1/2 doubles all of them) or "1/4,1/4,1/4";
// text keeps its own length.
void Build_Location_String(const math3d::Vec3_SP& p, const math3d::Vec3_SP& c, const math3d::Vec3_I& f,
                           std::string& text);

}  // namespace halvane::symmetry
