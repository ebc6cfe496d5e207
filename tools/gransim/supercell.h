// Gransim's random supercell: N1 x N2 x N3 subcells of the full cell in P 1, every atom moved at
// random inside a box around its ideal place.
#pragma once

#include <random>
#include <string>

#include "halvane/base/math3d.h"
#include "tools/gransim/gransim_state.h"

namespace bremtok::gransim {

struct Supercell_Type {
    halvane::cells::Cell_Type Cell;
    halvane::symmetry::Space_Group_Type P1;
    halvane::atoms::Atom_List_Type Atoms;
    halvane::math3d::Vec3_SP Half_Box{};  // (B/2)/a, (B/2)/b, (B/2)/c
};

// The generator of one calculation: the state's seed, else the clock's time of day and the
// processor time used.
std::mt19937 Supercell_Generator(const Gransim_State& s);

// Builds the supercell of the state, drawing u1, u2, u3 per atom in loop order; leaves the
// general tolerance at 0.0011 (the caller restores it). An empty text, or why it was refused.
std::string Generate_Supercell_Atoms(const Gransim_State& s, std::mt19937& random, Supercell_Type& out);

}  // namespace bremtok::gransim
