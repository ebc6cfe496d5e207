// One update rule over every coded quantity of the structural records.
#include "halvane/codes/vector_to_records.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "halvane/base/error_pair.h"
#include "halvane/base/format.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"

namespace halvane::codes {

namespace {

// The mode by its first letter, lower-cased; "s" when absent.
char Mode_Letter(std::optional<std::string_view> mode)
{
    if (!mode) return 's';
    // An empty mode is not the same as an absent one: the blank matches neither 'v' nor 's', so
    // quantities stay as they are and only deviations can be written.
    if (mode->empty()) return ' ';
    const char c = (*mode)[0];
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// One quantity; false after a code beyond Param_Count (error set). deviation null: the record
// has none or this mode writes none.
bool Update(char mode, std::int32_t code, float mult, float& q, float* deviation)
{
    // A code of 0 or less marks a quantity tied to no parameter; its value and its deviation both
    // keep what they had.
    if (code <= 0) return true;
    // Param_Count limits the code to registered parameters and Param_Capacity to the vectors'
    // bounds. Both are needed because reallocating the vectors leaves the count unchanged.
    if (code > Param_Count || code > Param_Capacity) {
        Set_Error(Codes_Error, Codes_Error_Message, "Number of Refinable parameters is wrong");
        return false;
    }
    // 'v' replaces the quantity and 's' adds to it. With multiplier 0.5, a value of 0.25 sets
    // 0.125, while a shift of 0.02 moves 0.25 to 0.26. Running 's' twice therefore applies the
    // shift twice.
    if (mode == 'v') q = mult * Param_Value(code);
    else if (mode == 's') q += mult * Param_Shift(code);
    if (deviation) *deviation = mult * Param_Sigma(code);
    return true;
}

// N is deduced from the other arrays; type_identity_t keeps deviation out of the deduction,
// without which a plain nullptr would not compile.
template <std::size_t N>
bool Update_All(char mode, const std::array<std::int32_t, N>& codes, const std::array<float, N>& mult,
                std::array<float, N>& q, std::type_identity_t<std::array<float, N>>* deviation)
{
    // Stops at the first bad code. Elements updated before it are not restored, so a failed call
    // can leave a record partly changed.
    for (std::size_t i = 0; i < N; ++i)
        if (!Update(mode, codes[i], mult[i], q[i], deviation ? &(*deviation)[i] : nullptr)) return false;
    return true;
}

bool Atom_Fields(char mode, atoms::Atom_Type& a, bool deviations)
{
    // The chain ends at the first failure, so the fields after it are not touched.
    return Update_All(mode, a.X_Codes, a.X_Mult, a.X, deviations ? &a.X_Std : nullptr) &&
           Update(mode, a.Biso_Code, a.Biso_Mult, a.Biso, deviations ? &a.Biso_Std : nullptr) &&
           Update(mode, a.Occ_Code, a.Occ_Mult, a.Occ, deviations ? &a.Occ_Std : nullptr) &&
           Update_All(mode, a.U_Codes, a.U_Mult, a.U, deviations ? &a.U_Std : nullptr);
}

bool Molecule_Fields(char mode, molecules::Molecule_Type& m)
{
    // An atom is updated only if every one of these vectors reaches it, so the shortest sets the
    // limit and no index runs past an end.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(m.N_Atoms, 0)), m.Coords.size(),
                                    m.Coords_Codes.size(), m.Coords_Mult.size(), m.Biso.size(), m.Biso_Code.size(),
                                    m.Biso_Mult.size(), m.Occ.size(), m.Occ_Code.size(), m.Occ_Mult.size()});
    for (std::size_t a = 0; a < n; ++a)
        if (!Update_All(mode, m.Coords_Codes[a], m.Coords_Mult[a], m.Coords[a], nullptr) ||
            !Update(mode, m.Biso_Code[a], m.Biso_Mult[a], m.Biso[a], nullptr) ||
            !Update(mode, m.Occ_Code[a], m.Occ_Mult[a], m.Occ[a], nullptr))
            return false;
    if (!Update_All(mode, m.Centre_Codes, m.Centre_Mult, m.Centre, nullptr) ||
        !Update_All(mode, m.Orient_Codes, m.Orient_Mult, m.Orient, nullptr) ||
        !Update_All(mode, m.T_Codes, m.T_Mult, m.T_Tensor, nullptr) ||
        !Update_All(mode, m.L_Codes, m.L_Mult, m.L_Tensor, nullptr))
        return false;
    // The S tensor is stored as rows with their own codes and multipliers, hence a call per row.
    for (std::size_t i = 0; i < 3; ++i)
        if (!Update_All(mode, m.S_Codes[i], m.S_Mult[i], m.S_Tensor[i], nullptr)) return false;
    return true;
}

// The count is raised to 0 before the cast, since a negative one would turn into a huge unsigned
// number.
template <class T>
std::size_t Held(const std::vector<T>& v, int count)
{
    return std::min(v.size(), static_cast<std::size_t>(std::max(count, 0)));
}

}  // namespace

