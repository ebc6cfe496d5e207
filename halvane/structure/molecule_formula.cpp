// Formulas by element counts over the element table.
#include "halvane/structure/molecule_formula.h"

#include <algorithm>
#include <array>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/crystal/elements.h"

namespace halvane::molecules {

namespace {

// Counts the upper-case two-character symbols and writes the formula and weight.
void Formula_From_Symbols(const std::vector<std::string>& symbols, bool any_atoms, std::string& formula, float* weight)
{
    // The reset comes before the early return, so a call with no atoms still leaves a blank
    // formula and a zero weight instead of the caller's old values.
    std::fill(formula.begin(), formula.end(), ' ');
    if (weight) *weight = 0.0f;
    if (!any_atoms) return;
    // Symbol and Atomic_Weight are read from this fill, so it must precede the matching, and the
    // release must wait until the loop over the counts has finished.
    scattering::Set_Element_Table();
    std::array<int, scattering::Num_Element_Rows> count{};
    for (const std::string& s : symbols) {
        // The comparison is exact on two characters: "C" becomes "C " and so cannot be taken for
        // "CL".
        const std::string key = text::Pad(s, 2).substr(0, 2);
        for (std::size_t r = 0; r < scattering::Element_Table.size(); ++r)
            if (scattering::Element_Table[r].Symbol.str() == key) {
                ++count[r];
                break;
            }
    }
    std::string text;
    float w = 0.0f;
    for (std::size_t r = 0; r < count.size(); ++r) {
        if (count[r] == 0) continue;
        const std::string& sym = scattering::Element_Table[r].Symbol.str();
        std::string name(1, sym[0]);
        // Table symbols are upper case, so "CL" is written as "Cl"; a blank second character marks
        // a one-letter symbol and is dropped.
        if (sym[1] != ' ') name += text::To_Lower(sym[1]);
        // The count is written right-aligned in five columns and then stripped, so 12 gives "12".
        // A count of 1 is written out too, as in "C1".
        text += name + std::string(text::Trimmed(text::Adjust_Left(io::Format("(i5)", {count[r]}))));
        w += static_cast<float>(count[r]) * scattering::Element_Table[r].Atomic_Weight;
    }
    scattering::Free_Element_Table();
    formula = text::Pad(text, formula.size());
    if (weight) *weight = w;
}

std::string Upper2(std::string_view s) { return strings::U_Case(text::Pad(s, 2).substr(0, 2)); }

}  // namespace

void Get_Formula(const atoms::Atom_List_Type& list, std::string& formula, float* weight)
{
    std::vector<std::string> symbols;
    const std::size_t n = list.Num_Atoms > 0 ? std::min<std::size_t>(list.Num_Atoms, list.Atoms.size()) : 0;
    for (std::size_t i = 0; i < n; ++i) symbols.push_back(Upper2(list.Atoms[i].Chem_Symbol.str()));
    // The test uses Num_Atoms, not the number of symbols collected: a positive count over an empty
    // array still goes through the table and ends with a blank formula.
    Formula_From_Symbols(symbols, list.Num_Atoms >= 1, formula, weight);
}

void Get_Formula(const Molecular_Crystal_Type& crystal, std::string& formula, float* weight)
{
    // Free atoms and molecule atoms share one list, so their counts merge: two free O and one O in
    // a molecule give O3.
    std::vector<std::string> symbols;
    const std::size_t n_free = crystal.N_Free > 0 ? std::min<std::size_t>(crystal.N_Free, crystal.Free_Atoms.size()) : 0;
    for (std::size_t i = 0; i < n_free; ++i) symbols.push_back(Upper2(crystal.Free_Atoms[i].Chem_Symbol.str()));
    const std::size_t n_mol = crystal.N_Mol > 0 ? std::min<std::size_t>(crystal.N_Mol, crystal.Molecules.size()) : 0;
    for (std::size_t k = 0; k < n_mol; ++k) {
        const Molecule_Type& m = crystal.Molecules[k];
        const std::size_t n = m.N_Atoms > 0 ? std::min<std::size_t>(m.N_Atoms, m.Atom_Symbol.size()) : 0;
        for (std::size_t i = 0; i < n; ++i) symbols.push_back(Upper2(m.Atom_Symbol[i].str()));
    }
    Formula_From_Symbols(symbols, crystal.N_Free >= 1 || crystal.N_Mol >= 1, formula, weight);
}

void Get_Formula(const Molecule_Type& molecule, std::string& formula, float* weight)
{
    std::vector<std::string> symbols;
    const std::size_t n = molecule.N_Atoms > 0 ? std::min<std::size_t>(molecule.N_Atoms, molecule.Atom_Symbol.size()) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::string symbol(2, ' ');
        // The crystal overload cuts the atom symbol to two characters itself; here
        // Get_Chemical_Symbol derives the element first, so both may count the same molecule
        // differently.
        scattering::Get_Chemical_Symbol(molecule.Atom_Symbol[i].str(), symbol);
        symbols.push_back(Upper2(symbol));
    }
    Formula_From_Symbols(symbols, molecule.N_Atoms >= 1, formula, weight);
}

}  // namespace halvane::molecules
