// Atom and magnetic-atom records with their defaults, and the error pair of the atom module.
//
// Every declared record starts at its defaults. Refinable values come in fours: the value,
// its standard deviation, a multiplier and a refinement code (0: not refined). Six-component
// tensors are in the order 11, 22, 33, 12, 13, 23. The two-index arrays of the magnetic record
// keep the first index fastest: element (i, k) of SkR is SkR[k][i], of Coef_BasF Coef_BasF[k][i]
// (k the propagation vector, both 0-based here).
#pragma once

#include <array>
#include <cstdint>

#include "halvane/base/error_pair.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"

namespace halvane::atoms {

using math3d::Vec3_I;
using math3d::Vec3_SP;
using text::Fixed_Text;

inline constexpr int Max_Free_Vars = 25;
inline constexpr int Max_Kvec = 12;       // propagation vectors of a magnetic atom
inline constexpr int Max_Basis_Coef = 12; // basis-function coefficients per propagation vector

using Tensor6_SP = std::array<float, 6>;
using Tensor6_I = std::array<std::int32_t, 6>;

// One atom of a crystal structure.
struct Atom_Type {
    Fixed_Text<20> Label;
    Fixed_Text<2> Chem_Symbol;
    Fixed_Text<4> Sfac_Symbol;              // key into the form-factor tables
    Fixed_Text<1> Site_Letter = ".";        // Wyckoff letter, "." when none
    bool Active = true;
    std::int32_t Atomic_Number = 0;         // carried and copied, never computed here
    std::int32_t Mult = 0;
    Vec3_SP X{};
    Vec3_SP X_Std{};
    Vec3_SP X_Mult{};
    Vec3_I X_Codes{};
    float Occ = 0.0f;
    float Occ_Std = 0.0f;
    float Occ_Mult = 0.0f;
    std::int32_t Occ_Code = 0;
    float Biso = 0.0f;
    float Biso_Std = 0.0f;
    float Biso_Mult = 0.0f;
    std::int32_t Biso_Code = 0;
    Fixed_Text<4> U_Kind = "none";          // "u_ij", "b_ij", "beta" or "none"
    Fixed_Text<5> Thermal_Kind = "isotr";   // "isotr" or "aniso"
    Tensor6_SP U{};
    Tensor6_SP U_Std{};
    float U_Equiv = 0.0f;
    Tensor6_SP U_Mult{};
    Tensor6_I U_Codes{};
    float Charge = 0.0f;
    float Moment = 0.0f;
    std::array<std::int32_t, 5> Ind{};      // caller's own; a magnetic atom's Ind[1] is its j0 row
    std::int32_t Num_Free = 0;
    std::array<float, Max_Free_Vars> Free_Vars{};
    std::array<float, Max_Free_Vars> Free_Mult{};
    std::array<std::int32_t, Max_Free_Vars> Free_Codes{};
    Fixed_Text<40> Info = "None";

