// The generalised Hall text of a group given by generator texts: lattice letter ("-" in front
// for the inversion at the origin), one token per generator from its symmetry-element symbol,
// and "-1(x,y,z)" for an inversion elsewhere, as in «-C 2» or «P 4 -1(0,0,1/4)».
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace halvane::symmetry {

// texts[0..n-1] in x,y,z notation; the first may instead be a lattice item ("C", "-I"), found
// anywhere in it, case-sensitive. The result is blank-padded or cut to length. Errors of the
// operator reader are left in the error pair and the reading goes on.
std::string Generalized_Hall_From_Generators(std::span<const std::string> texts, int n, std::size_t length = 90);

}  // namespace halvane::symmetry
