// Gransim's powder pattern: the reflections and structure factors of the structure or of its
// random supercell, one pseudo-Voigt peak per reflection on an equidistant 2theta grid, and the
// two files written once the whole calculation has succeeded (the pattern and the .powder report).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "halvane/crystal/reflection_type.h"
#include "halvane/patterns/diffraction_pattern.h"
#include "tools/gransim/gransim_state.h"
#include "tools/gransim/supercell.h"

namespace bremtok::gransim {

inline constexpr int Max_Pattern_Points = 1000000;

struct Calculation_Type {
    halvane::atoms::Atom_List_Type Atoms;  // the working atoms
    halvane::reflections::Reflection_List_Type Reflections;
    halvane::patterns::Diffraction_Pattern_Type Pattern;
    std::optional<Supercell_Type> Supercell;
};

// Why the conditions give no pattern, or an empty text.
std::string Check_Conditions(const Pattern_Conditions& c);

// Fills the pattern from the reflections (|F| in Fcalc), each peak m |F|^2 scale / (2 cos(theta)
// sin^2(theta)), times the polarisation (1 + cos^2 2theta) / 2 for X-rays; an empty text, or why
// it was refused.
std::string Sum_Pattern_Profiles(const Pattern_Conditions& c, const halvane::reflections::Reflection_List_Type& r,
                                 halvane::patterns::Diffraction_Pattern_Type& p);

// The whole calculation into calc (the scale into the state's conditions); nothing is written.
std::string Compute_Powder_Pattern(Gransim_State& s, Calculation_Type& calc);

// The pattern file's lines: the title, the range, the values with the background, eight a line.
std::vector<std::string> Pattern_File_Lines(const Pattern_Conditions& c,
                                            const halvane::patterns::Diffraction_Pattern_Type& p);

// Computes, then writes the pattern file and code.powder; on a failure its box and Status 1.
void Calc_Powder_Pattern(Gransim_State& s);

}  // namespace bremtok::gransim
