// One removal over a list of coded fields serves the atom, domain and molecule records.
#include "halvane/codes/code_removal.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"

namespace halvane::codes {

namespace {

// Flattens the coded fields of a record into a list of code and multiplier pointers, then runs one
// removal over that list. Each public routine refuses a number below 1, gathers its fields and
// hands them to Remove_Code. The pointers lead straight into the caller's records, so those
// vectors must not be resized between gathering and removal. Codes that share a numbering have to
// be gathered into the same list, or the fields left out keep their old numbers.
struct Coded_Field {
    std::int32_t* code;
    float* mult;
};

// True means refused, and the caller returns at once. A negative number would do harm even to
// fixed fields: with k = -1, a code of 0 counts as higher and would become -1.
bool Refused(int k, std::string_view routine)
{
    if (k >= 1) return false;
    Set_Error(Codes_Error, Codes_Error_Message,
              " " + std::string(routine) + ": parameter numbers start at 1, nothing was removed");
    return true;
}

// Several fields may carry the same number, so the search does not stop at the first match.
// Removing 2 from codes 1, 2, 2, 3 leaves 1, 0, 0, 2.
void Remove_Code(int k, const std::vector<Coded_Field>& fields)
{
    bool found = false;
    for (const Coded_Field& f : fields)
        if (*f.code == k) {
            *f.code = 0;
            *f.mult = 0.0f;
            found = true;
        }
    // This must follow the clearing pass. Done first, it would turn k+1 into k, and the clearing
    // would then fix that parameter too. Fields just set to 0 are not affected, as k is at least
    // 1.
    for (const Coded_Field& f : fields)
        if (*f.code > k) --*f.code;
    // The tables lose one entry however many fields shared the number, and none when no field
    // carried it.
    if (found) Delete_Parameter(k);
}

void Add_Atom_Fields(atoms::Atom_Type& a, std::vector<Coded_Field>& fields)
{
    for (std::size_t i = 0; i < 3; ++i) fields.push_back({&a.X_Codes[i], &a.X_Mult[i]});
    fields.push_back({&a.Biso_Code, &a.Biso_Mult});
    fields.push_back({&a.Occ_Code, &a.Occ_Mult});
    for (std::size_t i = 0; i < 6; ++i) fields.push_back({&a.U_Codes[i], &a.U_Mult[i]});
}

// Gives 27 fields for the body (3 + 3 + 6 + 6 + 9) and 5 more per atom, so a molecule of two atoms
// yields 37.
void Add_Molecule_Fields(molecules::Molecule_Type& m, std::vector<Coded_Field>& fields)
{
    for (int i = 0; i < 3; ++i) fields.push_back({&m.Centre_Codes[i], &m.Centre_Mult[i]});
    for (int i = 0; i < 3; ++i) fields.push_back({&m.Orient_Codes[i], &m.Orient_Mult[i]});
    for (int i = 0; i < 6; ++i) fields.push_back({&m.T_Codes[i], &m.T_Mult[i]});
    for (int i = 0; i < 6; ++i) fields.push_back({&m.L_Codes[i], &m.L_Mult[i]});
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) fields.push_back({&m.S_Codes[i][j], &m.S_Mult[i][j]});
    // The per-atom arrays are all of N_Atoms or all empty; the shortest bounds the walk.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(m.N_Atoms, 0)), m.Coords_Codes.size(),
                                    m.Coords_Mult.size(), m.Biso_Code.size(), m.Biso_Mult.size(), m.Occ_Code.size(),
                                    m.Occ_Mult.size()});
    for (std::size_t a = 0; a < n; ++a) {
        for (int i = 0; i < 3; ++i) fields.push_back({&m.Coords_Codes[a][i], &m.Coords_Mult[a][i]});
        fields.push_back({&m.Biso_Code[a], &m.Biso_Mult[a]});
        fields.push_back({&m.Occ_Code[a], &m.Occ_Mult[a]});
    }
}

void Add_Domain_Fields(magnetic::Magnetic_Domain_Type& domains, std::vector<Coded_Field>& fields)
{
    const int n = std::clamp(domains.Num_Domains, 0, magnetic::Max_Domains);
    // Without chirality the second population is left out, so a code stored there is neither
    // cleared nor renumbered.
    for (std::size_t d = 0; d < static_cast<std::size_t>(n); ++d)
        for (std::size_t c = 0; c < (domains.Chirality ? 2u : 1u); ++c)
            fields.push_back({&domains.Pop_Codes[d][c], &domains.Pop_Mult[d][c]});
}

}  // namespace

