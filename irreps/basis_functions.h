// Basis functions of the representations contained in a site's GAMMA, by projection operators
// on unit vectors of the first atom, with their listing and the control-file blocks.
#pragma once

#include <array>
#include <complex>
#include <vector>

#include "irreps/modegen_state.h"

namespace bremtok::irreps {

inline constexpr int Max_Components = 3 * Max_Site_Atoms;
inline constexpr int Max_Basis_Functions = 36;
inline constexpr int Max_Constants = 50;

// The functions of one representation: component e of atom m at 3(m-1)+e-1 (0-based).
struct Basis_Set {
    int count = 0;
    std::vector<std::array<std::complex<float>, Max_Components>> functions;
    std::vector<bool> imaginary;
    std::vector<float> constants;
    // More than Max_Basis_Functions functions or Max_Constants constants: nothing is listed.
    bool too_many_functions = false;
    bool too_many_constants = false;
};

// The projection, independence test, normalisation and constants of representation v on the
// site just analysed (N atoms).
Basis_Set Project_Basis_Functions(int v, int n);

// The whole step of site s: listing and blocks of every contained representation.
void Site_Basis_Functions(int s);

}  // namespace bremtok::irreps
