// Clearing the codes of every record kind the refinement codes number.
#include "halvane/codes/code_clearing.h"

#include <algorithm>

namespace halvane::codes {

namespace {

// Zeroes codes and multipliers in pairs, record kind by record kind, skipping each kind whose
// pointer is null. Record walks are bounded by the smaller of the declared count and the vector's
// size, with a negative count taken as 0: a count of 5 over 3 records visits 3. Free atoms of a
// crystal share the atom routine, and its molecules share the one for a lone molecule. The
// parameter tables are not touched here.
template <class T>
std::size_t Held(const std::vector<T>& v, int count)
{
    return std::min(v.size(), static_cast<std::size_t>(std::max(count, 0)));
}

// Assigning {} zeroes a single number and a whole array alike, so one helper serves scalar fields
// such as Occ_Code and sets such as U_Codes.
template <class A, class B>
void Zero(A& a, B& b)
{
    a = {};
    b = {};
}

void Clear_Atom(atoms::Atom_Type& a)
{
    Zero(a.X_Mult, a.X_Codes);
    Zero(a.Occ_Mult, a.Occ_Code);
    Zero(a.Biso_Mult, a.Biso_Code);
    Zero(a.U_Mult, a.U_Codes);
}

void Clear_Molecule(molecules::Molecule_Type& m)
{
    Zero(m.Centre_Mult, m.Centre_Codes);
    Zero(m.Orient_Mult, m.Orient_Codes);
    Zero(m.T_Mult, m.T_Codes);
    Zero(m.L_Mult, m.L_Codes);
    Zero(m.S_Mult, m.S_Codes);
    // The rigid-body fields above are cleared even for a molecule without atoms. Past this point
    // the per-atom arrays are cleared over their full length, not just the first N_Atoms entries.
    if (m.N_Atoms < 1) return;
    for (auto& v : m.Coords_Mult) v = {};
    for (auto& v : m.Coords_Codes) v = {};
    std::fill(m.Biso_Mult.begin(), m.Biso_Mult.end(), 0.0f);
    std::fill(m.Biso_Code.begin(), m.Biso_Code.end(), 0);
    std::fill(m.Occ_Mult.begin(), m.Occ_Mult.end(), 0.0f);
    std::fill(m.Occ_Code.begin(), m.Occ_Code.end(), 0);
}

}  // namespace

void Clear_Refinement_Codes(atoms::Atom_List_Type* atoms, atoms::Magnetic_Atom_List_Type* magnetic,
                            magnetic::Magnetic_Domain_Type* domains, molecules::Molecular_Crystal_Type* crystal,
                            molecules::Molecule_Type* molecule, NonAtomic_Parameter_List_Type* nonatomic)
{
    if (atoms)
        for (std::size_t a = 0; a < Held(atoms->Atoms, atoms->Num_Atoms); ++a) Clear_Atom(atoms->Atoms[a]);
    if (magnetic)
        for (std::size_t a = 0; a < Held(magnetic->Atoms, magnetic->Num_Atoms); ++a) {
            atoms::Magnetic_Atom_Type& m = magnetic->Atoms[a];
            Zero(m.SkR_Mult, m.SkR_Codes);
            Zero(m.SkI_Mult, m.SkI_Codes);
            Zero(m.Mphas_Mult, m.Mphas_Code);
            Zero(m.Coef_BasF_Mult, m.Coef_BasF_Codes);
        }
    if (domains) {
        // The clamp keeps the index within Max_Domains and turns a negative count into no passes.
        // Both populations of a domain are cleared, whether or not Chirality is set.
        const auto n = static_cast<std::size_t>(std::clamp(domains->Num_Domains, 0, magnetic::Max_Domains));
        for (std::size_t d = 0; d < n; ++d) Zero(domains->Pop_Mult[d], domains->Pop_Codes[d]);
    }
    if (crystal) {
        for (std::size_t a = 0; a < Held(crystal->Free_Atoms, crystal->N_Free); ++a) Clear_Atom(crystal->Free_Atoms[a]);
        for (std::size_t k = 0; k < Held(crystal->Molecules, crystal->N_Mol); ++k) Clear_Molecule(crystal->Molecules[k]);
    }
    if (molecule) Clear_Molecule(*molecule);
    if (nonatomic)
        for (std::size_t k = 0; k < Held(nonatomic->Params, nonatomic->Num_Params); ++k)
            Zero(nonatomic->Params[k].Mult, nonatomic->Params[k].Code);
}

}  // namespace halvane::codes