    friend bool operator==(const Atom_Type&, const Atom_Type&) = default;
};

using Kvec_Vec3_SP = std::array<Vec3_SP, Max_Kvec>;
using Kvec_Vec3_I = std::array<Vec3_I, Max_Kvec>;
using Basis_SP = std::array<std::array<float, Max_Basis_Coef>, Max_Kvec>;
using Basis_I = std::array<std::array<std::int32_t, Max_Basis_Coef>, Max_Kvec>;

// An atom of a magnetic structure. Fields up to Info are those of Atom_Type, with a shorter
// label and other defaults of Mult and Info; then, per propagation vector, the Fourier
// coefficient of the moment, its phase, basis-function coefficients and a local
// susceptibility tensor.
struct Magnetic_Atom_Type {
    Fixed_Text<10> Label;
    Fixed_Text<2> Chem_Symbol;
    Fixed_Text<4> Sfac_Symbol;              // key into the form-factor tables
    Fixed_Text<1> Site_Letter = ".";        // Wyckoff letter, "." when none
    bool Active = true;
    std::int32_t Atomic_Number = 0;         // carried and copied, never computed here
    std::int32_t Mult = 1;
    Vec3_SP X{};
    Vec3_SP X_Std{};
    Vec3_SP X_Mult{};
    Vec3_I X_Codes{};
    float Occ = 0.0f;
    float Occ_Std = 0.0f;
    float Occ_Mult = 0.0f;
    std::int32_t Occ_Code = 0;
    float Biso = 0.0f;
    float Biso_Std = 0.0f;
    float Biso_Mult = 0.0f;
    std::int32_t Biso_Code = 0;
    Fixed_Text<4> U_Kind = "none";          // "u_ij", "b_ij", "beta" or "none"
    Fixed_Text<5> Thermal_Kind = "isotr";   // "isotr" or "aniso"
    Tensor6_SP U{};
    Tensor6_SP U_Std{};
    float U_Equiv = 0.0f;
    Tensor6_SP U_Mult{};
    Tensor6_I U_Codes{};
    float Charge = 0.0f;
    float Moment = 0.0f;
    std::array<std::int32_t, 5> Ind{};      // caller's own; a magnetic atom's Ind[1] is its j0 row
    std::int32_t Num_Free = 0;
    std::array<float, Max_Free_Vars> Free_Vars{};
    std::array<float, Max_Free_Vars> Free_Mult{};
    std::array<std::int32_t, Max_Free_Vars> Free_Codes{};
    Fixed_Text<40> Info;
    std::int32_t Num_Kvec = 0;
    std::array<std::int32_t, Max_Kvec> Mag_Matrix_Index{};  // magnetic matrix or irrep number
    Kvec_Vec3_SP SkR{};            // real part (Rx, Ry, Rz), crystallographic components
    Kvec_Vec3_SP SkR_Std{};
    Kvec_Vec3_SP Spher_SkR{};      // modulus, phi, theta (degrees)
    Kvec_Vec3_SP Spher_SkR_Std{};
    Kvec_Vec3_SP SkR_Mult{};
    Kvec_Vec3_I SkR_Codes{};
    Kvec_Vec3_SP SkI{};            // imaginary part (Ix, Iy, Iz)
    Kvec_Vec3_SP SkI_Std{};
    Kvec_Vec3_SP Spher_SkI{};
    Kvec_Vec3_SP Spher_SkI_Std{};
    Kvec_Vec3_SP SkI_Mult{};
    Kvec_Vec3_I SkI_Codes{};
    std::array<float, Max_Kvec> Mphas{};  // in turns: the coefficient carries exp(-2 pi i Mphas)
    std::array<float, Max_Kvec> Mphas_Std{};
    std::array<float, Max_Kvec> Mphas_Mult{};
    std::array<std::int32_t, Max_Kvec> Mphas_Code{};
    Basis_SP Coef_BasF{};
    Basis_SP Coef_BasF_Std{};
    Basis_SP Coef_BasF_Mult{};
    Basis_I Coef_BasF_Codes{};
    Fixed_Text<5> Chi_Kind = "none";      // "none", "isotr" or "aniso"
    Tensor6_SP Chi{};
    Tensor6_SP Chi_Std{};
    float Chi_Equiv = 0.0f;
    Tensor6_SP Chi_Mult{};
    Tensor6_I Chi_Codes{};

    friend bool operator==(const Magnetic_Atom_Type&, const Magnetic_Atom_Type&) = default;
};

// Every field back to its default, whatever the record held.
void Init_Atom(Atom_Type& a);

// Every field but Free_Mult and Free_Codes back to its default.
void Init_Magnetic_Atom(Magnetic_Atom_Type& m);

// Error pair of the atom module.
inline bool Atom_Error = false;
inline Error_Message Atom_Error_Message;

inline void Clear_Atom_Error() { Clear_Error(Atom_Error, Atom_Error_Message); }

}  // namespace halvane::atoms
