// Value(sigma) texts and the lines of the general input files (.kvf) and listings that place them at fixed columns after an atom's label and species.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Get_Value_Sigma_Text of v and s without its trailing blanks (the leading blank kept).
std::string Value_Sigma(Real v, Real s);

// "Atom " in columns 1-5, the label in 6-11, a blank, the species in 13-16; then each text in
// turn appended after the column of cuts (the line cut there first, so a longer text is cut
// by the next one). Trailing blanks removed.
std::string Placed_Line(std::string_view label, std::string_view species, std::span<const std::string> texts,
                        std::span<const std::size_t> cuts);

// The five value texts x, y, z, Biso, Occ of a .kvf atom line, after columns 18, 32, 46, 60, 74.
std::string Kvf_Atom_Line(std::string_view label, std::string_view species, const std::array<Real, 5>& values,
                          const std::array<Real, 5>& sigmas);

// The species of job atom a of phase ph in a .kvf file: its bond-valence species when the
// phase asks for sums (BVS), else its "Typ" as stored.
std::string Kvf_Species(Integer ph, Integer a);

// The closing lines of a .kvf file: the instructions of the bond-valence program for phase ph
// (DISTANCE and RESTRAINTS unless Jdi is 4, DMAX and TOL).
std::vector<std::string> Kvf_Instruction_Lines(Integer ph);

// The standard deviation of refined parameter c, 0 for a fixed value (c 0 or outside VALX).
Real Parameter_Sigma(Integer c);

}  // namespace bremtok::engine
