// Molecule to atom list: the dispatcher over the twelve conversions.
#include "halvane/structure/molecule_atom_lists.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/structure/molecule_conversions.h"

namespace halvane::molecules {

namespace {

bool Arrays_Match(const Molecule_Type& m)
{
    // The caller has already turned away counts below 1, so the cast cannot wrap. Connect is
    // compared too because the Z-matrix conversions read it, although the atom list does not take
    // it over.
    const auto n = static_cast<std::size_t>(m.N_Atoms);
    for (std::size_t s : {m.Atom_Label.size(), m.Atom_Symbol.size(), m.Coords.size(), m.Coords_Mult.size(),
                          m.Coords_Codes.size(), m.Biso.size(), m.Biso_Mult.size(), m.Biso_Code.size(), m.Occ.size(),
                          m.Occ_Mult.size(), m.Occ_Code.size(), m.Connect.size()})
        if (s != n) return false;
    return true;
}

// Converts the work copy in place; false when the conversion needs the missing cell.
bool Convert(Molecule_Type& w, char from, char to, const cells::Cell_Type* cell)
{
    auto need = [&] { return cell != nullptr; };
    // A target letter that no branch names, or one equal to the present kind, leaves the
    // coordinates as they are and counts as success.
    switch (from) {
    case 'C':
        if (to == 'F') { if (!need()) return false; Cartesian_to_Fractional(w, *cell); }
        if (to == 'S') Cartesian_to_Spherical(w);
        // The cell is handed on as a pointer that may be null. Cartesian_to_Zmatrix needs it just
        // for a molecule in a crystal whose first atom is off the origin, and sets its own error
        // then.
        if (to == 'Z') Cartesian_to_Zmatrix(w, nullptr, cell);
        return true;
    case 'F':
        // Each way out of fractional form dereferences the cell, so one test covers all three
        // targets.
        if (to != 'F' && (to == 'C' || to == 'S' || to == 'Z') && !need()) return false;
        if (to == 'C') Fractional_to_Cartesian(w, *cell);
        if (to == 'S') Fractional_to_Spherical(w, *cell);
        if (to == 'Z') Fractional_to_Zmatrix(w, *cell);
        return true;
    case 'S':
        if (to == 'C') Spherical_to_Cartesian(w);
        if (to == 'F') { if (!need()) return false; Spherical_to_Fractional(w, *cell); }
        if (to == 'Z') Spherical_to_ZMatrix(w, nullptr, cell);
        return true;
    case 'Z':
        if (to == 'C') Zmatrix_to_Cartesian(w);
        if (to == 'F') { if (!need()) return false; Zmatrix_to_Fractional(w, *cell); }
        if (to == 'S') Zmatrix_to_Spherical(w);
        return true;
    default: return true;
    }
}

}  // namespace

void Molecule_To_Atom_List(const Molecule_Type& molecule, atoms::Atom_List_Type& list,
                           std::optional<std::string_view> kind, const cells::Cell_Type* cell)
{
    // The list is emptied before anything can fail, so an early return never leaves the atoms of a
    // previous call in it.
    atoms::Deallocate_Atom_List(list);
    list = atoms::Atom_List_Type{};
    const int n = molecule.N_Atoms;
    if (n <= 0) return;
    if (!Arrays_Match(molecule)) {
        Set_Molecule_Error("Error in Molecule_To_Atom_List: the atom arrays do not match the number of atoms");
        return;
    }
    char to = 'F';
    if (kind) {
        // A kind that is empty or all blanks ends as a blank letter, which Convert treats as no
        // conversion.
        const std::string k = text::Adjust_Left(*kind);
        to = k.empty() ? ' ' : k[0];
    }
    Molecule_Type w = molecule;
    if (!Convert(w, w.Coord_Kind[0], to, cell)) {
        Set_Molecule_Error("You need the Cell_Type on this routine");
        return;
    }
    // Convert reports just a missing cell; failures inside a conversion show up in this flag, so
    // it is tested before any atom is allocated.
    if (Err_Molecule) return;
    atoms::Allocate_Atom_List(n, list);
    for (std::size_t i = 0; i < static_cast<std::size_t>(list.Num_Atoms); ++i) {
        atoms::Atom_Type& a = list.Atoms[i];
        a.Label = w.Atom_Label[i].str();
        a.Sfac_Symbol = w.Atom_Symbol[i].str();
        std::string symbol(2, ' ');
        scattering::Get_Chemical_Symbol(w.Atom_Symbol[i].str(), symbol);
        a.Chem_Symbol = symbol;
        a.Active = true;
        a.Mult = 1;
        a.X = w.Coords[i];
        a.X_Std = {0, 0, 0};
        a.X_Mult = w.Coords_Mult[i];
        a.X_Codes = w.Coords_Codes[i];
        a.Occ = w.Occ[i];
        a.Occ_Std = 0;
        a.Occ_Mult = w.Occ_Mult[i];
        a.Occ_Code = w.Occ_Code[i];
        a.Biso = w.Biso[i];
        a.Biso_Std = 0;
        a.Biso_Mult = w.Biso_Mult[i];
        a.Biso_Code = w.Biso_Code[i];
        // A molecule carries one isotropic Biso per atom and no tensor, so the atom is marked
        // isotropic.
        a.U_Kind = "none";
        a.Thermal_Kind = "isotr";
    }
}

void Molecular_Crystal_To_Atom_List(const Molecular_Crystal_Type& crystal, atoms::Atom_List_Type& list)
{
    atoms::Deallocate_Atom_List(list);
    list = atoms::Atom_List_Type{};
    // Each count is limited to what its vector holds, and a negative count becomes 0, so the loops
    // below stay within both vectors.
    const std::size_t n_free = crystal.N_Free > 0 ? std::min<std::size_t>(crystal.N_Free, crystal.Free_Atoms.size()) : 0;
    const std::size_t n_mol = crystal.N_Mol > 0 ? std::min<std::size_t>(crystal.N_Mol, crystal.Molecules.size()) : 0;
    long total = static_cast<long>(n_free);
    // Molecules that are not placed are counted here although the copy below skips them. They
    // widen the list without being written.
    for (std::size_t k = 0; k < n_mol; ++k) total += std::max(crystal.Molecules[k].N_Atoms, 0);
    if (total <= 0) return;
    atoms::Allocate_Atom_List(static_cast<std::int32_t>(total), list);
    if (list.Num_Atoms != total) return;
    std::copy_n(crystal.Free_Atoms.begin(), n_free, list.Atoms.begin());
    // The position p moves on just for copied molecules. With 2 free atoms, an unplaced molecule
    // of 3 and a placed one of 4, the list has 9 entries: the free atoms in 1-2, the placed
    // molecule in 3-6, and new-atom values in 7-9, at the end.
    std::size_t p = n_free;
    for (std::size_t k = 0; k < n_mol; ++k) {
        const Molecule_Type& m = crystal.Molecules[k];
        if (m.N_Atoms < 1 || !m.In_Crystal) continue;
        atoms::Atom_List_Type part;
        Molecule_To_Atom_List(m, part, "F", &crystal.Cell);
        if (Err_Molecule) return;
        const std::size_t got = static_cast<std::size_t>(std::max(part.Num_Atoms, 0));
        // The copy is limited to the room left behind p, so it cannot run over the end of the
        // list.
        std::copy_n(part.Atoms.begin(), std::min(got, list.Atoms.size() - p), list.Atoms.begin() + static_cast<std::ptrdiff_t>(p));
        p += got;
    }
}

}  // namespace halvane::molecules
