// Crystal system of a reduced list of rotations (or of x,y,z operator texts), and the lattice
// letter of a short list of centring vectors.
#pragma once

#include <span>
#include <string>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// number: 1 triclinic .. 7 cubic; letter: the crystal-family letter a, m, o, t, h, h, c. Counts
// the kinds of operation of the first n rotations (a reduced list: a full centrosymmetric list
// doubles the counts). Errors: " Axes rotation wrong" (a matrix that is no point operation) and
// an n beyond the rotations given; number and letter are then not written.
void Crystal_System_From_Rotations(int n, std::span<const math3d::Mat3_I> rotations, int& number, char& letter);

// The same for n texts read by Read_Xyz_Operator (whose errors are left in the pair).
void Crystal_System_From_Xyz_Operators(int n, std::span<const std::string> operators, int& number, char& letter);

// "P" for no vector, "Z" for more than three or for one that is no conventional centring;
// otherwise A, B, C, I, R or F. Each vector is taken to the nearest twelfths and reduced
// modulo whole cell edges before it is compared. Never touches the error pair, except for an n
// beyond the vectors given, which is refused with "Z" and the pair set.
void Lattice_Letter_From_Centring_Vectors(int n, std::span<const math3d::Vec3_SP> vectors, char& letter);

}  // namespace halvane::symmetry
