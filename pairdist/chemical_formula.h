// Chemical formulas of the pair-distribution program's phases: the element symbols with their
// amounts, in the order written.
//
// A formula is symbols (a character and, when it is a-z, the one after it), each with an
// optional amount of digits and points (cut to 6 characters), and groups in parentheses with an
// optional multiplier after them. Groups nest and multiply as chemistry does (Mg(Al(OH)2)3 is
// Mg 1, Al 3, O 6, H 6), and symbols may follow a multiplier ((NH4)2SO4). Blanks separate
// symbols and are never entries. Repeated symbols are not merged: Fe2O3Fe is Fe, O, Fe.
//
// A refused formula sets the module's error pair (text_error.h) and writes neither the arrays
// nor the counts: more pieces between parentheses or more entries than the arrays hold (then
// also " Formula is too long! Limited to ", the capacity in 3 columns and " elements" on the
// console), an amount that is no number or belongs to no symbol, unbalanced parentheses.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"

namespace bremtok::pairdist {

inline constexpr std::size_t Formula_Symbol_Length = 2;
inline constexpr std::size_t Formula_Amount_Length = 6;

// Entries 1 .. entries of symbols (2 characters each) and amounts; the capacity is the
// smaller array. entries and distinct (distinct symbols, compared exactly) when given.
// Clears the error pair first.
void Parse_Chemical_Formula(std::string_view formula, std::span<std::string> symbols, std::span<float> amounts,
                            int* entries = nullptr, int* distinct = nullptr);

// One group without parentheses by the same rule; the group text is consumed (left blank).
void Parse_Formula_Group(std::string& group, std::span<std::string> symbols, std::span<float> amounts, int& entries);

// The formula of the atoms: each species (Chem_Symbol, compared exactly) in order of its first
// atom with its summed Occ x multiplier written F10.3 and left-adjusted ("Si4.000O8.000"),
// cut or padded to formula's length.
void Calculated_Formula(const halvane::atoms::Atom_List_Type& atoms, int multiplier, std::string& formula);

// Atoms per cubic angstrom and grams per cubic centimetre of the atoms (Occ x multiplier each)
// in the volume; an element without a mass adds none.
void Compound_Densities(const halvane::atoms::Atom_List_Type& atoms, int multiplier, float volume,
                        float& number_density, float& mass_density);

}  // namespace bremtok::pairdist
