// The space group of a run as generators and coset representatives modulo the lattice, and the
// little group G_k of a propagation vector with its irreducible representations (`gk_irreps`).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "irreps/irreps_construction.h"
#include "irreps/modegen_state.h"

namespace bremtok::irreps {

// Builds run_space_group from a generator list (cut at ";", at most 8 pieces), a tabulated
// symbol (mode "ITC") or a Hall symbol, lists it on the listing and fills spg_generators
// (the builder's generators, then the inversion of a centrosymmetric group). A group the
// builder refuses stops the program with its message.
void Get_Space_Group_Generators(int unit, std::string_view group_text, bool generator_list,
                                std::optional<std::string_view> it_symbol = std::nullopt);

// The generators closed into coset_ops (coset_order entries, the identity first) and listed.
void Get_Coset_Representatives(int unit, std::string_view group_text, bool generator_list,
                               std::optional<std::string_view> it_symbol = std::nullopt);

// kR - k is a reciprocal-lattice vector of the lattice symbol (upper case; "HR" rhombohedral).
bool Keeps_K(const Vec3_SP& k, const Mat3_I& rot, std::string_view lattice_symbol);

// The little group of k, its composition-series generators and irreducible representations,
// listed and stored in gk_irreps.
void Build_Little_Group_Irreps(int unit, const Vec3_SP& k, std::string_view k_label, std::string_view group_text,
                               bool generator_list, std::optional<std::string_view> it_symbol = std::nullopt);

}  // namespace bremtok::irreps
