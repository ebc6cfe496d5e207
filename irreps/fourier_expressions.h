// The Fourier coefficient Sk(j) of one atom as a text: a linear combination of the basis
// functions with coefficient letters u, v, w, ..., in compact and phase form where it applies.
#pragma once

#include <array>
#include <complex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok::irreps {

inline constexpr std::string_view Coefficient_Letters = "uvwpqrabcdefglmnstUVWPQRABCDEFGLMNST";
inline constexpr std::string_view Constant_Names =
    "r0r1r2r3r4r5r6r7r8r9p0p1p2p3p4p5p6p7p8p9q0q1q2q3q4q5q6q7q8q9s0s1s2s3s4s5s6s7s8s9t0t1t2t3t4t5t6t7t8t9";

// "(" e1 "," e2 "," e3 ")", with a constant that multiplies every term taken out in front.
std::string Factor_Common_Constant(std::string_view e1, std::string_view e2, std::string_view e3);

// The line of atom j (without its seven leading blanks): components[f] are the three complex
// components of atom j in function f, constants the list of the representation. Uses the
// tolerance of the general mathematics module.
std::string Fourier_Coefficient_Text(int j, std::span<const std::array<std::complex<float>, 3>> components,
                                     std::span<const float> constants);

}  // namespace bremtok::irreps
