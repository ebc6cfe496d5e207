// The propagation-vector description of a magnetic structure (everything but the atoms) and
// its S-domains, as the block reader fills them and the model listing prints them.
//
// Operators are numbered from 1 at the interfaces; entry i-1 of Ops, Op_Symbols, MOps,
// MOp_Symbols and Basis_Functions belongs to operator i. The operator lists are sized by the
// input (the builder that knows the number of operators), not by fixed bounds.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::magnetic {

inline constexpr int Max_Irreps = 4;
inline constexpr int Max_Basis_Functions = 12;
inline constexpr int Max_MOps_Per_Op = 8;
inline constexpr int Max_Model_Kvec = 12;
inline constexpr int Max_Domains = 24;

// Basis vectors of one operator: [representation][basis function][component].
using Operator_Basis = std::array<std::array<std::array<std::complex<float>, 3>, Max_Basis_Functions>, Max_Irreps>;

struct Magnetic_Symmetry_Type {
    text::Fixed_Text<31> Model_Name = "Unnamed Model";
    text::Fixed_Text<15> Fourier_Frame = "Crystal_Frame";   // or "Spherical_Frame"
    text::Fixed_Text<15> BNS_Number;
    text::Fixed_Text<15> OG_Number;
    text::Fixed_Text<34> BNS_Symbol;
    text::Fixed_Text<34> OG_Symbol;
    std::int32_t Mag_Type = 0;
    std::int32_t Parent_Number = 0;
    text::Fixed_Text<20> Parent_Symbol;
    text::Fixed_Text<1> Lattice_Letter = "P";
    std::int32_t Num_Irreps = 0;                 // 0: described by magnetic operators
    std::array<std::int32_t, Max_Irreps> Irrep_Dim{};
    std::array<std::int32_t, Max_Irreps> Small_Irrep_Dim{};
    std::array<std::int32_t, Max_Irreps> Irrep_Modes_Number{};
    std::array<text::Fixed_Text<15>, Max_Irreps> Irrep_Id{};
    std::array<text::Fixed_Text<20>, Max_Irreps> Irrep_Direction{};
    std::array<text::Fixed_Text<20>, Max_Irreps> Irrep_Action{};
    std::int32_t Num_MOps_Per_Op = 0;
    std::int32_t Centring_Kind = 1;              // 0 centric off the origin, 1 acentric, 2 centric at the origin
    std::int32_t Mag_Centring_Kind = 1;          // 1 anti-centric, 2 centric
    std::int32_t Num_Kvec = 0;
    std::array<math3d::Vec3_SP, Max_Model_Kvec> Kvec{};
    std::int32_t Num_Centring = 1;
    std::array<math3d::Vec3_SP, 4> Centring_Vectors{};  // element 0 the origin
    std::int32_t Num_Reduced_Ops = 0;
    std::int32_t Multiplicity = 0;
    std::array<std::int32_t, Max_Irreps> Num_Basis{};   // negative: complex basis functions
    std::array<std::array<std::int32_t, Max_Basis_Functions>, Max_Irreps> Icomp{};  // [rep][function]
    std::vector<Operator_Basis> Basis_Functions;        // one per operator
    std::vector<text::Fixed_Text<40>> Op_Symbols;
    std::vector<symmetry::Symmetry_Operator_Type> Ops;
    std::vector<std::vector<text::Fixed_Text<40>>> MOp_Symbols;  // [operator][magnetic operator]
    std::vector<std::vector<Magnetic_Operator_Type>> MOps;
};

struct Magnetic_Domain_Type {
    std::int32_t Num_Domains = 0;
    bool Chirality = false;
    bool With_Translations = false;
    bool Twin = false;
    std::array<math3d::Mat3_I, Max_Domains> Dom_Matrix{};
    std::array<math3d::Vec3_SP, Max_Domains> Dom_Translation{};
    std::array<std::array<float, 2>, Max_Domains> Population{};          // [domain][1 or chirality partner]
    std::array<std::array<text::Fixed_Text<10>, 2>, Max_Domains> Dom_Label{};
    // Refinement number and multiplier of each population (0: not refined), which the
    // refinement codes set and renumber.
    std::array<std::array<std::int32_t, 2>, Max_Domains> Pop_Codes{};
    std::array<std::array<float, 2>, Max_Domains> Pop_Mult{};
};

// Every field but the operator lists and the basis functions back to its default.
void Reset_Magnetic_Symmetry(Magnetic_Symmetry_Type& ms);

// What a builder does with its output first: lists released, then the defaults.
void Empty_Magnetic_Symmetry(Magnetic_Symmetry_Type& ms);

}  // namespace halvane::magnetic