void Vector_To_Atom_Parameters(atoms::Atom_List_Type& atoms, std::optional<std::string_view> mode)
{
    // Cleared first so that an error found after the return belongs to this call.
    Clear_Codes_Error();
    const char m = Mode_Letter(mode);
    for (std::size_t a = 0; a < Held(atoms.Atoms, atoms.Num_Atoms); ++a)
        if (!Atom_Fields(m, atoms.Atoms[a], true)) return;
}

void Vector_To_Magnetic_Parameters(atoms::Magnetic_Atom_List_Type& atoms, std::optional<std::string_view> mode,
                                   const magnetic::Magnetic_Symmetry_Type& symmetry,
                                   magnetic::Magnetic_Domain_Type& domains)
{
    Clear_Codes_Error();
    const char m = Mode_Letter(mode);
    // Picks which pair of component arrays is updated; the codes and multipliers are the same for
    // both. The comparison is exact, case included.
    const bool spherical = symmetry.Fourier_Frame.str() == "Spherical_Frame";
    // In other modes the deviations of the Fourier components are left alone, while those of the
    // phases and basis-function coefficients are still written.
    const bool fourier_sigma = m == 'v' || m == 's';
    for (std::size_t a = 0; a < Held(atoms.Atoms, atoms.Num_Atoms); ++a) {
        atoms::Magnetic_Atom_Type& at = atoms.Atoms[a];
        // Checked before the unsigned index is formed, where a count of 0 would wrap round and a
        // count above the maximum would pass the end of the arrays.
        if (at.Num_Kvec < 1 || at.Num_Kvec > atoms::Max_Kvec) {
            Set_Error(Codes_Error, Codes_Error_Message,
                      io::Format("(a,i0,a,i0,a)", {" Magnetic atom ", static_cast<int>(a + 1), " has ", at.Num_Kvec,
                                                   " propagation vectors: 1 to 12 are allowed"}));
            return;
        }
        const std::size_t k = static_cast<std::size_t>(at.Num_Kvec - 1);
        auto& real = spherical ? at.Spher_SkR[k] : at.SkR[k];
        auto& real_std = spherical ? at.Spher_SkR_Std[k] : at.SkR_Std[k];
        auto& imag = spherical ? at.Spher_SkI[k] : at.SkI[k];
        auto& imag_std = spherical ? at.Spher_SkI_Std[k] : at.SkI_Std[k];
        if (!Update_All(m, at.SkR_Codes[k], at.SkR_Mult[k], real, fourier_sigma ? &real_std : nullptr) ||
            !Update_All(m, at.SkI_Codes[k], at.SkI_Mult[k], imag, fourier_sigma ? &imag_std : nullptr) ||
            !Update(m, at.Mphas_Code[k], at.Mphas_Mult[k], at.Mphas[k], &at.Mphas_Std[k]) ||
            !Update_All(m, at.Coef_BasF_Codes[k], at.Coef_BasF_Mult[k], at.Coef_BasF[k], &at.Coef_BasF_Std[k]))
            return;
    }
    // Reached only when every atom went through; a bad code in an atom leaves all domain
    // populations unchanged.
    const int n = std::clamp(domains.Num_Domains, 0, magnetic::Max_Domains);
    // Each domain has a second population only when Chirality is set; otherwise just the first is
    // updated.
    for (std::size_t d = 0; d < static_cast<std::size_t>(n); ++d)
        for (std::size_t c = 0; c < (domains.Chirality ? 2u : 1u); ++c)
            if (!Update(m, domains.Pop_Codes[d][c], domains.Pop_Mult[d][c], domains.Population[d][c], nullptr)) return;
}

void Vector_To_Molecular_Crystal_Parameters(molecules::Molecular_Crystal_Type& crystal,
                                            std::optional<std::string_view> mode)
{
    Clear_Codes_Error();
    const char m = Mode_Letter(mode);
    // Free atoms are updated without their deviations, and a failure here returns before any
    // molecule is changed.
    for (std::size_t a = 0; a < Held(crystal.Free_Atoms, crystal.N_Free); ++a)
        if (!Atom_Fields(m, crystal.Free_Atoms[a], false)) return;
    for (std::size_t k = 0; k < Held(crystal.Molecules, crystal.N_Mol); ++k)
        if (!Molecule_Fields(m, crystal.Molecules[k])) return;
}

void Vector_To_Molecule_Parameters(molecules::Molecule_Type& molecule, std::optional<std::string_view> mode)
{
    Clear_Codes_Error();
    // The result can be dropped because a failure is already recorded in Codes_Error.
    Molecule_Fields(Mode_Letter(mode), molecule);
}

void Vector_To_NonAtomic_Parameters(NonAtomic_Parameter_List_Type& list, std::optional<std::string_view> mode)
{
    Clear_Codes_Error();
    const char m = Mode_Letter(mode);
    // Each parameter carries its own code and multiplier, and its deviation is written in every
    // mode.
    for (std::size_t k = 0; k < Held(list.Params, list.Num_Params); ++k)
        if (!Update(m, list.Params[k].Code, list.Params[k].Mult, list.Params[k].Value, &list.Params[k].Std)) return;
}

}  // namespace halvane::codes
