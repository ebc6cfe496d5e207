// Built-in per-species atomic properties of the energy-landscape model: fill and release.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace halvane::bond_valence {

struct Atomic_Properties_Type {
    std::int32_t Z;                  // -1 for the pseudo-species NH+1 and DU-1
    char Species[5];                 // 4 characters, blank-padded
    std::int32_t Oxidation_State;
    std::int32_t Element_Oxidation_State;
    float Mass;                      // g/mol
    std::int32_t Principal_Quantum_Number;
    std::int32_t Valence_Electrons;
    std::int32_t Element_Class;      // 0 hydrogen-like, 1 main group, 2 transition, 3 f-block
    float Radius;                    // angstrom
    float Softness;                  // 1/eV; 0.99999 where unknown
};

inline constexpr int Num_Atomic_Properties = 183;

namespace data {
extern const std::array<Atomic_Properties_Type, Num_Atomic_Properties> Atomic_Properties_Rows;
}

extern std::optional<std::vector<Atomic_Properties_Type>> Atomic_Properties_Table;

// Allocates the table when absent (an allocated one keeps its storage) and writes every row.
void Set_Atomic_Properties_Table();
void Free_Atomic_Properties_Table();

}  // namespace halvane::bond_valence