void Delete_Atom_Code(int k, atoms::Atom_List_Type& atoms)
{
    if (Refused(k, "Delete_Atom_Code")) return;
    std::vector<Coded_Field> fields;
    for (atoms::Atom_Type& a : atoms.Atoms) Add_Atom_Fields(a, fields);
    Remove_Code(k, fields);
}

// Because the work is passed on, a refusal is reported under the name Delete_Magnetic_Code.
void Delete_Magnetic_Atom_Code(int k, atoms::Magnetic_Atom_List_Type& atoms) { Delete_Magnetic_Code(k, &atoms, nullptr); }

void Delete_Magnetic_Code(int k, atoms::Magnetic_Atom_List_Type* atoms, magnetic::Magnetic_Domain_Type* domains)
{
    if (Refused(k, "Delete_Magnetic_Code")) return;
    std::vector<Coded_Field> fields;
    // Each vector in use adds 19 fields: six components, one phase and twelve coefficients. An
    // atom with Num_Kvec of 2 adds 38, and codes stored beyond Num_Kvec are not visited.
    if (atoms)
        for (atoms::Magnetic_Atom_Type& a : atoms->Atoms)
            for (std::size_t v = 0; v < static_cast<std::size_t>(std::clamp(a.Num_Kvec, 0, atoms::Max_Kvec)); ++v) {
                for (std::size_t i = 0; i < 3; ++i) {
                    fields.push_back({&a.SkR_Codes[v][i], &a.SkR_Mult[v][i]});
                    fields.push_back({&a.SkI_Codes[v][i], &a.SkI_Mult[v][i]});
                }
                fields.push_back({&a.Mphas_Code[v], &a.Mphas_Mult[v]});
                for (std::size_t c = 0; c < static_cast<std::size_t>(atoms::Max_Basis_Coef); ++c)
                    fields.push_back({&a.Coef_BasF_Codes[v][c], &a.Coef_BasF_Mult[v][c]});
            }
    if (domains) Add_Domain_Fields(*domains, fields);
    Remove_Code(k, fields);
}

void Delete_Domain_Code(int k, magnetic::Magnetic_Domain_Type& domains)
{
    if (Refused(k, "Delete_Domain_Code")) return;
    std::vector<Coded_Field> fields;
    Add_Domain_Fields(domains, fields);
    Remove_Code(k, fields);
}

void Delete_Molecule_Code(int k, molecules::Molecule_Type& m)
{
    if (Refused(k, "Delete_Molecule_Code")) return;
    std::vector<Coded_Field> fields;
    Add_Molecule_Fields(m, fields);
    Remove_Code(k, fields);
}

// Free atoms and molecules go into one list because they share one run of numbers. Unlike the
// other removals, this one looks for k before changing anything: with codes 1, 2, 4 and k = 3,
// Remove_Code alone would lower the 4 to 3 while the tables stayed as they were.
void Delete_Molecular_Crystal_Code(int k, molecules::Molecular_Crystal_Type& crystal)
{
    if (Refused(k, "Delete_Molecular_Crystal_Code")) return;
    std::vector<Coded_Field> fields;
    const std::size_t n_free = std::min(crystal.Free_Atoms.size(), static_cast<std::size_t>(std::max(crystal.N_Free, 0)));
    for (std::size_t a = 0; a < n_free; ++a) Add_Atom_Fields(crystal.Free_Atoms[a], fields);
    const std::size_t n_mol = std::min(crystal.Molecules.size(), static_cast<std::size_t>(std::max(crystal.N_Mol, 0)));
    for (std::size_t m = 0; m < n_mol; ++m) Add_Molecule_Fields(crystal.Molecules[m], fields);
    // A number no field carries would still renumber every field above it.
    if (std::none_of(fields.begin(), fields.end(), [k](const Coded_Field& f) { return *f.code == k; })) {
        Set_Error(Codes_Error, Codes_Error_Message,
                  io::Format("(a,i0,a)", {" Delete_Molecular_Crystal_Code: no field carries parameter ", k,
                                          ", nothing was removed"}));
        return;
    }
    Remove_Code(k, fields);
}

}  // namespace halvane::codes
