// Real Gaunt coefficients of the single-orbital form factors: the integrals over the sphere of
// the product of two shell harmonics and one multipole harmonic, generated from the library's
// own Real_Spherical_Harmonic by scripts/make_gaunt_table.sh (gaunt_table.cpp is its output).
#pragma once

#include <array>

namespace bremtok::engine::gaunt {

// A real harmonic y_lm: p = 1 the cosine type, p = -1 the sine type.
struct Harmonic {
    int l, m, p;
};

// The shell harmonics in the order of the atom's parameter slots (A(ll+), A(ll-), ..., A(l0+)).
inline constexpr std::array<Harmonic, 3> P_Shell_Harmonics{{{1, 1, 1}, {1, 1, -1}, {1, 0, 1}}};
inline constexpr std::array<Harmonic, 5> D_Shell_Harmonics{{{2, 2, 1}, {2, 2, -1}, {2, 1, 1}, {2, 1, -1}, {2, 0, 1}}};
inline constexpr std::array<Harmonic, 7> F_Shell_Harmonics{
    {{3, 3, 1}, {3, 3, -1}, {3, 2, 1}, {3, 2, -1}, {3, 1, 1}, {3, 1, -1}, {3, 0, 1}}};

// Multipoles of even order: index L (L - 1)/2 + L + M for M = -L..L (sine type for M < 0).
constexpr int Even_Multipole_Index(int L, int M) { return L * (L - 1) / 2 + L + M; }
constexpr int Even_Multipole_Count(int Lmax) { return (Lmax + 1) * (Lmax + 2) / 2; }
constexpr Harmonic Even_Multipole(int index)
{
    int L = 0;
    while (Even_Multipole_Index(L + 2, -(L + 2)) <= index) L += 2;
    const int M = index - Even_Multipole_Index(L, 0);
    return {L, M < 0 ? -M : M, M < 0 ? -1 : 1};
}

// G[k][k'][LM]: shell harmonics k, k' and the even multipoles up to twice the shell's order.
extern const double P_Shell_Gaunt[3][3][Even_Multipole_Count(2)];
extern const double D_Shell_Gaunt[5][5][Even_Multipole_Count(4)];
extern const double F_Shell_Gaunt[7][7][Even_Multipole_Count(6)];
// G(p harmonic k, y00, y1M), M = -1, 0, 1: the dipoles of an sp hybrid.
extern const double SP_Overlap_Gaunt[3][3];
// G(y00, y00, y00).
extern const double S_Monopole_Gaunt;

}  // namespace bremtok::engine::gaunt
