// The molecule records: sizing and reordering.
#include "halvane/structure/molecule_type.h"

namespace halvane::molecules {

namespace {

// Sizes molecule and crystal records and reorders the atoms of a molecule. Allocation replaces the
// whole record, so nothing of the old contents survives, and then gives every per-atom array the
// same length. Reordering sends those same arrays through one helper that builds a permuted copy:
// order {3, 1, 2} turns a, b, c into c, a, b. A new per-atom array has to be added to both
// routines, or it falls out of step with its atoms.
template <class T>
void Permute(std::vector<T>& v, std::span<const std::int32_t> order)
{
    std::vector<T> p;
    p.reserve(order.size());
    for (std::int32_t k : order) p.push_back(v[static_cast<std::size_t>(k - 1)]);
    v = std::move(p);
}

}  // namespace

void Allocate_Molecule(Molecule_Type& m, std::optional<std::int32_t> n)
{
    m = Molecule_Type{};
    // A zero or negative count acts like no count: the record stays empty, with N_Atoms 0.
    if (!n || *n <= 0) return;
    const auto size = static_cast<std::size_t>(*n);
    m.N_Atoms = *n;
    m.Atom_Label.assign(size, {});
    m.Atom_Symbol.assign(size, {});
    m.Coords.assign(size, {});
    m.Coords_Mult.assign(size, {});
    m.Coords_Codes.assign(size, {});
    m.Biso.assign(size, 0.0f);
    m.Biso_Mult.assign(size, 0.0f);
    m.Biso_Code.assign(size, 0);
    m.Occ.assign(size, 0.0f);
    m.Occ_Mult.assign(size, 0.0f);
    m.Occ_Code.assign(size, 0);
    m.Connect.assign(size, {});
}

void Allocate_Molecular_Crystal(Molecular_Crystal_Type& c, std::optional<std::int32_t> n_free,
                                std::optional<std::int32_t> n_mol)
{
    // Cell and space group are reset too, so fill them in after this call.
    c = Molecular_Crystal_Type{};
    if (n_mol && *n_mol > 0) {
        c.N_Mol = *n_mol;
        c.Molecules.assign(static_cast<std::size_t>(*n_mol), Molecule_Type{});
    }
    if (n_free && *n_free > 0) {
        c.N_Free = *n_free;
        c.Free_Atoms.resize(static_cast<std::size_t>(*n_free));
        for (atoms::Atom_Type& a : c.Free_Atoms) atoms::Init_Atom(a);
    }
}

void Reorder_Atoms(Molecule_Type& m, std::span<const std::int32_t> order)
{
    Permute(m.Atom_Label, order);
    Permute(m.Atom_Symbol, order);
    Permute(m.Coords, order);
    Permute(m.Coords_Mult, order);
    Permute(m.Coords_Codes, order);
    Permute(m.Biso, order);
    Permute(m.Biso_Mult, order);
    Permute(m.Biso_Code, order);
    Permute(m.Occ, order);
    Permute(m.Occ_Mult, order);
    Permute(m.Occ_Code, order);
    Permute(m.Connect, order);
}

}  // namespace halvane::molecules
